#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Tray/Appearance.h"
#include "TelvaneCore/Tray/MenuModel.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneCore/Tray/TrayGeometry.h"

namespace telvane {

// One group section of the panel: its header line and, when open, its card
// stack. The section reports a header click to the root (PopoverView's
// toggleSection); everything else here is what it shows.
namespace GroupSectionView {

inline constexpr std::string_view chevronClosed = "chevron.right";
inline constexpr std::string_view chevronOpen = "chevron.down";
inline constexpr std::string_view dragHandleSymbol = "line.3.horizontal";
inline constexpr std::string_view dragHandleTip = "Drag to reorder groups";
inline constexpr std::string_view alertsOffText = "no alerts";
// The classic header's side boxes: the chevron's and the handle's (or the
// blank standing in for it, so titles line up).
inline constexpr double sideBox = 24;
// More than this over the allotted height puts the cards in a scroll area;
// less is rounding.
inline constexpr double scrollTolerance = 1;

// Tidy and dense share the tidy header; quiet has its own.
enum class HeaderKind { classic, tidy, quiet };
HeaderKind headerKind(TrayLayout layout);

// The group label as its header shows it: the user's name style when one
// is chosen, else the layout's case; in an ICU locale id, by default the
// process's locale.
std::string headerTitle(std::string_view label, NameStyle style, TrayLayout layout,
                        std::optional<std::string_view> locale = std::nullopt);

// Not closed by the user and with rows: only then are the cards shown.
bool isOpen(const MenuSection& section, bool collapsed);

struct Header {
    HeaderKind kind = HeaderKind::classic;
    std::string title;
    std::size_t count = 0;  // the section's rows
    bool alertsOff = false;
    bool collapsed = true;  // closed or empty: the chevron points right
    bool isMovable = false;
    bool isDraggingGroup = false;

    std::string_view chevron() const { return collapsed ? chevronClosed : chevronOpen; }
    std::string_view accessibilityValue() const { return collapsed ? "collapsed" : "expanded"; }

    bool operator==(const Header&) const = default;
};

Header header(const MenuSection& section, bool collapsed, bool isDraggingGroup, NameStyle style, TrayLayout layout,
              std::optional<std::string_view> locale = std::nullopt);

// The classic header's row, the gap below it excluded.
double classicHeaderHeight(const TrayGeometry& geometry);

// The classic header's inks: the count and "no alerts", the count's capsule
// and the drag handle, brighter while its group is dragged.
RGBAColor countInk(const ThemePalette& palette);
RGBAColor alertsOffInk(const ThemePalette& palette);
RGBAColor countCapsule(const ThemePalette& palette);
RGBAColor dragHandleInk(const ThemePalette& palette, bool isDraggingGroup);

// The open section's cards within the height the panel allots them.
struct CardStack {
    double stackHeight = 0;  // every card and gap
    double allotted = 0;     // whole cards from the top that fit the budget
    bool scrolls = false;    // in an overflow area whose cap is `allotted`

    bool operator==(const CardStack&) const = default;
};

CardStack cardStack(const std::vector<ChannelStatus>& rows, double bodyBudget, const TrayGeometry& geometry);

// Whether card `index` is (nearly) visible: always without a scroll area,
// else within the scrolled window.
bool cardOnScreen(const CardStack& stack, long index, const std::vector<ChannelStatus>& rows, double overflowOffset,
                  const TrayGeometry& geometry);

}  // namespace GroupSectionView

}  // namespace telvane
