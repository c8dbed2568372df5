#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Tray/ChannelCardState.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneCore/Tray/TrayStyle.h"

namespace telvane {

// A capsule label of the tidy card: its text as written, the mark before
// it, and its ink and bed in the palette's colours.
struct TidyPillLook {
    enum class Mark { dot, play, none };

    std::string text;
    Mark mark = Mark::none;
    bool glows = false;  // only a dot glows
    RGBAColor ink;
    RGBAColor bed;
    std::string tooltip;  // empty: none

    bool operator==(const TidyPillLook&) const = default;
};

// The tidy card's pills (the status, "SHORTS" and the stream count on its
// thumbnail) and its compact row's "caught up" note.
struct TidyCardLook {
    static constexpr RGBAColor liveInk = rgb(1.0, 0.22, 0.18);
    static constexpr RGBAColor liveBed = rgb(0.22, 0.05, 0.05);
    static constexpr RGBAColor accentInk = rgb(0.96, 0.65, 0.14);
    static constexpr RGBAColor accentBed = rgb(0.22, 0.13, 0.04);
    static constexpr RGBAColor quietBed = rgb(0.12, 0.11, 0.10);
    static constexpr RGBAColor shortsInk = rgb(0.72, 0.68, 0.63);
    static constexpr RGBAColor countInk = rgb(0.96, 0.93, 0.89);
    static constexpr RGBAColor countBed = rgb(0.078, 0.067, 0.055).withAlpha(0.72);
    static constexpr RGBAColor shortsBed = rgb(0.12, 0.11, 0.10).withAlpha(0.88);

    TidyPillLook status;
    std::optional<TidyPillLook> shorts;  // in a shorts section
    std::optional<TidyPillLook> count;   // two or more streams: the unseen badge, else "2/3"
    bool caughtUp = false;

    // `style` is the panel's themed style: its last-seen ink inks the quiet pills.
    TidyCardLook(const ChannelCardState& card, GroupMode sectionMode, const std::vector<ChannelGroup>& groups,
                 const TrayStyle& style, const ThemePalette& palette);

    static TidyPillLook statusPill(const ChannelCardState::Pill& pill, const TrayStyle& style,
                                   const ThemePalette& palette);
    bool operator==(const TidyCardLook&) const = default;
};

}  // namespace telvane
