#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "TelvaneCore/Model/PipShelf.h"
#include "TelvaneCore/Model/ShelfPill.h"
#include "TelvaneCore/Plugins/ShelfPillStyle.h"
#include "TelvaneCore/Tray/ThemePalette.h"

class QVariantAnimation;

namespace telvane {

// One pill of the plugin shelf: a capsule of the pill's items, each an
// optional live dot or sleep ring followed by its coloured runs. A ticker
// rolls a new line in from below; a pill that turns to fading pulses once;
// a change of emphasis cross-fades the capsule's colours. Sizes come from
// ShelfLayout::metrics, colours from ShelfPillStyle. The settings preview
// the plugins with it too, from a pill or a single item.
class ShelfPillView final : public QWidget {
    Q_OBJECT

public:
    ShelfPillView(ShelfPill pill, PipShelf::SizeClass size, const ThemePalette& palette, QWidget* parent = nullptr);
    // One item alone, in a pill of its plugin's kind.
    ShelfPillView(const PipShelfItem& item, PipShelf::SizeClass size, const ThemePalette& palette,
                  QWidget* parent = nullptr);
    ~ShelfPillView() override;

    const ShelfPill& pill() const { return pill_; }
    PipShelf::SizeClass sizeClass() const { return size_; }
    void setPill(const ShelfPill& pill);
    void setSizeClass(PipShelf::SizeClass size);
    void setThemePalette(const ThemePalette& palette);

    // The capsule's width with every item in full, and its height.
    QSize sizeHint() const override;
    // 1, or up to 1.06 during a pulse.
    double scale() const { return scale_; }
    bool rolling() const;
    bool pulsing() const;

    // A click anywhere on the capsule.
    std::function<void()> onClick;
    // Unset, the desktop's wish.
    std::function<bool()> reducesMotion;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool still() const;
    QFont textFont() const;
    double itemsWidth(const ShelfPill& pill) const;
    void paintItems(QPainter& painter, const ShelfPill& pill, double top, double right, double opacity) const;
    void pulse();
    void refreshAccessibleName();

    ShelfPill pill_;
    PipShelf::SizeClass size_;
    ThemePalette palette_;
    double scale_ = 1;
    std::optional<ShelfPill> rollingFrom_;
    double roll_ = 1;
    std::optional<ShelfPillStyle::Colors> colorsFrom_;
    double colorMix_ = 1;
    QPointer<QVariantAnimation> rollAnimation_;
    QPointer<QVariantAnimation> pulseAnimation_;
    QPointer<QVariantAnimation> colorAnimation_;
};

}  // namespace telvane
