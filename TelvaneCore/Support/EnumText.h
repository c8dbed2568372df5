#pragma once

// Enumerations stored as the exact text of their case names. A type opts in
// by specialising EnumText with its table; JSON reading and writing follow.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "TelvaneCore/Support/Json.h"

namespace telvane {

template <class E>
struct EnumText;  // static constexpr std::array<std::pair<E, std::string_view>, N> names{...};

template <class E>
concept NamedEnum = requires {
    EnumText<E>::names;
};

template <NamedEnum E>
[[nodiscard]] constexpr std::string_view textOf(E value) {
    for (const auto& [e, name] : EnumText<E>::names) {
        if (e == value) return name;
    }
    return {};
}

// The case whose name equals the text exactly (case counts), else nothing.
template <NamedEnum E>
[[nodiscard]] constexpr std::optional<E> enumFromText(std::string_view text) {
    for (const auto& [e, name] : EnumText<E>::names) {
        if (name == text) return e;
    }
    return std::nullopt;
}

// Every case, in declaration order.
template <NamedEnum E>
constexpr auto allCases() {
    // Built by expansion, so a case type needs no default value.
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<E, sizeof...(I)>{EnumText<E>::names[I].first...};
    }
    (std::make_index_sequence<EnumText<E>::names.size()>{});
}

template <NamedEnum E>
struct JsonCodec<E> {
    [[nodiscard]] static Decoded<E> decode(const Json& j, DateForm) {
        if (j.is_string()) {
            if (auto e = enumFromText<E>(j.get_ref<const std::string&>())) return *e;
        }
        return decodeFailure("unknown case");
    }
    static Json encode(E value, DateForm) { return std::string(textOf(value)); }
};

}  // namespace telvane
