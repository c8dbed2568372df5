/*
 * Parses the live-chat page's heartbeat text into a ChatHeartbeat and formats one as a log line.
 * parse takes the text out of a JSON body with PageMessageFields, and heartbeatFromText splits it
 * into exactly 15 positional fields. Each field must be "name=value" with the name expected at its
 * position. The struct is filled only after every field has passed its check, so a message that is
 * partly valid yields nothing.
 */
#include "TelvaneCore/Player/ChatHeartbeat.h"

#include <array>

#include <fmt/format.h>

#include "TelvaneCore/Player/PageMessageFields.h"

namespace telvane {

namespace {

// The value after "<name>=" when the field begins so.
std::optional<std::string_view> heartbeatValue(std::string_view field, std::string_view name) {
    // For name "items": "items=42" gives "42", "items=" gives "", and both "items" and "itemsX=1"
    // give nothing.
    if (!field.starts_with(name) || field.size() == name.size() || field[name.size()] != '=') return std::nullopt;
    return field.substr(name.size() + 1);
}

// Only these exact lower-case words count; "1" or "True" give nothing.
std::optional<bool> trueOrFalse(std::string_view value) {
    if (value == "true") return true;
    if (value == "false") return false;
    return std::nullopt;
}

// The characters a URI-component encoding leaves, and its "%".
bool isEncodedIdCharacter(char c) {
    // ASCII letters and digits, plus the marks a URI-component encoding leaves unescaped and the
    // "%" of its escapes; any other byte fails.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-_.!~*'()%").find(c) != std::string_view::npos;
}

// Includes the leading "hb" and the visibility word.
constexpr std::size_t heartbeatPieces = 15;
constexpr std::size_t longestLast = 96;

std::optional<ChatHeartbeat> heartbeatFromText(std::string_view body) {
    namespace F = PageMessageFields;
    // Fields come from PageMessageFields::split, so how they are separated is decided there.
    const auto pieces = F::split(body);
    // The count must match exactly, so one field too many or too few rejects the whole message.
    if (pieces.size() != heartbeatPieces || pieces[0] != "hb") return std::nullopt;
    ChatHeartbeat beat;
    beat.visibility = std::string(pieces[1]);
    if (beat.visibility != "visible" && beat.visibility != "hidden" && beat.visibility != "prerender")
        return std::nullopt;

    // Each helper reads the field at a fixed position and requires its name there, so fields out
    // of order fail.
    const auto value = [&](std::size_t at, std::string_view name) { return heartbeatValue(pieces[at], name); };
    const auto word = [&](std::size_t at, std::string_view name) -> std::optional<bool> {
        const auto v = value(at, name);
        return v ? trueOrFalse(*v) : std::nullopt;
    };
    // The value rules differ: word accepts only "true"/"false", flag uses PageMessageFields::flag,
    // and number uses PageMessageFields::integer.
    const auto flag = [&](std::size_t at, std::string_view name) -> std::optional<bool> {
        const auto v = value(at, name);
        return v ? F::flag(*v) : std::nullopt;
    };
    const auto number = [&](std::size_t at, std::string_view name) -> std::optional<std::int64_t> {
        const auto v = value(at, name);
        return v ? F::integer(*v) : std::nullopt;
    };

    const auto hidden = word(2, "hidden");
    const auto focus = word(3, "focus");
    const auto items = number(4, "items");
    const auto fromBottom = number(5, "fromBottom");
    const auto last = value(6, "last");
    const auto lastChangeAge = number(7, "lastChangeAge");
    const auto err = flag(8, "err");
    const auto poll = number(9, "poll");
    const auto raf = number(10, "raf");
    const auto showMore = flag(11, "showMore");
    const auto typing = flag(12, "typing");
    const auto scrolled = number(13, "scrolled");
    const auto mode = value(14, "mode");
    // Any one of the thirteen failing rejects the message.
    if (!hidden || !focus || !items || !fromBottom || !last || !lastChangeAge || !err || !poll || !raf || !showMore ||
        !typing || !scrolled || !mode)
        return std::nullopt;
    if (*mode != "top" && *mode != "live" && *mode != "-") return std::nullopt;
    // An id of 97 characters is rejected, and an empty one is allowed.
    if (last->size() > longestLast) return std::nullopt;
    for (const char c : *last) {
        if (!isEncodedIdCharacter(c)) return std::nullopt;
    }

    // Only reached when every check passed, so no partly filled heartbeat ever escapes.
    beat.hidden = *hidden;
    beat.focus = *focus;
    beat.items = *items;
    beat.fromBottom = *fromBottom;
    beat.last = std::string(*last);
    beat.lastChangeAge = *lastChangeAge;
    beat.err = *err;
    beat.poll = *poll;
    beat.raf = *raf;
    beat.showMore = *showMore;
    beat.typing = *typing;
    beat.scrolled = *scrolled;
    beat.mode = std::string(*mode);
    return beat;
}

}  // namespace

// A body that is not a text gives nothing.
std::optional<ChatHeartbeat> ChatHeartbeat::parse(const Json& body) {
    const auto text = PageMessageFields::text(body);
    if (!text) return std::nullopt;
    return heartbeatFromText(*text);
}

// An empty last shows as "-", err, showMore and typing show as 0 or 1, and hidden shows as true or
// false; visibility and focus are left out.
std::string ChatHeartbeat::summary() const {
    return fmt::format(
        "items={} last={} lastChange={}s poll={}s raf={} err={} showMore={} typing={} scrolled={}s mode={} "
        "hidden={} fromBottom={}",
        items, last.empty() ? std::string_view("-") : std::string_view(last), lastChangeAge, poll, raf, err ? 1 : 0,
        showMore ? 1 : 0, typing ? 1 : 0, scrolled, mode, hidden ? "true" : "false", fromBottom);
}

}  // namespace telvane
