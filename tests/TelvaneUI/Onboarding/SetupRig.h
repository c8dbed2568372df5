#pragma once

// A setup window over a recording probe that answers every refresh at once
// with the facts the test sets, a site search that answers from a list, and
// the theme the test asks for. Page changes show at once.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "../../TelvaneCore/Onboarding/RecordingSetupProbe.h"
#include "TelvaneCore/Onboarding/StarterPack.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Onboarding/AlertsPage.h"
#include "TelvaneUI/Onboarding/ChannelChoiceRow.h"
#include "TelvaneUI/Onboarding/OnboardingChannelsPage.h"
#include "TelvaneUI/Onboarding/OnboardingStyle.h"
#include "TelvaneUI/Onboarding/OnboardingView.h"
#include "TelvaneUI/Onboarding/SetupWindow.h"
#include "TelvaneUI/Tray/StatusIcon.h"

namespace telvane::test {

// The rig's sections: one pre-ticked of three channels, one of two.
inline std::vector<StarterSection> rigSections() {
    return {
        {"coders",
         "Coders",
         GroupMode::liveStreams,
         {{"alphadev", "Alpha Dev"}, {"betacast", "Beta Cast"}, {"gammaworks", "Gamma Works"}},
         true},
        {"ambient",
         "Ambient",
         GroupMode::liveStreams,
         {{"lofigirl", "Lofi Girl"}, {"rainsounds", "Rain Sounds"}},
         false},
    };
}

class SetupRig {
public:
    std::shared_ptr<RecordingSetupProbe> probe = std::make_shared<RecordingSetupProbe>();
    std::unique_ptr<SetupWindow> window;
    int closes = 0;

    explicit SetupRig(SetupInputs inputs = {}, bool firstRun = true,
                      std::vector<StarterSection> sections = rigSections(),
                      const ThemePalette& palette = ThemePalette::ember) {
        previous_ = ThemeCenter::shared().palette();
        ThemeCenter::shared().setPalette(palette);
        probe->answer = inputs;
        SetupWindow::Parts parts;
        parts.search = [](const std::string& query, std::stop_token) -> std::optional<std::vector<ChannelPick>> {
            if (query.find("cooking") == std::string::npos) return std::vector<ChannelPick>{};
            return std::vector<ChannelPick>{
                ChannelPick("UCcookcookcookcookcook01", "Cooking Daily", "cookingdaily", std::nullopt,
                            "12K subscribers"),
                ChannelPick("UCcookcookcookcookcook02", "Home Cooking", std::nullopt, std::nullopt, std::nullopt)};
        };
        parts.statusIcon = [](bool dark, int pixels) {
            return StatusIcon::image(StatusIcon::Kind::live, pixels, StatusIcon::tint(dark));
        };
        window = std::make_unique<SetupWindow>(probe, firstRun, std::move(sections), std::move(parts));
        // The window deletes itself later when it closes; the rig owns it instead.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->onClosed = [this] { ++closes; };
        view().setAnimated(false);
        window->open(true);
    }
    ~SetupRig() {
        if (window) window->onClosed = nullptr;
        window.reset();
        ThemeCenter::shared().setPalette(previous_);
    }
    SetupRig(const SetupRig&) = delete;
    SetupRig& operator=(const SetupRig&) = delete;

    SetupModel& model() { return window->model(); }
    OnboardingView& view() { return *window->view(); }
    OnboardingChannelsPage& channels() { return *view().channelsPage(); }
    AlertsPage& alerts() { return *view().alertsPage(); }

    // A key as the user types it: to the widget with the focus, from where
    // an ignored key goes up to the frame.
    void key(Qt::Key key) { press(window->focusWidget() != nullptr ? window->focusWidget() : &view(), key); }
    static void press(QWidget* target, Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QApplication::sendEvent(target, &up);
    }
    // A press with the pointer: the button takes the focus, as a click gives it.
    static void click(QAbstractButton* button) {
        button->setFocus(Qt::MouseFocusReason);
        button->click();
    }
    // Waits for the window's site search to answer (a deadline, not a measurement).
    bool searchEnds(int ms = 10000) {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        bool ended = false;
        QObject::connect(&window->search(), &ChannelSearchModel::searchEnded, &loop, [&] {
            ended = true;
            loop.quit();
        });
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(ms);
        loop.exec();
        return ended;
    }
    void type(const QString& text) {
        channels().field()->setFocus();
        channels().field()->setText(text);
    }
    ChannelChoiceRow* row(const std::string& key) {
        for (ChannelChoiceRow* r : channels().rows())
            if (r->item().key == key) return r;
        return nullptr;
    }
    std::vector<std::string> rowKeys() {
        std::vector<std::string> keys;
        for (ChannelChoiceRow* r : channels().rows()) keys.push_back(r->item().key);
        return keys;
    }
    // What the probe was asked since the last look.
    std::vector<std::string> calls() {
        std::vector<std::string> out;
        for (const auto& line : probe->calls)
            if (line != "refresh") out.push_back(line);
        probe->calls.clear();
        return out;
    }

private:
    ThemePalette previous_;
};

}  // namespace telvane::test
