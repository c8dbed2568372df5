#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// Whether the application shows as a window-owning application or lives in
// the tray alone.
enum class ActivationRole { accessory, regular };

template <>
struct EnumText<ActivationRole> {
    static constexpr std::array<std::pair<ActivationRole, std::string_view>, 2> names{{
        {ActivationRole::accessory, "accessory"},
        {ActivationRole::regular, "regular"},
    }};
};

// The application's own windows that make it regular while open.
enum class AppWindow { settings, savedVideos, updateAlert, installQuestion };

template <>
struct EnumText<AppWindow> {
    static constexpr std::array<std::pair<AppWindow, std::string_view>, 4> names{{
        {AppWindow::settings, "settings"},
        {AppWindow::savedVideos, "savedVideos"},
        {AppWindow::updateAlert, "updateAlert"},
        {AppWindow::installQuestion, "installQuestion"},
    }};
};

namespace ActivationPolicy {

ActivationRole role(int openPips, bool updaterShowing, int appWindows);

// The order in which to bring the player windows forward: for each of them
// its position in the platform's front-to-back window list, or none when it
// is not listed. Returns indices into `positions`: unlisted windows first,
// then back-most to front-most, equal positions in their given order, so the
// players end on top and keep their stacking among themselves.
std::vector<std::size_t> raiseOrder(const std::vector<std::optional<std::size_t>>& positions);

}  // namespace ActivationPolicy

}  // namespace telvane
