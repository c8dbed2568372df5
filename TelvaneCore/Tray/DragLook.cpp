/*
 * Stands in for platform animation and shadow effects. springProgress evaluates the reorder
 * spring's closed-form curve at a moment, and blurred pads a coverage mask by shadowMargin, then
 * blurs it with one row pass and one column pass of a Gaussian kernel that has the same reach.
 */
#include "TelvaneCore/Tray/DragLook.h"

#include <cmath>
#include <numbers>

#include "TelvaneCore/Tray/TrayViewport.h"

namespace telvane::DragLook {

// The underdamped step response; the sine term scaled by decay over ringing makes the slope zero
// at the start, so the card leaves from rest.
double springProgress(double seconds) {
    if (seconds <= 0) return 0;
    const double omega = 2 * std::numbers::pi / TrayDragMotion::response;
    const double decay = TrayDragMotion::dampingFraction * omega;
    // The damped frequency ω√(1−ζ²); dampingFraction must stay below 1 for the root to be real.
    const double ringing = omega * std::sqrt(1 - TrayDragMotion::dampingFraction * TrayDragMotion::dampingFraction);
    return 1 - std::exp(-decay * seconds) *
                   (std::cos(ringing * seconds) + decay / ringing * std::sin(ringing * seconds));
}

namespace {

double sigmaOf(double radius) { return radius / 2; }

std::vector<float> kernel(double radius) {
    // The kernel reaches 3 sigma each side: radius 12 gives sigma 6, a reach of 18 and 37 taps.
    const int reach = shadowMargin(radius);
    std::vector<float> out(static_cast<std::size_t>(2 * reach + 1));
    const double sigma = sigmaOf(radius);
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const double w = std::exp(-(i * i) / (2 * sigma * sigma));
        out[static_cast<std::size_t>(i + reach)] = static_cast<float>(w);
        sum += w;
    }
    // Normalised to sum to 1, so full coverage well inside the mask stays at 1 after blurring.
    for (float& w : out) w = static_cast<float>(w / sum);
    return out;
}

// One pass along rows (step 1) or columns (step width) of a grown mask.
std::vector<float> pass(const std::vector<float>& in, int width, int height, bool alongRows,
                        const std::vector<float>& weights) {
    // The weights always number 2·reach+1, so halving the size gets the reach back.
    const int reach = static_cast<int>(weights.size() / 2);
    std::vector<float> out(in.size(), 0.0F);
    const int length = alongRows ? width : height;
    const int lines = alongRows ? height : width;
    const auto at = [&](int line, int i) {
        return static_cast<std::size_t>(alongRows ? line * width + i : i * width + line);
    };
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < length; ++i) {
            float sum = 0;
            for (int k = -reach; k <= reach; ++k) {
                const int j = i + k;
                // Taps past either end of the line count as zero.
                if (j >= 0 && j < length) sum += in[at(line, j)] * weights[static_cast<std::size_t>(k + reach)];
            }
            out[at(line, i)] = sum;
        }
    }
    return out;
}

}  // namespace

int shadowMargin(double radius) {
    // A zero or negative radius gives no margin, so blurred then only copies the mask.
    return radius <= 0 ? 0 : static_cast<int>(std::ceil(3 * sigmaOf(radius)));
}

Mask blurred(const Mask& mask, double radius) {
    const int margin = shadowMargin(radius);
    Mask out{mask.width + 2 * margin, mask.height + 2 * margin, {}};
    out.alpha.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0.0F);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            out.alpha[static_cast<std::size_t>((y + margin) * out.width + x + margin)] =
                mask.alpha[static_cast<std::size_t>(y * mask.width + x)];
        }
    }
    // Returning here also keeps the kernel from being built with a zero sigma.
    if (margin == 0) return out;
    const auto weights = kernel(radius);
    // A 2-D Gaussian splits into two 1-D passes, rows then columns, over the padded mask.
    out.alpha = pass(pass(out.alpha, out.width, out.height, true, weights), out.width, out.height, false, weights);
    return out;
}

}  // namespace telvane::DragLook
