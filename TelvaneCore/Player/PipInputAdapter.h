#pragma once

#include <cstdint>

namespace telvane {

// Turns the window system's key and wheel events (Qt's key numbers, modifier
// bits and wheel deltas, passed as plain numbers) into the inputs of the
// player's rules: the virtual key codes and modifiers of the full-screen
// key, and the scroll delta and kind of the volume rules.
namespace PipInputAdapter {

// Qt's key numbers and modifier bits.
inline constexpr int qtKeyReturn = 0x01000004;
inline constexpr int qtKeyEnter = 0x01000005;  // the keypad's Enter
inline constexpr unsigned qtShiftModifier = 0x02000000;
inline constexpr unsigned qtControlModifier = 0x04000000;
inline constexpr unsigned qtAltModifier = 0x08000000;
inline constexpr unsigned qtMetaModifier = 0x10000000;

// One wheel notch in Qt's angle delta (eighths of a degree).
inline constexpr double qtAngleUnitsPerNotch = 120;

struct KeyInput {
    std::uint16_t keyCode = 0xFFFF;  // no code: a key the rules do not know
    bool shift = false;
    bool command = false;  // the Super (Meta) key
    bool option = false;   // Alt
    bool control = false;
    bool operator==(const KeyInput&) const = default;
};

KeyInput key(int qtKey, unsigned qtModifiers);

struct WheelInput {
    double deltaY = 0;  // positive is louder
    bool precise = false;
    bool operator==(const WheelInput&) const = default;
};

// A touchpad's pixel delta is precise, in points; a wheel's angle delta
// counts notches. `inverted`: the event's direction is inverted from the
// device (natural scrolling).
WheelInput wheel(double angleDeltaY, double pixelDeltaY, bool inverted);

}  // namespace PipInputAdapter

}  // namespace telvane
