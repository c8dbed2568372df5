/*
 * Turns a save's state into the save button's symbol, help text and drawn progress, and shapes the
 * short texts around it. look checks the enabled flag first, then the download state. Only the
 * idle state falls through to the local-copy check, so a running or failed save outranks an
 * existing file. A missing or non-finite progress counts as unknown throughout.
 */
#include "TelvaneCore/Saves/SaveChip.h"

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Support/PlatformTexts.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

// Counted in grapheme clusters, the characters a user sees, not in bytes.
constexpr std::size_t oneLineCap = 200;

std::string savedHelp() { return "Saved " + std::string(PlatformTexts::onThisComputer) + " — click to save it again"; }

}  // namespace

SaveChipLook SaveChip::look(const DownloadState& state, bool hasLocalCopy, bool enabled) {
    if (!enabled) return {std::string(idleGlyph), "Downloads work on uploads, not live streams", std::nullopt};
    switch (state.kind) {
        case DownloadState::Kind::running:
            return {std::string(runningGlyph), runningHelp(state.progress), drawable(state.progress)};
        case DownloadState::Kind::finished: return {std::string(savedGlyph), savedHelp(), std::nullopt};
        case DownloadState::Kind::failed:
            return {std::string(failedGlyph), "Save failed — " + oneLine(state.summary) + " Click to try again.",
                    std::nullopt};
        case DownloadState::Kind::idle: break;
    }
    if (hasLocalCopy) return {std::string(savedGlyph), savedHelp(), std::nullopt};
    return {std::string(idleGlyph), "Save with yt-dlp", std::nullopt};
}

std::string SaveChip::runningHelp(std::optional<double> progress) {
    if (!progress || !std::isfinite(*progress)) return "Saving with yt-dlp…";
    // Clamped so the text stays within 0% to 100%. A progress of 0.125 gives 12.5, shown as 13%.
    const double fraction = *progress < 0 ? 0 : std::min(*progress, 1.0);
    // std::round takes halves away from zero.
    return "Saving with yt-dlp — " + std::to_string(static_cast<int>(std::round(fraction * 100))) + "%";
}

std::optional<double> SaveChip::drawable(std::optional<double> progress) {
    if (!progress || !std::isfinite(*progress)) return std::nullopt;
    return std::clamp(*progress, 0.0, 1.0);
}

std::string SaveChip::oneLine(std::string_view reason) {
    std::string joined;
    std::string piece;
    const auto endPiece = [&] {
        if (piece.empty()) return;
        if (!joined.empty()) joined += ' ';
        joined += piece;
        piece.clear();
    };
    // Steps one code point at a time so multi-byte characters stay whole. Each whitespace or
    // newline run ends a piece, so runs collapse to one space and leading and trailing runs are
    // dropped.
    for (std::size_t pos = 0; pos < reason.size();) {
        const std::size_t start = pos;
        const char32_t c = text::nextCodePoint(reason, pos);
        if (text::isWhitespaceOrNewline(c)) {
            endPiece();
        } else {
            piece.append(reason.substr(start, pos - start));
        }
    }
    endPiece();
    if (joined.empty()) return "yt-dlp did not say why.";
    // Cutting to cap − 1 leaves room for the ellipsis: a 250-grapheme reason becomes 199 graphemes
    // plus "…".
    if (text::graphemeCount(joined) > oneLineCap) joined = text::graphemePrefix(joined, oneLineCap - 1) + "…";
    if (!joined.ends_with('.') && !joined.ends_with("…")) joined += '.';
    return joined;
}

std::string SaveChip::savedNote(const std::optional<std::string>& path) {
    if (!path || path->empty() || path->ends_with('/')) return "Saved";
    std::string_view rest = *path;
    std::string_view last;
    // Keeps the last non-empty piece between slashes, so "/a//b.mp4" gives "b.mp4".
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view piece = rest.substr(0, slash);
        if (!piece.empty()) last = piece;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    if (last.empty()) return "Saved";
    return "Saved — " + std::string(last);
}

}  // namespace telvane
