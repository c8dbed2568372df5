/*
 * Checks the picture-in-picture window's chrome: the bar and share glyph showing on hover and
 * fading after a 0.3-second linger, the buttons reaching the session, the context menu, wheel
 * volume, and how hovers and first clicks take the keyboard. ChromeRig builds a session whose fake
 * web view carries a plain widget and records each prefs change that the session hands on.
 * RenderStandIn plays the engine's render widget inside that widget and counts the presses and
 * wheels the page would get. The rig's clock drives the linger and the fades, and button()
 * processes events first so the chrome shows the latest state.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>

#include <vector>

#include "PlayerRig.h"
#include "TelvaneCore/Player/PipInputAdapter.h"
#include "TelvaneCore/Player/PipVolume.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/Player/FirstMouseWebView.h"
#include "TelvaneUI/Player/PipOverlayButton.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerChrome.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Player/ResizeHandleBar.h"
#include "TelvaneUI/Player/ResizeHandleBarView.h"
#include "TelvaneUI/Player/SharePicker.h"
#include "TelvaneUI/Windows/ChildWindowPanel.h"

namespace telvane::test {
namespace {

using B = PipChromeBar::Button;

// Stands for the engine's render widget, which the engine puts inside its
// web view once a page loads and which gets the page's clicks and wheels.
class RenderStandIn final : public QWidget {
public:
    using QWidget::QWidget;
    // Counts presses that reached the page; a first click in an inactive window must still arrive
    // here.
    int presses = 0;
    int wheels = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        event->accept();
    }
    // Counts wheels that reached the page; the session keeps them for the volume unless the page's
    // menu is open.
    void wheelEvent(QWheelEvent* event) override {
        ++wheels;
        event->accept();
    }
};

// A session whose web view has a widget, as the engine's has.
struct ChromeRig : SessionRig {
    QWidget* web = nullptr;
    std::vector<PipPrefsDelta> handedOn;

    ChromeRig() {
        shared.makeWebView = [this] {
            auto view = std::make_unique<FakeWebView>();
            // Keeps the fake page so that the tests can read the scripts the session runs in it.
            page = view.get();
            web = new QWidget;
            return PlayerWebView{std::move(view), web};
        };
        open();
        // The callback is set after open, so `handedOn` holds only the changes the tests cause.
        session->prefs().onPrefsChanged = [this](const PipPrefsDelta& delta) { handedOn.push_back(delta); };
        post(Json("ready"));
        // Away from the pointer, which the linger looks at.
        const QPoint pointer = QCursor::pos();
        window().setGeometry(pointer.x() + 50, pointer.y() + 50, 400, 225);
    }
    // Clears the callback before the rig goes, since it captures `this`.
    ~ChromeRig() { session->prefs().onPrefsChanged = nullptr; }

    PlayerWindow& window() const { return *session->window(); }
    PlayerChrome& chrome() const { return *session->chrome(); }
    PipOverlayButton& glyph() const { return *session->shareGlyph(); }
    // After the state's change has been drawn.
    QToolButton* button(B which) const {
        QCoreApplication::processEvents();
        return chrome().button(which);
    }
    RenderStandIn* addRenderWidget() const {
        // Parented to the web widget and sized to fill it, as the engine's render widget is.
        auto* render = new RenderStandIn(web);
        render->setGeometry(web->rect());
        return render;
    }
    void enter() const {
        QEnterEvent event(QPointF(20, 100), QPointF(20, 100), QPointF(20, 100));
        QApplication::sendEvent(&window(), &event);
    }
    void leave() const {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&window(), &event);
    }
    // Returns an empty string when no script has run yet.
    QString lastScript() const { return page->scriptsRun().isEmpty() ? QString() : page->scriptsRun().last(); }
};

void sendWheel(QWidget& target, int notches) {
    const QPointF at(10, 10);
    // Each notch is 120 angle units, Qt's usual step for one wheel click, so one notch gives an
    // angleDelta of 120.
    QWheelEvent event(at, target.mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &event);
}

// A view counts as faded only once it is hidden, not while it is still fading.
bool faded(const QWidget& view) { return view.isHidden(); }

TEST(PipSessionChrome, ThePointerShowsTheChromeAndTellsThePageAndItsLeavingFadesItAfterTheLinger) {
    ChromeRig rig;
    EXPECT_TRUE(rig.session->children()->chromeShown()) << "the chrome starts shown";
    // Leaving tells the page at once, even though the chrome lingers on.
    rig.leave();
    EXPECT_EQ(rig.lastScript(), QStringLiteral("setEmbedHover(false)"));
    // At 0.29 s the chrome still shows; at 0.3 s it goes.
    rig.clock->advance(0.29);
    EXPECT_TRUE(rig.session->children()->chromeShown()) << "still lingering";
    rig.clock->advance(0.01);
    EXPECT_FALSE(rig.session->children()->chromeShown());
    // Hiding follows the fade animation, so the test waits for it rather than checking at once.
    ASSERT_TRUE(waitUntil([&] { return faded(rig.chrome()) && faded(rig.glyph()); }));

    rig.enter();
    EXPECT_EQ(rig.lastScript(), QStringLiteral("setEmbedHover(true)"));
    EXPECT_TRUE(rig.session->children()->chromeShown());
    EXPECT_FALSE(rig.chrome().isHidden());
    EXPECT_FALSE(rig.glyph().isHidden());

    // Out and back within the linger: the chrome never fades.
    rig.leave();
    rig.clock->advance(0.2);
    rig.enter();
    rig.clock->advance(1);
    EXPECT_TRUE(rig.session->children()->chromeShown());
}

// Shown with the first picture, a new window's chrome goes after the linger
// when the pointer is elsewhere, as it does once the pointer has passed; a
// pointer over the window keeps it.
TEST(PipSessionChrome, ANewWindowsChromeGoesAfterTheRevealWithoutAHover) {
    // Runs once with the pointer elsewhere and once with it over the window.
    for (const bool pointerOver : {false, true}) {
        ChromeRig rig;
        if (pointerOver) rig.enter();
        // The played and settled messages stand for the first picture, which reveals the window.
        rig.post(Json("playback:played:1"));
        rig.post(Json("playback:settled:1"));
        ASSERT_TRUE(rig.session->opening().revealed());
        EXPECT_TRUE(rig.session->children()->chromeShown()) << "shown with the first picture";
        rig.clock->advance(0.29);
        EXPECT_TRUE(rig.session->children()->chromeShown()) << "still lingering";
        // Sixteen seconds is far past the linger, so only a hovering pointer keeps the chrome.
        rig.clock->advance(16);
        EXPECT_EQ(rig.session->children()->chromeShown(), pointerOver) << "pointer over: " << pointerOver;
        if (!pointerOver) {
            EXPECT_TRUE(waitUntil([&] { return faded(rig.chrome()) && faded(rig.glyph()); }));
            EXPECT_TRUE(rig.ran(QStringLiteral("setEmbedHover(false)")));
        }
    }
}

// Below 5 % opacity the bar and the glyph let the click through to the video.
TEST(PipSessionChrome, FadedControlsLetTheClickThrough) {
    ChromeRig rig;
    // Both views carry an opacity effect, and their mouse transparency follows its opacity: 0.04
    // passes clicks through, 0.05 does not.
    for (QWidget* view : {static_cast<QWidget*>(&rig.chrome()), static_cast<QWidget*>(&rig.glyph())}) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(view->testAttribute(Qt::WA_TransparentForMouseEvents));
        effect->setOpacity(0.04);
        EXPECT_TRUE(view->testAttribute(Qt::WA_TransparentForMouseEvents)) << view->objectName().toStdString();
        effect->setOpacity(0.05);
        EXPECT_FALSE(view->testAttribute(Qt::WA_TransparentForMouseEvents)) << view->objectName().toStdString();
    }
}

TEST(PipSessionChrome, TheBarsButtonsReachTheSession) {
    LogCapture log;
    ChromeRig rig;
    rig.window().show();
    ResizeHandleBar* bar = rig.session->children()->resizeBar();
    ASSERT_NE(bar, nullptr) << "the first showing lays the resize bar out";
    const auto onTop = [](const QWidget& w) { return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint); };

    // Pinning keeps every window on top, locks the resize bar and the chrome's drag, saves the pin
    // at once and changes the tooltip.
    rig.button(B::pin)->click();
    EXPECT_TRUE(rig.session->state().pinned());
    EXPECT_TRUE(onTop(rig.window()));
    EXPECT_TRUE(onTop(*bar->panel())) << "the policy reaches every child window";
    EXPECT_FALSE(bar->view()->interactive());
    EXPECT_FALSE(rig.chrome().allowsDrag);
    ASSERT_EQ(rig.handedOn.size(), 1u) << "the pin is saved at once";
    EXPECT_EQ(rig.handedOn[0].pinned, true);
    EXPECT_EQ(rig.button(B::pin)->toolTip(), QStringLiteral("Unpin to move the window"));
    rig.button(B::pin)->click();
    EXPECT_FALSE(onTop(rig.window()));
    EXPECT_FALSE(onTop(*bar->panel()));
    EXPECT_TRUE(bar->view()->interactive());
    EXPECT_TRUE(rig.chrome().allowsDrag);

    // Audio-only hides the video in the page and swaps the button's symbol.
    rig.button(B::audioOnly)->click();
    EXPECT_TRUE(rig.session->state().audioOnly());
    EXPECT_TRUE(rig.ran(QStringLiteral("setEmbedVideoHidden(true)")));
    EXPECT_EQ(rig.button(B::audioOnly)->property("symbol"), QStringLiteral("speaker.wave.2.fill"));

    rig.button(B::stats)->click();
    EXPECT_TRUE(rig.session->state().showsStats());
    EXPECT_EQ(rig.button(B::stats)->toolTip(), QStringLiteral("Hide playback stats"));

    // Close logs the reason userX, starts the fade, and the session is torn down once by 0.4 s.
    rig.button(B::close)->click();
    EXPECT_TRUE(log.contains("close: abcdefghijk reason=userX"));
    EXPECT_TRUE(rig.session->closing().fading());
    rig.clock->advance(0.4);
    EXPECT_EQ(rig.tornDowns, 1);
}

TEST(PipSessionChrome, TheShareGlyphKeepsTheTopRightCornerAndNeedsALink) {
    ChromeRig rig;
    rig.window().show();
    // The 36x32 glyph sits 12 px in from the right and 48 px down: 400 - 36 - 12 = 352, and at
    // width 640, 640 - 36 - 12 = 592.
    EXPECT_EQ(rig.glyph().geometry(), QRect(352, 48, 36, 32));
    rig.window().resize(640, 360);
    EXPECT_EQ(rig.glyph().geometry(), QRect(592, 48, 36, 32));
    EXPECT_EQ(rig.glyph().toolTip(), QStringLiteral("Share"));
    EXPECT_FALSE(rig.glyph().isHidden());

    // The click opens the shared picker's menu with the glyph as its parent and two actions.
    rig.glyph().click();
    QMenu* menu = SharePicker::shared().current();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parent(), &rig.glyph());
    EXPECT_EQ(menu->actions().size(), 2);
    menu->close();

    // A row without a watch link has nothing to share: the glyph goes and its click does nothing.
    ChannelStatus row = *rig.session->state().status();
    // Without a watch link the row has nothing to share.
    row.watchURL.reset();
    rig.session->state().setStatus(row);
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitUntil([&] { return faded(rig.glyph()); }));
    // A leave, then a return after the linger, would show a glyph that has a link; this one must
    // stay hidden.
    rig.leave();
    rig.clock->advance(0.3);
    rig.enter();
    EXPECT_TRUE(rig.glyph().isHidden());
    // Runs pending deferred deletes first, so a menu left over from the earlier click cannot count
    // as current.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    rig.session->shareCurrentStream();
    EXPECT_EQ(SharePicker::shared().current(), nullptr);
}

TEST(PipSessionChrome, TheContextMenuTogglesThePlaybackStats) {
    LogCapture log;
    ChromeRig rig;
    // The menu holds a single checkable action for the stats.
    QMenu* menu = rig.session->contextMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* stats = menu->actions()[0];
    EXPECT_EQ(stats->text(), QStringLiteral("Show playback stats"));
    EXPECT_TRUE(stats->isCheckable());

    // aboutToShow copies the state into the check mark each time the menu opens.
    emit menu->aboutToShow();
    EXPECT_FALSE(stats->isChecked());
    stats->trigger();
    EXPECT_TRUE(rig.session->state().showsStats());
    EXPECT_TRUE(log.contains("abcdefghijk: playback stats shown"));
    EXPECT_TRUE(rig.ran(QStringLiteral("watchEmbedStats(true)")));
    emit menu->aboutToShow();
    EXPECT_TRUE(stats->isChecked());
    // Changed elsewhere (the bar's button): the menu reads the state when it opens.
    rig.session->state().setShowsStats(false);
    emit menu->aboutToShow();
    EXPECT_FALSE(stats->isChecked());
    // Setting the value the state already holds must log nothing.
    const auto lines = log.records().size();
    rig.session->setShowsStats(false);
    EXPECT_EQ(log.records().size(), lines) << "no change, no line";

    // A right click on the window or on the web view opens it.
    for (QWidget* over : {static_cast<QWidget*>(&rig.window()), rig.web}) {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(30, 120), over->mapToGlobal(QPoint(30, 120)));
        QApplication::sendEvent(over, &click);
        EXPECT_TRUE(menu->isVisible()) << over->metaObject()->className();
        menu->close();
    }
}

TEST(PipSessionChrome, ScrollOverTheVideoStepsTheVolumeUnlessThePagesMenuIsOpen) {
    ChromeRig rig;
    rig.clock->advance(6);  // past the reveal and its ramp
    RenderStandIn* render = rig.addRenderWidget();
    rig.session->setVolume(50);
    // The expected volume is what a fresh VolumeScroll makes of the same wheel, converted as
    // PipInputAdapter does, starting from the current volume.
    const auto expected = [&](int notches) {
        VolumeScroll scroll;
        const auto input = PipInputAdapter::wheel(notches * 120, 0, false);
        return scroll.apply(input.deltaY, input.precise, rig.session->reports().volume);
    };
    // A wheel over the page, the window, the bar or the glyph steps the volume each time.
    for (QWidget* over : std::initializer_list<QWidget*>{render, &rig.window(), &rig.chrome(), &rig.glyph()}) {
        const int want = expected(1);
        // Guards against a step that would leave the volume unchanged and so prove nothing.
        ASSERT_NE(want, rig.session->reports().volume);
        sendWheel(*over, 1);
        EXPECT_EQ(rig.session->reports().volume, want) << over->metaObject()->className();
    }
    EXPECT_EQ(render->wheels, 0) << "the page never saw the wheel";

    // While the page's menu is open, the wheel goes to the page instead of the volume.
    rig.post(Json("menu:open"));
    const int before = rig.session->reports().volume;
    sendWheel(*render, -1);
    EXPECT_EQ(rig.session->reports().volume, before);
    EXPECT_EQ(render->wheels, 1) << "the page's menu scrolls";
    rig.post(Json("menu:closed"));
    // Once the menu has closed, the wheel steps the volume again.
    const int want = expected(-1);
    sendWheel(*render, -1);
    EXPECT_EQ(rig.session->reports().volume, want);
}

TEST(PipSessionChrome, AFirstClickInAnInactiveWindowReachesThePage) {
    ChromeRig rig;
    RenderStandIn* render = rig.addRenderWidget();
    rig.window().show();
    // Another window takes activation, so the player is inactive when it is clicked.
    QWidget other;
    other.setGeometry(0, 0, 200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return other.isActiveWindow(); }));
    // Sent straight to the render widget, where a real click over the video would land.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 120), render->mapToGlobal(QPointF(40, 120)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(render, &press);
    EXPECT_EQ(render->presses, 1) << "the page gets the click";
    EXPECT_TRUE(waitUntil([&] { return rig.window().isActiveWindow(); })) << "and the window comes forward";
}

TEST(PipSessionChrome, HoveringTheVideoTakesTheKeyboardFromAnotherPlayerOnly) {
    ChromeRig rig;
    rig.window().show();
    // A window that is not a player holds the keyboard.
    QWidget settings;
    settings.setGeometry(0, 0, 200, 100);
    settings.show();
    settings.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return settings.isActiveWindow(); }));
    // Hovering over the web view must leave the keyboard with that window.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(rig.web, &enter);
    QCoreApplication::processEvents();
    EXPECT_TRUE(settings.isActiveWindow()) << "the settings keep the keyboard";

    // A second player holding the keyboard loses it to the hover.
    PlayerWindow another(PipAspect::widescreen);
    another.show();
    another.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return another.isActiveWindow(); }));
    QApplication::sendEvent(rig.web, &enter);
    EXPECT_TRUE(waitUntil([&] { return rig.window().isActiveWindow(); }));
    EXPECT_TRUE(rig.web->hasFocus());
}

TEST(FirstMouseWebView, HoveringTakesTheKeyboardOnlyFromNoWindowOrAnotherPlayer) {
    PlayerWindow player(PipAspect::widescreen);
    PlayerWindow another(PipAspect::widescreen);
    QWidget settings;
    // Each case names the key window and whether the player's hover takes the keyboard from it.
    struct Case {
        const char* name;
        const QWidget* key;
        bool takes;
    };
    const Case cases[] = {
        {"no key window", nullptr, true},
        {"itself", &player, true},
        {"another player", &another, true},
        {"the settings", &settings, false},
    };
    // The answer depends only on the key window: none, the player itself or another player gives
    // true, and the settings window gives false.
    for (const auto& c : cases) EXPECT_EQ(FirstMouseWebView::takesFocusFrom(c.key, &player), c.takes) << c.name;
}

}  // namespace
}  // namespace telvane::test
