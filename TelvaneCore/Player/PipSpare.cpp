/*
 * Small helpers for the spare web view: its base address, its preconnect page and the decision to
 * build.
 */
#include "TelvaneCore/Player/PipSpare.h"

namespace telvane::PipSpare {

std::string baseURL(std::string_view siteOrigin) { return std::string(siteOrigin) + "/"; }

std::string document(bool preconnect, std::string_view siteOrigin) {
    if (!preconnect) return {};
    return "<!doctype html><html><head><link rel=\"preconnect\" href=\"" + std::string(siteOrigin) +
           "\"></head><body></body></html>";
}

bool shouldBuild(bool armed, bool hasSpare, bool buildPending, std::optional<Date> droppedForPressureAt, Date now) {
    if (!armed || hasSpare || buildPending) return false;
    // A pressure drop at t blocks builds until t + 300 s, and no earlier.
    return !droppedForPressureAt || now - *droppedForPressureAt >= pressureCooldownSeconds;
}

}  // namespace telvane::PipSpare
