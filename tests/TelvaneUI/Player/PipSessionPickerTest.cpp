/*
 * Checks the stream picker of a player session, and the picker overlay widget on its own.
 * PickerRig builds a revealed session on the watch page. Its channel row holds one or more live
 * streams, and the rig sizes the window and shows the chrome. refreshStreamPicker then decides
 * whether the picker is offered and whether its overlay exists. The session tests drive
 * toggleStreamPicker, pickStream, failures, swap covers and chrome fades, and check that the open
 * choice kept in state outlives the overlay coming and going. PickerOverlayRig attaches the
 * overlay to a plain 1280x720 widget with a thumbnail cache and a loader that only records, so
 * header text, tiles, thumbnails and drawn pictures can be checked without a session.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include <map>
#include <string>
#include <vector>

#include "PlayerRig.h"
#include "TelvaneCore/Player/PipStreamPicker.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/Player/PickerTileView.h"
#include "TelvaneUI/Player/PipBufferingOverlay.h"
#include "TelvaneUI/Player/PipStreamPickerOverlay.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerChrome.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Support/Pictures.h"
#include "TelvaneUI/Support/TrayThumbCache.h"
#include "TelvaneUI/Windows/ChildWindowPanel.h"

namespace telvane::test {
namespace {

// PickerRig commits this address to the page; its v parameter is the same id as the first stream
// every rig plays.
const QUrl pickerWatchPage(QStringLiteral("http://127.0.0.1:8123/watch?v=abcdefghijk"));

// Channel "alpha" with the window's stream and, when `others` is set, more streams live at once.
ChannelStatus pickerRow(Date now, std::vector<std::string> ids) {
    // Each id becomes a copy of alpha's offline snapshot, turned into a stream that started 600
    // seconds before now.
    std::vector<LiveSnapshot> streams;
    for (const auto& id : ids) {
        LiveSnapshot s = LiveSnapshot::offline("alpha");
        s.videoId = id;
        s.title = "Stream " + id;
        s.actualStart = now - 600;
        streams.push_back(s);
    }
    // streams.front() makes the first id the status's own snapshot, so callers list the window's
    // stream first; the whole vector is the row's list of streams.
    return ChannelStatus(FollowedChannel("alpha"), streams.front(), StreamPhase::live, 60, std::nullopt, streams, true);
}

// A revealed window on the watch page with the chrome shown.
struct PickerRig : SessionRig {
    // With the default ids there are two concurrent streams, so the picker is offered; the first
    // id matches the one SessionRig opens.
    explicit PickerRig(std::vector<std::string> ids = {"abcdefghijk", "bbbbbbbbbbb"},
                       GroupMode mode = GroupMode::liveStreams)
        : SessionRig("abcdefghijk", mode) {
        open();
        // The status goes in before the page commit and the ready message, so the session has its
        // row when it reveals.
        session->state().setStatus(pickerRow(clock->now(), std::move(ids)));
        page->commit(pickerWatchPage);
        post(Json("ready"));
        // Two tiles need more than the smallest window.
        session->window()->resize(640, 360);
        session->children()->setChromeShown(true);
        // The tests read offersStreamPicker at once, so the offer is computed here only after the
        // row, page, size and chrome have all been set.
        session->refreshStreamPicker();
    }
    // Null whenever the panel isn't up, even while state().streamPickerOpen() stays true.
    PipStreamPickerOverlay* overlay() const { return session->streamPicker(); }
    // Empty when there is no overlay, which is why callers ASSERT the size before indexing.
    std::vector<PickerTileView*> tiles() const {
        std::vector<PickerTileView*> out;
        if (overlay())
            for (const auto& tile : overlay()->tiles()) out.push_back(tile);
        return out;
    }
};

TEST(PipSessionPicker, TheButtonIsOfferedForConcurrentStreamsThatFit) {
    // A single live stream leaves nothing to pick, so no button is offered.
    PickerRig single({"abcdefghijk"});
    EXPECT_FALSE(single.session->state().offersStreamPicker());
    // A second stream appears with the next poll: the button comes with the next refresh.
    single.session->state().setStatus(pickerRow(single.clock->now(), {"abcdefghijk", "bbbbbbbbbbb"}));
    // setStatus alone is not enough; the offer is recomputed on the refresh.
    single.session->refreshStreamPicker();
    EXPECT_TRUE(single.session->state().offersStreamPicker());
    // In liveStreams mode the picker chooses among live streams, not a queue.
    EXPECT_FALSE(single.session->isQueuePicker());

    // A failure card takes the button away, and the panel with it.
    PickerRig rig;
    rig.session->toggleStreamPicker();
    ASSERT_NE(rig.overlay(), nullptr);
    rig.session->showFailure(PlaybackFailure::network);
    EXPECT_FALSE(rig.session->state().offersStreamPicker());
    EXPECT_EQ(rig.overlay(), nullptr);
    // The failure removes only the overlay; the open choice stays in state, which is what lets it
    // return after clearFailure.
    EXPECT_TRUE(rig.session->state().streamPickerOpen());
    // Once it clears the panel comes back, the user's choice having stayed on.
    rig.session->clearFailure();
    EXPECT_TRUE(rig.session->state().offersStreamPicker());
    EXPECT_NE(rig.overlay(), nullptr);

    // A window too low for one row of tiles offers nothing.
    rig.session->window()->resize(400, 150);
    rig.session->refreshStreamPicker();
    EXPECT_FALSE(rig.session->state().offersStreamPicker());
    EXPECT_EQ(rig.overlay(), nullptr);
    EXPECT_TRUE(rig.session->state().streamPickerOpen());
}

TEST(PipSessionPicker, TheButtonOpensThePanelOverTheTopOfTheVideo) {
    PickerRig rig;
    EXPECT_TRUE(rig.session->state().offersStreamPicker());
    EXPECT_EQ(rig.overlay(), nullptr);
    // The chrome redraws with the offer and grows the button; its click opens the panel.
    QToolButton* button = nullptr;
    // The chrome creates and shows the button only when it redraws, so the test polls until the
    // button with this object name exists and is not hidden.
    ASSERT_TRUE(waitUntil(
        [&] {
            button = rig.session->chrome()->findChild<QToolButton*>(QStringLiteral("player.chrome.streamPicker"));
            return button != nullptr && !button->isHidden();
        }));
    button->click();
    EXPECT_TRUE(rig.session->state().streamPickerOpen());
    ASSERT_NE(rig.overlay(), nullptr);
    // The header counts the rows and puts the noun in the plural for two.
    EXPECT_EQ(rig.overlay()->header()->text(), QStringLiteral("2 live streams"));
    const auto tiles = rig.tiles();
    ASSERT_EQ(tiles.size(), 2u);
    // The first row is the window's own stream, so it is marked current and its tooltip is not a
    // switch offer.
    EXPECT_TRUE(tiles[0]->isCurrent());
    EXPECT_FALSE(tiles[1]->isCurrent());
    EXPECT_EQ(tiles[1]->toolTip(), QStringLiteral("Switch to Stream bbbbbbbbbbb"));

    // Under the chrome bar, off the left edge, in the window's content.
    const QWidget* window = rig.session->window();
    // Recomputes the layout the session uses, from the same tile count and window size; the 12
    // passed here is the panel's left offset checked below.
    const auto layout = PipStreamPicker::layout(2, {double(window->width()), double(window->height())}, 36, 12);
    ASSERT_TRUE(layout.has_value());
    const QRect box = rig.overlay()->panel()->geometry();
    EXPECT_EQ(box.left() - window->geometry().left(), 12);
    // The layout's y counts up from the window's bottom, so the panel's top in window terms is
    // height - frame.y - frame.height.
    EXPECT_EQ(box.top() - window->geometry().top(), int(window->height() - layout->frame.y - layout->frame.height));
    EXPECT_EQ(box.size(), QSize(int(layout->frame.width), int(layout->frame.height)));
    // The player's child windows are placed under one policy, the picker's too.
    const auto panels = rig.session->children()->childPanels();
    // The overlay must be among the child panels, so it follows the same placement rules as the
    // player's other child windows.
    EXPECT_NE(std::find(panels.begin(), panels.end(), rig.overlay()), panels.end());

    // The chrome fading out takes the panel down; its coming back brings it again.
    rig.session->children()->setChromeShown(false);
    EXPECT_EQ(rig.overlay(), nullptr);
    rig.session->children()->setChromeShown(true);
    EXPECT_NE(rig.overlay(), nullptr);

    // The button again closes it.
    rig.session->toggleStreamPicker();
    EXPECT_FALSE(rig.session->state().streamPickerOpen());
    EXPECT_EQ(rig.overlay(), nullptr);
}

TEST(PipSessionPicker, APickSwitchesAndClosesThePicker) {
    // Captures the log so the pick's open request can be checked.
    LogCapture log;
    PickerRig rig;
    rig.session->toggleStreamPicker();
    auto tiles = rig.tiles();
    ASSERT_EQ(tiles.size(), 2u);

    // The playing stream's tile does nothing at all.
    tiles[0]->click();
    EXPECT_EQ(rig.session->videoId(), "abcdefghijk");
    EXPECT_TRUE(rig.session->state().streamPickerOpen());
    // Picking it by its id only closes the picker.
    rig.session->pickStream("abcdefghijk");
    EXPECT_FALSE(rig.session->state().streamPickerOpen());
    EXPECT_EQ(rig.overlay(), nullptr);
    EXPECT_EQ(rig.session->videoId(), "abcdefghijk");

    rig.session->toggleStreamPicker();
    tiles = rig.tiles();
    ASSERT_EQ(tiles.size(), 2u);
    // Clicking another tile goes through pickStream: it switches video, closes the panel and logs
    // the open with the picker as its source.
    tiles[1]->click();
    EXPECT_EQ(rig.session->videoId(), "bbbbbbbbbbb");
    EXPECT_FALSE(rig.session->state().streamPickerOpen());
    EXPECT_EQ(rig.overlay(), nullptr);
    EXPECT_TRUE(log.contains("open: requested bbbbbbbbbbb +0ms via picker"));
    // The source noted for the open is used up once the open has been logged.
    EXPECT_FALSE(rig.session->pendingOpenSource.has_value());

    // A stream gone from the row by the time of the pick switches nowhere.
    rig.session->pickStream("ccccccccccc");
    EXPECT_EQ(rig.session->videoId(), "bbbbbbbbbbb");
}

TEST(PipSessionPicker, ASwapCoverHidesThePanelUntilTheReveal) {
    PickerRig rig;
    rig.session->toggleStreamPicker();
    ASSERT_NE(rig.overlay(), nullptr);
    // The swap cover hides the overlay the same way the failure card does, keeping
    // streamPickerOpen set.
    rig.session->startSwapCover();
    EXPECT_EQ(rig.overlay(), nullptr);
    EXPECT_TRUE(rig.session->state().streamPickerOpen());
    // The cover ends: the next refresh (the reveal's, the chrome's) brings the panel back.
    rig.session->buffering()->covers()->endSwap();
    rig.session->refreshStreamPicker();
    EXPECT_NE(rig.overlay(), nullptr);
}

TEST(PipSessionPicker, AShowsWindowWithOneStreamOffersItsEpisodes) {
    LogCapture log;
    // Shows mode with a single stream, which leaves the live picker nothing to offer until a queue
    // is set.
    PickerRig rig({"abcdefghijk"}, GroupMode::shows);
    std::vector<ShowsQueue::Entry> entries;
    for (const char* id : {"abcdefghijk", "episode0002", "episode0003"}) {
        // Each entry gets its own channel, named "show" plus the id, so the check below can tell
        // whose status the session took over.
        FollowedChannel channel(std::string("show") + id);
        LiveSnapshot s = LiveSnapshot::offline(channel.handle);
        s.videoId = id;
        s.title = std::string("Episode ") + id;
        s.publishedAt = rig.clock->now() - 3600;
        entries.push_back({s, ChannelStatus(channel, s, StreamPhase::offline, 60, std::nullopt)});
    }
    // The queue is set directly and then refreshed, and the picker becomes a queue picker over its
    // three entries.
    rig.session->queue = entries;
    rig.session->refreshStreamPicker();
    EXPECT_TRUE(rig.session->isQueuePicker());
    EXPECT_TRUE(rig.session->state().offersStreamPicker());
    rig.session->toggleStreamPicker();
    ASSERT_NE(rig.overlay(), nullptr);
    // In queue mode the header counts episodes instead of live streams.
    EXPECT_EQ(rig.overlay()->header()->text(), QStringLiteral("3 episodes"));
    rig.session->pickStream("episode0003");
    EXPECT_EQ(rig.session->videoId(), "episode0003");
    // Picking a queue entry also makes that entry's channel status the session's status.
    EXPECT_EQ(rig.session->state().status()->channel.handle, "showepisode0003");
    EXPECT_TRUE(log.contains("via picker"));
}

TEST(PipSessionPicker, LeavingThePanelOutsideTheWindowLetsTheChromeGo) {
    PickerRig rig;
    rig.session->toggleStreamPicker();
    PlayerChildWindows& children = *rig.session->children();
    // While the pointer is on the panel the chrome's hover does not linger, so the chrome stays
    // up.
    rig.session->pickerHoverChanged(true);
    EXPECT_TRUE(rig.session->pointerOverPicker());
    EXPECT_FALSE(children.hover().lingering());
    // Leaving the panel starts the lingering hover, which lets the chrome fade.
    rig.session->pickerHoverChanged(false);
    EXPECT_FALSE(rig.session->pointerOverPicker());
    EXPECT_TRUE(children.hover().lingering());

    // Taken down under the pointer, the panel counts as left.
    rig.session->pickerHoverChanged(true);
    // Closing the panel resets pointerOverPicker; otherwise the chrome would be held by a panel
    // that no longer exists.
    rig.session->toggleStreamPicker();
    EXPECT_FALSE(rig.session->pointerOverPicker());
}

// The overlay on its own, over a plain window.
struct PickerOverlayRig {
    // A plain widget stands in for the player window, resized to 1280x720 in the constructor.
    QWidget player;
    PipStreamPickerOverlay overlay;
    // The cache gets no parent object and a clock that always returns the same date.
    std::shared_ptr<TrayThumbCache> cache = std::make_shared<TrayThumbCache>(nullptr, [] { return Date(800000000); });
    // Every URL the overlay asks to load, in order.
    std::vector<std::string> loads;
    // The completion for each requested URL, kept so a test can deliver a picture late, even after
    // teardown.
    std::map<std::string, std::function<void(QImage)>> pending;
    // Ids handed to onPick, in click order.
    std::vector<std::string> picks;

    PickerOverlayRig() {
        player.resize(1280, 720);
        overlay.onPick = [this](const std::string& id) { picks.push_back(id); };
    }
    // Runs in the destructor body, while player and cache still exist.
    ~PickerOverlayRig() { overlay.tearDown(); }

    PickerThumbs thumbs() {
        // The loader never fetches anything: it records the URL and parks its completion in
        // pending.
        return {cache, [this](const std::string& url, QObject*, std::function<void(QImage)> done) {
                    loads.push_back(url);
                    pending[url] = std::move(done);
                }};
    }
    void show(const std::vector<PipStreamPicker::Row>& rows, const PipStreamPicker::Layout& layout,
              const std::string& noun = "live stream", const ThemePalette& palette = ThemePalette::ember) {
        // The panel's rect sits at the origin with the layout's frame size.
        overlay.attach(&player, rows, layout, Rect{0, 0, layout.frame.width, layout.frame.height}, noun, palette,
                       thumbs());
    }
};

// Rows are numbered from 100000, so row 2 gets id video100002, title "Stream 3", uptime "2:05" and
// a thumbnail URL built from its id. Only row 0 has uptime "1:02:03" and is flagged current.
std::vector<PipStreamPicker::Row> pickerRows(int count, const std::string& title = "Stream") {
    std::vector<PipStreamPicker::Row> rows;
    for (int i = 0; i < count; ++i) {
        const std::string id = "video" + std::to_string(100000 + i);
        rows.push_back({id, title + " " + std::to_string(i + 1), i == 0 ? "1:02:03" : std::to_string(i) + ":05",
                        "https://i.ytimg.com/vi/" + id + "/hqdefault_live.jpg", i == 0});
    }
    return rows;
}

TEST(PipStreamPickerOverlay, HeaderCountsWhatShowsOfTheRows) {
    PickerOverlayRig rig;
    // A layout for ten rows, cut to six tiles, so the header must say that only some of the rows
    // show.
    auto six = *PipStreamPicker::layout(10, {1280, 720}, 36, 12);
    six.tiles.resize(6);
    rig.show(pickerRows(10), six);
    EXPECT_EQ(rig.overlay.header()->text(), QStringLiteral("6 of 10 live streams"));
    EXPECT_EQ(rig.overlay.tiles().size(), 6u);
    // The header is inset 10 at each side and 8 from the top, and is 20 high.
    EXPECT_EQ(rig.overlay.header()->geometry(), QRect(10, 8, int(six.frame.width) - 20, 20));

    // The same rows and layout again leave the tiles as they are.
    const QPointer<PickerTileView> first = rig.overlay.tiles()[0];
    rig.show(pickerRows(10), six);
    EXPECT_EQ(rig.overlay.tiles()[0], first);
    // Other rows rebuild them.
    rig.show(pickerRows(1), *PipStreamPicker::layout(1, {1280, 720}, 36, 12), "episode");
    EXPECT_EQ(rig.overlay.header()->text(), QStringLiteral("1 episode"));
    ASSERT_EQ(rig.overlay.tiles().size(), 1u);
    EXPECT_NE(rig.overlay.tiles()[0], first);
}

TEST(PipStreamPickerOverlay, TheCurrentTileIsOutlinedAndItsClickDoesNothing) {
    PickerOverlayRig rig;
    rig.show(pickerRows(3), *PipStreamPicker::layout(3, {400, 225}, 36, 12));
    const auto& tiles = rig.overlay.tiles();
    ASSERT_EQ(tiles.size(), 3u);
    // Only the current tile gets the 2-wide outline.
    EXPECT_EQ(tiles[0]->outlineWidth(), 2);
    EXPECT_EQ(tiles[1]->outlineWidth(), 0);
    EXPECT_EQ(tiles[0]->toolTip(), QStringLiteral("Playing now"));
    EXPECT_EQ(tiles[0]->accessibleName(), QStringLiteral("Playing now"));
    // The accessible name matches the tooltip: "Playing now" for the current tile, otherwise
    // "Switch to" plus the title.
    EXPECT_EQ(tiles[2]->accessibleName(), QStringLiteral("Switch to Stream 3"));
    tiles[0]->click();
    EXPECT_TRUE(rig.picks.empty());
    tiles[2]->click();
    EXPECT_EQ(rig.picks, std::vector<std::string>{"video100002"});

    // The pointer lights a tile while over it, and the box says when it comes and goes.
    std::vector<bool> hovers;
    // Set only after the clicks, and before any hover event is sent.
    rig.overlay.onHoverChanged = [&](bool inside) { hovers.push_back(inside); };
    // One point serves as the local, scene and global position; it only has to fall inside the
    // widget.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tiles[1], &enter);
    EXPECT_TRUE(tiles[1]->hovered());
    QApplication::sendEvent(tiles[1], &leave);
    EXPECT_FALSE(tiles[1]->hovered());
    // The tile events above, sent with the callback already set, added nothing: only the box's own
    // enter and leave reach onHoverChanged.
    QApplication::sendEvent(rig.overlay.box(), &enter);
    QApplication::sendEvent(rig.overlay.box(), &leave);
    EXPECT_EQ(hovers, (std::vector<bool>{true, false}));
}

TEST(PipStreamPickerOverlay, ThumbnailsComeFromTheCacheOrLoadIntoIt) {
    PickerOverlayRig rig;
    auto rows = pickerRows(3);
    // This address is refused, so no load is asked for and the tile stays without a picture.
    rows[2].thumbnailURL = "http://evil.example/x.jpg";  // refused: no load, black
    QImage held(480, 360, QImage::Format_RGB32);
    held.fill(Qt::red);
    // Row 0's picture is already cached, so its tile shows it without a load.
    rig.cache->storeShown(held, "video100000", false);
    rig.show(rows, *PipStreamPicker::layout(3, {400, 225}, 36, 12));
    const auto& tiles = rig.overlay.tiles();
    EXPECT_FALSE(tiles[0]->thumbnail().isNull());
    EXPECT_TRUE(tiles[2]->thumbnail().isNull());
    // Only row 1 is loaded: row 0 came from the cache and row 2's address was refused.
    ASSERT_EQ(rig.loads, std::vector<std::string>{"https://i.ytimg.com/vi/video100001/hqdefault_live.jpg"});

    // The picture arrives after the picker went: it still fills the cache, scaled down.
    const std::string url = rig.loads[0];
    // The overlay goes away before the picture arrives.
    rig.overlay.tearDown();
    QImage big(1280, 720, QImage::Format_RGB32);
    big.fill(Qt::blue);
    // Delivering the late completion still stores the 1280-wide image in the cache, at no more
    // than half its width.
    rig.pending[url](big);
    const auto stored = rig.cache->image("video100001");
    ASSERT_TRUE(stored.has_value());
    EXPECT_LE(stored->width(), 1280 / 2);
}

TEST(PipStreamPickerOverlay, LongTitlesAndUptimesKeepInsideTheirTile) {
    PickerOverlayRig rig;
    auto rows = pickerRows(2, "A very long title of a stream that could never fit under one small tile");
    rows[1].uptime = "123456789:00:00";
    rig.show(rows, *PipStreamPicker::layout(2, {640, 360}, 36, 12));
    for (const auto& tile : rig.overlay.tiles()) {
        // Titles that don't fit are cut and end in the ellipsis character U+2026.
        EXPECT_TRUE(tile->shownTitle().endsWith(QChar(0x2026))) << tile->shownTitle().toStdString();
        const auto badge = tile->badgeRect();
        ASSERT_TRUE(badge.has_value());
        // Even an uptime this long keeps its badge at least 4 narrower than the tile and inside
        // the art area.
        EXPECT_LE(badge->width(), tile->width() - 4);
        EXPECT_TRUE(tile->artRect().contains(*badge));
    }
}

// The picker over a stand-in picture, as a player shows it.
QImage pickerPicture(PickerOverlayRig& rig, QSize size, const PipStreamPicker::Layout& layout) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(40, 70, 120));
    sky.setColorAt(1, QColor(200, 120, 60));
    painter.fillRect(image.rect(), sky);
    // Turns the layout's bottom-up frame.y into a top-down y, as in the session test.
    const QPoint at(int(layout.frame.x), int(size.height() - layout.frame.y - layout.frame.height));
    // DrawChildren without DrawWindowBackground paints the box and its tiles over the gradient,
    // without the box's background.
    rig.overlay.box()->render(&painter, at, QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(PipStreamPickerOverlay, PicturesOfTwoAndManyStreamsLightAndDark) {
    QImage thumb(480, 270, QImage::Format_RGB32);
    QPainter thumbPainter(&thumb);
    const QColor bands[] = {QColor(220, 60, 40), QColor(40, 160, 90), QColor(30, 80, 200)};
    // Three colour bands, each 160 wide plus one pixel of overlap, fill the 480-wide thumbnail.
    for (int i = 0; i < 3; ++i) thumbPainter.fillRect(QRect(i * 160, 0, 161, 270), bands[i]);
    thumbPainter.end();
    struct Scene {
        const char* name;
        QSize player;
        std::vector<PipStreamPicker::Row> rows;
    };
    const std::vector<Scene> scenes{
        {"two", {640, 360}, pickerRows(2, "Lofi beats to study to")},
        {"many",
         {800, 450},
         pickerRows(12, "Night drive through the city, the whole route from the harbour to the hills, live")},
        {"crowded", {640, 360}, pickerRows(20, "Camera")},
    };
    // Every scene is drawn once in the paper palette as "light" and once in ember as "dark".
    for (const auto& [lookName, palette] :
         {std::pair{"light", ThemePalette::paper}, std::pair{"dark", ThemePalette::ember}}) {
        for (const Scene& scene : scenes) {
            PickerOverlayRig rig;
            // Only every other row has a cached thumbnail, so each picture shows tiles with art
            // and tiles without it; the others only record a load.
            for (std::size_t i = 0; i < scene.rows.size(); i += 2)
                rig.cache->storeShown(thumb, scene.rows[i].videoId, false);
            const auto layout = PipStreamPicker::layout(
                int(scene.rows.size()), {double(scene.player.width()), double(scene.player.height())}, 36, 12);
            ASSERT_TRUE(layout.has_value()) << scene.name;
            rig.show(scene.rows, *layout, "live stream", palette);
            const QImage picture = pickerPicture(rig, scene.player, *layout);
            // Each picture is saved under a name built from the scene and the look, such as
            // player-picker-two-light.
            EXPECT_TRUE(savePicture(std::string("player-picker-") + scene.name + "-" + lookName, picture));
        }
    }
}

}  // namespace
}  // namespace telvane::test
