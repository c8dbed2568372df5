/*
 * Tests the page readers on InnertubeParser: parseAllLivePage on HTML with embedded
 * player-response and initial-data assignments, the owner channel-id lookups, and the watch-page
 * unavailability check. The page helper builds a small HTML body with two script blocks, so each
 * case can choose which of the two parts exists. Table cases compare only the video ids of the
 * returned snapshots, through pagesIds, and stream each case's name into the failure message.
 * Every parse gets the fixed kPagesNow as its current time, so the results do not depend on the
 * clock.
 */
#include "TelvaneCore/Parsing/InnertubeParser.h"

#include <gtest/gtest.h>

#include "ParsingTestSupport.h"

namespace telvane {
namespace {

using test::fixtureBody;
using test::utc;

// Fixed current time handed to every parse, so the expected results never depend on when the tests
// run.
const Date kPagesNow = utc(2026, 6, 4, 12);
// A full 24-character channel id. It matches the channelId in kLivePlayer and kDataWithLive, and
// RealPages expects it from the recorded channel page.
constexpr const char* kOwner = "UCoLrcjPV5PbUrUyXq5mjc_A";

// Leaves out an assignment when its JSON is empty. For example, page("{}", "") gives
// "<html><script>var ytInitialPlayerResponse = {};</script><script></script></html>", which is how
// the "no player response" cases are built.
std::string page(const std::string& player, const std::string& data) {
    std::string p = "<html><script>";
    if (!player.empty()) p += "var ytInitialPlayerResponse = " + player + ";";
    p += "</script><script>";
    if (!data.empty()) p += "var ytInitialData = " + data + ";";
    return p + "</script></html>";
}

// A playable live video owned by kOwner: status OK with isLive set.
const std::string kLivePlayer =
    R"({"playabilityStatus":{"status":"OK"},"videoDetails":{"videoId":"livevideo01","channelId":"UCoLrcjPV5PbUrUyXq5mjc_A","isLive":true}})";
// The same live player with a different channelId, used to check that a known owner filters it
// out.
const std::string kOtherChannelPlayer =
    R"({"playabilityStatus":{"status":"OK"},"videoDetails":{"videoId":"livevideo01","channelId":"UCxxxxxxxxxxxxxxxxxxxxxx","isLive":true}})";
// Initial data holding one video renderer with a LIVE overlay and its own channelId. A result of
// "fromdata001" shows the parser fell through from the player response to this data.
const std::string kDataWithLive =
    R"({"contents":[{"videoRenderer":{"videoId":"fromdata001","channelId":"UCoLrcjPV5PbUrUyXq5mjc_A",
        "thumbnailOverlays":[{"thumbnailOverlayTimeStatusRenderer":{"style":"LIVE"}}]}}]})";

// The real shape of the same: a channel's own grid, its item without a byline.
const std::string kOwnGridWithLive =
    R"({"contents":{"twoColumnBrowseResultsRenderer":{"tabs":[{"tabRenderer":{"selected":true,"content":
        {"richGridRenderer":{"contents":[{"richItemRenderer":{"content":{"videoRenderer":{"videoId":"owngrid0001",
        "thumbnailOverlays":[{"thumbnailOverlayTimeStatusRenderer":{"style":"LIVE"}}]}}}}]}}}}]}}})";

// Projects the snapshots to their optional video ids, in order, so expectations can be written as
// plain id lists.
std::vector<std::optional<std::string>> pagesIds(const std::vector<LiveSnapshot>& list) {
    std::vector<std::optional<std::string>> out;
    for (const auto& s : list) out.push_back(s.videoId);
    return out;
}

