/*
 * Draws the like heart from the page's last report unless the viewer liked from the window. A
 * click is taken only on an outlined heart.
 */
#include "TelvaneCore/Player/PipLikeControl.h"

namespace telvane {

PipLikeDisplay PipLikeControl::display() const {
    if (phase == Phase::liked) return PipLikeDisplay::filled;
    switch (report) {
        case PipLike::on: return PipLikeDisplay::filled;
        case PipLike::off: return PipLikeDisplay::outlined;
        case PipLike::unknown:
        case PipLike::unavailable: return PipLikeDisplay::hidden;
    }
    return PipLikeDisplay::hidden;
}

void PipLikeControl::received(PipLike like) {
    report = like;
    // Only an `off` report resets the phase; after a local like, any other report leaves the heart
    // filled.
    if (like == PipLike::off) phase = Phase::watching;
}

bool PipLikeControl::clicked() {
    if (!acceptsClick()) return false;
    phase = Phase::liked;
    return true;
}

}  // namespace telvane
