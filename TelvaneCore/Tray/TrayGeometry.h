#pragma once

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Tray/Appearance.h"

namespace telvane {

// The panel's sizes for one layout, in points.
struct TrayGeometry {
    double expandedCardHeight = 0;  // upcoming, live or ended card
    double compactCardHeight = 0;   // offline card
    double cardGap = 0;             // between cards; below an open header too
    double footer = 0;
    double addBar = 0;         // add-channel bar while open
    double groupHeader = 0;    // open header, gap below included
    double hairlineBlock = 0;  // divider between sections and above the add-group row
    double listTop = 0;
    double listBottom = 0;
    double addGroupRow = 0;
    double addGroupOpen = 0;
    double chromeRules = 0;

    static const TrayGeometry classic;
    static const TrayGeometry tidy;
    static const TrayGeometry quiet;
    static const TrayGeometry dense;

    static const TrayGeometry& of(TrayLayout layout);

    double cardHeight(const ChannelStatus& row) const {
        return row.phase == StreamPhase::offline ? compactCardHeight : expandedCardHeight;
    }
    // Four expanded cards and the three gaps between them.
    double groupCap() const { return expandedCardHeight * 4 + cardGap * 3; }

    bool operator==(const TrayGeometry&) const = default;
};

}  // namespace telvane
