// Cards in every state, in the four layouts and the ember and paper
// palettes, written as pictures to be looked at; the QML must load and run
// without a warning, and every thumbnail must come through the provider.
#include <gtest/gtest.h>

#include <QFile>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWidget>

#include <algorithm>

#include "CardFixture.h"
#include "TelvaneUI/Support/PixelText.h"

using namespace telvane;
using namespace telvane::test;
using telvane::testing::ended;
using telvane::testing::live;
using telvane::testing::offline;
using telvane::testing::upcoming;
using telvane::testing::upload;

namespace {

// Each section's cards in a plain column, without the panel around them.
constexpr const char* harness = R"(
import QtQuick
import "qrc:/panel"

Rectangle {
    readonly property var style: popover.style.style
    width: 420
    height: column.height + 24
    color: style.ground
    Column {
        id: column
        x: parent.style.gutter
        y: 12
        width: parent.width - 2 * x
        spacing: 10
        Repeater {
            model: popover.sections
            delegate: Column {
                required property var model
                width: column.width
                spacing: style.geometry.cardGap
                Text { text: model.title; color: popover.style.palette.textLabel; font.pixelSize: 10 }
                Repeater {
                    model: parent.model.cards
                    delegate: ChannelCard { width: column.width }
                }
            }
        }
    }
}
)";

// Copies the row, sets its shown snapshot's title and makes that changed snapshot the row's only
// stream, so the card shows the new title whichever of the two it reads.
ChannelStatus titled(ChannelStatus row, const std::string& title) {
    row.snapshot.title = title;
    row.streams = {row.snapshot};
    return row;
}

// Builds three sections. The live group's ten rows cover live, hidden, upcoming with a start ahead
// of or behind kT0, ended, two concurrent streams, an overlong title, a thumbnail the provider
// cannot find (missingVid1) and offline. The uploads group has one upload row, and the shorts
// group has one row with unseen shorts.
std::vector<MenuSection> everyState() {
    // Golf's streams started 900 and 60 seconds before kT0. The first is the row's shown snapshot,
    // and both go to its pager.
    const auto two =
        std::vector<LiveSnapshot>{live("golf", "golfVid001", kT0 - 900), live("golf", "golfVid002", kT0 - 60)};
    const ChannelGroup shorts = telvane::testing::group("shorts", GroupMode::shorts);
    const ChannelGroup uploads = telvane::testing::group("uploads", GroupMode::dailyUploads);
    const auto newShorts =
        std::vector<LiveSnapshot>{upload("lima", "limaShort1", kT0 - 7200), upload("lima", "limaShort2", kT0 - 9000)};
    // Built directly rather than through cardRow, with both shorts as its streams and the first as
    // the one shown.
    ChannelStatus unseen(FollowedChannel("lima", telvane::testing::channelIdOf("lima"), "Lima Shorts", 0, "shorts"),
                         newShorts[0], StreamPhase::upcoming, 60, YouTubeURL::watchURL("limaShort1"), newShorts, true,
                         2);
    return {
        {ChannelGroup::live(),
         {
             cardRow("alpha", StreamPhase::live, live("alpha", "alphaVid01", kT0 - 600)),
             cardRow("bravo", StreamPhase::live, live("bravo", "bravoVid01", kT0 - 600), {}, false),
             cardRow("charlie", StreamPhase::upcoming, upcoming("charlie", "charlieV01", kT0 + 5400)),
             cardRow("delta", StreamPhase::upcoming, upcoming("delta", "deltaVid01", kT0 - 1200)),
             cardRow("echo", StreamPhase::upcoming, upcoming("echo", "echoVid001", kT0 - 4000)),
             cardRow("foxtrot", StreamPhase::ended, ended("foxtrot", "foxtrotV01", kT0 - 7200, kT0 - 600)),
             cardRow("golf", StreamPhase::live, two[0], two),
             titled(cardRow("hotel", StreamPhase::live, live("hotel", "hotelVid01", kT0 - 60)),
                    "A very long title that goes on and on past the end of the card's copy column"),
             cardRow("india", StreamPhase::live, live("india", "missingVid1", kT0 - 60)),
             cardRow("juliet", StreamPhase::offline, offline("juliet")),
         }},
        {uploads,
         {cardRow("kilo", StreamPhase::upcoming, upload("kilo", "kiloVid001", kT0 - 2 * 86400), {}, true, "uploads")}},
        {shorts, {unseen}},
    };
}

// One layout and palette pair. The name is used for the picture's file name and in failure
// messages.
struct Look {
    TrayLayout layout;
    ColorTheme theme;
    const char* name;
};

