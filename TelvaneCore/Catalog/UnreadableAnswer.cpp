/*
 * Sorts an answer the site's JSON readers could not open into why it failed. ofJSON tries the
 * whole answer; ofPage tries the data each page marker assigns. Only when nothing opens does
 * kindOf look at the bytes: it skips a byte order mark, then checks for gzip, a leading '<', or
 * brackets nested past the reader's depth. reason names the kind, error wraps that text as a parse
 * error, and note hands that error to the request failure log.
 */
#include "TelvaneCore/Catalog/UnreadableAnswer.h"

#include <string>

#include "TelvaneCore/Catalog/CatalogTransport.h"
#include "TelvaneCore/Parsing/SiteJSON.h"
#include "TelvaneCore/Support/PageText.h"

namespace telvane {

namespace {

// The markers after which a page of the site assigns its data.
constexpr std::string_view dataMarkers[] = {"ytInitialData = ", "ytInitialPlayerResponse = "};

// Whether brackets outside strings nest deeper than `limit`.
bool nestsDeeperThan(std::string_view text, std::size_t limit) {
    // Counts bracket depth outside strings only, tracking escapes so that \" does not end a
    // string. For {"a":"[["} with limit 1, the '{' makes depth 1 and the brackets inside the
    // string are skipped, so the answer is false.
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '{':
            case '[':
                // Returns at the first bracket past the limit without scanning the rest.
                if (++depth > limit) return true;
                break;
            case '}':
            case ']':
                // A stray closer leaves depth at zero rather than wrapping, so "]]{" still counts
                // its '{' as depth 1.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return false;
}

// What bytes that did not open are.
UnreadableAnswer::Kind kindOf(std::string_view bytes) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(byteOrderMark)) bytes.remove_prefix(byteOrderMark.size());
    // gzip's magic; a page read as text keeps its first byte and has a
    // replacement character for the second.
    if (bytes.starts_with("\x1F\x8B") || bytes.starts_with("\x1F\xEF\xBF\xBD"))
        return UnreadableAnswer::Kind::compressed;
    const std::size_t start = bytes.find_first_not_of(" \t\r\n");
    // Empty or all-whitespace bytes, even after the mark is stripped, are other; this also keeps
    // the front() calls below from reading an empty view.
    if (start == std::string_view::npos) return UnreadableAnswer::Kind::other;
    bytes.remove_prefix(start);
    if (bytes.front() == '<') return UnreadableAnswer::Kind::htmlPage;
    if ((bytes.front() == '{' || bytes.front() == '[') && nestsDeeperThan(bytes, sitejson::maxDocumentDepth))
        return UnreadableAnswer::Kind::tooDeep;
    return UnreadableAnswer::Kind::other;
}

}  // namespace

std::optional<UnreadableAnswer> UnreadableAnswer::ofJSON(std::string_view answer) {
    // Any answer that opens is not unreadable, whatever it looks like.
    if (sitejson::Document::open(answer)) return std::nullopt;
    return UnreadableAnswer{kindOf(answer)};
}

std::optional<UnreadableAnswer> UnreadableAnswer::ofPage(std::string_view page) {
    bool carriesData = false;
    // Markers are tried in order; data that opens under either one makes the whole page readable,
    // even if the other marker's data does not.
    for (const std::string_view marker : dataMarkers) {
        const auto data = PageText::jsonObject(marker, page);
        if (!data) continue;
        if (sitejson::Document::open(*data)) return std::nullopt;
        carriesData = true;
        // Data nested too deep is reported at once, before the next marker is tried.
        if (kindOf(*data) == Kind::tooDeep) return UnreadableAnswer{Kind::tooDeep};
    }
    // The page did carry data that failed to open, so the page's own shape, such as a leading '<',
    // is not the reason.
    if (carriesData) return UnreadableAnswer{Kind::other};
    // No marker matched, so the page itself is classified; an HTML page without the data comes out
    // as htmlPage.
    return UnreadableAnswer{kindOf(page)};
}

std::string_view UnreadableAnswer::reason() const {
    switch (kind) {
        case Kind::htmlPage: return "an HTML page without the site's data";
        case Kind::compressed: return "compressed bytes that were never unpacked";
        case Kind::tooDeep: return "JSON nested too deep to read";
        case Kind::other: break;
    }
    return "an answer that is not the site's data";
}

TelvaneError UnreadableAnswer::error() const { return TelvaneError::parse(std::string(reason())); }

void UnreadableAnswer::note() const { RequestFailureLog::note(RequestError(error())); }

}  // namespace telvane
