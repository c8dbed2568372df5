#pragma once

#include <QFont>
#include <QObject>
#include <QVariantMap>

#include "TelvaneCore/Tray/TrayStyle.h"

namespace telvane {

// The panel's style and palette as QML reads them: every field of the
// current style (the chosen layout's preset in the current theme's colours)
// and every colour of the palette, by the field's name. Colours are QColors,
// types are QFonts, insets are maps of top, leading, bottom and trailing.
class PanelStyle : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap style READ style NOTIFY changed)
    Q_PROPERTY(QVariantMap palette READ palette NOTIFY changed)
    Q_PROPERTY(bool paper READ paper NOTIFY changed)

public:
    explicit PanelStyle(QObject* parent = nullptr);

    // Announced only when the style or the palette differs.
    void update(const TrayStyle& style, const ThemePalette& palette);

    const TrayStyle& trayStyle() const { return style_; }
    const ThemePalette& themePalette() const { return palette_; }
    QVariantMap style() const { return styleMap_; }
    QVariantMap palette() const { return paletteMap_; }
    bool paper() const { return palette_.theme == ColorTheme::paper; }

    // The font of a kind of panel text; the pixel face falls back to a
    // monospaced one where it did not register.
    static QFont font(const TrayType& type);
    // The whole-number scale a type of the pixel face draws at (its size in
    // steps of 8 points); 0 for the other faces.
    static int pixelScale(const TrayType& type);
    // The pixel face at a whole-number scale: 8 points a step.
    Q_INVOKABLE static QFont pixelFont(int scale);

signals:
    void changed();

private:
    TrayStyle style_;
    ThemePalette palette_;
    QVariantMap styleMap_;
    QVariantMap paletteMap_;
};

}  // namespace telvane
