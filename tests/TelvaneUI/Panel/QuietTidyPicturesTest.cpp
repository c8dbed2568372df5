// The quiet and tidy panels, ember and paper, for the menus a user meets,
// written as pictures to be looked at; each picture's key items must lie
// inside the panel and clear of each other.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "../Support/Pictures.h"
#include "LayoutPanel.h"

using namespace telvane;
using namespace telvane::test;
using telvane::testing::kT0;
using telvane::testing::live;
using telvane::testing::offline;
using telvane::testing::upcoming;
using telvane::testing::upload;

namespace {

// Sets the snapshot's title and makes it the row's only stream, so the card's stream list carries
// the same long title.
ChannelStatus picturesTitled(ChannelStatus row, const std::string& title) {
    row.snapshot.title = title;
    row.streams = {row.snapshot};
    return row;
}

struct PicturesScene {
    const char* name;
    std::vector<MenuSection> sections;
};

// Six scenes: empty, one live card, two countdowns, five sections, long titles and several streams
// per card.
std::vector<PicturesScene> picturesScenes() {
    const auto three =
        std::vector<LiveSnapshot>{live("golf", "golfVid001", kT0 - 900), live("golf", "golfVid002", kT0 - 60),
                                  live("golf", "golfVid003", kT0 - 30)};
    const auto shortsList =
        std::vector<LiveSnapshot>{upload("lima", "limaShort1", kT0 - 7200), upload("lima", "limaShort2", kT0 - 9000)};
    // The shorts row is built directly rather than through cardRow, carrying both uploads as its
    // streams.
    const ChannelStatus unseen(
        FollowedChannel("lima", telvane::testing::channelIdOf("lima"), "Lima Shorts", 0, "shorts"), shortsList[0],
        StreamPhase::upcoming, 60, YouTubeURL::watchURL("limaShort1"), shortsList, true, 2);
    const ChannelGroup uploads = telvane::testing::group("uploads", GroupMode::dailyUploads);
    const ChannelGroup ambient("ambient", "ambient evenings", false, 3, GroupMode::liveStreams);
    const ChannelGroup music("music", "music night", true, 2, GroupMode::liveStreams);
    // Groups of the five-sections scene mix live, offline, uploads and today rows so every kind of
    // header and card appears.
    return {
        {"empty", {}},
        {"one-live",
         {{ChannelGroup::live(), {cardRow("alpha", StreamPhase::live, live("alpha", "alphaVid01", kT0 - 600))}}}},
        {"countdown",
         {{ChannelGroup::live(),
           {cardRow("charlie", StreamPhase::upcoming, upcoming("charlie", "charlieV01", kT0 + 5400)),
            cardRow("delta", StreamPhase::upcoming, upcoming("delta", "deltaVid01", kT0 + 240))}}}},
        {"five-sections",
         {{ChannelGroup::live(),
           {cardRow("alpha", StreamPhase::live, live("alpha", "alphaVid01", kT0 - 600)),
            cardRow("bravo", StreamPhase::live, live("bravo", "bravoVid01", kT0 - 600), {}, false)}},
          {music,
           {cardRow("charlie", StreamPhase::offline, offline("charlie"), {}, true, "music"),
            cardRow("delta", StreamPhase::offline, offline("delta"), {}, true, "music")}},
          {ambient, {cardRow("echo", StreamPhase::offline, offline("echo"), {}, true, "ambient")}},
          {uploads,
           {cardRow("kilo", StreamPhase::upcoming, upload("kilo", "kiloVid001", kT0 - 2 * 86400), {}, true, "uploads"),
            cardRow("mike", StreamPhase::offline, offline("mike"), {}, true, "uploads")}},
          {ChannelGroup::today(),
           {cardRow("foxtrot", StreamPhase::ended,
                    telvane::testing::ended("foxtrot", "foxtrotV01", kT0 - 7200, kT0 - 600), {}, true,
                    std::string(ChannelGroup::todayId))}}}},
        {"long-titles",
         {{ChannelGroup("long", "a group whose name goes on well past the width of the panel", true, 1,
                        GroupMode::liveStreams),
           {picturesTitled(cardRow("theChannelWithARemarkablyLongHandleIndeed", StreamPhase::live,
                                   live("hotel", "hotelVid01", kT0 - 60), {}, true, "long"),
                           "A very long title that goes on and on past the end of the card's copy column and further"),
            cardRow("anotherChannelWhoseHandleWillNotFitOnOneLineOfTheCard", StreamPhase::offline, offline("india"), {},
                    true, "long"),
            cardRow("yetAnotherLongHandleOfAChannelThatPostsDailyUploads", StreamPhase::offline, offline("juliet"), {},
                    true, "uploads")}}}},
        {"several-streams",
         {{ChannelGroup::live(), {cardRow("golf", StreamPhase::live, three[0], three)}},
          {telvane::testing::group("shorts", GroupMode::shorts), {unseen}}}},
    };
}

// The items a reader looks for: none may leave the panel or cover another.
const char* const picturesKeyItems[] = {
    "name",           "title",          "statusWord",       "quietCounter", "quietCountLine", "caughtUp",
    "tidyStatusPill", "tidyShortsPill", "tidyCountPill",    "sectionTitle", "sectionCount",   "noAlerts",
    "sectionChevron", "versionLabel",   "quietAddGroupRow", "emptyState",
};

// Walks up the parent chain from the item itself, so an item counts as within itself.
bool picturesWithin(const QQuickItem* item, const QQuickItem* ancestor) {
    for (const QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
        if (at == ancestor) return true;
    }
    return false;
}

}  // namespace

