#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

#include "TelvaneCore/Model/ShelfPill.h"

namespace telvane {

class ShelfPillView;
class ShelfStripModel;

// The pills in a row: statistics at the leading edge and the clock at the
// trailing edge at their own widths, the ticker stretched over what lies
// between; only the first pill of each kind shows. A pill that comes fades
// in and one that goes fades out while the others move to their places. In
// full screen the strip fills the band with the chrome colour and an inset.
class ShelfStripView final : public QWidget {
    Q_OBJECT

public:
    explicit ShelfStripView(ShelfStripModel& model, QWidget* parent = nullptr);

    // The view of a slot's pill; none while the slot is empty.
    ShelfPillView* pillView(ShelfPill::Kind kind) const;

    // Unset, the desktop's wish.
    std::function<bool()> reducesMotion;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();
    void layoutPills(bool animated);
    bool still() const;

    ShelfStripModel& model_;
    std::array<QPointer<ShelfPillView>, 3> views_;
};

}  // namespace telvane
