/*
 * Checks the HTML that CommentsPageHTML builds for a video's comments. It covers escaping of every
 * text that comes from the site, the card for one comment with its meta line, pin and owner marks,
 * avatar filtering, the footer link, the full document with its policy, style sheet and single
 * script, and the page built from a CommentsPage. Most checks compare exact strings or look for
 * exact fragments, so any change to the builder's markup or wording fails here. The helpers below
 * make a comment with only author and text, count matches, and cut the list out of a document.
 */
#include <gtest/gtest.h>

#include <string>

#include "TelvaneCore/Chat/CommentsPageHTML.h"
#include "TelvaneCore/Site/YouTubeURL.h"

using namespace telvane;
namespace P = CommentsPageHTML;

namespace {

// The frame shared by the document tests: a script hash in its quoted source form and the dark
// look. The hash is only copied into the policy here and is never compared with the script.
const P::Frame commentsFrame{"'sha256-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA='", P::Look::dark};

// Every other VideoComment field keeps its default, so the card has no meta line, avatar image,
// pin or owner mark unless a test sets one.
VideoComment plainComment(std::string author, std::string text) {
    VideoComment c;
    c.author = std::move(author);
    c.text = std::move(text);
    return c;
}

// Counts matches that do not overlap, because the search starts again after the whole match:
// occurrences("aaa", "aa") is 1. With an empty part the position never moves, so callers pass a
// non-empty part.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The markup between the list's opening and the footer.
std::string listOf(const std::string& document) {
    // The span runs up to the footer's opening tag, so it includes the list's closing tag. When
    // either marker is missing the result is empty, which is the case for a document with no
    // footer.
    const auto begin = document.find("<div class=\"list\">");
    const auto end = document.find("<div class=\"foot\">");
    if (begin == std::string::npos || end == std::string::npos) return {};
    return document.substr(begin, end - begin);
}

}  // namespace

TEST(CommentsPageHTML, EscapesTheFiveSpecialCharactersOnce) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Each of <, >, &, " and ' becomes one entity. An entity already in the text has its ampersand
    // escaped again, so it shows literally. Multi-byte UTF-8 and the empty string pass through
    // unchanged.
    const Case cases[] = {
        {"plain", "plain"},
        {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
        {"Tom & \"Jerry\"", "Tom &amp; &quot;Jerry&quot;"},
        // An entity already written in the text is shown as written.
        {"&amp; &lt;", "&amp;amp; &amp;lt;"},
        {"\xF0\x9F\x8E\x89 caf\xC3\xA9", "\xF0\x9F\x8E\x89 caf\xC3\xA9"},
        {"", ""},
    };
    // The streamed input names the failing case.
    for (const auto& c : cases) EXPECT_EQ(P::escape(c.text), c.escaped) << c.text;
}

TEST(CommentsPageHTML, EverySiteTextInACardIsEscaped) {
    // Author, text, published label and like label all carry markup, so one check per field shows
    // each is escaped.
    VideoComment c = plainComment("<b>Ann</b>", "line one\n<img src=x onerror=alert(1)>");
    c.publishedLabel = "2 days ago <i>";
    c.likeCountLabel = "1.2K\"";
    const std::string card = P::card(c);
    // These checks look for the raw tags anywhere in the card, not just in one field.
    EXPECT_EQ(card.find("<b>"), std::string::npos) << card;
    EXPECT_EQ(card.find("<img src=x"), std::string::npos) << card;
    EXPECT_EQ(card.find("<i>"), std::string::npos) << card;
    EXPECT_NE(card.find("<div class=\"who\">&lt;b&gt;Ann&lt;/b&gt;</div>"), std::string::npos) << card;
    // Line breaks stay; the style sheet keeps them.
    EXPECT_NE(card.find("line one\n&lt;img src=x onerror=alert(1)&gt;"), std::string::npos) << card;
    // The published and like labels are joined by a middle dot with a space on each side, and the
    // like label's trailing quote becomes &quot;.
    EXPECT_NE(card.find("<div class=\"m\">2 days ago &lt;i&gt; \u00B7 1.2K&quot;</div>"), std::string::npos) << card;
}

TEST(CommentsPageHTML, TheMetaLineJoinsWhatIsPresent) {
    struct Case {
        std::optional<std::string> published;
        std::optional<std::string> likes;
        std::optional<std::int64_t> replies;
        const char* meta;  // empty: no meta line
    };
    // A missing label and an empty one give the same result, and a reply count of 0 adds nothing.
    // A count of 1 reads "reply" and any other count reads "replies". The parts keep the order
    // published, likes, replies.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, ""},
        {"", "", 0, ""},
        {std::nullopt, std::nullopt, 1, "1 reply"},
        {std::nullopt, std::nullopt, 12, "12 replies"},
        {"3 hours ago", std::nullopt, std::nullopt, "3 hours ago"},
        {"3 hours ago", "45", 2, "3 hours ago \u00B7 45 \u00B7 2 replies"},
        {std::nullopt, "45", 1, "45 \u00B7 1 reply"},
    };
    for (const auto& c : cases) {
        VideoComment comment = plainComment("Ann", "hi");
        comment.publishedLabel = c.published;
        comment.likeCountLabel = c.likes;
        comment.replyCount = c.replies;
        const std::string card = P::card(comment);
        // *c.meta tests for an empty C string. In that case not only the line but any element with
        // the m class must be absent.
        if (*c.meta) {
            EXPECT_NE(card.find(std::string("<div class=\"m\">") + c.meta + "</div>"), std::string::npos) << card;
        } else {
            EXPECT_EQ(card.find("class=\"m\""), std::string::npos) << card;
        }
    }
}

