#pragma once

#include <functional>
#include <optional>
#include <string>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The software updater the application drives: it checks, downloads and
// reports back through the callbacks given at the start.
class Updater {
public:
    struct Callbacks {
        // A downloaded update will install at quit; `installNow` installs it
        // at once and relaunches.
        std::function<void(std::string version, std::function<void()> installNow)> willInstallOnQuit;
        std::function<void()> cycleFinished;
        std::function<void()> aborted;
        // The updater's own update window: about to show (true), session
        // about to finish (false).
        std::function<void(bool)> showingUpdate;
        // A modal alert of the updater: about to show (true), shown and
        // closed (false).
        std::function<void(bool)> showingAlert;
    };

    virtual ~Updater() = default;

    virtual void start(Callbacks callbacks) = 0;
    virtual bool automaticallyChecks() const = 0;
    virtual void setAutomaticallyChecks(bool on) = 0;
    virtual bool automaticallyDownloads() const = 0;
    virtual void setAutomaticallyDownloads(bool on) = 0;
    virtual std::optional<Date> lastUpdateCheckDate() const = 0;
    virtual void checkForUpdates() = 0;
    // Whether it downloads and installs updates itself; a distribution's packages do that instead.
    virtual bool installsUpdates() const { return true; }
};

}  // namespace telvane
