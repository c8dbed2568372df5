#pragma once

#include <functional>

#include <QWidget>

#include "TelvaneCore/Settings/PluginsPaneText.h"
#include "TelvaneCore/Tray/ThemePalette.h"

class QCheckBox;

namespace telvane {

class ShelfPillView;

// One plugin's card in the Plugins pane: a black strip with the pill the
// plugin adds under a player (built by the plugin's own item builders), its
// name and blurb, and its switch at the bottom. A click anywhere selects the
// card; the switch calls back with the new value. It decides nothing.
class SettingsPluginCard final : public QWidget {
    Q_OBJECT

public:
    SettingsPluginCard(const PluginsPaneText::Card& card, const ThemePalette& palette, QWidget* parent = nullptr);

    void display(const PluginsPaneText::Card& card, const ThemePalette& palette);
    bool isSelected() const { return selected_; }
    QCheckBox* toggle() const { return switch_; }
    ShelfPillView* sample() const { return sample_; }

    std::function<void(bool on)> onToggle;
    std::function<void()> onSelect;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool selected_ = false;
    RGBAColor accent_;
    QCheckBox* switch_ = nullptr;
    ShelfPillView* sample_ = nullptr;
};

}  // namespace telvane
