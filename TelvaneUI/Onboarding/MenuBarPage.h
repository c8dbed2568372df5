#pragma once

#include <functional>

#include <QImage>
#include <QWidget>

#include "TelvaneCore/Tray/ThemePalette.h"

class QLabel;

namespace telvane {

class OnboardingCard;
class OnboardingGlyph;
class OnboardingHeader;

// The page that shows where the program lives once setup closes: a drawn
// desktop panel with the status icon in its tray and an arrow at it, a
// header, and a card of four things to find later in Settings. It reads
// nothing and changes nothing.
class MenuBarPage : public QWidget {
    Q_OBJECT

public:
    // The status icon for a dark or light look, `pixels` square; none: no icon.
    using StatusIconImage = std::function<QImage(bool dark, int pixels)>;

    explicit MenuBarPage(StatusIconImage statusIcon, QWidget* parent = nullptr);

    void applyPalette(const ThemePalette& palette);
    QWidget* sketch() const { return sketch_; }
    const QList<QLabel*>& hintLabels() const { return hints_; }

private:
    QWidget* sketch_ = nullptr;
    OnboardingHeader* header_ = nullptr;
    OnboardingCard* card_ = nullptr;
    QLabel* heading_ = nullptr;
    QList<QLabel*> hints_;
    QList<OnboardingGlyph*> hintSymbols_;
};

}  // namespace telvane
