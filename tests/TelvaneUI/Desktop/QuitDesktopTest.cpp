// The real program quit again and again in the middle of things: a player
// window whose page is still loading, its chat beside it loading too, and
// the spare player view held. Each quit has to end in order, with no crash
// and no sanitizer report: the engine's own clean-up at exit comes with the
// application's end, and nothing of ours may be left for it.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "TelvaneCore/Player/PipMemoryStore.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneOnDesktop.h"

namespace telvane::test {
namespace {

constexpr const char* heldStill = "/held-still.png";
constexpr const char* chatPath = "/live_chat";
constexpr int rounds = 20;

// Answers the site holds back until the round is over, so the pages that
// asked for them are still loading when the program quits.
class HeldAnswers {
public:
    SiteAnswer heldThenAnswered(SiteAnswer answer) {
        std::unique_lock lock(mutex_);
        const int round = round_;
        // Only a guard: the round ends with its quit.
        released_.wait_for(lock, std::chrono::minutes(5), [&] { return round_ != round || stopping_; });
        return answer;
    }
    void nextRound() {
        {
            std::lock_guard lock(mutex_);
            ++round_;
        }
        released_.notify_all();
    }
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    int round_ = 0;
    bool stopping_ = false;
};

// Lets every held answer go before the site waits for its threads.
struct ReleaseHeld {
    HeldAnswers& held;
    ~ReleaseHeld() { held.stop(); }
};

// The watch page with a still picture the site holds back: its load never
// ends while the clip plays.
std::string watchPageStillLoading(const std::string& videoId) {
    std::string page = standInWatchPage(videoId, false);
    page.insert(page.rfind("</body>"), std::string("<img src=\"") + heldStill + "\" alt=\"\">");
    return page;
}

// The record of the live stream's window left open, and its channel's chat
// remembered open beside a window tall enough for it, with room to its left.
void playerWithItsChat(const fs::path& state) {
    recordOpenPlayer(state);
    PipPrefs prefs(80, false, PipRect{500, 200, 640, 360});
    prefs.chatOpen = true;
    ASSERT_TRUE(PipMemoryStore(StateDirectory{state}).save({{"standinlive", prefs}}, Date::now()).has_value());
}

}  // namespace

TEST(QuitDesktop, TwentyQuitsInARowWithAPlayerLoadingItsChatOpenAndTheSpareHeldEndCleanly) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop, .notifications = false});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    HeldAnswers held;
    StandInSite site;
    site.serveWatchPage();
    site.site.on("/watch", [](const httplib::Request& req) {
        return SiteAnswer{200, watchPageStillLoading(req.get_param_value("v")), "text/html; charset=utf-8"};
    });
    site.site.on(heldStill, [&held](const httplib::Request&) {
        return held.heldThenAnswered({404, "", "text/plain"});
    });
    site.site.on(chatPath, [&held](const httplib::Request&) {
        return held.heldThenAnswered({200, "<!doctype html><title>chat</title>", "text/html; charset=utf-8"});
    });
    const ReleaseHeld release{held};

    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::size_t stillsAsked = site.site.count(heldStill);
        const std::size_t chatsAsked = site.site.count(chatPath);
        TelvaneRun app(desktop, site.origin(), nullptr, playerWithItsChat);
        // The panel's first show starts the spare player view, built some seconds later.
        std::optional<DesktopSession::Window> icon;
        ASSERT_TRUE((icon = settledIcon([&] { return iconInTopTray(desktop); })).has_value()) << app.log();
        ASSERT_TRUE(desktop.click(icon->frame.center()));
        ASSERT_TRUE(eventually([&] { return trayPanelOn(desktop).has_value(); })) << windowsOf(desktop) << app.log();
        // Meanwhile the player reopens from the record and plays while its page still loads.
        ASSERT_TRUE(eventually([&] { return app.logged(std::string("open: REVEAL ") + liveVideo); }))
            << site.asked() << app.log();
        ASSERT_TRUE(eventually([&] { return site.site.count(heldStill) > stillsAsked; })) << site.asked();
        // The chat opens with the reveal and asks for its page.
        ASSERT_TRUE(eventually([&] { return site.site.count(chatPath) > chatsAsked; })) << site.asked() << app.log();
        // A spare is held: one was built that no window took.
        ASSERT_TRUE(eventually([&] {
            return app.times("open: spare web view built") > app.times("open: web spare=1");
        })) << app.log();

        ASSERT_TRUE(app.quits()) << app.log();
        // The engine's own word for a page left open past its profile, and ours for one nobody closed.
        EXPECT_FALSE(app.logged("still not deleted")) << app.log();
        EXPECT_FALSE(app.logged("still open after")) << app.log();
        held.nextRound();
    }
}

}  // namespace telvane::test
