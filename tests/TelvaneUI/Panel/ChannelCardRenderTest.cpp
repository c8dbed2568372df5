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

ChannelStatus titled(ChannelStatus row, const std::string& title) {
    row.snapshot.title = title;
    row.streams = {row.snapshot};
    return row;
}

std::vector<MenuSection> everyState() {
    const auto two = std::vector<LiveSnapshot>{live("golf", "golfVid001", kT0 - 900), live("golf", "golfVid002", kT0 - 60)};
    const ChannelGroup shorts = telvane::testing::group("shorts", GroupMode::shorts);
    const ChannelGroup uploads = telvane::testing::group("uploads", GroupMode::dailyUploads);
    const auto newShorts =
        std::vector<LiveSnapshot>{upload("lima", "limaShort1", kT0 - 7200), upload("lima", "limaShort2", kT0 - 9000)};
    ChannelStatus unseen(FollowedChannel("lima", telvane::testing::channelIdOf("lima"), "Lima Shorts", 0, "shorts"), newShorts[0],
                         StreamPhase::upcoming, 60, YouTubeURL::watchURL("limaShort1"), newShorts, true, 2);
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

struct Look {
    TrayLayout layout;
    ColorTheme theme;
    const char* name;
};

bool anyImageLoading(QObject* root) {
    const auto objects = root->findChildren<QObject*>();
    return std::any_of(objects.begin(), objects.end(), [](QObject* object) {
        return QByteArray(object->metaObject()->className()) == "QQuickImage" &&
               object->property("status").toInt() == 2;  // Image.Loading
    });
}

}  // namespace

TEST(ChannelCardRender, EveryStateInEveryLayoutAndPalette) {
    PixelText::registerFont();
    const QString harnessFile = QString::fromUtf8(TELVANE_TEST_OUTPUT) + QStringLiteral("/CardHarness.qml");
    {
        QFile file(harnessFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(harness);
    }
    const Look looks[] = {
        {TrayLayout::classic, ColorTheme::ember, "classic-ember"}, {TrayLayout::classic, ColorTheme::paper, "classic-paper"},
        {TrayLayout::tidy, ColorTheme::ember, "tidy-ember"},       {TrayLayout::tidy, ColorTheme::paper, "tidy-paper"},
        {TrayLayout::quiet, ColorTheme::ember, "quiet-ember"},     {TrayLayout::quiet, ColorTheme::paper, "quiet-paper"},
        {TrayLayout::dense, ColorTheme::ember, "dense-ember"},     {TrayLayout::dense, ColorTheme::paper, "dense-paper"},
    };
    for (const auto& look : looks) {
        CardPanel panel(everyState());
        AppSettings settings = panel.model.settings();
        settings.trayLayout = look.layout;
        settings.colorTheme = look.theme;
        panel.model.setSettings(settings);

        QQuickWidget* view = panel.host->widget();
        QStringList warnings;
        QObject::connect(view->engine(), &QQmlEngine::warnings, [&](const QList<QQmlError>& errors) {
            // Both addresses of the missing thumbnail fail, as they should.
            for (const auto& error : errors) {
                if (!error.description().contains("no thumbnail at this address")) warnings << error.toString();
            }
        });
        // The host's engine (context and thumbnail provider) is set up by its
        // load; the harness then takes the root's place.
        ASSERT_TRUE(panel.host->errors().isEmpty()) << panel.host->errors().toStdString();
        view->setResizeMode(QQuickWidget::SizeViewToRootObject);
        view->setSource(QUrl::fromLocalFile(harnessFile));
        ASSERT_TRUE(view->errors().isEmpty()) << look.name;
        QQuickItem* root = view->rootObject();
        ASSERT_NE(root, nullptr);
        view->show();
        ASSERT_TRUE(settle([&] { return !anyImageLoading(root); })) << look.name;
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        const QImage picture = view->grabFramebuffer();
        ASSERT_FALSE(picture.isNull()) << look.name;
        EXPECT_TRUE(picture.save(QStringLiteral("%1/card-%2.png").arg(QString::fromUtf8(TELVANE_TEST_OUTPUT)).arg(QLatin1String(look.name))));
        EXPECT_TRUE(warnings.isEmpty()) << look.name << ": " << warnings.join('\n').toStdString();

        // The cards asked for their own pictures (Qt Quick keeps the ones it
        // got for the process); a failed one is asked for again.
        const auto asked = [&](const std::string& url) {
            return std::find(panel.pictures.asked.begin(), panel.pictures.asked.end(), url) != panel.pictures.asked.end();
        };
        if (&look == &looks[0]) {
            EXPECT_TRUE(asked("https://i.ytimg.com/vi/alphaVid01/hqdefault.jpg"));
        }
        EXPECT_TRUE(asked("https://i.ytimg.com/vi/missingVid1/hqdefault.jpg")) << look.name;
    }
}
