#pragma once

#include <vector>

#include "TelvaneUI/Settings/SettingsPaneView.h"

class QCheckBox;
class QComboBox;
class QWidget;

namespace telvane {

class AppearanceChoice;

// The Appearance pane: the tray layout and the player bar as grids of cards
// with their miniatures, the theme chips with the Dark Mode menu, the name
// style and the banner switch. Which card is chosen, which can be picked and
// what each miniature draws are AppearancePaneText's and AppearanceSwatches'.
class AppearancePane final : public SettingsPaneView {
    Q_OBJECT

public:
    explicit AppearancePane(AppModel& model, QWidget* parent = nullptr);
    SettingsPane pane() const override { return SettingsPane::appearance; }
    void refresh() override;

private:
    void buildTrayLayouts();
    void buildThemes();
    void buildBars();
    void buildNameStyle();
    void buildBanner();

    std::vector<AppearanceChoice*> trayCards_;
    std::vector<AppearanceChoice*> barCards_;
    std::vector<AppearanceChoice*> themeChips_;
    QWidget* darkRow_ = nullptr;
    QComboBox* darkTheme_ = nullptr;
    QComboBox* nameStyle_ = nullptr;
    QCheckBox* banner_ = nullptr;
};

}  // namespace telvane
