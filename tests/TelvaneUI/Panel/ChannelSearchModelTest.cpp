// The add field's channel search against the site on the loopback, its wait
// run by the event loop.
#include "SearchSite.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "../Shell/ControllerFixture.h"
#include "TelvaneUI/AppModel/ChannelSearchModel.h"
#include "TelvaneUI/Support/QtText.h"

using namespace telvane;
using namespace telvane::test;
using telvane::testing::spinUntil;

namespace {

// Every phase the model announces, in order.
struct Phases {
    // Phase names in the order phaseChanged fired; the lambda captures this, so a Phases must stay
    // where it was built for as long as the model can emit.
    std::vector<std::string> seen;
    explicit Phases(ChannelSearchModel& model) {
        // The slot reads phaseName() when the signal comes, so each entry is the phase the model
        // has just entered.
        QObject::connect(&model, &ChannelSearchModel::phaseChanged, &model,
                         [this, &model] { seen.push_back(toStdString(model.phaseName())); });
    }
};

// Reads one role of a row as a std::string; a role that holds no string yields its string form or
// an empty string.
std::string text(const ChannelSearchModel& model, int row, int role) {
    return toStdString(model.data(model.index(row), role).toString());
}

bool followed(const ChannelSearchModel& model, int row) {
    return model.data(model.index(row), ChannelSearchModel::FollowedRole).toBool();
}

// How often a signal of the model came.
struct Count {
    // Bumped once per emission of the signal; like Phases, the lambda captures this, so a Count
    // must not move.
    int n = 0;
    template <class Signal>
    Count(ChannelSearchModel& model, Signal signal) {
        QObject::connect(&model, signal, &model, [this] { ++n; });
    }
};

// Waits for `n` searches to have ended.
bool ended(const Count& searches, int n) {
    // spinUntil runs the event loop until the count reaches n or its own limit passes; false means
    // it timed out, which is why callers wrap it in ASSERT_TRUE.
    return spinUntil([&] { return searches.n >= n; });
}

}  // namespace

TEST(ChannelSearchModel, FindsChannelsOnTheSiteAfterTheWait) {
    SearchSite site;
    ChannelSearchModel model(nullptr, ChannelSearchModel::defaultDebounce, site.search());
    // Connected before the first search so that search's end is counted.
    Count searches(model, &ChannelSearchModel::searchEnded);
    Phases phases(model);

    // The leading space is trimmed, so the site is asked for "test".
    model.search(QStringLiteral(" test"));
    // Nothing shows through the wait.
    EXPECT_EQ(model.phaseName(), "idle");
    // Through the debounce no phase is announced; the first phaseChanged comes when the request
    // goes out.
    ASSERT_TRUE(ended(searches, 1));

    EXPECT_EQ(phases.seen, (std::vector<std::string>{"searching", "found"}));
    EXPECT_EQ(site.queries(), std::vector<std::string>{"test"});
    // Eight picks come from the site's recorded answer.
    ASSERT_EQ(model.rowCount(), 8);
    EXPECT_EQ(text(model, 0, ChannelSearchModel::TitleRole), "test");
    EXPECT_EQ(text(model, 0, ChannelSearchModel::DetailRole), "@tutorialismic · 234k subscribers");
    // The initial is the title's first letter upper-cased: "test" gives "T".
    EXPECT_EQ(text(model, 0, ChannelSearchModel::InitialRole), "T");
    EXPECT_EQ(text(model, 0, ChannelSearchModel::TooltipRole), "Follow test");
    // A pick with neither handle nor count has an empty detail line.
    EXPECT_EQ(text(model, 5, ChannelSearchModel::TitleRole), "Test - Topic");
    EXPECT_EQ(text(model, 5, ChannelSearchModel::DetailRole), "");
    EXPECT_EQ(model.statusLine(), "");
    // Eight rows under a limit of four scroll, with half a row showing.
    EXPECT_EQ(model.listHeight(4), 153);
    EXPECT_TRUE(model.listScrolls(4));
    // A limit of -1 lists every row: 8 × 34 = 272.
    EXPECT_EQ(model.listHeight(-1), 272);
}

TEST(ChannelSearchModel, TheSameQueryIsNeverAskedTwiceInARow) {
    SearchSite site;
    ChannelSearchModel model(nullptr, ChannelSearchModel::defaultDebounce, site.search());
    Count searches(model, &ChannelSearchModel::searchEnded);

    // Within the wait: both texts give the same query.
    model.search(QStringLiteral("ab"));
    // "ab " trims to "ab" within the same wait, so a single request goes out.
    model.search(QStringLiteral("ab "));
    ASSERT_TRUE(ended(searches, 1));
    // Connected only now, so it sees just the phases of the searches below.
    Phases phases(model);
    // "@ab" gives the query already found, so no phase changes and the site's query list gains
    // nothing.
    model.search(QStringLiteral("@ab"));
    EXPECT_TRUE(phases.seen.empty());

    // A one-character text, a handle and a channel link reset at once and search nothing.
    for (const char* typed : {"a", "@SomeOne", "https://www.youtube.com/@SomeOne"}) {
        // "xy" leaves a query waiting, so each typed text below must reset it rather than start
        // from idle.
        model.search(QStringLiteral("xy"));
        model.search(QString::fromUtf8(typed));
        // The reset is at once, with no debounce wait before the phase goes back to idle.
        EXPECT_EQ(model.phaseName(), "idle") << typed;
        EXPECT_EQ(model.rowCount(), 0) << typed;
    }
    // Cleared, the first query is searchable again.
    model.search(QString());
    // After the empty text clears the last query, "ab" counts as new and is sent a second time.
    model.search(QStringLiteral("ab"));
    ASSERT_TRUE(ended(searches, 2));
    EXPECT_EQ(site.queries(), (std::vector<std::string>{"ab", "ab"}));
}

