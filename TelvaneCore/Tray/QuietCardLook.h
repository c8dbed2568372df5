#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Tray/ChannelCardState.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// What the quiet card shows beyond the state every layout shares: the
// status line's word and ink, the count line under the title, the counter
// on the thumbnail, and the muted look of a live row not yet confirmed.
// Inks are written in ember colours and come out in the palette's.
struct QuietCardLook {
    static constexpr RGBAColor cream = rgb(0.96, 0.93, 0.89);
    static constexpr RGBAColor soft = rgb(0.72, 0.68, 0.63);
    static constexpr RGBAColor amber = rgb(0.96, 0.65, 0.14);
    static constexpr RGBAColor liveRed = rgb(1.0, 0.22, 0.18);
    static constexpr RGBAColor countInk = rgb(0.55, 0.52, 0.48);
    static constexpr const char* lastSeenWord = "LAST SEEN";
    static constexpr const char* lastSeenHelp = "Last seen live before the app was last open \u2014 not yet confirmed";
    // An unconfirmed card's thumbnail is drained of colour and darkened.
    static constexpr double unconfirmedSaturation = 0.35;
    static constexpr double unconfirmedBrightness = -0.08;

    struct StatusWord {
        std::string word;
        RGBAColor ink;
        bool isLive = false;  // a dot leads the word
        bool heavy = false;   // the red and amber words are heavy, the rest semibold
        std::string help;     // empty: none

        bool operator==(const StatusWord&) const = default;
    };

    StatusWord status;
    bool unconfirmed = false;
    RGBAColor titleInk;
    std::optional<std::string> countLine;
    RGBAColor countLineInk;
    bool showsCounter = false;  // two or more streams
    std::string counter;
    bool caughtUp = false;

    // `groups` decide the "caught up" note of an offline row.
    QuietCardLook(const ChannelCardState& card, GroupMode sectionMode, const std::vector<ChannelGroup>& groups,
                  const ThemePalette& palette);

    static StatusWord statusWord(const ChannelCardState::Pill& pill, const ThemePalette& palette);
    // "Shorts", then the badge in lower case or the number of streams, joined by " · ".
    static std::optional<std::string> countLineText(std::size_t streams, const std::optional<std::string>& badge,
                                                    bool isShorts);
    // The badge, else "1 / 3".
    static std::string counterText(std::size_t index, std::size_t count, const std::optional<std::string>& badge);
    // A pixel of an unconfirmed card's thumbnail: moved toward its own grey
    // (Rec. 709 luma), then darkened; opacity kept.
    static RGBAColor muted(const RGBAColor& pixel);
    // An offline row says it has nothing new unless its own group follows live streams.
    static bool showsCaughtUp(const ChannelStatus& row, const std::vector<ChannelGroup>& groups);

    bool operator==(const QuietCardLook&) const = default;
};

}  // namespace telvane
