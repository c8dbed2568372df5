#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <fmt/format.h>

#include "../Support/Pictures.h"
#include "PlayerBarReading.h"
#include "PlayerEngineRig.h"
#include "TelvaneUI/Player/PipOverlayButton.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerChrome.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Player/ResizeHandleBar.h"
#include "TelvaneUI/Player/SharePicker.h"
#include "TelvaneUI/Player/VolumeOsdView.h"
#include "TelvaneUI/Windows/FadeCover.h"

namespace telvane::test {
namespace {

using PlayerChromeEngine = StandInSiteSuite;

// The engine's render widget inside its view gets the pointer's events.
QWidget& engineRenderWidget(PipSession& session) {
    QWidget* web = session.window()->webWidget();
    return web->focusProxy() ? *web->focusProxy() : *web;
}

void sendEngineButton(QWidget& target, QEvent::Type type, Qt::MouseButton button) {
    const QPointF at(target.width() / 2.0, target.height() / 2.0);
    QMouseEvent event(type, at, target.mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

bool revealedAndPlaying(PipSession& session) {
    return waitUntil([&] { return session.opening().revealed(); }, 20000) &&
           waitUntil([&] { return !session.window()->cover().isVisible(); }) &&
           EngineRig::waitForAnswer(session, QStringLiteral("document.querySelector('video').currentTime > 0.5"),
                                    Json(true));
}

TEST_F(PlayerChromeEngine, TheWheelTheFirstClickAndTheRightClickOverTheVideo) {
    EngineRig rig(origin(), state_.path());
    PipSession& session = rig.open("liveChromeInput");
    ASSERT_TRUE(waitUntil([&] { return session.opening().revealed(); }, 20000)) << "no reveal";
    QWidget& render = engineRenderWidget(session);
    ASSERT_NE(&render, session.window()->webWidget()) << "the engine made its render widget";

    // The wheel over the video is the volume's, not the page's.
    session.setVolume(50);
    const QPointF at(20, 100);
    QWheelEvent wheel(at, render.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&render, &wheel);
    EXPECT_GT(session.reports().volume, 50);

    // The first click in an inactive player reaches the page and brings the window forward.
    ASSERT_EQ(EngineRig::run(session, QStringLiteral("window.presses = 0; document.addEventListener('mousedown', "
                                                     "() => { window.presses += 1; }, true); true"))
                  .value,
              Json(true));
    QWidget other;
    other.setGeometry(0, 0, 200, 100);
    other.show();
    other.activateWindow();
    // Each comes within a turn or two of the event loop: the usual hang guard,
    // as a loaded machine can take seconds for those turns.
    ASSERT_TRUE(waitUntil([&] { return other.isActiveWindow(); }));
    sendEngineButton(render, QEvent::MouseButtonPress, Qt::LeftButton);
    sendEngineButton(render, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_TRUE(EngineRig::waitForAnswer(session, QStringLiteral("window.presses === 1"), Json(true)));
    EXPECT_TRUE(waitUntil([&] { return session.window()->isActiveWindow(); }));

    // A right click opens the player's menu, not the page's.
    sendEngineButton(render, QEvent::MouseButtonPress, Qt::RightButton);
    sendEngineButton(render, QEvent::MouseButtonRelease, Qt::RightButton);
    ASSERT_TRUE(waitUntil([&] { return session.contextMenu()->isVisible(); }));
    session.contextMenu()->close();
}

// The page confirms the level the window asked for. A zero reaches it as a
// silent level, not a mute: the badge stays until the user brings the sound back.
TEST_F(PlayerChromeEngine, TheMuteBadgeFollowsWhatThePageConfirms) {
    EngineRig rig(origin(), state_.path());
    PipSession& session = rig.open("liveMuteBadge");
    ASSERT_TRUE(revealedAndPlaying(session));
    ASSERT_TRUE(waitUntil([&] { return !session.opening().ramping(); }, 5000)) << "the reveal's ramp never ended";
    // What the page posts, in order; a later post lands after an earlier one.
    ASSERT_EQ(EngineRig::run(session, QStringLiteral("(() => { const T = window.__tel; const post = T.post; "
                                                     "window.posted = []; T.post = (m) => { window.posted.push(m); "
                                                     "post(m); }; return true; })()"))
                  .value,
              Json(true));
    // Then a post the window shows it took: the page's menu opening.
    const auto afterPagesConfirmation = [&](const QString& confirmation, bool menuOpen) {
        return EngineRig::waitForAnswer(session, QStringLiteral("window.posted.includes('%1')").arg(confirmation),
                                        Json(true)) &&
               EngineRig::run(session, QStringLiteral("window.__tel.post('%1'); true")
                                           .arg(menuOpen ? QStringLiteral("menu:open") : QStringLiteral("menu:closed")))
                       .value == Json(true) &&
               waitUntil([&] { return session.yieldsScrollToPage() == menuOpen; }, 5000);
    };

    // A flick down the touchpad over the video: the sound goes in one step.
    QWidget& render = engineRenderWidget(session);
    const QPointF at(20, 100);
    QWheelEvent flick(at, render.mapToGlobal(at), QPoint(0, -2000), QPoint(0, -2400), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&render, &flick);
    ASSERT_EQ(session.reports().volume, 0);
    auto* badge = session.window()->findChild<PipOverlayButton*>(QStringLiteral("player.muteBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    ASSERT_TRUE(afterPagesConfirmation(QStringLiteral("audio:unmuted:0:ours"), true));
    EXPECT_TRUE(badge->isVisible()) << "the page's silent level keeps the badge";

    clickOn(*badge);
    EXPECT_EQ(session.reports().volume, 50);
    EXPECT_FALSE(badge->isVisible());
    ASSERT_TRUE(afterPagesConfirmation(QStringLiteral("audio:unmuted:50:ours"), false));
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(session.reports().volume, 50);

    // Silenced again and closed with its close button, the window comes back
    // silent: its badge is up before its page has said a word, and stays
    // once the page confirms the silent level.
    QApplication::sendEvent(&render, &flick);
    ASSERT_EQ(session.reports().volume, 0);
    QPointer<PipSession> closing(&session);
    session.chrome()->button(PipChromeBar::Button::close)->click();
    ASSERT_TRUE(waitUntil([&] { return closing.isNull(); }, 10000)) << "the window did not close";
    PipSession& again = rig.open("liveMuteBadge");
    ASSERT_EQ(again.reports().volume, 0);
    auto* againBadge = again.window()->findChild<PipOverlayButton*>(QStringLiteral("player.muteBadge"));
    ASSERT_NE(againBadge, nullptr);
    EXPECT_FALSE(againBadge->isHidden()) << "before the page reports";
    ASSERT_TRUE(revealedAndPlaying(again));
    EXPECT_TRUE(againBadge->isVisible()) << "the page's silent level keeps it";
    EXPECT_EQ(again.reports().volume, 0);
}

// Light and dark, each on a desktop of its own shade.
struct EngineLook {
    const char* name;
    const ThemePalette& palette;
    QColor desktop;
};
const EngineLook engineLooks[] = {{"light", ThemePalette::paper, QColor(0xE8, 0xE8, 0xE8)},
                                  {"dark", ThemePalette::midnight, QColor(0x30, 0x30, 0x30)}};

// Where a part of the window lies in it.
QRect frameIn(const QWidget& window, const QWidget& part) { return {part.mapTo(&window, QPoint()), part.size()}; }

// Opened from the tray at the default size, then dragged by the bar under it
// to the least the window allows: at both, with the pointer over the window,
// its bar reads whole or leaves a text out, and the read-out of the wheel's
// full volume lies under the chrome, over none of its controls.
TEST_F(PlayerChromeEngine, TheBarAndTheVolumeReadOutAtTheDefaultAndTheLeastSize) {
    for (const auto& look : engineLooks) {
        EngineRig rig(origin(), state_.path());
        rig.player->shared().palette = look.palette;
        ChannelStatus row = playerRow("alpha", "liveBarSizes");
        row.channel.handle = "@thelongestchannelhandle";
        row.snapshot.title = "Morning show — live from the studio, with guests and a long title";
        rig.player->open(row, PipOpenTrace::Source::tray);
        PipSession* opened = rig.player->session("liveBarSizes");
        ASSERT_NE(opened, nullptr);
        PipSession& session = *opened;
        ASSERT_TRUE(revealedAndPlaying(session)) << look.name;
        PlayerWindow& window = *session.window();
        auto* osd = window.findChild<VolumeOsdView*>();
        ASSERT_NE(osd, nullptr);
        const auto settled = [](QWidget& view) {
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view.graphicsEffect());
            return effect && effect->opacity() == 1;
        };
        const auto check = [&](const QSize& size) {
            const std::string name = fmt::format("{} {}x{}", look.name, size.width(), size.height());
            ASSERT_EQ(window.size(), size) << name;
            QEnterEvent enter(QPointF(20, 100), QPointF(20, 100), QPointF(20, 100));
            QApplication::sendEvent(&window, &enter);
            // Wheel notches up over the picture until the level is full; each shows the read-out.
            QWidget& render = engineRenderWidget(session);
            const QPointF at(20, 100);
            for (int notch = 0; notch == 0 || (session.reports().volume < 100 && notch < 30); ++notch) {
                QWheelEvent wheel(at, render.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(&render, &wheel);
            }
            ASSERT_EQ(session.reports().volume, 100) << name;
            QLabel& readOut = *osd->label();
            // The reveal's fade may end in the page after the first notches: its level
            // shows until the page confirms the last notch's.
            ASSERT_TRUE(waitUntil(
                [&] { return settled(*session.chrome()) && settled(*osd) && readOut.text() == QStringLiteral("100%"); },
                10000))
                << name << ": " << readOut.text().toStdString();
            EXPECT_LE(readOut.fontMetrics().horizontalAdvance(readOut.text()), readOut.width()) << name;
            const QRect out = frameIn(window, readOut);
            EXPECT_TRUE(window.rect().contains(out)) << name;
            EXPECT_FALSE(out.intersects(frameIn(window, *session.chrome()))) << name;
            int controls = 0;
            for (const auto* control : window.findChildren<PipOverlayButton*>()) {
                if (!control->isVisible()) continue;
                ++controls;
                EXPECT_FALSE(out.intersects(frameIn(window, *control)))
                    << name << ": the read-out at " << out.y() << "+" << out.height() << " runs under "
                    << control->objectName().toStdString() << " at " << frameIn(window, *control).y();
            }
            EXPECT_GE(controls, 1) << name << ": the share button shows";
            // A new size rebuilds the bar; once the event loop has laid it out, it reads right.
            EXPECT_TRUE(waitUntil([&] { return barFaults(*session.chrome()).empty(); }))
                << name << ": " << barFaults(*session.chrome());
            savePicture(fmt::format("player-window-full-volume-{}-{}", size.width(), look.name),
                        window.grab().toImage());
        };
        check(QSize(400, 225));
        // Up by the bar under the player, further than the least size allows.
        ASSERT_NE(session.children()->resizeBar(), nullptr);
        dragBar(*session.children()->resizeBar()->view(), {500, 480, 400, 300});
        ASSERT_TRUE(waitUntil([&] { return window.width() == static_cast<int>(PipAspect::minWidth); }))
            << window.width();
        check(window.size());
    }
}

TEST_F(PlayerChromeEngine, PicturesOfAPlayingWindowWithItsChromeShownFadedAndSharing) {
    for (const auto& look : engineLooks) {
        EngineRig rig(origin(), state_.path());
        rig.player->shared().palette = look.palette;
        PipSession& session = rig.open("liveLandscape1");
        ASSERT_TRUE(revealedAndPlaying(session)) << look.name;
        PlayerWindow& window = *session.window();
        PipOverlayButton& glyph = *session.shareGlyph();
        const auto settled = [](QWidget& view, double opacity) {
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view.graphicsEffect());
            return effect && effect->opacity() == opacity;
        };
        const auto state = [&] {
            const auto of = [](QWidget& view) {
                auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view.graphicsEffect());
                return fmt::format("{} at {}", view.isHidden() ? "hidden" : "shown", effect ? effect->opacity() : -1.0);
            };
            return fmt::format("chrome {} ({}), share {}, window {}x{}, pointer {}", of(*session.chrome()),
                               session.children()->chromeShown() ? "wanted" : "not wanted", of(glyph), window.width(),
                               window.height(), session.children()->hover().pointerInside() ? "inside" : "outside");
        };
        // The pointer over the window, as when the user looks at its controls.
        QEnterEvent enter(QPointF(20, 100), QPointF(20, 100), QPointF(20, 100));
        QApplication::sendEvent(&window, &enter);
        ASSERT_TRUE(waitUntil([&] { return settled(*session.chrome(), 1) && settled(glyph, 1); }))
            << look.name << ": " << state();
        QImage picture = window.grab().toImage();
        EXPECT_FALSE(isOneColour(picture));
        EXPECT_TRUE(savePicture(fmt::format("player-window-chrome-shown-{}", look.name), picture));

        session.children()->setChromeShown(false);
        ASSERT_TRUE(waitUntil([&] { return session.chrome()->isHidden() && glyph.isHidden(); }));
        EXPECT_TRUE(savePicture(fmt::format("player-window-chrome-faded-{}", look.name), window.grab().toImage()));

        session.children()->setChromeShown(true);
        ASSERT_TRUE(waitUntil([&] { return settled(*session.chrome(), 1) && settled(glyph, 1); }))
            << look.name << ": " << state();
        session.shareCurrentStream();
        QMenu* menu = SharePicker::shared().current();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
        // The desktop's own theme colours menus; here it is light or dark with the player.
        menu->setPalette(look.palette.theme == ColorTheme::paper ? QPalette(Qt::white)
                                                                 : QPalette(QColor(0x2b, 0x2b, 0x2b)));
        // The menu is a window of its own: drawn where it lies beside the player, on a desktop.
        const QPoint menuAt = menu->pos() - window.pos();
        const QRect both =
            QRect(QPoint(), window.size()).united(QRect(menuAt, menu->size())).adjusted(-12, -12, 12, 12);
        QImage scene(both.size(), QImage::Format_ARGB32_Premultiplied);
        scene.fill(look.desktop);
        QPainter painter(&scene);
        painter.drawImage(-both.topLeft(), window.grab().toImage());
        painter.drawImage(menuAt - both.topLeft(), menu->grab().toImage());
        painter.end();
        EXPECT_TRUE(savePicture(fmt::format("player-window-sharing-{}", look.name), scene));
        menu->close();
    }
}

}  // namespace
}  // namespace telvane::test
