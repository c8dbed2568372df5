/*
 * Checks that each symbol name the windows ask for maps to a valid SVG resource, and that each
 * known symbol draws as more than a filled square. It also checks that unknown names and zero
 * sizes or ratios give null results, and that a pixmap comes out at logical size times ratio in
 * the given tint. Further tests check that icons scale and dim when disabled, and one saves a
 * light and a dark sheet of every symbol to look at.
 */
#include "TelvaneUI/Support/SymbolIcons.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <string>
#include <vector>

#include "TelvaneCore/Player/PipLikeControl.h"
#include "TelvaneCore/Player/PlaybackFailureClassifier.h"
#include "TelvaneCore/Settings/SettingsPane.h"
#include "TelvaneCore/Saves/SaveChip.h"
#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneUI/Support/Pictures.h"

namespace telvane {
namespace {

// The symbols the player's views ask for by name, besides those the core hands out.
const std::vector<std::string> playerSymbols{
    "chevron.left", "chevron.right", "speaker.slash.fill", "square.and.arrow.up", "speaker.wave.2",
    "speaker.wave.2.fill", "line.3.horizontal", "square.grid.2x2", "square.grid.2x2.fill", "checkmark",
    "waveform.path.ecg.rectangle", "waveform.path.ecg.rectangle.fill", "text.bubble", "text.bubble.fill",
    "bubble.left", "bubble.left.fill", "pin", "pin.fill", "xmark", "eye", "person.2.fill",
    // The saved-videos rows.
    "play.fill", "magnifyingglass", "trash"};

// Gathers names from core types: both pip-like displays, each playback failure's copy, each
// settings pane and the four save chip glyphs; repeats are harmless.
std::vector<std::string> coreSymbols() {
    std::vector<std::string> out{std::string(symbol(PipLikeDisplay::filled)),
                                 std::string(symbol(PipLikeDisplay::outlined))};
    for (const auto& [failure, name] : EnumText<PlaybackFailure>::names)
        out.push_back(PlaybackFailureClassifier::copy(failure).symbol);
    for (const SettingsPane pane : allCases<SettingsPane>()) out.push_back(std::string(pane.symbol()));
    for (const auto glyph : {SaveChip::idleGlyph, SaveChip::runningGlyph, SaveChip::savedGlyph, SaveChip::failedGlyph})
        out.emplace_back(glyph);
    return out;
}

// Counts pixels with any alpha, so a transparent background counts as nothing.
int paintedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

TEST(SymbolIcons, EveryNameTheWindowsUseHasADrawing) {
    std::vector<std::string> wanted = playerSymbols;
    for (auto& name : coreSymbols()) wanted.push_back(std::move(name));
    for (const std::string& name : wanted) {
        const QString path = SymbolIcons::resourcePath(name);
        ASSERT_FALSE(path.isEmpty()) << name;
        EXPECT_TRUE(QFile::exists(path)) << name;
        EXPECT_TRUE(QSvgRenderer(path).isValid()) << name;
    }
    // Every name SymbolIcons lists must parse, not only the ones in use.
    for (const std::string_view name : SymbolIcons::names()) {
        EXPECT_TRUE(QSvgRenderer(SymbolIcons::resourcePath(name)).isValid()) << name;
        // A drawing the renderer cannot follow (filters, masks) comes out as a filled square.
        const QPixmap drawn = SymbolIcons::pixmap(name, 16, Qt::black, 1);
        // 16 * 16 * 9 / 10 is 230 of 256 pixels in integer maths; a square filled by a drawing the
        // renderer could not follow reaches 256.
        EXPECT_LT(paintedPixels(drawn.toImage()), 16 * 16 * 9 / 10) << name;
    }
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/LICENSE.txt")));
}

TEST(SymbolIcons, UnknownNamesAndEmptySizesGiveNothing) {
    EXPECT_TRUE(SymbolIcons::resourcePath("no.such.symbol").isEmpty());
    EXPECT_TRUE(SymbolIcons::icon("no.such.symbol").isNull());
    EXPECT_TRUE(SymbolIcons::pixmap("no.such.symbol", 16, Qt::white, 1).isNull());
    EXPECT_TRUE(SymbolIcons::pixmap("xmark", 0, Qt::white, 1).isNull());
    EXPECT_TRUE(SymbolIcons::pixmap("xmark", 16, Qt::white, 0).isNull());
}

// The pixel side is logical times ratio: 13 * 1 = 13, 15 * 2 = 30 and 26 * 1.5 = 39.
TEST(SymbolIcons, PixmapIsTheLogicalSizeAtTheRatioInTheTint) {
    struct Case {
        int logical;
        qreal ratio;
        QColor tint;
        int pixels;
    };
    for (const Case& c : {Case{13, 1, Qt::white, 13}, Case{15, 2, QColor(255, 0, 0), 30},
                          Case{26, 1.5, QColor(10, 200, 30, 128), 39}}) {
        const QPixmap pixmap = SymbolIcons::pixmap("heart.fill", c.logical, c.tint, c.ratio);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), QSize(c.pixels, c.pixels));
        EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), c.ratio);
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        // More than a quarter of the square must be painted, for example 30 * 30 / 4 = 225 pixels.
        EXPECT_GT(paintedPixels(image), c.pixels * c.pixels / 4) << c.pixels;
        int maxAlpha = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                maxAlpha = std::max(maxAlpha, pixel.alpha());
                if (pixel.alpha() < 32) continue;  // edge pixels round
                // Each colour channel of a solid pixel must be within 8 of the tint.
                EXPECT_NEAR(pixel.red(), c.tint.red(), 8) << x << "," << y;
                EXPECT_NEAR(pixel.green(), c.tint.green(), 8) << x << "," << y;
                EXPECT_NEAR(pixel.blue(), c.tint.blue(), 8) << x << "," << y;
            }
        // The strongest alpha follows the tint's, so the 128-alpha green case tops out near 128,
        // not 255.
        EXPECT_NEAR(maxAlpha, c.tint.alpha(), 2);
    }
}

