#pragma once

#include "TelvaneUI/Settings/SettingsPaneView.h"

class QAbstractButton;
class QComboBox;

namespace telvane {

class SettingsFooter;

// The Player pane: the five settings of the player windows, and whether a
// saved copy plays instead of the stream, with the way to the Saves pane.
// Each control writes its one field; the controller hands the values to the players.
class PlayerPane final : public SettingsPaneView {
    Q_OBJECT

public:
    explicit PlayerPane(AppModel& model, QWidget* parent = nullptr);
    SettingsPane pane() const override { return SettingsPane::player; }
    void refresh() override;

private:
    QAbstractButton* toggle(const char* name, const QString& help, bool AppSettings::*field);
    void buildSavedCopies();

    QAbstractButton* closesPip_ = nullptr;
    QComboBox* rejoin_ = nullptr;
    QAbstractButton* buffering_ = nullptr;
    QAbstractButton* stats_ = nullptr;
    QAbstractButton* hardwareDecode_ = nullptr;
    QAbstractButton* prefers_ = nullptr;
    SettingsFooter* sweep_ = nullptr;  // what the hourly sweep does with watched saves
};

}  // namespace telvane
