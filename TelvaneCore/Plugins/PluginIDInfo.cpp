/*
 * Maps each PluginID to its pane name, blurb, symbol and option list, each through a switch over
 * the three ids. The option lists are static and built on first use. The clock's list comes from
 * ClockPlugin.
 */
#include "TelvaneCore/Plugins/PluginIDInfo.h"

#include "TelvaneCore/Plugins/ClockPlugin.h"

namespace telvane {

namespace {

// Every on/off option stores "on" or "off" and defaults to "on". So dropped frames, the ticker and
// the chat column start switched on.
PluginOption onOff(std::string_view key, std::string title, std::string onLabel, std::string offLabel) {
    return PluginOption{
        std::string(key), std::move(title), {{"on", std::move(onLabel)}, {"off", std::move(offLabel)}}, "on"};
}

}  // namespace

std::string_view pluginName(PluginID id) {
    switch (id) {
        case PluginID::stats: return "Stream stats";
        case PluginID::chat: return "Chat column & ticker";
        case PluginID::clock: return "Clock & sleep timer";
    }
    // An id outside the three cases gets empty text.
    return {};
}

std::string_view pluginBlurb(PluginID id) {
    switch (id) {
        case PluginID::stats: return "How long it's been live, quality and dropped frames.";
        case PluginID::chat: return "Chat beside the video in full screen, the newest message under a small PiP.";
        case PluginID::clock: return "The time, and a countdown that fades the PiP out and closes it.";
    }
    return {};
}

std::string_view pluginSymbol(PluginID id) {
    switch (id) {
        case PluginID::stats: return "chart.bar.xaxis";
        case PluginID::chat: return "text.bubble";
        case PluginID::clock: return "clock";
    }
    return {};
}

const std::vector<PluginOption>& pluginOptions(PluginID id) {
    static const std::vector<PluginOption> stats{onOff(StatsOption::dropped, "Dropped frames", "Shown", "Hidden")};
    static const std::vector<PluginOption> chat{onOff(ChatOption::ticker, "Ticker under PiP", "On", "Off"),
                                                onOff(ChatOption::column, "Chat column in full screen", "On", "Off")};
    switch (id) {
        case PluginID::stats: return stats;
        case PluginID::chat: return chat;
        case PluginID::clock: return ClockPlugin::options();
    }
    // An id outside the three cases falls back to the statistics options.
    return stats;
}

}  // namespace telvane
