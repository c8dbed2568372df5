#pragma once

#include <map>
#include <string>
#include <string_view>

#include "TelvaneCore/Support/Json.h"

namespace telvane {

// Reads a JSON object of keyed records entry by entry: an entry that does not
// decode costs only itself. Bytes that are not a JSON object yield nothing.
namespace TolerantDecode {

namespace detail {
void logUnreadable(std::string_view file);
void logSkipped(std::string_view file, long skipped, long kept);
}  // namespace detail

// None (logged) when the bytes are not a JSON object at all.
template <class T>
std::optional<std::map<std::string, T>> mapIfObject(std::string_view bytes, DateForm form, std::string_view file) {
    std::map<std::string, T> result;
    std::optional<Json> json = parseJSON(bytes);
    if (!json || !json->is_object()) {
        detail::logUnreadable(file);
        return std::nullopt;
    }
    long skipped = 0;
    for (auto it = json->begin(); it != json->end(); ++it) {
        Decoded<T> value = decodeJSON<T>(it.value(), form);
        if (value) {
            result.emplace(it.key(), std::move(*value));
        } else {
            ++skipped;
        }
    }
    if (skipped > 0) detail::logSkipped(file, skipped, static_cast<long>(result.size()));
    return result;
}

template <class T>
std::map<std::string, T> map(std::string_view bytes, DateForm form, std::string_view file) {
    return mapIfObject<T>(bytes, form, file).value_or(std::map<std::string, T>{});
}

}  // namespace TolerantDecode

}  // namespace telvane