TEST(CommentsPageHTML, APinnedCommentOfTheOwner) {
    VideoComment c = plainComment("Owner", "welcome");
    c.isPinned = true;
    c.isByOwner = true;
    // The exact card has no avatar URL, so the avatar is an empty div. PINNED comes before the
    // author line, and the Creator badge is a span inside it. There is no meta line because no
    // labels are set.
    EXPECT_EQ(P::card(c),
              "<div class=\"c\"><div class=\"av\"></div><div class=\"b\"><div class=\"pin\">PINNED</div>"
              "<div class=\"who\">Owner<span class=\"owner\">Creator</span></div><div class=\"t\">welcome</div>"
              "</div></div>");
}

TEST(CommentsPageHTML, AvatarsComeOnlyFromTheSiteOverHttps) {
    struct Case {
        std::optional<std::string> url;
        std::optional<std::string> source;
    };
    // Only an https URL on a host that avatarSource accepts is kept. Plain http, another host and
    // a javascript: URL all give nullopt.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"https://yt3.ggpht.com/a/b=s88", "https://yt3.ggpht.com/a/b=s88"},
        {"http://yt3.ggpht.com/a", std::nullopt},
        {"https://evil.example/a.png", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
    };
    for (const auto& c : cases) {
        // One table drives both avatarSource and the card, so the img src must be exactly what
        // avatarSource returned, including any escaping.
        const auto source = P::avatarSource(c.url);
        EXPECT_EQ(source, c.source) << c.url.value_or("none");
        VideoComment comment = plainComment("Ann", "hi");
        comment.authorAvatarURL = c.url;
        const std::string card = P::card(comment);
        if (source) {
            // The img has an empty alt and no-referrer, so loading the avatar sends no referrer.
            EXPECT_NE(card.find("<img class=\"av\" src=\"" + *source + "\" alt=\"\" referrerpolicy=\"no-referrer\">"),
                      std::string::npos)
                << card;
        } else {
            // A rejected URL falls back to the empty avatar div, and no img element appears at
            // all.
            EXPECT_NE(card.find("<div class=\"av\"></div>"), std::string::npos) << card;
            EXPECT_EQ(card.find("<img"), std::string::npos) << card;
        }
    }
    // The site's address with a query keeps its ampersands escaped in the attribute.
    EXPECT_EQ(P::avatarSource("https://yt3.ggpht.com/a?x=1&y=2"), "https://yt3.ggpht.com/a?x=1&amp;y=2");
}

TEST(CommentsPageHTML, TheFooterLinksToTheWatchPageOfAValidVideo) {
    // The watch link is built only for an id that passes validation.
    EXPECT_EQ(P::footer("abcdefghijk"),
              "<div class=\"foot\"><a href=\"https://www.youtube.com/watch?v=abcdefghijk\">Open comments on "
              "YouTube</a></div>");
    // An id holding a space, a quote and a tag gives an empty footer, so nothing from it reaches
    // the markup.
    EXPECT_EQ(P::footer("bad id\"><script>"), "");
    // document uses the same check and leaves the foot div out entirely.
    EXPECT_EQ(P::document("bad id", "", commentsFrame).find("class=\"foot\""), std::string::npos);
}

