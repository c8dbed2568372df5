/*
 * Holds one process-wide copy of the shown menu model's schedule clock and signals only when it
 * changes.
 */
#include "TelvaneUI/Tray/ScheduleClockBox.h"

namespace telvane {

ScheduleClockBox& ScheduleClockBox::shared() {
    static auto* box = new ScheduleClockBox;
    return *box;
}

void ScheduleClockBox::update(const MenuModel& model) {
    if (clock_ == model.scheduleClock) return;
    clock_ = model.scheduleClock;
    emit clockChanged();
}

}  // namespace telvane
