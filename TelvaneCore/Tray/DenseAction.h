#pragma once

#include <array>
#include <string_view>

#include "TelvaneCore/Tray/CardChip.h"

namespace telvane {

// The square buttons a dense card shows while hovered, and the row's named
// accessibility actions, in this order.
enum class DenseAction { watch, pip, tweet };

namespace DenseActions {

inline constexpr std::array<DenseAction, 3> all{DenseAction::watch, DenseAction::pip, DenseAction::tweet};

struct Face {
    CardChip chip = CardChip::watch;
    std::string_view symbol;
    std::string_view label;  // the accessibility label and action name
    std::string_view help;
    bool accent = false;  // the style's accent fill and ink; else its ghost ones
};

Face face(DenseAction action);

// The square's side and corner radius; the face of an unavailable action fades.
inline constexpr double side = 26;
inline constexpr double cornerRadius = 7;
inline constexpr double unavailableOpacity = 0.4;

}  // namespace DenseActions

}  // namespace telvane
