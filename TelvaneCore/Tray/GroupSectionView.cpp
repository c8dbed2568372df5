/*
 * Works out a section header's look and its card stack's scroll state for each tray layout.
 * headerTitle cases the group label by the chosen name style, else by the layout's own rule.
 * header gathers title, row count, alerts, fold, movability and drag state into one value.
 * cardStack compares the full stack with its allotted height to decide scrolling, which
 * cardOnScreen then relies on. The ink helpers take the theme's readable ink or wash at set
 * strengths.
 */
#include "TelvaneCore/Tray/GroupSectionView.h"

#include <optional>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Tray/TrayViewport.h"

namespace telvane::GroupSectionView {

namespace {

std::string cased(NameStyle style, std::string_view text, std::optional<std::string_view> locale) {
    return locale ? NameStyles::apply(style, text, *locale) : NameStyles::apply(style, text);
}

}  // namespace

HeaderKind headerKind(TrayLayout layout) {
    switch (layout) {
        case TrayLayout::classic: return HeaderKind::classic;
        // The dense layout shows the tidy header.
        case TrayLayout::tidy:
        case TrayLayout::dense: return HeaderKind::tidy;
        case TrayLayout::quiet: return HeaderKind::quiet;
    }
    // Reached only for a value outside the enum.
    return HeaderKind::classic;
}

std::string headerTitle(std::string_view label, NameStyle style, TrayLayout layout,
                        std::optional<std::string_view> locale) {
    // A chosen name style overrides every layout's own casing.
    if (style != NameStyle::asWritten) return cased(style, label, locale);
    switch (layout) {
        case TrayLayout::classic: return cased(NameStyle::uppercase, label, locale);
        case TrayLayout::quiet: {
            // Repaired first, so the prefix is a byte prefix of what follows.
            const std::string whole = text::repairedUTF8(label);
            const std::string first = text::graphemePrefix(whole, 1);
            // Only the first grapheme is uppercased, so "news feed" becomes "News feed".
            return cased(NameStyle::uppercase, first, locale) + whole.substr(first.size());
        }
        case TrayLayout::tidy:
        case TrayLayout::dense: return cased(NameStyle::lowercase, label, locale);
    }
    // Reached only for a value outside the enum, giving the label as written.
    return std::string(label);
}

// An empty section never counts as open, even when it is not collapsed.
bool isOpen(const MenuSection& section, bool collapsed) { return !collapsed && !section.rows.empty(); }

Header header(const MenuSection& section, bool collapsed, bool isDraggingGroup, NameStyle style, TrayLayout layout,
              std::optional<std::string_view> locale) {
    // The folded flag comes from isOpen, so an empty section shows as folded whatever the
    // collapsed set says.
    return {headerKind(layout),
            headerTitle(section.group.label, style, layout, locale),
            section.rows.size(),
            !section.group.alertsEnabled,
            !isOpen(section, collapsed),
            ChannelGroup::isMovableGroup(section.id()),
            isDraggingGroup};
}

// The classic header stands one card gap shorter than the group header height.
double classicHeaderHeight(const TrayGeometry& geometry) { return geometry.groupHeader - geometry.cardGap; }

RGBAColor countInk(const ThemePalette& palette) { return palette.readableInk(); }

RGBAColor alertsOffInk(const ThemePalette& palette) { return palette.readableInk(0.35); }

RGBAColor countCapsule(const ThemePalette& palette) { return palette.wash(0.06, 0.10); }

RGBAColor dragHandleInk(const ThemePalette& palette, bool isDraggingGroup) {
    // The handle's ink strength rises from 0.32 to 0.70 while its own group is being dragged.
    return palette.readableInk(isDraggingGroup ? 0.70 : 0.32);
}

CardStack cardStack(const std::vector<ChannelStatus>& rows, double bodyBudget, const TrayGeometry& geometry) {
    const double stack = TrayViewport::cardStackHeight(rows, geometry);
    const double allotted = TrayViewport::allocatedStackHeight(rows, bodyBudget, geometry);
    // A stack scrolls only when it overruns its allotment by more than scrollTolerance, so small
    // rounding gaps never add a scroller.
    return {stack, allotted, stack > allotted + scrollTolerance};
}

bool cardOnScreen(const CardStack& stack, long index, const std::vector<ChannelStatus>& rows, double overflowOffset,
                  const TrayGeometry& geometry) {
    // In a stack that does not scroll every card counts as on screen; only scrolling stacks ask
    // TrayViewport.
    return !stack.scrolls || TrayViewport::isOnScreen(index, rows, overflowOffset, stack.allotted, geometry);
}

}  // namespace telvane::GroupSectionView
