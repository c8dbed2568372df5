/*
 * Turns a picture into a grey, blurred still of the same size. Each pixel's luma plus a brightness
 * offset, clamped to 0..1, goes into a float buffer. The buffer is blurred with a separable
 * Gaussian: one pass along rows into a second buffer, then one along columns back into the first.
 * Each level is then written out as an opaque grey pixel. One kernel is built per call and shared
 * by both passes.
 */
#include "TelvaneUI/Player/PlaceholderStill.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "TelvaneCore/Player/PipBuffering.h"

namespace telvane {

namespace {

using StillPlaceholder = PipBuffering::Placeholder;

// Samples the Gaussian out to ceil(3σ) on each side. For example, sigma 1.5 gives reach 5 and 11
// weights.
std::vector<float> stillKernel(double sigma) {
    const int reach = static_cast<int>(std::ceil(sigma * 3));
    std::vector<float> kernel(static_cast<std::size_t>(2 * reach + 1));
    float sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const auto w = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
        kernel[static_cast<std::size_t>(i + reach)] = w;
        sum += w;
    }
    // Dividing by the sum makes the weights add to 1, so a flat area keeps its level even though
    // the tails beyond 3σ are cut off.
    for (float& w : kernel) w /= sum;
    return kernel;
}

// One pass of the blur along rows (step 1) or columns (step width), clamped at the edges.
void stillBlurPass(const std::vector<float>& in, std::vector<float>& out, int width, int height, bool rows,
                   const std::vector<float>& kernel) {
    // The kernel always has 2·reach+1 entries, so halving its size with integer division gives
    // back reach.
    const int reach = static_cast<int>(kernel.size() / 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = -reach; k <= reach; ++k) {
                // Clamping repeats the edge pixel instead of reading outside the image, so the
                // border is averaged with itself rather than with black. For example, x=0 with
                // k=-2 reads column 0.
                const int sx = rows ? std::clamp(x + k, 0, width - 1) : x;
                const int sy = rows ? y : std::clamp(y + k, 0, height - 1);
                sum += kernel[static_cast<std::size_t>(k + reach)] *
                       in[static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(sx)];
            }
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = sum;
        }
}

}  // namespace

QImage placeholderStill(const QImage& picture) {
    // A null picture returns a null image before any size is read.
    if (picture.isNull()) return {};
    // After conversion every scanline holds 32-bit QRgb values, so the casts below read pixels
    // directly whatever the source format was.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = source.width();
    const int height = source.height();
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Saturation 0 keeps the luma (Rec. 709 weights); brightness adds to every channel.
    std::vector<float> grey(count);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            const double luma = (0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p)) / 255.0;
            grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                static_cast<float>(std::clamp(luma + StillPlaceholder::brightness, 0.0, 1.0));
        }
    }
    const auto kernel = stillKernel(StillPlaceholder::blurRadius);
    std::vector<float> across(count);
    stillBlurPass(grey, across, width, height, true, kernel);
    // The column pass reads neighbours from other rows, so the row pass must finish first. Its
    // result goes back into grey, reusing that buffer.
    stillBlurPass(across, grey, width, height, false, kernel);
    QImage out(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float v = grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            // Rounds to the nearest level. A value of 0.5 gives 127.5, which lround makes 128.
            const int level = static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            line[x] = qRgb(level, level, level);
        }
    }
    return out;
}

}  // namespace telvane
