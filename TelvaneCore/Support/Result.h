#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Support/TelvaneError.h"

namespace telvane {

// A failure as its caller sees it: a readable description, and the model's
// own error when it is one (a refused overwrite, a bad answer).
struct Error {
    std::string description;
    std::optional<TelvaneError> model;

    static Error from(TelvaneError e) {
        std::string text = describe(e);
        return Error{std::move(text), std::move(e)};
    }
    static Error system(std::string_view what, int errnoValue);
};

template <class T = void>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> failure(std::string description) {
    return std::unexpected(Error{std::move(description), std::nullopt});
}

}  // namespace telvane