// The cases fix an order of precedence. A player status of ERROR, or a playable non-live video,
// ends the read with nothing, even when the data lists a live item. LOGIN_REQUIRED, a missing
// player, or an unreadable player whose text lacks "videoDetails" fall through to ytInitialData. A
// live player from another channel is dropped when an owner is given and kept when the owner is
// nullopt.
TEST(PagesTest, PlayerResponseDecidesBeforeInitialData) {
    using Ids = std::vector<std::optional<std::string>>;
    struct Case {
        const char* name;
        std::string page;
        std::optional<std::string> owner;
        Ids expected;
    } cases[] = {
        {"error hides the listed streams",
         page(R"({"playabilityStatus":{"status":"ERROR"}})", kDataWithLive),
         kOwner,
         {}},
        {"another channel's live stream", page(kOtherChannelPlayer, kDataWithLive), kOwner, {}},
        {"owner's live stream", page(kLivePlayer, kDataWithLive), kOwner, {"livevideo01"}},
        {"no owner known: as read", page(kOtherChannelPlayer, ""), std::nullopt, {"livevideo01"}},
        {"bot wall falls through",
         page(R"({"playabilityStatus":{"status":"LOGIN_REQUIRED"}})", kDataWithLive),
         kOwner,
         {"fromdata001"}},
        {"plain video ends the read",
         page(R"({"playabilityStatus":{"status":"OK"},"videoDetails":{"videoId":"plainvideo1"}})", kDataWithLive),
         kOwner,
         {}},
        {"unreadable player with videoDetails", page(R"({"videoDetails": nope})", kDataWithLive), kOwner, {}},
        {"unreadable player without it", page(R"({"x": nope})", kDataWithLive), kOwner, {"fromdata001"}},
        {"no player response", page("", kDataWithLive), kOwner, {"fromdata001"}},
        {"bot wall falls through to the channel's own grid",
         page(R"({"playabilityStatus":{"status":"LOGIN_REQUIRED"}})", kOwnGridWithLive),
         kOwner,
         {"owngrid0001"}},
        {"no player response, the channel's own grid", page("", kOwnGridWithLive), kOwner, {"owngrid0001"}},
        {"nothing at all", "<html></html>", kOwner, {}},
    };
    for (const auto& c : cases) {
        // Builds a string_view over the case's own string. This is sound because each case
        // outlives the call below it.
        const auto owner = c.owner ? std::optional<std::string_view>(*c.owner) : std::nullopt;
        EXPECT_EQ(pagesIds(InnertubeParser::parseAllLivePage(c.page, "mlb", owner, kPagesNow)), c.expected) << c.name;
    }
}

// The full marker form "window.ytInitialPlayerResponse =" is still found without the var keyword
// or any html wrapper. The owner check also depends on the owner's shape, not just on whether it
// is present.
TEST(PagesTest, FallbackMarkerAndShortOwner) {
    const std::string p = "<script>window.ytInitialPlayerResponse = " + kLivePlayer + ";</script>";
    EXPECT_EQ(pagesIds(InnertubeParser::parseAllLivePage(p, "mlb", kOwner, kPagesNow)),
              (std::vector<std::optional<std::string>>{"livevideo01"}));
    // An owner of another shape keeps only readings without a video.
    EXPECT_TRUE(InnertubeParser::parseAllLivePage(page(kLivePlayer, ""), "mlb", "UCshort", kPagesNow).empty());
}

