/*
 * Checks the shape tests for channel ids and handles, ChannelKey::normalize, and the URL builders
 * that accept only well-shaped input. A channel id is UC followed by 22 ASCII letters, digits,
 * underscores or hyphens; a handle is judged by its character count, with letters from any script
 * allowed. normalize folds the many ways of typing one channel into a single key.
 */
#include <gtest/gtest.h>

#include <string>

#include "TelvaneCore/Roster/WatchList.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/ChannelPageURL.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Site/YouTubeURL.h"

using namespace telvane;

namespace {

const std::string validId = "UC0123456789abcdefXYZ_-9";  // 24 characters

// Builds n copies of unit, for the length boundaries below.
std::string repeated(const std::string& unit, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += unit;
    return out;
}

}  // namespace

TEST(WatchList, ChannelIdShape) {
    ASSERT_EQ(validId.size(), 24u);
    struct Case {
        std::string text;
        bool isId;
    };
    // The accented case is 24 bytes but holds a non-ASCII character, so the length alone is not
    // enough; the shape also needs the exact UC prefix and no blanks or control characters.
    const Case cases[] = {
        {validId, true},
        {"UC" + repeated("A", 22), true},
        {"UC0123456789abcdef.YZ_-9", false},  // "." inside
        {validId.substr(0, 23), false},
        {validId + "a", false},
        {" " + validId.substr(1), false},
        {"uc" + validId.substr(2), false},
        {"UC0123456789abcdefXYZ_-\n", false},
        {"UC0123456789abcdefXYZ_\xC3\xA9", false},  // "é" makes 24 bytes, 23 characters
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isChannelIdShape(c.text), c.isId) << c.text;
}

TEST(WatchList, HandleShape) {
    struct Case {
        std::string text;
        bool isHandle;
    };
    // A handle runs from 3 to 64 characters; dots, underscores and hyphens are allowed but blanks,
    // @ and ! are not, and a valid channel id also passes as a handle.
    const Case cases[] = {
        {"ab", false},
        {"abc", true},
        {repeated("a", 64), true},
        {repeated("a", 65), false},
        {"some name", false},
        {"a.b_c-d", true},
        {"\xD0\xBA\xD0\xBE\xD1\x82", true},              // Cyrillic "кот"
        {"\xE3\x81\xAD\xE3\x81\x93\xE3\x81\xAD", true},  // Japanese "ねこね"
        {"e\xCC\x81"
         "e\xCC\x81",
         false},  // two characters, four scalars
        {"e\xCC\x81"
         "e\xCC\x81"
         "e\xCC\x81",
         true},  // marks count
        {"@abc", false},
        {"abc!", false},
        {"ab\xFF", false},  // ill-formed bytes
        {validId, true},
    };
    for (const auto& c : cases) EXPECT_EQ(isHandleShape(c.text), c.isHandle) << c.text;
}

TEST(ChannelKey, Normalize) {
    struct Case {
        std::string text;
        std::string key;
    };
    // normalize trims Unicode white space at both ends, then strips every leading and trailing @,
    // then lower-cases fully; an inner @ and control characters are kept.
    const Case cases[] = {
        {"  @SomeChannel\n", "somechannel"},
        {"@@Name@", "name"},
        {validId, "uc0123456789abcdefxyz_-9"},
        {"", ""},
        {"@", ""},
        {"@ Name", " name"},  // the blank after "@" stays: "@" goes after trimming
        {"na@me", "na@me"},
        {"\xC3\x89"
         "COLE",
         "\xC3\xA9"
         "cole"},  // full lower-casing
        {" \x0B@NAME@@ \r", "name"},
        {"\x1F"
         "Name\x7F",
         "\x1F"
         "name\x7F"},                           // controls are not white space
        {"\xC2\xA0@Name\xE3\x80\x80", "name"},  // nor only ASCII blanks
        {"\xC2\x85"
         "Name\xE2\x80\xA8",
         "name"},  // next line, line separator
    };
    for (const auto& c : cases) EXPECT_EQ(ChannelKey::normalize(c.text), c.key) << c.text;

    // One channel however it is typed.
    EXPECT_EQ(ChannelKey::normalize("somename"), ChannelKey::normalize("@somename"));
    EXPECT_EQ(ChannelKey::normalize("somename"), ChannelKey::normalize("  SOMENAME \t"));
}

TEST(ChannelPageURL, BuildsOnlyFromChannelIds) {
    const std::string page = "https://www.youtube.com/channel/" + validId;
    // id builds the channel page only for a well-shaped id; a subpath goes after a slash and is
    // percent-encoded, so an empty one still adds the slash.
    EXPECT_EQ(ChannelPageURL::id(validId), page);
    EXPECT_EQ(ChannelPageURL::id(validId, "live"), page + "/live");
    EXPECT_EQ(ChannelPageURL::id(validId, ""), page + "/");
    EXPECT_EQ(ChannelPageURL::id(validId, "a b"), page + "/a%20b");

    // Any text that fails the id shape, a handle included, gives nullopt with or without a
    // subpath.
    for (const std::string& bad : {"uc" + validId.substr(2), validId.substr(0, 23), validId + "x",
                                   validId.substr(0, 23) + "!", std::string("somehandle")}) {
        EXPECT_EQ(ChannelPageURL::id(bad), std::nullopt) << bad;
        EXPECT_EQ(ChannelPageURL::id(bad, "live"), std::nullopt) << bad;
    }

    EXPECT_TRUE(ChannelPageURL::streamPages("somehandle").empty());
    // streamPages lists the live page and then the streams page, and nothing at all for a non-id.
    EXPECT_EQ(ChannelPageURL::streamPages(validId), (std::vector<std::string>{page + "/live", page + "/streams"}));
}

TEST(YouTubeURL, WatchURLNeedsAVideoIdShape) {
    // The watch address needs 6 to 20 letters, digits, hyphens or underscores, so 5 and 21
    // characters fail, as do blanks and an ampersand.
    EXPECT_EQ(YouTubeURL::watchURL("abc-_9"), "https://www.youtube.com/watch?v=abc-_9");
    EXPECT_EQ(YouTubeURL::watchURL(std::string(20, 'a')), "https://www.youtube.com/watch?v=" + std::string(20, 'a'));
    for (const std::string& bad :
         {std::string("abcde"), std::string(21, 'a'), std::string("abc de"), std::string("abc&x=1"), std::string("")}) {
        EXPECT_EQ(YouTubeURL::watchURL(bad), std::nullopt) << bad;
    }
}
