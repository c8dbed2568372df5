#pragma once

#include <string>
#include <utility>
#include <vector>

namespace telvane {

// One request: its address, headers in the order they are to be sent, and,
// for a POST, the body. The time-out is the longest wait for the connection
// or for the next bytes of the answer.
struct URLRequest {
    std::string url;
    double timeoutSeconds = 60;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string method = "GET";
    std::string body;

    bool operator==(const URLRequest&) const = default;
};

}  // namespace telvane
