/*
 * Drives the header press tracker one pointer event at a time and checks which call each event
 * asks for. A press that stays within 4 points of its start toggles the section on release. One
 * that reaches 4 points becomes a drag, but only when the header may move. The second test reuses
 * one tracker across two presses, so its state must reset after each release.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TelvaneCore/Tray/SectionHeaderDrag.h"

using namespace telvane;

namespace {

using Call = SectionHeaderDrag::Call;

// One pointer event of a press: a move to (dx, dy), or the release there.
struct HeaderPointer {
    // Offsets are taken from the press's start, and the threshold is measured on the distance:
    // (2.0, 3.4642) gives 4 + 12.0007, about 16.0007, which is just past 4 squared.
    double dx = 0;
    double dy = 0;
    bool end = false;
};

struct HeaderDragCase {
    const char* what;
    bool movable;
    std::vector<HeaderPointer> press;
    std::vector<Call> calls;  // what each event asks for, none left out
};

}  // namespace

TEST(SectionHeaderDrag, PressesAreClicksOrDrags) {
    const HeaderDragCase cases[] = {
        {"a press without movement is a click", true, {{0, 0, true}}, {Call::toggle}},
        {"3.9 pt is still a click", true, {{3.9, 0}, {3.9, 0, true}}, {Call::none, Call::toggle}},
        {"exactly 4 pt starts the drag, and that change is forwarded",
         true,
         {{1, 0}, {0, 4}, {0, 9}, {0, 9, true}},
         {Call::none, Call::dragChanged, Call::dragChanged, Call::dragEnded}},
        {"diagonal: 16 squared", true, {{2.0, 3.4642}, {2.0, 3.4642, true}}, {Call::dragChanged, Call::dragEnded}},
        {"back at the start, a started drag still ends as a drag",
         true,
         {{0, 10}, {0, 0}, {0, 0, true}},
         {Call::dragChanged, Call::dragChanged, Call::dragEnded}},
        {"a header that may not move: 4 pt and release calls nothing",
         false,
         {{0, 4}, {0, 12}, {0, 12, true}},
         {Call::none, Call::none, Call::none}},
        {"a header that may not move: back within 4 pt is a click",
         false,
         {{0, 12}, {1, 1}, {1, 1, true}},
         {Call::none, Call::none, Call::toggle}},
        {"the release alone never starts a drag", true, {{0, 30, true}}, {Call::none}},
    };
    for (const auto& c : cases) {
        SectionHeaderDrag drag;
        std::vector<Call> calls;
        for (const auto& event : c.press) {
            // Only changed receives the movable flag, so only it can start a drag. The last case
            // shows that a release 30 pt away with no earlier move yields none rather than a drag
            // or a toggle.
            calls.push_back(event.end ? drag.ended(event.dx, event.dy) : drag.changed(event.dx, event.dy, c.movable));
        }
        EXPECT_EQ(calls, c.calls) << c.what;
        // Every case ends with a release, so the tracker must no longer report a drag.
        EXPECT_FALSE(drag.dragging()) << c.what;
    }
}

TEST(SectionHeaderDrag, TheNextPressStartsAfresh) {
    SectionHeaderDrag drag;
    EXPECT_EQ(drag.changed(0, 8, true), Call::dragChanged);
    EXPECT_TRUE(drag.dragging());
    EXPECT_EQ(drag.ended(0, 8), Call::dragEnded);
    EXPECT_EQ(drag.changed(0, 1, true), Call::none);
    EXPECT_EQ(drag.ended(0, 1), Call::toggle);
}

TEST(SectionHeaderDrag, Tooltip) {
    EXPECT_EQ(SectionHeaderDrag::tooltip(true), "Click to open or close \u00b7 drag to reorder");
    EXPECT_EQ(SectionHeaderDrag::tooltip(false), "Click to open or close");
}
