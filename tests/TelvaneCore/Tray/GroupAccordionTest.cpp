/*
 * Tests the accordion rules that pick which group sections are folded. sections() reduces each
 * menu section to its id, whether it has no rows, and whether it has an active row. collapsedIDs()
 * turns that list, the current folded set and a seeded flag into the new folded set.
 * collapsedIDsAfterOpening() folds every given id except the opened one.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/GroupAccordion.h"
#include "TelvaneCore/Tray/TrayRows.h"

using namespace telvane;
using namespace telvane::test;
using GroupAccordion::Section;

namespace {

using IDs = std::set<std::string>;

// Fields are id, has no rows, has an active row; C and D are both active, B and E have rows but
// none active.
const Section empty{"A", true, false};
const Section offlineOnly{"B", false, false};
const Section live{"C", false, true};
const Section upcoming{"D", false, true};
const Section endedOnly{"E", false, false};

}  // namespace

TEST(GroupAccordion, SectionsFromTheMenu) {
    const std::vector<MenuSection> menu{
        {ChannelGroup("live", "Live", false, 0, GroupMode::liveStreams), {}},
        {ChannelGroup("ambient", "Ambient", false, 1, GroupMode::liveStreams),
         {trayRow({"endx", StreamPhase::ended}), trayRow({"offx"})}},
        {ChannelGroup("idle", "Idle", false, 2, GroupMode::liveStreams),
         {trayRow({"offy"}), trayRow({"soon", StreamPhase::upcoming, true, 60})}},
    };
    // The upcoming row makes idle active, while ended and offline rows leave ambient inactive
    // though not empty.
    EXPECT_EQ(GroupAccordion::sections(menu),
              (std::vector<Section>{{"live", true, false}, {"ambient", false, false}, {"idle", false, true}}));
}

TEST(GroupAccordion, CollapsedIDs) {
    struct Case {
        std::vector<Section> sections;
        IDs current;
        bool seeded;
        IDs collapsed;
        const char* what;
    };
    // Unseeded, only the first active section stays open, or failing that the first with rows, and
    // unknown ids are dropped. Seeded, the current set is carried, unknown ids too, with empty
    // sections added. Case five folds a second active section, case six keeps the user's fold, and
    // with no sections the current set comes back unchanged.
    const Case cases[] = {
        {{empty, offlineOnly, live, upcoming}, {}, false, {"A", "B", "D"}, "seeding opens the first active"},
        {{offlineOnly, endedOnly}, {}, false, {"E"}, "seeding opens the first with rows"},
        {{empty, Section{"F", true, false}}, {}, false, {"A", "F"}, "all empty"},
        {{offlineOnly, live}, {"X"}, false, {"B"}, "stale ids dropped at seeding"},
        {{offlineOnly, live, upcoming}, {}, true, {"D"}, "one active section stays open"},
        {{live, upcoming}, {"C"}, true, {"C"}, "the user's fold is kept"},
        {{offlineOnly, empty}, {"X"}, true, {"A", "X"}, "stale ids carried while seeded"},
        {{}, {"X"}, true, {"X"}, "no sections"},
        {{}, {"X"}, false, {"X"}, "no sections, unseeded"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GroupAccordion::collapsedIDs(c.sections, c.current, c.seeded), c.collapsed) << c.what;
    }
}

TEST(GroupAccordion, Opening) {
    const std::vector<std::string> ids{"a", "b", "c"};
    // An unknown id folds all three, since the result is the given ids less the opened one.
    EXPECT_EQ(GroupAccordion::collapsedIDsAfterOpening("b", ids), (IDs{"a", "c"}));
    EXPECT_EQ(GroupAccordion::collapsedIDsAfterOpening("x", ids), (IDs{"a", "b", "c"}));
}
