/*
 * Checks SavedCopies, which indexes a downloads folder into saved copies and turns saves into
 * watch-history entries. read scans a folder set up by DownloadsFixture into a LocalCopies whose
 * byVideoId maps each video id to one file and whose modifiedAt holds file times. finishedSave
 * builds the history entry for one finished save, taking fields from a channel row when one is
 * given and from the file path otherwise. recentSaveEntries turns indexed files the history does
 * not yet hold into saved-kind entries dated by the file's time.
 */
#include "TelvaneCore/Shell/SavedCopies.h"

#include <gtest/gtest.h>

#include "tests/TelvaneCore/Saves/DownloadsFixture.h"

namespace telvane {
namespace {

using test::DownloadsFixture;

TEST(SavedCopies, ReadIndexesTheFolderAsSavesLeftIt) {
    DownloadsFixture downloads;
    downloads.standard();
    const auto copies = SavedCopies::read(downloads.root.string());
    // Only one path per id lands in byVideoId: the Older Talk copy of Kq4-Zt8_wRm, an hour older,
    // is dated in modifiedAt but not mapped, and an upper-case M4A extension is still accepted.
    EXPECT_EQ(copies.byVideoId, (std::map<std::string, std::string>{
                                    {"Kq4-Zt8_wRm", downloads.at("Chan/Talk [Kq4-Zt8_wRm].mp4")},
                                    {"Sg1-Zt8_wRm", downloads.at("Other/Song [Sg1-Zt8_wRm].M4A")},
                                    {"Dr1-Zt8_wRm", downloads.at("Direct [Dr1-Zt8_wRm].mov")},
                                }));
    EXPECT_EQ(copies.root, downloads.root.string());
    EXPECT_EQ(copies.modifiedAt.at(downloads.at("Chan/Older Talk [Kq4-Zt8_wRm].mp4")), DownloadsFixture::base - 3600);
    // The file the fixture names Away is neither mapped nor dated, so read leaves it out entirely.
    EXPECT_FALSE(copies.modifiedAt.contains(downloads.at("Away [Aw1-Zt8_wRm].mp4")));
}

TEST(SavedCopies, AMissingFolderGivesTheEmptyIndex) {
    DownloadsFixture downloads;
    // The fixture's standard() is never called here, so the root does not exist, and read returns
    // a default LocalCopies instead of failing.
    EXPECT_EQ(SavedCopies::read(downloads.root.string()), LocalCopies{});
}

TEST(SavedCopies, HistoryEntryOfASaveFromTheRowElseTheFile) {
    const Date savedAt{800000000};
    const std::string folder = "/home/u/Downloads/Telvane";
    const std::string path = folder + "/Chan Folder/File title [Kq4-Zt8_wRm].mp4";
    LiveSnapshot shown;
    shown.videoId = "Other000001";
    shown.title = "The row's own video";
    shown.channelId = "UCsnapshot000000000000000";
    LiveSnapshot saved = shown;
    saved.videoId = "Kq4-Zt8_wRm";
    saved.title = "Stream title";
    saved.thumbnailURL = "https://i.example/k.jpg";
    saved.channelTitle = "Snapshot channel";
    // withStream carries two snapshots, and finishedSave uses the one whose videoId matches the
    // saved id, so title and thumbnail come from saved while channelName comes from the followed
    // channel's title.
    const ChannelStatus withStream(FollowedChannel("chan", std::nullopt, "Followed title"), shown, StreamPhase::ended,
                                   60, std::nullopt, {shown, saved});
    // withoutStream has no matching snapshot and no followed title, so the row's own snapshot
    // gives the title, there is no thumbnail, and the uploader folder Chan Folder becomes
    // channelName.
    const ChannelStatus withoutStream(FollowedChannel("chan"), shown, StreamPhase::ended, 60, std::nullopt);
    struct Case {
        std::string name;
        const ChannelStatus* status;
        std::string title;
        WatchHistory::Entry entry;
    };
    // Every expected entry shares the saved id, savedAt and the saved kind, so the cases differ
    // only in handle, channel id, channel name, title and thumbnail.
    const auto entry = [&](std::string handle, std::optional<std::string> id, std::optional<std::string> name,
                           std::optional<std::string> title, std::optional<std::string> thumbnail) {
        return WatchHistory::Entry("Kq4-Zt8_wRm", handle, id, name, title, thumbnail, savedAt,
                                   WatchHistory::Kind::saved, std::nullopt);
    };
    // With no row the handle is empty and the channel id absent; the title is the given one, or,
    // when that is empty, the file name without its bracketed id and extension, here File title.
    const std::vector<Case> cases = {
        {"the row's stream", &withStream, "Given",
         entry("chan", "UCsnapshot000000000000000", "Followed title", "Stream title", "https://i.example/k.jpg")},
        {"the row's own snapshot", &withoutStream, "Given",
         entry("chan", "UCsnapshot000000000000000", "Chan Folder", "The row's own video", std::nullopt)},
        {"no row: the given title, the uploader folder", nullptr, "Given",
         entry("", std::nullopt, "Chan Folder", "Given", std::nullopt)},
        {"no row, no title: the file's", nullptr, "",
         entry("", std::nullopt, "Chan Folder", "File title", std::nullopt)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SavedCopies::finishedSave("Kq4-Zt8_wRm", c.status, c.title, path, savedAt, folder), c.entry)
            << c.name;
    }
}

TEST(SavedCopies, RecentSavesTheHistoryLacksBecomeEntries) {
    const Date now{800000000};
    const std::string folder = "/d";
    // LocalCopies::index takes the paths and their times directly: Known is already in the
    // history, New is 20 seconds old and Old a day old, so only New comes back.
    const auto copies =
        LocalCopies::index({"/d/C/Known [Kn0-rT_9Zk1].mp4", "/d/C/New [Nw0-rT_9Zk1].mp4", "/d/C/Old [Ol0-rT_9Zk1].mp4"},
                           {{"/d/C/Known [Kn0-rT_9Zk1].mp4", now - 10},
                            {"/d/C/New [Nw0-rT_9Zk1].mp4", now - 20},
                            {"/d/C/Old [Ol0-rT_9Zk1].mp4", now - 86400}},
                           folder);
    WatchHistory history;
    history.record("Kn0-rT_9Zk1", "someone", std::nullopt, std::nullopt, "Known", std::nullopt,
                   WatchHistory::Kind::upload, now);
    const auto entries = SavedCopies::recentSaveEntries(copies, history, {}, now, folder);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].videoId, "Nw0-rT_9Zk1");
    EXPECT_EQ(entries[0].kind, WatchHistory::Kind::saved);
    EXPECT_EQ(entries[0].tickedAt, now - 20);  // the file's date, not the time of the scan
    // channelName is the first folder below the root, here C.
    EXPECT_EQ(entries[0].channelName, "C");
}

}  // namespace
}  // namespace telvane
