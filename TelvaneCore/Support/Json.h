#pragma once

// Strict reading and writing of the program's own JSON files. A record's
// decoder tells a missing key from a null from a value of the wrong type:
// a missing or null optional field is absent, a missing required field or
// any wrong type fails the whole record. Integers and booleans never stand
// in for each other.

#include <cmath>
#include <cstdint>
#include <expected>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// std::map-backed objects: keys come out sorted.
using Json = nlohmann::json;

struct DecodeError {
    std::string message;
    bool operator==(const DecodeError&) const = default;
};

template <class T>
using Decoded = std::expected<T, DecodeError>;

inline std::unexpected<DecodeError> decodeFailure(std::string message) {
    return std::unexpected(DecodeError{std::move(message)});
}

// How one type reads from and writes to JSON. Records specialise nothing:
// a type with `static Decoded<T> fromJSON(const Json&, DateForm)` and
// `Json toJSON(DateForm) const` is picked up by the generic case.
template <class T, class Enable = void>
struct JsonCodec {
    [[nodiscard]] static Decoded<T> decode(const Json& j, DateForm form) { return T::fromJSON(j, form); }
    static Json encode(const T& value, DateForm form) { return value.toJSON(form); }
};

template <>
struct JsonCodec<std::string> {
    [[nodiscard]] static Decoded<std::string> decode(const Json& j, DateForm) {
        if (!j.is_string()) return decodeFailure("expected a string");
        return j.get<std::string>();
    }
    static Json encode(const std::string& v, DateForm) { return v; }
};

template <>
struct JsonCodec<bool> {
    [[nodiscard]] static Decoded<bool> decode(const Json& j, DateForm) {
        if (!j.is_boolean()) return decodeFailure("expected a boolean");
        return j.get<bool>();
    }
    static Json encode(bool v, DateForm) { return v; }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    [[nodiscard]] static Decoded<T> decode(const Json& j, DateForm) {
        if (j.is_number_integer()) {
            if (j.is_number_unsigned()) {
                const auto u = j.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    return decodeFailure("integer out of range");
                return static_cast<T>(u);
            }
            const auto v = j.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
                return decodeFailure("integer out of range");
            }
            return static_cast<T>(v);
        }
        if (j.is_number_float()) {
            // 3.0 is an integer written with a fraction; 3.5 is not. From 2^53
            // on a double may be the rounding of another integer (an integer
            // beyond 64 bits reads as one), so it names none for sure.
            const double d = j.get<double>();
            constexpr double exactBelow = 9007199254740992.0;
            if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) >= exactBelow ||
                d < static_cast<double>(std::numeric_limits<T>::min()) ||
                d > static_cast<double>(std::numeric_limits<T>::max())) {
                return decodeFailure("expected an integer");
            }
            return static_cast<T>(d);
        }
        return decodeFailure("expected an integer");
    }
    static Json encode(T v, DateForm) { return v; }
};

template <>
struct JsonCodec<double> {
    [[nodiscard]] static Decoded<double> decode(const Json& j, DateForm) {
        if (!j.is_number()) return decodeFailure("expected a number");
        const double d = j.get<double>();
        if (!std::isfinite(d)) return decodeFailure("expected a finite number");
        return d;
    }
    static Json encode(double v, DateForm) { return v; }
};

template <>
struct JsonCodec<Date> {
    [[nodiscard]] static Decoded<Date> decode(const Json& j, DateForm form) {
        if (form == DateForm::iso8601) {
            if (!j.is_string()) return decodeFailure("expected an ISO 8601 date");
            auto parsed = parseISO8601(j.get_ref<const std::string&>());
            if (!parsed) return decodeFailure("expected an ISO 8601 date");
            return *parsed;
        }
        auto seconds = JsonCodec<double>::decode(j, form);
        if (!seconds) return decodeFailure("expected a date number");
        return Date{*seconds};
    }
    static Json encode(Date v, DateForm form) {
        if (form == DateForm::iso8601) return formatISO8601(v);
        return v.secondsSinceReferenceDate;
    }
};

template <>
struct JsonCodec<Json> {
    [[nodiscard]] static Decoded<Json> decode(const Json& j, DateForm) { return j; }
    static Json encode(const Json& v, DateForm) { return v; }
};

template <class T>
struct JsonCodec<std::vector<T>> {
    [[nodiscard]] static Decoded<std::vector<T>> decode(const Json& j, DateForm form) {
        if (!j.is_array()) return decodeFailure("expected an array");
        std::vector<T> out;
        out.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            auto v = JsonCodec<T>::decode(j[i], form);
            if (!v) return decodeFailure("[" + std::to_string(i) + "]: " + v.error().message);
            out.push_back(std::move(*v));
        }
        return out;
    }
    static Json encode(const std::vector<T>& v, DateForm form) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(JsonCodec<T>::encode(e, form));
        return out;
    }
};

