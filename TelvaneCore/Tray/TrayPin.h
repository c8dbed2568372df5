#pragma once

#include <string_view>

#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneCore/Support/UserDefaults.h"

namespace telvane {

// Where the panel lives: under the status icon, torn off and placed, or
// pinned to the desktop.
enum class TrayPinState { tray, floating, pinned };

template <>
struct EnumText<TrayPinState> {
    static constexpr std::array<std::pair<TrayPinState, std::string_view>, 3> names{{
        {TrayPinState::tray, "tray"},
        {TrayPinState::floating, "floating"},
        {TrayPinState::pinned, "pinned"},
    }};
};

// The pin state in the user defaults.
struct TrayPinStore {
    static constexpr std::string_view defaultsKey = "TelvaneTrayPinned.mode";

    UserDefaults& defaults;

    // tray for anything but "pinned" or "floating", nothing stored included.
    TrayPinState load() const;
    void save(TrayPinState state) const;
};

// How the panel behaves in each state.
namespace TrayPinPolicy {

inline constexpr std::string_view frameAutosaveName = "TelvaneTrayPinned";
inline constexpr double tearOffSlack = 4;

// A header drag of at least the slack tears the panel off.
bool isTearOffDrag(double dx, double dy);

bool dismissesOnClickOutside(TrayPinState state);
bool trayClickTogglesVisibility(TrayPinState state);
bool iconClickDocks(TrayPinState state);
bool isMovable(TrayPinState state);
bool usesStatusBarLevel(TrayPinState state);
TrayPinState afterPin(TrayPinState state);
TrayPinState afterDrag(TrayPinState state);
// The pin button's symbol name and help text.
std::string_view symbol(TrayPinState state);
std::string_view help(TrayPinState state);

}  // namespace TrayPinPolicy

}  // namespace telvane
