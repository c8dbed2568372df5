#include "TelvaneCore/Player/PipSpare.h"

namespace telvane::PipSpare {

std::string baseURL() { return std::string(origin) + "/"; }

std::string document(bool preconnect) {
    if (!preconnect) return {};
    return "<!doctype html><html><head><link rel=\"preconnect\" href=\"" + std::string(origin) +
           "\"></head><body></body></html>";
}

bool shouldBuild(bool armed, bool hasSpare, bool buildPending, std::optional<Date> droppedForPressureAt, Date now) {
    if (!armed || hasSpare || buildPending) return false;
    return !droppedForPressureAt || now - *droppedForPressureAt >= pressureCooldownSeconds;
}

}  // namespace telvane::PipSpare