// Walks every descendant object and matches QQuickImage by class name. Status 2 means the image is
// still loading, so the test waits until no such image is left before it grabs the picture.
bool anyImageLoading(QObject* root) {
    const auto objects = root->findChildren<QObject*>();
    return std::any_of(objects.begin(), objects.end(), [](QObject* object) {
        return QByteArray(object->metaObject()->className()) == "QQuickImage" &&
               object->property("status").toInt() == 2;  // Image.Loading
    });
}

// The item's own rectangle in scene coordinates, so frames of items under different parents can be
// compared.
QRectF cardRenderFrame(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// A recursive, depth-first collection. An invisible item is skipped together with its whole
// subtree, and names are matched by prefix, so a caller that needs one exact name must filter the
// result.
void cardRenderCollect(QQuickItem* from, const QString& prefix, std::vector<QQuickItem*>& out) {
    if (from == nullptr || !from->isVisible()) return;
    if (from->objectName().startsWith(prefix)) out.push_back(from);
    for (QQuickItem* child : from->childItems()) cardRenderCollect(child, prefix, out);
}

// What a card shows stays inside it: its words and, in the dense layout,
// the thumbnail and the text column side by side, the counter pill inside
// the thumbnail; the words never cross one another.
void expectCardKeptTogether(QQuickItem* card) {
    // Grown by half a pixel on each side, so an edge that lands on a fractional position does not
    // fail the containment check.
    const QRectF bounds = cardRenderFrame(card).adjusted(-0.5, -0.5, 0.5, 0.5);
    std::vector<QRectF> words;
    for (const char* name : {"title", "name", "statusWord", "denseStatus", "denseThumb", "denseCopy", "densePager"}) {
        std::vector<QQuickItem*> found;
        cardRenderCollect(card, QString::fromLatin1(name), found);
        for (QQuickItem* item : found) {
            // The collection matched by prefix, so only items whose name is exactly this one are
            // checked.
            if (item->objectName() != QLatin1String(name)) continue;
            const QRectF r = cardRenderFrame(item);
            EXPECT_TRUE(bounds.contains(r)) << name << " outside its card";
            // Only the text items take part in the crossing check; the thumbnail, copy column and
            // pager are checked for containment alone.
            if (std::string_view(name) == "title" || std::string_view(name) == "name" ||
                std::string_view(name) == "denseStatus") {
                // Shrunk by half a pixel, so two words that only touch along an edge do not count
                // as crossing.
                words.push_back(r.adjusted(0.5, 0.5, -0.5, -0.5));
            }
        }
    }
    // Each pair is compared once, and their intersection must be empty.
    for (std::size_t a = 0; a < words.size(); ++a) {
        for (std::size_t b = a + 1; b < words.size(); ++b) EXPECT_TRUE((words[a] & words[b]).isEmpty());
    }
    std::vector<QQuickItem*> thumb;
    std::vector<QQuickItem*> copy;
    std::vector<QQuickItem*> pager;
    cardRenderCollect(card, QStringLiteral("denseThumb"), thumb);
    cardRenderCollect(card, QStringLiteral("denseCopy"), copy);
    cardRenderCollect(card, QStringLiteral("densePager"), pager);
    // A card with no visible denseThumb item skips the dense checks below.
    if (thumb.empty()) return;
    // The dense thumbnail has a fixed size of 96 × 54.
    EXPECT_EQ(cardRenderFrame(thumb[0]).size(), QSizeF(96, 54));
    if (!copy.empty()) {
        // The thumbnail's right edge may not pass the copy column's left edge: the two sit side by
        // side without overlapping.
        EXPECT_LE(cardRenderFrame(thumb[0]).right(), cardRenderFrame(copy[0]).left());
    }
    for (QQuickItem* p : pager) {
        if (p->objectName() == QLatin1String("densePager")) {
            EXPECT_TRUE(cardRenderFrame(thumb[0]).contains(cardRenderFrame(p)));
        }
    }
}

}  // namespace

