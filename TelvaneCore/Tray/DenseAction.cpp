/*
 * Gives each dense action its chip, symbol, label, help text and accent flag; only watch takes the
 * accent fill.
 */
#include "TelvaneCore/Tray/DenseAction.h"

namespace telvane::DenseActions {

Face face(DenseAction action) {
    switch (action) {
        case DenseAction::watch: return {CardChip::watch, "play.fill", "Watch", "Watch on YouTube", true};
        case DenseAction::pip: return {CardChip::pip, "pip", "PiP", "Open in a PiP", false};
        case DenseAction::tweet: return {CardChip::tweet, "arrow.up.right", "Tweet", "Draft a post on X", false};
    }
    // Reached only for a value outside the enum, which yields an empty face.
    return {};
}

}  // namespace telvane::DenseActions
