/*
 * Tests for the readers that turn text messages from the player page into typed reports. Each
 * reader accepts one colon-separated shape under its own prefix. It returns nothing for a wrong
 * prefix, a wrong field count, malformed or out-of-range numbers, unknown words, or a body that is
 * not a JSON string. Some readers clamp a value instead of refusing it, and free-text fields are
 * cut to a fixed length. Most tests are tables whose message is streamed as the failure label.
 * PipStats' JSON round trip and the readers' independence from the user's locale are also checked.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "TelvaneCore/Player/PlayerPageMessages.h"

using namespace telvane;
// The directives below stay within this file when its folder compiles as one unit.
namespace player_page_messages_test {
using namespace telvane::YouTubeURL;
using PipResume::PositionReason;

TEST(PlayerPageMessages, DecodeReports) {
    // The two flags must be 0 or 1 digits. Words, a missing field or the other prefix give
    // nothing.
    EXPECT_EQ(hardwareReport("decode:hw:1:0"), (CodecReport{true, false}));
    EXPECT_EQ(softwareReport("decode:soft:0:1"), (CodecReport{false, true}));
    EXPECT_EQ(hardwareReport("decode:soft:0:1"), std::nullopt);
    EXPECT_EQ(hardwareReport("decode:hw:true:0"), std::nullopt);
    EXPECT_EQ(hardwareReport("decode:hw:1"), std::nullopt);

    struct Case {
        const char* message;
        std::optional<DroppedReport> expected;
    };
    // The first field is a fraction from 0 to 1, and the second a positive whole count. A zero
    // count, spaces, a decimal count, nan, an empty field or a comma decimal are each refused.
    const Case cases[] = {
        {"decode:dropped:0:1", DroppedReport{0, 1}},
        {"decode:dropped:1:1", DroppedReport{1, 1}},
        {"decode:dropped:0.25:120", DroppedReport{0.25, 120}},
        {"decode:dropped:0.5:0", std::nullopt},
        {"decode:dropped:1.01:10", std::nullopt},
        {"decode:dropped:-0.1:10", std::nullopt},
        {"decode:dropped: 0.5:10", std::nullopt},
        {"decode:dropped:0.5:10.0", std::nullopt},
        {"decode:dropped:nan:10", std::nullopt},
        {"decode:dropped::10", std::nullopt},
        {"decode:dropped:0,5:10", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(droppedReport(c.message), c.expected) << c.message;
}

TEST(PlayerPageMessages, AudioAndLike) {
    struct Case {
        const char* message;
        std::optional<AudioReport> expected;
    };
    // An unmuted volume is clamped to 0..100, so 250 reads as 100 and -3 as 0. Muted takes no
    // volume. A trailing "ours" sets the last field. The prefix is case-sensitive and other audio
    // words are refused.
    const Case cases[] = {
        {"audio:unmuted:250:ours", AudioReport{false, 100, true}},
        {"audio:unmuted:-3", AudioReport{false, 0, false}},
        {"audio:unmuted:40", AudioReport{false, 40, false}},
        {"audio:muted:ours", AudioReport{true, std::nullopt, true}},
        {"audio:muted", AudioReport{true, std::nullopt, false}},
        {"audio:ours", std::nullopt},
        {"audio:unmuted", std::nullopt},
        {"audio:unmuted:ours", std::nullopt},
        {"audio:muted:40", std::nullopt},
        {"audio:unmuted:4x", std::nullopt},
        {"audio:stablevolume:off", std::nullopt},
        {"Audio:muted", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(audioReport(c.message), c.expected) << c.message;

    // Only the three known words are read, with no further field allowed.
    EXPECT_EQ(likeReport("like:on"), PipLike::on);
    EXPECT_EQ(likeReport("like:off"), PipLike::off);
    EXPECT_EQ(likeReport("like:unavailable"), PipLike::unavailable);
    EXPECT_EQ(likeReport("like:unknown"), std::nullopt);
    EXPECT_EQ(likeReport("like:on:1"), std::nullopt);
}

TEST(PlayerPageMessages, RateAndQuality) {
    struct Case {
        const char* message;
        std::optional<PlaybackReport> expected;
    };
    // A quality must be a non-empty run of letters and digits; a hyphen or a 17-letter word is
    // refused. A rate must be positive and finite. The only suffix accepted is "ours".
    const Case cases[] = {
        {"playback:quality:hd720:ours", PlaybackReport{std::nullopt, "hd720", true}},
        {"playback:quality:hd720", PlaybackReport{std::nullopt, "hd720", false}},
        {"playback:quality:", std::nullopt},
        {"playback:quality:abcdefghijklmnopq", std::nullopt},
        {"playback:quality:hd-720", std::nullopt},
        {"playback:rate:1.5", PlaybackReport{1.5, std::nullopt, false}},
        {"playback:rate:0.25:ours", PlaybackReport{0.25, std::nullopt, true}},
        {"playback:rate:0", std::nullopt},
        {"playback:rate:-1", std::nullopt},
        {"playback:rate:inf", std::nullopt},
        {"playback:rate:1.5:theirs", std::nullopt},
        {"playback:ours", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(playbackReport(c.message), c.expected) << c.message;
}

TEST(PlayerPageMessages, FlagsAndLive) {
    // Flags accept only the digits 1 and 0, so "true" is refused, and no trailing empty field is
    // allowed.
    EXPECT_EQ(playedReport("playback:played:1"), true);
    EXPECT_EQ(settledReport("playback:settled:0"), false);
    EXPECT_EQ(bufferingReport("playback:buffering:true"), std::nullopt);
    EXPECT_EQ(waitingReport("playback:waiting:1"), true);
    EXPECT_EQ(liveEdgeReport("live:edge:1"), true);
    EXPECT_EQ(liveEdgeReport("live:edge:1:"), std::nullopt);

    // Seconds behind the live edge may be zero but not negative or empty.
    EXPECT_EQ(liveBehindReport("live:behind:0"), 0.0);
    EXPECT_EQ(liveBehindReport("live:behind:12.5"), 12.5);
    EXPECT_EQ(liveBehindReport("live:behind:-0.5"), std::nullopt);
    EXPECT_EQ(liveBehindReport("live:behind:"), std::nullopt);
}

TEST(PlayerPageMessages, Positions) {
    struct Case {
        const char* message;
        std::optional<PositionReport> expected;
    };
    // The position must be above zero and the identifier 11 characters long. An optional lowercase
    // reason follows: tick, pause or seeked. After it may come one positive whole number, as 600
    // is read into the fourth field, while 0 or any extra field is refused.
    const Case cases[] = {
        {"playback:position:12.5:abcdefghijk", PositionReport{12.5, "abcdefghijk", PositionReason::tick, std::nullopt}},
        {"playback:position:12.5:abcdefghijk:pause", PositionReport{12.5, "abcdefghijk", PositionReason::pause, {}}},
        {"playback:position:12.5:abcdefghijk:seeked:600",
         PositionReport{12.5, "abcdefghijk", PositionReason::seeked, 600}},
        {"playback:position:0:abcdefghijk", std::nullopt},
        {"playback:position:12:abcdefghijk:seek", std::nullopt},
        {"playback:position:12:abcdefghijk:Tick", std::nullopt},
        {"playback:position:12:abcdefghijk:tick:0", std::nullopt},
        {"playback:position:12:abcdefghijk:tick:600:x", std::nullopt},
        {"playback:position:12:abc", std::nullopt},
        {"playback:position:12", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(positionReport(c.message), c.expected) << c.message;

    // Both numbers are required, and a negative first one is kept.
    EXPECT_EQ(seekRefusedReport("playback:seekrefused:-5:0"), (SeekRefusedReport{-5, 0}));
    EXPECT_EQ(seekRefusedReport("playback:seekrefused:5"), std::nullopt);
    // The finished identifier must be 11 characters.
    EXPECT_EQ(doneReport("playback:done:abcdefghijk"), "abcdefghijk");
    EXPECT_EQ(doneReport("playback:done:abc"), std::nullopt);
    EXPECT_EQ(restartReport("playback:restart:42.5"), 42.5);
    EXPECT_EQ(restartReport("playback:restart:42:5"), std::nullopt);
}

TEST(PlayerPageMessages, NavigationAdoptionRangeAndSwitch) {
    // A second field of 1 reads as true and 2 as false; a non-digit is refused.
    EXPECT_EQ(navFinishReport("playback:navfinish:4:1"), (NavFinishReport{4, true}));
    EXPECT_EQ(navFinishReport("playback:navfinish:4:2"), (NavFinishReport{4, false}));
    EXPECT_EQ(navFinishReport("playback:navfinish:4:x"), std::nullopt);
    // Adoption is reported only by 1; 0 or a missing field gives nothing.
    EXPECT_EQ(adoptedReport("playback:adopted:1"), true);
    EXPECT_EQ(adoptedReport("playback:adopted:0"), std::nullopt);
    EXPECT_EQ(adoptedReport("playback:adopted"), std::nullopt);
    // The last field is either "?" or an 11-character identifier, and the first must be plain
    // letters.
    EXPECT_EQ(rangedReport("playback:ranged:large:?"), (RangedReport{"large", "?"}));
    EXPECT_EQ(rangedReport("playback:ranged:large:abcdefghijk"), (RangedReport{"large", "abcdefghijk"}));
    EXPECT_EQ(rangedReport("playback:ranged:large:abc"), std::nullopt);
    EXPECT_EQ(rangedReport("playback:ranged:l-g:?"), std::nullopt);

    // The body must be a JSON object with a non-empty "to" string. Other string keys fill their
    // fields, absent ones stay empty, and "floor":7 leaves the third and fourth fields empty.
    EXPECT_EQ(switchReport(R"(playback:switch:{"from":"av01","to":"avc1","floor":7,"after":"hd720"})"),
              (SwitchReport{"av01", "avc1", "", "", "hd720"}));
    EXPECT_EQ(switchReport(R"(playback:switch:{"from":"av01"})"), std::nullopt);
    EXPECT_EQ(switchReport(R"(playback:switch:{"to":""})"), std::nullopt);
    EXPECT_EQ(switchReport(R"(playback:switch:{"to":5})"), std::nullopt);
    EXPECT_EQ(switchReport(R"(playback:switch:["to"])"), std::nullopt);
    EXPECT_EQ(switchReport("playback:switch:{"), std::nullopt);
    // A 100-character "to" is cut to 60 characters.
    const auto cut = switchReport("playback:switch:{\"to\":\"" + std::string(100, 'x') + "\"}");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->to, std::string(60, 'x'));
    // Cut by characters, never inside one.
    std::string accents;
    // Each é takes two bytes in UTF-8, so 70 of them are 140 bytes. Cutting at 60 characters keeps
    // 120 bytes.
    for (int i = 0; i < 70; ++i) accents += "\u00e9";
    EXPECT_EQ(switchReport("playback:switch:{\"to\":\"" + accents + "\"}")->to, accents.substr(0, 120));
}

TEST(PlayerPageMessages, MediaErrorsAndStats) {
    // The code is a whole number and the rest of the message, colons included, is the text. Empty
    // text is allowed, but a missing code or missing text field is not.
    EXPECT_EQ(mediaErrorReport("playback:mediaerror:3:decode: bad: frame"),
              (MediaErrorReport{3, "decode: bad: frame"}));
    EXPECT_EQ(mediaErrorReport("playback:mediaerror:4:"), (MediaErrorReport{4, ""}));
    EXPECT_EQ(mediaErrorReport("playback:mediaerror:3"), std::nullopt);
    EXPECT_EQ(mediaErrorReport("playback:mediaerror::x"), std::nullopt);
    // A 300-character message is cut to 200.
    EXPECT_EQ(mediaErrorReport("playback:mediaerror:" + std::string("2:") + std::string(300, 'm'))->message.size(),
              200U);

    const auto stats =
        statsReport(R"(playback:stats:{"vw":1920,"vh":1080,"fps":59.94,"q":"hd1080","x":[1],"id":null})");
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->vw, 1920);
    EXPECT_EQ(stats->fps, 59.94);
    EXPECT_EQ(stats->q, "hd1080");
    EXPECT_EQ(stats->id, std::nullopt);
    EXPECT_EQ(statsReport("playback:stats:{}"), std::nullopt);
    EXPECT_EQ(statsReport(R"(playback:stats:{"unknown":1})"), std::nullopt);
    EXPECT_EQ(statsReport(R"(playback:stats:{"vw":"wide"})"), std::nullopt);
    EXPECT_EQ(statsReport(R"(playback:stats:{"vw":19.5})"), std::nullopt);
    EXPECT_EQ(statsReport("playback:stats:not json"), std::nullopt);

    // toJSON writes only the fields that are set, and fromJSON rebuilds an equal value from that
    // output.
    const PipStats sample{.vw = 1280, .buf = 3.5, .cod = "av01 (399) / opus"};
    EXPECT_EQ(sample.toJSON(), Json::parse(R"({"vw":1280,"buf":3.5,"cod":"av01 (399) / opus"})"));
    EXPECT_EQ(PipStats::fromJSON(sample.toJSON()), sample);
}

// A message body that is not text is no report for every reader.
TEST(PlayerPageMessages, BodiesThatAreNotText) {
    // A number, an object, an array and a JSON null: none is a string, so every reader gives
    // nothing.
    for (const Json& body : {Json(42), Json::object({{"playback", "played"}}), Json::array({"like:on"}), Json()}) {
        EXPECT_FALSE(hardwareReport(body));
        EXPECT_FALSE(droppedReport(body));
        EXPECT_FALSE(statsReport(body));
        EXPECT_FALSE(mediaErrorReport(body));
        EXPECT_FALSE(audioReport(body));
        EXPECT_FALSE(likeReport(body));
        EXPECT_FALSE(playbackReport(body));
        EXPECT_FALSE(playedReport(body));
        EXPECT_FALSE(liveBehindReport(body));
        EXPECT_FALSE(positionReport(body));
        EXPECT_FALSE(seekRefusedReport(body));
        EXPECT_FALSE(doneReport(body));
        EXPECT_FALSE(navFinishReport(body));
        EXPECT_FALSE(adoptedReport(body));
        EXPECT_FALSE(restartReport(body));
        EXPECT_FALSE(rangedReport(body));
        EXPECT_FALSE(switchReport(body));
    }
}

// Numbers are read the C way whatever the user's locale.
TEST(PlayerPageMessages, DecimalsIgnoreTheLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The current locale's name is copied before the switch, since a later setlocale call may
    // overwrite the text it returns.
    const std::string saved = previous ? previous : "C";
    // If the switch fails the locale is unchanged, so skipping here leaves nothing to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed on this machine";
    EXPECT_EQ(liveBehindReport("live:behind:12.5"), 12.5);
    // The German locale writes decimals with a comma. Refusing 12,5 and reading 12.5 shows the
    // readers follow the C rules, not LC_NUMERIC.
    EXPECT_EQ(liveBehindReport("live:behind:12,5"), std::nullopt);
    EXPECT_EQ(droppedReport("decode:dropped:0.5:10"), (DroppedReport{0.5, 10}));
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace player_page_messages_test
