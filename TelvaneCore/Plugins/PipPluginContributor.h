#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TelvaneCore/Model/PipShelf.h"
#include "TelvaneCore/Model/PipShelfItem.h"
#include "TelvaneCore/Model/PluginID.h"
#include "TelvaneCore/Player/PipStatsSmoother.h"
#include "TelvaneCore/Plugins/PluginSettings.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The plugins switched on and their option values: what the application
// hands every player window.
struct PipPluginConfig {
    std::set<PluginID> active;
    PluginSettings settings;

    // No plugin on, the default settings.
    static const PipPluginConfig& empty();

    bool operator==(const PipPluginConfig&) const = default;
};

// What a window hands its contributors on each shelf refresh.
struct PipShelfContext {
    PipShelf::SizeClass sizeClass = PipShelf::SizeClass::regular;
    Date now;
    bool isLive = false;  // a live broadcast that has not ended
    std::optional<Date> actualStart;
    std::optional<PipStatsSmoother::Reading> stats;
    PluginSettings settings;
    std::string videoId;
};

// One plugin as one player window runs it: asked for shelf items on every
// refresh, asked whether it wants the chat column or the statistics, and
// stopped once when its plugin goes off or the window closes. The window
// owns it and never hands it to another.
class PipPluginContributor {
public:
    explicit PipPluginContributor(PluginID plugin) : plugin_(plugin) {}
    PipPluginContributor(const PipPluginContributor&) = delete;
    PipPluginContributor& operator=(const PipPluginContributor&) = delete;
    virtual ~PipPluginContributor() = default;

    PluginID plugin() const { return plugin_; }
    virtual std::vector<PipShelfItem> shelfItems(const PipShelfContext& context) = 0;
    virtual bool wantsChatColumn() const { return false; }
    virtual bool needsStats() const { return false; }
    // Ends timers and drops callbacks; called at most once.
    virtual void stop() {}

private:
    const PluginID plugin_;
};

}  // namespace telvane
