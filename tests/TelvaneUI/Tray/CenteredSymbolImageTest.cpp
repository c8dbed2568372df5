/*
 * Tests centeredSymbolImage and symbolInkBounds against a private icon theme that SetUpTestSuite
 * writes once: three 52-pixel PNG symbols whose ink is off-centre, centred, or too faint to count.
 * Each test asks for a symbol at a tray side in points and then checks one thing about the result:
 * where its ink lands, that an unknown name gives nothing, how it is cached, or how its box is
 * placed. The theme search path and theme name are process-wide and set before any test in the
 * suite runs; TearDownTestSuite deletes the directory but does not reset them.
 */
#include "TelvaneUI/Tray/CenteredSymbolImage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include "tests/TestSupport.h"

namespace telvane {
namespace {

namespace fs = std::filesystem;

// A private icon theme of 52-pixel symbols (13 points at the scan's scale).
class CenteredSymbol : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The directory is held through a static pointer so it outlives each test and stays on
        // disk until TearDownTestSuite.
        dir_ = new test::TempDir;
        const fs::path theme = dir_->path() / "telvane-test";
        fs::create_directories(theme / "apps");
        test::writeFile(theme / "index.theme",
                        "[Icon Theme]\nName=telvane-test\nDirectories=apps\n\n"
                        "[apps]\nSize=52\nType=Scalable\nMinSize=8\nMaxSize=512\n");
        auto symbol = [&](const char* name, QRect ink, int alpha) {
            QImage image(52, 52, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.fillRect(ink, QColor(0, 0, 0, alpha));
            painter.end();
            image.save(QString::fromStdString((theme / "apps" / (std::string(name) + ".png")).string()));
        };
        symbol("telvane-offcentre", QRect(0, 0, 20, 20), 255);  // ink in the top-left corner
        symbol("telvane-centred", QRect(16, 16, 20, 20), 255);
        symbol("telvane-faint", QRect(0, 0, 52, 52), 20);  // nothing reaches the ink alpha
        QIcon::setThemeSearchPaths({QString::fromStdString(dir_->path().string())});
        QIcon::setThemeName("telvane-test");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    // The ink centre of an icon drawn at 22 points, top-down, in points.
    static QPointF inkCentre(const QIcon& icon) {
        // A 44-pixel pixmap for 22 points gives a scale of 2 pixels a point; pixels of alpha 25 or
        // more count as ink.
        const QImage image = icon.pixmap(QSize(44, 44)).toImage().convertToFormat(QImage::Format_ARGB32);
        int minX = 44, maxX = -1, minY = 44, maxY = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) >= 25) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        const double scale = image.width() / 22.0;
        // The +1 makes maxX an exclusive edge: ink in pixels 14 through 29 gives (14 + 29 + 1) / 2
        // = 22 pixels, which at scale 2 is 11 points, the middle of 22.
        return {(minX + maxX + 1) / 2.0 / scale, (minY + maxY + 1) / 2.0 / scale};
    }

    static inline test::TempDir* dir_ = nullptr;
};

TEST_F(CenteredSymbol, InkIsCentredWhateverTheBoxSays) {
    for (const char* name : {"telvane-offcentre", "telvane-centred"}) {
        auto icon = centeredSymbolImage(name, std::nullopt, 22);
        ASSERT_TRUE(icon) << name;
        // A mask icon lets the tray recolour the symbol, so only its alpha carries the shape.
        EXPECT_TRUE(icon->isMask());
        const QPointF centre = inkCentre(*icon);
        EXPECT_NEAR(centre.x(), 11, 0.5) << name;
        EXPECT_NEAR(centre.y(), 11, 0.5) << name;
        // The pixmap is saved at 88 pixels, four times the side, into the test output directory
        // for inspection.
        icon->pixmap(QSize(88, 88)).save(QString("%1/%2-22pt.png").arg(TELVANE_TEST_OUTPUT, name));
    }
}

TEST_F(CenteredSymbol, AnUnknownSymbolGivesNothing) {
    EXPECT_FALSE(centeredSymbolImage("telvane-no-such-symbol", std::nullopt, 22));
}

TEST_F(CenteredSymbol, OneImagePerNameSideAndDescription) {
    auto a = centeredSymbolImage("telvane-centred", QString("Pin"), 22);
    auto same = centeredSymbolImage("telvane-centred", QString("Pin"), 22);
    auto otherDescription = centeredSymbolImage("telvane-centred", QString("Unpin"), 22);
    auto otherSide = centeredSymbolImage("telvane-centred", QString("Pin"), 24);
    ASSERT_TRUE(a && same && otherDescription && otherSide);
    // The same name, side and description give the same cache key; a different description or side
    // gives a new one.
    EXPECT_EQ(a->cacheKey(), same->cacheKey());
    EXPECT_NE(a->cacheKey(), otherDescription->cacheKey());
    EXPECT_NE(a->cacheKey(), otherSide->cacheKey());
}

// Without ink the whole box is centred, and the faint pixels still draw.
TEST_F(CenteredSymbol, ASymbolWithoutInkIsCentredByItsBox) {
    auto icon = centeredSymbolImage("telvane-faint", std::nullopt, 22);
    ASSERT_TRUE(icon);
    const QImage image = icon->pixmap(QSize(44, 44)).toImage().convertToFormat(QImage::Format_ARGB32);
    // The 13-point box sits at 4.5 points from each edge: 9 pixels at this scale.
    EXPECT_EQ(qAlpha(image.pixel(8, 8)), 0);
    // With 2 pixels a point, the box's first pixel is 9 and its last is 9 + 26 - 1 = 34.
    EXPECT_GT(qAlpha(image.pixel(9, 9)), 0);
    EXPECT_GT(qAlpha(image.pixel(34, 34)), 0);
    EXPECT_EQ(qAlpha(image.pixel(35, 35)), 0);
}

TEST(SymbolInkBounds, ScansAtFourPixelsAPoint) {
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixel(9, 0, qRgba(0, 0, 0, 255));  // the top-right pixel
    // Image row 0 comes back at y 9, so the bounds run bottom-up.
    EXPECT_EQ(symbolInkBounds(image, Rect{0, 0, 10, 10}), (Rect{9, 9, 1, 1}));
    image.fill(Qt::transparent);
    EXPECT_EQ(symbolInkBounds(image, Rect{0, 0, 10, 10}), std::nullopt);
    // A region of zero width gives no bounds, just as a region with no ink does.
    EXPECT_EQ(symbolInkBounds(image, Rect{0, 0, 0, 10}), std::nullopt);
}

}  // namespace
}  // namespace telvane
