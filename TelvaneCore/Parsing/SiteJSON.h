#pragma once

// Typed reading of the site's JSON answers. Documents are parsed with
// simdjson into a read-only tree; members are read by the type they are
// expected to have, and a missing member reads like one of another type:
// absent. No coercion between types.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <simdjson.h>

namespace telvane::sitejson {

using Element = simdjson::dom::element;
using Object = simdjson::dom::object;
using Array = simdjson::dom::array;
using Value = std::optional<Element>;
using OptObject = std::optional<Object>;

// Deeper nesting than this fails the parse; walks over a tree stop at
// `maxWalkDepth`, far beyond anything the site sends (about 40 levels).
inline constexpr std::size_t maxDocumentDepth = 512;
inline constexpr int maxWalkDepth = 256;

// The bytes a reader is handed, and whether simdjson's padding past their
// end may be read: a std::string with that much spare capacity (the
// transport leaves it in the answers it receives) is parsed in place, any
// other text is copied first.
class Text {
public:
    Text(std::string_view bytes) : bytes_(bytes) {}  // NOLINT(google-explicit-constructor)
    Text(const char* bytes) : bytes_(bytes) {}       // NOLINT(google-explicit-constructor)
    Text(const std::string& bytes)                   // NOLINT(google-explicit-constructor)
        : bytes_(bytes), padded_(bytes.capacity() - bytes.size() >= simdjson::SIMDJSON_PADDING) {}

    std::string_view bytes() const { return bytes_; }
    bool padded() const { return padded_; }

private:
    std::string_view bytes_;
    bool padded_ = false;
};

// The spare capacity a string needs after its bytes to be read in place.
inline constexpr std::size_t readingPadding = simdjson::SIMDJSON_PADDING;

// One parsed answer. Elements and strings read from it live as long as it.
// Each document holds a parser of its own while it lives; parsers come from,
// and go back to, a small per-thread stock, so their buffers are allocated
// once and reused by the next document on that thread. Long texts (tabs,
// pages) are read with a parser that is freed afterwards.
class Document {
public:
    // Any JSON text; nothing when it does not parse. A leading byte-order
    // mark is skipped. When only values the tree cannot hold stand in the
    // way (see `repairedText`), the mended text is read instead. Padded text
    // (see Text) is read in place.
    [[nodiscard]] static std::optional<Document> open(Text text);

    Element root() const { return root_; }
    // The top level when it is an object.
    [[nodiscard]] std::optional<Object> rootObject() const;

private:
    struct ReturnParser {
        void operator()(simdjson::dom::parser* parser) const noexcept;
    };
    using Parser = std::unique_ptr<simdjson::dom::parser, ReturnParser>;

    [[nodiscard]] static std::optional<Document> parse(const char* data, std::size_t size, bool padded);
    [[nodiscard]] static Parser takeParser(std::size_t length);
    Parser parser_;
    Element root_;
};

// Frees the parsers this thread keeps for later documents (documents still
// open keep theirs until they go).
void releaseSpareParsers();
// The text capacity of the parsers this thread keeps for later documents.
std::size_t spareParserCapacity();

// A copy of JSON text mended where simdjson refuses what the site may send
// and a lenient reader accepts: numbers outside strings that no 64-bit
// integer or double holds become null (so the member reads as absent), lone
// surrogate escapes become \ufffd, and ill-formed UTF-8 becomes U+FFFD.
// Nothing when there was nothing to mend. The copy keeps simdjson's padding
// spare in its capacity.
[[nodiscard]] std::optional<std::string> repairedText(std::string_view json);

// Opens `bytes` and answers the top-level object, or nothing.
[[nodiscard]] std::optional<Object> objectRoot(const std::optional<Document>& doc);

// Typed views of a value.
[[nodiscard]] std::optional<Object> asObject(const Value& v);
std::optional<Array> asArray(const Value& v);
// An array whose every element is an object; one stray element spoils it.
[[nodiscard]] std::optional<Array> asObjectArray(const Value& v);
std::optional<std::string_view> asString(const Value& v);
[[nodiscard]] std::optional<bool> asBool(const Value& v);
// An integer number (signed or unsigned) that fits int64.
[[nodiscard]] std::optional<std::int64_t> asInteger(const Value& v);

// The object or array an element is known to hold (checked by the caller),
// returned by value so that no temporary result is referenced.
inline Object objectOf(const Element& e) {
    Object o;
    if (e.get_object().get(o) != simdjson::SUCCESS) return Object();
    return o;
}
inline Array arrayOf(const Element& e) {
    Array a;
    if (e.get_array().get(a) != simdjson::SUCCESS) return Array();
    return a;
}

// Member reads.
Value member(const std::optional<Object>& o, std::string_view key);
[[nodiscard]] inline std::optional<Object> objectAt(const std::optional<Object>& o, std::string_view key) {
    return asObject(member(o, key));
}
[[nodiscard]] inline std::optional<Array> arrayAt(const std::optional<Object>& o, std::string_view key) {
    return asArray(member(o, key));
}
[[nodiscard]] inline std::optional<Array> objectArrayAt(const std::optional<Object>& o, std::string_view key) {
    return asObjectArray(member(o, key));
}
[[nodiscard]] inline std::optional<std::string_view> stringAt(const std::optional<Object>& o, std::string_view key) {
    return asString(member(o, key));
}
[[nodiscard]] inline std::optional<bool> boolAt(const std::optional<Object>& o, std::string_view key) {
    return asBool(member(o, key));
}
// A flag: true only for JSON true.
inline bool flagAt(const std::optional<Object>& o, std::string_view key) { return boolAt(o, key).value_or(false); }
[[nodiscard]] std::optional<std::string> ownedStringAt(const std::optional<Object>& o, std::string_view key);
bool hasMember(const std::optional<Object>& o, std::string_view key);

// Each object of an array of objects, read in place and in order, until
// `visit` answers true; true when it did.
template <class Visit>
bool visitObjects(const std::optional<Array>& array, Visit visit) {
    if (!array) return false;
    for (const Element e : *array) {
        if (visit(objectOf(e))) return true;
    }
    return false;
}

// Follows a chain of object members.
[[nodiscard]] std::optional<Object> objectPath(std::optional<Object> o, std::initializer_list<std::string_view> keys);

// A site text read runs first ({"runs":[{"text"}]} joined), else
// {"simpleText"}; never an empty text.
[[nodiscard]] std::optional<std::string> runsFirstText(const Value& value);

[[nodiscard]] inline std::optional<std::string> owned(const std::optional<std::string_view>& s) {
    if (!s) return std::nullopt;
    return std::string(*s);
}

}  // namespace telvane::sitejson
