#pragma once

#include <QColor>
#include <QToolButton>

#include "TelvaneCore/Saves/SaveChip.h"

namespace telvane {

// A video's save button: draws a SaveChipLook (its symbol, its help as the
// tooltip and, while saving, a ring of the progress so far). What the look
// is comes from SaveChip; the button decides nothing. Shown only in a build
// whose save feature is on.
class SaveChipButton : public QToolButton {
    Q_OBJECT

public:
    static constexpr int side = 22;

    explicit SaveChipButton(QColor tint, QWidget* parent = nullptr);

    void setLook(const SaveChipLook& look);
    const SaveChipLook& look() const { return look_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor tint_;
    SaveChipLook look_;
};

}  // namespace telvane
