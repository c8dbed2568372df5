#pragma once

// A whole panel in a chosen layout and theme over stand-in pictures, for
// the quiet and tidy layouts' tests: its items found by object name, the
// pointer moved over them, and their frames in the panel.

#include <QQuickItem>
#include <QRectF>

#include <memory>
#include <string>
#include <vector>

#include "CardFixture.h"
#include "PanelRig.h"
#include "TelvaneUI/Panel/MutedPicture.h"
#include "TelvaneUI/Support/PixelText.h"

namespace telvane::test {

struct LayoutPanel : PanelInput {
    AppModel model{telvane::testing::kT0};
    std::shared_ptr<CardActions> actions = std::make_shared<CardActions>();
    StandInPictures pictures;
    std::unique_ptr<PanelHost> host;

    LayoutPanel(const std::vector<MenuSection>& sections, TrayLayout layout, ColorTheme theme = ColorTheme::ember,
                const std::vector<ChannelGroup>& groups = {}) {
        PixelText::registerFont();
        model.setActions(actions);
        model.setTrayScreenHeight(1000);
        if (!groups.empty()) model.setGroups(groups);
        AppSettings settings = model.settings();
        settings.trayLayout = layout;
        settings.colorTheme = theme;
        model.setSettings(settings);
        std::vector<ChannelStatus> rows;
        for (const auto& section : sections) rows.insert(rows.end(), section.rows.begin(), section.rows.end());
        model.setMenu(MenuModel(StreamPhase::live, rows, "", sections, telvane::testing::kT0));
        host = std::make_unique<PanelHost>(
            model, [] { return telvane::testing::kT0; }, PanelHost::Pictures{pictures.loader(), nullptr});
        EXPECT_TRUE(host->errors().isEmpty()) << host->errors().toStdString();
        view = host->widget();
        show();
    }

    PopoverModel& popover() const { return *host->popover(); }

    void show() {
        view->resize(420, static_cast<int>(std::max(220.0, popover().fittedHeight())));
        view->show();
        settle();
        // Every picture asked for has come (the stand-in answers at once).
        telvane::test::settle([&] { return !loadingImages(view->rootObject()); });
        settle();
        // A muted picture is grabbed a frame later; a grab the window never
        // rendered would outlive it.
        telvane::test::settle([&] { return !waitingForMutedPicture(view->rootObject()); });
    }

    static bool waitingForMutedPicture(QQuickItem* from) {
        if (from == nullptr || !from->isVisible()) return false;
        if (auto* muted = qobject_cast<MutedPicture*>(from); muted != nullptr && muted->picture().isNull()) return true;
        const auto children = from->childItems();
        return std::any_of(children.begin(), children.end(), [](QQuickItem* c) { return waitingForMutedPicture(c); });
    }

    static bool loadingImages(QObject* root) {
        const auto objects = root->findChildren<QObject*>();
        return std::any_of(objects.begin(), objects.end(), [](QObject* object) {
            return QByteArray(object->metaObject()->className()) == "QQuickImage" &&
                   object->property("status").toInt() == 2;  // Image.Loading
        });
    }

    // The pointer moves to `at` with no button down, or leaves the panel.
    void hover(QPointF at) const {
        mouse(QEvent::MouseMove, at, Qt::NoButton);
        settle();
    }
    void leave() const { hover({-50, -50}); }

    // Every visible item with this object name.
    std::vector<QQuickItem*> all(const QString& name) const {
        std::vector<QQuickItem*> out;
        collect(view->rootObject(), name, out);
        return out;
    }
    static void collect(QQuickItem* from, const QString& name, std::vector<QQuickItem*>& out) {
        if (from == nullptr || !from->isVisible()) return;
        if (from->objectName() == name) out.push_back(from);
        for (QQuickItem* child : from->childItems()) collect(child, name, out);
    }

    static QRectF frame(const QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    // Shown: visible and not faded out, here or above.
    static bool shown(const QQuickItem* item) {
        for (const QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
            if (!at->isVisible() || at->opacity() == 0) return false;
        }
        return true;
    }

    // The first visible item whose text (or title) reads `text`.
    QQuickItem* withText(const QString& text, QQuickItem* from = nullptr) const {
        if (from == nullptr) from = view->rootObject();
        if (from == nullptr || !from->isVisible()) return nullptr;
        if (from->property("text").toString() == text || from->property("title").toString() == text) return from;
        for (QQuickItem* child : from->childItems()) {
            if (QQuickItem* found = withText(text, child)) return found;
        }
        return nullptr;
    }

    QPointF centreOf(const QQuickItem* item) const { return frame(item).center(); }

    void clickAt(QPointF at) const {
        press(at);
        release(at);
        settle();
    }

    QString roleText(const std::string& groupId, int row, CardListModel::Role role) const {
        CardListModel* list = popover().sections()->cards(groupId);
        return list ? list->data(list->index(row), role).toString() : QString();
    }

    QString text(const QString& name) const {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
};

}  // namespace telvane::test