template <class T>
struct JsonCodec<std::map<std::string, T>> {
    [[nodiscard]] static Decoded<std::map<std::string, T>> decode(const Json& j, DateForm form) {
        if (!j.is_object()) return decodeFailure("expected an object");
        std::map<std::string, T> out;
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto v = JsonCodec<T>::decode(it.value(), form);
            if (!v) return decodeFailure(it.key() + ": " + v.error().message);
            out.emplace(it.key(), std::move(*v));
        }
        return out;
    }
    static Json encode(const std::map<std::string, T>& v, DateForm form) {
        Json out = Json::object();
        for (const auto& [k, e] : v) out[k] = JsonCodec<T>::encode(e, form);
        return out;
    }
};

template <class T>
[[nodiscard]] Decoded<T> decodeJSON(const Json& j, DateForm form = DateForm::referenceSeconds) {
    return JsonCodec<T>::decode(j, form);
}

template <class T>
Json encodeJSON(const T& value, DateForm form = DateForm::referenceSeconds) {
    return JsonCodec<T>::encode(value, form);
}

// Reads one JSON object's fields; the first failure is kept and every later
// read returns a default, so a decoder reads all fields and checks once:
//
//     JsonFields f(j, form);
//     auto handle = f.required<std::string>("handle");
//     auto title = f.optional<std::string>("title");
//     if (!f) return std::unexpected(f.error());
class JsonFields {
public:
    JsonFields(const Json& object, DateForm form) : object_(object), form_(form) {
        if (!object.is_object()) error_ = DecodeError{"expected an object"};
    }

    explicit operator bool() const { return !error_; }
    const DecodeError& error() const { return *error_; }
    std::unexpected<DecodeError> failure() const { return std::unexpected(*error_); }
    DateForm form() const { return form_; }

    // Whether the key is present with a non-null value.
    bool has(std::string_view key) const {
        if (error_) return false;
        auto it = object_.find(key);
        return it != object_.end() && !it->is_null();
    }

    template <class T>
    T required(std::string_view key) {
        if (error_) return T{};
        auto it = object_.find(key);
        if (it == object_.end()) return fail<T>(key, "missing");
        if (it->is_null()) return fail<T>(key, "null");
        auto v = JsonCodec<T>::decode(*it, form_);
        if (!v) return fail<T>(key, v.error().message);
        return std::move(*v);
    }

    // Missing or null: absent. Present with the wrong type: failure.
    template <class T>
    [[nodiscard]] std::optional<T> optional(std::string_view key) {
        if (error_) return std::nullopt;
        auto it = object_.find(key);
        if (it == object_.end() || it->is_null()) return std::nullopt;
        auto v = JsonCodec<T>::decode(*it, form_);
        if (!v) {
            fail<T>(key, v.error().message);
            return std::nullopt;
        }
        return std::move(*v);
    }

    // Missing or null: the stated default. Present with the wrong type: failure.
    template <class T>
    T value(std::string_view key, T fallback) {
        auto v = optional<T>(key);
        return v ? std::move(*v) : std::move(fallback);
    }

    // Missing, null or a value that does not read (the wrong type, out of
    // range): absent. Never a failure; a value that does not read is noted
    // in badKeys().
    template <class T>
    [[nodiscard]] std::optional<T> lenientOptional(std::string_view key) {
        if (error_) return std::nullopt;
        auto it = object_.find(key);
        if (it == object_.end() || it->is_null()) return std::nullopt;
        auto v = JsonCodec<T>::decode(*it, form_);
        if (!v) {
            badKeys_.emplace_back(key);
            return std::nullopt;
        }
        return std::move(*v);
    }

    // As lenientOptional, with the stated default in place of absent.
    template <class T>
    T lenientValue(std::string_view key, T fallback) {
        auto v = lenientOptional<T>(key);
        return v ? std::move(*v) : std::move(fallback);
    }

    // The keys whose values did not read in the lenient reads, in read order.
    const std::vector<std::string>& badKeys() const { return badKeys_; }

private:
    template <class T>
    T fail(std::string_view key, std::string_view why) {
        if (!error_) error_ = DecodeError{std::string(key) + ": " + std::string(why)};
        return T{};
    }

    const Json& object_;
    DateForm form_;
    std::optional<DecodeError> error_;
    std::vector<std::string> badKeys_;
};

// One stored field of a record: its key and its member. A required field
// fails the record when missing or null; an optional member is absent then;
// any other field keeps the value of a default-constructed record.
template <class Record, class T>
struct StoredField {
    std::string_view key;
    T Record::*member;
    bool required = false;
};

