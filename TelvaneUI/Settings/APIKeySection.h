#pragma once

#include <functional>
#include <optional>

#include <QPointer>

#include "TelvaneCore/Settings/APIKeySaveFlow.h"
#include "TelvaneUI/Settings/SettingsSection.h"

class QAbstractButton;
class QLabel;
class QProgressBar;

namespace telvane {

class APIKeySheet;
class AppModel;

// The Account pane's Data API key: where the key lives, its last check and
// a test, today's use of the budget, the console pages where a key is made,
// and the sheet in which a new key is typed, saved and tested. It shows what
// the controller publishes and keeps only the sheet's state.
class APIKeySection final : public SettingsSection {
    Q_OBJECT

public:
    explicit APIKeySection(AppModel& model, QWidget* parent = nullptr);

    void refresh();
    // The pane came on screen: the key is looked up again.
    void appeared();

    const APIKeySaveFlow& flow() const { return flow_; }
    APIKeySheet* sheet() const { return sheet_; }

    // What the chip's "checked … ago" counts from; the clock by default.
    std::function<Date()> now = [] { return Date::now(); };
    // Whether no keyring answers, so the key file holds the key; none: the
    // key store's own probe, asked off the GUI thread (it may wait on the bus).
    std::function<bool()> keyFileIsTheKeyHome;

private:
    void buildRows();
    void openSheet();
    void save();
    void afterSave(const APIKeySaveOutcome& outcome);
    void afterTest();
    void refreshSheet();
    bool keyFileIsHome() const;

    AppModel& model_;
    APIKeySaveFlow flow_;
    QPointer<APIKeySheet> sheet_;
    std::optional<bool> probedKeyFileHome_;
    QLabel* statusLine_ = nullptr;
    QWidget* checkBox_ = nullptr;
    QLabel* chip_ = nullptr;
    QProgressBar* testing_ = nullptr;
    QAbstractButton* test_ = nullptr;
    QWidget* todayRow_ = nullptr;
    QLabel* today_ = nullptr;
    QAbstractButton* openKeyFile_ = nullptr;
    QAbstractButton* setKey_ = nullptr;
};

}  // namespace telvane
