#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Saves/SavesSettingsWay.h"
#include "TelvaneCore/Site/SiteOrigin.h"

namespace telvane {

// The download tool that saves videos, yt-dlp, with its companions ffmpeg
// (merging separate video and audio) and a JavaScript runtime. Every rule is a
// pure function of its arguments; the callers do the looking and the running.
namespace YtDlp {

// A JavaScript runtime yt-dlp can use: "deno" or "node" and where it lies.
struct JsRuntime {
    std::string name;
    std::string path;
    bool operator==(const JsRuntime&) const = default;
};

// A test on a path ("is it an executable file?").
using PathTest = std::function<bool(const std::string&)>;

// Looked at before the folders of PATH, in this order.
inline constexpr std::array<std::string_view, 1> searchPaths = {"~/.local/bin/yt-dlp"};
inline constexpr std::array<std::string_view, 1> ffmpegSearchPaths = {"~/.local/bin/ffmpeg"};
// Deno first: each runtime's own install places, then PATH, before the next runtime.
struct JsRuntimePlace {
    std::string_view name;
    std::string_view path;
};
inline constexpr std::array<JsRuntimePlace, 4> jsRuntimeSearchPaths{{
    {"deno", "~/.deno/bin/deno"},
    {"deno", "~/.local/bin/deno"},
    {"node", "~/.volta/bin/node"},
    {"node", "~/.local/bin/node"},
}};
inline constexpr std::array<std::string_view, 2> jsRuntimeNames = {"deno", "node"};

// The browsers whose cookies yt-dlp can read on Linux, as the saves offer them.
inline constexpr std::array<std::string_view, 5> cookieBrowsers = {"brave", "chrome", "chromium", "firefox", "edge"};

inline constexpr std::string_view formatSelection = "bv*[vcodec^=avc1]+ba[acodec^=mp4a]/b[ext=mp4]/b";
inline constexpr std::string_view progressiveFormatSelection = "b[ext=mp4]/b";
inline constexpr std::array<std::string_view, 1> versionArguments = {"--version"};
inline constexpr std::string_view minimumVersion = "2026.08.19";
// The first release that takes "--js-runtimes"; an older tool (Debian 12
// packages 2023.03.04) stops with status 2 at the unknown option.
inline constexpr std::string_view firstJsRuntimesVersion = "2025.11.12";

// The distribution's package is older than the site needs; pipx puts a
// current release in ~/.local/bin, where the lookup looks first.
inline constexpr std::string_view missingStatus = "yt-dlp not found — apt install yt-dlp";
inline constexpr std::string_view staleHint =
    " · yt-dlp is old — put a newer one in ~/.local/bin: `pipx install \"yt-dlp[default]\"`";
inline constexpr std::string_view missingFfmpegNote = " · ffmpeg not found — saves limited to 720p";
inline constexpr std::string_view missingJsRuntimeNote = " · no JavaScript runtime — apt install nodejs";
inline constexpr std::string_view jsRuntimeHint =
    " — yt-dlp needs a JavaScript runtime (`apt install nodejs`) and a release from 2025.11.12 on "
    "(`pipx install \"yt-dlp[default]\"`)";
inline constexpr std::string_view cookiesHint =
    " \u2014 set a cookies browser in Settings \u203A Player \u203A Saves Settings\u2026";
static_assert(cookiesHint.ends_with(SavesSettingsWay::way));
// Built once, on first use.
const std::string& privacyHint();

// The failure classes of failureReason.
inline constexpr std::string_view needsJsRuntime = "needsJsRuntime";
inline constexpr std::string_view browserDataBlocked = "browserDataBlocked";
inline constexpr std::string_view needsCookies = "needsCookies";
inline constexpr std::string_view otherFailure = "other";

// The whole environment of the tool: HOME and a UTF-8 locale, nothing else
// (not even PATH), so nothing of the application's environment steers it.
std::map<std::string, std::string> spawnEnvironment(const std::string& home);
// The same for the user's own home folder.
std::map<std::string, std::string> spawnEnvironment();

// Trimmed, with a leading "~" or "~/" made the home folder.
std::string expand(std::string_view path, std::string_view home);

// The yt-dlp to run: an override the user set (trusted only outside the
// application's own folders, named "yt-dlp" and safe), then searchPaths,
// then the folders of `pathVariable`.
[[nodiscard]] std::optional<std::string> locate(const std::optional<std::string>& override, std::string_view home,
                                                const std::optional<std::string>& stateDirectory,
                                                const PathTest& isExecutable, const PathTest& isSafeExecutable,
                                                std::string_view pathVariable);
[[nodiscard]] std::optional<std::string> locateFfmpeg(std::string_view home, const PathTest& isExecutable,
                                                      std::string_view pathVariable);
[[nodiscard]] std::optional<JsRuntime> locateJsRuntime(std::string_view home, const PathTest& isExecutable,
                                                       std::string_view pathVariable);

// A regular file this user may run.
bool isExecutableFile(const std::string& path);
// A regular file (not a link) owned by this user that neither its group nor
// others can write.
bool isSafeExecutableFile(const std::string& path);

// The command line of one save, without the executable; none for an id of
// the wrong shape. The runtime is passed only to a tool whose version
// (what "--version" printed) takes it.
[[nodiscard]] std::optional<std::vector<std::string>> arguments(std::string_view videoId, std::string_view folder,
                                                                const std::optional<std::string>& cookiesBrowser,
                                                                const std::optional<std::string>& ffmpegDirectory,
                                                                const std::optional<JsRuntime>& jsRuntime,
                                                                const std::optional<std::string>& toolVersion,
                                                                const SiteOrigins& origins = SiteOrigins::standard());

// One folder per uploader, each file named by its title and bracketed id.
std::string outputTemplate(std::string_view folder);

// "Telvane" in the downloads folder: `downloadDir` ($XDG_DOWNLOAD_DIR) when
// it is absolute, else ~/Downloads.
std::string defaultFolder(std::string_view home, const std::optional<std::string>& downloadDir = std::nullopt);
// The vetted setting, else the default folder.
std::string folder(const std::optional<std::string>& setting, std::string_view home,
                   const std::optional<std::string>& downloadDir = std::nullopt);
// The setting's folder with its links resolved when saves may go there: a
// folder strictly inside the home folder, a removable-media mount folder or
// the temporary folder. A refusal is logged; none then.
[[nodiscard]] std::optional<std::string> vettedFolder(const std::optional<std::string>& setting, std::string_view home);

// The release date that starts a version text ("2023.03.04", or a nightly's
// "2025.11.12.232815"), as "yyyy.MM.dd"; none when it starts otherwise.
[[nodiscard]] std::optional<std::string> releaseDate(const std::optional<std::string>& version);
bool isOutOfDate(const std::optional<std::string>& version);
// Whether the tool knows "--js-runtimes"; an unknown version is taken not to.
bool takesJsRuntimes(const std::optional<std::string>& version);
// A tool that cannot take a runtime gets no note about a missing one.
std::string status(const std::optional<std::string>& version, const std::optional<std::string>& path, bool hasFfmpeg,
                   bool hasJsRuntime);

// From a "[download]" line: its first percentage as 0...1.
[[nodiscard]] std::optional<double> progress(std::string_view line);
// The file an output line announces.
[[nodiscard]] std::optional<std::string> destination(std::string_view line);

// The tool's last words, shortened, with the one hint that fits.
std::string failureSummary(std::string_view output);
// One of the failure classes above.
std::string_view failureReason(std::string_view summary);

// Trimmed; none when nothing is left.
[[nodiscard]] std::optional<std::string> nonBlank(const std::optional<std::string>& text);

}  // namespace YtDlp

}  // namespace telvane
