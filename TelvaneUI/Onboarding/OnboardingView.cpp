/*
 * Builds the setup view from a stack of three pages above a footer that holds Back, a row of step
 * dots and the primary button, and keeps all of it in step with the SetupModel. Both buttons and
 * the Return key only call the model. The page changes only when refresh runs, which SetupWindow
 * triggers from the model's onChanged. refresh resets the footer, places the dots and calls
 * showStep only when the model's step differs from shown_. Tab order comes from focusChain,
 * rebuilt on every press, and paintEvent draws the ground, the footer band and its hairline.
 */
#include "TelvaneUI/Onboarding/OnboardingView.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "TelvaneCore/Onboarding/OnboardingLook.h"
#include "TelvaneCore/Onboarding/OnboardingTexts.h"
#include "TelvaneUI/AppModel/ChannelSearchModel.h"
#include "TelvaneUI/Onboarding/AlertsPage.h"
#include "TelvaneUI/Onboarding/MenuBarPage.h"
#include "TelvaneUI/Onboarding/OnboardingChannelsPage.h"
#include "TelvaneUI/Onboarding/OnboardingStyle.h"
#include "TelvaneUI/Support/OpacityFade.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/ReduceMotion.h"

namespace telvane {

// One dot a step, the current one in the accent colour.
class StepDots : public QWidget {
public:
    explicit StepDots(QWidget* parent) : QWidget(parent), palette_(ThemePalette::ember) {}
    // Sizes the widget to fit exactly: 6 px dots with 7 px gaps, so four steps give 4·6 + 3·7 = 45
    // by 6 px, matching paintEvent's 13 px pitch. current_ is one less than stepPosition and is
    // compared with each zero-based dot index. The steps label becomes the accessible name, which
    // stepsLabel reads back.
    void display(const std::vector<OnboardingStep>& steps, OnboardingStep step, const ThemePalette& palette) {
        count_ = static_cast<int>(steps.size());
        current_ = OnboardingTexts::stepPosition(steps, step) - 1;
        palette_ = palette;
        setFixedSize(count_ * 6 + std::max(0, count_ - 1) * 7, 6);
        setAccessibleName(toQString(OnboardingTexts::stepsLabel(steps, step)));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const OnboardingLook look = OnboardingLook::of(palette_);
        for (int i = 0; i < count_; ++i) {
            // Only the dot whose index equals current_ takes the accent; a current_ outside
            // 0..count_−1 leaves every dot inactive.
            painter.setBrush(qcolor(i == current_ ? palette_.accent : look.inactiveDot));
            painter.drawEllipse(QRectF(i * 13, 0, 6, 6));
        }
    }

private:
    int count_ = 0;
    int current_ = 0;
    ThemePalette palette_;
};

OnboardingView::OnboardingView(SetupModel& model, ChannelSearchModel& search, MenuBarPage::StatusIconImage statusIcon,
                               QWidget* parent)
    : QWidget(parent), model_(model), palette_(ThemePalette::ember) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pages_ = new QStackedWidget(this);
    // The stack holds channels, alerts and the menu bar in that order. showStep picks pages by
    // pointer, so the order only decides which page QStackedWidget shows first.
    channels_ = new OnboardingChannelsPage(model, search, pages_);
    alerts_ = new AlertsPage(model, pages_);
    menuBar_ = new MenuBarPage(std::move(statusIcon), pages_);
    pages_->addWidget(channels_);
    pages_->addWidget(alerts_);
    pages_->addWidget(menuBar_);
    layout->addWidget(pages_, 1);

    footer_ = new QWidget(this);
    // The footer is 61 px tall: a 1 px hairline drawn by paintEvent, then 60 px for the controls.
    // The 1 px top margin keeps the buttons below the line.
    footer_->setFixedHeight(61);
    auto* bar = new QHBoxLayout(footer_);
    bar->setContentsMargins(20, 1, 20, 0);
    back_ = new OnboardingButton(OnboardingButton::Kind::secondary, toQString(OnboardingTexts::back), footer_);
    back_->setObjectName(QStringLiteral("setup.back"));
    bar->addWidget(back_);
    bar->addStretch(1);
    primary_ = new OnboardingButton(OnboardingButton::Kind::primary, QString(), footer_);
    primary_->setObjectName(QStringLiteral("setup.primary"));
    bar->addWidget(primary_);
    // The dots are a child of the footer but are not in its layout, so refresh and resizeEvent
    // place them by hand.
    dots_ = new StepDots(footer_);
    layout->addWidget(footer_);

    connect(back_, &QPushButton::clicked, this, &OnboardingView::goBack);
    connect(primary_, &QPushButton::clicked, this, [this] { model_.advance(); });
    // shown_ starts at the model's step, so the first refresh does not animate; showStep then runs
    // only if the stack has no current page.
    shown_ = model_.step();
    refresh();
}

QWidget* OnboardingView::currentPage() const { return pages_->currentWidget(); }

QString OnboardingView::stepsLabel() const { return dots_->accessibleName(); }

void OnboardingView::setAnimated(bool animated) { animated_ = animated; }

void OnboardingView::goBack() {
    // step(-1) yields the previous step when one exists. On the first step it yields nothing, and
    // refresh hides Back there anyway.
    if (const auto previous = model_.step(-1)) model_.setStep(*previous);
}