// Four looks times six scenes give 24 saved pictures, each checked for placement.
TEST(QuietTidyPictures, EveryLayoutThemeAndMenu) {
    struct Look {
        TrayLayout layout;
        ColorTheme theme;
        const char* name;
    };
    const Look looks[] = {{TrayLayout::quiet, ColorTheme::ember, "quiet-ember"},
                          {TrayLayout::quiet, ColorTheme::paper, "quiet-paper"},
                          {TrayLayout::tidy, ColorTheme::ember, "tidy-ember"},
                          {TrayLayout::tidy, ColorTheme::paper, "tidy-paper"}};
    const std::vector<ChannelGroup> groups{ChannelGroup::live(),
                                           telvane::testing::group("uploads", GroupMode::dailyUploads)};
    for (const auto& look : looks) {
        for (const auto& scene : picturesScenes()) {
            // Names read like "layout-quiet-ember-empty", one per look and scene.
            const std::string name = std::string("layout-") + look.name + "-" + scene.name;
            LayoutPanel panel(scene.sections, look.layout, look.theme, groups);
            const QImage picture = panel.view->grabFramebuffer();
            EXPECT_TRUE(savePicture(name, picture)) << name;
            // The grabbed picture's size is the panel's extent every key item must fit inside.
            const QRectF bounds(0, 0, picture.width(), picture.height());

            std::vector<QQuickItem*> keys;
            for (const char* key : picturesKeyItems) {
                // Every item of each key name is collected; hidden or zero-sized items are skipped
                // and escape both checks.
                for (QQuickItem* item : panel.all(QString::fromLatin1(key))) {
                    if (LayoutPanel::shown(item) && item->width() > 0 && item->height() > 0) keys.push_back(item);
                }
            }
            // Every scene, the empty one included, must show at least one key item, or the checks
            // below would pass vacuously.
            EXPECT_FALSE(keys.empty()) << name;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                const QRectF a = LayoutPanel::frame(keys[i]);
                EXPECT_TRUE(bounds.contains(a))
                    << name << ": " << keys[i]->objectName().toStdString() << " leaves the panel";
                for (std::size_t j = i + 1; j < keys.size(); ++j) {
                    // Pairs where one item contains the other are skipped, since a child always
                    // overlaps its parent.
                    if (picturesWithin(keys[i], keys[j]) || picturesWithin(keys[j], keys[i])) continue;
                    const QRectF b = LayoutPanel::frame(keys[j]);
                    // An overlap counts only when it exceeds half a pixel in both directions, so
                    // items that merely share an edge pass.
                    EXPECT_FALSE(a.intersected(b).width() > 0.5 && a.intersected(b).height() > 0.5)
                        << name << ": " << keys[i]->objectName().toStdString() << " covers "
                        << keys[j]->objectName().toStdString();
                }
            }
        }
    }
}
