#include "TelvaneUI/Tray/StatusIcon.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Tray/MenuModelBuilder.h"
#include "TelvaneCore/Tray/StatusGlyph.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Panel/PanelHost.h"
#include "TelvaneUI/Support/PixelText.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Tray/TrayPanel.h"

namespace telvane {
namespace {

using Kind = StatusIcon::Kind;

const QColor liveRed(0xFF, 0x2D, 0x2D);
const QColor amber(0xF5, 0xA6, 0x23);
// Tray bars as the common desktops paint them.
const QColor darkBar(0x2B, 0x2B, 0x2B);
const QColor lightBar(0xF2, 0xF2, 0xF2);
constexpr Kind kinds[] = {Kind::idle, Kind::upcoming, Kind::live};
// The sizes trays ask for, then the same at twice the pixels.
constexpr int traySizes[] = {16, 22, 24, 32, 44, 48, 64};

QString picture(const QString& name) { return QString::fromUtf8(TELVANE_TEST_OUTPUT) + u'/' + name; }

const char* nameOf(Kind kind) { return textOf(kind).data(); }

// Straight (not premultiplied) colours, so a pixel reads as drawn.
QImage straight(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

bool near(QColor a, QColor b, int tolerance = 24) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The icon laid on a tray bar of `bar`'s colour.
QImage onBar(const QImage& icon, const QColor& bar) {
    QImage out(icon.size(), QImage::Format_ARGB32);
    out.fill(bar);
    QPainter p(&out);
    p.drawImage(0, 0, icon);
    p.end();
    return out;
}

double contrast(QColor a, QColor b) {
    const double la = relativeLuminance(rgb(a.redF(), a.greenF(), a.blueF()));
    const double lb = relativeLuminance(rgb(b.redF(), b.greenF(), b.blueF()));
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor tintOn(const QColor& bar) { return StatusIcon::tint(bar.lightnessF() < 0.5); }

struct Ink {
    QRect box;
    int pixels = 0;
};

Ink inkOf(const QImage& image) {
    const QImage plain = straight(image);
    Ink ink;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixelColor(x, y).alpha() >= 128) {
                ink.box |= QRect(x, y, 1, 1);
                ++ink.pixels;
            }
    return ink;
}

QPoint pixelAt(double x, double y) { return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))}; }

// ---- The icon ----

TEST(StatusIcon, ThePhasePicksTheIcon) {
    const struct {
        StreamPhase phase;
        Kind kind;
    } cases[] = {
        {StreamPhase::live, Kind::live},
        {StreamPhase::upcoming, Kind::upcoming},
        {StreamPhase::offline, Kind::idle},
        {StreamPhase::ended, Kind::idle},  // an ended stream lights nothing
    };
    for (const auto& c : cases) EXPECT_EQ(StatusIcon::kind(c.phase), c.kind) << textOf(c.phase);
}

TEST(StatusIcon, EveryIconFillsItsSquareAndIsCentred) {
    for (const Kind kind : kinds) {
        for (const int size : traySizes) {
            SCOPED_TRACE(std::string(nameOf(kind)) + " at " + std::to_string(size));
            const QImage image = StatusIcon::image(kind, size, Qt::white);
            ASSERT_EQ(image.size(), QSize(size, size));
            const Ink ink = inkOf(image);
            // Large enough to read in a tray, inside the square, in its middle.
            EXPECT_GE(ink.box.width(), size * 9 / 10);
            EXPECT_GE(ink.box.height(), size * 7 / 10);
            EXPECT_NEAR(ink.box.center().x() + 0.5, size / 2.0, 0.5);
            EXPECT_NEAR(ink.box.center().y() + 0.5, size / 2.0, 1.0);
        }
    }
}

