#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "TelvaneCore/Onboarding/SetupModel.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneUI/AppModel/ChannelSearchModel.h"
#include "TelvaneUI/Onboarding/OnboardingView.h"

class QTimer;

namespace telvane {

// The setup window: a fixed 600 × 520 window above the others that shows the
// onboarding pages over one setup model. It refreshes the model's facts when
// shown and every 3 s while visible, follows the theme's light or dark look,
// and when it closes, however it closes, commits the picks still pending and
// tells its owner. The controller opens it; a closed window is not reused.
class SetupWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int fixedWidth = 600;
    static constexpr int fixedHeight = 520;
    static constexpr std::chrono::milliseconds refreshInterval{3000};

    // What the owner lends the pages.
    struct Parts {
        ChannelSearchModel::Search search;  // none: the site's own at its standard address
        // The tray's live icon for a dark or light look, `pixels` square,
        // drawn on the tray page; none: no icon there.
        std::function<QImage(bool dark, int pixels)> statusIcon;
    };

    SetupWindow(std::weak_ptr<SetupProbe> probe, bool firstRun, std::vector<StarterSection> sections, Parts parts = {},
                QWidget* parent = nullptr);
    ~SetupWindow() override;

    SetupModel& model() { return model_; }
    ChannelSearchModel& search() { return *search_; }
    OnboardingView* view() const { return view_; }
    // Refreshes the facts and starts the 3 s refresh; on screen, also shows
    // the window and brings it forward. Again while open: once more.
    void open(bool onScreen = true);
    // Closes it as the close button does (also one never put on screen);
    // with Qt::WA_DeleteOnClose it then goes.
    void closeWindow();
    // Open and not yet closed.
    bool isOpen() const { return open_; }
    // The timer's work: a refresh while the window is visible.
    void refreshIfVisible();
    // Draws with this palette from now on.
    void applyPalette(const ThemePalette& palette);

    // After the window has closed.
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Commits what is left, stops the refresh, tells the owner; once.
    void willClose();

    SetupModel model_;
    QPointer<ChannelSearchModel> search_;
    QPointer<OnboardingView> view_;
    QPointer<QTimer> timer_;
    bool open_ = false;
    bool closed_ = false;
};

}  // namespace telvane
