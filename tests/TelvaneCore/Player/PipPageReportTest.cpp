/*
 * Tests how a message body posted by the page is routed to one handler, which payload each handler
 * receives, and which frames, origins and message names are accepted at all. dispatchReport takes
 * the body and whether an in-page switch is pending; receiveReport first checks the name and
 * frame.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Player/PipPageReport.h"

using namespace telvane;

namespace pip_page_report_test {

using H = PipPageReport::Handler;
using R = PipPageReport;

// The site's main frame over https, the frame most cases post from.
const PipMessageFrame siteMain{true, "https", "www.youtube.com"};

struct DispatchCase {
    Json body;
    // Whether an in-page switch is pending when the message arrives.
    bool hopPending;
    std::optional<H> handler;
};

// Each message lands with the first step of the fixed order that reads it.
TEST(PipPageReport, DispatchOrder) {
    // While a switch is pending, most messages are taken by hop as stale, except media errors,
    // menu and ready. spa messages go to hop either way. Matching is case-sensitive ("Ready"
    // reaches nothing). settled:0 and adopted:0 reach no handler. Known failure text or a bare
    // number goes to failure. Objects, arrays and booleans reach nothing.
    const std::vector<DispatchCase> cases{
        {"spa:arrived:abcdefghijk:120", false, H::hop},
        {"spa:refused:notWatch", false, H::hop},  // taken with no switch pending
        {"like:on", true, H::hop},                // the video being left
        {"live:edge:1", true, H::hop},
        {"playback:played:1", true, H::hop},
        {"playback:mediaerror:3:decode: bad: frame", true, H::mediaError},  // still recovers
        {"menu:open", true, H::menu},
        {"menu:closed", false, H::menu},
        {"menu:opened", false, std::nullopt},
        {R"(playback:stats:{"q":"hd1080"})", false, H::decode},
        {"decode:dropped:0.5:10", false, H::decode},
        {"decode:hw:1:0", false, H::decode},
        {"decode:soft:0:1", false, H::decode},
        {"playback:mediaerror:3:x", false, H::mediaError},
        {"audio:stablevolume:off", false, H::audio},
        {"audio:unmuted:40", false, H::audio},
        {"audio:muted:ours", false, H::audio},
        {"ready", false, H::ready},
        {"ready", true, H::ready},
        {"Ready", false, std::nullopt},
        {"like:off", false, H::like},
        {"playback:quality:hd720:ours", false, H::playback},
        {"playback:rate:1.5", false, H::playback},
        {"playback:played:0", false, H::played},
        {"playback:settled:1", false, H::played},
        {"playback:settled:0", false, std::nullopt},  // reaches the classifier, which names nothing
        {"playback:waiting:1", false, H::goLive},
        {"playback:buffering:0", false, H::goLive},
        {"live:behind:12.5", false, H::goLive},
        {"live:edge:0", false, H::goLive},
        {"playback:position:12.5:abcdefghijk:pause", false, H::position},
        {"playback:seekrefused:30:20", false, H::seek},
        {"playback:done:abcdefghijk", false, H::seek},
        {"playback:restart:42.5", false, H::diagnostic},
        {R"(playback:switch:{"from":"a","to":"b","floor":"c","before":"d","after":"e"})", false, H::diagnostic},
        {"playback:navfinish:4:1", false, H::diagnostic},
        {"playback:adopted:1", false, H::diagnostic},
        {"playback:adopted:0", false, std::nullopt},
        {"playback:ranged:large:?", false, H::diagnostic},
        {"This video is unavailable", false, H::failure},
        {150, false, H::failure},  // a site error code posted as a number
        {"just chatter", false, std::nullopt},
        {Json::object({{"ready", 1}}), false, std::nullopt},
        {Json::array({"ready"}), false, std::nullopt},
        {true, false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto report = dispatchReport(c.body, c.hopPending);
        EXPECT_EQ(report ? std::optional(report->handler()) : std::nullopt, c.handler)
            << c.body.dump() << " pending=" << c.hopPending;
    }
}

TEST(PipPageReport, Payloads) {
    // Messages from the video being left carry no data, only the Stale marker.
    EXPECT_EQ(dispatchReport("like:on", true), (R{R::Stale{}}));
    EXPECT_EQ(dispatchReport("spa:arrived:abcdefghijk:120", false), (R{PipInPageHop::Arrived{"abcdefghijk", 120}}));
    EXPECT_EQ(dispatchReport("menu:open", false), (R{R::Menu{true}}));
    // The two flags after "hw:" or "soft:" become the pair in order, so "1:0" is {true, false}.
    EXPECT_EQ(dispatchReport("decode:hw:1:0", false), (R{R::Hardware{{true, false}}}));
    EXPECT_EQ(dispatchReport("decode:soft:0:1", false), (R{R::Software{{false, true}}}));
    EXPECT_EQ(dispatchReport("playback:settled:1", false), (R{R::Settled{}}));
    EXPECT_EQ(dispatchReport("playback:played:0", false), (R{R::Played{false}}));
    EXPECT_EQ(dispatchReport("live:behind:12.5", false), (R{R::LiveBehind{12.5}}));
    EXPECT_EQ(dispatchReport("playback:done:abcdefghijk", false), (R{R::Done{"abcdefghijk"}}));
    EXPECT_EQ(dispatchReport("This video is unavailable", false), (R{PlaybackFailure::unavailable}));
    EXPECT_EQ(dispatchReport("like:unavailable", false), (R{PipLike::unavailable}));
}

struct IntakeCase {
    std::string name;
    PipMessageFrame frame;
    bool isLocal;
    bool taken;
};

TEST(PipPageReport, IntakeRefusesOtherNamesAndOrigins) {
    const PipMessageFrame siteFrame{false, "https", "www.youtube.com"};
    const PipMessageFrame localMain{true, "file", ""};
    const PipMessageFrame localFrame{false, "FILE", ""};
    // Only the exact name "telEmbed" from a main frame is taken. Over https the host must be the
    // site's domain or a subdomain of it, in any case. A file page, in any scheme case, is taken
    // only by a local window, which still takes the site as well.
    const std::vector<IntakeCase> cases{
        {"telEmbed", siteMain, false, true},
        {"telEmbed", {true, "https", "M.YouTube.com"}, false, true},  // host case ignored
        {"telEmbed", {true, "https", "youtube.com"}, false, true},
        {"telEmbed", {true, "https", "notyoutube.com"}, false, false},
        {"telEmbed", {true, "https", "youtube.com.evil.example"}, false, false},
        {"telEmbed", siteFrame, false, false},  // an iframe of the site
        {"telEmbed", siteFrame, true, false},
        {"telEmbed", localMain, false, false},  // a site window never takes a local page
        {"telEmbed", localMain, true, true},
        {"telEmbed", {true, "File", ""}, true, true},
        {"telEmbed", localFrame, true, false},
        {"telEmbed", siteMain, true, true},  // a saved copy's window still takes the site
        {"telCommentsNative", siteMain, false, false},
        {"telembed", siteMain, false, false},
    };
    for (const auto& c : cases) {
        const auto report = receiveReport(c.name, "ready", c.frame, c.isLocal, false);
        EXPECT_EQ(report.has_value(), c.taken) << c.name << " " << c.frame.originScheme << "://" << c.frame.originHost
                                               << " main=" << c.frame.isMainFrame << " local=" << c.isLocal;
        if (report) {
            EXPECT_EQ(report->handler(), H::ready);
        }
    }
}

TEST(PipPageReport, HandlerNamesFollowTheOrder) {
    // Fourteen handlers, listed from hop to failure in the same order the dispatch tries them.
    const auto all = allCases<H>();
    ASSERT_EQ(all.size(), 14U);
    EXPECT_EQ(all.front(), H::hop);
    EXPECT_EQ(all.back(), H::failure);
    // Handler texts are the case names, unlike the hyphenated source and route texts.
    EXPECT_EQ(textOf(H::goLive), "goLive");
}

}  // namespace pip_page_report_test
