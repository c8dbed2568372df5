#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/PipShelf.h"
#include "TelvaneCore/Model/ShelfPill.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// What the shelf's strip shows: its pills, their size class, the colours,
// the statistics pill's help and what a click on the clock does. Each
// setter announces its write; the shelf view writes only what changed.
class ShelfStripModel final : public QObject {
    Q_OBJECT

public:
    explicit ShelfStripModel(const ThemePalette& palette, QObject* parent = nullptr)
        : QObject(parent), palette_(palette) {}

    const std::vector<ShelfPill>& pills() const { return pills_; }
    PipShelf::SizeClass sizeClass() const { return sizeClass_; }
    const ThemePalette& palette() const { return palette_; }
    const std::optional<std::string>& statsHelp() const { return statsHelp_; }

    void setPills(std::vector<ShelfPill> pills) {
        pills_ = std::move(pills);
        emit changed();
    }
    void setSizeClass(PipShelf::SizeClass size) {
        sizeClass_ = size;
        emit changed();
    }
    void setPalette(const ThemePalette& palette) {
        palette_ = palette;
        emit changed();
    }
    void setStatsHelp(std::optional<std::string> help) {
        statsHelp_ = std::move(help);
        emit changed();
    }

    // Not shown: no announcement.
    std::function<void()> onClockClick;

signals:
    void changed();

private:
    std::vector<ShelfPill> pills_;
    PipShelf::SizeClass sizeClass_ = PipShelf::SizeClass::regular;
    ThemePalette palette_;
    std::optional<std::string> statsHelp_;
};

}  // namespace telvane
