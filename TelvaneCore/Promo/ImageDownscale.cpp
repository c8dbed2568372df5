/*
 * Shrinks decoded RGBA pictures to the pixel size their on-screen box needs. `downscaledImage`
 * refuses a buffer that does not match its stated size, then asks `downscaledPixelSize` for a
 * target through ImageBudget. Only when that target differs from the source and is at least 1 × 1
 * does it hand the work to `resampled`. That function is a box filter: it averages every source
 * pixel a target pixel covers, weighted by overlap area and alpha. `offset` and `byteCount` share
 * the row-major, four-bytes-per-pixel layout used by both buffers.
 */
#include "TelvaneCore/Promo/ImageDownscale.h"

#include <algorithm>
#include <cmath>

namespace telvane::ImageDownscale {

namespace {

// Offset of a pixel's first byte; callers pass coordinates inside the picture.
std::size_t offset(int x, int y, int width) {
    // The arithmetic is done in size_t, so the offset of a large picture does not overflow int.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
}

std::size_t byteCount(int width, int height) {
    // A non-positive side gives an empty buffer, so resampled's output then holds no pixels.
    if (width <= 0 || height <= 0) return 0;
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

ImageBudget::Size imagePixelSize(std::optional<ImageBudget::Size> representationPixels, ImageBudget::Size points) {
    // A zero or negative representation size is treated as if none were reported.
    if (representationPixels && representationPixels->width > 0 && representationPixels->height > 0) {
        return *representationPixels;
    }
    return points;
}

std::optional<ImageBudget::Size> downscaledPixelSize(ImageBudget::Size source, double width, double height,
                                                     double scale) {
    const ImageBudget::Size target = ImageBudget::targetPixelSize({width, height}, scale);
    if (target == ImageBudget::Size{}) return std::nullopt;
    const ImageBudget::Size fitted = ImageBudget::fittedPixelSize(source, target);
    // A fit equal to the source gains nothing, so the caller keeps the original picture.
    if (fitted == source || fitted == ImageBudget::Size{}) return std::nullopt;
    if (fitted.width < 1 || fitted.height < 1) return std::nullopt;
    return fitted;
}

RGBAImage resampled(const RGBAImage& image, int width, int height) {
    // The output starts zero-filled, so a target pixel with no coverage or no alpha stays fully
    // transparent black.
    RGBAImage out{width, height, std::vector<std::uint8_t>(byteCount(width, height))};
    if (width <= 0 || height <= 0 || image.width <= 0 || image.height <= 0) return out;
    // sx and sy are source pixels per target pixel. For example, 400 wide down to 100 gives sx 4,
    // so target column 2 spans source x 8 to 12.
    const double sx = static_cast<double>(image.width) / width;
    const double sy = static_cast<double>(image.height) / height;
    for (int y = 0; y < height; ++y) {
        const double y0 = y * sy;
        const double y1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            const double x0 = x * sx;
            const double x1 = (x + 1) * sx;
            double sum[4] = {0, 0, 0, 0};
            double area = 0;
            // Rows start at the integer part of y0. The row < y1 bound takes in a partly covered
            // last row, and row < image.height stops rounding from stepping past the edge.
            for (int row = static_cast<int>(y0); row < image.height && row < y1; ++row) {
                // wy is the overlap of source row [row, row+1) with [y0, y1). For example, y0 2.5
                // and y1 5 give 0.5 for row 2 and 1 for rows 3 and 4.
                const double wy = std::min<double>(row + 1, y1) - std::max<double>(row, y0);
                if (wy <= 0) continue;
                for (int col = static_cast<int>(x0); col < image.width && col < x1; ++col) {
                    const double wx = std::min<double>(col + 1, x1) - std::max<double>(col, x0);
                    if (wx <= 0) continue;
                    const double w = wx * wy;
                    const auto* p = &image.pixels[offset(col, row, image.width)];
                    const double alpha = p[3] / 255.0;
                    // Premultiplied, so transparent pixels lend no colour.
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * alpha * w;
                    sum[3] += alpha * w;
                    area += w;
                }
            }
            auto* q = &out.pixels[offset(x, y, width)];
            if (area <= 0 || sum[3] <= 0) continue;
            for (int c = 0; c < 3; ++c)
                q[c] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[c] / sum[3]), 0L, 255L));
            // Alpha is the area-weighted mean over the covered area. For example, equal halves of
            // opaque and transparent give 0.5 × 255, which rounds to 128.
            q[3] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[3] / area * 255.0), 0L, 255L));
        }
    }
    return out;
}

std::optional<RGBAImage> downscaledImage(const RGBAImage& image, double width, double height, double scale) {
    // A mismatched buffer would let offset index past the end of pixels, so it is refused before
    // any work is done.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != byteCount(image.width, image.height)) {
        return std::nullopt;
    }
    const auto fitted = downscaledPixelSize({static_cast<double>(image.width), static_cast<double>(image.height)},
                                            width, height, scale);
    if (!fitted) return std::nullopt;
    return resampled(image, static_cast<int>(fitted->width), static_cast<int>(fitted->height));
}

}  // namespace telvane::ImageDownscale
