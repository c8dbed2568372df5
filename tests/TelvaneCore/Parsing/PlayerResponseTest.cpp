/*
 * Tests parsePlayerResponse, which turns one player-response JSON text into an optional
 * LiveSnapshot. It also tests the status helpers isBotInterstitial, isMembersOnly and
 * isUnavailablePlayer, and thumbnailURL. Recorded answers check the live, upcoming, ended and
 * plain-video phases. A table of small hand-made answers pins down when a snapshot exists and how
 * the scheduled, actual and end times are chosen. One more test damages a recorded answer in ways
 * the JSON tree cannot hold and expects the same snapshot. All reads use the handle "chan" and a
 * fixed now.
 */
#include "TelvaneCore/Parsing/InnertubeParser.h"

#include <gtest/gtest.h>

#include "ParsingTestSupport.h"

namespace telvane {
namespace {

using test::fixtureBody;
using test::JsonLiteral;
using test::utc;

// Fixed now. The expectations show it becomes actualStart when a live answer carries no start time
// of its own.
const Date kPlayerResponseNow = utc(2026, 6, 4, 12);

// Fixes the handle and current time so that each case only varies the JSON text.
std::optional<LiveSnapshot> read(const std::string& json) {
    return InnertubeParser::parsePlayerResponse(std::string_view(json), "chan", kPlayerResponseNow);
}

TEST(PlayerResponseTest, RealAnswersReadAsTheirPhase) {
    const auto live = read(fixtureBody("player/np_player_live_WEB-full_jfKfPfyJRdk_2024-04.mock.json"));
    ASSERT_TRUE(live);
    EXPECT_EQ(live->channelHandle, "chan");
    EXPECT_EQ(live->videoId, "jfKfPfyJRdk");
    EXPECT_EQ(live->channelId, "UCSJ4gkVC6NrvII8umztf0Ow");
    EXPECT_EQ(live->channelTitle, "Lofi Girl");
    EXPECT_EQ(live->thumbnailURL, "https://i.ytimg.com/vi/jfKfPfyJRdk/maxresdefault.jpg?v=65dce011");
    // For this recorded live answer the scheduled and actual starts are the same instant.
    EXPECT_EQ(live->scheduledStart, utc(2022, 7, 12, 15, 59, 30));
    EXPECT_EQ(live->actualStart, utc(2022, 7, 12, 15, 59, 30));
    EXPECT_EQ(live->actualEnd, std::nullopt);

    // No microformat: live without a start time, so it started "now".
    const auto visionos = read(fixtureBody("player/np_player_live_VISIONOS_X4VbdwhkE10_2026-06.mock.json"));
    ASSERT_TRUE(visionos);
    EXPECT_EQ(visionos->videoId, "X4VbdwhkE10");
    EXPECT_EQ(visionos->scheduledStart, std::nullopt);
    EXPECT_EQ(visionos->actualStart, kPlayerResponseNow);

    // Only the microformat fields were kept in this answer, yet the start time is still read from
    // them.
    const auto trimmed =
        read(fixtureBody("player/np_player_live_WEB-fields-microformat_X4VbdwhkE10_2026-06.mock.json"));
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->videoId, "X4VbdwhkE10");
    EXPECT_EQ(trimmed->actualStart, utc(2026, 6, 4, 6, 53, 18));

    // An upcoming stream: scheduled start set, no actual start, and the title kept.
    const auto upcoming = read(fixtureBody("player/iv_player_upcoming_N-yVic7BbY0_2023-02.json"));
    ASSERT_TRUE(upcoming);
    EXPECT_EQ(upcoming->videoId, "N-yVic7BbY0");
    EXPECT_EQ(upcoming->scheduledStart, utc(2023, 2, 28, 14));
    EXPECT_EQ(upcoming->actualStart, std::nullopt);
    EXPECT_EQ(upcoming->title, "Home Team | PBD Podcast | Ep. 241");

    // A finished stream gives both an actual start and an end.
    const auto ended = read(fixtureBody("player/np_player_ended-stream-processing_WEB_5qap5aO4i9A_2022-08.mock.json"));
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->actualStart, utc(2020, 2, 22, 20, 14, 45));
    EXPECT_EQ(ended->actualEnd, utc(2022, 7, 10, 7, 58, 36));

    // A recorded ordinary video gives no snapshot at all.
    EXPECT_EQ(read(fixtureBody("player/np_player_video_VISIONOS_7PIMiDcwNvc_2026-06.mock.json")), std::nullopt);
}

