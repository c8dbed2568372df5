// The real program, run as a process: Telvane in its tray mode, offscreen,
// on a session bus of the test's own, with a state folder from the fixtures
// and the site answered by a loopback server.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../TelvaneCore/Catalog/CatalogSiteStub.h"
#include "../../TelvaneCore/Catalog/ScheduledStreamSite.h"
#include "../Alerts/FakeNotificationServer.h"
#include "../Alerts/PrivateSessionBus.h"
#include "FloodedLiveTab.h"
#include "Gate.h"
#include "TelvaneCore/Alerts/AlertDelivery.h"
#include "TelvaneCore/Model/StreamChoice.h"
#include "TelvaneCore/Player/OpenPipStore.h"
#include "TelvaneCore/Roster/ChannelStore.h"
#include "TelvaneCore/Store/AnnouncedStore.h"
#include "TelvaneCore/Store/SnapshotStore.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using telvane::test::CatalogSite;
using telvane::test::SiteAnswer;

// The lines the program writes before its first tick, in their order.
const std::vector<std::string> startSteps{
    "first-run test", "pixel font",    "signal sources",     "player scripts",
    "notifications",  "player stores", "load state",         "quota",
    "key lookup",     "watcher",       "runtime settings",   "actions",
    "sign-in state",  "updater",       "main menu",          "status item",
    "panel",          "appearance",    "panel pin",          "first menu",
    "network watch",  "sleep watch",   "state folder watch", "launch task queued",
    "first tick",
};

// The program's standard error through a pipe that holds one page, read a
// line at a time: the program cannot write more than a page past the last
// line read, so what the test has read bounds how far the program has got.
class PacedLog {
public:
    PacedLog() {
        if (::pipe2(ends_, O_CLOEXEC) != 0) return;
        ::fcntl(ends_[0], F_SETFL, O_NONBLOCK);
        // The least a pipe holds.
        capacity_ = ::fcntl(ends_[1], F_SETPIPE_SZ, static_cast<int>(::sysconf(_SC_PAGESIZE)));
    }
    PacedLog(const PacedLog&) = delete;
    PacedLog& operator=(const PacedLog&) = delete;
    ~PacedLog() {
        for (const int end : ends_) {
            if (end >= 0) ::close(end);
        }
    }

    bool ready() const { return capacity_ > 0; }
    std::size_t capacity() const { return static_cast<std::size_t>(capacity_); }

    // Run in the child: its standard error becomes the pipe.
    std::function<void()> intoStandardError() const {
        return [end = ends_[1]] { ::dup2(end, STDERR_FILENO); };
    }
    // Once the child is forked, only it writes.
    void started() { ::close(std::exchange(ends_[1], -1)); }

    // The next whole line, read without taking a byte past it.
    std::optional<QByteArray> line() {
        char byte = 0;
        while (::read(ends_[0], &byte, 1) == 1) {
            partial_ += byte;
            if (byte == '\n') return std::exchange(partial_, {});
        }
        return std::nullopt;
    }
    void waitForBytes(int ms) const {
        pollfd readable{ends_[0], POLLIN, 0};
        ::poll(&readable, 1, ms);
    }

private:
    int ends_[2] = {-1, -1};
    int capacity_ = -1;
    QByteArray partial_;
};

// Whether `signal`, sent to the process, waits still for one of its threads to take it.
bool signalWaiting(qint64 pid, int signal) {
    const std::string status = telvane::test::readFile(fs::path("/proc") / std::to_string(pid) / "status");
    const auto at = status.find("ShdPnd:");
    if (at == std::string::npos) return false;
    return ((std::stoull(status.substr(at + 7), nullptr, 16) >> (signal - 1)) & 1u) != 0;
}

struct TrayRun {
    telvane::test::TempDir home;
    fs::path state() const { return home / "data" / "Telvane"; }
    QProcess process;
    QByteArray output;
    // Made before a start, it takes the program's log instead of the process's own channel.
    std::optional<PacedLog> paced;

