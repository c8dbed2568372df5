#pragma once

#include "TelvaneCore/Plugins/PipPluginContributor.h"

namespace telvane {

// The statistics plugin in one window: formats the context's reading into
// the statistics items, and keeps the page reporting statistics.
class StreamStatsContributor final : public PipPluginContributor {
public:
    StreamStatsContributor() : PipPluginContributor(PluginID::stats) {}

    std::vector<PipShelfItem> shelfItems(const PipShelfContext& context) override;
    bool needsStats() const override { return true; }
};

}  // namespace telvane
