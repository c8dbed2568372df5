#pragma once

#include <string>
#include <string_view>

#include <QAbstractButton>
#include <QPushButton>
#include <QWidget>

#include "TelvaneCore/Onboarding/OnboardingLook.h"
#include "TelvaneCore/Tray/ThemePalette.h"

class QBoxLayout;
class QLabel;
class QPainter;

namespace telvane {

// The building blocks every onboarding page shares. Each takes the palette
// it draws with from `applyPalette`; the tints come from OnboardingLook.

// A rounded button, primary (accent fill) or secondary (a faint wash); the
// whole face is clickable, and a ring shows keyboard focus.
class OnboardingButton : public QPushButton {
    Q_OBJECT
public:
    enum class Kind { primary, secondary };
    OnboardingButton(Kind kind, const QString& title, QWidget* parent = nullptr);
    void applyPalette(const ThemePalette& palette);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    ThemePalette palette_;
};

// A page's title and its optional message, wrapped within 480 points.
class OnboardingHeader : public QWidget {
    Q_OBJECT
public:
    OnboardingHeader(const QString& title, const QString& message, QWidget* parent = nullptr);
    void applyPalette(const ThemePalette& palette);
    QLabel* title() const { return title_; }
    QLabel* message() const { return message_; }

private:
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
};

// An on/off switch that stores nothing: it shows what it is told, and a
// press (click or space) asks for the other position through `flipped`.
class OnboardingSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit OnboardingSwitch(const QString& accessibleName, QWidget* parent = nullptr);
    void setOn(bool on);
    bool isOn() const { return on_; }
    void applyPalette(const ThemePalette& palette);
    QSize sizeHint() const override { return {38, 22}; }

signals:
    void flipped(bool wanted);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on_ = false;
    ThemePalette palette_;
};

// A rounded field behind a group of rows, and optionally a hairline border.
class OnboardingCard : public QWidget {
    Q_OBJECT
public:
    enum class Fill { card, list, search, sketchBar };
    OnboardingCard(Fill fill, double radius, QWidget* parent = nullptr);
    void applyPalette(const ThemePalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Fill fill_;
    double radius_;
    ThemePalette palette_;
};

// The large symbol at the head of a page: 72 × 72 on an accent wash.
class PageSymbol : public QWidget {
    Q_OBJECT
public:
    explicit PageSymbol(std::string_view name, QWidget* parent = nullptr);
    void applyPalette(const ThemePalette& palette);
    QSize sizeHint() const override { return {72, 72}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string name_;
    ThemePalette palette_;
};

// Draws the small symbols the onboarding pages name, in `colour`, fitted to `box`.
namespace OnboardingGlyphs {
void paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& colour);
}

// One of those symbols as a widget of `side` points, drawn `inset` points in from its edges.
class OnboardingGlyph : public QWidget {
    Q_OBJECT

public:
    OnboardingGlyph(std::string_view name, int side, int inset, const QColor& colour, QWidget* parent = nullptr);
    void setColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string name_;
    int inset_;
    QColor colour_;
};

// Adds the widget centred across the layout's width, so a widget of wrapping
// text gets the height its width needs.
void addCentred(QBoxLayout* layout, QWidget* widget);

// A label's (or a field's) text colour.
void paintLabel(QWidget* widget, const RGBAColor& colour);

// Fonts by point size and weight, as the pages set them.
QFont onboardingFont(double pointSize, QFont::Weight weight = QFont::Normal);

}  // namespace telvane
