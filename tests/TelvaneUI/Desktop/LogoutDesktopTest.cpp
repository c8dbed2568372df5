// The real program under a session manager of the test's own, as on a
// desktop that has one: it registers, a checkpoint's save leaves it running,
// and a logout (save, then die) ends it through its own orderly quit, which
// keeps the open player for the next start. SIGTERM in the same setup still
// does the same.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <string>

#include "TelvaneCore/Player/OpenPipStore.h"
#include "TelvaneOnDesktop.h"

namespace telvane::test {
namespace {

// The test's session manager (built beside the test program): the address
// it listens at, the commands it takes, and what its clients answered.
class SessionManagerRun {
public:
    SessionManagerRun() {
        process_.setStandardErrorFile(QString::fromStdString((folder_ / "stderr.txt").string()));
        process_.start(QCoreApplication::applicationDirPath() + "/telvane-test-session-manager",
                       {QString::fromStdString(events().string())});
        if (!process_.waitForStarted(10000)) return;
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        address_ = QString::fromLatin1(process_.readLine()).trimmed();
    }
    ~SessionManagerRun() {
        // Its input closed, it ends.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(3000);
    }
    SessionManagerRun(const SessionManagerRun&) = delete;
    SessionManagerRun& operator=(const SessionManagerRun&) = delete;

    bool ready() const { return !address_.isEmpty(); }
    std::string why() const { return readFile(folder_ / "stderr.txt"); }
    // SESSION_MANAGER for the program.
    const QString& address() const { return address_; }
    bool ask(const char* command) {
        process_.write(QByteArray(command) + '\n');
        return process_.waitForBytesWritten(5000);
    }
    std::string answers() const { return readFile(events()); }
    bool answered(const std::string& lines) const { return answers() == lines; }

private:
    fs::path events() const { return folder_ / "events.txt"; }

    TempDir folder_;
    QProcess process_;
    QString address_;
};

bool listsThePlayer(const fs::path& state) {
    const auto record = OpenPipStore(state / OpenPipStore::filename).load();
    return record && record->pips.size() == 1 && record->pips.front().videoId == liveVideo;
}

}  // namespace

TEST(LogoutDesktop, ALogoutEndsTheProgramInOrderAndItsPlayerComesBackAtTheNextStart) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop, .notifications = false});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    SessionManagerRun manager;
    ASSERT_TRUE(manager.ready()) << manager.why();
    StandInSite site;
    site.serveWatchPage();
    const TelvaneRun::Variables underTheManager{{"SESSION_MANAGER", manager.address()}};

    TelvaneRun app(desktop, site.origin(), nullptr, recordOpenPlayer, underTheManager);
    const fs::path state = app.home() / "data" / "Telvane";
    ASSERT_TRUE(eventually([&] { return app.logged(std::string("open: REVEAL ") + liveVideo); }))
        << site.asked() << app.log();
    ASSERT_TRUE(eventually([&] { return manager.answered("registered\n"); })) << manager.answers() << app.log();

    // A checkpoint: what is pending is written, and nothing ends.
    ASSERT_TRUE(manager.ask("checkpoint"));
    ASSERT_TRUE(eventually([&] { return manager.answered("registered\nsaved 1\n"); })) << manager.answers();
    EXPECT_TRUE(app.logged("session save: state written")) << app.log();
    EXPECT_FALSE(app.logged("quit: state written")) << app.log();

    // The logout: the program, still there, saves again and ends once told to die.
    ASSERT_TRUE(manager.ask("logout"));
    ASSERT_TRUE(app.ends()) << manager.answers() << app.log();
    EXPECT_TRUE(eventually([&] { return manager.answered("registered\nsaved 1\nsaved 1\ndie\ngone\n"); }))
        << manager.answers();
    EXPECT_TRUE(app.logged(std::string("close: ") + liveVideo + " reason=appQuit")) << app.log();
    EXPECT_FALSE(app.logged("reason=windowClosed")) << app.log();
    EXPECT_EQ(app.times("quit: state written"), 1U) << app.log();
    EXPECT_TRUE(listsThePlayer(state)) << readFile(state / OpenPipStore::filename);

    // The next start under the same manager reopens it; SIGTERM there keeps it too.
    TelvaneRun next(desktop, site.origin(), &app, {}, underTheManager);
    ASSERT_TRUE(eventually([&] { return next.logged(std::string("open: REVEAL ") + liveVideo); }))
        << site.asked() << next.log();
    ASSERT_TRUE(eventually([&] { return manager.answers().ends_with("gone\nregistered\n"); })) << manager.answers();
    ASSERT_TRUE(next.quits()) << next.log();
    EXPECT_TRUE(next.logged("quit: state written")) << next.log();
    EXPECT_TRUE(next.logged(std::string("close: ") + liveVideo + " reason=appQuit")) << next.log();
    EXPECT_TRUE(listsThePlayer(state)) << readFile(state / OpenPipStore::filename);
}

}  // namespace telvane::test
