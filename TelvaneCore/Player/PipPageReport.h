#pragma once

// What one message of the player page is, worked out the way the window takes
// it: where it came from first, then the readers in their fixed order, the
// first that recognises it deciding. The window then hands the report to the
// handler it names.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "TelvaneCore/Player/PipInPageHop.h"
#include "TelvaneCore/Player/PlaybackFailure.h"
#include "TelvaneCore/Player/PlayerPageMessages.h"
#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// The frame a message was posted from, as the web layer saw it.
struct PipMessageFrame {
    bool isMainFrame = false;
    std::string originScheme;  // "https", "file", …
    std::string originHost;

    bool operator==(const PipMessageFrame&) const = default;
};

// Main frame of the site or a host under it (case ignored).
bool acceptsSiteMessage(const PipMessageFrame& frame);
// Main frame of a local file page.
bool acceptsLocalPageMessage(const PipMessageFrame& frame);

struct PipPageReport {
    // The handlers in the order the dispatcher offers a message to them.
    enum class Handler {
        hop,
        menu,
        decode,
        mediaError,
        audio,
        ready,
        like,
        playback,
        played,
        goLive,
        position,
        seek,
        diagnostic,
        failure,
    };

    // A report of the video being left, taken and dropped while a switch is pending.
    struct Stale {
        bool operator==(const Stale&) const = default;
    };
    struct Menu {
        bool open = false;
        bool operator==(const Menu&) const = default;
    };
    struct Hardware {
        YouTubeURL::CodecReport codecs;
        bool operator==(const Hardware&) const = default;
    };
    struct Software {
        YouTubeURL::CodecReport codecs;
        bool operator==(const Software&) const = default;
    };
    struct StableVolumeOff {
        bool operator==(const StableVolumeOff&) const = default;
    };
    struct Ready {
        bool operator==(const Ready&) const = default;
    };
    struct Played {
        bool value = false;
        bool operator==(const Played&) const = default;
    };
    // Only the value 1 is a report; a 0 reaches the classifier.
    struct Settled {
        bool operator==(const Settled&) const = default;
    };
    struct Waiting {
        bool value = false;
        bool operator==(const Waiting&) const = default;
    };
    struct Buffering {
        bool value = false;
        bool operator==(const Buffering&) const = default;
    };
    struct LiveBehind {
        double seconds = 0;
        bool operator==(const LiveBehind&) const = default;
    };
    struct LiveEdge {
        bool atEdge = false;
        bool operator==(const LiveEdge&) const = default;
    };
    struct Done {
        std::string videoId;
        bool operator==(const Done&) const = default;
    };
    struct Restart {
        double seconds = 0;
        bool operator==(const Restart&) const = default;
    };
    struct Adopted {
        bool operator==(const Adopted&) const = default;
    };

    using Payload =
        std::variant<PipInPageHop::Arrived, PipInPageHop::Refused, Stale,          // hop
                     Menu,                                                         // menu
                     PipStats, YouTubeURL::DroppedReport, Hardware, Software,      // decode
                     YouTubeURL::MediaErrorReport,                                 // media error
                     StableVolumeOff, YouTubeURL::AudioReport,                     // audio
                     Ready,                                                        // ready
                     PipLike,                                                      // like
                     YouTubeURL::PlaybackReport,                                   // playback
                     Played, Settled,                                              // played
                     Waiting, Buffering, LiveBehind, LiveEdge,                     // go-live
                     YouTubeURL::PositionReport,                                   // position
                     YouTubeURL::SeekRefusedReport, Done,                          // seek
                     Restart, YouTubeURL::SwitchReport, YouTubeURL::NavFinishReport,  // diagnostic
                     Adopted, YouTubeURL::RangedReport,                            //
                     PlaybackFailure>;                                             // failure

    Payload payload;

    Handler handler() const;

    template <class T>
    const T* as() const {
        return std::get_if<T>(&payload);
    }

    bool operator==(const PipPageReport&) const = default;
};

// The dispatch of one message body: the report of the first step that takes
// it; nothing when none does and the classifier names no failure. While an
// in-page switch is pending, reports of the video being left are `Stale`.
[[nodiscard]] std::optional<PipPageReport> dispatchReport(const Json& body, bool hopPending);

// The intake: a message under another name, or from a frame the origin
// checks refuse, yields nothing. A window playing a saved copy also takes
// the site's main frame; a window on the site never takes a local page.
[[nodiscard]] std::optional<PipPageReport> receiveReport(std::string_view handlerName, const Json& body,
                                                         const PipMessageFrame& frame, bool isLocal, bool hopPending);

template <>
struct EnumText<PipPageReport::Handler> {
    using H = PipPageReport::Handler;
    static constexpr std::array<std::pair<H, std::string_view>, 14> names{{
        {H::hop, "hop"},
        {H::menu, "menu"},
        {H::decode, "decode"},
        {H::mediaError, "mediaError"},
        {H::audio, "audio"},
        {H::ready, "ready"},
        {H::like, "like"},
        {H::playback, "playback"},
        {H::played, "played"},
        {H::goLive, "goLive"},
        {H::position, "position"},
        {H::seek, "seek"},
        {H::diagnostic, "diagnostic"},
        {H::failure, "failure"},
    }};
};

}  // namespace telvane
