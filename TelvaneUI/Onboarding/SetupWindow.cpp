/*
 * Hosts the onboarding view in a fixed, stay-on-top window and owns the SetupModel, the
 * ChannelSearchModel and a refresh timer. The model's onChanged refreshes the view and its
 * onFinish closes the window; both go through a QPointer, so they do nothing once the window is
 * gone. willClose acts only while open_ is set and closed_ is not. It therefore commits picks,
 * stops the timer and calls onClosed at most once, and only after open, whatever triggers the
 * close.
 */
#include "TelvaneUI/Onboarding/SetupWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "TelvaneCore/Onboarding/OnboardingLook.h"
#include "TelvaneCore/Onboarding/OnboardingTexts.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Onboarding/OnboardingView.h"
#include "TelvaneUI/Support/CloseKeys.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

SetupWindow::SetupWindow(std::weak_ptr<SetupProbe> probe, bool firstRun, std::vector<StarterSection> sections,
                         Parts parts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      model_(std::move(probe), firstRun, std::move(sections)) {
    setWindowTitle(toQString(OnboardingTexts::windowTitle()));
    setObjectName(QStringLiteral("setup.window"));
    setFixedSize(fixedWidth, fixedHeight);
    search_ = new ChannelSearchModel(this);
    // Only a supplied search replaces the one ChannelSearchModel starts with.
    if (parts.search) search_->setSearch(std::move(parts.search));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new OnboardingView(model_, *search_, std::move(parts.statusIcon), this);
    layout->addWidget(view_);

    // Ctrl+W closes it as its close button does; Escape is the pages' own.
    CloseKeys::install(this, [this] { closeWindow(); });
    // Finishing or Escape closes the window, which commits what is left.
    QPointer<SetupWindow> self(this);
    model_.onFinish = [self] {
        if (self) self->closeWindow();
    };
    model_.onChanged = [self] {
        if (self && self->view_) self->view_->refresh();
    };
    // The theme's light or dark look, now and at every change.
    applyPalette(ThemeCenter::shared().palette());
    connect(&ThemeCenter::shared(), &ThemeCenter::paletteChanged, this,
            [this] { applyPalette(ThemeCenter::shared().palette()); });
    // Centres on the primary screen's free area. If that area's centre is (960, 520), the top-left
    // goes to (960 − 300, 520 − 260) = (660, 260).
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(fixedWidth / 2, fixedHeight / 2));
    }
}

SetupWindow::~SetupWindow() {
    // The views go before the model they read.
    model_.onChanged = nullptr;
    model_.onFinish = nullptr;
    delete view_;
}

void SetupWindow::applyPalette(const ThemePalette& palette) {
    QPalette colours = this->palette();
    colours.setColor(QPalette::Window, qcolor(palette.ground));
    colours.setColor(QPalette::WindowText, qcolor(palette.textPrimary));
    colours.setColor(QPalette::Base, qcolor(palette.ground));
    colours.setColor(QPalette::Text, qcolor(palette.textPrimary));
    colours.setColor(QPalette::Button, qcolor(palette.chrome));
    colours.setColor(QPalette::ButtonText, qcolor(palette.textPrimary));
    colours.setColor(QPalette::Highlight, qcolor(palette.accent));
    colours.setColor(QPalette::HighlightedText, qcolor(palette.inkOnAccent));
    setPalette(colours);
    if (view_) view_->applyPalette(palette);
}

void SetupWindow::open(bool onScreen) {
    // A second open refreshes and raises the window again but reuses the timer created the first
    // time.
    model_.refresh();
    open_ = true;
    if (onScreen) {
        show();
        raise();
        activateWindow();
    }
    // Return starts on the primary button, not in the search field.
    if (view_ && !closed_) view_->primaryButton()->setFocus(Qt::OtherFocusReason);
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setInterval(refreshInterval);
        connect(timer_, &QTimer::timeout, this, &SetupWindow::refreshIfVisible);
        timer_->start();
    }
}

void SetupWindow::refreshIfVisible() {
    // A hidden window asks for nothing.
    if (open_ && isVisible() && !isMinimized()) model_.refresh();
}

void SetupWindow::closeWindow() {
    // A visible window goes through close(), whose closeEvent runs willClose. A window never shown
    // runs willClose itself and is deleted later only if WA_DeleteOnClose is set.
    if (isVisible()) {
        close();
        return;
    }
    willClose();
    if (testAttribute(Qt::WA_DeleteOnClose)) deleteLater();
}

void SetupWindow::closeEvent(QCloseEvent* event) {
    // The base handler runs first; willClose then commits whether or not the close came through
    // closeWindow.
    QWidget::closeEvent(event);
    willClose();
}

void SetupWindow::willClose() {
    if (closed_ || !open_) return;
    closed_ = true;
    open_ = false;
    model_.commitPicks();
    if (timer_) timer_->stop();
    if (onClosed) onClosed();
}

}  // namespace telvane
