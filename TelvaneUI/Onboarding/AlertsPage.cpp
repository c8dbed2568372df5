/*
 * Builds the alerts page of setup: a bell symbol, a header, a card with two rows split by an inset
 * hairline, and a help line under the card. The first row holds the login switch; the second holds
 * the notifications switch followed by an open-settings button. The constructor wires each
 * switch's flip and the button's click straight to the setup model, then calls refresh so the
 * controls start from the model's values. refresh shows either the notifications switch or the
 * button with its help line, going by the model's alerts control kind. applyPalette recolours
 * every part, including the labels gathered while the rows were built.
 */
#include "TelvaneUI/Onboarding/AlertsPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "TelvaneCore/Onboarding/OnboardingLook.h"
#include "TelvaneCore/Onboarding/OnboardingTexts.h"
#include "TelvaneUI/Onboarding/OnboardingStyle.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// The line between the card's rows, inset from the leading edge.
class RowHairline : public QWidget {
public:
    // Fixed at one pixel high so the card's layout gives it just the line it paints.
    explicit RowHairline(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }
    void setColour(const QColor& colour) {
        colour_ = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Fills from x = 16 to the right edge, so the first 16 pixels stay clear and line up with
        // the rows' 16-pixel left margin.
        painter.fillRect(QRect(16, 0, width() - 16, 1), colour_);
    }

private:
    QColor colour_;
};

}  // namespace

AlertsPage::AlertsPage(SetupModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 28, 40, 20);
    layout->setSpacing(16);
    // This stretch and the one at the end share the spare height equally, which keeps the content
    // vertically centred.
    layout->addStretch(1);
    symbol_ = new PageSymbol("bell.badge.fill", this);
    layout->addWidget(symbol_, 0, Qt::AlignHCenter);
    header_ = new OnboardingHeader(toQString(OnboardingTexts::alertsTitle), QString(), this);
    layout->addWidget(header_);

    card_ = new OnboardingCard(OnboardingCard::Fill::card, 12, this);
    card_->setMaximumWidth(460);
    auto* rows = new QVBoxLayout(card_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Puts the title over the subtitle on the left, taking all spare width, with the control on
    // the right. It reparents the control into the row and returns the row's horizontal layout, so
    // the caller can append more widgets. Both labels are kept in titles_ and subtitles_ for
    // applyPalette to colour.
    const auto addRow = [&](const QString& title, const QString& subtitle, QWidget* control) {
        auto* row = new QWidget(card_);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(16, 13, 16, 13);
        line->setSpacing(14);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        auto* titleLabel = new QLabel(title, row);
        titleLabel->setFont(onboardingFont(13, QFont::DemiBold));
        titleLabel->setWordWrap(true);
        auto* subtitleLabel = new QLabel(subtitle, row);
        subtitleLabel->setFont(onboardingFont(11.5));
        subtitleLabel->setWordWrap(true);
        texts->addWidget(titleLabel);
        texts->addWidget(subtitleLabel);
        line->addLayout(texts, 1);
        control->setParent(row);
        line->addWidget(control, 0, Qt::AlignVCenter);
        // Screen readers get both texts as one name: the title, a comma and the subtitle.
        row->setAccessibleName(title + QStringLiteral(", ") + subtitle);
        titles_ << titleLabel;
        subtitles_ << subtitleLabel;
        rows->addWidget(row);
        return line;
    };
    const QString loginTitle = toQString(OnboardingTexts::loginTitle());
    // Created without a parent; addRow reparents it into its row.
    login_ = new OnboardingSwitch(loginTitle);
    login_->setObjectName(QStringLiteral("setup.login"));
    addRow(loginTitle, toQString(OnboardingTexts::loginSubtitle), login_);
    auto* hairline = new RowHairline(card_);
    // Kept as a plain QWidget pointer; applyPalette casts it back to RowHairline, which holds
    // because this is the only object ever assigned here.
    hairline_ = hairline;
    rows->addWidget(hairline);
    const QString notifyTitle = toQString(OnboardingTexts::notifyTitle);
    alerts_ = new OnboardingSwitch(notifyTitle);
    alerts_->setObjectName(QStringLiteral("setup.alerts"));
    // The returned layout lets the settings button sit in the same row, right of the switch;
    // refresh shows only one of the two.
    auto* notifyLine = addRow(notifyTitle, toQString(OnboardingTexts::notifySubtitle), alerts_);
    openSettings_ =
        new OnboardingButton(OnboardingButton::Kind::secondary, toQString(OnboardingTexts::openSettings), card_);
    openSettings_->setObjectName(QStringLiteral("setup.openSettings"));
    notifyLine->addWidget(openSettings_, 0, Qt::AlignVCenter);
    addCentred(layout, card_);

    help_ = new QLabel(toQString(OnboardingTexts::notificationsHelp()), this);
    help_->setObjectName(QStringLiteral("setup.alertsHelp"));
    help_->setFont(onboardingFont(12));
    help_->setAlignment(Qt::AlignCenter);
    help_->setWordWrap(true);
    // The 4-pixel top margin adds to the layout's 16-pixel spacing, setting the help line a little
    // further from the card.
    help_->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(help_);
    layout->addStretch(1);

    // Each flip goes straight to the model; the switches' shown state is set from the model only
    // in refresh.
    connect(login_, &OnboardingSwitch::flipped, this, [this](bool wanted) { model_.setLoginItem(wanted); });
    connect(alerts_, &OnboardingSwitch::flipped, this, [this](bool wanted) { model_.setAlertsOn(wanted); });
    connect(openSettings_, &QPushButton::clicked, this, [this] { model_.openNotificationSettings(); });
    // Sets the controls' first state; until this runs the switches show their defaults.
    refresh();
}

void AlertsPage::refresh() {
    login_->setOn(model_.inputs().loginItemEnabled);
    // When the kind is openSettings, the switch is hidden and the button and help are shown; for
    // any other kind it is the reverse. The switch's on-state is set even while hidden.
    const bool opensSettings = model_.alertsControl().kind == SetupModel::AlertsControl::Kind::openSettings;
    alerts_->setVisible(!opensSettings);
    alerts_->setOn(model_.alertsOn());
    openSettings_->setVisible(opensSettings);
    help_->setVisible(opensSettings);
}

void AlertsPage::applyPalette(const ThemePalette& palette) {
    // The hairline takes its colour from the look derived from the palette; titles take
    // textPrimary, and subtitles and help take textSecondary.
    const OnboardingLook look = OnboardingLook::of(palette);
    symbol_->applyPalette(palette);
    header_->applyPalette(palette);
    card_->applyPalette(palette);
    static_cast<RowHairline*>(hairline_)->setColour(qcolor(look.cardHairline));
    for (QLabel* title : titles_) paintLabel(title, palette.textPrimary);
    for (QLabel* subtitle : subtitles_) paintLabel(subtitle, palette.textSecondary);
    paintLabel(help_, palette.textSecondary);
    login_->applyPalette(palette);
    alerts_->applyPalette(palette);
    openSettings_->applyPalette(palette);
}

}  // namespace telvane
