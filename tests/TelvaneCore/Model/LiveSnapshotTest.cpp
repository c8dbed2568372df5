/*
 * Checks how a LiveSnapshot is written to JSON and read back, and how StreamPhase texts are read.
 * The first tests pin the encoded form of an offline snapshot and require a lossless round trip in
 * both date forms. The reading-rules table lists which inputs the decoder accepts: unknown keys
 * and null optional fields pass. A missing or null handle fails, and so does a wrongly typed field
 * or an unparsable date.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Model/LiveSnapshot.h"

using namespace telvane;

TEST(LiveSnapshot, HandleOnlyRoundTrips) {
    const LiveSnapshot s = LiveSnapshot::offline("@chan");
    const Json j = encodeJSON(s, DateForm::iso8601);
    // Unset optional fields are left out rather than written as null, so an offline snapshot
    // encodes to one key.
    EXPECT_EQ(dumpCompact(j), R"({"channelHandle":"@chan"})");
    EXPECT_EQ(decodeJSON<LiveSnapshot>(j, DateForm::iso8601), s);
    EXPECT_EQ(LiveSnapshot::offline("@chan"), LiveSnapshot{"@chan"});
}

TEST(LiveSnapshot, FullRoundTripInBothDateForms) {
    LiveSnapshot s{"h",      "UC0123456789012345678901",
                   "T",      "vid",
                   "title",  "https://i/x.jpg",
                   Date{10}, Date{20},
                   Date{30}, Date{40},
                   true,     Date{5}};
    for (auto form : {DateForm::iso8601, DateForm::referenceSeconds}) {
        // Every date field is set here, so each date form must carry each date through unchanged.
        EXPECT_EQ(decodeJSON<LiveSnapshot>(encodeJSON(s, form), form), s);
    }
}

TEST(LiveSnapshot, ReadingRules) {
    struct Case {
        const char* json;
        bool ok;
    };
    const Case cases[] = {
        {R"({"channelHandle":"h","unknown":1})", true},
        {R"({"channelHandle":"h","membersOnly":null})", true},
        {R"({})", false},
        {R"({"channelHandle":null})", false},
        {R"({"channelHandle":"h","videoId":5})", false},
        {R"({"channelHandle":"h","membersOnly":"yes"})", false},
        {R"({"channelHandle":"h","actualStart":"yesterday"})", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeJSON<LiveSnapshot>(Json::parse(c.json), DateForm::iso8601).has_value(), c.ok) << c.json;
    }
    // A null membersOnly reads as no value, which stays distinct from an explicit false, so the
    // two decoded snapshots compare unequal.
    auto absent =
        decodeJSON<LiveSnapshot>(Json::parse(R"({"channelHandle":"h","membersOnly":null})"), DateForm::iso8601);
    auto no = decodeJSON<LiveSnapshot>(Json::parse(R"({"channelHandle":"h","membersOnly":false})"), DateForm::iso8601);
    EXPECT_FALSE(absent->membersOnly.has_value());
    EXPECT_EQ(no->membersOnly, false);
    EXPECT_NE(*absent, *no);
}

TEST(StreamPhase, StoredTextsAreExact) {
    EXPECT_EQ(enumFromText<StreamPhase>("live"), StreamPhase::live);
    // Enum texts match exactly, with no case folding and no trimming of spaces.
    EXPECT_EQ(enumFromText<StreamPhase>("Live"), std::nullopt);
    EXPECT_EQ(enumFromText<StreamPhase>(""), std::nullopt);
    EXPECT_EQ(enumFromText<StreamPhase>("offline "), std::nullopt);
    EXPECT_EQ(decodeJSON<StreamPhase>(Json("ended")), StreamPhase::ended);
    EXPECT_FALSE(decodeJSON<StreamPhase>(Json(1)).has_value());
}
