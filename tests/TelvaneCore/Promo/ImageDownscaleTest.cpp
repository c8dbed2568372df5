/*
 * Tests the image downscaler, which picks a pixel size that still covers a point box at a given
 * screen scale and resamples RGBA pixels to that size. downscaledPixelSize decides whether to
 * shrink and to what size, imagePixelSize picks the source size, and downscaledImage applies
 * resampled only when a shrink is needed.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Promo/ImageDownscale.h"

using namespace telvane;

namespace {

using Size = ImageBudget::Size;

// Repeats one RGBA quadruple width*height times, giving a solid image whose buffer holds four
// bytes per pixel.
RGBAImage filled(int width, int height, std::array<std::uint8_t, 4> rgba) {
    RGBAImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i) image.pixels.insert(image.pixels.end(), rgba.begin(), rgba.end());
    return image;
}

}  // namespace

TEST(ImageDownscale, PixelSizeForABox) {
    struct Case {
        const char* label;
        Size source;
        double width, height, scale;
        std::optional<Size> expected;
    };
    // Every expected size covers the box at max(scale, 1), rounding up: 1280x720 into 304x192 uses
    // max(304/1280, 192/720) = 0.2667, giving 341.33 → 342 by 192. Where that factor is not below
    // 1 (the 10000x1 sliver needs 10), there is no size.
    const Case cases[] = {
        {"panel thumbnail", {1280, 720}, 152, 96, 2, Size{342, 192}},
        {"already small enough", {304, 192}, 152, 96, 2, std::nullopt},
        {"smaller than the box", {100, 50}, 152, 96, 2, std::nullopt},
        {"zero width", {1280, 720}, 0, 96, 2, std::nullopt},
        {"negative height", {1280, 720}, 152, -1, 2, std::nullopt},
        {"scale below 1 counts as 1", {1280, 720}, 152, 96, 0.5, Size{171, 96}},
        {"no source size", {0, 720}, 152, 96, 2, std::nullopt},
        {"tall source", {100, 10000}, 10, 10, 1, Size{10, 1000}},
        {"sliver keeps a pixel", {10000, 1}, 10, 10, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImageDownscale::downscaledPixelSize(c.source, c.width, c.height, c.scale), c.expected) << c.label;
    }
}

TEST(ImageDownscale, ImagePixelSizePrefersTheRepresentation) {
    // A representation size wins unless it is missing or has a zero side; then the second size is
    // used.
    EXPECT_EQ(ImageDownscale::imagePixelSize(Size{640, 360}, {320, 180}), (Size{640, 360}));
    EXPECT_EQ(ImageDownscale::imagePixelSize(std::nullopt, {320, 180}), (Size{320, 180}));
    EXPECT_EQ(ImageDownscale::imagePixelSize(Size{0, 360}, {320, 180}), (Size{320, 180}));
}

TEST(ImageDownscale, ShrinksThePixelsOnlyWhenItMust) {
    const auto big = filled(1280, 720, {10, 20, 30, 255});
    const auto small = ImageDownscale::downscaledImage(big, 152, 96, 2);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 342);
    EXPECT_EQ(small->height, 192);
    EXPECT_EQ(small->pixels.size(), 342u * 192u * 4u);
    EXPECT_EQ(*small, filled(342, 192, {10, 20, 30, 255}));

    // At 300x190 the image is already below the 304x192 box, so nothing is produced.
    EXPECT_EQ(ImageDownscale::downscaledImage(filled(300, 190, {1, 2, 3, 4}), 152, 96, 2), std::nullopt);
    EXPECT_EQ(ImageDownscale::downscaledImage(big, 0, 96, 2), std::nullopt);
    // A buffer one byte short of width*height*4 is refused rather than read past its end.
    RGBAImage torn = big;
    torn.pixels.pop_back();
    EXPECT_EQ(ImageDownscale::downscaledImage(torn, 152, 96, 2), std::nullopt);
}

TEST(ImageDownscale, ResamplingAveragesAreasWeightedByAlpha) {
    // Left half opaque red, right half transparent: the halved picture's one
    // pixel is red at half opacity, not a muddy dark red.
    RGBAImage image{2, 1, {255, 0, 0, 255, 0, 0, 255, 0}};
    // Colour is weighted by alpha: red = (255*255 + 0*0) / 255 = 255, while alpha is the plain
    // mean 127.5, rounded to 128.
    EXPECT_EQ(ImageDownscale::resampled(image, 1, 1).pixels, (std::vector<std::uint8_t>{255, 0, 0, 128}));

    RGBAImage stripes{4, 1, {0, 0, 0, 255, 200, 0, 0, 255, 100, 0, 0, 255, 100, 0, 0, 255}};
    EXPECT_EQ(ImageDownscale::resampled(stripes, 2, 1).pixels,
              (std::vector<std::uint8_t>{100, 0, 0, 255, 100, 0, 0, 255}));
    // Three into two: the middle pixel is shared half and half.
    RGBAImage three{3, 1, {0, 0, 0, 255, 90, 0, 0, 255, 180, 0, 0, 255}};
    // Each output pixel covers 1.5 source pixels: (0*1 + 90*0.5) / 1.5 = 30 and (90*0.5 + 180*1) /
    // 1.5 = 150.
    EXPECT_EQ(ImageDownscale::resampled(three, 2, 1).pixels,
              (std::vector<std::uint8_t>{30, 0, 0, 255, 150, 0, 0, 255}));
}
