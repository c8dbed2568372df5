#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Model/ScheduleState.h"
#include "TelvaneCore/Model/WatchHistory.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/CardChip.h"
#include "TelvaneCore/Tray/CardStatusWord.h"
#include "TelvaneCore/Tray/MenuModel.h"
#include "TelvaneCore/Tray/NameStyle.h"
#include "TelvaneCore/Tray/TrayGeometry.h"

namespace telvane {

// Everything a channel card shows or decides, worked out afresh for each
// render from its row, the stream the user paged to, the panel's clocks and
// the model's values. Every card layout draws from it; the view itself keeps
// only the picked stream and the pointer.
struct ChannelCardState {
    // What the card reads. Nothing is kept by reference.
    struct Inputs {
        const ChannelStatus& row;
        std::optional<std::string> pickedId;  // set only by the pager
        GroupMode sectionMode = GroupMode::liveStreams;
        Date now;  // the panel clock: ages, countdowns and overdue times
        // Its schedule clock decides titles and late or no-show states, so
        // they change only with a new model; its rows serve the history badge.
        const MenuModel& menu;
        const WatchHistory& history;
        NameStyle nameStyle = NameStyle::asWritten;
        bool trayVisible = false;
        bool onScreen = false;  // the card lies in the visible part of the list
    };

    // The badge at the top right of the thumbnail.
    struct Pill {
        enum class Kind { historyBadge, uploadBadge, lastSeen, status };
        Kind kind = Kind::status;
        std::string badge;      // the history or upload badge, shown verbatim
        CardStatusWord status;  // the status pill's word and tone
        StreamPhase phase = StreamPhase::offline;  // the status pill's bed

        bool operator==(const Pill&) const = default;
    };

    static constexpr double dimmedOpacity = 0.5;
    static constexpr double liveThumbnailSeconds = 30;
    static constexpr double stillThumbnailSeconds = 3600;

    ChannelStatus row;
    std::optional<std::string> pickedId;
    std::vector<LiveSnapshot> streams;  // what the pager steps through; never empty
    std::size_t shownIndex = 0;
    LiveSnapshot shownStream;
    // The row re-centred on the shown stream: every press and pill works on
    // its phase, confirmation and watch link.
    ChannelStatus focused;

    // An offline row: name, "Channel" and remove only. Judged on the row
    // itself, whatever stream is shown.
    bool compact = false;
    std::string name;
    std::string title;
    std::optional<ScheduleState> schedule;
    std::optional<std::string> historyBadge;
    Pill pill;
    bool showsShortsPill = false;
    std::optional<std::string> unseenBadge;
    bool showsPager = false;
    std::string positionLabel;  // the unseen badge, else "2/3"

    bool thumbnailRefreshing = false;
    std::string placeholderInitial;
    std::string placeholderName;

    bool showsMarkSeen = false;
    bool showsRemove = false;
    bool showsSaveButton = false;

    explicit ChannelCardState(const Inputs& in);

    double height(const TrayGeometry& geometry = TrayGeometry::classic) const { return geometry.cardHeight(row); }
    // The title and the thumbnail of a probable no-show are dimmed.
    double contentOpacity() const;

    // The picture at a moment of the thumbnail's timeline; a refreshing live
    // still carries the moment, so each refresh misses the caches.
    [[nodiscard]] std::optional<std::string> thumbnailURL(Date at) const;
    [[nodiscard]] std::optional<std::string> fallbackThumbnailURL() const;
    double thumbnailRefreshSeconds() const;

    bool enabled(CardChip chip) const;
    // The thumbnail is pressed as the player chip.
    [[nodiscard]] CardPress press(CardChip chip) const;
    // The picked id after a pager step of `by` (the arrows step by -1 and +1).
    [[nodiscard]] std::optional<std::string> pickedAfterStep(long by) const;

    bool operator==(const ChannelCardState&) const = default;
};

}  // namespace telvane
