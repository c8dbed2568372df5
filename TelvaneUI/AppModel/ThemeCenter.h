#pragma once

#include <QObject>

#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// The colour palette every view draws with: one shared object; setting a
// different palette redraws every view that observes it.
class ThemeCenter : public QObject {
    Q_OBJECT

public:
    static ThemeCenter& shared();

    const ThemePalette& palette() const { return palette_; }
    // Announced only when it differs.
    void setPalette(const ThemePalette& palette);

signals:
    void paletteChanged();

private:
    ThemePalette palette_ = ThemePalette::ember;
};

}  // namespace telvane
