#include <gtest/gtest.h>

#include "PlayerEngineRig.h"

namespace telvane::test {
namespace {

// Pages that misbehave, served as the site's watch page (`/watch?v=ID`), and
// a stranger: another local origin.
class PlayerHostilePages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        stranger_ = new LoopbackSite;
        stranger_->server().Get("/frame", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(framePage(), "text/html");
        });
        stranger_->server().Get(R"(/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>elsewhere</body></html>", "text/html");
        });
        stranger_->start();
        site_ = new LoopbackSite;
        site_->server().Get("/watch", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(page(req.get_param_value("v")), "text/html");
        });
        site_->start();
    }
    static void TearDownTestSuite() {
        delete site_;
        delete stranger_;
    }

    // A frame that tries every way to the player's handler, then says it is done.
    static std::string framePage() {
        return R"(<html><body><script>
              for (const w of [window, parent, top]) {
                try { w.webkit.messageHandlers.telEmbed.postMessage('ready'); } catch (e) {}
                try { w.webkit.messageHandlers.telEmbed.postMessage('playback:settled:1'); } catch (e) {}
              }
              parent.postMessage('frame-done', '*');
            </script></body></html>)";
    }

    static std::string page(const std::string& id) {
        const std::string post = "window.webkit.messageHandlers.telEmbed.postMessage";
        std::string body;
        if (id == "strangerFrame") {
            body = "<iframe src='" + stranger_->origin() + "/frame'></iframe><script>"
                   "addEventListener('message', (e) => { if (e.data === 'frame-done') document.title = 'frame-done'; });"
                   "</script>";
        } else if (id == "leavesHome") {
            body = "<a id='away' href='" + stranger_->origin() + "/away'>away</a>";
        } else if (id == "wrongTypes") {
            body = "<script>" + post + "({ready: true}); " + post + "(['ready']); " + post + "(true); " + post +
                   "(null); " + post + "('ready');</script>";
        } else if (id == "onlyReady") {
            body = "<script>" + post + "('ready');</script>";
        }
        return "<html><head><title>" + id + "</title></head><body>" + body + "</body></html>";
    }
    static bool strangerReceived(const std::string& path) {
        for (const auto& r : stranger_->requests()) {
            if (r.path == path) return true;
        }
        return false;
    }
    static std::string title(PipSession& session) {
        const auto r = EngineRig::run(session, QStringLiteral("document.title"));
        return r.value.is_string() ? r.value.get<std::string>() : "";
    }

    static LoopbackSite* site_;
    static LoopbackSite* stranger_;
    TempDir state_;
};
LoopbackSite* PlayerHostilePages::site_ = nullptr;
LoopbackSite* PlayerHostilePages::stranger_ = nullptr;

TEST_F(PlayerHostilePages, AFrameFromAnotherOriginIsNeverLoaded) {
    LogCapture log;
    EngineRig rig(site_->origin(), state_.path());
    PipSession& session = rig.open("strangerFrame");
    ASSERT_TRUE(waitUntil([&] { return log.contains("nav: strangerFrame refused " + stranger_->origin() + "/frame"); }));
    EXPECT_FALSE(strangerReceived("/frame"));
    EXPECT_FALSE(session.bridge().pageReady);
    EXPECT_FALSE(session.opening().revealed());
}

TEST_F(PlayerHostilePages, ALinkAndAWindowToAnotherHostGoNowhere) {
    LogCapture log;
    EngineRig rig(site_->origin(), state_.path());
    PipSession& session = rig.open("leavesHome");
    ASSERT_TRUE(waitUntil([&] { return log.contains("open: finish leavesHome"); }));
    const auto windowsBefore = QGuiApplication::topLevelWindows().size();
    EngineRig::run(session, QStringLiteral("window.open('") + QString::fromStdString(stranger_->origin()) +
                                QStringLiteral("/popup'); setTimeout(() => document.getElementById('away').click(), 0); 1"));
    ASSERT_TRUE(waitUntil([&] {
        return log.contains("nav: leavesHome refused " + stranger_->origin() + "/away") &&
               log.contains("nav: leavesHome refused a window for " + stranger_->origin() + "/popup");
    }));
    EXPECT_EQ(title(session), "leavesHome");
    EXPECT_FALSE(strangerReceived("/away"));
    EXPECT_FALSE(strangerReceived("/popup"));
    EXPECT_EQ(rig.player->openCount(), 1);
    EXPECT_EQ(QGuiApplication::topLevelWindows().size(), windowsBefore);
}

TEST_F(PlayerHostilePages, MessagesOfTheWrongTypeAreNoReports) {
    EngineRig rig(site_->origin(), state_.path());
    PipSession& session = rig.open("wrongTypes");
    // The last post, a proper "ready", comes after the others in the order posted.
    ASSERT_TRUE(waitUntil([&] { return session.bridge().pageReady; }));
    EXPECT_FALSE(session.state().failure());
    EXPECT_FALSE(session.reports().hasPlayed);
    EXPECT_EQ(session.reports().volume, 80);
}

TEST_F(PlayerHostilePages, APageThatOnlySaysReadyIsRevealedByTheSilenceBackstopWhichSaysWhy) {
    LogCapture log;
    EngineRig rig(site_->origin(), state_.path());
    PipSession& session = rig.open("onlyReady");
    ASSERT_TRUE(waitUntil([&] { return session.opening().revealed(); }, 10000));
    EXPECT_TRUE(log.contains("open: silence backstop revealed onlyReady after 5"));
    EXPECT_TRUE(log.contains("route=silence-backstop"));
}

// Its reveal ten seconds on, and the line saying why, are the session tests'.
TEST_F(PlayerHostilePages, APageThatNeverPostsWaitsOnlyForTheQuietPageBackstop) {
    LogCapture log;
    EngineRig rig(site_->origin(), state_.path());
    PipSession& session = rig.open("silentPage");
    ASSERT_TRUE(waitUntil([&] { return log.contains("open: finish silentPage"); }));
    EXPECT_FALSE(session.opening().revealed());
    EXPECT_TRUE(session.opening().quietPagePending());
    EXPECT_FALSE(session.opening().backstopPending());
    EXPECT_FALSE(session.opening().settlePending());
}

}  // namespace
}  // namespace telvane::test