// At 12, 22 and 64 the normal pixmap is exactly that size and draws something; the disabled one
// still draws but peaks below alpha 160.
TEST(SymbolIcons, IconDrawsAtAnySizeAndDimsWhenDisabled) {
    const QIcon icon = SymbolIcons::icon("xmark", Qt::white);
    ASSERT_FALSE(icon.isNull());
    for (const int side : {12, 22, 64}) {
        const QImage normal = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(normal.size(), QSize(side, side));
        EXPECT_GT(paintedPixels(normal), 0) << side;
        const QImage disabled =
            icon.pixmap(QSize(side, side), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
        int brightest = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) brightest = std::max(brightest, qAlpha(disabled.pixel(x, y)));
        EXPECT_GT(brightest, 0);
        EXPECT_LT(brightest, 160) << side;
    }
}

// A sheet of every symbol, dark on light and light on dark, to look at.
TEST(SymbolIconsPictures, EverySymbolLightAndDark) {
    const auto names = SymbolIcons::names();
    constexpr int cell = 40;
    constexpr int columns = 8;
    // Rounds up so a part row gets its own line, for example 17 names give (17 + 7) / 8 = 3 rows.
    const int rows = static_cast<int>((names.size() + columns - 1) / columns);
    for (const auto& [look, background, ink] : {std::tuple{"light", QColor(246, 244, 240), QColor(30, 30, 34)},
                                                std::tuple{"dark", QColor(30, 30, 34), QColor(240, 240, 240)}}) {
        QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32);
        sheet.fill(background);
        QPainter painter(&sheet);
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The 8-pixel inset centres a 24-pixel symbol in a 40-pixel cell: (40 - 24) / 2 = 8.
            const int x = static_cast<int>(i % columns) * cell + 8;
            const int y = static_cast<int>(i / columns) * cell + 8;
            painter.drawPixmap(x, y, SymbolIcons::pixmap(names[i], 24, ink, 1));
        }
        painter.end();
        // A sheet still all background would mean no symbol drew.
        EXPECT_FALSE(isOneColour(sheet));
        EXPECT_TRUE(savePicture(std::string("symbol-icons-") + look, sheet));
    }
}

}  // namespace
}  // namespace telvane