TEST(CommentsPageHTML, TheDocumentCarriesItsPolicyStyleAndOneScript) {
    const std::string doc = P::document("abcdefghijk", P::loadingBody, commentsFrame);
    // The exact policy: everything is denied by default, inline styles are allowed, scripts run
    // only if they match the frame's hash, and images load only from
    // YouTubeURL::mediaCSPSources().
    const std::string policy =
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'; script-src " +
        commentsFrame.scriptHash + "; form-action 'none'; base-uri 'none'; frame-ancestors 'none'; img-src " +
        YouTubeURL::mediaCSPSources() + "\">";
    EXPECT_NE(doc.find(policy), std::string::npos) << doc;
    EXPECT_TRUE(doc.starts_with("<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">\n")) << doc;
    // The script is the last thing in the body, and the next check allows only one script tag.
    // Under script-src with a single hash, any second inline script would not run.
    EXPECT_TRUE(doc.ends_with("\n<script>" + P::script() + "</script>\n</body></html>")) << doc;
    EXPECT_EQ(occurrences(doc, "<script"), 1u);
    // loadingBody shows up as a note inside the list.
    EXPECT_NE(doc.find("<div class=\"list\"><div class=\"note\">Loading comments…</div></div>"), std::string::npos);
    // The style sheet for the frame's look is inlined in the head.
    EXPECT_NE(doc.find("<style>" + P::styleSheet(P::Look::dark) + "</style>"), std::string::npos);
}

TEST(CommentsPageHTML, TheScriptPostsTheMoreMessageToTheChatHandler) {
    // The exact script finds the more button and, on click, disables it, relabels it and posts
    // 'comments:more' to the telCommentsNative WebKit message handler. It is a fixed string, so a
    // single hash in the frame can cover it.
    EXPECT_EQ(P::script(),
              "var b=document.getElementById('more');\nif(b){b.addEventListener('click',function(){\n"
              "b.disabled=true;b.textContent='Loading…';\n"
              "window.webkit.messageHandlers.telCommentsNative.postMessage('comments:more');});}");
    // hashSource only wraps a base64 digest in quotes with the sha256- prefix, the CSP source
    // form.
    EXPECT_EQ(P::hashSource("q83vEjRWeJq83vEjRWeJq83vEjRWeJq83vEjRWeJq80="),
              "'sha256-q83vEjRWeJq83vEjRWeJq83vEjRWeJq83vEjRWeJq80='");
}

TEST(CommentsPageHTML, PagesOfCommentsNotesAndTheMoreButton) {
    const VideoComment ann = plainComment("Ann", "first");
    const VideoComment bob = plainComment("Bob", "second");
    struct Case {
        const char* name;
        // The fields are filled in order: the comments, the continuation token, then the count
        // line.
        CommentsPage page;
        std::string list;
    };
    const std::string button = "<button class=\"more\" id=\"more\">More comments</button>";
    const std::string none = "<div class=\"note\">No comments to show</div>";
    // The count line heads the list only when it is not empty, and it is escaped. Cards keep their
    // order. The More button needs both a token and at least one comment. With no comments the
    // note replaces the cards, even when a token exists.
    const Case cases[] = {
        {"comments and a further page",
         {{ann, bob}, "NEXT", "1,234 Comments"},
         "<div class=\"head\">1,234 Comments</div>" + P::card(ann) + P::card(bob) + button},
        {"the last page", {{ann}, std::nullopt, std::nullopt}, P::card(ann)},
        {"an empty count line", {{ann}, std::nullopt, ""}, P::card(ann)},
        {"no comments, though a token", {{}, "NEXT", std::nullopt}, none},
        {"a count line without comments",
         {{}, std::nullopt, "0 Comments"},
         "<div class=\"head\">0 Comments</div>" + none},
        {"a count line to escape", {{}, std::nullopt, "<1K>"}, "<div class=\"head\">&lt;1K&gt;</div>" + none},
    };
    for (const auto& c : cases) {
        const std::string doc = P::page(c.page, "abcdefghijk", commentsFrame);
        // listOf includes the list's closing tag, so the expected value wraps c.list in the list
        // div.
        EXPECT_EQ(listOf(doc), "<div class=\"list\">" + c.list + "</div>") << c.name;
        // page must equal document over the same list markup, so page adds nothing outside the
        // list.
        EXPECT_EQ(doc, P::document("abcdefghijk", c.list, commentsFrame)) << c.name;
    }
}

TEST(CommentsPageHTML, TheLookFollowsTheThemeAndKeepsTheRules) {
    // ember and midnight both map to the dark look, and paper maps to light.
    EXPECT_EQ(P::lookOf(ThemePalette::ember), P::Look::dark);
    EXPECT_EQ(P::lookOf(ThemePalette::midnight), P::Look::dark);
    EXPECT_EQ(P::lookOf(ThemePalette::paper), P::Look::light);
    const std::string dark = P::styleSheet(P::Look::dark);
    const std::string light = P::styleSheet(P::Look::light);
    EXPECT_NE(dark.find(":root{color-scheme:dark}\nhtml,body{margin:0;background:#0f0f0f;color:#f1f1f1;"),
              std::string::npos)
        << dark;
    EXPECT_NE(light.find(":root{color-scheme:light}\nhtml,body{margin:0;background:#fff;color:#0f0f0f;"),
              std::string::npos)
        << light;
    // Both have the same 18 rules, one a line.
    for (const std::string& sheet : {dark, light}) {
        // 18 rules, one per line, means 17 newlines. A rule split over two lines, or a trailing
        // newline, changes the count.
        EXPECT_EQ(occurrences(sheet, "\n") + 1, 18u) << sheet;
        // pre-wrap on the text rule is what keeps the comment's line breaks, as the card test
        // expects.
        EXPECT_NE(sheet.find(".t{margin-top:3px;white-space:pre-wrap;overflow-wrap:anywhere}"), std::string::npos);
    }
    // A frame with the light look swaps only the style sheet and keeps the same script hash.
    const P::Frame paper{commentsFrame.scriptHash, P::Look::light};
    EXPECT_NE(P::document("abcdefghijk", "", paper).find("<style>" + light + "</style>"), std::string::npos);
}
