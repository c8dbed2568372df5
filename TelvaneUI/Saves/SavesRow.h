#pragma once

#include <functional>

#include <QWidget>

#include "TelvaneCore/Saves/SavedFiles.h"

class QToolButton;

namespace telvane {

class DayMonthFormat;

// One saved file in the saved-videos list: its title and detail line, and
// three icon buttons that call back (play, show in its folder, move to the
// Trash). Play is enabled only for files the player can open.
class SavesRow : public QWidget {
    Q_OBJECT

public:
    SavesRow(const SavedFiles::Row& row, const DayMonthFormat& dayMonth, const QColor& tint, QWidget* parent = nullptr);

    std::function<void()> onPlay;
    std::function<void()> onReveal;
    std::function<void()> onTrash;

    const SavedFiles::Row& row() const { return row_; }
    bool canPlay() const { return canPlay_; }
    QToolButton* playButton() const { return play_; }

private:
    SavedFiles::Row row_;
    bool canPlay_ = false;
    QToolButton* play_ = nullptr;
};

}  // namespace telvane
