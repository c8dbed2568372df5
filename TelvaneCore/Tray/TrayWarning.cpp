#include "TelvaneCore/Tray/TrayWarning.h"

namespace telvane {

std::optional<TrayWarning> TrayWarning::current(bool online, std::optional<PlaybackFailure> failure) {
    if (!online) return offline();
    if (failure == PlaybackFailure::blocked) return blocked("YouTube is blocking this VPN \u2014 try another location");
    return std::nullopt;
}

std::string TrayWarning::text() const { return kind == Kind::blocked ? blockedText : "Offline"; }

std::string TrayWarning::help() const {
    if (kind == Kind::offline) return "Offline";
    return "The player could not get through on this connection. A different VPN location usually fixes it.";
}

}  // namespace telvane