    void copyFixtureState() {
        fs::create_directories(state());
        for (const auto& entry : fs::directory_iterator(telvane::test::fixture("state/tray"))) {
            fs::copy_file(entry.path(), state() / entry.path().filename());
        }
    }

    // `arguments` go to the program; without `sandboxVariable` only they may turn the engine's sandbox off.
    void start(const std::string& siteOrigin, const QString& busAddress, const QStringList& arguments = {},
               bool sandboxVariable = true) {
        process.setProcessEnvironment(environment(siteOrigin, busAddress, sandboxVariable));
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardErrorFile(paced ? QProcess::nullDevice() : QString());
        process.setChildProcessModifier(paced ? paced->intoStandardError() : std::function<void()>{});
        process.start(QString::fromUtf8(TELVANE_APP_PATH), arguments);
        if (paced) paced->started();
    }

    QProcessEnvironment environment(const std::string& siteOrigin, const QString& busAddress,
                                    bool sandboxVariable = true) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"YOUTUBE_API_KEY", "TELVANE_YOUTUBE_API_KEY", "DISPLAY", "WAYLAND_DISPLAY"}) {
            environment.remove(QString::fromLatin1(name));
        }
        const auto path = [&](const char* leaf) { return QString::fromStdString((home / leaf).string()); };
        environment.insert("HOME", path(""));
        environment.insert("XDG_DATA_HOME", path("data"));
        environment.insert("XDG_CONFIG_HOME", path("config"));
        environment.insert("XDG_CACHE_HOME", path("cache"));
        environment.insert("XDG_RUNTIME_DIR", path("run"));
        fs::create_directories(home / "run");
        fs::permissions(home / "run", fs::perms::owner_all);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
        environment.insert("TELVANE_LOG_TO_STDERR", "1");
        // A player window starts the web engine: as root its sandbox cannot
        // start, and its library (not sanitized) frees through a base of
        // another size and keeps memory at exit, which is not ours.
        if (sandboxVariable) {
            environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        } else {
            environment.remove("QTWEBENGINE_DISABLE_SANDBOX");
        }
        environment.insert("ASAN_OPTIONS", "new_delete_type_mismatch=0:detect_leaks=0");
        environment.insert("TELVANE_SITE_ORIGIN", QString::fromStdString(siteOrigin));
        return environment;
    }

    // The fixture's state with the live stream's window left open at the
    // last quit, then the program.
    void startWithAWindowLeftOpen(const std::string& siteOrigin, const QString& busAddress,
                                  const QStringList& arguments = {}, bool sandboxVariable = true) {
        copyFixtureState();
        const telvane::StateDirectory folder{state()};
        ASSERT_TRUE(
            telvane::OpenPipStore(folder).save({telvane::Date::now(), {{"lofigirl", "jfKfPfyJRdk"}}}).has_value());
        start(siteOrigin, busAddress, arguments, sandboxVariable);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // Reads the program's log until `done` holds or the deadline passes; a
    // paced log no further than the line after which it holds. An ended
    // program's log is read to its end.
    bool readUntil(const std::function<bool()>& done, int ms) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() <= ms && process.state() != QProcess::NotRunning) {
            if (paced) {
                paced->waitForBytes(50);
            } else {
                process.waitForReadyRead(50);
            }
            readLog(done);
            // A service of the test's own on the bus answers meanwhile.
            QCoreApplication::processEvents();
        }
        if (process.state() == QProcess::NotRunning) {
            readLog([] { return false; });
        } else {
            readLog(done);
        }
        return done();
    }
    void readLog(const std::function<bool()>& done) {
        if (!paced) {
            output += process.readAllStandardError();
            return;
        }
        while (!done()) {
            auto line = paced->line();
            if (!line) return;
            output += *line;
        }
    }
    bool logged(const std::string& line) const { return output.contains(QByteArray::fromStdString(line)); }
    // Whether the program has the web engine's library mapped now.
    bool mapsWebEngine() const {
        const auto maps = telvane::test::readFile(fs::path("/proc") / std::to_string(process.processId()) / "maps");
        return maps.find("libQt6WebEngineCore") != std::string::npos;
    }

    std::vector<std::string> steps() const {
        std::vector<std::string> out;
        const std::string marker = "[app] default: start: ";
        for (const auto& line : QString::fromUtf8(output).split('\n')) {
            const std::string text = line.toStdString();
            if (const auto at = text.find(marker); at != std::string::npos)
                out.push_back(text.substr(at + marker.size()));
        }
        return out;
    }
};

