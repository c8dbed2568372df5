/*
 * Maps Qt key and wheel events onto the player's rule inputs: `key` sets a virtual key code only
 * for Return and keypad Enter, and `wheel` passes the delta to `PipVolume::upIsLouder`.
 */
#include "TelvaneCore/Player/PipInputAdapter.h"

#include "TelvaneCore/Player/PipFullScreen.h"
#include "TelvaneCore/Player/PipVolume.h"

namespace telvane::PipInputAdapter {

KeyInput key(int qtKey, unsigned qtModifiers) {
    KeyInput input;
    if (qtKey == qtKeyReturn) input.keyCode = PipFullScreen::returnKeyCode;
    if (qtKey == qtKeyEnter) input.keyCode = PipFullScreen::keypadEnterKeyCode;
    input.shift = (qtModifiers & qtShiftModifier) != 0;
    input.command = (qtModifiers & qtMetaModifier) != 0;
    input.option = (qtModifiers & qtAltModifier) != 0;
    input.control = (qtModifiers & qtControlModifier) != 0;
    return input;
}

WheelInput wheel(double angleDeltaY, double pixelDeltaY, bool inverted) {
    // A nonzero pixel delta wins even when an angle delta comes too; otherwise angle units become
    // notches, so 240 gives 2.
    if (pixelDeltaY != 0) return {PipVolume::upIsLouder(pixelDeltaY, inverted), true};
    return {PipVolume::upIsLouder(angleDeltaY / qtAngleUnitsPerNotch, inverted), false};
}

}  // namespace telvane::PipInputAdapter
