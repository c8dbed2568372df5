#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include <QWidget>

#include "TelvaneCore/Settings/SettingsPane.h"

class QListWidget;
class QMenuBar;
class QStackedWidget;

namespace telvane {

class AppModel;
class SettingsPaneView;
class UserDefaults;

// The settings window: a sidebar of panes in titled sections and the chosen
// pane beside it. It decides which pane shows (passed in, requested,
// remembered, or the first), remembers the user's choice, and closes on
// Escape unless a text is being edited. The controller owns it and does the
// opening and closing around it.
class SettingsWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int initialWidth = 760;
    static constexpr int initialHeight = 560;
    static constexpr int minimumWidth = 680;
    static constexpr int minimumHeight = 480;
    static constexpr int sidebarWidth = 190;
    static constexpr std::string_view lastPaneKey = "SettingsWindow.lastPane";

    // `defaults` keeps the last pane (none: nothing is remembered).
    SettingsWindow(AppModel& model, UserDefaults* defaults, QMenuBar* menuBar,
                   std::optional<SettingsPane> initialPane = std::nullopt, QWidget* parent = nullptr);

    SettingsPane shownPane() const { return shown_; }
    // Shows a pane, building it the first time, and remembers it.
    void showPane(SettingsPane pane);
    // The pane's view once it has been shown, else nothing.
    SettingsPaneView* paneView(SettingsPane pane) const;

    // Runs when the window is about to close, however it closes.
    std::function<void()> onClose;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildSidebar();
    void takeRequest();
    SettingsPaneView* makePane(SettingsPane pane);

    AppModel& model_;
    UserDefaults* defaults_;
    QListWidget* sidebar_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    std::map<SettingsPane::Value, SettingsPaneView*> panes_;
    SettingsPane shown_ = SettingsPane::channels;
    bool remembers_ = false;  // the first selection is not the user's choice
};

}  // namespace telvane
