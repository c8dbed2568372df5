#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "TelvaneCore/Support/ImageBudget.h"

namespace telvane {

// A decoded picture: rows of 8-bit red, green, blue, alpha (not premultiplied).
struct RGBAImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width × height × 4

    bool operator==(const RGBAImage&) const = default;
};

// Shrinks pictures to what their on-screen box needs before they are cached,
// so a large source never holds more decoded pixels than it can show. Never
// enlarges; every failure keeps the picture as it is.
namespace ImageDownscale {

// The first representation's pixel size when it reports one (both sides
// above 0), else the picture's size in points.
ImageBudget::Size imagePixelSize(std::optional<ImageBudget::Size> representationPixels, ImageBudget::Size points);

// The pixel size to redraw a `source` picture at for a box of width × height
// points at `scale` (below 1 counts as 1); nothing when the picture is to be
// kept as it is (no box, no source size, nothing to shrink).
[[nodiscard]] std::optional<ImageBudget::Size> downscaledPixelSize(ImageBudget::Size source, double width,
                                                                   double height, double scale);

// The picture redrawn at width × height, stretched, each target pixel the
// area-weighted mean of the source pixels it covers (colour weighted by alpha).
RGBAImage resampled(const RGBAImage& image, int width, int height);

// The smaller picture for the box, or nothing when the given one is to be
// kept (also for an image whose pixel buffer does not match its size).
[[nodiscard]] std::optional<RGBAImage> downscaledImage(const RGBAImage& image, double width, double height,
                                                       double scale);

}  // namespace ImageDownscale

}  // namespace telvane