TEST(ChannelSearchModel, ANewQueryKeepsTheRowsUntilItsWaitEnds) {
    SearchSite site;
    ChannelSearchModel model(nullptr, ChannelSearchModel::defaultDebounce, site.search());
    Count searches(model, &ChannelSearchModel::searchEnded);
    model.search(QStringLiteral("test"));
    ASSERT_TRUE(ended(searches, 1));
    ASSERT_EQ(model.phaseName(), "found");

    Phases phases(model);
    // During the new query's wait the old rows and the "found" phase stay put.
    model.search(QStringLiteral("other"));
    EXPECT_EQ(model.phaseName(), "found");
    EXPECT_EQ(model.rowCount(), 8);
    ASSERT_TRUE(ended(searches, 2));
    // Only the new query's phases are announced, once its wait ends.
    EXPECT_EQ(phases.seen, (std::vector<std::string>{"searching", "found"}));
    EXPECT_EQ(site.queries(), (std::vector<std::string>{"test", "other"}));
}

TEST(ChannelSearchModel, AnswersTurnIntoStatusLines) {
    struct Case {
        SiteAnswer answer;
        const char* phase;
        const char* line;
    };
    // A 429 and an HTML page both read as unavailable; JSON holding no channels reads as no match.
    const Case cases[] = {
        {{429, "{}"}, "unavailable", "Search unavailable — paste a @handle or URL instead"},
        {{200, "<html>wall</html>", "text/html"}, "unavailable", "Search unavailable — paste a @handle or URL instead"},
        {{200, R"({"contents":{}})"}, "noMatch", "No channels by that name"},
    };
    for (const Case& c : cases) {
        SearchSite site;
        // Overrides the site's answer on the search path before the model is built.
        site.site.answer(kSearchPath, c.answer);
        ChannelSearchModel model(nullptr, ChannelSearchModel::defaultDebounce, site.search());
        Count searches(model, &ChannelSearchModel::searchEnded);
        model.search(QStringLiteral("lofi"));
        ASSERT_TRUE(ended(searches, 1));
        EXPECT_EQ(model.phaseName(), c.phase);
        EXPECT_EQ(toStdString(model.statusLine()), c.line);
        EXPECT_EQ(model.rowCount(), 0);
    }
}

// A search that waits at a gate the test opens, and notes a request to stop.
struct HeldSearch {
    std::mutex mutex;
    // condition_variable_any is the kind whose wait can also wake on a stop_token.
    std::condition_variable_any opened;
    bool open = false;
    std::vector<std::string> stopped;

    ChannelSearchModel::Search search() {
        return [this](const std::string& query, std::stop_token stop) -> std::optional<std::vector<ChannelPick>> {
            std::unique_lock lock(mutex);
            // Wakes when the gate opens or a stop is requested; the wait's result is not checked,
            // so a stopped search falls through.
            opened.wait(lock, stop, [this] { return open; });
            // Notes each query that was told to stop while held.
            if (stop.stop_requested()) stopped.push_back(query);
            // Every call answers one pick titled with its query, stopped or not, so only the
            // model's own check keeps a stopped answer off the list.
            return std::vector{ChannelPick("UCabcdefghijklmnopqrstuv", query, std::nullopt, std::nullopt, std::nullopt)};
        };
    }
    // open is set under the mutex and the waiters are woken after it is released, so a waiter that
    // checks open cannot miss the change.
    void release() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
};

