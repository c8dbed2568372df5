#pragma once

#include <string>
#include <utility>
#include <vector>

namespace telvane {

// A GET of one address with its headers, in the order they are to be sent.
// The cache follows the protocol's own rules.
struct URLRequest {
    std::string url;
    double timeoutSeconds = 60;
    std::vector<std::pair<std::string, std::string>> headers;

    bool operator==(const URLRequest&) const = default;
};

}  // namespace telvane
