/*
 * Tests how Pip windows open at the last quit are reopened at launch. plan picks records whose
 * followed channel still shows the recorded video, within twelve hours and a limit. beforeTick
 * sorts records into ones to open now, ones to drop and ones to leave for the first refresh, using
 * a batch of live status answers, and afterTick opens what the fresh rows still show. stillWaiting
 * and withWaiting decide what a quit writes back; rows are built at a fixed now as uploads,
 * ongoing lives or ended lives.
 */
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "TelvaneCore/Player/OpenPipRestore.h"

using namespace telvane;
using telvane::test::rowOf;
using telvane::test::snapshotOf;

namespace {

const Date now{800000000};

// A live broadcast row of a channel showing the video.
ChannelStatus liveRow(const std::string& handle, const std::string& videoId, std::string channelId = "") {
    LiveSnapshot s = snapshotOf(handle, videoId);
    // Started ten minutes before now with no end, so the row reads as an ongoing live; the
    // optional channel id lets a batch answer be checked against the channel.
    s.actualStart = now - 600;
    ChannelStatus row = rowOf(handle, s, now);
    if (!channelId.empty()) row.channel.channelId = channelId;
    return row;
}

ChannelStatus uploadRow(const std::string& handle, const std::string& videoId) {
    LiveSnapshot s = snapshotOf(handle, videoId);
    s.publishedAt = now - 3600;
    return rowOf(handle, s, now);
}

ChannelStatus endedRow(const std::string& handle, const std::string& videoId) {
    LiveSnapshot s = snapshotOf(handle, videoId);
    s.actualStart = now - 7200;
    s.actualEnd = now - 60;
    return rowOf(handle, s, now);
}

std::vector<std::string> idsOf(const std::vector<ChannelStatus>& rows) {
    std::vector<std::string> ids;
    for (const auto& r : rows) ids.push_back(r.snapshot.videoId.value_or("-"));
    return ids;
}

// A batch answering for a single video, carrying an end time only when the state is ended.
LiveStatusBatch batchOf(const std::string& videoId, LiveStatusBatch::State state) {
    LiveStatusBatch batch;
    batch.answers[videoId] =
        LiveStatusBatch::Answer{state, std::nullopt, std::nullopt, now - 600,
                                state == LiveStatusBatch::State::ended ? std::optional<Date>(now - 30) : std::nullopt};
    return batch;
}

}  // namespace

