#pragma once

#include <vector>

#include "TelvaneCore/Model/PluginID.h"
#include "TelvaneUI/Settings/SettingsPaneView.h"

class QComboBox;

namespace telvane {

class SettingsPluginCard;

// The Plugins pane: a card per plugin with its sample pill and switch, and
// the options of the card last clicked. The chosen card is the pane's own
// state, back at the first plugin each time the pane is built; everything
// else is the settings' plugins field.
class PluginsPane final : public SettingsPaneView {
    Q_OBJECT

public:
    explicit PluginsPane(AppModel& model, QWidget* parent = nullptr);
    SettingsPane pane() const override { return SettingsPane::plugins; }
    void refresh() override;

    PluginID selected() const { return selected_; }
    void select(PluginID plugin);

private:
    void buildCards();
    void buildOptions();

    PluginID selected_;
    std::vector<SettingsPluginCard*> cards_;
    SettingsSection* options_ = nullptr;
    std::vector<QComboBox*> pickers_;
};

}  // namespace telvane
