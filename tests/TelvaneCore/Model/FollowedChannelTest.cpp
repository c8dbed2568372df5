/*
 * Checks FollowedChannel, a followed channel made from a user-typed handle and optional stored
 * fields. The constructor and JSON reading both normalise the handle, check the shape of a channel
 * id, clamp the weight and settle the group fields. Each bad stored value falls back to its key's
 * default. `decodeRoster` reads a list of channels, drops entries that have no usable handle and
 * logs each one dropped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

namespace {

// This is 24 characters: "UC" followed by letters, digits, "_" and "-". The tests accept only this
// exact shape as a channel id.
const std::string validId = "UC0123456789abcdefXYZ_-9";

// Decodes with `referenceSeconds` as the date form.
Decoded<FollowedChannel> read(const char* json) {
    return decodeJSON<FollowedChannel>(Json::parse(json), DateForm::referenceSeconds);
}

}  // namespace

// Surrounding whitespace and one leading "@" are removed. A handle is rejected if it starts with
// "@@", is shorter than 3 or longer than 64 characters, or contains a space; a rejected handle
// becomes empty. A multi-byte UTF-8 handle is kept as given. `id()` lowercases the handle and
// `displayHandle` adds "@".
TEST(FollowedChannel, HandleNormalisation) {
    struct Case {
        std::string given;
        std::string handle;
    };
    const Case cases[] = {
        {" @SomeChannel \n", "SomeChannel"},
        {"@@abc", ""},
        {"ab", ""},
        {std::string(65, 'a'), ""},
        {std::string(64, 'a'), std::string(64, 'a')},
        {"some name", ""},
        {"\xD0\xBA\xD0\xBE\xD1\x82", "\xD0\xBA\xD0\xBE\xD1\x82"},
        {validId, validId},
    };
    for (const auto& c : cases) EXPECT_EQ(FollowedChannel(c.given).handle, c.handle) << c.given;

    const FollowedChannel c(" @SomeChannel \n");
    EXPECT_EQ(c.id(), "somechannel");
    EXPECT_EQ(c.displayHandle(), "@SomeChannel");
    EXPECT_EQ(c.canonicalHandle(), "SomeChannel");
    EXPECT_FALSE(c.handleIsChannelId());
    EXPECT_TRUE(FollowedChannel(validId).handleIsChannelId());
}

// Every case misses by one detail: a "." inside, 23 or 25 characters, a leading space, or a
// lowercase "uc".
TEST(FollowedChannel, ChannelIdIsKeptOnlyWithItsShape) {
    const std::string cases[] = {"UC0123456789abcdef.YZ_-9", validId.substr(0, 23), validId + "a", " " + validId,
                                 "uc" + validId.substr(2)};
    for (const auto& bad : cases) EXPECT_EQ(FollowedChannel("abc", bad).channelId, std::nullopt) << bad;
    EXPECT_EQ(FollowedChannel("abc", validId).channelId, validId);
}

// The weight is clamped to 0…5. An empty group becomes "live", but whitespace is kept. The
// episodes group is trimmed, then dropped when it is blank or when it equals the group after that
// default. The comparison is case-sensitive, so "Live" stays.
TEST(FollowedChannel, WeightGroupAndEpisodesGroup) {
    EXPECT_EQ(FollowedChannel("abc", {}, {}, -3).weight, 0);
    EXPECT_EQ(FollowedChannel("abc", {}, {}, 9).weight, 5);
    EXPECT_EQ(FollowedChannel("abc", {}, {}, 4).weight, 4);

    EXPECT_EQ(FollowedChannel("abc", {}, {}, 0, "").groupId, "live");
    EXPECT_EQ(FollowedChannel("abc", {}, {}, 0, " ").groupId, " ");

    struct Case {
        std::string groupId;
        std::optional<std::string> episodes;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"live", "  shows ", "shows"}, {"", "live", std::nullopt},  // the group became "live"
        {"live", "Live", "Live"},                                   // case counts
        {"live", "   ", std::nullopt}, {"live", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FollowedChannel("abc", {}, {}, 0, c.groupId, c.episodes).episodesGroupId, c.expected)
            << c.groupId << "/" << c.episodes.value_or("-");
    }
}

// displayName uses the title, else "@handle". displayLabel uses the title only when the handle has
// the shape of a channel id, and otherwise the handle. A rejected handle such as "x" gives an
// empty label.
TEST(FollowedChannel, DisplayForms) {
    EXPECT_EQ(FollowedChannel("abc", {}, "").displayName(), "@abc");
    EXPECT_EQ(FollowedChannel("abc", {}, "Title").displayName(), "Title");
    EXPECT_EQ(FollowedChannel(validId, {}, "Title").displayLabel(), "Title");
    EXPECT_EQ(FollowedChannel(validId, {}, "").displayLabel(), validId);
    EXPECT_EQ(FollowedChannel("abc", {}, "Title").displayLabel(), "abc");
    EXPECT_EQ(FollowedChannel("x").displayLabel(), "");

    // Assigning the field directly skips normalisation. Here `id()` drops both "@" marks,
    // `displayHandle` adds no second "@", and `canonicalHandle` removes only the leading one.
    FollowedChannel direct("abc");
    direct.handle = "@Abc@";  // set directly: not normalised again
    EXPECT_EQ(direct.id(), "abc");
    EXPECT_EQ(direct.displayHandle(), "@Abc@");
    EXPECT_EQ(direct.canonicalHandle(), "Abc@");
}

TEST(FollowedChannel, JSONDefaultsAndFailures) {
    auto minimal = read(R"({"handle":"abc"})");
    ASSERT_TRUE(minimal);
    EXPECT_EQ(*minimal, FollowedChannel("abc"));
    EXPECT_EQ(minimal->groupId, "live");
    // An explicit null reads the same as a missing key.
    EXPECT_EQ(read(R"({"handle":"abc","groupId":null,"title":null})").value(), FollowedChannel("abc"));

    // A value that does not read takes its key's default, as a missing one
    // does; a missing or bad handle reads empty (the roster then leaves the
    // entry out). Only a value that is not an object fails.
    const std::pair<const char*, FollowedChannel> defaulted[] = {
        {R"({})", FollowedChannel()},
        {R"({"handle":null})", FollowedChannel()},
        {R"({"handle":3})", FollowedChannel()},
        {R"({"handle":"abc","weight":"3"})", FollowedChannel("abc")},
        {R"({"handle":"abc","hidden":1,"compact":true})", FollowedChannel("abc", {}, {}, 0, "live", {}, false, true)},
        {R"({"handle":"abc","sortIndex":true,"weight":2})", FollowedChannel("abc", {}, {}, 2)},
        {R"({"handle":"abc","channelId":5,"title":"T"})", FollowedChannel("abc", {}, "T")},
        {R"({"handle":"abc","groupId":["g"],"episodesGroupId":{}})", FollowedChannel("abc")},
    };
    for (const auto& [json, expected] : defaulted) {
        std::vector<std::string> badKeys;
        const auto got = FollowedChannel::fromJSON(Json::parse(json), DateForm::referenceSeconds, &badKeys);
        ASSERT_TRUE(got) << json;
        EXPECT_EQ(*got, expected) << json;
        // The list of bad keys stays empty only for "{}" or a null value. Every wrongly typed
        // value is recorded, even though it still takes its default.
        EXPECT_EQ(badKeys.empty(),
                  std::string_view(json).find("null") != std::string_view::npos || std::string_view(json) == "{}")
            << json;
    }
    EXPECT_FALSE(read(R"([])"));
    EXPECT_FALSE(read(R"("abc")"));

    // Reading normalises like the constructor; unknown keys are ignored.
    auto normalised = read(R"({"handle":" @Abc ","weight":12,"groupId":"","episodesGroupId":"live","extra":1})");
    ASSERT_TRUE(normalised);
    EXPECT_EQ(*normalised, FollowedChannel("Abc", {}, {}, 5, "live"));
    // 1e12 still reads as a number and is clamped to the maximum weight of 5.
    EXPECT_EQ(read(R"({"handle":"abc","weight":1e12})")->weight, 5);
}

// Every field survives a round trip. The encoder writes keys in sorted order and leaves out absent
// optionals such as `title`, `channelId` and `episodesGroupId`.
TEST(FollowedChannel, JSONRoundTripLeavesOutAbsentFields) {
    const FollowedChannel full("abc", validId, "T", 3, "g", "e", true, true, 7);
    EXPECT_EQ(decodeJSON<FollowedChannel>(encodeJSON(full)), full);

    const Json j = encodeJSON(FollowedChannel("abc"));
    EXPECT_EQ(dumpCompact(j),
              R"({"compact":false,"groupId":"live","handle":"abc","hidden":false,"sortIndex":0,"weight":0})");
}

// A stored handle that fails the handle test must not turn into the empty
// key that every such entry would share.
TEST(FollowedChannel, UnusableStoredHandle) {
    // A handle that fails the test is replaced by the valid channel id, so this entry keeps a
    // distinct, lowercased key.
    const std::string withId = R"({"handle":"bad handle","channelId":")" + validId + R"("})";
    auto fallback = decodeJSON<FollowedChannel>(Json::parse(withId));
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->handle, validId);
    EXPECT_EQ(fallback->id(), "uc0123456789abcdefxyz_-9");

    LogCapture capture;
    // Entries 1 ("x") and 3 ("@@y") have no usable handle and no id. Each is dropped with one
    // "store" message naming its index, while the entry at index 2 survives through its channel
    // id.
    auto roster = decodeRoster(Json::parse(R"([{"handle":"ok1"},{"handle":"x"},)" + withId + R"(,{"handle":"@@y"}])"),
                               DateForm::referenceSeconds);
    ASSERT_TRUE(roster);
    ASSERT_EQ(roster->size(), 2u);
    EXPECT_EQ((*roster)[0].handle, "ok1");
    EXPECT_EQ((*roster)[1].handle, validId);
    EXPECT_EQ(capture.messages("store").size(), 2u);
    EXPECT_TRUE(capture.contains("roster entry 1"));
    EXPECT_TRUE(capture.contains("roster entry 3"));

    // An element without a handle costs only itself.
    roster = decodeRoster(Json::parse(R"([{"handle":"ok1"},{"title":"no handle"}])"), DateForm::referenceSeconds);
    ASSERT_TRUE(roster);
    EXPECT_EQ(*roster, std::vector<FollowedChannel>{FollowedChannel("ok1")});
    EXPECT_FALSE(decodeRoster(Json::parse(R"({"handle":"ok1"})"), DateForm::referenceSeconds));
}

// The stored integers keep their full 64-bit range; one beyond it is a bad
// value of its key, as a value of the wrong type is, and takes the default.
TEST(FollowedChannel, StoredIntegersKeepSixtyFourBits) {
    // `sortIndex` must fit in int64 exactly. Anything beyond that, including 1e19 and 1e400,
    // becomes 0. Any weight inside int64 is clamped to its limits. A weight outside int64 reads as
    // 0, the key's default. Each result must re-encode and decode to the same value.
    struct Case {
        const char* json;
        std::int64_t sortIndex;
        std::int64_t weight = 0;
    };
    const Case cases[] = {
        {R"({"handle":"abc","sortIndex":4294967296})", 4294967296},
        {R"({"handle":"abc","sortIndex":-4294967297})", -4294967297},
        {R"({"handle":"abc","sortIndex":9223372036854775807})", INT64_MAX},
        {R"({"handle":"abc","sortIndex":-9223372036854775808})", INT64_MIN},
        {R"({"handle":"abc","sortIndex":9223372036854775808})", 0},
        {R"({"handle":"abc","sortIndex":-9223372036854775809})", 0},
        {R"({"handle":"abc","sortIndex":1e19})", 0},
        {R"({"handle":"abc","sortIndex":1e400})", 0},
        {R"({"handle":"abc","weight":4294967296})", 0, FollowedChannel::maxWeight},
        {R"({"handle":"abc","weight":-4294967296})", 0, FollowedChannel::minWeight},
        {R"({"handle":"abc","weight":9223372036854775807})", 0, FollowedChannel::maxWeight},
        {R"({"handle":"abc","weight":-9223372036854775808})", 0, FollowedChannel::minWeight},
        {R"({"handle":"abc","weight":18446744073709551615})", 0, 0},
        {R"({"handle":"abc","weight":-1e400})", 0, 0},
    };
    for (const auto& c : cases) {
        const auto json = parseJSON(c.json);
        ASSERT_TRUE(json) << c.json;
        const auto read = decodeJSON<FollowedChannel>(*json);
        ASSERT_TRUE(read.has_value()) << c.json;
        EXPECT_EQ(read->sortIndex, c.sortIndex) << c.json;
        EXPECT_EQ(read->weight, c.weight) << c.json;
        EXPECT_EQ(decodeJSON<FollowedChannel>(encodeJSON(*read)), read) << c.json;
    }
    EXPECT_EQ(dumpCompact(encodeJSON(FollowedChannel("abc", {}, {}, 0, "live", {}, false, false, INT64_MIN))),
              R"({"compact":false,"groupId":"live","handle":"abc","hidden":false,"sortIndex":-9223372036854775808,)"
              R"("weight":0})");
}
