/*
 * Exercises SeenRecord: listed ids, an optional mark id, and per-id dates in seenAt. isSeen
 * accepts a listed id or the mark directly, and otherwise compares a video's date with the mark's
 * publish date found in a feed. adding, movingMark and datingUnknownTicks return new records and
 * leave the receiver alone, which is why the tests reassign r. The JSON tests pin the object form
 * and a bare-string form that holds only a mark.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Model/SeenRecord.h"

using namespace telvane;

namespace {

const Date t0{700000000};

// A feed entry for "chan" with only id and publish date set; either can be absent, to reach the
// missing-data branches of isSeen.
LiveSnapshot seenRecordUpload(std::optional<std::string> id, std::optional<Date> published) {
    LiveSnapshot s{"chan"};
    s.videoId = std::move(id);
    s.publishedAt = published;
    return s;
}

}  // namespace

TEST(SeenRecord, IsSeen) {
    const SeenRecord marked{{"listed"}, "m", {}};
    const std::vector<LiveSnapshot> feed{seenRecordUpload("m", t0)};

    struct Case {
        SeenRecord record;
        std::optional<std::string> id;
        std::optional<Date> published;
        std::vector<LiveSnapshot> feed;
        bool seen;
        const char* what;
    };
    // Rule shown by the rows: only the first feed entry with the mark's id gives the cutoff, and a
    // video at or before it is seen (t0 yes, t0 + 1 no); a video with no date counts as the
    // distant past; no mark, no matching entry or an undated first match means only the list
    // counts.
    const Case cases[] = {
        {marked, "m", {}, {}, true, "the mark itself, empty feed"},
        {marked, "listed", {}, {}, true, "listed id"},
        {marked, "other", t0 - 10, {}, false, "mark's video not in the feed"},
        {marked, "other", t0 - 10, feed, true, "older than the mark"},
        {marked, "other", t0, feed, true, "same instant as the mark"},
        {marked, "other", t0 + 1, feed, false, "one second newer"},
        {marked, {}, {}, feed, true, "no id, no date: distant past"},
        {SeenRecord{{"listed"}, {}, {}}, {}, {}, feed, false, "no id and no mark"},
        {SeenRecord{{}, {}, {}}, "other", t0 - 10, feed, false, "no mark"},
        {marked, "other", t0 - 10, {seenRecordUpload("m", {}), seenRecordUpload("m", t0)}, false, "first occurrence has no date"},
        {marked, "other", t0 - 10, {seenRecordUpload("x", t0), seenRecordUpload("m", t0 - 20)}, false, "first matching entry decides"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.record.isSeen(c.id, c.published, c.feed), c.seen) << c.what;
    EXPECT_TRUE(marked.isSeen(seenRecordUpload("other", t0 - 1), feed));
}

TEST(SeenRecord, AddingCapsAndMoves) {
    SeenRecord r;
    for (int i = 1; i <= 15; ++i) r = r.adding("v" + std::to_string(i), t0 + i);
    ASSERT_EQ(r.ids.size(), 15u);

    // Fifteen adds fill the list; a sixteenth drops the oldest, v1, from both ids and seenAt.
    const SeenRecord sixteen = r.adding("v16", t0 + 16);
    EXPECT_EQ(sixteen.ids.front(), "v2");
    EXPECT_EQ(sixteen.ids.back(), "v16");
    EXPECT_FALSE(sixteen.seenAt.contains("v1"));

    // Re-adding a listed id does not duplicate it: it moves to the back with the new date and the
    // count stays 15.
    const SeenRecord again = r.adding("v3", t0 + 100);
    EXPECT_EQ(again.ids.size(), 15u);
    EXPECT_EQ(again.ids.front(), "v1");
    EXPECT_EQ(again.ids.back(), "v3");
    EXPECT_EQ(again.seenAt.at("v3"), t0 + 100);

    const SeenRecord withMark{{}, "m", {{"m", t0}}};
    const SeenRecord listedMark = withMark.adding("m", t0 + 5);
    EXPECT_EQ(listedMark.ids, std::vector<std::string>{"m"});
    EXPECT_EQ(listedMark.mark, "m");
    EXPECT_EQ(listedMark.seenAt.at("m"), t0 + 5);

    // An empty id leaves the record equal under both adding and movingMark.
    EXPECT_EQ(withMark.adding("", t0 + 9), withMark);
    EXPECT_EQ(withMark.movingMark("", t0 + 9), withMark);
}

TEST(SeenRecord, MovingTheMark) {
    const SeenRecord r{{"a"}, "old", {{"a", t0}, {"old", t0}}};
    const SeenRecord moved = r.movingMark("new", t0 + 1);
    EXPECT_EQ(moved.mark, "new");
    EXPECT_EQ(moved.ids, r.ids);
    // The old mark's date is dropped with it, while listed ids keep theirs.
    EXPECT_EQ(moved.seenAt, (std::map<std::string, Date>{{"a", t0}, {"new", t0 + 1}}));

    const SeenRecord ontoListed = moved.movingMark("a", t0 + 2);
    EXPECT_EQ(ontoListed.ids, std::vector<std::string>{"a"});
    EXPECT_EQ(ontoListed.seenAt, (std::map<std::string, Date>{{"a", t0 + 2}}));

    // Moving away from a listed id keeps its date.
    const SeenRecord away = ontoListed.movingMark("b", t0 + 3);
    EXPECT_EQ(away.seenAt, (std::map<std::string, Date>{{"a", t0 + 2}, {"b", t0 + 3}}));
}

TEST(SeenRecord, DatingUnknownTicks) {
    const SeenRecord r{{"a", "b"}, "m", {{"a", t0}, {"gone", t0}}};
    const SeenRecord dated = r.datingUnknownTicks(t0 + 9);
    // Only listed ids and the mark that lack a date get the given time; existing dates stay, even
    // for "gone", which is no longer listed, so a second call changes nothing.
    EXPECT_EQ(dated.seenAt, (std::map<std::string, Date>{{"a", t0}, {"b", t0 + 9}, {"gone", t0}, {"m", t0 + 9}}));
    EXPECT_EQ(dated.datingUnknownTicks(t0 + 50), dated);
}

TEST(SeenRecord, JSONForm) {
    EXPECT_EQ(dumpCompact(encodeJSON(SeenRecord{})), R"({"ids":[]})");
    const SeenRecord full{{"a", "b"}, "m", {{"a", Date{5}}}};
    EXPECT_EQ(dumpCompact(encodeJSON(full)), R"({"ids":["a","b"],"mark":"m","seenAt":{"a":5.0}})");
    EXPECT_EQ(decodeJSON<SeenRecord>(encodeJSON(full)), full);

    struct Case {
        const char* json;
        std::optional<SeenRecord> expected;
    };
    // A seenAt that is not an object, or that holds any non-number, is dropped whole, and unknown
    // keys are ignored; a wrong type in ids or mark, or a top level that is neither object nor
    // string, rejects the record.
    const Case cases[] = {
        {R"("abc")", SeenRecord{{}, "abc", {}}},
        {R"("")", SeenRecord{{}, "", {}}},
        {R"({"seenAt":5})", SeenRecord{}},
        {R"({"ids":null,"mark":null})", SeenRecord{}},
        {R"({"ids":["a"],"seenAt":{"a":1,"b":"x"}})", SeenRecord{{"a"}, {}, {}}},
        {R"({"ids":["a"],"extra":true})", SeenRecord{{"a"}, {}, {}}},
        {R"({"ids":"a"})", std::nullopt},
        {R"({"ids":["a",1]})", std::nullopt},
        {R"({"mark":3})", std::nullopt},
        {R"(5)", std::nullopt},
        {R"([])", std::nullopt},
        {R"(null)", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = decodeJSON<SeenRecord>(Json::parse(c.json));
        if (c.expected) {
            ASSERT_TRUE(got) << c.json;
            EXPECT_EQ(*got, *c.expected) << c.json;
        } else {
            EXPECT_FALSE(got) << c.json;
        }
    }
}
