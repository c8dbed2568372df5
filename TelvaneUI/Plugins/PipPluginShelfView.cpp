/*
 * The widget that fills the shelf's window holds a ShelfStripModel and a ShelfStripView over it,
 * both its children. The strip is kept at the view's full size. update and setThemePalette write
 * only the fields that differ from the model's, and the palette follows ThemeCenter's
 * paletteChanged signal.
 */
#include "TelvaneUI/Plugins/PipPluginShelfView.h"

#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Plugins/ShelfStripModel.h"
#include "TelvaneUI/Plugins/ShelfStripView.h"

namespace telvane {

PipPluginShelfView::PipPluginShelfView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shelf.view"));
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(frame);
    // The model starts from the palette current at construction.
    model_ = new ShelfStripModel(ThemeCenter::shared().palette(), this);
    strip_ = new ShelfStripView(*model_, this);
    strip_->setGeometry(rect());
    // Later palettes only: the current one is in the model already.
    connect(&ThemeCenter::shared(), &ThemeCenter::paletteChanged, this,
            [this] { setThemePalette(ThemeCenter::shared().palette()); });
}

PipPluginShelfView::~PipPluginShelfView() = default;

void PipPluginShelfView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // After every resize the strip again covers the whole view.
    strip_->setGeometry(rect());
}

void PipPluginShelfView::update(const std::vector<ShelfPill>& pills, PipShelf::SizeClass size,
                                const std::optional<std::string>& help) {
    // Each field is compared on its own, so a call with unchanged values writes nothing to the
    // model.
    if (model_->pills() != pills) model_->setPills(pills);
    if (model_->sizeClass() != size) model_->setSizeClass(size);
    if (model_->statsHelp() != help) model_->setStatsHelp(help);
}

void PipPluginShelfView::setThemePalette(const ThemePalette& palette) {
    // A palette equal to the model's is not written again.
    if (model_->palette() != palette) model_->setPalette(palette);
}

}  // namespace telvane
