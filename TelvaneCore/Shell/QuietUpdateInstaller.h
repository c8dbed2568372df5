#pragma once

#include <functional>
#include <optional>
#include <string>

namespace telvane {

// Holds a downloaded update's install-now function until a quiet moment or
// the user's go-ahead. Whatever still waits at quit is left to the updater,
// which installs it then.
class QuietUpdateInstaller {
public:
    using Install = std::function<void()>;

    explicit QuietUpdateInstaller(std::function<bool()> isQuiet) : isQuiet_(std::move(isQuiet)) {}

    // Replaces any earlier update, then installs at once if the moment is quiet.
    void hold(std::string version, Install install);
    void installIfQuiet();
    // The user chose to install: no quiet test.
    void installNow();
    // Drops the held update without installing it.
    void discard();

    bool hasPending() const { return static_cast<bool>(pending_); }
    const std::optional<std::string>& waitingVersion() const { return waitingVersion_; }
    // What the model shows: the waiting version (empty when it has none)
    // while an install is held, else none.
    [[nodiscard]] std::optional<std::string> waitingUpdate() const;

    // Called after every change of the held install.
    std::function<void()> onChange;

private:
    void pendingDidChange();
    // Takes the held function out first, so a re-entrant call finds nothing.
    void runPending();

    std::function<bool()> isQuiet_;
    Install pending_;
    std::optional<std::string> waitingVersion_;
};

}  // namespace telvane
