#pragma once

#include "TelvaneUI/Settings/SettingsPaneView.h"

class QAbstractButton;
class QLabel;

namespace telvane {

class APIKeySection;

// The Account pane: the site session on this computer, signed in or out
// through the controller's sign-in window, and the Data API key section.
// It only reflects the model's sign-in flag; it never sets it.
class AccountPane final : public SettingsPaneView {
    Q_OBJECT

public:
    explicit AccountPane(AppModel& model, QWidget* parent = nullptr);
    SettingsPane pane() const override { return SettingsPane::account; }
    void refresh() override;

    APIKeySection* keySection() const { return keySection_; }

protected:
    // Each showing looks the key up again: one put in the keyring meanwhile shows.
    void showEvent(QShowEvent* event) override;

private:
    void buildAccount();

    QLabel* accountSubtitle_ = nullptr;
    QAbstractButton* accountButton_ = nullptr;
    SettingsSection* account_ = nullptr;
    APIKeySection* keySection_ = nullptr;
};

}  // namespace telvane
