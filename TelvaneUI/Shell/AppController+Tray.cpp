// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QQuickWidget>
#include <QSystemTrayIcon>

#include "TelvaneCore/Model/DisplayPlacement.h"
#include "TelvaneCore/Promo/PromoBannerStore.h"
#include "TelvaneCore/Support/AppIdentity.h"
#include "TelvaneCore/Tray/Appearance.h"
#include "TelvaneUI/Alerts/NotificationRouter.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Panel/PanelHost.h"
#include "TelvaneUI/Panel/PopoverModel.h"
#include "TelvaneUI/Player/PipSpareWeb.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/ScreenChanges.h"
#include "TelvaneUI/Support/Screens.h"
#include "TelvaneUI/Tray/TrayHostWatch.h"
#include "TelvaneUI/Tray/TrayPanel.h"

namespace telvane {

namespace {

// The pinned panel's frame, in Qt's coordinates, under the autosave name.
std::string frameKey() { return std::string(TrayPinPolicy::frameAutosaveName) + ".frame"; }

// A frame of the layout rules' space as a window geometry.
QRect qtFrame(const Rect& frame) {
    return {Screens::windowPosition(Screens::space(), frame),
            QSize(static_cast<int>(frame.width), static_cast<int>(frame.height))};
}

bool systemLooksDark() {
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightness() < 128;
}

// Watches the application's palette and the mouse for the controller.
class TrayEvents : public QObject {
public:
    TrayEvents(QObject* parent, std::function<void()> paletteChanged, std::function<bool()> watchesMouse,
               std::function<void(QPoint, bool right)> mouseDown, std::function<void(QPoint)> rightDoubleClick)
        : QObject(parent),
          paletteChanged_(std::move(paletteChanged)),
          watchesMouse_(std::move(watchesMouse)),
          mouseDown_(std::move(mouseDown)),
          rightDoubleClick_(std::move(rightDoubleClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ApplicationPaletteChange && watched == qApp) paletteChanged_();
        if (event->type() == QEvent::MouseButtonPress && watched->isWindowType() && watchesMouse_()) {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton || press->button() == Qt::RightButton) {
                mouseDown_(press->globalPosition().toPoint(), press->button() == Qt::RightButton);
            }
        }
        // A popup takes its presses itself, the icon's too.
        if (event->type() == QEvent::MouseButtonDblClick && watched->isWindowType() &&
            QApplication::activePopupWidget() == nullptr) {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::RightButton) rightDoubleClick_(press->globalPosition().toPoint());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> paletteChanged_;
    std::function<bool()> watchesMouse_;
    std::function<void(QPoint, bool right)> mouseDown_;
    std::function<void(QPoint)> rightDoubleClick_;
};

}  // namespace

void AppController::installStatusItem() {
    auto* item = new QSystemTrayIcon(this);
    item->setToolTip(toQString(AppIdentity::productName));
    trayChrome.statusItem = item;
    trayChrome.statusLed = StreamPhase::offline;
    refreshStatusIcon();
    connect(item, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Every click toggles. The X11 tray reports a press that follows another
        // at the same spot within the double-click time as a double click in
        // place of a click: an icon clicked right after Escape closed the panel.
        if (reason == QSystemTrayIcon::DoubleClick) {
            TelLog::app().info("tray: a second click on the icon toggles the panel");
        }
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) togglePopover();
    });
    // Trays that show menus themselves ask for it before a right click; it is built afresh each time.
    auto* menu = new QMenu;
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { buildStatusMenu(menu); });
    item->setContextMenu(menu);
    if (environment_.showsWindows) item->show();
    // Without a tray nothing shows the icon; Qt puts it back when a tray comes.
    if (environment_.trayHost) {
        trayHostChanged(*environment_.trayHost);
    } else {
        auto* watch = new TrayHostWatch(busOf(environment_), this);
        connect(watch, &TrayHostWatch::availableChanged, this, &AppController::trayHostChanged);
        trayHostChanged(watch->available());
    }

    connect(new ScreenChanges(this), &ScreenChanges::changed, this, &AppController::screensChanged);
}

void AppController::buildTrayPanel() {
    model.publishPromoCollapsed(PromoBannerStore::isCollapsed(PromoBannerStore{*defaults}.choice()));
    // The cards load their thumbnails as the pre-load does and keep them in the same cache.
    std::weak_ptr<AppController> weak = weak_from_this();
    thumbCache();
    const PictureLoader load = [weak](const std::string& url, QObject* context, std::function<void(QImage)> done) {
        if (auto self = weak.lock()) self->loadImage(url, context, std::move(done));
    };
    panelHost = std::make_unique<PanelHost>(model, clock_, PanelHost::Pictures{load, thumbs});
    panelHost->popover()->setPromoArt(promoArt());
    // The add bar's channel search asks the same site, and its avatars load like every other picture.
    ChannelSearchModel& channelSearch = *panelHost->popover()->channelSearch();
    channelSearch.setSearch(ChannelSearchModel::defaultSearch(environment_.origins));
    channelSearch.setImageLoader(load);
    auto* panel = new TrayPanel(panelHost->widget());
    panel->resize(static_cast<int>(TrayHosting::panelWidth), static_cast<int>(trayChrome.fittedHeight));
    panel->setWindowKind(TrayHosting::panelWindow(model.trayPin(), trayChrome.trayHost));
    connect(panel, &TrayPanel::exposureChanged, this, &AppController::syncTrayVisible);
    // A drop-down that the window system closed (a click outside the
    // program's windows) is hidden as a click elsewhere hides it.
    connect(panel, &TrayPanel::hidden, this, [this] {
        if (!trayChrome.clickMonitors) return;
        TelLog::app().info("tray: the window system closed the panel");
        hideTray();
    });
    connect(panel, &TrayPanel::escapePressed, this, &AppController::hideTray);
    tray = panel;
    // The panel's content reports its height on every change; this is the first.
    setTrayHeight(panelHost->popover()->fittedHeight());
}

