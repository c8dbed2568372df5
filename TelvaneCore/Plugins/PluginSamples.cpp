/*
 * Feeds each plugin's real item builder fixed sample inputs, all taken from ShelfLayout::Sample at
 * one instant. It returns the three builders as plain functions for the preview pills, called with
 * the size class to draw.
 */
#include "TelvaneCore/Plugins/PluginSamples.h"

#include <cmath>

#include "TelvaneCore/Chat/ChatTicker.h"
#include "TelvaneCore/Plugins/ClockPlugin.h"
#include "TelvaneCore/Plugins/StreamStatsPlugin.h"

namespace telvane::PluginSamples {

namespace {

namespace S = ShelfLayout::Sample;

std::vector<PipShelfItem> sampleStats(PipShelf::SizeClass size) {
    StreamStatsPlugin::Input input;
    input.isLive = true;
    input.now = Date::fromUnix(static_cast<double>(S::unixTime));
    // The stream started the sample age before the sample instant.
    input.actualStart = input.now - S::streamAgeSeconds;
    PipStats stats;
    stats.vw = S::videoWidth;
    stats.vh = S::videoHeight;
    stats.fps = S::framesPerSecond;
    // The integer frame rate is the fractional rate rounded to the nearest whole number.
    stats.vfps = static_cast<std::int64_t>(std::lround(S::framesPerSecond));
    input.stats = stats;
    input.droppedPercent = S::droppedPercent;
    input.showsDropped = true;
    input.sizeClass = size;
    return StreamStatsPlugin::items(input);
}

std::vector<PipShelfItem> sampleClock(PipShelf::SizeClass size) {
    ClockPlugin::Input input;
    input.now = Date::fromUnix(static_cast<double>(S::unixTime));
    input.sizeClass = size;
    input.format = ClockPlugin::Format::system;
    // The hour cycle comes from the sample locale, not the machine's, so the preview matches the
    // sample locale and time zone.
    input.systemUses24Hour = ClockPlugin::uses24Hour(S::locale);
    input.showsDate = true;
    // A running timer with both remaining and total set, so the sleep item gets a countdown and a
    // partial ring.
    input.sleepRemaining = S::sleepRemainingSeconds;
    input.sleepTotal = S::sleepTotalSeconds;
    input.locale = std::string(S::locale);
    input.timeZone = std::string(S::timeZone);
    return ClockPlugin::items(input);
}

std::vector<PipShelfItem> sampleTicker(PipShelf::SizeClass size) {
    const Date now = Date::fromUnix(static_cast<double>(S::unixTime));
    ChatTicker ticker;
    (void)ticker.accept({{std::string(S::tickerAuthor), std::string(S::tickerText), false, {}}}, now);
    ticker.settle(now);
    return ticker.items(now, size, false);
}

}  // namespace

ShelfLayout::SampleBuilders builders() {
    ShelfLayout::SampleBuilders out;
    out.stats = sampleStats;
    out.ticker = sampleTicker;
    out.clock = sampleClock;
    return out;
}

}  // namespace telvane::PluginSamples
