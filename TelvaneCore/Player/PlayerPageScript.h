#pragma once

#include <array>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Chat/ChatView.h"

namespace telvane {

// The script and page texts the application puts into its web views: the
// player page's boot and page scripts, the local player page and the chat
// boot script, and the chat page's own short scripts and style sheet. Most
// are files of the resource bundle, a folder
// "Telvane_TelvaneCore.bundle" beside the executable whose "Resources"
// sub-folder holds them. Each text is read once and kept; a missing file
// gives the empty text and one error line.
namespace PlayerPageScript {

namespace fs = std::filesystem;

inline constexpr std::string_view bundleName = "Telvane_TelvaneCore.bundle";
inline constexpr std::string_view messageHandlerName = "telEmbed";
inline constexpr std::string_view localPlayerPageName = ".telvane-player.html";
inline constexpr int liveChatHeartbeatSeconds = 30;
inline constexpr std::string_view playerScriptsMissingTitle = "Telvane is missing its player scripts";
inline constexpr std::string_view playerScriptsMissingMessage =
    "This copy of the app has no Telvane_TelvaneCore.bundle, so every picture-in-picture window will show YouTube's "
    "own chrome, with no volume, no resume and no stats.\n\nReinstall the Telvane package, or rebuild it, so that the "
    "folder Telvane_TelvaneCore.bundle sits beside the Telvane program.";

inline constexpr std::string_view chatStylePlaceholder = "__TEL_CHAT_STYLE__";
inline constexpr std::string_view localControlsPlaceholder = "__TEL_LOCAL_CONTROLS__";
// The chat scripts' handler name and wanted view, filled in by whoever injects them.
inline constexpr std::string_view chatChannelPlaceholder = "__TEL_CHAT_CHANNEL__";
inline constexpr std::string_view chatViewPlaceholder = "__TEL_CHAT_VIEW__";

// The player page parts, in the order they are joined.
inline constexpr std::array<std::string_view, 13> playerPageParts{
    "playerPage",         "playerPageVolume",   "playerPagePlayback", "playerPagePosition", "playerPageBuffering",
    "playerPageWaiting",  "playerPageStats",    "playerPageMenus",    "playerPageLike",     "playerPageAudio",
    "playerPageLiveEdge", "playerPageNavigate", "playerPageTakeover",
};

// The live-chat page's style sheet: the base rules, the header rules of
// LiveChatHeaderStyle, then the poll and panel rules.
const std::string& liveChatStyle();
// Every 30 s posts "hb:…" with the page's health to "__TEL_CHAT_CHANNEL__".
const std::string& liveChatHeartbeatScript();
// Posts "chat:painted" once, when the item list is there and the view script
// holds nothing back.
const std::string& liveChatPaintedScript();
// Follows the newest message again: "#show-more", then the scroller's bottom.
const std::string& liveChatFollowNudgeScript();
// Switches the page to the wanted view and reports "chat:view:…".
std::string liveChatViewScript(ChatView wanted);

// Where the bundle is looked for, in order: the executable's "Resources"
// folder, the executable's own folder, then the installed data folder.
std::vector<fs::path> bundleCandidates(const fs::path& executableFolder);
// The first candidate holding the bundle folder; nothing when none does.
[[nodiscard]] std::optional<fs::path> findBundle(const std::vector<fs::path>& candidates);

// All parts, each ending in exactly one added line break where it had none;
// empty when any part is empty.
std::string joinParts(const std::vector<std::string>& parts);

// The globals set before the boot file: the two codec lists as JSON and,
// when locked, the lock.
std::string codecPrelude(const std::vector<std::string>& codecs, const std::vector<std::string>& patterns, bool locked);

// Every occurrence of the placeholder replaced.
std::string filled(std::string_view text, std::string_view placeholder, std::string_view value);

// The texts of one resource bundle, each loaded on first use and kept.
class Scripts {
public:
    // `chatStyle` is the chat page's style sheet, placed (without its line
    // breaks) into the chat boot script.
    explicit Scripts(std::optional<fs::path> bundle, std::string chatStyle = liveChatStyle());
    Scripts(const Scripts&) = delete;
    Scripts& operator=(const Scripts&) = delete;

    // The file of a resource in the bundle's "Resources" folder, when it exists.
    [[nodiscard]] std::optional<fs::path> resourceURL(std::string_view name, std::string_view extension) const;

    const std::string& playerPageScript();
    const std::string& playerPageBootScript();
    // The codec prelude followed by the boot file; built anew on every call.
    std::string playerPageBootScript(const std::vector<std::string>& codecs, const std::vector<std::string>& patterns,
                                     bool locked);
    const std::string& liveChatBootScript();
    const std::string& localPlayerControlsScript();
    const std::string& localPlayerPage();

    // The player page script, its boot file, the chat boot script and the
    // local player page are all there.
    bool playerScriptsAvailable();

private:
    struct Cached {
        std::once_flag once;
        std::string text;
    };
    template <class Make>
    const std::string& cached(Cached& slot, Make make);
    std::string load(std::string_view name, std::string_view extension) const;

    std::optional<fs::path> bundle_;
    std::string chatStyle_;
    Cached playerPage_, boot_, chatBoot_, localControls_, localPage_;
};

// The running program's scripts, from the bundle beside its executable,
// searched once on first use.
Scripts& shared();

}  // namespace PlayerPageScript

}  // namespace telvane
