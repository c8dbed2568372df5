// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <algorithm>
#include <utility>

#include <QTimer>

#include "TelvaneCore/Alerts/AlertDelivery.h"
#include "TelvaneCore/Catalog/CatalogTransport.h"
#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Player/PipResume.h"
#include "TelvaneCore/Polling/PollPolicy.h"
#include "TelvaneCore/Shell/NetworkWatch.h"
#include "TelvaneUI/Alerts/DeliverAlert.h"
#include "TelvaneUI/Alerts/NotificationRouter.h"
#include "TelvaneUI/Alerts/ToastController.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Support/OffMain.h"
#include "TelvaneUI/Support/PictureLoad.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/TrayThumbCache.h"

namespace telvane {

void AppController::tickIfIdle(bool forceDiscover, bool pageScrape, std::function<void()> done) {
    if (!watcher) {
        if (done) done();
        return;
    }
    if (poll.gate.admit(forceDiscover) != PollLoop::Admission::run) {
        if (done) done();
        return;
    }
    std::weak_ptr<AppController> weak = weak_from_this();
    requestTick(forceDiscover, pageScrape, [weak, done = std::move(done)]() mutable {
        if (auto self = weak.lock()) self->runPendingForce(std::move(done));
    });
}

void AppController::runPendingForce(std::function<void()> done) {
    // A forced request that came during the tick runs now, once; it may
    // leave another one behind.
    if (!didShutDown && poll.gate.takePendingForce()) {
        std::weak_ptr<AppController> weak = weak_from_this();
        requestTick(true, true, [weak, done = std::move(done)]() mutable {
            if (auto self = weak.lock()) self->runPendingForce(std::move(done));
        });
        return;
    }
    if (done) done();
}

void AppController::pollNow() { tickIfIdle(/*forceDiscover=*/true, /*pageScrape=*/false); }

void AppController::requestTick(bool forceDiscover, bool pageScrape, std::function<void()> done) {
    if (didShutDown || !watcher) {
        done();
        return;
    }
    if (!model.networkOnline() && !forceDiscover) {
        std::weak_ptr<AppController> weak = weak_from_this();
        armPollTimer(NetworkWatch::offlineRetryInterval, [weak] {
            if (auto self = weak.lock()) self->offlineRetry();
        });
        done();
        return;
    }
    poll.gate.ticking = true;
    refreshPromos();
    if (auto reloaded = player.memoryReloadedIfChanged()) player.memory() = std::move(*reloaded);
    std::vector<PipResume::OpenWindow> open;
    for (const auto& [key, id] : player.openVideoIdsByChannel()) open.push_back({key, id});
    watcher->setInProgress(
        PipResume::inProgressVideoIds(open, player.memory(), now(), PipResume::openWindowResumeWindow));

    const Date startedAt = now();
    const double spread = poll.gate.spread(forceDiscover);
    std::shared_ptr<Watcher> engine = watcher;
    runOffMain(
        weak_from_this(),
        [engine, startedAt, forceDiscover, pageScrape, spread] {
            return engine->tick(startedAt, forceDiscover, pageScrape, spread);
        },
        [startedAt, forceDiscover, done = std::move(done)](AppController& self, TickResult result) mutable {
            self.afterTick(std::move(result), startedAt, forceDiscover, std::move(done));
        });
}

void AppController::afterTick(TickResult result, Date startedAt, bool, std::function<void()> done) {
    if (didShutDown || !watcher) {
        poll.gate.ticking = false;
        done();
        return;
    }
    const std::vector<FollowedChannel> roster = watcher->currentChannels();
    const bool rosterUnchanged = roster == model.roster();
    auto tail = std::make_shared<TickTail>();
    tail->events = std::move(result.events);
    tail->startedAt = startedAt;
    tail->done = std::move(done);
    // Read before the model moves into the application model: an equal model
    // is not published, and only these differ between the two.
    tail->intervals.reserve(result.model.rows.size());
    for (const auto& row : result.model.rows) tail->intervals.push_back(row.nextPoll);
    applyMenu(std::move(result.model), roster, /*afterTick=*/true);
    if (model.networkOnline() && poll.pendingRestore) {
        const PendingOpenPipRestore pending = std::move(*poll.pendingRestore);
        poll.pendingRestore.reset();
        finishOpenPipRestore(pending);
    }
    if (!rosterUnchanged) (void)saveChannels();
    // The rest follows on later turns of the event loop, so that a big
    // roster's tick never holds it for long.
    std::weak_ptr<AppController> weak = weak_from_this();
    queuePollCaches([weak, tail] {
        if (auto self = weak.lock()) self->fanOutTick(tail);
    });
}

void AppController::fanOutTick(std::shared_ptr<TickTail> tail) {
    if (didShutDown) return endTick(tail, /*finished=*/false);
    warmThumbnails(model.menu().rows);
    QuotaStore(stateDirectory).saveDeferred(quota->ledger(now()));
    refreshQuotaSummary();
    deliverAlertsFrom(std::move(tail));
}

void AppController::deliverAlertsFrom(std::shared_ptr<TickTail> tail) {
    deliverAlertsUpTo(*tail, tail->next + AlertDelivery::perTurn);
    if (tail->next == tail->events.size()) {
        alertsLeft_.reset();
        return endTick(tail, /*finished=*/true);
    }
    // Their streams are recorded as announced already: a quit before the
    // next turn tells them (alertsLeftAtQuit).
    alertsLeft_ = tail;
    std::weak_ptr<AppController> weak = weak_from_this();
    QMetaObject::invokeMethod(
        this,
        [weak, tail = std::move(tail)]() mutable {
            auto self = weak.lock();
            if (!self) return;
            if (self->didShutDown) return self->endTick(tail, /*finished=*/false);
            self->deliverAlertsFrom(std::move(tail));
        },
        Qt::QueuedConnection);
}

void AppController::deliverAlertsUpTo(TickTail& tail, std::size_t end) {
    end = std::min(end, tail.events.size());
    for (; tail.next < end; ++tail.next) {
        const WatchEvent& event = tail.events[tail.next];
        // A channel removed since the tick gets no alert.
        if (watcher && watcher->follows(event.status.channel.handle)) deliverAlert(event);
    }
}

void AppController::alertsLeftAtQuit() {
    const auto tail = std::exchange(alertsLeft_, nullptr);
    if (!tail) return;
    TelLog::app().notice("quit: telling the last tick's {} alerts left", tail->events.size() - tail->next);
    deliverAlertsUpTo(*tail, tail->events.size());
}

void AppController::endTick(const std::shared_ptr<TickTail>& tail, bool finished) {
    if (finished) {
        model.pollStatus()->setLastTickAt(now());
        scheduleNextTick(tail->intervals, tail->startedAt);
    }
    poll.gate.ticking = false;
    // The tick's parsing buffers are handed back once the write queue has
    // saved the caches queued above (its drain hook): trimming here as well
    // would walk every arena twice a tick.
    if (finished) emit tickFinished();
    tail->done();
}

void AppController::scheduleNextTick(const std::vector<double>& intervals, Date startedAt) {
    armPollTimer(PollPolicy::nextTickDelay(intervals, startedAt, now()));
}

void AppController::armPollTimer(double seconds, std::function<void()> action) {
    if (poll.timer) {
        poll.timer->stop();
        poll.timer->deleteLater();
    }
    poll.gate.armedDelay = seconds;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    // The tolerance lets the system bundle wake-ups: at least a second.
    timer->setTimerType(Qt::VeryCoarseTimer);
    timer->setInterval(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
    connect(timer, &QTimer::timeout, this, [this, timer, action = std::move(action)] {
        if (poll.timer == timer) poll.timer = nullptr;
        timer->deleteLater();
        if (action) {
            action();
        } else {
            tickIfIdle(/*forceDiscover=*/false, /*pageScrape=*/true);
        }
    });
    poll.timer = timer;
    timer->start();
}

void AppController::loadImage(const std::string& url, QObject* context, std::function<void(QImage)> done) const {
    if (environment_.imageLoader) return environment_.imageLoader(url, context, std::move(done));
    // On a small pool of its own, so pictures never hold up a tick.
    loadPicture(CatalogTransport(environment_.origins), url, imagePool_, quit_.get_token(), context, std::move(done));
}

TrayThumbCache& AppController::thumbCache() {
    if (!thumbs) {
        thumbs = std::make_shared<TrayThumbCache>(
            [this](const std::string& url, std::function<void(QImage)> done) { loadImage(url, this, std::move(done)); },
            clock_);
    }
    return *thumbs;
}

void AppController::warmThumbnails(const std::vector<ChannelStatus>& rows) {
    TrayThumbCache& cache = thumbCache();
    cache.warm(TrayThumbWarm::targets(rows, model.networkOnline(),
                                      [&cache](const std::string& videoId) { return cache.wants(videoId); }));
}

void AppController::deliverAlert(const WatchEvent& event) {
    std::weak_ptr<AppController> weak = weak_from_this();
    // At quit the banners still go out; a toast could not show.
    ShowToast showToast;
    if (!didShutDown) {
        showToast = [weak](const ChannelStatus& status, GroupMode mode, const std::optional<std::string>& note) {
            if (auto self = weak.lock()) self->toast.show(status, mode, note);
        };
    }
    telvane::deliverAlert(event, model.settings(), model.groups(), notify, showToast, now());
}

}  // namespace telvane
