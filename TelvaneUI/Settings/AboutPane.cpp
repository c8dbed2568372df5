/*
 * Builds the About settings pane in three sections: the product with its version and a way back
 * into setup, the update controls, and the legal links. The constructor builds every widget first,
 * then connects five model change signals and a one-minute timer to refresh, and calls refresh
 * once so the pane opens matching the model. Every button only asks model_.actions() for work and
 * does nothing when it yields none. refresh reads the model and writes the widgets, blocking the
 * switch's signals so that showing a state is never taken as the user toggling it.
 */
#include "TelvaneUI/Settings/AboutPane.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "TelvaneCore/Diagnostics/LegalLinks.h"
#include "TelvaneCore/Settings/SettingsPaneText.h"
#include "TelvaneCore/Shell/UpdateCheckText.h"
#include "TelvaneCore/Support/AppIdentity.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Settings/SettingsLink.h"
#include "TelvaneUI/Settings/SettingsSection.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SecondaryText.h"

namespace telvane {
namespace {

// Plain text format stops Qt from guessing that a string is rich text, so any label text is shown
// exactly as given.
QLabel* plainLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

AboutPane::AboutPane(AppModel& model, QWidget* parent) : SettingsPaneView(model, parent) {
    buildProduct();
    buildUpdates();
    buildLegal();
    // Each of these signals changes something refresh shows, and refresh redraws every update row
    // at once, so one handler serves all five.
    for (auto signal :
         {&AppModel::waitingUpdateChanged, &AppModel::automaticUpdatesChanged, &AppModel::updatesFromPackagesChanged,
          &AppModel::lastUpdateCheckChanged, &AppModel::updateCheckStartingChanged}) {
        connect(&model_, signal, this, [this] { refresh(); });
    }
    // "3 minutes ago" moves on while the pane is open.
    minute_ = new QTimer(this);
    // Firing once a minute keeps relative wording such as "3 minutes ago" at most about a minute
    // behind.
    minute_->setInterval(60'000);
    connect(minute_, &QTimer::timeout, this, [this] { refresh(); });
    minute_->start();
    // The first refresh fills the labels that were built empty (installTitle_, lastChecked_) and
    // sets which rows are visible before the pane is shown.
    refresh();
}

void AboutPane::buildProduct() {
    auto* section = new SettingsSection(toQString(AppIdentity::productName));
    auto* version = plainLabel(toQString(AppIdentity::versionLabel(nullptr)));
    version->setObjectName(QStringLiteral("about.version"));
    // Mouse selection lets the version be copied.
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    section->addRow(QStringLiteral("Version"), version);
    auto* setup = new QPushButton(QStringLiteral("Run Setup Again\u2026"));
    setup->setObjectName(QStringLiteral("about.runSetup"));
    connect(setup, &QPushButton::clicked, this, [this] {
        if (auto actions = model_.actions()) actions->showSetupWindow(false);
    });
    section->addRow(QStringLiteral("Setup checklist"), setup);
    addSection(section);
}

void AboutPane::buildUpdates() {
    auto* section = new SettingsSection(QStringLiteral("Updates"));

    auto* twoLines = new QWidget;
    auto* lines = new QVBoxLayout(twoLines);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    // Built empty; refresh sets its text only while an update is waiting.
    installTitle_ = plainLabel(QString());
    installTitle_->setObjectName(QStringLiteral("about.installTitle"));
    lines->addWidget(installTitle_);
    auto* when = plainLabel(QStringLiteral("It installs by itself when nothing is playing and Settings is closed."));
    when->setWordWrap(true);
    followSecondaryText(when);
    lines->addWidget(when);
    auto* install = new QPushButton(QStringLiteral("Install and Relaunch"));
    install->setObjectName(QStringLiteral("about.install"));
    connect(install, &QPushButton::clicked, this, [this] {
        if (auto actions = model_.actions()) actions->installWaitingUpdate();
    });
    twoLines->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // addRow hands back the row widget, and keeping it lets refresh hide the title, its note and
    // the button together when nothing waits.
    installRow_ = section->addRow(twoLines, install);

    auto* automatic = new QCheckBox;
    automatic->setObjectName(QStringLiteral("about.automatic"));
    // After the request is forwarded, the box is reset from model_.automaticUpdates() with its
    // signals blocked. If the updater kept the old value, or there are no actions, the tick snaps
    // back without firing toggled again.
    connect(automatic, &QCheckBox::toggled, this, [this](bool on) {
        if (auto actions = model_.actions()) actions->setAutomaticUpdates(on);
        // The switch shows what the updater holds, not what was clicked.
        const QSignalBlocker quiet(automatic_);
        automatic_->setChecked(model_.automaticUpdates());
    });
    automatic_ = automatic;
    // Where the distribution's packages update the program, the switch is off and says why.
    auto* automaticLabel = new QWidget;
    auto* automaticLines = new QVBoxLayout(automaticLabel);
    automaticLines->setContentsMargins(0, 0, 0, 0);
    automaticLines->setSpacing(2);
    automaticLines->addWidget(plainLabel(QStringLiteral("Download and install automatically")));
    // Its text is fixed here; refresh only shows or hides it.
    fromPackages_ = plainLabel(toQString(UpdateCheckText::informative()));
    fromPackages_->setObjectName(QStringLiteral("about.fromPackages"));
    fromPackages_->setWordWrap(true);
    followSecondaryText(fromPackages_);
    automaticLines->addWidget(fromPackages_);
    automaticLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    section->addRow(automaticLabel, automatic);

    auto* checkRow = new QWidget;
    auto* line = new QHBoxLayout(checkRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    lastChecked_ = plainLabel(QString());
    lastChecked_->setObjectName(QStringLiteral("about.lastChecked"));
    followSecondaryText(lastChecked_);
    checking_ = new QProgressBar;
    checking_->setObjectName(QStringLiteral("about.checking"));
    checking_->setRange(0, 0);  // busy, no amount
    checking_->setTextVisible(false);
    checking_->setFixedSize(36, 8);
    auto* checkNow = new QPushButton(QStringLiteral("Check Now"));
    checkNow->setObjectName(QStringLiteral("about.checkNow"));
    connect(checkNow, &QPushButton::clicked, this, [this] {
        if (auto actions = model_.actions()) actions->installOrCheckUpdate();
    });
    checkNow_ = checkNow;
    line->addWidget(lastChecked_, 0, Qt::AlignVCenter);
    line->addWidget(checking_, 0, Qt::AlignVCenter);
    line->addWidget(checkNow, 0, Qt::AlignVCenter);
    section->addRow(QStringLiteral("Last checked"), checkRow);
    addSection(section);
}

void AboutPane::buildLegal() {
    auto* section = new SettingsSection(QStringLiteral("Legal"));
    auto* disclaimer = plainLabel(toQString(LegalLinks::affiliationDisclaimer));
    disclaimer->setWordWrap(true);
    followSecondaryText(disclaimer);
    section->addWidget(disclaimer);
    // Each entry pairs a button title, an object name and a URL; the loop below turns each one
    // into a link button.
    const struct {
        QString title;
        const char* name;
        const std::string& url;
    } links[] = {
        {QStringLiteral("YouTube Terms of Service"), "about.terms", LegalLinks::youtubeTerms()},
        {QStringLiteral("Google Privacy Policy"), "about.googlePrivacy", LegalLinks::googlePrivacy()},
        {toQString(AppIdentity::productName) + QStringLiteral(" Privacy"), "about.privacy",
         LegalLinks::privacyPolicy()},
    };
    for (const auto& link : links) {
        auto* button = settingsLink(link.title, link.name);
        // The URL is captured by value, so each click handler keeps its own copy after the loop
        // moves on.
        const QUrl url(toQString(link.url));
        connect(button, &QPushButton::clicked, this, [this, url] {
            if (model_.actions()) QDesktopServices::openUrl(url);
        });
        section->addWidget(button);
    }
    addSection(section);
}

void AboutPane::refresh() {
    const auto& waiting = model_.waitingUpdate();
    // With no waiting update the whole install row disappears and installTitle_ keeps its last
    // text unseen.
    installRow_->setVisible(waiting.has_value());
    if (waiting) installTitle_->setText(toQString(SettingsPaneText::waitingUpdateTitle(*waiting)));
    {
        // When the distribution's packages update the program, the box shows unchecked and
        // disabled whatever automaticUpdates holds. For example, fromPackages true with
        // automaticUpdates true gives unchecked, disabled and the note shown. The blocker keeps
        // setChecked from firing toggled, which would send the shown value back to
        // setAutomaticUpdates.
        const bool fromPackages = model_.updatesFromPackages();
        const QSignalBlocker quiet(automatic_);
        automatic_->setChecked(!fromPackages && model_.automaticUpdates());
        automatic_->setEnabled(!fromPackages);
        fromPackages_->setVisible(fromPackages);
    }
    // now is the replaceable clock member, so this text can be computed against a fixed time
    // instead of Date::now().
    lastChecked_->setText(toQString(SettingsPaneText::lastChecked(model_.lastUpdateCheck(), now())));
    // While a check is starting, the busy bar shows and Check Now is disabled, so it cannot be
    // pressed again meanwhile.
    const bool starting = model_.updateCheckStarting();
    checking_->setVisible(starting);
    checkNow_->setEnabled(!starting);
}

}  // namespace telvane
