/*
 * Renders the shelf and its pills in every size class and theme, and saves each image under a name
 * built from scene, size and theme. Each image must not be a single colour, so something visibly
 * drew over the ground. renderShelf draws a whole shelf view; the second test stacks separate pill
 * views in a column so that each special pill state can be seen.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <string>

#include "ShelfRig.h"
#include "TelvaneUI/Plugins/PipPluginShelfView.h"
#include "TelvaneUI/Plugins/ShelfPillView.h"
#include "TelvaneUI/Plugins/ShelfStripView.h"
#include "TelvaneUI/Support/Pictures.h"
#include "TelvaneUI/Support/QtColor.h"

namespace telvane {
namespace {

using Kind = ShelfPill::Kind;
using PipShelf::SizeClass;

// The palette member is a reference, which holds here because it binds only to ThemePalette's
// static palettes.
struct ShelfLook {
    const char* name;
    const ThemePalette& palette;
};
const ShelfLook shelfLooks[] = {{"light", ThemePalette::paper}, {"dark", ThemePalette::ember}};

// The shelf's width in each size class: under a small window, a typical one, the full-screen band.
int shelfWidth(SizeClass size) {
    switch (size) {
        case SizeClass::tiny: return 300;
        case SizeClass::regular: return 480;
        case SizeClass::fullScreen: return 1280;
    }
    // Reached only for a value outside the three size classes; such a shelf is given the regular
    // width.
    return 480;
}

// The shelf over the ground it hangs on, as the user sees it.
QImage renderShelf(const std::vector<ShelfPill>& pills, SizeClass size, const ThemePalette& palette) {
    const QSize area(shelfWidth(size), static_cast<int>(PipShelf::height(size)));
    PipPluginShelfView view(QRect(QPoint(0, 0), area));
    // Motion is off so pills are captured at rest rather than part-way through a fade or roll.
    view.strip().reducesMotion = [] { return true; };
    view.setThemePalette(palette);
    view.update(pills, size, std::nullopt);
    view.show();
    QImage picture(area, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qcolor(palette.ground));
    // Passing only DrawChildren leaves out the widget's own background, so the ground filled above
    // shows through around the pills.
    view.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

TEST(ShelfPictures, EachPluginInEverySizeClassLightAndDark) {
    for (const ShelfLook& look : shelfLooks)
        for (const SizeClass size : allCases<SizeClass>()) {
            const std::vector<std::pair<std::string, std::vector<ShelfPill>>> scenes{
                {"stats", {test::samplePill(Kind::stats, size)}},
                {"ticker", {test::samplePill(Kind::ticker, size)}},
                {"clock", {test::samplePill(Kind::clock, size)}},
                {"all", test::samplePills(size)},
            };
            for (const auto& [scene, pills] : scenes) {
                const QImage picture = renderShelf(pills, size, look.palette);
                EXPECT_FALSE(isOneColour(picture)) << scene;
                EXPECT_TRUE(savePicture("shelf-" + scene + "-" + std::string(textOf(size)) + "-" + look.name, picture));
            }
        }
}

// Every pill state a theme draws: paid message, fading clock, bare ring and dot, an overlong ticker.
TEST(ShelfPictures, PillStatesInEveryThemeAndSize) {
    for (const auto* palette :
         {&ThemePalette::paper, &ThemePalette::ember, &ThemePalette::slate, &ThemePalette::midnight})
        for (const SizeClass size : allCases<SizeClass>()) {
            auto clock = test::samplePill(Kind::clock, size);
            auto fading = clock;
            for (auto& item : fading.items) item.emphasis = ShelfPill::Emphasis::fading;
            const std::vector<ShelfPill> pills{
                test::samplePill(Kind::stats, size),
                {Kind::ticker, {test::tickerItem("thanks for the stream!", ShelfPill::Emphasis::superChat)}},
                {Kind::ticker,
                 {test::tickerItem("a message far too long to fit on one line of the ticker at "
                                   "all, so it is cut at its tail")}},
                clock,
                fading,
                {Kind::clock, {{"ring", PluginID::clock, {}, PipShelfItem::Mark::ring(0.3), {}}}},
                {Kind::stats, {{"live", PluginID::stats, {}, PipShelfItem::Mark::liveDot(), {}}}},
            };
            QWidget board;
            board.setFixedSize(440, 220);
            // The layout and every pill view added to it are parented to board, so they are
            // deleted with it at the end of each pass.
            auto* column = new QVBoxLayout(&board);
            column->setContentsMargins(8, 8, 8, 8);
            for (const auto& pill : pills) {
                auto* view = new ShelfPillView(pill, size, *palette);
                view->reducesMotion = [] { return true; };
                view->setFixedHeight(view->sizeHint().height());
                // Only non-ticker pills are held to their hinted width; tickers are left free so
                // the layout sets their width within the 440-pixel board, less its 8-pixel
                // margins.
                if (pill.kind != Kind::ticker) view->setFixedWidth(view->sizeHint().width());
                column->addWidget(view, 0, Qt::AlignLeft);
            }
            board.show();
            QImage picture(board.size(), QImage::Format_ARGB32_Premultiplied);
            picture.fill(qcolor(palette->ground));
            board.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
            EXPECT_FALSE(isOneColour(picture));
            EXPECT_TRUE(savePicture(
                "shelf-pills-" + std::string(textOf(palette->theme)) + "-" + std::string(textOf(size)), picture));
        }
}

}  // namespace
}  // namespace telvane
