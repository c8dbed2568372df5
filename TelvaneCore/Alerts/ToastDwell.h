#pragma once

#include <optional>

namespace telvane {

// How long a shown toast stays by itself.
namespace ToastDwell {

// The dwell once something waits behind a toast that would otherwise stay.
inline constexpr double queuedSeconds = 6;

// `autoDismissSeconds` above 0 wins; otherwise `queuedDwell` while keys wait;
// otherwise nothing: the toast stays until dismissed.
[[nodiscard]] std::optional<double> seconds(int autoDismissSeconds, int waiting, double queuedDwell);

}  // namespace ToastDwell

}  // namespace telvane
