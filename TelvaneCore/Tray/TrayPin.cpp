/*
 * Stores the pin state as its enum text under one defaults key, and answers each behaviour
 * question from the state alone.
 */
#include "TelvaneCore/Tray/TrayPin.h"

namespace telvane {

TrayPinState TrayPinStore::load() const {
    const auto stored = defaults.string(defaultsKey);
    if (stored == "pinned") return TrayPinState::pinned;
    if (stored == "floating") return TrayPinState::floating;
    // Any other stored text, including none, reads back as tray.
    return TrayPinState::tray;
}

// textOf writes the EnumText names, which are the strings load matches.
void TrayPinStore::save(TrayPinState state) const { defaults.setString(defaultsKey, textOf(state)); }

namespace TrayPinPolicy {

// Compares squared lengths, so no square root is taken. With a slack of 4, a move of (3, 3) gives
// 18 ≥ 16 and tears off, while (2, 3) gives 13 and does not.
bool isTearOffDrag(double dx, double dy) { return dx * dx + dy * dy >= tearOffSlack * tearOffSlack; }

bool dismissesOnClickOutside(TrayPinState state) { return state != TrayPinState::pinned; }
bool trayClickTogglesVisibility(TrayPinState state) { return state == TrayPinState::pinned; }
bool iconClickDocks(TrayPinState state) { return state == TrayPinState::floating; }
bool isMovable(TrayPinState state) { return state == TrayPinState::floating; }
bool usesStatusBarLevel(TrayPinState state) { return state == TrayPinState::tray; }

TrayPinState afterPin(TrayPinState state) {
    // Pinning toggles. pinned goes back to tray, and tray or floating become pinned.
    return state == TrayPinState::pinned ? TrayPinState::tray : TrayPinState::pinned;
}

TrayPinState afterDrag(TrayPinState state) {
    // A drag makes tray or floating into floating, and a pinned panel stays pinned.
    return state == TrayPinState::pinned ? TrayPinState::pinned : TrayPinState::floating;
}

std::string_view symbol(TrayPinState state) {
    switch (state) {
        case TrayPinState::tray: return "pin.slash";
        case TrayPinState::floating: return "pin";
        case TrayPinState::pinned: return "pin.fill";
    }
    // Reached only for a value outside the three enumerators.
    return "pin.slash";
}

std::string_view help(TrayPinState state) {
    switch (state) {
        case TrayPinState::tray: return "Pin to the desktop (or drag the header to place it first)";
        case TrayPinState::floating: return "Pin it here";
        case TrayPinState::pinned: return "Unpin \u2014 back to the tray";
    }
    return {};
}

}  // namespace TrayPinPolicy

}  // namespace telvane
