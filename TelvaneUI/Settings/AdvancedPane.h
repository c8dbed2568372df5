#pragma once

#include <vector>

#include "TelvaneUI/Settings/SettingsPaneView.h"

class QAbstractButton;
class QLabel;
class QPlainTextEdit;

namespace telvane {

// The Advanced pane: the reachability checks with their rows, the last poll
// and a poll now; and the two share templates with their resets. What the
// rows say and how their dots are coloured is SettingsPaneText's.
class AdvancedPane final : public SettingsPaneView {
    Q_OBJECT

public:
    explicit AdvancedPane(AppModel& model, QWidget* parent = nullptr);
    SettingsPane pane() const override { return SettingsPane::advanced; }
    void refresh() override;

private:
    void buildDiagnostics();
    void buildTemplates();
    void refreshChecks();
    void refreshLastPoll();

    SettingsSection* checks_ = nullptr;
    std::vector<QWidget*> checkRows_;  // one per check, or the placeholder
    QAbstractButton* runChecks_ = nullptr;
    QLabel* lastPoll_ = nullptr;
    QPlainTextEdit* liveTemplate_ = nullptr;
    QPlainTextEdit* historyTemplate_ = nullptr;
};

}  // namespace telvane
