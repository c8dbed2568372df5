#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Player/DecodeSignals.h"

namespace telvane {

// Whether the GPU decodes AV1 and VP9, asked of VA-API once per process on
// first use and kept: the answer does not change while the program runs,
// and asking loads libraries and opens a device.
class HardwareDecodeSupport {
public:
    using Answer = std::optional<DecodeSignals::HardwareDecode>;
    using Probe = std::function<Answer()>;

    explicit HardwareDecodeSupport(Probe probe);
    HardwareDecodeSupport(const HardwareDecodeSupport&) = delete;
    HardwareDecodeSupport& operator=(const HardwareDecodeSupport&) = delete;

    // The probe's answer; the probe runs once, whichever thread asks first.
    const Answer& answer();

    // The process's own, over the VA-API probe of the machine.
    static HardwareDecodeSupport& shared();

    // The render nodes ("renderD128", …) under `driFolder`, in name order.
    [[nodiscard]] static std::vector<std::filesystem::path> renderNodes(const std::filesystem::path& driFolder);
    // Asks VA-API through the first render node that answers; nothing when the
    // libraries cannot be loaded or no node initialises. Decoding a profile
    // means a decode entry point for it: VP9 from profile 0, AV1 main.
    [[nodiscard]] static Answer probeVaapi(const std::filesystem::path& driFolder = "/dev/dri",
                                           const std::string& library = "libva.so.2",
                                           const std::string& drmLibrary = "libva-drm.so.2");

private:
    Probe probe_;
    std::once_flag once_;
    Answer answer_;
};

}  // namespace telvane
