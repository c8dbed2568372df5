/*
 * Places a player's chat column. room measures the free width on each side, side picks where the
 * column docks with hysteresis, fittedWidth shrinks it to that room, and frame pushes the result
 * back onto the screen. tuckedFrame gives the hidden position behind the player. Every width
 * passed in goes through clampWidth first.
 */
#include "TelvaneCore/Model/PipChatDock.h"

#include <algorithm>
#include <cmath>

namespace telvane::PipChatDock {

namespace {

Side oppositeSide(Side at) { return at == Side::right ? Side::left : Side::right; }

}  // namespace

double clampWidth(double width) {
    if (!std::isfinite(width)) return defaultWidth;
    return std::clamp(width, minWidth, maxWidth);
}

// Only an exact 380 is mapped to 394; any other stored width is returned unchanged.
double rememberedWidth(double width) { return width == legacyDefaultWidth ? defaultWidth : width; }

double minimumHeight(Mode mode) { return mode == Mode::comments ? commentsMinimumHeight : liveChatMinimumHeight; }

bool chatFits(double playerHeight, Mode mode) { return playerHeight >= minimumHeight(mode); }

std::string unavailableHelp(Mode mode, bool vertical) {
    const std::string what = mode == Mode::comments ? "comments" : "live chat";
    return vertical ? "No " + what + " beside a vertical video" : "Make the window taller for " + what;
}

double room(const Rect& pip, const Rect& screen, Side at) {
    if (at == Side::left) return pip.minX() - screen.minX();
    return screen.maxX() - (pip.maxX() + gap);
}

Side side(const Rect& pip, double width, const Rect& screen, std::optional<Side> current) {
    const double w = clampWidth(width);
    const Side here = current.value_or(Side::right);
    const Side there = oppositeSide(here);
    if (w <= room(pip, screen, here)) return here;
    // With no current side, the roomier side wins, and right wins a tie.
    if (!current) return room(pip, screen, Side::left) > room(pip, screen, Side::right) ? Side::left : Side::right;
    // Example for a column that no longer fits: room 200 here and 230 there stays here, since 30
    // is under the 40-point hysteresis; 240 there would move it.
    return room(pip, screen, there) - room(pip, screen, here) >= flipHysteresis ? there : here;
}

double fittedWidth(const Rect& pip, double width, const Rect& screen, Side at) {
    const double w = clampWidth(width);
    const double r = room(pip, screen, at);
    // Room 350 with width 394 gives 350; room 250 keeps 394, which frame then pushes back onto the
    // screen.
    return r >= minWidth && r < w ? r : w;
}

Rect frame(const Rect& pip, double width, const Rect& screen, Side at) {
    const double w = fittedWidth(pip, width, screen, at);
    const double candidate = at == Side::right ? pip.maxX() + gap : pip.minX() - w;
    // Pushed back onto the screen; on a screen narrower than the column its left edge wins.
    const double x = std::max(std::min(candidate, screen.maxX() - w), screen.minX());
    return {x, pip.y, w, pip.height};
}

Rect frame(const Rect& pip, double width, const Rect& screen, std::optional<Side> current) {
    return frame(pip, width, screen, side(pip, width, screen, current));
}

Rect tuckedFrame(const Rect& pip, double width, Side at) {
    const double w = clampWidth(width);
    const double x = at == Side::left ? pip.minX() + tuckInset : pip.maxX() - tuckInset - w;
    return {x, pip.y, w, pip.height};
}

}  // namespace telvane::PipChatDock
