/*
 * Labels a reminder lead; from 60 minutes on, whole hours are shown, so 90 reads "1 h before".
 */
#include "TelvaneCore/Settings/AlertsPaneText.h"

#include <fmt/format.h>

namespace telvane::AlertsPaneText {

std::string reminderLabel(long minutes) {
    if (minutes < 60) return fmt::format("{} min before", minutes);
    return fmt::format("{} h before", minutes / 60);
}

}  // namespace telvane::AlertsPaneText
