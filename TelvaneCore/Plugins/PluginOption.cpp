/*
 * Checks whether a value is one of the option's choices, comparing the stored texts exactly.
 */
#include "TelvaneCore/Plugins/PluginOption.h"

#include <algorithm>

namespace telvane {

bool PluginOption::hasChoice(const std::string& value) const {
    return std::ranges::any_of(choices, [&](const Choice& c) { return c.value == value; });
}

}  // namespace telvane
