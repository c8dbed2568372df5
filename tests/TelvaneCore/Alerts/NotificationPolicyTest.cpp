/*
 * Checks the rules for which buttons a notification offers and what a click on it may open.
 * NotificationActionPolicy maps a stream phase to toast actions, a banner category and that
 * category's buttons, and vets watch URLs and channel pages. NotificationContent packs a banner's
 * title, body, category and userInfo from those rules. NotificationRoute reads that userInfo and
 * the action identifier back into an open, a reveal or nothing, so the keys "url", "channel" and
 * "reveal" are the contract between building and routing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TelvaneCore/Alerts/NotificationActionPolicy.h"
#include "TelvaneCore/Alerts/NotificationContent.h"
#include "TelvaneCore/Alerts/NotificationRoute.h"

namespace telvane {
namespace {

namespace P = NotificationActionPolicy;
using A = NotificationAction;

const std::string notificationPolicyWatch = "https://www.youtube.com/watch?v=abcdef12345";

// Row with video abcdef12345, title Big stream and no actual start; the watch URL defaults to the
// site's watch page.
ChannelStatus notificationPolicyRow(StreamPhase phase, std::optional<std::string> watchURL = notificationPolicyWatch) {
    LiveSnapshot snapshot = LiveSnapshot::offline("somebody");
    snapshot.videoId = "abcdef12345";
    snapshot.title = "Big stream";
    return ChannelStatus(FollowedChannel("somebody", std::nullopt, std::string("Some Body")), snapshot, phase, 60,
                         std::move(watchURL));
}

TEST(NotificationActionPolicy, ActionsAndCategoriesPerPhase) {
    // Offline rows get no toast actions, ended ones only Channel, and upcoming and live both offer
    // PiP and Watch.
    EXPECT_EQ(P::toastActions(StreamPhase::offline), std::vector<A>{});
    EXPECT_EQ(P::toastActions(StreamPhase::upcoming), (std::vector<A>{A::pip, A::watch}));
    EXPECT_EQ(P::toastActions(StreamPhase::live), (std::vector<A>{A::pip, A::watch}));
    EXPECT_EQ(P::toastActions(StreamPhase::ended), std::vector<A>{A::channel});
    EXPECT_TRUE(P::allowsPiP(StreamPhase::live));
    EXPECT_FALSE(P::allowsWatch(StreamPhase::ended));
    EXPECT_EQ(P::bannerCategory(StreamPhase::ended), "TELVANE_ENDED");
    // Every phase but ended shares the TELVANE_LIVE category, whose only system-banner button is
    // Watch, so PiP is offered on toasts alone.
    for (auto phase : {StreamPhase::offline, StreamPhase::upcoming, StreamPhase::live}) {
        EXPECT_EQ(P::bannerCategory(phase), "TELVANE_LIVE");
    }
    const auto live = P::categoryButtons("TELVANE_LIVE");
    ASSERT_EQ(live.size(), 1U);
    EXPECT_EQ(live[0].identifier, "WATCH");
    EXPECT_EQ(live[0].title, "Watch");
    const auto ended = P::categoryButtons("TELVANE_ENDED");
    ASSERT_EQ(ended.size(), 1U);
    EXPECT_EQ(ended[0].identifier, "CHANNEL");
    EXPECT_EQ(ended[0].title, "Channel");
    // An unknown category has no buttons.
    EXPECT_TRUE(P::categoryButtons("OTHER").empty());
}

TEST(NotificationActionPolicy, WhichWatchURLsMayOpen) {
    struct Case {
        std::string name;
        StreamPhase phase;
        std::optional<std::string> url;
        bool opens;
    };
    // A URL opens only for live or upcoming rows over https on the site's own hosts or its
    // short-link host; host case does not matter, and a host that merely ends in the site's name
    // is refused.
    const Case cases[] = {
        {"live on www", StreamPhase::live, notificationPolicyWatch, true},
        {"upcoming on www", StreamPhase::upcoming, notificationPolicyWatch, true},
        {"ended", StreamPhase::ended, notificationPolicyWatch, false},
        {"offline", StreamPhase::offline, notificationPolicyWatch, false},
        {"no URL", StreamPhase::live, std::nullopt, false},
        {"http", StreamPhase::upcoming, "http://www.youtube.com/watch?v=abcdef12345", false},
        {"subdomain outside the list", StreamPhase::live, "https://gaming.youtube.com/watch?v=abcdef12345", true},
        {"bare short link", StreamPhase::live, "https://youtu.be/abcdef12345", true},
        {"upper-case host", StreamPhase::live, "https://WWW.YouTube.com/watch?v=abcdef12345", true},
        {"look-alike", StreamPhase::live, "https://notyoutube.com/watch?v=abcdef12345", false},
        {"other site", StreamPhase::live, "https://example.com/watch?v=abcdef12345", false},
    };
    for (const auto& c : cases) {
        const auto status = notificationPolicyRow(c.phase, c.url);
        // The expected value is the input URL unchanged, so an accepted URL is passed through as
        // written, upper-case host included.
        const auto expected = c.opens ? c.url : std::nullopt;
        EXPECT_EQ(P::bannerOpenURL(status), expected) << c.name;
        EXPECT_EQ(P::openURL(status, A::watch), expected) << c.name;
        // PiP and Channel never open the watch URL, even where Watch would.
        EXPECT_EQ(P::openURL(status, A::pip), std::nullopt) << c.name;
        EXPECT_EQ(P::openURL(status, A::channel), std::nullopt) << c.name;
    }
}

TEST(NotificationActionPolicy, ChannelPages) {
    // A plain handle maps to the @ page, while a handle shaped like a channel id maps to the
    // /channel/ page.
    EXPECT_EQ(P::channelPageURL(FollowedChannel("somebody")), "https://www.youtube.com/@somebody");
    const std::string id = "UCabcdefghijklmnopqrstuv";
    EXPECT_EQ(P::channelPageURL(FollowedChannel(id)), "https://www.youtube.com/channel/" + id);
    FollowedChannel noHandle;
    noHandle.handle.clear();
    // With the handle cleared and no channel id there is no page at all; setting the id alone
    // brings the /channel/ page back.
    EXPECT_EQ(P::channelPageURL(noHandle), std::nullopt);
    noHandle.channelId = id;
    EXPECT_EQ(P::channelPageURL(noHandle), "https://www.youtube.com/channel/" + id);
}

TEST(NotificationContent, ChannelAndPlainBanners) {
    const auto live = NotificationContent::channelBanner("Some Body is live", notificationPolicyRow(StreamPhase::live));
    // A live banner's body is the video title and its userInfo carries only the watch URL under
    // "url".
    EXPECT_EQ(live, (NotificationContent{"Some Body is live", "Big stream", "TELVANE_LIVE", {{"url", notificationPolicyWatch}}}));

    const auto http = NotificationContent::channelBanner(
        "t", notificationPolicyRow(StreamPhase::upcoming, "http://www.youtube.com/watch?v=abcdef12345"));
    // The http URL fails the watch-URL check, so no "url" key is written at all.
    EXPECT_TRUE(http.userInfo.empty());

    // An ended banner opens nothing on a click; only its Channel button
    // finds the channel's page.
    const auto ended = NotificationContent::channelBanner("Some Body ended", notificationPolicyRow(StreamPhase::ended));
    EXPECT_EQ(ended.category, "TELVANE_ENDED");
    // The ended banner carries the channel page under "channel" instead of a watch URL.
    EXPECT_EQ(ended.userInfo, (std::map<std::string, std::string>{{"channel", "https://www.youtube.com/@somebody"}}));

    EXPECT_EQ(NotificationContent::plainBanner("No connection", "Big stream", std::nullopt),
              (NotificationContent{"No connection", "Big stream", std::nullopt, {}}));
    // plainBanner's third argument, when given, is stored under "reveal".
    EXPECT_EQ(NotificationContent::plainBanner("Saved", "x", "/tmp/a.mp4").userInfo.at("reveal"), "/tmp/a.mp4");
}

TEST(NotificationRoute, ResponsesLeadByWhatTheNotificationCarries) {
    using R = NotificationRoute;
    using K = R::Kind;
    const std::string page = "https://www.youtube.com/@somebody";
    struct Case {
        std::string name;
        std::map<std::string, std::string> userInfo;
        std::string action;
        R route;
    };
    // Precedence from the table: a non-empty reveal beats url; url opens on the default click or
    // WATCH only when it is on the site; "channel" opens only for the CHANNEL action and only on
    // the site; anything else routes to none.
    const Case cases[] = {
        {"click opens the url", {{"url", notificationPolicyWatch}}, "default", {K::open, notificationPolicyWatch}},
        {"Watch opens the url", {{"url", notificationPolicyWatch}}, "WATCH", {K::open, notificationPolicyWatch}},
        {"reveal wins over url", {{"reveal", "/d/a.mp4"}, {"url", notificationPolicyWatch}}, "default", {K::reveal, "/d/a.mp4"}},
        {"empty reveal falls through", {{"reveal", ""}, {"url", notificationPolicyWatch}}, "default", {K::open, notificationPolicyWatch}},
        {"url outside the site", {{"url", "https://example.com/"}}, "default", R::none()},
        {"not a url", {{"url", "watch this"}}, "default", R::none()},
        {"nothing carried", {}, "default", R::none()},
        {"ended banner click", {{"channel", page}}, "default", R::none()},
        {"Channel opens the channel page", {{"channel", page}}, "CHANNEL", {K::open, page}},
        {"Channel without a page", {{"url", notificationPolicyWatch}}, "CHANNEL", R::none()},
        {"Channel page outside the site", {{"channel", "https://example.com/@x"}}, "CHANNEL", R::none()},
    };
    for (const auto& c : cases) EXPECT_EQ(R::forResponse(c.userInfo, c.action), c.route) << c.name;
}

}  // namespace
}  // namespace telvane
