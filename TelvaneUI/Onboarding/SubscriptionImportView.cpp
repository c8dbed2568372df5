/*
 * Shows one of three areas for the state's phase: a centred block with a busy bar, a message and
 * the sign-in and retry buttons; a list block with a heading, a retry button and the paged list;
 * or the failure card. Each change of the state runs refresh, which asks
 * SubscriptionImportLayout::content what to show and which text to use, and then switches which
 * area is visible. The buttons only call into the state. A roster change only repaints the ticks,
 * so the pages already built stay as they are.
 */
#include "TelvaneUI/Onboarding/SubscriptionImportView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "TelvaneCore/Onboarding/SubscriptionImportPhase.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Onboarding/SubscriptionImportState.h"
#include "TelvaneUI/Onboarding/SubscriptionPickPages.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/FailureCard.h"

namespace telvane {

namespace {

QPushButton* importButton(const QString& title, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

SubscriptionImportView::SubscriptionImportView(SubscriptionImportState& state, AppModel& model,
                                               const ThemePalette& palette, QWidget* parent)
    : QWidget(parent), state_(state), model_(model), palette_(palette) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);

    // The centred message of every phase but a list.
    centre_ = new QWidget(this);
    auto* centre = new QVBoxLayout(centre_);
    centre->setSpacing(12);
    centre->addStretch(1);
    busy_ = new QProgressBar(centre_);
    // A range of 0 to 0 makes the bar an indeterminate busy indicator, not a percentage.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setMaximumWidth(220);
    centre->addWidget(busy_, 0, Qt::AlignHCenter);
    message_ = new QLabel(centre_);
    message_->setObjectName(QStringLiteral("import.message"));
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignCenter);
    centre->addWidget(message_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    signIn_ = importButton(QStringLiteral("Sign In to YouTube\u2026"), QStringLiteral("import.signIn"), centre_);
    retry_ = importButton(QStringLiteral("Try Again"), QStringLiteral("import.retry"), centre_);
    buttons->addWidget(signIn_);
    buttons->addWidget(retry_);
    buttons->addStretch(1);
    centre->addLayout(buttons);
    centre->addStretch(1);
    layout->addWidget(centre_, 1);

    // The heading and the list.
    listBlock_ = new QWidget(this);
    auto* block = new QVBoxLayout(listBlock_);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(10);
    heading_ = new QLabel(listBlock_);
    heading_->setObjectName(QStringLiteral("import.heading"));
    heading_->setWordWrap(true);
    QFont callout = heading_->font();
    // The heading is 92% of the label's size, so a 13-point font becomes about 11.96 points.
    callout.setPointSizeF(callout.pointSizeF() * 0.92);
    heading_->setFont(callout);
    QPalette secondary = heading_->palette();
    secondary.setColor(QPalette::WindowText, qcolor(palette_.textSecondary));
    heading_->setPalette(secondary);
    block->addWidget(heading_);
    listRetry_ = importButton(QStringLiteral("Try Again"), QStringLiteral("import.listRetry"), listBlock_);
    block->addWidget(listRetry_, 0, Qt::AlignLeft);
    // Both callbacks are read at the time they are called: whether a pick is followed comes from
    // the current roster and this window's ticks, and a tick goes through the state, so each
    // channel is followed only once.
    list_ =
        new SubscriptionPickPages([this](const ChannelPick& pick) { return state_.isFollowed(pick, model_.roster()); },
                                  [this](const ChannelPick& pick) { state_.add(pick); }, palette_, listBlock_);
    block->addWidget(list_, 1);
    layout->addWidget(listBlock_, 1);

    // Where the web engine cannot start: the player's card, which says why.
    engineCard_ = new FailureCard(palette_, this);
    layout->addWidget(engineCard_, 1);

    connect(signIn_, &QPushButton::clicked, this, [this] { state_.signIn(); });
    // Both retry buttons start a new read, and that replaces any read still running.
    connect(retry_, &QPushButton::clicked, this, [this] { state_.start(); });
    connect(listRetry_, &QPushButton::clicked, this, [this] { state_.start(); });
    connect(&state_, &SubscriptionImportState::changed, this, &SubscriptionImportView::refresh);
    // Channels followed elsewhere meanwhile show as followed.
    connect(&model_, &AppModel::rosterChanged, this, [this] { list_->refreshTicks(); });
    // The first refresh makes the view match the state's phase before the state has emitted any
    // change.
    refresh();
}

void SubscriptionImportView::refresh() {
    const auto content =
        SubscriptionImportLayout::content(state_.phase(), state_.readSoFar(), state_.channels().size());
    // The centre block shows only when neither the list nor the engine card is shown, so exactly
    // one area is visible.
    centre_->setVisible(!content.list && !content.engineCard);
    listBlock_->setVisible(content.list);
    engineCard_->setVisible(content.engineCard);
    if (content.engineCard) engineCard_->setFailure(state_.phase().engine, /*hasWatchURL=*/false);
    if (content.list) {
        heading_->setText(toQString(content.text));
        listRetry_->setVisible(content.tryAgainButton);
        // A new outcome moves a new vector into the state, so its buffer address or size changes
        // and the pages are rebuilt. Progress-only changes leave both the same, so only the ticks
        // are redrawn and the scroll position and built pages stay.
        const void* channels = state_.channels().data();
        if (channels != shownChannels_ || state_.channels().size() != shownCount_) {
            shownChannels_ = channels;
            shownCount_ = state_.channels().size();
            list_->setPicks(state_.channels());
        } else {
            list_->refreshTicks();
        }
        return;
    }
    // Forgetting the shown list here means the next list is always rebuilt, even if it lands in
    // the same buffer with the same size.
    shownChannels_ = nullptr;
    shownCount_ = 0;
    message_->setText(toQString(content.text));
    busy_->setVisible(content.busy);
    signIn_->setVisible(content.signInButton);
    retry_->setVisible(content.tryAgainButton);
}

}  // namespace telvane
