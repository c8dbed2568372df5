/*
 * Builds the Account pane's API key section and keeps it in step with the model. refresh()
 * rewrites every label, visibility and tooltip from the model's key status, last check, testing
 * flag and quota summary, and runs on each of those four signals. A new key is typed in an
 * APIKeySheet, while the section keeps the entry's state in flow_ and redraws the sheet from it
 * with refreshSheet. Saving goes from flow_.begin to saveAPIKey, then afterSave, checkAPIKey and
 * afterTest. Each answer is held by a QPointer, so a destroyed section ignores late answers.
 */
#include "TelvaneUI/Settings/APIKeySection.h"

#include <algorithm>

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "TelvaneCore/Catalog/APIKeyStore.h"
#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Settings/AccountPaneText.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Settings/APIKeySheet.h"
#include "TelvaneUI/Settings/SettingsFooter.h"
#include "TelvaneUI/Settings/SettingsLink.h"
#include "TelvaneUI/Support/OffMain.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SecondaryText.h"

namespace telvane {
namespace {

// Plain text, so a status or message that contains markup characters is never read as rich text.
// The label has no parent until a layout takes it.
QLabel* keyLabel(const QString& text, const char* name = nullptr) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (name != nullptr) label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A margin-less row of widgets centred vertically. It has no parent until the caller adds it to a
// layout.
QWidget* keyButtons(std::initializer_list<QWidget*> items, int spacing) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    for (QWidget* item : items) line->addWidget(item, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace

APIKeySection::APIKeySection(AppModel& model, QWidget* parent)
    : SettingsSection(QStringLiteral("YouTube API key"), parent), model_(model) {
    buildRows();
    // Whether a keyring answers can wait on the session bus.
    runOffMain(
        this, [] { return APIKeyStore::keyFileIsTheKeyHome(); },
        [](APIKeySection& self, bool home) {
            self.probedKeyFileHome_ = home;
            self.refresh();
            self.refreshSheet();
        });
    for (auto signal : {&AppModel::keyStatusChanged, &AppModel::keyCheckChanged, &AppModel::keyTestingChanged,
                        &AppModel::quotaSummaryChanged}) {
        // Each of the four signals triggers a full refresh.
        connect(&model_, signal, this, [this] { refresh(); });
    }
}

void APIKeySection::buildRows() {
    // One row of its own: the status line takes the width the chip leaves, and both wrap.
    auto* keyRow = new QWidget;
    auto* line = new QHBoxLayout(keyRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* twoLines = new QWidget;
    auto* lines = new QVBoxLayout(twoLines);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(keyLabel(QStringLiteral("API key")));
    statusLine_ = keyLabel(QString(), "account.keyStatus");
    statusLine_->setWordWrap(true);
    followSecondaryText(statusLine_);
    lines->addWidget(statusLine_);
    // Keeps the status column at least 120 px wide however much the chip takes.
    twoLines->setMinimumWidth(120);
    line->addWidget(twoLines, 1, Qt::AlignVCenter);

    chip_ = keyLabel(QString(), "account.keyChip");
    chip_->setWordWrap(true);
    chip_->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    chip_->setMaximumWidth(240);
    testing_ = new QProgressBar;
    testing_->setObjectName(QStringLiteral("account.keyTesting"));
    testing_->setRange(0, 0);  // busy, no amount
    testing_->setTextVisible(false);
    testing_->setFixedSize(24, 8);
    auto* test = new QPushButton;
    test->setObjectName(QStringLiteral("account.testKey"));
    connect(test, &QPushButton::clicked, this, [this] {
        // The completion is empty here because the result reaches the chip through
        // keyCheckChanged, which calls refresh.
        if (auto actions = model_.actions()) actions->checkAPIKey([] {});
    });
    test_ = test;
    // The chip, spinner and test button sit in one widget, so refresh can hide all three when
    // there is no key.
    checkBox_ = keyButtons({chip_, testing_, test}, 8);
    line->addWidget(checkBox_, 0, Qt::AlignVCenter | Qt::AlignTrailing);
    addWidget(keyRow);

    today_ = keyLabel(QString(), "account.today");
    today_->setWordWrap(true);
    today_->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    QSizePolicy wide(QSizePolicy::Expanding, QSizePolicy::Preferred);
    wide.setHeightForWidth(true);  // as tall as its wrapped lines
    today_->setSizePolicy(wide);
    followSecondaryText(today_);
    todayRow_ = addRow(QStringLiteral("Today"), today_);
    todayRow_->setToolTip(toQString(DataAPIQuotaFormat::explanation));

    auto* enable = settingsLink(QStringLiteral("Enable YouTube Data API v3"), "account.enableAPI");
    auto* create = settingsLink(QStringLiteral("Create API Key"), "account.createKey");
    for (auto [button, address] :
         {std::pair{enable, APIKeyStore::dataAPILibraryURL}, std::pair{create, APIKeyStore::credentialsURL}}) {
        const QUrl url(toQString(address));
        // Each lambda captures its own QUrl. As with the other buttons, nothing happens while the
        // model has no actions.
        connect(button, &QPushButton::clicked, this, [this, url] {
            if (model_.actions()) QDesktopServices::openUrl(url);
        });
    }
    QWidget* getKey = addRow(QStringLiteral("Get a key"), keyButtons({enable, create}, 12));
    getKey->setToolTip(QStringLiteral("Enable the YouTube Data API v3 first, then Create credentials \u2192 API key."));

    auto* openFile = new QPushButton(QStringLiteral("Open Key File\u2026"));
    openFile->setObjectName(QStringLiteral("account.openKeyFile"));
    openFile->setToolTip(QStringLiteral("The home of the key while no keyring answers on this desktop."));
    connect(openFile, &QPushButton::clicked, this, [this] {
        if (auto actions = model_.actions()) actions->revealKeyFile();
    });
    openKeyFile_ = openFile;
    auto* setKey = new QPushButton(QStringLiteral("Set API Key\u2026"));
    setKey->setObjectName(QStringLiteral("account.setKey"));
    connect(setKey, &QPushButton::clicked, this, [this] { openSheet(); });
    setKey_ = setKey;
    addRow(QStringLiteral("Key"), keyButtons({openFile, setKey}, 8));
    alignLabels();

    auto* footer = new SettingsFooter(
        QStringLiteral("Optional: keeps the tray right when YouTube\u2019s bot wall blocks page checks."));
    footer->setToolTip(QStringLiteral(
        "The wall is YouTube\u2019s \u201CSign in to confirm you\u2019re not a bot\u201D page; with a key "
        "the app asks the Data API instead."));
    setFooter(footer);
}

void APIKeySection::refresh() {
    const APIKeyStatus& status = model_.keyStatus();
    statusLine_->setText(toQString(APIKeyStatusFormat::line(status)));
    // Without a key, the check group and the Today row are both hidden.
    checkBox_->setVisible(status.hasKey());
    todayRow_->setVisible(status.hasKey());

    const APIKeyCheck& check = model_.keyCheck();
    chip_->setText(toQString(APIKeyStatusFormat::chip(check, now())));
    // A wrapping label asks for little width: give it what its text needs, up to a width that leaves the
    // status line room at the window's smallest size (a longer chip wraps).
    constexpr int chipRoom = 150;
    // For example, a chip whose text measures 90 px gets a minimum of 92 px, and one measuring 200
    // px gets 150 px. In the second case the chip may grow up to its 240 px maximum and wraps
    // beyond that.
    chip_->setMinimumWidth(std::min(chipRoom, chip_->fontMetrics().horizontalAdvance(chip_->text()) + 2));
    QPalette colours = chip_->palette();
    const auto colour = AccountPaneText::chipColor(check.kind);
    // With no colour for the check's kind, the chip uses the section's placeholder colour.
    colours.setColor(QPalette::WindowText, colour ? qcolor(*colour) : palette().color(QPalette::PlaceholderText));
    chip_->setPalette(colours);
    const bool testing = model_.keyTesting();
    testing_->setVisible(testing);
    test_->setText(testing ? QStringLiteral("Testing\u2026") : QStringLiteral("Test Key"));
    test_->setEnabled(!testing);
    today_->setText(toQString(model_.quotaSummary()));

    const APIKeyLocation home = AccountPaneText::keyHome(keyFileIsHome(), flow_.savedTo());
    // The key file shows wherever it holds the key: no keyring answers, or the keyring refused it.
    openKeyFile_->setVisible(home == APIKeyLocation::keyFile ||
                             (status.present && status.present->location == APIKeyLocation::keyFile));
    setKey_->setToolTip(toQString(AccountPaneText::setKeyHelp(home)));
}

// Until the probe answers, the keyring is taken to answer.
bool APIKeySection::keyFileIsHome() const {
    // A function set by the owner replaces the probe entirely.
    if (keyFileIsTheKeyHome) return keyFileIsTheKeyHome();
    return probedKeyFileHome_.value_or(false);
}

void APIKeySection::appeared() {
    // The looked-up status comes back through keyStatusChanged, which calls refresh.
    if (auto actions = model_.actions()) actions->refreshKeyStatus();
}

void APIKeySection::openSheet() {
    // The sheet is made once, parented to the window, and reused. Because sheet_ is a QPointer, a
    // deleted sheet is made anew on the next open.
    flow_.open();
    if (!sheet_) {
        sheet_ = new APIKeySheet(window());
        connect(sheet_, &APIKeySheet::typed, this, [this](const QString& text) {
            // The flow holds the typed text, and the sheet is redrawn from it.
            flow_.typed = toStdString(text);
            refreshSheet();
        });
        connect(sheet_, &APIKeySheet::saveRequested, this, [this] { save(); });
        // Only entering is cleared. refreshSheet then does nothing, so later answers update flow_
        // without bringing the sheet back.
        connect(sheet_, &APIKeySheet::dismissed, this, [this] { flow_.entering = false; });
    }
    refreshSheet();
}

void APIKeySection::save() {
    // begin yields nothing when there is nothing to save. Otherwise the sheet is redrawn to show
    // the save under way.
    const auto key = flow_.begin();
    if (!key) return;
    refreshSheet();
    auto actions = model_.actions();
    if (!actions) {
        flow_.noController();
        refreshSheet();
        return;
    }
    // The save goes on when the sheet is closed; only the section's end drops its answer.
    actions->saveAPIKey(*key, [self = QPointer(this)](const APIKeySaveOutcome& outcome) {
        if (self) self->afterSave(outcome);
    });
}

void APIKeySection::afterSave(const APIKeySaveOutcome& outcome) {
    // A failure keeps its message in the flow and redraws only the sheet.
    if (outcome.kind == APIKeySaveOutcome::Kind::failed) {
        flow_.failed(outcome.message);
        refreshSheet();
        return;
    }
    // The section is refreshed before the test starts, so it shows the saved key's status first.
    // With no controller the test is skipped, and afterTest still records the check the model
    // holds.
    flow_.saved(outcome, model_.keyStatus());
    refreshSheet();
    refresh();
    auto actions = model_.actions();
    if (!actions) {
        afterTest();
        return;
    }
    // A test already running is not started twice: the chip then shows what the save published.
    actions->checkAPIKey([self = QPointer(this)] {
        if (self) self->afterTest();
    });
}

void APIKeySection::afterTest() {
    // Records the model's check at this moment, timed by now.
    flow_.tested(model_.keyCheck(), now());
    refreshSheet();
}

void APIKeySection::refreshSheet() {
    // Nothing happens unless a sheet exists and the flow is still entering. present is what shows
    // the sheet, so a dismissed sheet stays closed.
    if (!sheet_ || !flow_.entering) return;
    const bool fileIsHome = keyFileIsHome();
    sheet_->present(flow_,
                    toQString(AccountPaneText::storageNote(AccountPaneText::keyHome(fileIsHome, flow_.savedTo()))));
}

}  // namespace telvane
