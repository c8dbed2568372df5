/*
 * Builds the Account pane: a YouTube section whose subtitle, button text and footer follow the
 * model's sign-in flag, and below it the Data API key section. The constructor builds both,
 * connects youtubeSignedInChanged to refresh and refreshes once. Each refresh also refreshes the
 * key section, and each showing tells the key section it has appeared.
 */
#include "TelvaneUI/Settings/AccountPane.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "TelvaneCore/Settings/AccountPaneText.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Settings/APIKeySection.h"
#include "TelvaneUI/Settings/SettingsFooter.h"
#include "TelvaneUI/Settings/SettingsSection.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SecondaryText.h"

namespace telvane {

AccountPane::AccountPane(AppModel& model, QWidget* parent) : SettingsPaneView(model, parent) {
    buildAccount();
    // Added after the account section, so the key section sits below it.
    keySection_ = new APIKeySection(model_);
    addSection(keySection_);
    connect(&model_, &AppModel::youtubeSignedInChanged, this, [this] { refresh(); });
    refresh();
}

void AccountPane::buildAccount() {
    account_ = new SettingsSection(QStringLiteral("YouTube"));
    auto* twoLines = new QWidget;
    auto* lines = new QVBoxLayout(twoLines);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    auto* title = new QLabel(toQString(AccountPaneText::accountTitle));
    title->setTextFormat(Qt::PlainText);
    lines->addWidget(title);
    accountSubtitle_ = new QLabel;
    accountSubtitle_->setTextFormat(Qt::PlainText);
    accountSubtitle_->setObjectName(QStringLiteral("account.subtitle"));
    followSecondaryText(accountSubtitle_);
    lines->addWidget(accountSubtitle_);

    auto* button = new QPushButton;
    button->setObjectName(QStringLiteral("account.signInOut"));
    // The flag is read at click time rather than from the button text, so a click signs out only
    // while signed in; without actions nothing happens.
    connect(button, &QPushButton::clicked, this, [this] {
        auto actions = model_.actions();
        if (!actions) return;
        if (model_.youtubeSignedIn()) {
            actions->signOut();
        } else {
            actions->signIn();
        }
    });
    accountButton_ = button;
    account_->addRow(twoLines, button);
    // The footer starts empty and refresh fills its text; only its tooltip is fixed.
    auto* footer = new SettingsFooter(QString());
    footer->setObjectName(QStringLiteral("account.footer"));
    footer->setToolTip(toQString(AccountPaneText::accountFooterHelp()));
    account_->setFooter(footer);
    addSection(account_);
}

void AccountPane::refresh() {
    const bool signedIn = model_.youtubeSignedIn();
    accountSubtitle_->setText(toQString(AccountPaneText::accountSubtitle(signedIn)));
    accountButton_->setText(toQString(AccountPaneText::accountButton(signedIn)));
    account_->footer()->setText(toQString(AccountPaneText::accountFooter(signedIn)));
    // The key section is refreshed with every sign-in change as well as on construction.
    keySection_->refresh();
}

void AccountPane::showEvent(QShowEvent* event) {
    // The base class handles the event first; then the key section is told it appeared.
    SettingsPaneView::showEvent(event);
    keySection_->appeared();
}

}  // namespace telvane