template <class Record, class T>
constexpr StoredField<Record, T> storedField(std::string_view key, T Record::*member) {
    return {key, member, false};
}

template <class Record, class T>
constexpr StoredField<Record, T> requiredField(std::string_view key, T Record::*member) {
    return {key, member, true};
}

template <class T>
inline constexpr bool isOptional = false;
template <class T>
inline constexpr bool isOptional<std::optional<T>> = true;

// A record's table of stored fields (a tuple of StoredField, in file order)
// drives both directions, so no field is written that is not read back.
template <class Record, class... T>
[[nodiscard]] Decoded<Record> readStoredFields(const Json& j, DateForm form,
                                               const std::tuple<StoredField<Record, T>...>& table) {
    JsonFields f(j, form);
    Record record;
    const auto read = [&]<class U>(const StoredField<Record, U>& field) {
        U& slot = record.*field.member;
        if constexpr (isOptional<U>) {
            slot = f.optional<typename U::value_type>(field.key);
        } else if (field.required) {
            slot = f.required<U>(field.key);
        } else {
            slot = f.value<U>(field.key, std::move(slot));
        }
    };
    std::apply([&](const auto&... field) { (read(field), ...); }, table);
    if (!f) return f.failure();
    return record;
}

// As readStoredFields, but one bad value costs only its own field: a value
// that does not read (the wrong type, out of range) takes the field's
// default, as a missing key does, and its key is added to `badKeys`. A
// required field that is missing or bad reads as its type's empty value; only
// a value that is not an object fails.
template <class Record, class... T>
[[nodiscard]] Decoded<Record> readStoredFieldsLeniently(const Json& j, DateForm form,
                                                        const std::tuple<StoredField<Record, T>...>& table,
                                                        std::vector<std::string>* badKeys = nullptr) {
    JsonFields f(j, form);
    if (!f) return f.failure();
    Record record;
    const auto read = [&]<class U>(const StoredField<Record, U>& field) {
        U& slot = record.*field.member;
        if constexpr (isOptional<U>) {
            slot = f.lenientOptional<typename U::value_type>(field.key);
        } else {
            slot = f.lenientValue<U>(field.key, field.required ? U{} : std::move(slot));
        }
    };
    std::apply([&](const auto&... field) { (read(field), ...); }, table);
    if (badKeys) *badKeys = f.badKeys();
    return record;
}

// A stored title, label, handle or id is read as at most this many bytes: no
// real one comes near, and a damaged or hand-made file must not hand the
// panel megabytes of text.
inline constexpr std::size_t storedTextCap = 1024;

// Cuts the text to storedTextCap bytes, before a character that would not fit.
void capStoredText(std::string& text);
void capStoredText(std::optional<std::string>& text);

// Calls put(key, value) for each field in table order, leaving out absent optionals.
template <class Record, class Put, class... T>
void writeStoredFields(const Record& record, DateForm form, const std::tuple<StoredField<Record, T>...>& table,
                       Put&& put) {
    const auto write = [&]<class U>(const StoredField<Record, U>& field) {
        const U& value = record.*field.member;
        if constexpr (isOptional<U>) {
            if (value) put(field.key, JsonCodec<typename U::value_type>::encode(*value, form));
        } else {
            put(field.key, JsonCodec<U>::encode(value, form));
        }
    };
    std::apply([&](const auto&... field) { (write(field), ...); }, table);
}

// Builds one JSON object; absent optionals are left out.
class JsonObjectWriter {
public:
    explicit JsonObjectWriter(DateForm form) : form_(form) {}

    template <class T>
    JsonObjectWriter& set(const std::string& key, const T& value) {
        object_[key] = JsonCodec<T>::encode(value, form_);
        return *this;
    }

    template <class T>
    JsonObjectWriter& set(const std::string& key, const std::optional<T>& value) {
        if (value) object_[key] = JsonCodec<T>::encode(*value, form_);
        return *this;
    }

    JsonObjectWriter& set(const std::string& key, const char* value) {
        object_[key] = value;
        return *this;
    }

    Json take() { return std::move(object_); }

private:
    DateForm form_;
    Json object_ = Json::object();
};

// Parses bytes as JSON without throwing; nullopt when they are not JSON. A
// number beyond the double range reads as an infinity, which every decoder
// refuses, so it spoils only the record or key that holds it.
[[nodiscard]] std::optional<Json> parseJSON(std::string_view bytes);

// Whether any number in the value is an infinity or not a number, which
// JSON cannot carry (the writer would put null in its place).
[[nodiscard]] bool holdsNonFiniteNumber(const Json& j);

// Compact text; keys sorted (the map is ordered).
std::string dumpCompact(const Json& j);
// Two-space indented text with sorted keys.
std::string dumpPretty(const Json& j);

}  // namespace telvane
