/*
 * Gives the clock plugin's shelf items and runs a sleep timer. The phase goes idle, then running
 * (start), then fading (fire), after which the window is closed (finishFade). A one-second ticker
 * checks the deadline while running, and closeWork_ waits out the fade. cancel returns a running
 * timer to idle, and stop ends everything and clears the callbacks.
 */
#include "TelvaneCore/Plugins/ClockContributor.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "TelvaneCore/Plugins/PluginIDInfo.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

namespace {

// Returns the default zone's id, or "UTC" when there is no zone or its id is empty.
std::string currentTimeZone() {
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    if (zone) zone->getID(id);
    std::string text;
    id.toUTF8String(text);
    return text.empty() ? "UTC" : text;
}

// A missing or unrecognised format text gives the system format.
ClockPlugin::Format clockFormat(const PluginSettings& settings) {
    return enumFromText<ClockPlugin::Format>(settings.option(PluginID::clock, ClockPlugin::Option::format))
        .value_or(ClockPlugin::Format::system);
}

}  // namespace

// The scheduler is held by reference and must outlive the contributor; `now` reads it unless
// replaced.
ClockContributor::ClockContributor(PipScheduler& scheduler)
    : PipPluginContributor(PluginID::clock),
      now([&scheduler] { return scheduler.now(); }),
      locale(icu::Locale::getDefault().getName()),
      timeZone(currentTimeZone()),
      scheduler_(scheduler) {}

ClockContributor::~ClockContributor() = default;

std::vector<PipShelfItem> ClockContributor::shelfItems(const PipShelfContext& context) {
    ClockPlugin::Input input;
    input.now = context.now;
    input.sizeClass = context.sizeClass;
    input.format = clockFormat(context.settings);
    // Without a 24-hour callback, the system is taken as using 12-hour time.
    input.systemUses24Hour = systemUses24Hour ? systemUses24Hour() : false;
    input.showsDate = context.settings.option(PluginID::clock, ClockPlugin::Option::date) == "on";
    if (phase_.isRunning()) {
        // The remaining time is clamped at 0: deadline 1000 at time 1003 gives 0. A 45-minute
        // timer has a total of 2700 s.
        input.sleepRemaining = std::max(0.0, phase_.deadline - context.now);
        input.sleepTotal = phase_.minutes * 60.0;
    }
    input.fading = isFading();
    input.locale = locale;
    input.timeZone = timeZone;
    return ClockPlugin::items(input);
}

void ClockContributor::start(int minutes, std::string_view reason) {
    // Under one minute is ignored, and a fading timer cannot be restarted. Starting while running
    // replaces the deadline.
    if (minutes < 1 || isFading()) return;
    ticker_.cancel();
    phase_ = Phase::running(now() + minutes * 60.0, minutes);
    armTicker();
    TelLog::plugins().notice("sleep timer: started {} min on {} ({})", minutes, windowName(), reason);
    changed();
}

void ClockContributor::armTicker() {
    // Re-armed before each tick, so a tick that fires can drop it.
    ticker_.arm(scheduler_, 1.0, [this] {
        armTicker();
        tick();
    });
}

void ClockContributor::tick() {
    // Ticks while idle or fading do nothing.
    if (phase_.isRunning() && now() >= phase_.deadline) fire();
}

void ClockContributor::fire() {
    ticker_.cancel();
    phase_ = Phase::fading();
    // The fade's end is recorded so stop can pass the fade time still left.
    fadeEnds_ = scheduler_.now() + fadeSeconds;
    // A fade of 1.5 s is logged and passed on as 1500 ms.
    const int ms = static_cast<int>(std::lround(fadeSeconds * 1000));
    TelLog::plugins().notice("sleep timer: fired on {}; fading {} ms, then closing", windowName(), ms);
    if (onFadeOut) onFadeOut(ms);
    changed();
    closeWork_.arm(scheduler_, fadeSeconds, [this] { finishFade(); });
}

void ClockContributor::finishFade() {
    // A close that arrives after the fade was abandoned is ignored.
    if (!isFading()) return;
    closeWork_.cancel();
    // A copy: closing the window stops (and may drop) this contributor.
    if (auto close = onClose) close();
}

void ClockContributor::cancel(std::string_view reason) {
    if (!phase_.isRunning()) return;
    ticker_.cancel();
    phase_ = Phase::idle();
    TelLog::plugins().notice("sleep timer: cancelled on {} ({})", windowName(), reason);
    changed();
}

void ClockContributor::stop() {
    // cancel acts only while running, so both timers are cancelled again here for the fading case.
    cancel("window closed or plugin off");
    ticker_.cancel();
    closeWork_.cancel();
    if (isFading()) {
        phase_ = Phase::idle();
        // A fade ending at 10.0 stopped at 9.4 passes 0.6; an unknown end or a past end passes 0.
        const double remaining = fadeEnds_ ? *fadeEnds_ - scheduler_.now() : 0;
        TelLog::plugins().notice("sleep timer: fade abandoned on {} (plugin off or window closing)", windowName());
        if (onAbortFade) onAbortFade(std::max(0.0, remaining));
    }
    fadeEnds_.reset();
    // The callbacks are cleared only after onAbortFade has had its chance to run.
    onFadeOut = nullptr;
    onClose = nullptr;
    onChange = nullptr;
    onAbortFade = nullptr;
}

void ClockContributor::changed() const {
    if (onChange) onChange();
}

}  // namespace telvane
