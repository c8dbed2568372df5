/*
 * Parses the chat view-switch script's messages into one of three report forms. parse takes the
 * text out of a JSON body; viewReportFromText checks the "chat:view:" prefix, splits the rest and
 * chooses the form by the first word and the exact part count. Every word is checked against a
 * closed set, and view names must be accepted by enumFromText.
 */
#include "TelvaneCore/Player/ChatViewReport.h"

#include <array>

#include "TelvaneCore/Player/PageMessageFields.h"

namespace telvane {

namespace {

constexpr std::string_view viewReportPrefix = "chat:view:";

// A plain linear comparison; the sets hold three or four words.
bool isOneOf(std::string_view word, std::initializer_list<std::string_view> set) {
    for (const auto w : set) {
        if (w == word) return true;
    }
    return false;
}

bool isHow(std::string_view how) { return isOneOf(how, {"cont", "index", "-"}); }

std::optional<ChatViewReport> viewReportFromText(std::string_view body) {
    // Without the exact prefix, the text is not a view report.
    if (!body.starts_with(viewReportPrefix)) return std::nullopt;
    const auto parts = PageMessageFields::split(body.substr(viewReportPrefix.size()));
    const auto& kind = parts.front();
    // Example: "switched:<view>:cont:landed:850" has five parts and gives Switched with ms 850; a
    // non-integer ms rejects the report.
    if (kind == "switched" && parts.size() == 5) {
        const auto view = enumFromText<ChatView>(parts[1]);
        const auto ms = PageMessageFields::integer(parts[4]);
        if (!view || !isHow(parts[2]) || !isOneOf(parts[3], {"landed", "failed", "timeout"}) || !ms)
            return std::nullopt;
        return ChatViewReport{ChatViewReport::Switched{*view, std::string(parts[2]), std::string(parts[3]), *ms}};
    }
    // In this form the reason comes before the view, so the view is at index 2, not 1.
    if (kind == "skipped" && parts.size() == 4) {
        const auto view = enumFromText<ChatView>(parts[2]);
        if (!isOneOf(parts[1], {"already", "no-selector", "no-selection", "error"}) || !view || !isHow(parts[3]))
            return std::nullopt;
        return ChatViewReport{ChatViewReport::Skipped{std::string(parts[1]), *view, std::string(parts[3])}};
    }
    // Only view and how follow "user".
    if (kind == "user" && parts.size() == 3) {
        const auto view = enumFromText<ChatView>(parts[1]);
        if (!view || !isHow(parts[2])) return std::nullopt;
        return ChatViewReport{ChatViewReport::UserChose{*view, std::string(parts[2])}};
    }
    // An unknown kind, or a known kind with the wrong number of parts, gives nothing.
    return std::nullopt;
}

}  // namespace

std::optional<ChatViewReport> ChatViewReport::parse(const Json& body) {
    const auto text = PageMessageFields::text(body);
    if (!text) return std::nullopt;
    return viewReportFromText(*text);
}

}  // namespace telvane
