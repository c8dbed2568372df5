#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Player/PipScheduler.h"
#include "TelvaneCore/Plugins/ClockPlugin.h"
#include "TelvaneCore/Plugins/PipPluginContributor.h"

namespace telvane {

// The clock plugin in one window: the clock pill, and the window's sleep
// timer, which after the chosen minutes asks the window to fade its sound
// out and, when the fade has run, to close. Idle, running or fading; a fade
// is never cancelled but by stop(), which hands the window the fade's rest
// so it can bring the sound back. Deadlines are read from `now`, which the
// window sets; its timers run on the window's scheduler, which outlives it.
class ClockContributor final : public PipPluginContributor {
public:
    struct Phase {
        enum class Kind { running, idle, fading };
        Kind kind = Kind::idle;
        Date deadline;  // running only
        int minutes = 0;

        static Phase running(Date deadline, int minutes) { return {Kind::running, deadline, minutes}; }
        static Phase idle() { return {}; }
        static Phase fading() { return {Kind::fading, {}, 0}; }
        bool isRunning() const { return kind == Kind::running; }
        // Deadline and minutes count only while running.
        bool operator==(const Phase& other) const {
            return kind == other.kind &&
                   (kind != Kind::running || (deadline == other.deadline && minutes == other.minutes));
        }
    };

    explicit ClockContributor(PipScheduler& scheduler);
    ~ClockContributor() override;

    std::vector<PipShelfItem> shelfItems(const PipShelfContext& context) override;
    // Abandons the timer and any fade.
    void stop() override;

    // Fewer than one minute, or a fade under way, does nothing; a running
    // timer starts again with the new length.
    void start(int minutes, std::string_view reason);
    // Only a running timer is cancelled.
    void cancel(std::string_view reason);

    const Phase& phase() const { return phase_; }
    bool isFading() const { return phase_.kind == Phase::Kind::fading; }
    const std::optional<Date>& fadeEnds() const { return fadeEnds_; }
    bool ticking() const { return ticker_.pending(); }
    bool closePending() const { return closeWork_.pending(); }

    // The steps its own timers take.
    void tick();
    void fire();
    void finishFade();

    std::function<Date()> now;
    std::function<bool()> systemUses24Hour = [] { return ClockPlugin::systemUses24Hour(); };
    std::string locale;    // the current one at creation
    std::string timeZone;  // the current one at creation
    double fadeSeconds = ClockPlugin::fadeSeconds;
    std::function<std::string()> windowName = [] { return std::string(); };
    std::function<void(int milliseconds)> onFadeOut;
    std::function<void()> onClose;
    std::function<void()> onChange;
    std::function<void(double seconds)> onAbortFade;

private:
    void armTicker();
    void changed() const;

    PipScheduler& scheduler_;
    Phase phase_;
    std::optional<Date> fadeEnds_;
    PipWorkItem ticker_;
    PipWorkItem closeWork_;
};

}  // namespace telvane