// The body and the outer dots in the tint; the bar hollow in the tint when
// idle, filled amber or red otherwise, whatever the tint; the middle dot in
// the bar's colour.
TEST(StatusIcon, TheBarAndTheMiddleDotShowThePhase) {
    for (const int size : {22, 44}) {
        for (const QColor& tint : {QColor(Qt::white), QColor(Qt::black)}) {
            for (const Kind kind : kinds) {
                SCOPED_TRACE(std::string(nameOf(kind)) + " at " + std::to_string(size) + " in " +
                             tint.name().toStdString());
                const QImage image = straight(StatusIcon::image(kind, size, tint));
                const StatusGlyph glyph = StatusGlyph::forPixels(kind, size);
                const QColor accent = kind == Kind::live ? liveRed : kind == Kind::upcoming ? amber : tint;

                // The body's left edge, halfway down.
                const QColor edge = image.pixelColor(pixelAt(glyph.body.rect.minX(), size / 2.0));
                EXPECT_EQ(edge.alpha(), 255);
                EXPECT_TRUE(near(edge, tint, 8));
                // The bar a little in from its left end, clear of the highlight.
                const QRectF bar(glyph.bar.rect.x, glyph.bar.rect.y, glyph.bar.rect.width, glyph.bar.rect.height);
                const QColor barInside = image.pixelColor(pixelAt(bar.left() + bar.height() / 2, bar.center().y()));
                const QColor barEdge = image.pixelColor(pixelAt(bar.center().x(), bar.top()));
                if (kind == Kind::idle) {
                    EXPECT_LT(barInside.alpha(), 40);  // hollow
                    EXPECT_EQ(barEdge.alpha(), 255);
                    EXPECT_TRUE(near(barEdge, tint, 8));
                } else {
                    EXPECT_EQ(barInside.alpha(), 255);
                    EXPECT_TRUE(near(barInside, accent, 8));
                    // The highlight lightens the middle of the bar.
                    const QColor middle = image.pixelColor(pixelAt(bar.center().x(), bar.center().y()));
                    EXPECT_GT(middle.lightness(), accent.lightness() + 20);
                }
                const auto dotColour = [&](std::size_t i) {
                    return image.pixelColor(pixelAt(glyph.dots[i].centre.x, glyph.dots[i].centre.y));
                };
                // The outer dots in the tint, over the glow where it reaches them.
                EXPECT_TRUE(near(dotColour(0), tint, kind == Kind::idle ? 8 : 80));
                EXPECT_GE(dotColour(2).alphaF(), 0.6);
                EXPECT_TRUE(near(dotColour(1), accent, 8));
                // Only a lit bar glows: above it, inside the body.
                const double bodyInside = glyph.body.rect.minY() + glyph.bodyLine / 2;
                const QColor above = image.pixelColor(pixelAt(bar.center().x(), (bodyInside + bar.top()) / 2));
                if (kind == Kind::idle) {
                    EXPECT_EQ(above.alpha(), 0);
                } else {
                    EXPECT_GT(above.alpha(), 30);
                    EXPECT_TRUE(near(above, accent, 8));
                }
            }
        }
    }
    // No red anywhere outside the live icon, no amber outside the upcoming one.
    for (const Kind kind : kinds) {
        const QImage image = straight(StatusIcon::image(kind, 22, Qt::white));
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 22; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() < 128) continue;
                EXPECT_FALSE(kind != Kind::live && near(c, liveRed, 40)) << nameOf(kind) << " " << x << "," << y;
                EXPECT_FALSE(kind != Kind::upcoming && near(c, amber, 40)) << nameOf(kind) << " " << x << "," << y;
            }
    }
}

// Blended edges make a 22-pixel icon look smudged: along the middle row from
// either side, and down the middle column to the bar, every pixel up to the
// body's inside is the bar of the tray or the full tint, none a blend.
TEST(StatusIcon, TheOutlinesFallOnWholePixels) {
    for (const Kind kind : kinds) {
        for (const int size : traySizes) {
            for (const QColor& bar : {darkBar, lightBar}) {
                SCOPED_TRACE(std::string(nameOf(kind)) + " at " + std::to_string(size) + " on " +
                             bar.name().toStdString());
                const QColor tint = tintOn(bar);
                const QImage laid = onBar(StatusIcon::image(kind, size, tint), bar);
                const QColor ground = kind == Kind::idle ? bar : QColor();  // a glow tints the ground
                const auto walk = [&](QPoint from, QPoint step) {
                    int outline = 0;
                    for (QPoint at = from; laid.rect().contains(at); at += step) {
                        const QColor c = laid.pixelColor(at);
                        if (near(c, tint, 2)) {
                            ++outline;
                            continue;
                        }
                        if (outline > 0) break;  // past the outline: the body's inside
                        EXPECT_TRUE(!ground.isValid() || near(c, ground, 2)) << at.x() << "," << at.y();
                    }
                    EXPECT_EQ(outline, StatusGlyph::forPixels(kind, size).bodyLine) << from.x() << "," << from.y();
                };
                walk({0, size / 2}, {1, 0});
                walk({size - 1, size / 2}, {-1, 0});
                walk({size / 2, 0}, {0, 1});
            }
        }
    }
}

