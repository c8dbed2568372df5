#pragma once

#include "TelvaneUI/Settings/SettingsPaneView.h"

class QComboBox;

namespace telvane {

// The Alerts pane: how streams are announced (toasts, desktop notifications,
// both or neither), when upcoming streams alert, how long a toast stays, and
// where toasts and new players appear. Every choice is a settings field; the
// style is the two switches it is made of.
class AlertsPane final : public SettingsPaneView {
    Q_OBJECT

public:
    explicit AlertsPane(AppModel& model, QWidget* parent = nullptr);
    SettingsPane pane() const override { return SettingsPane::alerts; }
    void refresh() override;

private:
    void buildTiming();
    void buildPlacement();

    SettingsSection* timing_ = nullptr;
    QComboBox* style_ = nullptr;
    QComboBox* upcoming_ = nullptr;
    QWidget* remindRow_ = nullptr;
    QComboBox* remind_ = nullptr;
    QComboBox* dismiss_ = nullptr;
    QComboBox* corner_ = nullptr;
    QComboBox* screen_ = nullptr;
};

}  // namespace telvane
