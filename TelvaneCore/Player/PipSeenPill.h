#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace telvane {

// The on-screen note after an episode of a shows queue is marked seen.
namespace PipSeenPill {

inline constexpr std::size_t titleLimit = 34;  // characters

// "seen · next: <title>" (cut to 34 characters and "…"), or
// "seen · queue empty" without a next title.
std::string text(const std::optional<std::string>& nextTitle);

// The base size for fewer than 5 characters, else shrunk with the length
// down to 11 points.
double fontPoints(double base, std::size_t characters);

}  // namespace PipSeenPill

}  // namespace telvane
