/*
 * Builds the footer's version label from two keys of build information: read turns each key into
 * trimmed text, buildLabel shortens a date-stamped build number, and versionLabel joins them
 * behind a "v" prefix.
 */
#include "TelvaneCore/Support/AppIdentity.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "TelvaneCore/Support/Text.h"

namespace telvane::AppIdentity {

namespace {

// Strings are trimmed, integers and floats printed; a missing key, another type or a non-object
// gives empty text.
std::string read(const Json* info, const char* key) {
    if (info == nullptr || !info->is_object()) return {};
    const auto it = info->find(key);
    if (it == info->end()) return {};
    if (it->is_string()) return text::trimmed(it->get_ref<const std::string&>());
    if (it->is_number_integer()) return it->dump();
    if (it->is_number_float()) return fmt::format("{}", it->get<double>());
    return {};
}

bool allDigits(std::string_view s) {
    // Numeric characters beyond ASCII count too.
    for (std::size_t pos = 0; pos < s.size();) {
        // nextCodePoint advances `pos`; an empty string passes.
        if (!text::isNumber(text::nextCodePoint(s, pos))) return false;
    }
    return true;
}

std::size_t characterCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < s.size(); ++n) text::nextCodePoint(s, pos);
    return n;
}

// The first `n` characters' bytes.
std::size_t prefixBytes(std::string_view s, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n && pos < s.size(); ++i) text::nextCodePoint(s, pos);
    return pos;
}

// "20250314.0931" splits into "20250314" and "0931"; eight digits lose the century and four-digit
// minutes follow, giving "250314.0931". A first piece not six or eight digits returns the build as
// it is.
std::string buildLabel(const std::string& build, const std::string& shortVersion) {
    if (build.empty() || build == shortVersion) return {};
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Going to `size` inclusive keeps the piece after the last dot; npos is clamped, and empty
    // pieces between dots are dropped.
    while (start <= build.size()) {
        const std::size_t dot = std::min(build.find('.', start), build.size());
        if (dot > start) pieces.push_back(build.substr(start, dot - start));
        start = dot + 1;
    }
    std::string first = pieces.empty() ? build : pieces.front();
    const std::size_t length = characterCount(first);
    if ((length != 6 && length != 8) || !allDigits(first)) return build;
    std::string suffix;
    if (pieces.size() > 1) {
        // Only the first four characters count: "093105" gives ".0931", "09" gives no suffix.
        const std::string minutes = pieces[1].substr(0, prefixBytes(pieces[1], 4));
        if (characterCount(minutes) == 4 && allDigits(minutes)) suffix = "." + minutes;
    }
    if (length == 8) first = first.substr(prefixBytes(first, 2));
    return first + suffix;
}

}  // namespace

std::string versionLabel(const Json* info) {
    std::string shortVersion = read(info, "CFBundleShortVersionString");
    const std::string build = read(info, "CFBundleVersion");
    std::string head;
    if (!shortVersion.empty()) {
        // "1.4.2" and "v1.4.2" both become "v1.4.2".
        head = "v" + (shortVersion.starts_with('v') ? shortVersion.substr(1) : shortVersion);
    } else if (build.empty()) {
        return "dev";
    }
    const std::string label = buildLabel(build, shortVersion);
    // A build equal to the short version gives no label, so "1.4.2" with build "1.4.2" is just
    // "v1.4.2".
    if (!head.empty()) return label.empty() ? head : head + "/" + label;
    return label.empty() ? "dev" : label;
}

}  // namespace telvane::AppIdentity