// present=false means nullopt is expected and the times are not checked. An ERROR status beats
// complete live details. isLiveNow alone counts as live, and its start timestamp fills both
// scheduled and actual. LOGIN_REQUIRED with isLive still reads live, starting at now. An offline
// slate time is read as Unix seconds, whether it is text or a number. Out-of-range, year-0 or nan
// times read as none while the snapshot itself stays.
TEST(PlayerResponseTest, RuleCases) {
    const std::string thumbs = R"("thumbnail":{"thumbnails":[{"url":"a"},{"url":"b"}]})";
    struct Case {
        const char* name;
        std::string json;
        bool present;
        std::optional<Date> scheduled, actual, end;
    } cases[] = {
        {"error beats complete details",
         R"({"playabilityStatus":{"status":"ERROR"},"videoDetails":{"videoId":"abcdefghijk","isLive":true},
            "microformat":{"playerMicroformatRenderer":{"liveBroadcastDetails":{"isLiveNow":true}}}})",
         false,
         {},
         {},
         {}},
        {"no details at all", R"({"playabilityStatus":{"status":"OK"}})", false, {}, {}, {}},
        {"plain video",
         R"({"playabilityStatus":{"status":"OK"},"videoDetails":{"videoId":"abcdefghijk"}})",
         false,
         {},
         {},
         {}},
        {"bot wall still reads live",
         R"({"playabilityStatus":{"status":"LOGIN_REQUIRED"},"videoDetails":{"videoId":"abcdefghijk","isLive":true}})",
         true,
         {},
         kPlayerResponseNow,
         {}},
        {"isLiveNow alone is live",
         R"({"videoDetails":{"videoId":"abcdefghijk","isLive":false},"microformat":{"playerMicroformatRenderer":
            {"liveBroadcastDetails":{"isLiveNow":true,"startTimestamp":"2024-01-01T00:00:00Z"}}}})",
         true,
         utc(2024, 1, 1),
         utc(2024, 1, 1),
         {}},
        {"ended without a start",
         R"({"videoDetails":{"videoId":"abcdefghijk"},"microformat":{"playerMicroformatRenderer":
            {"liveBroadcastDetails":{"endTimestamp":"2024-01-01T02:00:00Z"}}}})",
         true,
         {},
         {},
         utc(2024, 1, 1, 2)},
        {"slate time as text",
         R"({"playabilityStatus":{"status":"LIVE_STREAM_OFFLINE","liveStreamability":{"liveStreamabilityRenderer":
            {"offlineSlate":{"liveStreamOfflineSlateRenderer":{"scheduledStartTime":"1677592800"}}}}},
            "videoDetails":{"videoId":"abcdefghijk","isUpcoming":true}})",
         true,
         Date::fromUnix(1677592800),
         {},
         {}},
        {"slate time as number",
         R"({"playabilityStatus":{"status":"LIVE_STREAM_OFFLINE","liveStreamability":{"liveStreamabilityRenderer":
            {"offlineSlate":{"liveStreamOfflineSlateRenderer":{"scheduledStartTime":1677592800}}}}},
            "videoDetails":{"videoId":"abcdefghijk","isUpcoming":true}})",
         true,
         Date::fromUnix(1677592800),
         {},
         {}},
        {"slate time past year 9999 reads as none",
         R"({"playabilityStatus":{"status":"LIVE_STREAM_OFFLINE","liveStreamability":{"liveStreamabilityRenderer":
            {"offlineSlate":{"liveStreamOfflineSlateRenderer":{"scheduledStartTime":"1e300"}}}}},
            "videoDetails":{"videoId":"abcdefghijk","isUpcoming":true}})",
         true,
         {},
         {},
         {}},
        {"broadcast start in year 0 reads as none",
         R"({"videoDetails":{"videoId":"abcdefghijk","isUpcoming":true},"microformat":{"playerMicroformatRenderer":
            {"liveBroadcastDetails":{"startTimestamp":"0000-06-01T00:00:00Z"}}}})",
         true,
         {},
         {},
         {}},
        {"slate time nan reads as none",
         R"({"playabilityStatus":{"status":"LIVE_STREAM_OFFLINE","liveStreamability":{"liveStreamabilityRenderer":
            {"offlineSlate":{"liveStreamOfflineSlateRenderer":{"scheduledStartTime":"nan"}}}}},
            "videoDetails":{"videoId":"abcdefghijk","isUpcoming":true}})",
         true,
         {},
         {},
         {}},
    };
    // ASSERT stops the whole test on a presence mismatch. The continue below skips the time checks
    // for cases that correctly give nothing.
    for (const auto& c : cases) {
        const auto s = read(c.json);
        ASSERT_EQ(s.has_value(), c.present) << c.name;
        if (!s) continue;
        EXPECT_EQ(s->scheduledStart, c.scheduled) << c.name;
        EXPECT_EQ(s->actualStart, c.actual) << c.name;
        EXPECT_EQ(s->actualEnd, c.end) << c.name;
    }
}

