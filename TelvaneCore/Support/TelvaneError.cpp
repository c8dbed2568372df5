/*
 * Turns a TelvaneError into a readable line: handle and network errors get a prefix, parse errors
 * keep their own text, and the two kinds without text get fixed wording.
 */
#include "TelvaneCore/Support/TelvaneError.h"

namespace telvane {

std::string describe(const TelvaneError& error) {
    switch (error.kind) {
        case TelvaneError::Kind::invalidHandle: return "invalid channel: " + error.text;
        case TelvaneError::Kind::network: return "network: " + error.text;
        case TelvaneError::Kind::parse: return error.text;
        case TelvaneError::Kind::missingVideo: return "video not found";
        case TelvaneError::Kind::probeUnavailable: return "no usable answer from the site";
    }
    return error.text;
}

}  // namespace telvane
