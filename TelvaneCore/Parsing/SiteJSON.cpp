#include "TelvaneCore/Parsing/SiteJSON.h"

namespace telvane::sitejson {

std::optional<Document> Document::parse(const char* data, std::size_t size, bool padded) {
    auto parser = std::make_unique<simdjson::dom::parser>();
    if (parser->allocate(size < 64 ? 64 : size, maxDocumentDepth) != simdjson::SUCCESS) return std::nullopt;
    Element root;
    if (parser->parse(data, size, !padded).get(root) != simdjson::SUCCESS) return std::nullopt;
    Document doc;
    doc.parser_ = std::move(parser);
    doc.root_ = root;
    return doc;
}

std::optional<Document> Document::open(std::string_view bytes) { return parse(bytes.data(), bytes.size(), false); }

std::optional<Document> Document::open(const std::string& bytes) {
    const bool padded = bytes.capacity() - bytes.size() >= simdjson::SIMDJSON_PADDING;
    return parse(bytes.data(), bytes.size(), padded);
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
