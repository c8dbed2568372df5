/*
 * Joins a shelf item's coloured runs into one plain string.
 */
#include "TelvaneCore/Model/PipShelfItem.h"

namespace telvane {

std::string PipShelfItem::text() const {
    std::string out;
    for (const auto& run : runs) out += run.text;
    return out;
}

}  // namespace telvane