void OnboardingView::refresh() {
    const OnboardingStep step = model_.step();
    const bool hasPrevious = model_.step(-1).has_value();
    back_->setVisible(hasPrevious);
    // The label depends only on whether step(+1) has a value. updateGeometry lets the footer
    // layout resize the button for the new text.
    primary_->setText(toQString(OnboardingTexts::primaryButton(model_.step(+1).has_value())));
    primary_->updateGeometry();
    dots_->display(model_.steps(), step, palette_);
    // Centres the dots in the 60 px below the hairline. With a 600 px footer and 45 px of dots,
    // this gives x = (600 − 45) / 2 = 277 and y = 1 + (60 − 6) / 2 = 28.
    dots_->move((footer_->width() - dots_->width()) / 2, 1 + (60 - dots_->height()) / 2);
    // Comparing with shown_ rather than with the stack keeps repeated refreshes for the same step
    // from replaying the animation.
    if (step != shown_ || pages_->currentWidget() == nullptr) showStep(step, animated_);
    channels_->refresh();
    alerts_->refresh();
}

QList<QWidget*> OnboardingView::focusChain() const {
    QList<QWidget*> chain;
    const OnboardingStep step = model_.step();
    if (step == OnboardingStep::channels) {
        chain = channels_->focusChain();
    } else if (step == OnboardingStep::alerts) {
        chain = {alerts_->loginSwitch(), alerts_->alertsSwitch(), alerts_->openSettingsButton()};
    }
    chain << back_ << primary_;
    QList<QWidget*> reachable;
    for (QWidget* widget : chain) {
        // Anything hidden, disabled or without Tab focus is dropped. So Back vanishes from the
        // chain on the first step, and the menu bar page contributes only the two buttons.
        if (widget->isVisibleTo(this) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)) {
            reachable << widget;
        }
    }
    return reachable;
}

// Tab runs in a circle through the page's controls in the order they show,
// then Back and the primary button; rows made later keep their place in it.
bool OnboardingView::focusNextPrevChild(bool next) {
    const QList<QWidget*> chain = focusChain();
    // With nothing reachable, Qt's own focus order takes over.
    if (chain.isEmpty()) return QWidget::focusNextPrevChild(next);
    const qsizetype at = chain.indexOf(focusWidget());
    const qsizetype count = chain.size();
    // Stepping back adds count − 1 so the remainder never goes negative. With five controls, Tab
    // from index 4 gives (4 + 1) % 5 = 0 and Shift+Tab from 0 gives (0 + 4) % 5 = 4. Focus outside
    // the chain goes to the first or last control.
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    QWidget* target = chain[to];
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // channels_->reveal receives every target, whichever page is showing.
    channels_->reveal(target);
    return true;
}

void OnboardingView::showStep(OnboardingStep step, bool animate) {
    // Any step other than channels or alerts shows the menu bar page.
    QWidget* page = step == OnboardingStep::channels ? static_cast<QWidget*>(channels_)
                    : step == OnboardingStep::alerts ? static_cast<QWidget*>(alerts_)
                                                     : static_cast<QWidget*>(menuBar_);
    shown_ = step;
    pages_->setCurrentWidget(page);
    // The focus leaves a page that went away for the primary button.
    if (QWidget* focused = focusWidget();
        focused == nullptr || !focused->isVisibleTo(this) || !page->isAncestorOf(focused)) {
        primary_->setFocus(Qt::OtherFocusReason);
    }
    // Without animation the page is already in place; everything below only decorates the change.
    if (!animate) return;
    if (ReduceMotion::desktopAsks()) {
        auto* fade = new QGraphicsOpacityEffect(page);
        page->setGraphicsEffect(fade);
        auto* animation = new OpacityFade(fade, page);
        animation->setDuration(200);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        // Removing the effect when the fade ends returns the page to plain painting.
        connect(animation, &QAbstractAnimation::finished, page, [page] { page->setGraphicsEffect(nullptr); });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
    // The new page slides in from the side the move came from.
    const int from = model_.movedForward() ? pages_->width() : -pages_->width();
    auto* slide = new QPropertyAnimation(page, "pos", page);
    slide->setDuration(280);
    slide->setStartValue(QPoint(from, 0));
    slide->setEndValue(QPoint(0, 0));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void OnboardingView::applyPalette(const ThemePalette& palette) {
    palette_ = palette;
    back_->applyPalette(palette);
    primary_->applyPalette(palette);
    channels_->applyPalette(palette);
    alerts_->applyPalette(palette);
    menuBar_->applyPalette(palette);
    // The dots keep their own palette copy, so they are redisplayed; update repaints the ground
    // and footer band drawn here.
    dots_->display(model_.steps(), model_.step(), palette_);
    update();
}

void OnboardingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Re-centres the dots, since the footer's width changes only through layout and the dots are
    // outside it.
    dots_->move((footer_->width() - dots_->width()) / 2, 1 + (60 - dots_->height()) / 2);
}

void OnboardingView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            // Escape is consumed even when onFinish is unset; in that case nothing else happens.
            if (model_.onFinish) model_.onFinish();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // While the search field has the focus, Return is the field's.
            if (channels_->isVisible() && channels_->searchHasFocus()) return;
            model_.advance();
            return;
        // Other keys go to QWidget, which passes them on to the parent.
        default: QWidget::keyPressEvent(event);
    }
}

void OnboardingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const OnboardingLook look = OnboardingLook::of(palette_);
    painter.fillRect(rect(), qcolor(palette_.ground));
    const QRect footer = footer_->geometry();
    painter.fillRect(footer, qcolor(palette_.chrome));
    // The hairline covers the footer's top row, the row its layout's 1 px top margin leaves empty.
    painter.fillRect(QRect(footer.left(), footer.top(), footer.width(), 1), qcolor(look.hairline));
}

}  // namespace telvane
