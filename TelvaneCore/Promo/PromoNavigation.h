#pragma once

namespace telvane {

// Which way a slide change animates.
enum class PromoDirection { forward, back };

// Stepping through the slides with wrap-around, and page-dot hits.
namespace PromoNavigation {

PromoDirection direction(int delta);
// Plain comparison, no wrap-around: last to first by a dot animates back.
PromoDirection direction(int from, int to);

// Always within 0 ... slides - 1; 0 without slides.
int step(int current, int by, int slides);

// The first slide whose lit dot is this dot (the dot itself up to 8 slides).
int slideForDot(int dot, int slides);

// The dot under x, measured from the first dot's leading edge.
int dot(double x, int dots, double pitch);

}  // namespace PromoNavigation

}  // namespace telvane
