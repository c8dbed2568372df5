/*
 * Log lines for the tolerant decoder: a file that is not a JSON object, and a file with entries
 * skipped.
 */
#include "TelvaneCore/Store/TolerantDecode.h"

#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

void TolerantDecode::detail::logUnreadable(std::string_view file) {
    TelLog::store().error("{}: unreadable, starting empty", file);
}

void TolerantDecode::detail::logSkipped(std::string_view file, long skipped, long kept) {
    // One skipped reads "entry", any other count "entries".
    TelLog::store().error("{}: skipped {} unreadable entr{}, kept {}", file, skipped, skipped == 1 ? "y" : "ies", kept);
}

}  // namespace telvane