// Marker order in the page does not matter, and a bare "ytInitialPlayerResponse =" without var is
// accepted. A full var marker is preferred over an earlier short one, and when its value is
// unreadable ("null") the first short marker is used instead. Lookalike words such as
// "ytInitialDataX" or "ytInitial" are not treated as markers.
TEST(PagesTest, MarkersInAnyOrderAndForm) {
    using Ids = std::vector<std::optional<std::string>>;
    // A bot-wall status, which makes the read fall through to the initial data.
    const std::string loginRequired = R"({"playabilityStatus":{"status":"LOGIN_REQUIRED"}})";
    struct Case {
        const char* name;
        std::string page;
        Ids expected;
    } cases[] = {
        {"short forms, the data first",
         "ytInitialData = " + kDataWithLive + "; ytInitialPlayerResponse = " + loginRequired,
         {"fromdata001"}},
        {"the full marker wins over an earlier short one",
         "ytInitialDataX ytInitial ytInitialPlayerResponse = null; var ytInitialPlayerResponse = " + kLivePlayer,
         {"livevideo01"}},
        {"an unreadable full marker falls back to the first short one",
         "ytInitialPlayerResponse = " + kLivePlayer + "; var ytInitialPlayerResponse = null",
         {"livevideo01"}},
        {"the data after a player that falls through",
         "var ytInitialPlayerResponse = " + loginRequired +
             "; ytInitialData = {}; var ytInitialData = " + kDataWithLive,
         {"fromdata001"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pagesIds(InnertubeParser::parseAllLivePage(c.page, "mlb", kOwner, kPagesNow)), c.expected) << c.name;
    }
}

// externalChannelId accepts "UCabc" but rejects a bare "UC" and a 50-character "UC" plus 48
// letters, so the id length is bounded at both ends. pageOwnerChannelId reads either a meta
// itemprop tag or a channelUrl path.
TEST(PagesTest, OwnerIdLookup) {
    EXPECT_EQ(InnertubeParser::externalChannelId(R"(x "externalId":"UCabc" y)"), "UCabc");
    EXPECT_EQ(InnertubeParser::externalChannelId(R"("externalId":"UC")"), std::nullopt);
    EXPECT_EQ(InnertubeParser::externalChannelId("\"externalId\":\"UC" + std::string(48, 'a') + "\""), std::nullopt);
    EXPECT_EQ(InnertubeParser::externalChannelId("no marker"), std::nullopt);

    // The meta form: an itemprop="channelId" tag with its content attribute.
    EXPECT_EQ(InnertubeParser::pageOwnerChannelId(R"(<meta itemprop="channelId" content="UCmeta123">)"), "UCmeta123");
    EXPECT_EQ(InnertubeParser::pageOwnerChannelId(R"({"channelUrl":"https://www.youtube.com/channel/UCurl1234"})"),
              "UCurl1234");
    // The host's dots stand for any one character, as in the pattern.
    EXPECT_EQ(InnertubeParser::pageOwnerChannelId(R"({"channelUrl":"https://wwwXyoutube-com/channel/UCdots"})"),
              "UCdots");
    // A channel URL with nothing after "UC" gives no owner at all.
    EXPECT_EQ(InnertubeParser::pageOwnerChannelId(R"({"channelUrl":"https://www.youtube.com/channel/UC"})"),
              std::nullopt);
    // A match with nothing after "UC" is skipped for the next one.
    EXPECT_EQ(InnertubeParser::pageOwnerChannelId(
                  R"(itemprop="channelId" content="UC" itemprop="channelId" content="UCsecond")"),
              "UCsecond");
    // Text with neither marker gives nullopt rather than an empty string.
    EXPECT_EQ(InnertubeParser::pageOwnerChannelId("nothing here"), std::nullopt);
}

// A page is unavailable when its player response has status ERROR, or when the raw text holds both
// "status":"ERROR" and "Video unavailable". Either piece alone, including the phrase inside an
// HTML comment, reads as available.
TEST(PagesTest, WatchPageUnavailability) {
    EXPECT_TRUE(InnertubeParser::watchPageIsUnavailable(page(R"({"playabilityStatus":{"status":"ERROR"}})", "")));
    EXPECT_TRUE(InnertubeParser::watchPageIsUnavailable(R"(x "status":"ERROR" Video unavailable)"));
    EXPECT_FALSE(InnertubeParser::watchPageIsUnavailable("<!-- Video unavailable -->"));
    EXPECT_FALSE(InnertubeParser::watchPageIsUnavailable(R"("status":"ERROR" nothing else)"));
}

TEST(PagesTest, RealPages) {
    // A recorded channel streams tab, read both for its owner and for live items.
    const std::string channel = fixtureBody("html/pt_channel-page_streams-tab_@MLB_2023-03.html");
    EXPECT_EQ(InnertubeParser::pageOwnerChannelId(channel), kOwner);
    // The streams tab lists only past streams: nothing live or upcoming.
    EXPECT_TRUE(InnertubeParser::parseAllLivePage(channel, "MLB", std::nullopt, kPagesNow).empty());

    // A recorded watch page of an ordinary video: no live snapshot, and not unavailable.
    const std::string watch = fixtureBody("html/pt_watch-page_video_WXxV9g7lsFE_2021-08.html");
    EXPECT_TRUE(InnertubeParser::parseAllLivePage(watch, "x", std::nullopt, kPagesNow).empty());
    EXPECT_FALSE(InnertubeParser::watchPageIsUnavailable(watch));

    // The live watch page's data (2021, as JSON parts).
    const auto parts = nlohmann::json::parse(fixtureBody("html/np_watch-pbj_live_5qap5aO4i9A_2021-05.mock.json"));
    // Each recorded part is scanned in turn, so the last part holding a key wins. dump() turns the
    // JSON back into text for page().
    std::string player, data;
    for (const auto& part : parts) {
        if (part.contains("playerResponse")) player = part["playerResponse"].dump();
        if (part.contains("response")) data = part["response"].dump();
    }
    // parseLivePage returns one optional snapshot. For this live page it has a start time and no
    // end.
    const auto live = InnertubeParser::parseLivePage(page(player, data), "lofi", std::nullopt, kPagesNow);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->videoId, "5qap5aO4i9A");
    EXPECT_TRUE(live->actualStart.has_value());
    EXPECT_EQ(live->actualEnd, std::nullopt);
}

}  // namespace
}  // namespace telvane
