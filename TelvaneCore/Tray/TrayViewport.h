#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Tray/MenuModel.h"
#include "TelvaneCore/Tray/TrayGeometry.h"

namespace telvane {

// How tall the panel is and how much of each open section's cards it shows,
// never taller than the screen allows.
namespace TrayViewport {

inline constexpr double warningBanner = 22;
inline constexpr double emptyListHeight = 84;

// The classic preset's sizes, for callers without a layout at hand.
inline constexpr double expandedCardHeight = 96;
inline constexpr double compactCardHeight = 44;
inline constexpr double cardGap = 8;
inline constexpr double footer = 50;
inline constexpr double addBar = 90;
inline constexpr double groupHeader = 28;
inline constexpr double hairlineBlock = 11;
inline constexpr double listTop = 6;
inline constexpr double listBottom = 8;
inline constexpr double addGroupRow = 22;
inline constexpr double addGroupOpen = 44;
inline constexpr double groupCap = expandedCardHeight * 4 + cardGap * 3;

// What the height rules look at besides the sections and the geometry.
struct Inputs {
    std::set<std::string> collapsed;  // folded group ids
    bool adding = false;              // add-channel bar open
    bool addingGroup = false;         // add-group row open for typing
    double screenHeight = 0;
    bool warning = false;
};

double cardHeight(const ChannelStatus& row, const TrayGeometry& geometry);
double cardStackHeight(const std::vector<ChannelStatus>& rows, const TrayGeometry& geometry);
// max(screen - 48, 240).
double maxTrayHeight(double screenHeight);
// Sections with rows that are not folded.
int openSectionCount(const std::vector<MenuSection>& sections, const std::set<std::string>& collapsed);
double chromeHeight(int sectionCount, std::optional<int> openSections, bool adding, bool addingGroup, bool warning,
                    const TrayGeometry& geometry);
double emptyTrayHeight(bool adding, bool warning, const TrayGeometry& geometry);
// The longest run of whole cards from the top that fits the budget.
double allocatedStackHeight(const std::vector<ChannelStatus>& rows, double budget, const TrayGeometry& geometry);
// Card-area height per open section, by group id.
std::map<std::string, double> bodyBudgets(const std::vector<MenuSection>& sections, const Inputs& layout,
                                          const TrayGeometry& geometry);
bool overflows(const std::vector<MenuSection>& sections, const Inputs& layout, const TrayGeometry& geometry);
double fittedHeight(const std::vector<MenuSection>& sections, const Inputs& layout, const TrayGeometry& geometry);
// Whether card `index` reaches into the window [offset, offset + cap], widened by one gap.
bool isOnScreen(long index, const std::vector<ChannelStatus>& rows, double offset, double cap,
                const TrayGeometry& geometry);

}  // namespace TrayViewport

namespace TrayTiming {
// After the panel is dismissed, its action (a card opening a page) waits this long.
inline constexpr double dismissSettleSeconds = 0.12;
}  // namespace TrayTiming

// The spring that settles a dropped card or section header.
namespace TrayDragMotion {
inline constexpr double response = 0.34;
inline constexpr double dampingFraction = 0.86;
inline constexpr double blendDuration = 0.12;
inline constexpr double settleSeconds = 0.34;
}  // namespace TrayDragMotion

}  // namespace telvane
