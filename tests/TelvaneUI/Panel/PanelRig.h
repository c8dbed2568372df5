#pragma once

// A panel over an application model for the panel's tests: fixture menus,
// a recording controller, the QML root hosted offscreen, and mouse and key
// events sent to its items (PanelInput, which also drives the controller's
// own panel).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QWheelEvent>

#include <memory>
#include <string>
#include <vector>

#include "../../TelvaneCore/Watcher/WatcherFixture.h"
#include "../AppModel/RecordingActions.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Panel/PanelHost.h"
#include "TelvaneUI/Support/PixelText.h"

namespace telvane::test {

// Also keeps the heights the panel asked for.
class PanelActions : public RecordingActions {
public:
    std::vector<double> heights;
    void setTrayHeight(double height) override {
        heights.push_back(height);
        RecordingActions::setTrayHeight(height);
    }
};

inline ChannelStatus panelRow(const std::string& handle, StreamPhase phase, const std::string& groupId = "live") {
    using namespace telvane::testing;
    LiveSnapshot snapshot = offline(handle);
    switch (phase) {
        case StreamPhase::live: snapshot = live(handle, handle + "Vid01", kT0 - 600); break;
        case StreamPhase::upcoming: snapshot = upcoming(handle, handle + "Vid01", kT0 + 5400); break;
        case StreamPhase::ended: snapshot = ended(handle, handle + "Vid01", kT0 - 7200, kT0 - 600); break;
        case StreamPhase::offline: break;
    }
    FollowedChannel followed(handle, channelIdOf(handle), handle + " Channel", 0, groupId);
    return ChannelStatus(followed, snapshot, phase, 60, std::nullopt);
}

inline MenuSection panelSection(const std::string& id, const std::string& label, std::vector<ChannelStatus> rows,
                                bool alerts = true) {
    return {ChannelGroup(id, label, alerts, 0, GroupMode::liveStreams), std::move(rows)};
}

inline MenuModel panelMenu(std::vector<MenuSection> sections) {
    std::vector<ChannelStatus> rows;
    for (const auto& s : sections) rows.insert(rows.end(), s.rows.begin(), s.rows.end());
    return MenuModel(StreamPhase::live, rows, "", std::move(sections), telvane::testing::kT0);
}

inline MenuSection liveSection() {
    return panelSection("live", "Live", {panelRow("alpha", StreamPhase::live), panelRow("bravo", StreamPhase::upcoming)});
}
inline MenuSection musicSection() {
    return panelSection("music", "Music night",
                        {panelRow("charlie", StreamPhase::offline, "music"), panelRow("delta", StreamPhase::offline, "music"),
                         panelRow("echo", StreamPhase::offline, "music")});
}
inline MenuSection ambientSection() {
    return panelSection("ambient", "Ambient", {panelRow("foxtrot", StreamPhase::offline, "ambient")}, false);
}

// Three sections, the last with alerts off.
inline MenuModel threeSections() { return panelMenu({liveSection(), musicSection(), ambientSection()}); }

// Finds the items of a hosted panel by object name and sends them mouse and
// key events, as a user's would arrive at the view.
struct PanelInput {
    QQuickWidget* view = nullptr;

    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    // The visible item with this object name, searched through the items
    // (of the item named `within`, when given).
    QQuickItem* item(const QString& name, const QString& within = {}) const {
        return find(within.isEmpty() ? view->rootObject() : item(within), name);
    }

    static QQuickItem* find(QQuickItem* from, const QString& name) {
        if (from == nullptr) return nullptr;
        if (from->objectName() == name && from->isVisible()) return from;
        for (QQuickItem* child : from->childItems()) {
            if (QQuickItem* found = find(child, name)) return found;
        }
        return nullptr;
    }

    QPointF centre(const QString& name, const QString& within = {}) const {
        QQuickItem* target = item(name, within);
        EXPECT_NE(target, nullptr) << name.toStdString();
        if (target == nullptr) return {};
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) const {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }

    void press(QPointF at) const { mouse(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void move(QPointF at) const { mouse(QEvent::MouseMove, at, Qt::LeftButton); }
    void release(QPointF at) const { mouse(QEvent::MouseButtonRelease, at, Qt::NoButton); }

    void click(const QString& name, const QString& within = {}) const {
        const QPointF at = centre(name, within);
        press(at);
        release(at);
        settle();
    }

    void type(const QString& text) const {
        for (const QChar c : text) {
            QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(view, &down);
        }
    }
    void key(Qt::Key key) const {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &down);
        settle();
    }
};

struct PanelRig : PanelInput {
    AppModel model{telvane::testing::kT0};
    std::shared_ptr<PanelActions> actions = std::make_shared<PanelActions>();
    std::unique_ptr<PanelHost> host;

    explicit PanelRig(const MenuModel& menu = panelMenu({}), TrayLayout layout = TrayLayout::classic,
                      ColorTheme theme = ColorTheme::ember) {
        PixelText::registerFont();
        model.setActions(actions);
        model.setTrayScreenHeight(1000);
        AppSettings settings = model.settings();
        settings.trayLayout = layout;
        settings.colorTheme = theme;
        model.setSettings(settings);
        model.setMenu(menu);
        // The promotional banner shows only in the tests that give it products.
        model.setPromos({});
        host = std::make_unique<PanelHost>(model, [] { return telvane::testing::kT0; });
        EXPECT_TRUE(host->errors().isEmpty()) << host->errors().toStdString();
        view = host->widget();
        show();
    }

    PopoverModel& popover() const { return *host->popover(); }
    QQuickWidget& widget() const { return *host->widget(); }

    // Lays the panel out at its fitted height and lets QML catch up.
    void show() {
        widget().resize(420, static_cast<int>(std::max(220.0, popover().fittedHeight())));
        widget().show();
        settle();
    }

    QImage picture() {
        show();
        return widget().grabFramebuffer();
    }

    void click(const QString& name, const QString& within = {}) {
        show();
        PanelInput::click(name, within);
    }

    // The calls the controller received once the queued forwarders ran.
    std::vector<std::string> calls() {
        settle();
        std::vector<std::string> out;
        for (const auto& call : actions->calls) {
            if (call != "setTrayHeight") out.push_back(call);
        }
        return out;
    }
};

}  // namespace telvane::test
