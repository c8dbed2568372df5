#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>

#include "TelvaneCore/Shell/QuietUpdateInstaller.h"
#include "TelvaneUI/Shell/Updater.h"

class QWidget;

namespace telvane {

class AppActivation;
class AppModel;

// The application's side of the updater: it mirrors the updater into the
// model and installs a downloaded update only at a quiet moment (or when
// the user says so), never in the middle of use.
class UpdaterParts : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(bool install)>;
    // Asks whether to install now, on the given window when it is visible.
    using ConfirmInstall = std::function<void(QWidget* window, Completion completion)>;

    // `isQuiet` is the rest of the application's quiet test (no player, no
    // panel, no other window); it answers false once the owner is gone.
    UpdaterParts(AppModel& model, AppActivation& activation, std::function<bool()> isQuiet, QObject* parent = nullptr);
    ~UpdaterParts() override;

    // Starts the updater once and mirrors its state.
    void start(Updater& updater);

    QuietUpdateInstaller& installer() { return installer_; }
    ConfirmInstall confirmInstall;
    bool askingToInstall() const { return askingToInstall_; }
    int openPips() const { return openPips_; }
    // The player controller's count of open windows.
    void setOpenPips(int count);

    void refreshUpdateState();
    // The update item's action: ask about a waiting update (or bring the
    // open question forward), else start a check.
    void installOrCheckUpdate(QWidget* settingsWindow);
    // The window of the open question, to bring forward.
    std::function<QWidget*()> openQuestionWindow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Updater::Callbacks callbacks();

    AppModel& model_;
    AppActivation& activation_;
    std::function<bool()> isQuiet_;
    QuietUpdateInstaller installer_;
    Updater* updater_ = nullptr;
    int openPips_ = 0;
    bool askingToInstall_ = false;
    std::optional<bool> lastTrayVisible_;
};

}  // namespace telvane
