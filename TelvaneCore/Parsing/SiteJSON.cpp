#include "TelvaneCore/Parsing/SiteJSON.h"

#include <vector>

namespace telvane::sitejson {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Two spares cover a document read while another is still open.
constexpr std::size_t kSpareParsers = 2;
// Texts up to this length are read with a kept parser; a longer one gets a
// parser sized to it, freed with its document. A parser's buffers take about
// 15 bytes per byte of its largest text, and a kept one is usually carved out
// of memory the allocator had already touched, so all of it stays resident:
// with every pool thread keeping parsers, the tray following 200 channels held
// 2 MB more for the player's answers and 13 MB more for the live tabs. Within
// a tick a freed parser's memory serves the next document without faulting
// again, so fresh parsers cost no measurable time there.
constexpr std::size_t kLargestKeptCapacity = std::size_t{16} << 10;

// Constant-initialised, so still readable while the thread's objects are
// destroyed: a document outliving the stock frees its parser itself.
thread_local bool stockClosed = false;

struct ParserStock {
    std::vector<std::unique_ptr<simdjson::dom::parser>> spare;
    ParserStock() { spare.reserve(kSpareParsers); }
    ~ParserStock() { stockClosed = true; }
};

ParserStock* parserStock() {
    if (stockClosed) return nullptr;
    thread_local ParserStock stock;
    return &stock;
}

// The errors of values the tree cannot hold, which `repairedText` may mend
// (this simdjson reports integers too big for 64 bits as number errors).
bool mayMend(simdjson::error_code error) {
    return error == simdjson::NUMBER_ERROR || error == simdjson::STRING_ERROR || error == simdjson::UTF8_ERROR;
}

}  // namespace

void Document::ReturnParser::operator()(simdjson::dom::parser* parser) const noexcept {
    std::unique_ptr<simdjson::dom::parser> owned(parser);
    ParserStock* stock = parserStock();
    if (stock && stock->spare.size() < kSpareParsers && owned->capacity() <= kLargestKeptCapacity) {
        stock->spare.push_back(std::move(owned));  // capacity reserved up front: no allocation here
    }
}

Document::Parser Document::takeParser(std::size_t length) {
    const bool keepable = length <= kLargestKeptCapacity;
    if (ParserStock* stock = parserStock(); keepable && stock && !stock->spare.empty()) {
        Parser parser(stock->spare.back().release());
        stock->spare.pop_back();
        return parser;
    }
    auto parser = std::make_unique<simdjson::dom::parser>();
    // A kept one starts small and grows to the texts it reads, keeping this depth.
    const auto error = parser->allocate(keepable ? simdjson::dom::MINIMAL_DOCUMENT_CAPACITY : length, maxDocumentDepth);
    if (error != simdjson::SUCCESS) return nullptr;
    return Parser(parser.release());
}

void releaseSpareParsers() {
    if (ParserStock* stock = parserStock()) stock->spare.clear();
}

std::size_t spareParserCapacity() {
    std::size_t total = 0;
    if (ParserStock* stock = parserStock()) {
        for (const auto& parser : stock->spare) total += parser->capacity();
    }
    return total;
}

std::optional<Document> Document::parse(const char* data, std::size_t size, bool padded) {
    std::string_view text(data, size);
    // Skipping the mark keeps the end, and so the padding, where it was.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    Parser parser = takeParser(text.size());
    if (!parser) return std::nullopt;
    Element root;
    auto error = parser->parse(text.data(), text.size(), !padded).get(root);
    if (error != simdjson::SUCCESS) {
        if (!mayMend(error)) return std::nullopt;
        const auto mended = repairedText(text);
        if (!mended) return std::nullopt;
        const bool mendedPadded = mended->capacity() - mended->size() >= simdjson::SIMDJSON_PADDING;
        error = parser->parse(mended->data(), mended->size(), !mendedPadded).get(root);
        if (error != simdjson::SUCCESS) return std::nullopt;
    }
    Document doc;
    doc.parser_ = std::move(parser);
    doc.root_ = root;
    return doc;
}

std::optional<Document> Document::open(Text text) {
    return parse(text.bytes().data(), text.bytes().size(), text.padded());
}

std::optional<Object> Document::rootObject() const { return asObject(root_); }

std::optional<Object> objectRoot(const std::optional<Document>& doc) {
    if (!doc) return std::nullopt;
    return doc->rootObject();
}

std::optional<Object> asObject(const Value& v) {
    Object o;
    if (!v || v->get_object().get(o) != simdjson::SUCCESS) return std::nullopt;
    return o;
}

std::optional<Array> asArray(const Value& v) {
    Array a;
    if (!v || v->get_array().get(a) != simdjson::SUCCESS) return std::nullopt;
    return a;
}

std::optional<Array> asObjectArray(const Value& v) {
    auto a = asArray(v);
    if (!a) return std::nullopt;
    for (Element e : *a) {
        if (!e.is_object()) return std::nullopt;
    }
    return a;
}

std::optional<std::string_view> asString(const Value& v) {
    std::string_view s;
    if (!v || v->get_string().get(s) != simdjson::SUCCESS) return std::nullopt;
    return s;
}

std::optional<bool> asBool(const Value& v) {
    bool b = false;
    if (!v || v->get_bool().get(b) != simdjson::SUCCESS) return std::nullopt;
    return b;
}

std::optional<std::int64_t> asInteger(const Value& v) {
    if (!v) return std::nullopt;
    std::int64_t i = 0;
    if (v->is_int64() && v->get_int64().get(i) == simdjson::SUCCESS) return i;
    return std::nullopt;
}

Value member(const std::optional<Object>& o, std::string_view key) {
    if (!o) return std::nullopt;
    Element e;
    if (o->at_key(key).get(e) != simdjson::SUCCESS) return std::nullopt;
    return e;
}

std::optional<std::string> runsFirstText(const Value& value) {
    const auto object = asObject(value);
    if (!object) return std::nullopt;
    if (const auto runs = objectArrayAt(object, "runs")) {
        std::string joined;
        for (const Element run : *runs) {
            if (auto t = stringAt(asObject(run), "text")) joined += *t;
        }
        if (joined.empty()) return std::nullopt;
        return joined;
    }
    const auto simple = stringAt(object, "simpleText");
    if (!simple || simple->empty()) return std::nullopt;
    return std::string(*simple);
}

std::optional<std::string> ownedStringAt(const std::optional<Object>& o, std::string_view key) {
    return owned(stringAt(o, key));
}

bool hasMember(const std::optional<Object>& o, std::string_view key) { return member(o, key).has_value(); }

std::optional<Object> objectPath(std::optional<Object> o, std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        o = objectAt(o, key);
        if (!o) return std::nullopt;
    }
    return o;
}

}  // namespace telvane::sitejson