// The channel's live page leads to its stream; the player says it is live.
void answerTheChannelLive(CatalogSite& site) {
    site.answer("/youtubei/v1/navigation/resolve_url",
                {200, R"({"endpoint":{"watchEndpoint":{"videoId":"jfKfPfyJRdk"}}})"});
    site.answer("/youtubei/v1/player",
                {200, telvane::test::mockBody("player/np_player_live_WEB-full_jfKfPfyJRdk_2024-04.mock.json")});
}

// A roster of channels each with a page of its own on the site, every third
// of them live with a stream of its own at the first tick.
struct LiveRoster {
    int count = 0;

    static std::string number(int i) {
        std::string digits = std::to_string(i);
        return std::string(4 - digits.size(), '0') + digits;
    }
    static std::string handle(int i) { return "chan" + number(i); }
    static std::string title(int i) { return "Channel " + number(i); }
    static std::string channelId(int i) { return "UCtelvaneTestChannel" + number(i); }
    static std::string videoId(int i) { return "liveVid" + number(i); }
    static bool live(int i) { return i % 3 == 0; }
    int liveCount() const { return (count + 2) / 3; }

    std::string channelsJSON() const {
        std::vector<telvane::FollowedChannel> roster;
        for (int i = 0; i < count; ++i) roster.emplace_back(handle(i), channelId(i), title(i));
        return telvane::ChannelStore::encode(roster);
    }

    // Live pages lead to the channel's stream, the others to the channel;
    // the player answers each stream as the real live one, made the channel's.
    // `beforePage` runs with a channel's number before its page answers.
    void serve(CatalogSite& site, std::function<void(int)> beforePage = {}) const {
        const auto indexOf = [n = count](std::string_view text, std::string_view before, std::size_t digits) {
            const auto at = text.find(before);
            if (at == std::string_view::npos || text.size() < at + before.size() + digits) return -1;
            const int i = std::stoi(std::string(text.substr(at + before.size(), digits)));
            return i < n ? i : -1;
        };
        site.on("/youtubei/v1/navigation/resolve_url", [indexOf, beforePage](const httplib::Request& req) {
            const int i = indexOf(nlohmann::json::parse(req.body).value("url", ""), "/@chan", 4);
            if (i < 0) return SiteAnswer{404, "{}"};
            if (beforePage) beforePage(i);
            if (live(i)) return SiteAnswer{200, R"({"endpoint":{"watchEndpoint":{"videoId":")" + videoId(i) + "\"}}}"};
            return SiteAnswer{200, R"({"endpoint":{"browseEndpoint":{"browseId":")" + channelId(i) + "\"}}}"};
        });
        const std::string stream =
            telvane::test::mockBody("player/np_player_live_WEB-full_jfKfPfyJRdk_2024-04.mock.json");
        site.on("/youtubei/v1/player", [indexOf, stream](const httplib::Request& req) {
            const int i = indexOf(nlohmann::json::parse(req.body).value("videoId", ""), "liveVid", 4);
            if (i < 0 || !live(i)) return SiteAnswer{404, "{}"};
            std::string body = stream;
            for (const auto& [from, to] : {std::pair{std::string("jfKfPfyJRdk"), videoId(i)},
                                           std::pair{std::string("UCSJ4gkVC6NrvII8umztf0Ow"), channelId(i)},
                                           std::pair{std::string("Lofi Girl"), title(i)}}) {
                for (auto at = body.find(from); at != std::string::npos; at = body.find(from, at + to.size()))
                    body.replace(at, from.size(), to);
            }
            return SiteAnswer{200, body};
        });
    }
};

}  // namespace