TEST(PlayerResponseTest, ValuesTheTreeCannotHoldLeaveTheRestReadable) {
    const std::string answer = fixtureBody("player/np_player_live_WEB-full_jfKfPfyJRdk_2024-04.mock.json");
    const auto expected = read(answer);
    ASSERT_TRUE(expected);
    // Inserts a member right after the opening brace: substr(1) drops the answer's leading "{". So
    // the member text must end in a comma, and the answer must start with "{".
    const auto withFirstMember = [&](std::string_view member) { return "{" + std::string(member) + answer.substr(1); };
    std::string bigViewCount = answer;
    const auto at = bigViewCount.find(R"("viewCount":"376149862")");
    ASSERT_NE(at, std::string::npos);
    // 23 is the length of the literal found above. The replacement is 2^64, one more than the
    // largest 64-bit unsigned value.
    bigViewCount.replace(at, 23, R"("viewCount":18446744073709551616)");
    struct Case {
        const char* name;
        std::string json;
    } cases[] = {
        {"view count past 64 bits", bigViewCount},
        {"double overflow", withFirstMember(R"("foo":1e400,)")},
        {"byte-order mark", "\xEF\xBB\xBF" + answer},
        {"lone surrogate", withFirstMember(R"("note":"\ud800 ",)")},
        {"ill-formed UTF-8", withFirstMember("\"note\":\"\xC0\xAF\",")},
    };
    // Each damaged text must read to the same snapshot as the untouched answer, so only the
    // damaged value is lost.
    for (const auto& c : cases) EXPECT_EQ(read(c.json), expected) << c.name;
}

// A microformat with isLiveNow but no videoDetails still gives a snapshot, with titles but no ids.
// An offline answer whose details lack a videoId gives a snapshot holding only the handle; its
// title "x" is not copied.
TEST(PlayerResponseTest, BroadcastWithoutVideoDetailsAndHandleOnlyReading) {
    const auto s = read(R"({"microformat":{"playerMicroformatRenderer":{"ownerChannelName":"Owner","title":"T",
        "liveBroadcastDetails":{"isLiveNow":true,"startTimestamp":"2024-01-01T00:00:00Z"}}}})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->videoId, std::nullopt);
    EXPECT_EQ(s->channelId, std::nullopt);
    EXPECT_EQ(s->channelTitle, "Owner");
    EXPECT_EQ(s->title, "T");

    const auto offline = read(R"({"playabilityStatus":{"status":"LIVE_STREAM_OFFLINE"},"videoDetails":{"title":"x"}})");
    ASSERT_TRUE(offline);
    EXPECT_EQ(*offline, LiveSnapshot{.channelHandle = "chan"});
}

TEST(PlayerResponseTest, WallsAndThumbnails) {
    EXPECT_TRUE(
        InnertubeParser::isBotInterstitial(std::string_view(R"({"playabilityStatus":{"status":"LOGIN_REQUIRED"}})")));
    // Text that is not JSON reads as false rather than failing.
    EXPECT_FALSE(InnertubeParser::isBotInterstitial(std::string_view("not json")));
    EXPECT_TRUE(InnertubeParser::isMembersOnly(std::string_view(
        R"({"playabilityStatus":{"status":"UNPLAYABLE","reason":"Join this channel to get access to members-only content"}})")));
    // Two different reason wordings are both recognised as members-only.
    EXPECT_TRUE(InnertubeParser::isMembersOnly(std::string_view(
        R"({"playabilityStatus":{"status":"UNPLAYABLE","reason":"Available to this CHANNEL'S MEMBERS on level: x"}})")));
    // With status LOGIN_REQUIRED, a reason mentioning members does not count.
    EXPECT_FALSE(InnertubeParser::isMembersOnly(
        std::string_view(R"({"playabilityStatus":{"status":"LOGIN_REQUIRED","reason":"members only"}})")));
    // An UNPLAYABLE status with this offer renderer as its error screen counts as members-only
    // even without a reason.
    EXPECT_TRUE(InnertubeParser::isMembersOnly(std::string_view(
        R"({"playabilityStatus":{"status":"UNPLAYABLE","errorScreen":{"playerLegacyDesktopYpcOfferRenderer":{}}}})")));
    EXPECT_FALSE(InnertubeParser::isMembersOnly(
        std::string_view(fixtureBody("player/np_player_ended-stream-processing_WEB_5qap5aO4i9A_2022-08.mock.json"))));
    EXPECT_TRUE(InnertubeParser::isUnavailablePlayer(std::string_view(R"({"playabilityStatus":{"status":"ERROR"}})")));
    // A JSON array root reads as not unavailable.
    EXPECT_FALSE(InnertubeParser::isUnavailablePlayer(std::string_view("[]")));

    // "a" gives its first url even though a later entry has none. "b" is empty, and "c" holds a
    // non-object entry, so both give nullopt: the whole list is checked, not just its head.
    JsonLiteral lit(R"({"a":{"thumbnails":[{"url":"first"},{"url":"middle"},{"width":3}]},"b":{"thumbnails":[]},
                        "c":{"thumbnails":[{"url":"x"},7]}})");
    EXPECT_EQ(InnertubeParser::thumbnailURL(sitejson::objectAt(lit.object(), "a")), "first");
    EXPECT_EQ(InnertubeParser::thumbnailURL(sitejson::objectAt(lit.object(), "b")), std::nullopt);
    EXPECT_EQ(InnertubeParser::thumbnailURL(sitejson::objectAt(lit.object(), "c")), std::nullopt);
}

}  // namespace
}  // namespace telvane
