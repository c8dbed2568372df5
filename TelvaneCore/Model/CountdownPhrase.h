#pragma once

#include <string>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The time left until a start: "starting soon" once it is due, else
// "in 42s", "in 1 min", "in 12 min", "in 2h 5m", "in 3h", "in 1 day", "in 4 days".
std::string countdownPhrase(Date start, Date now);

}  // namespace telvane
