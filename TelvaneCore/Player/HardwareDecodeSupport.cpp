/*
 * Probes, through a VA-API library loaded at run time, whether the GPU decodes AV1 and VP9, and
 * caches the answer per object. probeVaapi lists the DRM render nodes, loads the VA and VA-DRM
 * libraries, resolves seven functions and asks each node in sorted order until one answers.
 * askNode opens the node, gets and initializes a display, lists its profiles and checks for the
 * decoding entry point. answer() runs the injected probe at most once, and shared() holds a
 * process-wide instance whose probe also logs the result.
 */
#include "TelvaneCore/Player/HardwareDecodeSupport.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <span>
#include <system_error>

#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

namespace fs = std::filesystem;

namespace {

// The few VA-API values the probe needs, as the library's ABI fixes them.
using VADisplay = void*;
using VAStatus = int;
constexpr VAStatus vaSuccess = 0;
constexpr int vaProfileVP9Profile0 = 19;
constexpr int vaProfileAV1Profile0 = 32;
constexpr int vaEntrypointVLD = 1;

using GetDisplayDRM = VADisplay (*)(int);
using Initialize = VAStatus (*)(VADisplay, int*, int*);
using Terminate = VAStatus (*)(VADisplay);
using MaxNumProfiles = int (*)(VADisplay);
using MaxNumEntrypoints = int (*)(VADisplay);
using QueryConfigProfiles = VAStatus (*)(VADisplay, int*, int*);
using QueryConfigEntrypoints = VAStatus (*)(VADisplay, int, int*, int*);

// A library loaded for the probe and closed after it.
class Loaded {
public:
    // RTLD_NOW resolves every symbol at load time, so a library with unresolved symbols fails
    // here; RTLD_LOCAL keeps its symbols out of the global namespace.
    explicit Loaded(const std::string& name) : handle_(::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~Loaded() {
        if (handle_) ::dlclose(handle_);
    }
    // Copying is disabled, so each handle is closed exactly once.
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
    explicit operator bool() const { return handle_ != nullptr; }
    // Gives nullptr when the library did not load or the symbol is absent.
    template <class Fn>
    Fn symbol(const char* name) const {
        return handle_ ? reinterpret_cast<Fn>(::dlsym(handle_, name)) : nullptr;
    }

private:
    void* handle_;
};

struct VaFunctions {
    GetDisplayDRM getDisplay = nullptr;
    Initialize initialize = nullptr;
    Terminate terminate = nullptr;
    MaxNumProfiles maxProfiles = nullptr;
    MaxNumEntrypoints maxEntrypoints = nullptr;
    QueryConfigProfiles profiles = nullptr;
    QueryConfigEntrypoints entrypoints = nullptr;

    // The probe runs only when all seven functions resolved.
    bool complete() const {
        return getDisplay && initialize && terminate && maxProfiles && maxEntrypoints && profiles && entrypoints;
    }
};

bool decodes(const VaFunctions& va, VADisplay display, int profile) {
    // Sized by the driver's maximum but at least 1, so data() always points at storage.
    std::vector<int> points(static_cast<std::size_t>(std::max(va.maxEntrypoints(display), 1)));
    int count = 0;
    if (va.entrypoints(display, profile, points.data(), &count) != vaSuccess) return false;
    const auto listed =
        std::span(points).first(static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(points.size()))));
    return std::ranges::find(listed, vaEntrypointVLD) != listed.end();
}

// Gives nothing if the node cannot be opened, has no display, fails to initialize or fails to list
// its profiles; terminate follows only a successful initialize, and the descriptor is closed on
// every path after open.
HardwareDecodeSupport::Answer askNode(const VaFunctions& va, const fs::path& node) {
    const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    HardwareDecodeSupport::Answer answer;
    if (VADisplay display = va.getDisplay(fd)) {
        int major = 0, minor = 0;
        if (va.initialize(display, &major, &minor) == vaSuccess) {
            std::vector<int> profiles(static_cast<std::size_t>(std::max(va.maxProfiles(display), 1)));
            int count = 0;
            if (va.profiles(display, profiles.data(), &count) == vaSuccess) {
                count = std::clamp(count, 0, static_cast<int>(profiles.size()));
                DecodeSignals::HardwareDecode found;
                for (const int profile : std::span(profiles).first(static_cast<std::size_t>(count))) {
                    // A codec whose profile is not listed stays false.
                    if (profile == vaProfileAV1Profile0) found.av1 = decodes(va, display, profile);
                    if (profile == vaProfileVP9Profile0) found.vp9 = decodes(va, display, profile);
                }
                // A device that lists neither codec still answers with both false, which ends the
                // node loop in probeVaapi.
                answer = found;
            }
            va.terminate(display);
        }
    }
    ::close(fd);
    return answer;
}

}  // namespace

HardwareDecodeSupport::HardwareDecodeSupport(Probe probe) : probe_(std::move(probe)) {}

// call_once makes concurrent first callers wait for a single probe; without a probe the answer
// stays empty, and a throwing probe lets a later call try again.
const HardwareDecodeSupport::Answer& HardwareDecodeSupport::answer() {
    std::call_once(once_, [this] {
        if (probe_) answer_ = probe_();
    });
    return answer_;
}

HardwareDecodeSupport& HardwareDecodeSupport::shared() {
    // The instance is created on the first call, and its probe runs only at the first answer()
    // call.
    static HardwareDecodeSupport support([] {
        auto answer = probeVaapi();
        if (answer)
            TelLog::player().notice("VA-API decodes AV1: {}, VP9: {}", answer->av1, answer->vp9);
        else
            TelLog::player().notice("no VA-API device answered: no hardware decoding");
        return answer;
    });
    return support;
}

// Only "renderD" entries are kept, sorted by path; a folder that cannot be listed gives none.
std::vector<fs::path> HardwareDecodeSupport::renderNodes(const fs::path& driFolder) {
    std::vector<fs::path> nodes;
    std::error_code ec;
    for (fs::directory_iterator it(driFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with("renderD")) nodes.push_back(it->path());
    }
    std::ranges::sort(nodes);
    return nodes;
}

HardwareDecodeSupport::Answer HardwareDecodeSupport::probeVaapi(const fs::path& driFolder, const std::string& library,
                                                                const std::string& drmLibrary) {
    const auto nodes = renderNodes(driFolder);
    // Without render nodes, no library is loaded.
    if (nodes.empty()) return std::nullopt;
    const Loaded va(library);
    const Loaded drm(drmLibrary);
    if (!va || !drm) return std::nullopt;
    VaFunctions fns;
    fns.getDisplay = drm.symbol<GetDisplayDRM>("vaGetDisplayDRM");
    fns.initialize = va.symbol<Initialize>("vaInitialize");
    fns.terminate = va.symbol<Terminate>("vaTerminate");
    fns.maxProfiles = va.symbol<MaxNumProfiles>("vaMaxNumProfiles");
    fns.maxEntrypoints = va.symbol<MaxNumEntrypoints>("vaMaxNumEntrypoints");
    fns.profiles = va.symbol<QueryConfigProfiles>("vaQueryConfigProfiles");
    fns.entrypoints = va.symbol<QueryConfigEntrypoints>("vaQueryConfigEntrypoints");
    if (!fns.complete()) return std::nullopt;
    // The first node that answers decides, for example renderD128 before renderD129.
    for (const auto& node : nodes) {
        if (auto answer = askNode(fns, node)) return answer;
    }
    return std::nullopt;
}

}  // namespace telvane
