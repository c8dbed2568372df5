#pragma once

#include "TelvaneUI/Settings/SettingsPaneView.h"

class QAbstractButton;
class QLabel;
class QProgressBar;
class QTimer;

namespace telvane {

// The About pane: the version, a way back into the setup, the update
// controls and the legal links. It acts only through the controller.
class AboutPane final : public SettingsPaneView {
    Q_OBJECT

public:
    explicit AboutPane(AppModel& model, QWidget* parent = nullptr);
    SettingsPane pane() const override { return SettingsPane::about; }
    void refresh() override;

    // What "Last checked" counts from; the clock by default.
    std::function<Date()> now = [] { return Date::now(); };

private:
    void buildProduct();
    void buildUpdates();
    void buildLegal();

    QWidget* installRow_ = nullptr;
    QLabel* installTitle_ = nullptr;
    QAbstractButton* automatic_ = nullptr;
    QLabel* fromPackages_ = nullptr;  // why there is no automatic install
    QLabel* lastChecked_ = nullptr;
    QProgressBar* checking_ = nullptr;
    QAbstractButton* checkNow_ = nullptr;
    QTimer* minute_ = nullptr;
};

}  // namespace telvane
