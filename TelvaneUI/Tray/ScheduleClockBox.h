#pragma once

#include <optional>

#include <QObject>

#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/MenuModel.h"

namespace telvane {

// The build time of the menu model now shown, which countdown texts are
// worked out against: one shared object, announced only on a change.
class ScheduleClockBox : public QObject {
    Q_OBJECT

public:
    static ScheduleClockBox& shared();

    std::optional<Date> clock() const { return clock_; }
    void update(const MenuModel& model);

signals:
    void clockChanged();

private:
    std::optional<Date> clock_;
};

}  // namespace telvane
