/*
 * Stores the last poll tick's time and announces every set, even an unchanged one.
 */
#include "TelvaneUI/AppModel/PollStatus.h"

namespace telvane {

void PollStatus::setLastTickAt(std::optional<Date> value) {
    lastTickAt_ = value;
    emit lastTickAtChanged();
}

}  // namespace telvane