TEST(ChannelSearchModel, ACancelledSearchNeverPublishes) {
    HeldSearch held;
    // A 1 ms debounce sends each query almost at once.
    ChannelSearchModel model(nullptr, std::chrono::milliseconds(1), held.search());
    Count searches(model, &ChannelSearchModel::searchEnded);

    // A reset while the request is out: it is told to stop and its answer is dropped.
    model.search(QStringLiteral("first"));
    // "searching" means the search function is running and held at the gate.
    ASSERT_TRUE(spinUntil([&] { return model.phaseName() == "searching"; }));
    // The reset requests a stop, which wakes the held wait through its stop_token.
    model.reset();
    // searchEnded still fires for the stopped search; this is the first end counted.
    ASSERT_TRUE(ended(searches, 1));
    EXPECT_EQ(model.phaseName(), "idle");
    EXPECT_EQ(held.stopped, std::vector<std::string>{"first"});

    // A new query while one is out: only the new one's answer shows.
    held.stopped.clear();
    model.search(QStringLiteral("second"));
    ASSERT_TRUE(spinUntil([&] { return model.phaseName() == "searching"; }));
    // "third" stops the held "second", whose end is the second one counted.
    model.search(QStringLiteral("third"));
    ASSERT_TRUE(ended(searches, 2));
    // Opening the gate lets "third" return its pick.
    held.release();
    ASSERT_TRUE(spinUntil([&] { return model.phaseName() == "found"; }));
    EXPECT_EQ(text(model, 0, ChannelSearchModel::TitleRole), "third");
    // "third" ran to its answer, so only "second" is noted as stopped.
    EXPECT_EQ(held.stopped, std::vector<std::string>{"second"});
}

TEST(ChannelSearchModel, TicksMarkPicksUntilTheNextQuery) {
    SearchSite site;
    ChannelSearchModel model(nullptr, std::chrono::milliseconds(1), site.search());
    Count searches(model, &ChannelSearchModel::searchEnded);
    // Followed under its handle in another letter case.
    model.setFollowedKeys(ChannelPick::followedKeys({FollowedChannel("TutorialIsMic")}));
    model.search(QStringLiteral("test"));
    ASSERT_TRUE(ended(searches, 1));

    EXPECT_TRUE(followed(model, 0));
    EXPECT_EQ(text(model, 0, ChannelSearchModel::TooltipRole), "Already followed");
    // A pick already followed cannot be ticked; tick gives nullopt and marks nothing.
    EXPECT_EQ(model.tick(0), std::nullopt);
    EXPECT_FALSE(followed(model, 1));

    Count marks(model, &ChannelSearchModel::dataChanged);
    // Ticking returns the pick and marks its row, with exactly one dataChanged.
    const auto ticked = model.tick(1);
    ASSERT_TRUE(ticked);
    EXPECT_EQ(ticked->channelId, toStdString(model.data(model.index(1), ChannelSearchModel::ChannelIdRole).toString()));
    EXPECT_TRUE(followed(model, 1));
    EXPECT_EQ(marks.n, 1);
    // A second tick of the same row, or a row outside 0 to 7, gives nullopt.
    EXPECT_EQ(model.tick(1), std::nullopt);
    EXPECT_EQ(model.tick(8), std::nullopt);
    EXPECT_EQ(model.tick(-1), std::nullopt);

    model.clearTicks();
    EXPECT_FALSE(followed(model, 1));
    model.tick(1);
    // A new query clears the ticks at once, before its wait ends.
    model.search(QStringLiteral("other"));
    EXPECT_FALSE(followed(model, 1));
}

// The avatar is asked for only where every picture may come from; elsewhere
// the letter stays.
TEST(ChannelSearchModel, AvatarsOnlyFromTheSitesHosts) {
    std::vector<ChannelPick> picks;
    for (const char* url : {"https://yt3.ggpht.com/good", "https://evil.example/a.png", "http://yt3.ggpht.com/plain",
                            "https://yt3.ggpht.com/broken"}) {
        // Each id ends in the pick's index, so the four ids differ.
        ChannelPick pick("UCabcdefghijklmnopqrstu" + std::to_string(picks.size()), "Name", std::nullopt, std::nullopt,
                         std::nullopt);
        pick.avatarURL = url;  // past the constructor's check
        picks.push_back(std::move(pick));
    }
    // Every search answers a copy of the four picks.
    ChannelSearchModel model(nullptr, std::chrono::milliseconds(1),
                             [picks](const std::string&, std::stop_token) { return std::optional(picks); });
    std::vector<std::string> asked;
    // The loader records each URL and answers at once; a URL ending in "broken" gets a null image.
    model.setImageLoader([&](const std::string& url, QObject*, std::function<void(QImage)> done) {
        asked.push_back(url);
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(Qt::red);
        done(url.ends_with("broken") ? QImage() : image);
    });
    Count searches(model, &ChannelSearchModel::searchEnded);
    model.search(QStringLiteral("name"));
    ASSERT_TRUE(ended(searches, 1));

    // Only https URLs on the site's picture host are asked for; the other host and the plain-http
    // one never reach the loader.
    EXPECT_EQ(asked, (std::vector<std::string>{"https://yt3.ggpht.com/good", "https://yt3.ggpht.com/broken"}));
    // Cropped to the middle square, at twice the drawn side.
    EXPECT_EQ(model.data(model.index(0), ChannelSearchModel::AvatarRole).value<QImage>().size(), QSize(48, 48));
    // Rows 1 to 3, never asked or answered with a null image, have no avatar and keep the letter
    // "N".
    for (int row = 1; row < 4; ++row) {
        EXPECT_FALSE(model.data(model.index(row), ChannelSearchModel::AvatarRole).isValid()) << row;
        EXPECT_EQ(text(model, row, ChannelSearchModel::InitialRole), "N") << row;
    }
}
