/*
 * Turns the hardware-decode setting and the probe's answers into the codec tokens and patterns the
 * player page refuses, and encodes a list of strings as compact JSON.
 */
#include "TelvaneCore/Player/DecodePolicy.h"

#include "TelvaneCore/Support/Json.h"

namespace telvane::DecodePolicy {

// Example: hardware only, with AV1 in hardware but not VP9, gives vp09, vp9, vp09.02, vp9.2; the
// 10-bit VP9 tokens are added whenever hardware-only holds.
std::vector<std::string> codecRejects(bool hardwareOnly, bool av1HW, bool vp9HW) {
    std::vector<std::string> out;
    if (!hardwareOnly) return out;
    if (!av1HW) out.insert(out.end(), av1Tokens.begin(), av1Tokens.end());
    if (!vp9HW) out.insert(out.end(), vp9Tokens.begin(), vp9Tokens.end());
    out.insert(out.end(), vp9HDRTokens.begin(), vp9HDRTokens.end());
    return out;
}

// The 10-bit AV1 pattern is refused whenever hardware-only holds, whatever the probe said.
std::vector<std::string> rejectPatterns(bool hardwareOnly) {
    if (!hardwareOnly) return {};
    return {av1HDRPatterns.begin(), av1HDRPatterns.end()};
}

std::string rejectsJSON(const std::vector<std::string>& tokens) {
    if (tokens.empty()) return "[]";
    try {
        // No indentation gives compact output, and the strict handler throws on a string that is
        // not valid UTF-8.
        return Json(tokens).dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::exception&) {
        // A single bad token empties the whole list.
        return "[]";  // a text that is not UTF-8
    }
}

}  // namespace telvane::DecodePolicy
