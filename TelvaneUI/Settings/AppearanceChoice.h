#pragma once

#include <QAbstractButton>

#include "TelvaneUI/Settings/SwatchView.h"

class QLabel;

namespace telvane {

// One selectable card of the Appearance pane: a miniature, its title and,
// for the layout and bar grids, a "Coming soon" mark and a blurb of at most
// two lines; for a theme chip the title alone, centred, in caption size. The
// whole card is the button; a card that cannot be picked is disabled and
// faint. What it shows comes from AppearancePaneText.
class AppearanceChoice final : public QAbstractButton {
    Q_OBJECT

public:
    enum class Look { card, chip };

    AppearanceChoice(Look look, const QString& title, std::vector<SwatchView::Shapes> swatch,
                     QWidget* parent = nullptr);

    void setBlurb(const QString& blurb);
    void setBuilt(bool built);
    void setSelected(bool selected);
    void setSwatch(std::vector<SwatchView::Shapes> swatch);
    // "Selected", "Coming soon" or nothing, as accessibility reads it.
    void setAccessibleValue(const QString& value);

    bool isSelected() const { return swatch_->selected(); }
    QString accessibleValue() const { return accessibleDescription(); }
    SwatchView* swatch() const { return swatch_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fade();

    Look look_;
    SwatchView* swatch_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* soon_ = nullptr;
    QLabel* blurb_ = nullptr;
};

}  // namespace telvane
