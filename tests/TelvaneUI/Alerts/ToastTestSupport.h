/*
 * Test doubles shared by the toast tests: a fixed time, a builder of ChannelStatus values, a
 * ToastTimers whose clock moves only inside advance(), and an image loader that answers at once
 * with a drawn picture. ManualTimers keeps armed work in a map keyed by ever-growing handles, so
 * work with equal deadlines runs in the order it was armed.
 */
#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneUI/Alerts/ToastTimers.h"
#include "TelvaneUI/Alerts/ToastView.h"

namespace telvane::testing {

// A fixed instant, 800,000,000 seconds past Date's reference, so countdowns and ages come out the
// same on every run.
inline const Date testNow{800'000'000};

// A stream of channel `handle` in `phase`; `videoId` empty for none.
inline ChannelStatus streamOf(const std::string& handle, StreamPhase phase, const std::string& videoId,
                              const std::string& title = "A stream") {
    // Starts from an offline snapshot, then fills in the video id and title. The watch URL is set
    // only when a video id is given.
    LiveSnapshot snapshot = LiveSnapshot::offline(handle, std::nullopt, handle + " channel");
    if (!videoId.empty()) snapshot.videoId = videoId;
    snapshot.title = title;
    std::optional<std::string> watch;
    if (!videoId.empty()) watch = "https://www.youtube.com/watch?v=" + videoId;
    return ChannelStatus(FollowedChannel(handle, std::nullopt, handle + " channel"), snapshot, phase, 0, watch);
}

// Time that moves only when the test says so.
class ManualTimers : public ToastTimers {
public:
    // Handles start at 1 and only grow, so a cancelled handle is never handed out again. Deadlines
    // are measured on the manual clock.
    Handle after(double seconds, std::function<void()> work) override {
        const Handle handle = ++last_;
        work_[handle] = {now_ + seconds, std::move(work)};
        return handle;
    }
    // Erasing a handle that is unknown or has already run does nothing, so a double cancel is
    // harmless.
    void cancel(Handle handle) override { work_.erase(handle); }

    // Runs everything due within `seconds`, in deadline order.
    void advance(double seconds) {
        const double until = now_ + seconds;
        for (;;) {
            auto due = work_.end();
            for (auto it = work_.begin(); it != work_.end(); ++it) {
                // The 1e-9 slack lets a deadline be reached by a sum of decimal steps despite
                // rounding, such as 5.9 then 0.1 reaching a 6-second dwell. The strict < keeps the
                // lowest handle among equal deadlines.
                if (it->second.first <= until + 1e-9 && (due == work_.end() || it->second.first < due->second.first))
                    due = it;
            }
            if (due == work_.end()) break;
            now_ = std::max(now_, due->second.first);
            // The work is moved out and erased before it runs, so it may arm or cancel other work.
            // Anything it arms inside the window runs in the same advance().
            auto work = std::move(due->second.second);
            work_.erase(due);
            work();
        }
        // The clock ends at the window's end even when nothing was due.
        now_ = until;
    }

    std::size_t armed() const { return work_.size(); }

private:
    double now_ = 0;
    Handle last_ = 0;
    std::map<Handle, std::pair<double, std::function<void()>>> work_;
};

// A picture in place of the network: a dusk gradient with a bright band.
inline ToastImageLoader pictureLoader() {
    // Ignores the URL and parent and calls done before returning, so a view has its thumbnail as
    // soon as it is built.
    return [](const std::string&, QObject*, std::function<void(QImage)> done) {
        QImage image(480, 360, QImage::Format_ARGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 480, 360);
        gradient.setColorAt(0, QColor(40, 60, 120));
        gradient.setColorAt(1, QColor(200, 90, 60));
        painter.fillRect(image.rect(), gradient);
        painter.fillRect(QRect(0, 150, 480, 40), QColor(250, 220, 120));
        painter.end();
        done(image);
    };
}

}  // namespace telvane::testing