void AppController::observeAppearance() {
    auto* events = new TrayEvents(
        this,
        [this] {
            const bool dark = systemLooksDark();
            if (model.systemIsDark() != dark) model.setSystemIsDark(dark);
        },
        [this] { return trayChrome.clickMonitors; },
        [this](QPoint global, bool right) { pressWhileTrayShows(Screens::fromQt(Screens::space(), global), right); },
        [this](QPoint global) { rightDoubleClick(Screens::fromQt(Screens::space(), global)); });
    qApp->installEventFilter(events);
    const bool dark = systemLooksDark();
    if (model.systemIsDark() != dark) model.setSystemIsDark(dark);

    const auto repaint = [this] {
        const AppSettings& settings = model.settings();
        const ColorTheme theme = ColorThemes::resolved(settings.colorTheme, settings.darkTheme, model.systemIsDark());
        applyPalette(ThemePalette::palette(theme));
    };
    bag.push_back(connect(&model, &AppModel::settingsChanged, this, repaint));
    bag.push_back(connect(&model, &AppModel::systemIsDarkChanged, this, repaint));
    bag.push_back(connect(&model, &AppModel::systemIsDarkChanged, this, &AppController::refreshStatusIcon));
    repaint();
}

void AppController::applyPalette(const ThemePalette& palette) { ThemeCenter::shared().setPalette(palette); }

void AppController::loadTrayPin() {
    const TrayPinState state = trayPinStore->load();
    if (!tray || state == TrayPinState::tray) return;
    bool restored = false;
    if (const auto saved = defaults->string(frameKey())) {
        const QStringList parts = toQString(*saved).split(QLatin1Char(' '));
        if (parts.size() == 4) {
            tray->move(parts[0].toInt(), parts[1].toInt());
            restored = true;
        }
    }
    if (!restored) placeTray();
    setTrayPin(state);
    if (state != TrayPinState::pinned) return;
    setTrayHeight(trayChrome.fittedHeight);
    if (environment_.showsWindows) tray->show();
    tray->raise();
    model.setTrayVisible(true);
    player.spare().warmUp();
}

void AppController::togglePopover() {
    if (!tray) return;
    const auto click = TrayHosting::iconClick(model.trayPin(), tray->isVisible());
    // Which way a click went, for the reports of a panel that did not open or close.
    TelLog::app().info("tray: icon clicked, the panel {}", click == TrayHosting::IconClick::hide ? "hides" : "shows");
    switch (click) {
        case TrayHosting::IconClick::dock:
            setTrayPin(TrayPinState::tray);
            presentTray();
            return;
        case TrayHosting::IconClick::hide: hideTray(); return;
        case TrayHosting::IconClick::show: showTray(); return;
    }
}

void AppController::showTray() {
    if (!tray || tray->isVisible()) return;
    if (!trayChrome.trayHost) placeTray();
    if (model.trayPin() == TrayPinState::pinned || !trayChrome.trayHost) {
        if (environment_.showsWindows) tray->show();
        tray->raise();
        tray->activateWindow();
        model.setTrayVisible(true);
        player.spare().warmUp();
        return;
    }
    presentTray();
}

void AppController::presentTray() {
    if (!tray) return;
    placeTray();
    if (environment_.showsWindows) tray->show();
    tray->raise();
    tray->activateWindow();
    tray->content()->setFocus();
    installClickMonitors();
    model.setTrayVisible(true);
    player.spare().warmUp();
}

void AppController::hideTray() {
    removeClickMonitors();
    if (tray) tray->hide();
    model.setTrayVisible(false);
}

std::optional<Rect> AppController::statusIconRect() const {
    if (!trayChrome.statusItem) return std::nullopt;
    const QRect geometry = trayChrome.statusItem->geometry();
    if (geometry.isEmpty()) return std::nullopt;
    return Screens::fromQt(Screens::space(), geometry);
}

