#pragma once

#include "TelvaneCore/Saves/SaveFeature.h"
#include "TelvaneUI/Settings/SettingsPaneView.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace telvane {

class SettingsFooter;

// The Saves pane: where saved copies go, whether one plays instead of the
// stream, how long watched ones stay, and the Saved Videos window. With
// saving switched off the tool's status and the cookies choice, which only a
// save would use, are not shown; the files already saved still play, are
// swept and listed. What shows and what it says is SavesPaneText's.
class SavesPane final : public SettingsPaneView {
    Q_OBJECT

public:
    explicit SavesPane(AppModel& model, QWidget* parent = nullptr, bool savingEnabled = SaveFeature::isEnabled);
    ~SavesPane() override;
    SettingsPane pane() const override { return SettingsPane::saves; }
    void refresh() override;

private:
    void buildDownloader();
    void buildDownloads();
    void buildSavedFiles();

    bool savingEnabled_;
    QLabel* statusDot_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QCheckBox* prefers_ = nullptr;
    QComboBox* cookies_ = nullptr;
    QSpinBox* retention_ = nullptr;
    SettingsFooter* sweep_ = nullptr;  // what the hourly sweep does at the days set
};

}  // namespace telvane