TEST(OpenPipRestore, PlanHonoursAgeAndLimit) {
    const std::vector<OpenPipRecord> records{
        {"aaa", "vid00001"}, {"bbb", "vid00002"}, {"ccc", "vid00003"}, {"ddd", "vid00004"}, {"eee", "vid00005"}};
    std::vector<ChannelStatus> rows;
    for (const auto& r : records) rows.push_back(uploadRow(r.handle, r.videoId));

    struct Case {
        std::optional<double> age;
        int limit;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> firstThree{"vid00001", "vid00002", "vid00003"};
    // The file's age may be at most 43200 s: exactly that passes, one second more gives nothing, a
    // time in the future still passes, and no time at all gives nothing. A limit of zero or below
    // gives nothing; otherwise records are kept in order up to the limit.
    const Case cases[] = {
        {43200, 3, firstThree}, {43201, 3, {}},      {-500, 3, firstThree},
        {std::nullopt, 3, {}},  {0, 0, {}},          {0, -1, {}},
        {0, 1, {"vid00001"}},   {0, 9, idsOf(rows)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.age.value_or(-1) << " limit " << c.limit);
        const std::optional<Date> writtenAt = c.age ? std::optional(now - *c.age) : std::nullopt;
        EXPECT_EQ(idsOf(OpenPipRestore::plan(records, rows, writtenAt, now, c.limit)), c.expected);
    }
}

TEST(OpenPipRestore, PlanMatchesChannelKeysAndSkipsDuplicatesAndMoves) {
    const std::vector<ChannelStatus> rows{uploadRow("name", "vid00001"), uploadRow("other", "vid00009")};
    // A record matches a row when their channel keys are equal, with surrounding spaces, '@' signs
    // and case ignored. Only the first record here plans: a repeat of the same video, a channel
    // now showing another video, an empty handle and an unfollowed channel are skipped.
    const std::vector<OpenPipRecord> records{
        {" @@Name@ ", "vid00001"},  // same channel key
        {"name", "vid00001"},       // the same video again
        {"other", "vid00002"},      // the channel now shows another video
        {"", "vid00009"},           // no handle
        {"ghost", "vid00003"},      // no longer followed
    };
    EXPECT_EQ(idsOf(OpenPipRestore::plan(records, rows, now, now, 3)), std::vector<std::string>{"vid00001"});
}

TEST(OpenPipRestore, BeforeTickDecidesByRowAndBatch) {
    using State = LiveStatusBatch::State;
    struct Case {
        const char* name;
        ChannelStatus row;
        std::optional<LiveStatusBatch> batch;
        std::optional<OpenPipRestore::Opening> opened;
        bool dropped;
    };
    const auto upload = uploadRow("u", "vid00001");
    const auto ended = endedRow("e", "vid00002");
    const auto live = liveRow("l", "vid00003", "UC0123456789012345678901");
    using C = OpenPipRestore::Confirmation;
    // Uploads and ended lives open at once, confirmed by the recording, whether or not a batch
    // came. A live row waits for the tick unless the batch answers for its video: ended drops it,
    // live or upcoming opens it as live, confirmed by the api.
    const Case cases[] = {
        {"upload", upload, std::nullopt, OpenPipRestore::Opening{upload, false, C::recording}, false},
        {"upload with batch", upload, batchOf("vid00001", State::ended),
         OpenPipRestore::Opening{upload, false, C::recording}, false},
        {"ended", ended, std::nullopt, OpenPipRestore::Opening{ended, false, C::recording}, false},
        {"live without batch", live, std::nullopt, std::nullopt, false},
        {"live, batch says ended", live, batchOf("vid00003", State::ended), std::nullopt, true},
        {"live, batch says live", live, batchOf("vid00003", State::live), OpenPipRestore::Opening{live, true, C::api},
         false},
        {"live, batch says upcoming", live, batchOf("vid00003", State::upcoming),
         OpenPipRestore::Opening{live, true, C::api}, false},
        {"live, no answer", live, batchOf("vid99999", State::live), std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& id = *c.row.snapshot.videoId;
        // The second record has no row and always waits; the first waits ahead of it only when it
        // was neither opened nor dropped.
        const std::vector<OpenPipRecord> recorded{{c.row.channel.handle, id}, {"late", "vid77777"}};
        const auto decision = OpenPipRestore::beforeTick(recorded, {c.row}, c.batch, now);
        ASSERT_EQ(decision.open.size(), c.opened ? 1u : 0u);
        if (c.opened) {
            EXPECT_EQ(decision.open[0], *c.opened);
        }
        EXPECT_EQ(decision.dropped, c.dropped ? std::vector<std::string>{id} : std::vector<std::string>{});
        std::vector<OpenPipRecord> later;
        if (!c.opened && !c.dropped) later.push_back(recorded[0]);
        later.push_back(recorded[1]);
        EXPECT_EQ(decision.later, later);
    }
}

TEST(OpenPipRestore, AnswerNamingAnotherChannelWaits) {
    // An answer naming a channel other than the row's isn't taken as confirmation, so the record
    // waits for the tick.
    auto batch = batchOf("vid00003", LiveStatusBatch::State::live);
    batch.answers["vid00003"].channelId = "UCzzzzzzzzzzzzzzzzzzzzzz";
    const auto live = liveRow("l", "vid00003", "UC0123456789012345678901");
    const auto decision = OpenPipRestore::beforeTick({{"l", "vid00003"}}, {live}, batch, now);
    EXPECT_TRUE(decision.open.empty());
    EXPECT_EQ(decision.later.size(), 1u);
}

TEST(OpenPipRestore, AfterTickOpensWhatTheFreshRowsStillShow) {
    const std::vector<OpenPipRecord> later{{"live", "vid00003"}, {"over", "vid00002"}};
    const std::vector<ChannelStatus> rows{liveRow("live", "vid00003"), endedRow("over", "vid00002")};
    // The last argument counts windows already opened: with two opened only one more opens, with
    // three none. A file older than 43200 s opens nothing.
    const auto openings = OpenPipRestore::afterTick(later, rows, now - 10, now, 0);
    ASSERT_EQ(openings.size(), 2u);
    EXPECT_TRUE(openings[0].isLive);
    EXPECT_FALSE(openings[1].isLive);
    for (const auto& o : openings) EXPECT_EQ(o.confirmedBy, OpenPipRestore::Confirmation::tick);

    EXPECT_EQ(OpenPipRestore::afterTick(later, rows, now - 10, now, 2).size(), 1u);
    EXPECT_TRUE(OpenPipRestore::afterTick(later, rows, now - 10, now, 3).empty());
    EXPECT_TRUE(OpenPipRestore::afterTick(later, rows, now - 43201, now, 0).empty());
}

TEST(OpenPipRestore, LiveIdsToConfirmAndRawTexts) {
    const std::vector<ChannelStatus> rows{uploadRow("u", "vid00001"), liveRow("l", "vid00003"),
                                          endedRow("e", "vid00002"), rowOf("o", snapshotOf("o", std::nullopt), now)};
    // Only an ongoing live needs confirming; uploads, ended lives and rows without a video are
    // left out.
    EXPECT_EQ(OpenPipRestore::liveIdsToConfirm(rows), std::vector<std::string>{"vid00003"});
    EXPECT_EQ(textOf(OpenPipRestore::Confirmation::recording), "none");
    EXPECT_EQ(textOf(OpenPipRestore::Confirmation::api), "api");
    EXPECT_EQ(textOf(OpenPipRestore::Confirmation::tick), "tick");
}

// A record carried over by a quit counts its age from the quit that first
// recorded it, not from the file it now sits in.
TEST(OpenPipRestore, ARecordIsAsOldAsItsOwnTime) {
    const std::vector<ChannelStatus> rows{uploadRow("aaa", "vid00001"), uploadRow("bbb", "vid00002")};
    struct Case {
        const char* name;
        std::optional<double> ownAge;
        std::vector<std::string> planned;
    };
    // A record's own time, when given, replaces the file's in the age check, so 43201 s drops it;
    // plan and afterTick follow the same rule.
    const Case cases[] = {
        {"no time of its own: the file's", std::nullopt, {"vid00001", "vid00002"}},
        {"exactly twelve hours", 43200, {"vid00001", "vid00002"}},
        {"past twelve hours", 43201, {"vid00002"}},
        // Never younger than its file: a time after the file's counts as the file's.
        {"after the file's time", -60, {"vid00001", "vid00002"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPipRecord carried{"aaa", "vid00001"};
        if (c.ownAge) carried.recordedAt = now - *c.ownAge;
        const std::vector<OpenPipRecord> records{carried, {"bbb", "vid00002"}};
        EXPECT_EQ(idsOf(OpenPipRestore::plan(records, rows, now - 10, now, 3)), c.planned);
        std::vector<std::string> reopened;
        for (const auto& o : OpenPipRestore::afterTick(records, rows, now - 10, now, 0))
            reopened.push_back(*o.row.snapshot.videoId);
        EXPECT_EQ(reopened, c.planned);
    }
}

TEST(OpenPipRestore, AQuitKeepsWhatStillWaitsAfterTheOpenWindows) {
    const Date fileTime = now - 3600;
    const std::vector<OpenPipRecord> later{
        {"aaa", "vid00001"},                       // dated from the file
        {"bbb", "vid00002", now - 40000},          // carried over from an earlier quit
        {"ccc", "vid00003", now - 43201},          // too old to reopen ever
        {"ddd", ""},                               // nothing to play
        {"eee", "vid00005"},
    };
    const std::vector<OpenPipRecord> waiting{
        {"aaa", "vid00001", fileTime}, {"bbb", "vid00002", now - 40000}, {"eee", "vid00005", fileTime}};
    // Records without a time get the file's time, the one past 43200 s and the one with no video
    // drop, and nothing is kept once the count already opened reaches the limit. With the file at
    // 43201 s, bbb's later time counts as the file's, so it ages out too.
    EXPECT_EQ(OpenPipRestore::stillWaiting(later, fileTime, 2, now), waiting);
    // The launch reopened its limit: it would open no more of them.
    EXPECT_TRUE(OpenPipRestore::stillWaiting(later, fileTime, 3, now).empty());
    // Past the age for all of them.
    EXPECT_TRUE(OpenPipRestore::stillWaiting(later, now - 43201, 0, now).empty());

    // The open windows first, as they are; then the waiting ones not open.
    const OpenPipSnapshot open{now, {{"eee", "vid00005"}, {"zzz", "vid00009"}}};
    // The open windows come first as they are, then the waiting records whose video isn't already
    // open, eee being skipped, all under now as the snapshot time.
    EXPECT_EQ(OpenPipRestore::withWaiting(open, waiting, now),
              (OpenPipSnapshot{now,
                               {{"eee", "vid00005"},
                                {"zzz", "vid00009"},
                                {"aaa", "vid00001", fileTime},
                                {"bbb", "vid00002", now - 40000}}}));
    // Nothing open: the waiting ones alone, or no record at all.
    EXPECT_EQ(OpenPipRestore::withWaiting(std::nullopt, waiting, now), (OpenPipSnapshot{now, waiting}));
    EXPECT_EQ(OpenPipRestore::withWaiting(std::nullopt, {}, now), std::nullopt);
    EXPECT_EQ(OpenPipRestore::withWaiting(open, {}, now), open);
    // A video listed twice among the waiting is kept once.
    EXPECT_EQ(OpenPipRestore::withWaiting(std::nullopt, {waiting[0], waiting[0]}, now),
              (OpenPipSnapshot{now, {waiting[0]}}));
}