void AppController::placeTray() {
    if (!tray) return;
    const std::vector<DisplayInfo> displays = Screens::currentScreens();
    const std::optional<Rect> mainVisible = Screens::mainVisibleFrame();
    const Rect preferred = DisplayPlacement::preferredVisibleFrame(model.settings().notificationScreen, displays,
                                                                   Screens::pointerLocation());
    // Without a tray the panel is an ordinary window in the middle of the screen.
    if (!trayChrome.trayHost) {
        tray->setGeometry(qtFrame(TrayHosting::windowFrame(preferred, mainVisible, trayChrome.fittedHeight)));
        return;
    }
    const std::optional<Rect> icon = statusIconRect();
    const std::optional<Rect> iconScreen = icon ? TrayHosting::iconScreen(*icon, displays) : std::nullopt;
    const Rect frame = TrayHosting::placement(icon, iconScreen, preferred, mainVisible, trayChrome.fittedHeight);
    trayChrome.opensAbove = TrayHosting::opensAbove(icon, iconScreen);
    tray->setGeometry(qtFrame(frame));
}

void AppController::setTrayPin(TrayPinState state) {
    const TrayPinState current = model.trayPin();
    if (tray && (state == TrayPinState::pinned || (state == TrayPinState::tray && current == TrayPinState::floating))) {
        const QRect frame = tray->geometry();
        defaults->setString(
            frameKey(),
            toStdString(
                QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    }
    model.setTrayPin(state);
    trayPinStore->save(state);
    if (!tray) return;
    tray->setWindowKind(TrayHosting::panelWindow(state, trayChrome.trayHost));
    tray->setMovable(TrayPinPolicy::isMovable(state));
    if (!TrayPinPolicy::dismissesOnClickOutside(state) || !trayChrome.trayHost) {
        removeClickMonitors();
    } else if (tray->isVisible()) {
        installClickMonitors();
    }
}

void AppController::tearOffTray() {
    // An ordinary window (no tray) is moved by its window manager and stays one.
    if (!tray || !trayChrome.trayHost || model.trayPin() != TrayPinState::tray) return;
    setTrayPin(TrayPinPolicy::afterDrag(TrayPinState::tray));
}

void AppController::setTrayHeight(double height) {
    trayChrome.fittedHeight = TrayHosting::fittedHeight(height);
    if (!tray || !tray->isVisible() || !TrayHosting::needsResize(tray->height(), trayChrome.fittedHeight)) return;
    // A docked panel keeps the edge facing the icon, any other its top edge.
    const bool keepBottom = model.trayPin() == TrayPinState::tray && trayChrome.opensAbove;
    const Rect frame = Screens::fromQt(Screens::space(), tray->geometry());
    tray->setGeometry(qtFrame(TrayHosting::resized(frame, trayChrome.fittedHeight, keepBottom)));
}

void AppController::installClickMonitors() {
    removeClickMonitors();
    trayChrome.clickMonitors = true;
}

void AppController::removeClickMonitors() { trayChrome.clickMonitors = false; }

void AppController::pressWhileTrayShows(Point at, bool right) {
    if (!TrayHosting::pressOpensMenu(right, at, statusIconRect())) {
        dismissTrayOnClick(at);
        return;
    }
    // The panel took the icon's press: it closes, and the menu opens once it has.
    TelLog::app().info("tray: the icon's press while the panel shows opens the menu");
    hideTray();
    QMetaObject::invokeMethod(this, &AppController::showStatusMenu, Qt::QueuedConnection);
}

void AppController::rightDoubleClick(Point at) {
    // The X11 tray opens the menu for a single press only: a right click on
    // the icon soon after the last one (Escape closed the menu between them) would open nothing.
    if (!TrayHosting::pressOpensMenu(true, at, statusIconRect())) return;
    TelLog::app().info("tray: a second right click on the icon opens the menu");
    // Once the press is through: a menu open by then would take it as a click outside and close.
    QMetaObject::invokeMethod(this, &AppController::showStatusMenu, Qt::QueuedConnection);
}

void AppController::dismissTrayOnClick(Point at) {
    if (!tray) return;
    const Rect panel = Screens::fromQt(Screens::space(), tray->frameGeometry());
    if (!TrayHosting::dismissesOnClick(model.trayPin(), tray->isVisible(), at, panel, statusIconRect())) return;
    TelLog::app().info("tray: a click elsewhere closes the panel");
    hideTray();
}

void AppController::syncTrayVisible() {
    const bool visible = tray && tray->isOnScreen();
    if (model.trayVisible() != visible) model.setTrayVisible(visible);
}

void AppController::trayHostChanged(bool available) {
    const bool changed = trayChrome.trayHost != available;
    trayChrome.trayHost = available;
    if (!available) {
        TelLog::app().notice("{}", TrayHosting::noTrayLog);
        if (!trayChrome.toldNoTray) {
            trayChrome.toldNoTray = true;
            notify.postDownloadBanner(std::string(TrayHosting::noTrayTitle), std::string(TrayHosting::noTrayBody),
                                      std::nullopt, std::nullopt);
        }
    } else if (changed) {
        TelLog::app().notice("{}", TrayHosting::trayBackLog);
    }
    if (!changed || !tray) return;
    // The panel opens in its new kind of window the next time.
    hideTray();
    tray->setWindowKind(TrayHosting::panelWindow(model.trayPin(), available));
}

void AppController::screensChanged() { applyRuntimeSettings(); }

}  // namespace telvane
