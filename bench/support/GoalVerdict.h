#pragma once

namespace telvane::bench {

// How a bench prints whether a goal was met.
inline const char* verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace telvane::bench
