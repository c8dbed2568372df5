/*
 * Checks the small text and paging helpers used by tray cards against fixed inputs, with no live
 * data. CardStatusWord turns a stream phase, optional start time and optional schedule state into
 * a short word and a tone. StreamPager maps a picked video id to a position among a channel's
 * streams and steps through them with wrap-around. NameStyles recases channel names under a given
 * locale, and its stored and shown forms are checked separately.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/CardStatusWord.h"
#include "TelvaneCore/Tray/NameStyle.h"
#include "TelvaneCore/Tray/StreamPager.h"

using namespace telvane;

namespace {

// Fixed reference clock, passed as the "now" of every status word, so countdowns do not depend on
// the wall clock.
const Date now{700000000};

// Builds a snapshot of channel "chan" carrying only a video id. A null id gives a stream the pager
// cannot name.
LiveSnapshot stream(std::optional<std::string> id) {
    LiveSnapshot s{"chan"};
    s.videoId = std::move(id);
    return s;
}

// Ids "a", "b" and "c" sit at indices 0, 1 and 2.
const std::vector<LiveSnapshot> three{stream("a"), stream("b"), stream("c")};

}  // namespace

TEST(CardStatusWord, Words) {
    using Tone = CardStatusWord::Tone;
    struct Case {
        StreamPhase phase;
        std::optional<Date> start;
        std::optional<ScheduleState> schedule;
        CardStatusWord word;
    };
    // Worked values: 90 s ahead reads "in 1 min", late(1500) reads 25 min because 1500/60 = 25,
    // and noShow(7200) reads "2h". With no start the word is "soon". A start already past with an
    // on-time schedule reads "starting soon". Every upcoming word uses the accent tone.
    const Case cases[] = {
        {StreamPhase::live, std::nullopt, std::nullopt, {"LIVE", Tone::live}},
        {StreamPhase::ended, now, std::nullopt, {"ENDED", Tone::quiet}},
        {StreamPhase::offline, std::nullopt, std::nullopt, {"IDLE", Tone::quiet}},
        {StreamPhase::upcoming, now + 90, std::nullopt, {"in 1 min", Tone::accent}},
        {StreamPhase::upcoming, now + 90, ScheduleState::late(1500), {"late \u00B7 25 min", Tone::accent}},
        {StreamPhase::upcoming, now + 90, ScheduleState::noShow(7200), {"late \u00B7 2h", Tone::accent}},
        {StreamPhase::upcoming, std::nullopt, std::nullopt, {"soon", Tone::accent}},
        {StreamPhase::upcoming, now - 30, ScheduleState::onTime(), {"starting soon", Tone::accent}},
    };
    for (const auto& c : cases) EXPECT_EQ(CardStatusWord::of(c.phase, c.start, c.schedule, now), c.word) << c.word.word;

    // 7500 s is 2 h plus 300 s, so the countdown is "in 2h 5m", and shouted() uppercases all of
    // it.
    EXPECT_EQ(CardStatusWord::of(StreamPhase::upcoming, now + 7500, std::nullopt, now).shouted(), "IN 2H 5M");
    // shouted() uses full Unicode uppercasing, so the one letter ß becomes the two letters SS.
    EXPECT_EQ((CardStatusWord{"straße", CardStatusWord::Tone::quiet}).shouted(), "STRASSE");
}

// The arrows need at least two streams; zero and one both hide them.
TEST(StreamPager, Index) {
    EXPECT_FALSE(StreamPager::showsArrows(0));
    EXPECT_FALSE(StreamPager::showsArrows(1));
    EXPECT_TRUE(StreamPager::showsArrows(2));

    EXPECT_EQ(StreamPager::index(std::nullopt, three), 0u);
    EXPECT_EQ(StreamPager::index("c", three), 2u);
    EXPECT_EQ(StreamPager::index("zz", three), 0u);
    // With duplicate ids the first match wins, so "x" gives 1, not 2.
    EXPECT_EQ(StreamPager::index("x", {stream("y"), stream("x"), stream("x")}), 1u);
    // With no picked id, the optional fallback snapshot's id ("b") is looked up. A fallback
    // without an id gives 0, and an explicit id ("a") takes precedence over the fallback.
    EXPECT_EQ(StreamPager::index(std::nullopt, three, stream("b")), 1u);
    EXPECT_EQ(StreamPager::index(std::nullopt, three, stream(std::nullopt)), 0u);
    EXPECT_EQ(StreamPager::index("a", three, stream("b")), 0u);
}

TEST(StreamPager, Step) {
    using Id = std::optional<std::string>;
    const std::vector<LiveSnapshot> two{stream("p"), stream("q")};
    struct Case {
        Id current;
        std::vector<LiveSnapshot> streams;
        long by;
        Id next;
        const char* what;
    };
    // Steps wrap modulo the count. Unknown "zz" counts as index 0, so -1 gives index 2 ("c"). From
    // "q" (index 1 of 2), +3 gives 4 mod 2 = 0 ("p"), and from "p", -5 gives index 1 ("q").
    // Landing on a stream without an id, or having no streams, gives no id.
    const Case cases[] = {
        {"zz", three, -1, "c", "unknown id starts at 0, back wraps to the last"},
        {"zz", three, 1, "b", "unknown id forward"},
        {"q", two, 3, "p", "forward wraps"},
        {"p", two, -5, "q", "backward wraps"},
        {"b", three, 0, "b", "no step"},
        {"a", {stream("only")}, 7, "only", "one stream whatever the step"},
        {"a", {}, 1, std::nullopt, "no streams"},
        {"a", {stream("a"), stream(std::nullopt)}, 1, std::nullopt, "a stream without id"},
    };
    for (const auto& c : cases) EXPECT_EQ(StreamPager::step(c.current, c.streams, c.by), c.next) << c.what;

    // The fallback "b" is index 1, so +1 lands on "c". With no streams there is nothing to land
    // on, and an explicit "a" overrides the fallback.
    EXPECT_EQ(StreamPager::step(std::nullopt, three, 1, stream("b")), "c");
    EXPECT_EQ(StreamPager::step(std::nullopt, {}, 1, stream("b")), std::nullopt);
    EXPECT_EQ(StreamPager::step("a", three, 1, stream("b")), "b");
}

TEST(NameStyle, Apply) {
    struct Case {
        NameStyle style;
        const char* name;
        const char* shown;
        const char* what;
    };
    // Title case treats an all-caps name as shouting and recases its words, except a word mixing
    // letters and digits such as R2D2. In a mixed-case name, words that already hold capitals are
    // kept. Leading signs, repeated spaces and letterless text stay as they are.
    const Case cases[] = {
        {NameStyle::asWritten, "mIxEd nAme", "mIxEd nAme", "as written"},
        {NameStyle::uppercase, "Ångström tv", "ÅNGSTRÖM TV", "upper"},
        {NameStyle::lowercase, "BBC News", "bbc news", "lower"},
        {NameStyle::titleCase, "lofi girl radio", "Lofi Girl Radio", "lowercase words"},
        {NameStyle::titleCase, "NASA TV 24/7 LIVE", "Nasa Tv 24/7 Live", "shouting, digits kept"},
        {NameStyle::titleCase, "R2D2 FAN CLUB", "R2D2 Fan Club", "shouting word with a digit"},
        {NameStyle::titleCase, "my iPhone and BBC news", "My iPhone And BBC News", "mixed keeps mixed words"},
        {NameStyle::titleCase, "(live) music", "(Live) Music", "sign before the first letter"},
        {NameStyle::titleCase, "two  spaces ", "Two  Spaces ", "spaces kept"},
        {NameStyle::titleCase, "123 - 456!", "123 - 456!", "no letters"},
        {NameStyle::titleCase, "élan vital", "Élan Vital", "accented first letter"},
    };
    for (const auto& c : cases) EXPECT_EQ(NameStyles::apply(c.style, c.name, "en_US"), c.shown) << c.what;

    // The locale decides the casing of i.
    EXPECT_EQ(NameStyles::apply(NameStyle::uppercase, "istanbul", "tr_TR"), "\u0130STANBUL");
    // The tr_TR locale capitalises i to a different letter than en_US does, in title case as well
    // as in uppercase.
    EXPECT_EQ(NameStyles::apply(NameStyle::titleCase, "istanbul", "tr_TR"), "\u0130stanbul");
    EXPECT_EQ(NameStyles::apply(NameStyle::titleCase, "ISTANBUL", "en_US"), "Istanbul");
}

// Stored text is the case identifier, not the shown title, so "Title Case" does not parse. The
// shown titles follow the order of allCases.
TEST(NameStyle, StoredForm) {
    EXPECT_EQ(enumFromText<NameStyle>("Title Case"), std::nullopt);
    EXPECT_EQ(enumFromText<NameStyle>("titleCase"), NameStyle::titleCase);
    EXPECT_EQ(NameStyles::defaultStyle, NameStyle::asWritten);
    const std::vector<std::string_view> titles{"As written", "Title Case", "UPPERCASE", "lowercase"};
    std::vector<std::string_view> got;
    for (auto style : allCases<NameStyle>()) got.push_back(NameStyles::title(style));
    EXPECT_EQ(got, titles);
}
