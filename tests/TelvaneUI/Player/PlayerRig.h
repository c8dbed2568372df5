#pragma once

// The player's session over a fake web view on a clock the test moves, and
// the waits of the real-engine tests, which end on events.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "../../TelvaneCore/Player/FakeScheduler.h"
#include "../Support/Clicks.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneUI/Player/PipSession.h"
#include "TelvaneUI/Web/FakeWebView.h"
#include "TestSupport.h"

namespace telvane::test {

namespace fs = std::filesystem;

// The temporary folder that XDG_DATA_HOME and XDG_CACHE_HOME point into.
const fs::path& playerUserFolders();

// Runs the event loop until `done` holds or the deadline passes; false on the deadline.
inline bool waitUntil(const std::function<bool()>& done, int deadlineMs = 20000) {
    if (done()) return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;  // the engine's work arrives from other threads, so look now and then too
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (done()) loop.quit();
    });
    deadline.start(deadlineMs);
    poll.start(50);
    loop.exec();
    return done();
}

// A left click as the pointer's arrives: press and release at `at` (the
// middle when none), through the application, so a disabled control takes none.
inline void clickOn(QWidget& target, std::optional<QPoint> at = std::nullopt) {
    if (at) {
        test::leftClick(&target, QPointF(*at));
    } else {
        test::clickCentre(target);
    }
}

// The stand-in site's origin the rigs play from.
inline SiteOrigins standInOrigins(const std::string& origin) { return *SiteOrigins::loopback(origin); }

// A live row of a channel whose stream is `videoId`.
inline ChannelStatus playerRow(const std::string& handle, const std::string& videoId) {
    FollowedChannel channel(handle);
    LiveSnapshot snapshot;
    snapshot.videoId = videoId;
    snapshot.title = "A stream of " + handle;
    ChannelStatus row(channel, snapshot, StreamPhase::live, 60, "https://www.youtube.com/watch?v=" + videoId);
    return row;
}

// Channel "alpha" live with the given streams at once, started a minute ago.
inline ChannelStatus liveStreamsOf(std::initializer_list<const char*> ids) {
    std::vector<LiveSnapshot> streams;
    for (const char* id : ids) {
        LiveSnapshot s = LiveSnapshot::offline("alpha");
        s.videoId = id;
        s.title = std::string("Stream ") + id;
        s.actualStart = Date::now() - 60;
        streams.push_back(s);
    }
    return ChannelStatus(FollowedChannel("alpha"), streams.front(), StreamPhase::live, 60, std::nullopt, streams, true);
}

// One session over a fake web view; the page's side is the test's.
struct SessionRig {
    PlayerShared shared;
    FakeWebView* page = nullptr;
    FakeScheduler* clock = nullptr;
    std::unique_ptr<PipSession> session;
    int tornDowns = 0;
    int closedReports = 0;
    int reveals = 0;

    // `prepare` sets up what the windows share before the session is made.
    explicit SessionRig(const std::string& videoId = "abcdefghijk", GroupMode mode = GroupMode::liveStreams,
                        PipAspect aspect = PipAspect::widescreen,
                        const std::function<void(PlayerShared&)>& prepare = {}) {
        shared.site = PlayerSite(standInOrigins("http://127.0.0.1:8123"));
        if (prepare) prepare(shared);
        shared.showsWindows = false;
        shared.makeWebView = [this] {
            auto view = std::make_unique<FakeWebView>();
            page = view.get();
            return PlayerWebView{std::move(view), nullptr};
        };
        auto scheduler = std::make_unique<FakeScheduler>();
        clock = scheduler.get();
        PipSession::Setup setup;
        setup.videoId = videoId;
        setup.groupMode = mode;
        setup.aspect = aspect;
        session = std::make_unique<PipSession>(shared, setup, std::move(scheduler));
        session->onClosed = [this](const std::string&) { ++closedReports; };
        QObject::connect(session.get(), &PipSession::tornDown, [this] { ++tornDowns; });
        QObject::connect(session.get(), &PipSession::revealedVideo, [this] { ++reveals; });
    }

    // Opens the window and lets the consent cookies land, so the page loads.
    void open() {
        session->markOpenRequested(PipOpenTrace(PipOpenTrace::Source::tray, clock->now()));
        session->start(playerRow("alpha", session->videoId()));
        while (page->storeCookie()) {
        }
    }
    bool post(const Json& body, const std::string& origin = "http://127.0.0.1:8123") {
        return page->post(QStringLiteral("telEmbed"), body, QUrl(QString::fromStdString(origin)));
    }
    bool ran(const QString& script) const { return page->scriptsRun().contains(script); }
};

}  // namespace telvane::test
