// The real program quit in the middle of things: a player window whose page
// is still loading, its chat beside it loading too, and the spare player view
// held. The quit has to end in order, with no crash and no sanitizer report:
// the engine's own clean-up at exit comes with the application's end, and
// nothing of ours may be left for it. A crash here is a race: run the test
// again and again (ctest --repeat until-fail:20) when the quit path changes.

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

// Answers the site holds back until the program has quit, so the pages that
// asked for them are still loading when it does.
class HeldAnswers {
public:
    SiteAnswer heldThenAnswered(SiteAnswer answer) {
        std::unique_lock lock(mutex_);
        // Only a guard: the test ends with the quit.
        released_.wait_for(lock, std::chrono::minutes(5), [&] { return stopping_; });
        return answer;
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

TEST(QuitDesktop, AQuitWithAPlayerLoadingItsChatOpenAndTheSpareHeldEndsCleanly) {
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

    TelvaneRun app(desktop, site.origin(), nullptr, playerWithItsChat);
    // The panel's first show asks for the spare player view, built some seconds after it hides.
    std::optional<DesktopSession::Window> icon;
    ASSERT_TRUE((icon = settledIcon([&] { return iconInTopTray(desktop); })).has_value()) << app.log();
    ASSERT_TRUE(panelFromIcon(desktop, *icon).has_value()) << windowsOf(desktop) << app.log();
    ASSERT_TRUE(desktop.key("Escape"));
    ASSERT_TRUE(eventually([&] { return !trayPanelOn(desktop).has_value(); })) << windowsOf(desktop) << app.log();
    // Meanwhile the player reopens from the record and plays while its page still loads.
    ASSERT_TRUE(eventually([&] { return app.logged(std::string("open: REVEAL ") + liveVideo); }))
        << site.asked() << app.log();
    ASSERT_TRUE(eventually([&] { return site.site.count(heldStill) > 0; })) << site.asked();
    // The chat opens with the reveal and asks for its page.
    ASSERT_TRUE(eventually([&] { return site.site.count(chatPath) > 0; })) << site.asked() << app.log();
    // A spare is held: one was built that no window took.
    ASSERT_TRUE(eventually([&] {
        return app.times("open: spare web view built") > app.times("open: web spare=1");
    })) << app.log();

    ASSERT_TRUE(app.quits()) << app.log();
    // The engine's own word for a page left open past its profile, and ours for one nobody closed.
    EXPECT_FALSE(app.logged("still not deleted")) << app.log();
    EXPECT_FALSE(app.logged("still open after")) << app.log();
}

}  // namespace telvane::test