TEST(TrayAppProcess, StartsPollsWritesItsCachesAndQuitsOnSIGTERM) {
    telvane::test::PrivateSessionBus bus;
    if (!bus.ready()) GTEST_SKIP() << bus.reason().toStdString();
    CatalogSite site;
    answerTheChannelLive(site);

    TrayRun run;
    run.copyFixtureState();
    run.start(site.site.origin(), bus.address());
    ASSERT_TRUE(run.process.waitForStarted(10000));

    // The first tick runs and its caches reach the disk.
    ASSERT_TRUE(run.readUntil(
        [&] { return run.logged("start: first tick") && fs::exists(run.state() / "snapshots.json"); }, 60000))
        << run.output.toStdString();
    EXPECT_EQ(run.steps(), startSteps) << run.output.toStdString();
    EXPECT_GE(site.count("/youtubei/v1/player"), 1u);
    EXPECT_NE(telvane::test::readFile(run.state() / "snapshots.json").find("lofigirl"), std::string::npos);

    if (std::getenv("TELVANE_SHOW_RUN")) std::fprintf(stderr, "%s\n", run.output.constData());
    // The stream's thumbnail is warmed from the stand-in site too, never from the real one.
    const auto thumbnailAsked = [&] {
        const auto paths = site.paths();
        return std::any_of(paths.begin(), paths.end(),
                           [](const std::string& p) { return p.starts_with("/vi/jfKfPfyJRdk/"); });
    };
    EXPECT_TRUE(run.readUntil(thumbnailAsked, 10000));

    // A second copy on the same session asks the first to come forward and ends.
    TrayRun second;
    second.copyFixtureState();
    second.start(site.site.origin(), bus.address());
    ASSERT_TRUE(second.process.waitForFinished(20000)) << second.output.toStdString();
    second.output += second.process.readAllStandardError();
    EXPECT_EQ(second.process.exitCode(), 0);
    EXPECT_TRUE(second.logged("another copy is running; it was asked to come forward")) << second.output.toStdString();
    EXPECT_TRUE(second.steps().empty());  // it never started
    EXPECT_TRUE(run.readUntil([&] { return run.logged("reopen: another copy was started"); }, 10000));

    // SIGTERM ends it in order, every queued write done. The wait is a
    // deadline for a hung quit, not a measurement: a sanitized build on a
    // loaded machine takes more than the two seconds a user sees.
    run.process.terminate();
    ASSERT_TRUE(run.process.waitForFinished(30000)) << run.output.toStdString();
    run.output += run.process.readAllStandardError();
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0) << run.output.toStdString();
    for (const char* line : {"quit: state written", "quit: web caches done; replying=true", "quit: event loop ended"}) {
        EXPECT_TRUE(run.logged(line)) << line << "\n" << run.output.toStdString();
    }
    for (const char* file : {"snapshots.json", "streamsets.json", "seen.json", "livestreamids.json", "episodes.json",
                             "quota.json", "channels.json"}) {
        EXPECT_TRUE(fs::exists(run.state() / file)) << file;
    }
    // Nothing half-written is left behind.
    for (const auto& entry : fs::directory_iterator(run.state())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

// A channel whose live tab lists a stream scheduled only by its "Upcoming"
// badge, while the player cannot answer: the first tick keeps the stream
// upcoming with its start unknown, and stores it so, rather than calling the
// channel offline.
TEST(TrayAppProcess, KeepsAScheduledStreamThePlayerCannotConfirm) {
    telvane::test::PrivateSessionBus bus;
    if (!bus.ready()) GTEST_SKIP() << bus.reason().toStdString();
    using telvane::test::ScheduledStream;
    for (const auto& failure : telvane::test::playerFailures()) {
        CatalogSite site;
        telvane::test::serveUnconfirmedSchedule(site, failure);
        TrayRun run;
        run.copyFixtureState();
        telvane::test::writeFile(run.state() / "channels.json", ScheduledStream::channelsJSON());
        run.start(site.site.origin(), bus.address());
        ASSERT_TRUE(run.process.waitForStarted(10000));
        ASSERT_TRUE(run.readUntil(
            [&] {
                return run.logged("start: first tick") && fs::exists(run.state() / "snapshots.json") &&
                       fs::exists(run.state() / "streamsets.json");
            },
            60000))
            << failure.name << "\n"
            << run.output.toStdString();
        EXPECT_GE(site.count("/youtubei/v1/player"), 1u) << failure.name;
        for (const char* file : {"snapshots.json", "streamsets.json"}) {
            const std::string stored = telvane::test::readFile(run.state() / file);
            EXPECT_NE(stored.find(ScheduledStream::videoId), std::string::npos) << failure.name << ": " << stored;
            EXPECT_NE(stored.find("upcomingSince"), std::string::npos) << failure.name << ": " << stored;
        }
        run.process.terminate();
        ASSERT_TRUE(run.process.waitForFinished(30000)) << run.output.toStdString();
    }
}

// A live channel whose live tab lists hundreds of live streams, each item of
// the real live shape: the program holds and writes no more of them than a
// channel may, and its log says once what it left unread. A set as long as
// the tab, as a build from before the bound wrote it, is read at the next
// start, whose first tick asks the site about no more streams than a channel holds.
TEST(TrayAppProcess, AFloodedLiveTabAddsNoMoreThanAChannelHolds) {
    CatalogSite site;
    answerTheChannelLive(site);
    site.answer("/youtubei/v1/browse", {200, telvane::test::floodedLiveTab(400)});
    TrayRun run;
    run.copyFixtureState();
    const QString noBus = QString::fromStdString("unix:path=" + (run.home / "no-bus").string());
    run.start(site.site.origin(), noBus);
    ASSERT_TRUE(run.process.waitForStarted(10000));
    const fs::path sets = run.state() / "streamsets.json";
    const auto written = [&] {
        return fs::exists(sets) &&
               telvane::test::readFile(sets).find(telvane::test::floodVideoId(0)) != std::string::npos;
    };
    ASSERT_TRUE(run.readUntil(written, 120000)) << run.output.toStdString();
    run.process.terminate();
    ASSERT_TRUE(run.process.waitForFinished(60000)) << run.output.toStdString();
    run.output += run.process.readAllStandardError();
    EXPECT_EQ(run.process.exitCode(), 0) << run.output.toStdString();
    EXPECT_EQ(nlohmann::json::parse(telvane::test::readFile(sets)).at("lofigirl").size(), telvane::maxChannelStreams);
    EXPECT_EQ(run.output.count("left unread"), 1) << run.output.toStdString();

    // The set stored as an older build left it: every stream of the tab.
    const telvane::StreamSetStore store(telvane::StateDirectory{run.state()});
    auto stored = store.load();
    ASSERT_FALSE(stored["lofigirl"].empty());
    const telvane::LiveSnapshot first = stored["lofigirl"].front();
    stored["lofigirl"].clear();
    for (std::size_t i = 0; i < 400; ++i) {
        stored["lofigirl"].push_back(first);
        stored["lofigirl"].back().videoId = telvane::test::floodVideoId(i);
    }
    ASSERT_TRUE(store.save(stored).has_value());

    // The next tick refreshes what was held, then reads the live tab: by
    // that read every refresh of the tick has been asked.
    const auto asked = [&](const std::string& path) { return site.count(path); };
    const std::size_t players = asked("/youtubei/v1/player");
    const std::size_t watchPages = asked("/watch");
    const std::size_t tabs = asked("/youtubei/v1/browse");
    run.output.clear();
    run.start(site.site.origin(), noBus);
    ASSERT_TRUE(run.process.waitForStarted(10000));
    EXPECT_TRUE(run.readUntil([&] { return asked("/youtubei/v1/browse") > tabs; }, 120000)) << run.output.toStdString();
    EXPECT_LE(asked("/youtubei/v1/player") - players, telvane::maxChannelStreams);
    EXPECT_LE(asked("/watch") - watchPages, telvane::maxChannelStreams);
    run.process.terminate();
    ASSERT_TRUE(run.process.waitForFinished(60000)) << run.output.toStdString();
}

TEST(TrayAppProcess, WithoutASessionBusItSaysNotificationsAndTheHandOverAreOff) {
    CatalogSite site;
    TrayRun run;
    run.copyFixtureState();
    // A bus address where no bus listens.
    run.start(site.site.origin(), QString::fromStdString("unix:path=" + (run.home / "no-bus").string()));
    ASSERT_TRUE(run.process.waitForStarted(10000));
    EXPECT_TRUE(run.readUntil([&] { return run.logged("start: first tick"); }, 60000)) << run.output.toStdString();
    EXPECT_TRUE(run.logged("no session bus: notifications and the single-instance hand-over are off"))
        << run.output.toStdString();
    run.process.terminate();
    ASSERT_TRUE(run.process.waitForFinished(5000)) << run.output.toStdString();
    EXPECT_EQ(run.process.exitCode(), 0);
}

// The web engine comes as a module beside the program, loaded with the first
// web view: here the window left open at the last quit, reopened once the
// poll confirms its stream is still live (or the spare view, whichever is first).
TEST(TrayAppProcess, LoadsTheWebEngineWithTheFirstPlayerWindow) {
    telvane::test::PrivateSessionBus bus;
    if (!bus.ready()) GTEST_SKIP() << bus.reason().toStdString();
    CatalogSite site;
    answerTheChannelLive(site);

    TrayRun run;
    ASSERT_NO_FATAL_FAILURE(run.startWithAWindowLeftOpen(site.site.origin(), bus.address()));

    EXPECT_TRUE(run.readUntil([&] { return run.logged("web engine loaded from"); }, 60000)) << run.output.toStdString();
    EXPECT_TRUE(run.mapsWebEngine());
    EXPECT_FALSE(run.logged("web engine module")) << run.output.toStdString();
    // A guard against a hang only: a quit right after the engine started
    // takes several seconds under the sanitizers on a loaded machine.
    run.process.terminate();
    ASSERT_TRUE(run.process.waitForFinished(60000)) << run.output.toStdString();
}

// The engine's own flags given to the program reach the check's child too:
// as root, with the sandbox turned off by the program's arguments alone, the
// child starts the engine as the program will, and the window left open gets
// its web view instead of the card that says the engine cannot start.
TEST(TrayAppProcess, TheEngineCheckRunsWithTheProgramsEngineArguments) {
    if (::geteuid() != 0) GTEST_SKIP() << "the web engine refuses its sandbox to root only";
    telvane::test::PrivateSessionBus bus;
    if (!bus.ready()) GTEST_SKIP() << bus.reason().toStdString();
    CatalogSite site;
    answerTheChannelLive(site);

    TrayRun run;
    ASSERT_NO_FATAL_FAILURE(run.startWithAWindowLeftOpen(
        site.site.origin(), bus.address(), {QStringLiteral("--webEngineArgs"), QStringLiteral("--no-sandbox")}, false));

    ASSERT_TRUE(
        run.readUntil([&] { return run.logged("web engine: it starts") || run.logged("web engine: cannot"); }, 120000))
        << run.output.toStdString();
    EXPECT_FALSE(run.logged("web engine: cannot start")) << run.output.toStdString();
    EXPECT_TRUE(run.readUntil([&] { return run.logged("web engine loaded from"); }, 60000)) << run.output.toStdString();
    // A guard against a hang only: a quit right after the engine started
    // takes several seconds under the sanitizers on a loaded machine.
    run.process.terminate();
    ASSERT_TRUE(run.process.waitForFinished(60000)) << run.output.toStdString();
}

// A big first tick's alerts go out over several turns of the program's loop,
// their streams recorded as announced before the first. The SIGTERM comes
// when the first alert is logged: the log's pipe holds less than the alerts
// of all turns but the last two, so the program has not begun the last but
// one, and its loop reads the signal before the last (the turn under way
// done, it runs one more at most before it looks at the signal's pipe).
// Then a start on the same folder. Every stream recorded as announced is
// told in one of the two runs.
TEST(TrayAppProcess, EveryStreamRecordedAsAnnouncedIsToldThoughSIGTERMCameDuringTheAlerts) {
    telvane::test::PrivateSessionBus bus;
    if (!bus.ready()) GTEST_SKIP() << bus.reason().toStdString();
    telvane::test::FakeNotificationServer server;
    ASSERT_TRUE(server.serveOn(bus.connect("notification-service")));
    CatalogSite site;
    const LiveRoster roster{300};
    roster.serve(site);

    TrayRun run;
    run.copyFixtureState();
    telvane::test::writeFile(run.state() / "channels.json", roster.channelsJSON());
    run.paced.emplace();
    ASSERT_TRUE(run.paced->ready());
    run.start(site.site.origin(), bus.address());
    ASSERT_TRUE(run.process.waitForStarted(10000));
    ASSERT_TRUE(run.readUntil([&] { return run.logged("alert wentLive: "); }, 60000)) << run.output.toStdString();
    const qsizetype alertBytes = run.output.size() - 1 - run.output.lastIndexOf('\n', run.output.size() - 2);
    const std::size_t perTurn = telvane::AlertDelivery::perTurn;
    const std::size_t turns = (static_cast<std::size_t>(roster.liveCount()) + perTurn - 1) / perTurn;
    ASSERT_GT(static_cast<std::size_t>(alertBytes) * ((turns - 2) * perTurn - 1), run.paced->capacity())
        << "the log's pipe holds every alert but those of the last two turns";
    const qint64 pid = run.process.processId();
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
    // Taken by the program before the test reads on: until then it writes no more than the pipe holds.
    QElapsedTimer taking;
    taking.start();
    while (signalWaiting(pid, SIGTERM) && taking.elapsed() < 30000) QThread::yieldCurrentThread();
    ASSERT_FALSE(signalWaiting(pid, SIGTERM));
    ASSERT_TRUE(run.readUntil([&] { return run.process.state() == QProcess::NotRunning; }, 30000))
        << run.output.toStdString();
    // The SIGTERM came inside the delivery: the quit told what was left.
    EXPECT_TRUE(run.logged("quit: telling the last tick's")) << run.output.toStdString();

    const auto told = [&](const std::string& title) {
        return std::any_of(server.received.begin(), server.received.end(),
                           [&](const auto& n) { return n.summary.toStdString() == title + " is live"; });
    };
    const auto announced = [&] {
        return telvane::AnnouncedStore(telvane::StateDirectory{run.state()}).load(telvane::Date::now()).entries;
    };
    const auto untold = [&] {
        std::vector<std::string> out;
        const auto recorded = announced();
        for (int i = 0; i < roster.count; ++i) {
            const std::string key = telvane::AnnouncedStreams::key(LiveRoster::handle(i), LiveRoster::videoId(i));
            if (recorded.contains(key) && !told(LiveRoster::title(i))) out.push_back(key);
        }
        return out;
    };
    // The next start may tell what the first did not; once all is told (or
    // the wait is over) it is ended too, and what it recorded counts.
    run.output.clear();
    run.paced.reset();
    run.start(site.site.origin(), bus.address());
    ASSERT_TRUE(run.process.waitForStarted(10000));
    ASSERT_TRUE(run.readUntil([&] { return run.logged("start: first tick"); }, 60000)) << run.output.toStdString();
    run.readUntil([&] { return untold().empty(); }, 60000);
    run.process.terminate();
    ASSERT_TRUE(run.readUntil([&] { return run.process.state() == QProcess::NotRunning; }, 30000))
        << run.output.toStdString();
    EXPECT_EQ(untold(), std::vector<std::string>{});
    EXPECT_EQ(announced().size(), static_cast<std::size_t>(roster.liveCount()));
}

// The last quit left a live stream's player open; the launch leaves it to
// wait for the first tick, as a live window waits without a key. SIGTERM
// comes while that tick is still out (one channel's page is held). The
// quit records the waiting player, and the next start on the same folder
// brings it back.
TEST(TrayAppProcess, APlayerWaitingForTheFirstTickAtSIGTERMComesBackAtTheNextStart) {
    telvane::test::PrivateSessionBus bus;
    if (!bus.ready()) GTEST_SKIP() << bus.reason().toStdString();
    CatalogSite site;
    const LiveRoster roster{60};
    telvane::test::Gate held;
    held.close();
    roster.serve(site, [&held, last = roster.count - 1](int i) {
        if (i == last) held.pass();
    });
    // Opened whatever happens, before the site stops.
    const auto opener = qScopeGuard([&held] { held.open(); });

    TrayRun run;
    run.copyFixtureState();
    telvane::test::writeFile(run.state() / "channels.json", roster.channelsJSON());
    const telvane::OpenPipStore record(telvane::StateDirectory{run.state()});
    const telvane::Date recordedAt = telvane::Date::now() - 60;
    ASSERT_TRUE(record.save({recordedAt, {{LiveRoster::handle(0), LiveRoster::videoId(0)}}}).has_value());
    run.start(site.site.origin(), bus.address());
    ASSERT_TRUE(run.process.waitForStarted(10000));
    ASSERT_TRUE(run.readUntil([&] { return held.waiting() == 1; }, 60000)) << run.output.toStdString();
    EXPECT_TRUE(run.logged("restore: begins \u2014 1 recorded")) << run.output.toStdString();
    EXPECT_FALSE(fs::exists(record.fileURL));

    run.process.terminate();
    ASSERT_TRUE(run.readUntil([&] { return run.process.state() == QProcess::NotRunning; }, 30000))
        << run.output.toStdString();
    EXPECT_EQ(run.process.exitCode(), 0) << run.output.toStdString();
    EXPECT_TRUE(run.logged("restore: 1 still waiting, kept for the next launch")) << run.output.toStdString();
    EXPECT_FALSE(run.logged("confirmed-by")) << run.output.toStdString();
    const auto kept = record.load();
    ASSERT_TRUE(kept.has_value());
    ASSERT_EQ(kept->pips.size(), 1u);
    EXPECT_EQ(kept->pips.front().videoId, LiveRoster::videoId(0));
    EXPECT_EQ(kept->pips.front().recordedAt, recordedAt);

    held.open();
    run.output.clear();
    run.start(site.site.origin(), bus.address());
    ASSERT_TRUE(run.process.waitForStarted(10000));
    EXPECT_TRUE(run.readUntil(
        [&] { return run.logged("restore: " + LiveRoster::videoId(0) + " live confirmed-by tick"); }, 120000))
        << run.output.toStdString();
    // A guard against a hang only: the player window's engine has started.
    run.process.terminate();
    ASSERT_TRUE(run.process.waitForFinished(60000)) << run.output.toStdString();
}
