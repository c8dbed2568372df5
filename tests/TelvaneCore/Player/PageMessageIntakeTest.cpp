#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TelvaneCore/Chat/ChatTap.h"
#include "TelvaneCore/Player/PageMessageIntake.h"
#include "TelvaneCore/Support/Json.h"
#include "TestSupport.h"

using namespace telvane;

namespace {

PageMessageLimits smallLimits() {
    PageMessageLimits limits;
    limits.maxChars = 100;
    limits.perSecond = 5;
    limits.burst = 10;
    return limits;
}

using IntakeVerdict = PageMessageIntake::Verdict;

}  // namespace

// What arrives is held to twice the page's own rate (a page that got past
// its shim), and a body over the size is refused before it is read.
TEST(PageMessageIntake, ArrivalsPastTwiceThePagesRateAreDroppedAndLargeOnesRefused) {
    PageMessageIntake intake(smallLimits());
    const Date t0{700000000};
    std::vector<IntakeVerdict> verdicts;
    for (int i = 0; i < 22; ++i) verdicts.push_back(intake.arrive(10, t0));
    // The burst of twice ten, then nothing in the same instant.
    EXPECT_EQ(std::count(verdicts.begin(), verdicts.end(), IntakeVerdict::take), 20);
    EXPECT_EQ(verdicts[20], IntakeVerdict::drop);
    // A second on: twice five more.
    int taken = 0;
    for (int i = 0; i < 15; ++i) taken += intake.arrive(10, t0 + 1) == IntakeVerdict::take;
    EXPECT_EQ(taken, 10);
    EXPECT_EQ(intake.arrive(101, t0 + 100), IntakeVerdict::refuse);
    EXPECT_EQ(intake.arrive(100, t0 + 100), IntakeVerdict::take);
    EXPECT_EQ(intake.tally(), (PageMessageTally{0, 7, 1}));
    EXPECT_EQ(intake.taken(), 31);
}

// One line a document, once its page went past its limits (its own tally
// or the view's), with the limits and the counts so far.
TEST(PageMessageIntake, ADocumentPastItsLimitsEarnsOneLine) {
    PageMessageIntake intake(PageMessageLimits::playerPage());
    EXPECT_FALSE(intake.lineToLog("https://www.youtube.com"));
    intake.pageTallied({3, 2, 0});
    const auto line = intake.lineToLog("https://www.youtube.com");
    ASSERT_TRUE(line);
    EXPECT_EQ(*line,
              "web: the page at https://www.youtube.com posts past its limits (50 a second, 65536 characters a post): "
              "its running reports are thinned to the latest and the rest dropped (3 coalesced, 2 dropped, 0 refused "
              "so far)");
    intake.pageTallied({100, 100, 1});
    intake.arrive(1 << 20, Date{0});
    EXPECT_FALSE(intake.lineToLog("https://www.youtube.com"));
    EXPECT_EQ(intake.tally(), (PageMessageTally{103, 102, 2}));

    intake.documentChanged();
    EXPECT_EQ(intake.tally(), PageMessageTally{});
    EXPECT_FALSE(intake.lineToLog("https://www.youtube.com"));
    intake.arrive(1 << 20, Date{0});
    EXPECT_TRUE(intake.lineToLog("https://www.youtube.com"));
}

TEST(PageMessageIntake, APagesMadeUpCountsNeverGoBelowNothing) {
    PageMessageIntake intake;
    intake.pageTallied({-5, -1, -100});
    EXPECT_EQ(intake.tally(), PageMessageTally{});
    EXPECT_FALSE(intake.tally().any());
}

// The player page's running reports, of which only the latest counts; its
// events are not among them.
TEST(PageMessageIntake, ThePlayerPagesRunningReports) {
    const PageMessageLimits limits = PageMessageLimits::playerPage();
    const auto running = [&](const std::string& message) {
        for (const auto& prefix : limits.latestOnly) {
            if (message.starts_with(prefix)) return true;
        }
        return false;
    };
    for (const char* message :
         {"playback:position:12.5:abcdefghijk:tick:300", "playback:buffering:1", "playback:stats:{}", "live:behind:4.5",
          "live:edge:1", "decode:dropped:0.1:3", "playback:waiting:0"}) {
        EXPECT_TRUE(running(message)) << message;
    }
    for (const char* message : {"ready", "playback:played:1", "playback:settled:1", "playback:done:abcdefghijk",
                                "playback:mediaerror:3:decode", "spa:arrived:abcdefghijk:120", "menu:open",
                                "audio:unmuted:40", "like:on", "decode:hw:1:0"}) {
        EXPECT_FALSE(running(message)) << message;
    }
}

namespace {

// The longest batch the chat tap posts: every message with all three fields
// read to the script's limit, in ordinary chat text with quotes and emoji.
std::string fullTapBatch() {
    std::string field;
    while (field.size() < ChatTap::readLimit) field += "so \"good\" \xF0\x9F\x8E\x89 ";
    Json list = Json::array();
    for (std::size_t i = 0; i < ChatTap::maxBatch; ++i)
        list.push_back(Json{{"a", field}, {"t", field}, {"s", 1}, {"m", field}});
    return std::string(ChatTap::prefix) + list.dump();
}

}  // namespace

// What the chat page's own scripts post passes its gate; a post of a
// megabyte, or a flood, does not.
TEST(PageMessageIntake, TheChatPagesOwnPostsFitItsLimits) {
    const PageMessageLimits limits = PageMessageLimits::chatPage();
    const std::string heartbeat =
        "hb:prerender:hidden=false:focus=false:items=9223372036854775807:fromBottom=-9223372036854775807:last=" +
        std::string(96, '%') +
        ":lastChangeAge=9223372036854775807:err=1:poll=9223372036854775807:raf=9223372036854775807:showMore=1:"
        "typing=1:scrolled=9223372036854775807:mode=live";
    for (const std::string& body : {fullTapBatch(), heartbeat, std::string("chat:view:switched:live:cont:landed:3000"),
                                    std::string("chat:painted"), std::string("comments:more")}) {
        EXPECT_LE(test::gatedLength(body), limits.maxChars) << body.substr(0, 40);
    }
    EXPECT_GT(test::gatedLength("chat:msgs:[{\"t\":\"" + std::string(1000000, 'x') + "\"}]"), limits.maxChars);
    // A heartbeat is a running report; a batch of messages is not.
    EXPECT_EQ(limits.latestOnly, std::vector<std::string>{"hb:"});
    // A minute of the tap's batches at its fastest, then a heartbeat, all come through.
    PageMessageIntake intake(limits);
    const Date t0{700000000};
    const double apart = ChatTap::flushMilliseconds / 1000.0;
    for (int i = 0; i * apart < 60; ++i) EXPECT_EQ(intake.arrive(25000, t0 + i * apart), IntakeVerdict::take) << i;
    EXPECT_EQ(intake.arrive(300, t0 + 60), IntakeVerdict::take);
}
