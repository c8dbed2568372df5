#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "TelvaneCore/Settings/AppearanceSwatches.h"

namespace telvane {

// A miniature of the Appearance pane: the shapes the core lays out for its
// size, side by side when it shows more than one, clipped to a rounded
// rectangle and outlined inside it, amber when chosen. Clicks pass through
// to the card that holds it.
class SwatchView final : public QWidget {
    Q_OBJECT

public:
    using Shapes = std::function<std::vector<AppearanceSwatches::Shape>(double width, double height)>;

    SwatchView(std::vector<Shapes> parts, int height, QWidget* parent = nullptr);

    void setParts(std::vector<Shapes> parts);
    void setSelected(bool selected);
    bool selected() const { return selected_; }
    QSize sizeHint() const override { return {120, height_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Shapes> parts_;
    int height_;
    bool selected_ = false;
};

}  // namespace telvane
