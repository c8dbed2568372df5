/*
 * Checks ScreenCorner as its callers see it: the order of allCases, the stored text from textOf,
 * the display title, parsing with enumFromText, JSON as that stored text, and hashing. Stored
 * texts are what enumFromText and the JSON decoder read back, so changing one changes what saved
 * data parses to.
 */
#include "TelvaneCore/Model/ScreenCorner.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace telvane {
namespace {

TEST(ScreenCorner, CasesInOrderWithStoredTextsAndTitles) {
    struct Row {
        ScreenCorner corner;
        std::string raw;
        std::string title;
    };
    const std::vector<Row> rows = {
        {ScreenCorner::topLeft, "topLeft", "Top left"},
        {ScreenCorner::topRight, "topRight", "Top right"},
        {ScreenCorner::bottomLeft, "bottomLeft", "Bottom left"},
        {ScreenCorner::bottomRight, "bottomRight", "Bottom right"},
    };
    // ASSERT rather than EXPECT, because the loop indexes allCases by table position and a shorter
    // list would be read out of range.
    ASSERT_EQ(allCases<ScreenCorner>().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].raw);
        EXPECT_EQ(allCases<ScreenCorner>()[i], rows[i].corner);
        EXPECT_EQ(textOf(rows[i].corner), rows[i].raw);
        EXPECT_EQ(rows[i].corner.title(), rows[i].title);
        EXPECT_EQ(enumFromText<ScreenCorner>(rows[i].raw), rows[i].corner);
    }
}

TEST(ScreenCorner, AcceptsOnlyExactStoredTexts) {
    // Parsing is exact in case, spacing and punctuation, and the empty string gives nullopt rather
    // than some default corner.
    for (const char* text :
         {"bottomright", "BottomRight", "TopLeft", "top-left", "top left", " topLeft", "topLeft ", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(enumFromText<ScreenCorner>(text), std::nullopt);
    }
}

TEST(ScreenCorner, JsonRoundTripAndRejectsOtherValues) {
    for (ScreenCorner corner : allCases<ScreenCorner>()) {
        const Json j = JsonCodec<ScreenCorner>::encode(corner, DateForm::iso8601);
        EXPECT_EQ(j, Json(std::string(textOf(corner))));
        EXPECT_EQ(JsonCodec<ScreenCorner>::decode(j, DateForm::iso8601), corner);
    }
    // Only a bare JSON string of a stored text decodes: a wrong string, a number, null, and even
    // an array that holds a valid text all give nullopt.
    for (const Json& bad : {Json("top-left"), Json(0), Json(nullptr), Json::array({"topLeft"})}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_FALSE(JsonCodec<ScreenCorner>::decode(bad, DateForm::iso8601).has_value());
    }
}

TEST(ScreenCorner, HashesDistinctly) {
    const auto corners = allCases<ScreenCorner>();
    std::unordered_set<ScreenCorner> set(corners.begin(), corners.end());
    EXPECT_EQ(set.size(), 4u);
    EXPECT_TRUE(set.contains(ScreenCorner::bottomLeft));
}

}  // namespace
}  // namespace telvane
