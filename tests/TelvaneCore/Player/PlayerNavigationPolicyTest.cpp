/*
 * Checks PlayerNavigationPolicy: the allow and block rules for the player, live-chat and sign-in
 * web views, and the sanitizers for links that leave them. It also covers local-file playback
 * navigation and the media Content-Security-Policy source list. The Decisions table routes each
 * row through decide to one rule. Each row passes the URL, the main document URL and whether the
 * load is in the main frame, though each rule reads only the arguments its function takes.
 */
#include "TelvaneCore/Player/PlayerNavigationPolicy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TelvaneCore/Site/SiteHosts.h"
#include "TelvaneCore/Support/URL.h"
#include "TestSupport.h"

namespace telvane {
namespace {

namespace P = PlayerNavigationPolicy;

enum class Rule { player, subframeBlock, mainFrameBlock, liveChat, signInMain, signInSub, document };

// A single row shape serves every rule. Rules whose function does not take mainDocument or
// isMainFrame ignore them, so rows fill them with none or true.
struct Decision {
    Rule rule;
    std::string url;
    std::optional<std::string> mainDocument;
    bool isMainFrame;
    bool expected;
};

bool decide(const Decision& d) {
    switch (d.rule) {
        case Rule::player: return P::allowsPlayerNavigation(d.url, d.mainDocument);
        case Rule::subframeBlock: return P::blocksPlayerSubframe(d.url, d.isMainFrame);
        case Rule::mainFrameBlock: return P::blocksPlayerMainFrame(d.url, d.isMainFrame);
        case Rule::liveChat: return P::allowsLiveChatNavigation(d.url, d.mainDocument, d.isMainFrame);
        case Rule::signInMain: return P::allowsSignInMainFrame(d.url);
        case Rule::signInSub: return P::allowsSignInNavigation(d.url);
        case Rule::document: return P::isYouTubeDocument(d.url);
    }
    // Reached only for a Rule value outside the enumerators, since every case returns.
    return false;
}

// These are the main-document values for rows that need one: an https watch page on the site, a
// foreign page, and none.
const std::optional<std::string> onSite = "https://www.youtube.com/watch?v=abcdef12345";
const std::optional<std::string> offSite = "https://example.com/";
const std::optional<std::string> none = std::nullopt;

TEST(PlayerNavigationPolicy, Decisions) {
    // In the player, any about: URL passes whatever its case, while data: and blob: need an https
    // on-site main document. Site hosts match case-insensitively, either exactly or as a
    // dot-separated subdomain. So evil-youtube.com and youtube.com.evil.example fail, as do http,
    // an empty host, javascript: and scheme-less text. Subframes block the site's live_chat paths
    // in any case. Main frames block https media, image and docs hosts, but not their http forms
    // or site pages.
    const std::vector<Decision> table = {
        // The player web view on the site.
        {Rule::player, "about:blank", none, true, true},
        {Rule::player, "ABOUT:srcdoc", none, false, true},
        {Rule::player, "data:text/html,hi", onSite, false, true},
        {Rule::player, "data:text/html,hi", offSite, false, false},
        {Rule::player, "data:text/html,hi", none, false, false},
        {Rule::player, "blob:https://www.youtube.com/1234-5678", onSite, false, true},
        {Rule::player, "blob:https://www.youtube.com/1234-5678", "http://www.youtube.com/", false, false},
        {Rule::player, "http://www.youtube.com/watch?v=abcdef12345", onSite, true, false},
        {Rule::player, "https://WWW.YouTube.com/watch?v=abcdef12345", none, true, true},
        {Rule::player, "https://youtu.be/abcdef12345", none, true, true},
        {Rule::player, "https://i9.ytimg.com/vi/x/hq.jpg", none, false, true},
        {Rule::player, "https://rr3---sn-abc.googlevideo.com/videoplayback", none, false, true},
        {Rule::player, "https://googlevideo.com/x", none, false, true},
        {Rule::player, "https://www.gstatic.com/cv/js/sender.js", none, false, true},
        {Rule::player, "https://www.youtube-nocookie.com/embed/x", none, false, true},
        {Rule::player, "https://youtube-nocookie.com/embed/x", none, false, true},
        {Rule::player, "https://accounts.google.com/ServiceLogin", none, true, true},
        {Rule::player, "https://evil-youtube.com/", none, true, false},
        {Rule::player, "https://youtube.com.evil.example/", none, true, false},
        {Rule::player, "https:///nohost", none, true, false},
        {Rule::player, "javascript:alert(1)", onSite, true, false},
        {Rule::player, "no scheme at all", onSite, true, false},

        // Blocks inside the player.
        {Rule::subframeBlock, "https://www.youtube.com/live_chat?v=abcdef12345", none, false, true},
        {Rule::subframeBlock, "https://www.youtube.com/LIVE_CHAT_replay?v=x", none, false, true},
        {Rule::subframeBlock, "https://www.youtube.com/live_chat?v=abcdef12345", none, true, false},
        {Rule::subframeBlock, "https://www.youtube.com/embed/abcdef12345", none, false, false},
        {Rule::subframeBlock, "https://example.com/live_chat", none, false, false},
        {Rule::mainFrameBlock, "https://rr1---sn-x.googlevideo.com/videoplayback?id=1", none, true, true},
        {Rule::mainFrameBlock, "https://rr1---sn-x.googlevideo.com/videoplayback?id=1", none, false, false},
        {Rule::mainFrameBlock, "https://googlevideo.com/videoplayback", none, true, true},
        {Rule::mainFrameBlock, "https://i.ytimg.com/vi/x/hqdefault.jpg", none, true, true},
        {Rule::mainFrameBlock, "https://docs.google.com/document/d/1", none, true, true},
        {Rule::mainFrameBlock, "https://eu.docs.google.com/document/d/1", none, true, true},
        {Rule::mainFrameBlock, "http://rr1---sn-x.googlevideo.com/videoplayback", none, true, false},
        {Rule::mainFrameBlock, "https://www.youtube.com/watch?v=abcdef12345", none, true, false},
        {Rule::mainFrameBlock, "https://accounts.google.com/", none, true, false},

        // The live-chat column.
        {Rule::liveChat, "about:blank", none, false, true},
        {Rule::liveChat, "data:image/png;base64,AA", onSite, false, true},
        {Rule::liveChat, "data:image/png;base64,AA", none, false, false},
        {Rule::liveChat, "https://payments.youtube.com/checkout", onSite, false, true},
        {Rule::liveChat, "https://pay.google.com/checkout", offSite, false, false},
        {Rule::liveChat, "https://payments.google.com/checkout", onSite, true, false},
        {Rule::liveChat, "https://accounts.google.com/any/path/at/all", none, true, true},
        {Rule::liveChat, "https://accounts.youtube.com/accounts/SetSID", none, true, true},
        {Rule::liveChat, "https://www.youtube.com/live_chat?v=abcdef12345", none, true, true},
        {Rule::liveChat, "https://m.youtube.com/signin?next=x", none, true, true},
        {Rule::liveChat, "https://youtube.com/accounts/x", none, true, true},
        {Rule::liveChat, "https://www.youtube.com/Live_chat?v=x", none, true, false},
        {Rule::liveChat, "https://www.youtube.com/watch?v=abcdef12345", none, true, false},
        {Rule::liveChat, "https://music.youtube.com/live_chat", none, true, false},
        {Rule::liveChat, "http://www.youtube.com/live_chat", none, true, false},

        // Sign-in window.
        {Rule::signInMain, "about:blank", none, true, true},
        {Rule::signInMain, "https://accounts.google.com/signin", none, true, true},
        {Rule::signInMain, "https://myaccount.google.com/", none, true, true},
        {Rule::signInMain, "https://studio.youtube.com/", none, true, true},
        {Rule::signInMain, "https://sites.google.com/view/anything", none, true, false},
        {Rule::signInMain, "https://x.drive.google.com/", none, true, false},
        {Rule::signInMain, "https://ssl.gstatic.com/x.js", none, true, false},
        {Rule::signInMain, "http://accounts.google.com/", none, true, false},
        {Rule::signInSub, "https://ssl.gstatic.com/x.js", none, false, true},
        {Rule::signInSub, "https://lh3.googleusercontent.com/a", none, false, true},
        {Rule::signInSub, "https://youtube-nocookie.com/", none, false, true},
        {Rule::signInSub, "https://content.googleapis.com/x", none, false, true},
        {Rule::signInSub, "https://example.com/", none, false, false},
        {Rule::signInSub, "data:text/html,x", none, false, false},

        // The site's documents.
        {Rule::document, "https://www.youtube.com/watch", none, true, true},
        {Rule::document, "https://www.youtube-nocookie.com/embed/x", none, true, true},
        {Rule::document, "https://rr1.googlevideo.com/x", none, true, true},
        {Rule::document, "https://yt3.ggpht.com/x", none, true, true},
        {Rule::document, "https://www.google.com/", none, true, false},
        {Rule::document, "http://www.youtube.com/", none, true, false},
    };
    // Rows have no names, so a failure prints the rule number and every input. Chat subframes
    // admit about:, on-site data: and payment hosts. Chat main frames admit account hosts on any
    // path, plus the live_chat, signin and accounts paths over https, but not on music.youtube.com
    // or with Live_chat capitalised. Sign-in main frames admit account and studio pages, and
    // sign-in subframes admit static and content hosts. Documents are https site, media and image
    // hosts.
    for (const auto& d : table) {
        EXPECT_EQ(decide(d), d.expected) << static_cast<int>(d.rule) << " " << d.url
                                         << " main=" << d.mainDocument.value_or("none")
                                         << " mainFrame=" << d.isMainFrame;
    }
    EXPECT_FALSE(P::isYouTubeDocument(std::nullopt));
}

TEST(PlayerNavigationPolicy, OutgoingLinks) {
    struct Case {
        std::string name;
        // All three sanitizers share this signature: they take a URL view and return the URL to
        // open, or nullopt.
        std::optional<std::string> (*rule)(std::string_view);
        std::string url;
        std::optional<std::string> expected;
    };
    const std::string watch = "https://www.youtube.com/watch?v=abcdef12345";
    // Wraps a target the way the site's redirect links do, percent-encoding it into the q
    // parameter.
    const auto wrap = [](const std::string& target) {
        return "https://www.youtube.com/redirect?event=chat&q=" + percentEncodedUnreserved(target);
    };
    // Open and media links pass unchanged only on https site or image hosts. Chat links are
    // unwrapped through up to three redirect layers, from either the site's redirect page or the
    // provider's url page. The final target must carry a scheme and land on an allowed page. A
    // fourth layer, a wrapper without q, or the dotted path a/../Redirect/. all give nullopt.
    const Case cases[] = {
        {"open: watch page", P::sanitizeOpenURL, watch, watch},
        {"open: over http", P::sanitizeOpenURL, "http://www.youtube.com/watch?v=abcdef12345", std::nullopt},
        {"open: studio", P::sanitizeOpenURL, "https://studio.youtube.com/", "https://studio.youtube.com/"},
        {"open: elsewhere", P::sanitizeOpenURL, "https://example.com/", std::nullopt},
        {"media: thumbnail", P::sanitizeMediaURL, "https://i.ytimg.com/vi/x/hq.jpg", "https://i.ytimg.com/vi/x/hq.jpg"},
        {"media: avatar", P::sanitizeMediaURL, "https://yt3.ggpht.com/a", "https://yt3.ggpht.com/a"},
        {"media: elsewhere", P::sanitizeMediaURL, "https://example.com/a.jpg", std::nullopt},
        {"chat: plain watch page", P::sanitizeChatExternalURL, watch, watch},
        {"chat: one wrapper", P::sanitizeChatExternalURL, wrap(watch), watch},
        {"chat: three wrappers", P::sanitizeChatExternalURL, wrap(wrap(wrap(watch))), watch},
        {"chat: four wrappers", P::sanitizeChatExternalURL, wrap(wrap(wrap(wrap(watch)))), std::nullopt},
        {"chat: wrapped elsewhere", P::sanitizeChatExternalURL, wrap("https://example.com/"), std::nullopt},
        {"chat: wrapper without target", P::sanitizeChatExternalURL, "https://www.youtube.com/redirect?event=x",
         std::nullopt},
        {"chat: provider wrapper", P::sanitizeChatExternalURL,
         "https://www.google.com/url?q=https%3A%2F%2Fsupport.google.com%2Fyoutube&sa=D",
         "https://support.google.com/youtube"},
        {"chat: provider wrapper, target without scheme", P::sanitizeChatExternalURL,
         "https://www.google.com/url?q=www.youtube.com/watch", std::nullopt},
        {"chat: dotted wrapper path", P::sanitizeChatExternalURL, "https://www.youtube.com/a/../Redirect/.?x=1",
         std::nullopt},
        {"chat: provider page", P::sanitizeChatExternalURL, "https://policies.google.com/privacy",
         "https://policies.google.com/privacy"},
        {"chat: other provider page", P::sanitizeChatExternalURL, "https://mail.google.com/", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.rule(c.url), c.expected) << c.name;
}

TEST(PlayerNavigationPolicy, YouTubeHost) {
    // Host checks ignore case and accept subdomains, but not a name that merely ends in
    // youtube.com; a missing host is never a site host.
    EXPECT_TRUE(P::isYouTubeHost("YouTube.com"));
    EXPECT_TRUE(P::isYouTubeHost("m.youtube.com"));
    EXPECT_FALSE(P::isYouTubeHost("notyoutube.com"));
    EXPECT_FALSE(P::isYouTubeHost(std::nullopt));
}

TEST(PlayerNavigationPolicy, LocalPlaybackFollowsLinksToTheStagedPage) {
    // The staged page exists on disk and link.html is a symlink to it, so either side may be the
    // link and still match. A different file, an empty staged path or an https URL does not match.
    test::TempDir dir;
    const auto page = dir / "player.html";
    std::ofstream(page) << "<html></html>";
    const auto link = dir / "link.html";
    std::filesystem::create_symlink(page, link);
    std::ofstream(dir / "other.html") << "x";

    EXPECT_TRUE(P::allowsLocalPlaybackNavigation("file://" + link.string(), page.string()));
    EXPECT_TRUE(P::allowsLocalPlaybackNavigation("file://" + page.string(), link.string()));
    EXPECT_TRUE(P::allowsLocalPlaybackNavigation("about:blank", page.string()));
    EXPECT_FALSE(P::allowsLocalPlaybackNavigation("file://" + (dir / "other.html").string(), page.string()));
    EXPECT_FALSE(P::allowsLocalPlaybackNavigation("file://" + page.string(), ""));
    EXPECT_FALSE(P::allowsLocalPlaybackNavigation("https://www.youtube.com/watch?v=abcdef12345", page.string()));
}

TEST(PlayerNavigationPolicy, MediaCSPSources) {
    const std::string csp = P::mediaCSPSources();
    EXPECT_TRUE(csp.starts_with("https://*.youtube.com https://"));
    EXPECT_FALSE(csp.ends_with(" "));
    EXPECT_FALSE(csp.contains("  "));
    std::vector<std::string> sources;
    // Splits on single spaces. When find returns npos, min clamps it to the end, so the last
    // source is still pushed and at moves past size, ending the loop.
    for (std::size_t at = 0; at <= csp.size();) {
        const std::size_t space = std::min(csp.find(' ', at), csp.size());
        sources.push_back(csp.substr(at, space - at));
        at = space + 1;
    }
    // Sorting puts the wildcard entry first, since '*' sorts before letters. The size check allows
    // exactly one entry beyond the two host lists.
    EXPECT_TRUE(std::ranges::is_sorted(sources));
    EXPECT_EQ(std::ranges::count(sources, "https://i.ytimg.com"), 1);
    EXPECT_EQ(std::ranges::count(sources, "https://youtube.com"), 1);
    EXPECT_EQ(std::ranges::count(sources, "https://youtu.be"), 1);
    EXPECT_EQ(sources.size(), SiteHosts::imageHosts.size() + SiteHosts::siteHosts.size() + 1);
}

TEST(YouTubeURL, LiveStillURL) {
    // The five-character id gives no URL, while the 11-character id gives a still whose query
    // carries the passed number as t.
    EXPECT_EQ(YouTubeURL::liveStillURL("abcde", 7), std::nullopt);
    const auto still = YouTubeURL::liveStillURL("abcdef12345", 7);
    ASSERT_TRUE(still);
    EXPECT_TRUE(still->ends_with("/mqdefault_live.jpg?t=7"));
}

}  // namespace
}  // namespace telvane
