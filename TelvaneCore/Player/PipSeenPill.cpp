/*
 * Builds the seen pill's text and a font size that shrinks as the text grows longer.
 */
#include "TelvaneCore/Player/PipSeenPill.h"

#include <algorithm>

#include "TelvaneCore/Support/Text.h"

namespace telvane::PipSeenPill {

std::string text(const std::optional<std::string>& nextTitle) {
    if (!nextTitle || nextTitle->empty()) return "seen \u00B7 queue empty";
    std::string title = *nextTitle;
    // The title is counted in graphemes, so a 40-grapheme title keeps its first 34 and gains the
    // ellipsis.
    if (text::graphemeCount(title) > titleLimit) title = text::graphemePrefix(title, titleLimit) + "\u2026";
    return "seen \u00B7 next: " + title;
}

double fontPoints(double base, std::size_t characters) {
    if (characters < 5) return base;
    // With base 20, 8 characters give 10, which the floor raises to 11, and 5 characters give 16.
    return std::max(base * 4 / static_cast<double>(characters), 11.0);
}

}  // namespace telvane::PipSeenPill