TEST(StatusIcon, TheTintFollowsTheDesktopAndTheAccentsStay) {
    EXPECT_EQ(StatusIcon::tint(true), QColor(Qt::white));
    EXPECT_EQ(StatusIcon::tint(false), QColor(Qt::black));
    for (const Kind kind : kinds) {
        EXPECT_NE(StatusIcon::image(kind, 22, Qt::white), StatusIcon::image(kind, 22, Qt::black)) << nameOf(kind);
    }
}

TEST(StatusIcon, TheIconCarriesTheSizesTraysAskFor) {
    for (const Kind kind : kinds) {
        const QIcon icon = StatusIcon::icon(kind, Qt::white);
        const QList<QSize> sizes = icon.availableSizes();
        for (const int size : traySizes) EXPECT_TRUE(sizes.contains(QSize(size, size))) << nameOf(kind) << size;
        EXPECT_EQ(straight(icon.pixmap(QSize(22, 22)).toImage()), straight(StatusIcon::image(kind, 22, Qt::white)))
            << nameOf(kind);
    }
}

// Every kind at every tray size, in the tint for the bar it sits on, reads
// against that bar: its outlines and outer dots at 3:1 or more, and so the
// larger part of its ink. The lit bar is told from the idle one by being
// filled and by its hue; amber on a light bar stays under 3:1 and is
// written down with the rest. The pictures and a sheet of them four times
// enlarged, pixel for pixel, are left beside the figures for a look.
TEST(StatusIcon, ReadsOnDarkAndLightTrays) {
    QFile figures(picture(QStringLiteral("status-icon-contrast.txt")));
    ASSERT_TRUE(figures.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream out(&figures);
    out << "kind      tray  px  outline  accent  ink>=3:1\n";

    const int magnify = 4;
    const int gap = 6;
    int stripWidth = gap;
    for (const int size : traySizes) stripWidth += size + gap;
    const int stripHeight = 64 + 2 * gap;
    QImage sheet(stripWidth * magnify, 6 * stripHeight * magnify, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter sheetPainter(&sheet);
    int row = 0;
    for (const QColor& bar : {darkBar, lightBar}) {
        const QString barName = bar == darkBar ? QStringLiteral("dark") : QStringLiteral("light");
        const QColor tint = tintOn(bar);
        for (const Kind kind : kinds) {
            QImage strip(stripWidth, stripHeight, QImage::Format_ARGB32);
            strip.fill(bar);
            int x = gap;
            const QColor accent = kind == Kind::live ? liveRed : kind == Kind::upcoming ? amber : tint;
            for (const int size : traySizes) {
                SCOPED_TRACE(std::string(nameOf(kind)) + " on " + barName.toStdString() + " at " +
                             std::to_string(size));
                const QImage image = StatusIcon::icon(kind, tint).pixmap(QSize(size, size)).toImage();
                ASSERT_EQ(image.size(), QSize(size, size));
                const QImage laid = onBar(image, bar);
                const QImage plain = straight(image);
                int ink = 0, standing = 0;
                for (int py = 0; py < size; ++py)
                    for (int px = 0; px < size; ++px) {
                        if (plain.pixelColor(px, py).alpha() < 128) continue;
                        ++ink;
                        if (contrast(laid.pixelColor(px, py), bar) >= 3) ++standing;
                    }
                const double outline = contrast(tint, bar);
                const double accentFigure = contrast(accent, bar);
                const double share = static_cast<double>(standing) / ink;
                EXPECT_GE(outline, 3);
                EXPECT_GE(share, 0.5);
                EXPECT_TRUE(accentFigure >= 3 || (kind == Kind::upcoming && bar == lightBar)) << accentFigure;
                out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                           .arg(QString::fromLatin1(nameOf(kind)), -9)
                           .arg(barName, -5)
                           .arg(size, 2)
                           .arg(outline, 7, 'f', 1)
                           .arg(accentFigure, 7, 'f', 1)
                           .arg(share, 9, 'f', 2);

                EXPECT_TRUE(laid.save(
                    picture(QStringLiteral("status-icon-%1-%2px-on-%3.png").arg(nameOf(kind)).arg(size).arg(barName))));
                QPainter p(&strip);
                p.drawImage(x, (stripHeight - size) / 2, image);
                p.end();
                x += size + gap;
            }
            sheetPainter.drawImage(QRect(0, row * stripHeight * magnify, stripWidth * magnify, stripHeight * magnify),
                                   strip);
            ++row;
        }
    }
    sheetPainter.end();
    EXPECT_TRUE(sheet.save(picture(QStringLiteral("status-icons-sheet.png"))));
}

// ---- The panel ----

ChannelStatus row(const std::string& handle, const std::string& title, StreamPhase phase, Date now,
                  const std::string& groupId, std::optional<std::string> video = std::nullopt, double offset = 0) {
    LiveSnapshot s = LiveSnapshot::offline(handle);
    if (video) {
        s.videoId = handle + "-v1";
        s.title = *video;
    }
    if (phase == StreamPhase::live) s.actualStart = now - offset;
    if (phase == StreamPhase::upcoming) s.scheduledStart = now + offset;
    FollowedChannel channel(handle, std::nullopt, title, 0, groupId);
    return ChannelStatus(channel, s, phase, 60, std::nullopt, {}, /*confirmed=*/true);
}

// The panel in its window over a model with rows in three sections, in a
// theme of the test's choice.
class StatusIconPanel : public ::testing::Test {
protected:
    void TearDown() override {
        panel.reset();
        host.reset();
    }

    void build(ColorTheme theme) {
        panel.reset();
        host.reset();
        PixelText::registerFont();
        AppSettings settings = model.settings();
        settings.colorTheme = theme;
        model.setSettings(settings);
        const std::vector<ChannelStatus> rows{
            row("nightowl", "Night Owl Radio", StreamPhase::live, now, "live",
                "Late-night synthwave mix, all requests welcome", 3600),
            row("harbourcam", "Harbour Cam", StreamPhase::live, now, "webcam", "Harbour entrance, live 24/7", 86400),
            row("buildlog", "Build Log", StreamPhase::upcoming, now, "live",
                "Writing a tiny database from scratch, part 12: the write-ahead log and what happens on a crash",
                5400),
            row("quietcorner", "Quiet Corner", StreamPhase::offline, now, "ambient"),
        };
        model.publishMenu(makeMenuModel(rows, ChannelGroup::defaults(), WatchHistory(), now));
        model.setPromos({});  // the ground to the window's top edge, without the banner
        host = std::make_unique<PanelHost>(model, [this] { return now; });
        ASSERT_TRUE(host->errors().isEmpty()) << host->errors().toStdString();
        panel = std::make_unique<TrayPanel>(host->widget());
        panel->resize(420, static_cast<int>(std::lround(host->popover()->fittedHeight())));
        panel->show();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    Date now = fromCivilUTC(2026, 12, 12, 20, 0, 0);
    AppModel model{now};
    std::unique_ptr<PanelHost> host;
    std::unique_ptr<TrayPanel> panel;
};

TEST_F(StatusIconPanel, TheWindowShowsThePanelOnItsGroundInADarkAndALightTheme) {
    for (const ColorTheme theme : {ColorTheme::ember, ColorTheme::paper}) {
        const QString name = QString::fromUtf8(textOf(theme).data());
        SCOPED_TRACE(name.toStdString());
        build(theme);
        const ThemePalette& palette = ThemePalette::palette(theme);
        const QImage shot = straight(panel->grab().toImage());
        EXPECT_TRUE(shot.save(picture(QStringLiteral("panel-window-%1.png").arg(name))));
        ASSERT_EQ(shot.width(), 420);
        EXPECT_GE(shot.height(), 220);

        // The theme's ground fills the window to its edges, corners included.
        for (const QPoint at : {QPoint(0, 0), QPoint(419, 0), QPoint(4, shot.height() / 2)}) {
            EXPECT_TRUE(near(shot.pixelColor(at), qcolor(palette.ground), 6)) << at.x() << "," << at.y();
        }
    }
}

}  // namespace
}  // namespace telvane
