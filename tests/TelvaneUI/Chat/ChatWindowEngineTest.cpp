#include <gtest/gtest.h>

#include <QWidget>

#include <condition_variable>
#include <mutex>

#include "ChatWindowRig.h"
#include "LoopbackSite.h"
#include "StandInChatPage.h"
#include "TelvaneCore/Chat/LiveChatHeaderStyle.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Support/Pictures.h"
#include "TelvaneUI/Web/Engine/EngineWebView.h"

namespace telvane::test {
namespace {

using Mode = PipChatDock::Mode;

// The theme's palette for the test's life, the one before it restored after.
class ScopedPalette {
public:
    explicit ScopedPalette(const ThemePalette& palette) : before_(ThemeCenter::shared().palette()) {
        ThemeCenter::shared().setPalette(palette);
    }
    ~ScopedPalette() { ThemeCenter::shared().setPalette(before_); }
    ScopedPalette(const ScopedPalette&) = delete;
    ScopedPalette& operator=(const ScopedPalette&) = delete;

private:
    ThemePalette before_;
};

// The header bar's colour as the page computes it: "rgb(r, g, b)".
std::string headerBackground(const ThemePalette& palette) {
    const RGBAColor& c = palette.chromeNS;
    const auto channel = [](double v) { return static_cast<int>(std::lround(v * 255)); };
    return fmt::format("rgb({}, {}, {})", channel(c.red), channel(c.green), channel(c.blue));
}

// A row inside the 36 px header, under the paid-message ticker above it.
constexpr int headerRow = 44;

QString headerColourScript() {
    return QStringLiteral("getComputedStyle(document.documentElement).getPropertyValue('--tel-bar').trim()");
}

TEST(ChatWindowEngine, TheChatPaintsBehindThePlayerThenItsHeaderFollowsTheTheme) {
    LoopbackSite site;
    serveStandInChatPage(site);
    site.start();
    const ScopedPalette ember(ThemePalette::ember);
    // The chat's clock stands still: its paint backstop cannot end the wait
    // however long a busy machine takes to paint the page.
    EngineChatRig rig(site.origin(), std::make_shared<FakeScheduler>());
    rig.chat->followTheme();
    bool slidOut = false;
    rig.chat->holdForPaint();
    rig.chat->paint.ready = [&] { slidOut = true; };
    LogCapture log;
    rig.chat->load("abcdefghijk", Mode::liveChat);
    ASSERT_TRUE(waitUntil([&] { return rig.chat->paint.painted; }));
    // The page said so itself, before the backstop.
    EXPECT_FALSE(rig.chat->paint.expired);
    EXPECT_TRUE(slidOut);
    EXPECT_TRUE(log.contains("chat drawer loaded 127.0.0.1"));
    // The page began in the theme of its load.
    const std::string emberBar = LiveChatHeaderStyle::colors(ThemePalette::ember).bar;
    ASSERT_TRUE(rig.waitForPage(headerColourScript(), Json(emberBar)));

    ThemePalette changed = ThemePalette::ember;
    changed.chromeNS = RGBAColor{0.5, 0.25, 0.125, 1};
    ThemeCenter::shared().setPalette(changed);
    EXPECT_TRUE(rig.waitForPage(headerColourScript(), Json(std::string("#804020"))));

    // Seen in a dark and a light theme.
    for (const auto& [name, palette] :
         {std::pair{"ember", ThemePalette::ember}, std::pair{"paper", ThemePalette::paper}}) {
        ThemeCenter::shared().setPalette(palette);
        ASSERT_TRUE(rig.waitForPage(headerColourScript(), Json(LiveChatHeaderStyle::colors(palette).bar))) << name;
        ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__standInChat.count >= 12"), Json(true))) << name;
        // The header's own paint follows the property.
        ASSERT_TRUE(rig.waitForPage(QStringLiteral("getComputedStyle(document.querySelector("
                                                   "'yt-live-chat-header-renderer')).backgroundColor"),
                                    Json(headerBackground(palette))))
            << name;
        // The engine shows a new frame a moment after the page changed.
        QImage picture;
        const bool shown = waitUntil([&] {
            picture = rig.chat->panel->grab().toImage();
            const QColor bar = picture.pixelColor(picture.width() / 2, headerRow);
            const QColor wanted =
                QColor::fromRgbF(static_cast<float>(palette.chromeNS.red), static_cast<float>(palette.chromeNS.green),
                                 static_cast<float>(palette.chromeNS.blue));
            return std::abs(bar.red() - wanted.red()) + std::abs(bar.green() - wanted.green()) +
                       std::abs(bar.blue() - wanted.blue()) <=
                   6;
        });
        EXPECT_TRUE(shown) << name;
        EXPECT_FALSE(isOneColour(picture)) << name;
        EXPECT_TRUE(savePicture(std::string("chat-window-") + name, picture));
    }
    site.stop();
}

// Holds the first chat page back until the test lets it go.
class HeldFirstAnswer {
public:
    void hold() {
        std::unique_lock lock(mutex_);
        if (held_++ > 0) return;
        changed_.wait(lock, [&] { return released_; });
    }
    bool arrived() {
        std::lock_guard lock(mutex_);
        return held_ > 0;
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int held_ = 0;
    bool released_ = false;
};

TEST(ChatWindowEngine, AReloadDuringALoadIsNoFailureAndIsNotRetried) {
    LoopbackSite site;
    HeldFirstAnswer first;
    site.server().Get("/live_chat", [&](const httplib::Request&, httplib::Response& res) {
        first.hold();
        res.set_content("<html><body><div id=items></div></body></html>", "text/html");
    });
    site.start();
    {
        EngineChatRig rig(site.origin());
        LogCapture log;
        rig.chat->load("abcdefghijk", Mode::liveChat);
        ASSERT_TRUE(waitUntil([&] { return first.arrived(); }));
        rig.chat->reload("abcdefghijk");
        ASSERT_TRUE(waitUntil([&] { return log.contains("chat drawer loaded 127.0.0.1"); }));
        first.release();
        EXPECT_TRUE(log.contains("was stopped — no retry"));
        EXPECT_FALSE(rig.chat->retryWork.pending());
        EXPECT_FALSE(log.contains("chat drawer retry"));
        EXPECT_FALSE(log.contains("chat drawer failed"));
        EXPECT_FALSE(log.contains("chat drawer never started"));
        // The page was asked for as the embedded player asks, both times.
        const auto requests = site.requests();
        ASSERT_EQ(requests.size(), 2);
        for (const auto& request : requests) {
            EXPECT_EQ(request.header("user-agent"), YouTubeURL::embedUserAgent);
            EXPECT_EQ(request.query, "is_popout=1&v=abcdefghijk&dark_theme=1");
        }
    }
    first.release();
    site.stop();
}

TEST(ChatWindowEngine, AConnectionThatNeverAnswersIsRetried) {
    LoopbackSite site;
    site.start();
    const std::string origin = site.origin();
    site.stop();  // nothing listens any more: the connection is refused
    EngineChatRig rig(origin);
    LogCapture log;
    rig.chat->load("abcdefghijk", Mode::liveChat);
    ASSERT_TRUE(waitUntil([&] { return rig.chat->retryWork.pending(); }));
    EXPECT_TRUE(log.contains("chat drawer never started"));
}

}  // namespace
}  // namespace telvane::test
