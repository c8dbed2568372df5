// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <gtest/gtest.h>

#include "FakeFetchRig.h"
#include "SignInRig.h"

namespace telvane::test {

namespace {

using Outcome = SubscriptionFetcher::Outcome;

// Derives the picks the fetcher should report by parsing the same fake data with
// SubscriptionImport::parsePage, so expectations follow the parser rather than a hand-written
// list; if the page does not parse, the result is empty and the comparison fails instead of
// dereferencing nothing.
std::vector<ChannelPick> fakePicks(int from, int count) {
    const auto page = SubscriptionImport::parsePage(fakeChannelsData(from, count).dump());
    return page ? page->channels : std::vector<ChannelPick>{};
}

// Takes `a` by value and appends `b`, keeping page order: joined(fakePicks(0, 2), fakePicks(2, 2))
// is the first page's two picks followed by the second page's two.
std::vector<ChannelPick> joined(std::vector<ChannelPick> a, const std::vector<ChannelPick>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Only the kind is given; every other field of the outcome keeps its default.
Outcome signedOutOutcome() { return {Outcome::Kind::signedOut}; }

}  // namespace

// Before the page loads, the view has sent no request but still has cookies to store, and media
// may not play without a gesture; loading then sends exactly one request, for the channels feed
// with a 60 s timeout, and runs one script in the page.
TEST(SubscriptionFetcher, LoadsThePageWithTheConsentCookiesFirst) {
    FakeFetchRig rig;
    RecordedFetch fetch(rig.environment());
    // An assertion, not an expectation, because every later line dereferences the view.
    ASSERT_NE(rig.view(), nullptr);
    EXPECT_TRUE(rig.view()->requests().isEmpty());
    EXPECT_GT(rig.view()->pendingCookies(), 0U);
    EXPECT_FALSE(rig.view()->mediaPlaysWithoutGesture());
    rig.loadPage();
    ASSERT_EQ(rig.view()->requests().size(), 1);
    EXPECT_EQ(rig.view()->requests()[0].url, QUrl(QStringLiteral("https://www.youtube.com/feed/channels")));
    EXPECT_EQ(rig.view()->requests()[0].timeoutSeconds, 60);
    EXPECT_EQ(rig.view()->scriptsRun().size(), 1);
}

// The outcome of the pages the site answers, one after another.
TEST(SubscriptionFetcher, OutcomeOfThePagesRead) {
    // Each page in `pages` is handed to the one call the fetch has waiting at that moment, in
    // order.
    struct Case {
        const char* name;
        std::vector<std::string> pages;  // the first page's text, then browse answers
        Outcome expected;
    };
    // Worked cases: 3 + 3 channels that share one give fakePicks(0, 5); a second page with no new
    // channel stops at 3 despite its token; 300 + 300 stops at fakePicks(0, 500) with the first
    // flag set. As the names show, that flag means capped and the second means partial; an
    // unreadable first page gives the default outcome.
    const Case cases[] = {
        {"one complete page", {fakeFirstPage(fakeChannelsData(0, 3))}, Outcome::list(fakePicks(0, 3), false, false)},
        {"a channel on two pages is listed once",
         {fakeFirstPage(fakeChannelsData(0, 3, "t1")), fakeChannelsData(2, 3).dump()},
         Outcome::list(fakePicks(0, 5), false, false)},
        {"a page that adds nobody ends the list",
         {fakeFirstPage(fakeChannelsData(0, 3, "t1")), fakeChannelsData(0, 3, "t2").dump()},
         Outcome::list(fakePicks(0, 3), false, false)},
        {"500 channels end the read, capped",
         {fakeFirstPage(fakeChannelsData(0, 300, "t1")), fakeChannelsData(300, 300, "t2").dump()},
         Outcome::list(fakePicks(0, 500), true, false)},
        {"the first page signed out", {fakeFirstPage(Json::object(), false)}, signedOutOutcome()},
        {"a later page signed out keeps the list as partial",
         {fakeFirstPage(fakeChannelsData(0, 2, "t1")), fakeChannelsData(5, 2, std::nullopt, true).dump()},
         Outcome::list(fakePicks(0, 2), false, true)},
        {"an unreadable first page", {std::string("not json")}, Outcome{}},
        {"an unreadable later page",
         {fakeFirstPage(fakeChannelsData(0, 2, "t1")), std::string("[")},
         Outcome::list(fakePicks(0, 2), false, true)},
    };
    // Each case gets a fresh rig and fetch, so no answer or outcome leaks from one case to the
    // next.
    for (const auto& c : cases) {
        FakeFetchRig rig;
        RecordedFetch fetch(rig.environment());
        rig.loadPage();
        // Asserting each answer makes sure a page was actually waiting for it; an answer with no
        // pending call returns false.
        for (const auto& page : c.pages) ASSERT_TRUE(rig.answer(page)) << c.name;
        ASSERT_EQ(fetch.outcomes.size(), 1U) << c.name;
        EXPECT_EQ(fetch.outcomes[0], c.expected) << c.name;
        // Once an outcome is reported, no page call is pending, so a further answer is refused.
        EXPECT_FALSE(rig.answer("{}")) << c.name << ": no page function after the end";
    }
}

// The next page is requested by a script run inside the loaded page, which carries the
// continuation token and the browse endpoint. Progress reports the running count, here 4, and no
// outcome comes until the list ends.
TEST(SubscriptionFetcher, AsksForTheNextPageFromInsideThePage) {
    FakeFetchRig rig;
    RecordedFetch fetch(rig.environment());
    rig.loadPage();
    ASSERT_TRUE(rig.answer(fakeFirstPage(fakeChannelsData(0, 4, "next-token"))));
    EXPECT_EQ(fetch.progress, std::vector<int>{4});
    // The most recent script is the continuation, so its text must hold the quoted token and the
    // endpoint.
    const QString continuation = rig.view()->scriptsRun().last();
    EXPECT_TRUE(continuation.contains(QStringLiteral("\"next-token\"")));
    EXPECT_TRUE(continuation.contains(QStringLiteral("https://www.youtube.com/youtubei/v1/browse?prettyPrint=false")));
    EXPECT_TRUE(fetch.outcomes.empty());
}

// With a 50 ms budget and no further answers, the deadline ends the read: before any page it gives
// the default outcome, and after two pages it gives their four picks flagged partial.
TEST(SubscriptionFetcher, TheDeadlineEndsTheRead) {
    struct Case {
        const char* name;
        int pages;
        Outcome expected;
    };
    const Case cases[] = {
        {"before any page", 0, Outcome{}},
        {"after two pages", 2, Outcome::list(joined(fakePicks(0, 2), fakePicks(2, 2)), false, true)},
    };
    for (const auto& c : cases) {
        FakeFetchRig rig;
        LogCapture log;
        // Unlike the sign-in rig, this environment is given a real budget in milliseconds, which
        // `waitFor` below then lets run out.
        RecordedFetch fetch(rig.environment(/*deadlineMs=*/50));
        rig.loadPage();
        if (c.pages >= 1) {
            ASSERT_TRUE(rig.answer(fakeFirstPage(fakeChannelsData(0, 2, "t1"))));
        }
        if (c.pages >= 2) {
            ASSERT_TRUE(rig.answer(fakeChannelsData(2, 2, "t2").dump()));
        }
        ASSERT_TRUE(waitFor([&] { return !fetch.outcomes.empty(); })) << c.name;
        EXPECT_EQ(fetch.outcomes[0], c.expected) << c.name;
        EXPECT_TRUE(log.contains("subscriptions import: timed out after")) << c.name;
        // The read in flight answers late: nothing more.
        rig.answer(fakeChannelsData(9, 2).dump());
        EXPECT_EQ(fetch.outcomes.size(), 1U) << c.name;
    }
}

// The fake view's navigate returns whether the fetcher allows a main-frame redirect. A sign-in on
// the provider ends the read as signed out, or keeps an already-read page as a partial list. A
// passive pass through the provider and the site itself are allowed and end nothing, while a
// foreign host ends the read.
TEST(SubscriptionFetcher, MainFrameNavigationsAwayFromTheSite) {
    struct Case {
        const char* name;
        const char* url;
        bool readFirst;
        bool allowed;
        std::optional<Outcome> expected;
    };
    const Case cases[] = {
        {"the provider's sign-in before a page", "https://accounts.google.com/ServiceLogin?service=youtube", false,
         false, signedOutOutcome()},
        {"the provider's sign-in after a page", "https://accounts.google.com/v3/signin/identifier", true, false,
         Outcome::list(fakePicks(0, 2), false, true)},
        {"a silent pass through the provider", "https://accounts.google.com/ServiceLogin?passive=true", false, true,
         std::nullopt},
        {"a foreign host", "https://example.com/", false, false, signedOutOutcome()},
        {"the site itself", "https://www.youtube.com/feed/channels", false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        FakeFetchRig rig;
        RecordedFetch fetch(rig.environment());
        rig.loadPage();
        if (c.readFirst) {
            ASSERT_TRUE(rig.answer(fakeFirstPage(fakeChannelsData(0, 2, "t1"))));
        }
        // The `true` marks a main-frame navigation, as opposed to the subframe refused in the
        // load-failure test.
        EXPECT_EQ(rig.view()->navigate({QUrl(QString::fromLatin1(c.url)), true, WebNavigationType::redirect}),
                  c.allowed)
            << c.name;
        // Lets an outcome that the refusal posts be delivered before outcomes are counted.
        QCoreApplication::processEvents();
        if (c.expected) {
            ASSERT_EQ(fetch.outcomes.size(), 1U) << c.name;
            EXPECT_EQ(fetch.outcomes[0], *c.expected) << c.name;
        } else {
            EXPECT_TRUE(fetch.outcomes.empty()) << c.name;
        }
    }
}

// Three failures in turn: a refused subframe, a main-frame load that was stopped on purpose, and a
// connection refusal. Only the last ends the read, with the default outcome and a log line naming
// its domain and code.
TEST(SubscriptionFetcher, OnlyALoadFailureOfTheMainFrameThatWasNotStoppedEndsTheRead) {
    FakeFetchRig rig;
    LogCapture log;
    RecordedFetch fetch(rig.environment());
    // A subframe of an ad or tracker never reaches the fetch; a refused one is only refused.
    EXPECT_FALSE(rig.view()->navigate({QUrl(QStringLiteral("https://ads.example/frame")), false}));
    // An aborted load that carries the stopped flag is treated as intended and leaves the read
    // running.
    WebLoadError stopped;
    stopped.domain = WebLoadError::Domain::internal;
    stopped.code = WebLoadError::abortedCode;
    stopped.stopped = true;
    rig.view()->fail(stopped);
    EXPECT_TRUE(fetch.outcomes.empty());
    WebLoadError refused;
    refused.domain = WebLoadError::Domain::connection;
    refused.code = -102;
    rig.view()->fail(refused);
    ASSERT_EQ(fetch.outcomes.size(), 1U);
    EXPECT_EQ(fetch.outcomes[0], Outcome{});
    EXPECT_TRUE(log.contains("subscriptions import: load failed (connection -102)"));
}

// The reader script starts only once, and only after a load finishes on the readable host.
TEST(SubscriptionFetcher, ASecondFinishedNavigationStartsNoSecondRead) {
    FakeFetchRig rig;
    RecordedFetch fetch(rig.environment());
    // A page off the readable host starts nothing.
    while (rig.view()->storeCookie()) {
    }
    // With the pending cookies stored by the loop above, a load committed and finished on the
    // consent host still runs no script.
    rig.view()->commit(QUrl(QStringLiteral("https://consent.youtube.com/")));
    rig.view()->finish();
    EXPECT_TRUE(rig.view()->scriptsRun().isEmpty());
    // Two full page loads produce a single script, so a repeated load finish starts no second
    // read.
    rig.loadPage();
    rig.loadPage();
    EXPECT_EQ(rig.view()->scriptsRun().size(), 1);
}

// After cancel, neither the page's late answer nor the 30 ms deadline may produce an outcome.
TEST(SubscriptionFetcher, AfterCancelNothingIsReported) {
    FakeFetchRig rig;
    RecordedFetch fetch(rig.environment(/*deadlineMs=*/30));
    rig.loadPage();
    // A guarded pointer, because the fetcher disposes of the view on a later turn and a raw
    // pointer would then dangle.
    QPointer<FakeWebView> view = rig.view();
    fetch.fetcher.cancel();
    EXPECT_FALSE(fetch.fetcher.running());
    // The view goes on a later turn; its late answer and the deadline find nothing to do.
    if (view) view->answerCall({});
    EXPECT_TRUE(waitFor([&] { return view.isNull(); }));
    EXPECT_TRUE(fetch.outcomes.empty());
}

// A script exception after one page keeps that page's picks as a partial list and logs the
// failure.
TEST(SubscriptionFetcher, AScriptErrorKeepsWhatWasRead) {
    FakeFetchRig rig;
    LogCapture log;
    RecordedFetch fetch(rig.environment());
    rig.loadPage();
    ASSERT_TRUE(rig.answer(fakeFirstPage(fakeChannelsData(0, 2, "t1"))));
    WebScriptResult thrown;
    thrown.kind = WebScriptResult::Kind::error;
    thrown.error = QStringLiteral("TypeError");
    ASSERT_TRUE(rig.view()->answerCall(thrown));
    ASSERT_EQ(fetch.outcomes.size(), 1U);
    EXPECT_EQ(fetch.outcomes[0], Outcome::list(fakePicks(0, 2), false, true));
    EXPECT_TRUE(log.contains("subscriptions import: page read failed (exception 1)"));
}

}  // namespace telvane::test
