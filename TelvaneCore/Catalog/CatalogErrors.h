#pragma once

#include <string>
#include <string_view>

#include "TelvaneCore/Catalog/CatalogTransport.h"
#include "TelvaneCore/Support/TelvaneError.h"

namespace telvane {

// A failed request as the model's error: an answer the transport refused
// stays as it was; no answer at all becomes a network error with its text.
inline TelvaneError toTelvaneError(const RequestError& error) {
    if (const auto* own = error.telvane()) return *own;
    return TelvaneError::network(describe(error));
}

// Every request uses the handle with one leading "@" removed.
inline std::string withoutLeadingAt(std::string_view handle) {
    if (handle.starts_with('@')) handle.remove_prefix(1);
    return std::string(handle);
}

}  // namespace telvane
