#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

#include "TelvaneCore/Roster/ChannelPick.h"
#include "TelvaneUI/Onboarding/SubscriptionImportState.h"

class QWidget;

namespace telvane {

class AppModel;

// The "Import from YouTube" window: one subscription read shown as a list
// to tick, every tick followed through the follow action (the controller's
// quiet "Imported" group). At most one is open: showing it again brings the
// open one forward, its read going on unchanged. Closing it ends the read.
class SubscriptionImportWindow : public QObject {
    Q_OBJECT

public:
    struct Environment {
        SubscriptionImportState::FetcherMaker makeFetcher;
        SubscriptionImportState::SessionCheck sessionCheck;
        bool showsWindow = true;
    };

    static constexpr int windowWidth = 420;
    static constexpr int windowHeight = 560;
    static constexpr int minimumWidth = 360;
    static constexpr int minimumHeight = 320;

    // Opens the window, or brings the open one forward (the callbacks given
    // now are then not used).
    static SubscriptionImportWindow& show(AppModel& model, std::function<void(const ChannelPick&)> followAction,
                                          std::function<void()> signIn, Environment environment);
    // The open window, if any.
    static SubscriptionImportWindow* current();

    ~SubscriptionImportWindow() override;

    QWidget* panel() const { return panel_.data(); }
    SubscriptionImportState& state() const { return *state_; }
    // Closes it as the user would.
    void close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SubscriptionImportWindow(AppModel& model, std::unique_ptr<SubscriptionImportState> state, bool showsWindow);
    void closed();

    QPointer<QWidget> panel_;
    std::unique_ptr<SubscriptionImportState> state_;
};

}  // namespace telvane
