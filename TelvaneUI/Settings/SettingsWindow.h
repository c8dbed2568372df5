#pragma once

#include <functional>

#include <QWidget>

class QMenuBar;

namespace telvane {

class AppModel;

// The settings window's frame: 760 × 560 at first, never below 680 × 480,
// the application's menu bar on top. The panes come with the settings
// window itself; until then it lists them.
class SettingsWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int initialWidth = 760;
    static constexpr int initialHeight = 560;
    static constexpr int minimumWidth = 680;
    static constexpr int minimumHeight = 480;

    SettingsWindow(AppModel& model, QMenuBar* menuBar, QWidget* parent = nullptr);

    // Runs when the window is about to close, however it closes.
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppModel& model_;
};

}  // namespace telvane
