/*
 * Holds at most one install function with its version. hold replaces both and tries at once.
 * installIfQuiet runs the install only when a quiet test exists and passes, and installNow skips
 * the test. Every change goes through pendingDidChange, which drops the version once nothing is
 * held and then calls onChange.
 */
#include "TelvaneCore/Shell/QuietUpdateInstaller.h"

#include <utility>

namespace telvane {

void QuietUpdateInstaller::hold(std::string version, Install install) {
    waitingVersion_ = std::move(version);
    pending_ = std::move(install);
    pendingDidChange();
    installIfQuiet();
}

void QuietUpdateInstaller::installIfQuiet() {
    if (pending_ && isQuiet_ && isQuiet_()) runPending();
}

void QuietUpdateInstaller::installNow() {
    if (pending_) runPending();
}

void QuietUpdateInstaller::discard() {
    pending_ = nullptr;
    pendingDidChange();
}

std::optional<std::string> QuietUpdateInstaller::waitingUpdate() const {
    if (!pending_) return std::nullopt;
    // A held install without a version is reported as an empty string, so it still counts as
    // waiting.
    return waitingVersion_.value_or(std::string());
}

void QuietUpdateInstaller::pendingDidChange() {
    if (!pending_) waitingVersion_.reset();
    if (onChange) onChange();
}

void QuietUpdateInstaller::runPending() {
    // onChange fires before install() runs, so listeners already see nothing held while it
    // installs.
    Install install = std::exchange(pending_, nullptr);
    pendingDidChange();
    install();
}

}  // namespace telvane
