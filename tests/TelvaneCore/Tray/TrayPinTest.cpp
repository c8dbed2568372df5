/*
 * Tests the stored pin mode and the pin policy. TrayPinStore reads and writes a single defaults
 * key using textOf. TrayPinPolicy maps each of tray, floating and pinned to its click, dock, move
 * and window-level behaviour, the state after pinning or dragging, and its symbol.
 */
#include <gtest/gtest.h>

#include <map>

#include "MemoryDefaults.h"
#include "TelvaneCore/Tray/TrayPin.h"

using namespace telvane;

using test::MemoryDefaults;

TEST(TrayPin, Store) {
    MemoryDefaults defaults;
    const TrayPinStore store{defaults};
    EXPECT_EQ(store.load(), TrayPinState::tray);
    // None of these texts loads as floating or pinned, so an unrecognised value falls back to
    // tray, as a missing one does.
    for (const char* stored : {"Pinned", "tray", "", "FLOATING"}) {
        defaults.values["TelvaneTrayPinned.mode"] = stored;
        EXPECT_EQ(store.load(), TrayPinState::tray) << stored;
    }
    // Every state survives a save and load, and the key holds exactly textOf of the saved state.
    for (auto state : allCases<TrayPinState>()) {
        store.save(state);
        EXPECT_EQ(store.load(), state);
        EXPECT_EQ(defaults.values.at("TelvaneTrayPinned.mode"), textOf(state));
    }
}

TEST(TrayPin, Policy) {
    using S = TrayPinState;
    namespace P = TrayPinPolicy;
    struct Case {
        S state;
        bool dismisses, toggles, docks, movable, statusLevel;
        S afterPin, afterDrag;
        const char* symbol;
    };
    const Case cases[] = {
        {S::tray, true, false, false, false, true, S::pinned, S::floating, "pin.slash"},
        {S::floating, true, false, true, true, false, S::pinned, S::floating, "pin"},
        {S::pinned, false, true, false, false, false, S::tray, S::pinned, "pin.fill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(textOf(c.state));
        EXPECT_EQ(P::dismissesOnClickOutside(c.state), c.dismisses);
        EXPECT_EQ(P::trayClickTogglesVisibility(c.state), c.toggles);
        EXPECT_EQ(P::iconClickDocks(c.state), c.docks);
        EXPECT_EQ(P::isMovable(c.state), c.movable);
        EXPECT_EQ(P::usesStatusBarLevel(c.state), c.statusLevel);
        EXPECT_EQ(P::afterPin(c.state), c.afterPin);
        EXPECT_EQ(P::afterDrag(c.state), c.afterDrag);
        EXPECT_EQ(P::symbol(c.state), c.symbol);
    }
    EXPECT_EQ(P::help(S::pinned), "Unpin \u2014 back to the tray");
    // Pinning toggles: tray goes to pinned, and pinning again returns to tray, not to floating.
    EXPECT_EQ(P::afterPin(P::afterPin(S::tray)), S::tray);

    // The cases put the tear-off line at a distance of 4 pt. Moves of 3 and about 3.96 stay put,
    // while 4 and about 4.24 tear off.
    EXPECT_FALSE(P::isTearOffDrag(3, 0));
    EXPECT_TRUE(P::isTearOffDrag(0, 4));
    EXPECT_TRUE(P::isTearOffDrag(-3, 3));
    EXPECT_FALSE(P::isTearOffDrag(2.8, -2.8));
}
