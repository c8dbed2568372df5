#include "TelvaneUI/Tray/StatusIcon.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Tray/MenuModelBuilder.h"
#include "TelvaneUI/Panel/PanelHost.h"
#include "TelvaneUI/Shell/AppModel.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Tray/PixelText.h"
#include "TelvaneUI/Tray/TrayPanel.h"

namespace telvane {
namespace {

using Kind = StatusIcon::Kind;

const QColor liveRed(0xFF, 0x2D, 0x2D);
const QColor amber(0xF5, 0xA6, 0x23);
// Tray bars as the common desktops paint them.
const QColor darkBar(0x2B, 0x2B, 0x2B);
const QColor lightBar(0xF2, 0xF2, 0xF2);

QString picture(const QString& name) { return QString::fromUtf8(TELVANE_TEST_OUTPUT) + u'/' + name; }

const char* nameOf(Kind kind) {
    switch (kind) {
        case Kind::idle: return "idle";
        case Kind::upcoming: return "upcoming";
        case Kind::live: return "live";
    }
    return "?";
}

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

double luminance(QColor c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pixels of the icon laid on `bar` that stand out from it clearly.
int standingOut(const QImage& icon, const QColor& bar) {
    const QImage laid = onBar(icon, bar);
    int n = 0;
    for (int y = 0; y < laid.height(); ++y)
        for (int x = 0; x < laid.width(); ++x)
            if (contrast(laid.pixelColor(x, y), bar) >= 3) ++n;
    return n;
}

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
    for (const Kind kind : {Kind::idle, Kind::upcoming, Kind::live}) {
        for (const int size : {22, 44}) {
            SCOPED_TRACE(std::string(nameOf(kind)) + " at " + std::to_string(size));
            const QImage image = StatusIcon::image(kind, size, QColor(0xE6, 0xE6, 0xE6));
            ASSERT_EQ(image.size(), QSize(size, size));
            const Ink ink = inkOf(image);
            // Large enough to read in a tray, inside the square, in its middle.
            EXPECT_GE(ink.box.width(), size * 7 / 10);
            EXPECT_GE(ink.box.height(), size * 7 / 10);
            EXPECT_NEAR(ink.box.center().x() + 0.5, size / 2.0, 1.0);
            EXPECT_NEAR(ink.box.center().y() + 0.5, size / 2.0, 1.5);
        }
    }
}

TEST(StatusIcon, TheLightInTheMiddleShowsThePhase) {
    for (const int size : {22, 44}) {
        SCOPED_TRACE(size);
        const QColor tint(0xE6, 0xE6, 0xE6);
        const int mid = size / 2;
        const QImage live = straight(StatusIcon::image(Kind::live, size, tint));
        const QImage upcoming = straight(StatusIcon::image(Kind::upcoming, size, tint));
        const QImage idle = straight(StatusIcon::image(Kind::idle, size, tint));

        // Live: a solid red light.
        EXPECT_EQ(live.pixelColor(mid, mid).alpha(), 255);
        EXPECT_TRUE(near(live.pixelColor(mid, mid), liveRed));
        EXPECT_TRUE(near(live.pixelColor(mid - size / 11, mid), liveRed));

        // Upcoming: an amber ring with a hole; idle: an empty ring in the tint.
        for (const auto& [image, colour] : {std::pair{upcoming, amber}, std::pair{idle, tint}}) {
            const QColor hole = image.pixelColor(mid, mid);
            EXPECT_FALSE(hole.alpha() >= 200 && near(hole, colour));
            int ring = 0;
            for (int dx = 1; dx <= size / 5; ++dx) {
                const QColor c = image.pixelColor(mid + dx, mid);
                if (c.alpha() >= 200 && near(c, colour)) ++ring;
            }
            EXPECT_GE(ring, 1);
        }
        // No red anywhere outside the live icon.
        for (const QImage& other : {upcoming, idle}) {
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const QColor c = other.pixelColor(x, y);
                    if (c.alpha() >= 128) {
                        EXPECT_FALSE(near(c, liveRed, 40)) << x << "," << y;
                    }
                }
        }
    }
}

// Blurred edges make a 22-pixel icon look smudged: along the middle row and
// down a column clear of the antenna, every pixel up to the screen's inside
// is either the bar or the frame, none a blend of the two.
TEST(StatusIcon, TheScreenEdgesFallOnWholePixels) {
    const QColor tint(0xE6, 0xE6, 0xE6);
    for (const Kind kind : {Kind::idle, Kind::upcoming, Kind::live}) {
        const QColor frame = kind == Kind::idle ? tint : kind == Kind::live ? liveRed : amber;
        for (const int size : {22, 44}) {
            SCOPED_TRACE(std::string(nameOf(kind)) + " at " + std::to_string(size));
            const QImage laid = onBar(StatusIcon::image(kind, size, tint), darkBar);
            const auto walk = [&](QPoint from, QPoint step) {
                bool metFrame = false;
                for (QPoint at = from; laid.rect().contains(at); at += step) {
                    const QColor c = laid.pixelColor(at);
                    if (near(c, frame)) {
                        metFrame = true;
                        continue;
                    }
                    if (metFrame) return;  // past the frame: the screen's inside
                    EXPECT_TRUE(near(c, darkBar)) << at.x() << "," << at.y();
                }
                ADD_FAILURE() << "no frame met";
            };
            walk({0, size / 2}, {1, 0});
            walk({size - 1, size / 2}, {-1, 0});
            walk({size / 4, 0}, {0, 1});
        }
    }
}

TEST(StatusIcon, OnlyTheIdleIconTakesTheTint) {
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    EXPECT_NE(StatusIcon::image(Kind::idle, 22, white), StatusIcon::image(Kind::idle, 22, black));
    for (const Kind kind : {Kind::upcoming, Kind::live}) {
        EXPECT_EQ(StatusIcon::image(kind, 22, white), StatusIcon::image(kind, 22, black)) << nameOf(kind);
    }
}

TEST(StatusIcon, TheIconCarriesTheSizesTraysAskFor) {
    for (const Kind kind : {Kind::idle, Kind::upcoming, Kind::live}) {
        const QIcon icon = StatusIcon::icon(kind);
        const QList<QSize> sizes = icon.availableSizes();
        for (const int size : {16, 22, 44}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << nameOf(kind) << size;
        EXPECT_EQ(straight(icon.pixmap(QSize(22, 22)).toImage()),
                  straight(StatusIcon::image(kind, 22, QColor(0xE6, 0xE6, 0xE6))))
            << nameOf(kind);
    }
}

// The icons as the tray shows them, on a dark and a light bar; the sheet
// shows them four times enlarged, pixel for pixel, to judge their crispness.
TEST(StatusIcon, PicturesOnDarkAndLightTrays) {
    const int magnify = 4;
    const int cell = 44 + 22 + 3 * 8;
    QImage sheet(3 * cell * magnify, 2 * 52 * magnify, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter sheetPainter(&sheet);
    int column = 0;
    for (const Kind kind : {Kind::idle, Kind::upcoming, Kind::live}) {
        const QIcon icon = StatusIcon::icon(kind);
        int row = 0;
        for (const QColor& bar : {darkBar, lightBar}) {
            const QString barName = row == 0 ? QStringLiteral("dark") : QStringLiteral("light");
            QImage strip(cell, 52, QImage::Format_ARGB32);
            strip.fill(bar);
            int x = 8;
            for (const int size : {22, 44}) {
                SCOPED_TRACE(std::string(nameOf(kind)) + " " + barName.toStdString() + " " + std::to_string(size));
                const QImage image = icon.pixmap(QSize(size, size)).toImage();
                ASSERT_EQ(image.size(), QSize(size, size));
                // Recognisable on either bar: a good share of the drawing stands out from it.
                EXPECT_GE(standingOut(image, bar), inkOf(image).pixels / 2);
                QPainter p(&strip);
                p.drawImage(x, (52 - size) / 2, image);
                p.end();
                EXPECT_TRUE(image.save(picture(QStringLiteral("status-icon-%1-%2px.png").arg(nameOf(kind)).arg(size))));
                EXPECT_TRUE(onBar(image, bar).save(
                    picture(QStringLiteral("status-icon-%1-%2px-on-%3.png").arg(nameOf(kind)).arg(size).arg(barName))));
                x += size + 8;
            }
            sheetPainter.drawImage(QRect(column * cell * magnify, row * 52 * magnify, cell * magnify, 52 * magnify),
                                   strip);
            ++row;
        }
        ++column;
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