// Registers the font before any QML is loaded, so the cards' text renders with it.
TEST(ChannelCardRender, EveryStateInEveryLayoutAndPalette) {
    PixelText::registerFont();
    // The harness is written to the test output directory so that setSource can load it as a local
    // file. The inner scope closes the file before it is read.
    const QString harnessFile = QString::fromUtf8(TELVANE_TEST_OUTPUT) + QStringLiteral("/CardHarness.qml");
    {
        QFile file(harnessFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(harness);
    }
    // Eight looks: each of the four layouts in both palettes.
    const Look looks[] = {
        {TrayLayout::classic, ColorTheme::ember, "classic-ember"},
        {TrayLayout::classic, ColorTheme::paper, "classic-paper"},
        {TrayLayout::tidy, ColorTheme::ember, "tidy-ember"},
        {TrayLayout::tidy, ColorTheme::paper, "tidy-paper"},
        {TrayLayout::quiet, ColorTheme::ember, "quiet-ember"},
        {TrayLayout::quiet, ColorTheme::paper, "quiet-paper"},
        {TrayLayout::dense, ColorTheme::ember, "dense-ember"},
        {TrayLayout::dense, ColorTheme::paper, "dense-paper"},
    };
    for (const auto& look : looks) {
        // A fresh panel for each look, so settings, warnings and the record of asked pictures
        // start empty every time.
        CardPanel panel(everyState());
        AppSettings settings = panel.model.settings();
        settings.trayLayout = look.layout;
        settings.colorTheme = look.theme;
        panel.model.setSettings(settings);

        QQuickWidget* view = panel.host->widget();
        QStringList warnings;
        // Collects every QML warning raised while this look loads and renders, except the expected
        // failures of the missing thumbnail, which are recognised by their message text.
        QObject::connect(view->engine(), &QQmlEngine::warnings, [&](const QList<QQmlError>& errors) {
            // Both addresses of the missing thumbnail fail, as they should.
            for (const auto& error : errors) {
                if (!error.description().contains("no thumbnail at this address")) warnings << error.toString();
            }
        });
        // The host's engine (context and thumbnail provider) is set up by its
        // load; the harness then takes the root's place.
        ASSERT_TRUE(panel.host->errors().isEmpty()) << panel.host->errors().toStdString();
        // The view takes the harness root's size, so the grabbed picture is as tall as its cards
        // (column.height + 24).
        view->setResizeMode(QQuickWidget::SizeViewToRootObject);
        view->setSource(QUrl::fromLocalFile(harnessFile));
        ASSERT_TRUE(view->errors().isEmpty()) << look.name;
        QQuickItem* root = view->rootObject();
        ASSERT_NE(root, nullptr);
        view->show();
        // Waits until no image is still loading. The few event-loop passes after it come before
        // the framebuffer is grabbed.
        ASSERT_TRUE(settle([&] { return !anyImageLoading(root); })) << look.name;
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        const QImage picture = view->grabFramebuffer();
        ASSERT_FALSE(picture.isNull()) << look.name;
        // Saved as card-<look name>.png in the test output directory.
        EXPECT_TRUE(picture.save(QStringLiteral("%1/card-%2.png")
                                     .arg(QString::fromUtf8(TELVANE_TEST_OUTPUT))
                                     .arg(QLatin1String(look.name))));
        EXPECT_TRUE(warnings.isEmpty()) << look.name << ": " << warnings.join('\n').toStdString();
        std::vector<QQuickItem*> cards;
        // Cards are found by the "card:" prefix of their object name.
        cardRenderCollect(root, QStringLiteral("card:"), cards);
        EXPECT_FALSE(cards.empty());
        for (QQuickItem* card : cards) {
            SCOPED_TRACE(std::string(look.name) + " " + card->objectName().toStdString());
            // A card of zero height is skipped, since nothing it holds could fit inside an empty
            // bound.
            if (card->height() > 0) expectCardKeptTogether(card);
        }
        if (look.layout == TrayLayout::dense) {
            // Two concurrent streams: one counter in the thumbnail's corner; the unseen shorts show their badge.
            std::vector<QQuickItem*> pagers;
            cardRenderCollect(root, QStringLiteral("densePager"), pagers);
            // The collection matched by prefix, so only items named exactly densePager are
            // counted.
            std::erase_if(pagers, [](QQuickItem* p) { return p->objectName() != QLatin1String("densePager"); });
            EXPECT_EQ(pagers.size(), 2U);
        }

        // The cards asked for their own pictures (Qt Quick keeps the ones it
        // got for the process); a failed one is asked for again.
        const auto asked = [&](const std::string& url) {
            // Searches the addresses the panel's picture loader was asked for.
            return std::find(panel.pictures.asked.begin(), panel.pictures.asked.end(), url) !=
                   panel.pictures.asked.end();
        };
        // Alpha's picture is only checked in the first look. Qt Quick keeps it for the process
        // once loaded, so later panels need not ask for it. The missing one fails and is asked for
        // in every look.
        if (&look == &looks[0]) {
            EXPECT_TRUE(asked("https://i.ytimg.com/vi/alphaVid01/hqdefault.jpg"));
        }
        EXPECT_TRUE(asked("https://i.ytimg.com/vi/missingVid1/hqdefault.jpg")) << look.name;
    }
}
