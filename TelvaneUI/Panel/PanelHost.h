#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QPointer>
#include <QString>

#include "TelvaneCore/Support/Date.h"

#include <QQuickWidget>

#include "TelvaneUI/Panel/PopoverModel.h"
#include "TelvaneUI/Panel/ThumbImageProvider.h"
#include "TelvaneUI/Support/PictureLoad.h"

namespace telvane {

class AppModel;
class TrayThumbCache;

// The panel's content: the QML root view over its PopoverModel, drawn by Qt
// Quick's software renderer (no GPU context for a small 2D list, and no GPU
// driver in memory all day).
class PanelHost {
public:
    // The renderer is chosen once per process, before the first Qt Quick window.
    static void useSoftwareRenderer();

    // Where the cards' thumbnails come from: the controller's picture loader
    // and the process's thumbnail cache. No cache: one of the host's own over
    // the loader; no loader: every picture fails (the cards keep their placeholders).
    struct Pictures {
        PictureLoader load;
        std::shared_ptr<TrayThumbCache> cache;
    };

    PanelHost(AppModel& model, std::function<Date()> clock, Pictures pictures = {}, QWidget* parent = nullptr);
    // A view nobody took in goes with the host.
    ~PanelHost();
    PanelHost(const PanelHost&) = delete;
    PanelHost& operator=(const PanelHost&) = delete;

    QQuickWidget* widget() const { return widget_; }
    PopoverModel* popover() const { return popover_; }
    const std::shared_ptr<TrayThumbCache>& thumbs() const { return thumbs_; }
    // Builds the QML root now; the first show does it otherwise.
    void load();
    // The root's load errors (loading it first), empty when it loaded.
    QString errors();

private:
    QPointer<QQuickWidget> widget_;
    QPointer<PopoverModel> popover_;
    std::shared_ptr<TrayThumbCache> thumbs_;
    std::shared_ptr<const std::atomic<int>> unansweredThumbs_;
    QPointer<ThumbImageProvider> thumbProvider_;  // the engine owns it
    PictureLoader load_;  // until the load hands it to the thumbnails
    QPointer<QObject> showWatch_;
    bool loaded_ = false;
};

}  // namespace telvane
