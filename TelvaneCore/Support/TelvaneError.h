#pragma once

#include <string>
#include <utility>

namespace telvane {

// The model library's error. The text is formed by the code that raises it.
struct TelvaneError {
    enum class Kind { invalidHandle, network, parse, missingVideo, probeUnavailable };

    Kind kind = Kind::parse;
    std::string text;  // empty for the cases without a text

    static TelvaneError invalidHandle(std::string text) { return {Kind::invalidHandle, std::move(text)}; }
    static TelvaneError network(std::string text) { return {Kind::network, std::move(text)}; }
    static TelvaneError parse(std::string text) { return {Kind::parse, std::move(text)}; }
    static TelvaneError missingVideo() { return {Kind::missingVideo, {}}; }
    static TelvaneError probeUnavailable() { return {Kind::probeUnavailable, {}}; }

    bool operator==(const TelvaneError&) const = default;
};

// A readable line for logs and the command line.
std::string describe(const TelvaneError& error);

}  // namespace telvane
