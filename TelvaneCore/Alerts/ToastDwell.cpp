/*
 * Picks a toast's dwell: a positive auto-dismiss setting first, then the queued dwell while keys
 * wait, else none.
 */
#include "TelvaneCore/Alerts/ToastDwell.h"

namespace telvane::ToastDwell {

std::optional<double> seconds(int autoDismissSeconds, int waiting, double queuedDwell) {
    if (autoDismissSeconds > 0) return autoDismissSeconds;
    if (waiting > 0) return queuedDwell;
    return std::nullopt;
}

}  // namespace telvane::ToastDwell
