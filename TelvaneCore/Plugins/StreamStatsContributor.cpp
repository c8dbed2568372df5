/*
 * Copies a shelf context into the statistics plugin's Input and returns the items the plugin
 * builds from it.
 */
#include "TelvaneCore/Plugins/StreamStatsContributor.h"

#include "TelvaneCore/Plugins/PluginIDInfo.h"
#include "TelvaneCore/Plugins/StreamStatsPlugin.h"

namespace telvane {

std::vector<PipShelfItem> StreamStatsContributor::shelfItems(const PipShelfContext& context) {
    StreamStatsPlugin::Input input;
    input.isLive = context.isLive;
    input.actualStart = context.actualStart;
    input.now = context.now;
    // Without a reading, stats and the dropped percentage stay empty, so the plugin adds no
    // quality or dropped item.
    if (context.stats) {
        input.stats = context.stats->stats;
        input.droppedPercent = context.stats->droppedWindowPercent;
    }
    // Dropped frames show only when the option reads exactly "on"; any other value hides them.
    input.showsDropped = context.settings.option(PluginID::stats, StatsOption::dropped) == "on";
    input.sizeClass = context.sizeClass;
    return StreamStatsPlugin::items(input);
}

}  // namespace telvane
