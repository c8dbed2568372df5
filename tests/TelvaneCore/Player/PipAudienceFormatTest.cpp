/*
 * Checks how audience counts (viewers, subscribers, likes) are merged, refreshed, formatted and
 * fitted into the PiP bar. The counts are folded into a PipAudience by updated. They are turned
 * into number text by grouped and shortCount, and into labels by full, compact and single. fit
 * then shares the bar's width among the fixed parts, the audience label, the right-hand rules, the
 * handle and the title. The drawn-fit tests pass a Measure of text widths, so every expected room
 * can be traced by hand in points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "TelvaneCore/Player/PipAudienceFormat.h"
#include "TelvaneCore/Player/PipChromeBar.h"
#include "TelvaneCore/Support/Text.h"

using namespace telvane;

// A fit as a failure's message reads it.
namespace telvane::PipAudienceFormat {
// Because it sits in Fit's own namespace, gtest finds this PrintTo by argument-dependent lookup,
// so a failed comparison prints a readable fit instead of raw bytes.
inline void PrintTo(const Fit& f, std::ostream* out) {
    *out << (f.label ? "\"" + f.label->text + "\"" + (f.label->symbol ? " with " + *f.label->symbol : "") : "no label")
         << (f.showsRightRules ? ", rules" : ", no rules") << ", handle " << f.handleRoom << ", title " << f.titleRoom
         << (f.showsPip ? "" : ", no PiP") << (f.showsHandle ? "" : ", no handle")
         << (f.showsTitle ? "" : ", no title");
}
}  // namespace telvane::PipAudienceFormat
// The directives below stay within this file when its folder compiles as one unit.
namespace pip_audience_format_test {
using namespace telvane::PipAudienceFormat;

TEST(PipAudience, UpdatedKeepsWhatAReadingDoesNotSay) {
    const PipAudience old{10, "1.2M", 5};
    // An empty reading changes nothing. Any field the reading leaves unset keeps its old value.
    EXPECT_EQ(old.updated(AudienceReading{}), old);
    // notLive clears the viewer count, while the unset subscribers and likes stay as they were.
    EXPECT_EQ(old.updated(AudienceReading{AudienceReading::Viewers::notLive(), std::nullopt, std::nullopt}),
              (PipAudience{std::nullopt, "1.2M", 5}));
    EXPECT_EQ(old.updated(AudienceReading{AudienceReading::Viewers::watching(42), "2M", 7}),
              (PipAudience{42, "2M", 7}));
    EXPECT_TRUE(PipAudience{}.isEmpty());
}

TEST(PipAudience, RefreshTiming) {
    const Date now{1000};
    // With no previous refresh, one is due at once.
    EXPECT_EQ(PipAudience::secondsUntilRefresh(std::nullopt, now, 15), 0);
    // Twenty seconds after a fifteen-second interval gives 0, not a negative wait.
    EXPECT_EQ(PipAudience::secondsUntilRefresh(now - 20, now, 15), 0);
    EXPECT_EQ(PipAudience::secondsUntilRefresh(now - 5, now, 15), 10);
    // The jittered interval runs linearly from 12.75 to 17.25 seconds (15 ± 2.25) over a unit in
    // [0, 1]. Units outside that range clamp, so 2 gives 17.25 and -1 gives 12.75.
    const std::pair<double, double> units[] = {{0.5, 15}, {2, 17.25}, {-1, 12.75}, {0, 12.75}, {1, 17.25}};
    for (const auto& [unit, seconds] : units)
        EXPECT_DOUBLE_EQ(PipAudience::jitteredRefreshSeconds(unit), seconds) << unit;
    // NaN is treated like a unit of 0.
    EXPECT_DOUBLE_EQ(PipAudience::jitteredRefreshSeconds(std::nan("")), 12.75);
}

TEST(PipAudienceFormat, Numbers) {
    EXPECT_EQ(grouped(1234567), "1,234,567");
    EXPECT_EQ(grouped(999), "999");
    // The sign is kept ahead of the grouped digits.
    EXPECT_EQ(grouped(-1234), "-1,234");
    // Three significant digits, truncated rather than rounded (1999 gives "1.99K", 999999 gives
    // "999K"), with trailing zeros dropped (1005 gives "1K"). B is the largest unit, so INT64_MAX
    // is shown in whole billions.
    const std::pair<std::int64_t, const char*> cases[] = {
        {999, "999"},     {1000, "1K"},      {1005, "1K"},       {1050, "1.05K"},  {1234, "1.23K"},
        {1500, "1.5K"},   {1999, "1.99K"},   {12345, "12.3K"},   {99999, "99.9K"}, {123456, "123K"},
        {999999, "999K"}, {2500000, "2.5M"}, {1000000000, "1B"}, {-5, "-5"},       {INT64_MAX, "9223372036B"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(shortCount(n), text) << n;
}

TEST(PipAudienceFormat, Texts) {
    // An audience with nothing known gives no text in any form.
    EXPECT_EQ(full(PipAudience{}), std::nullopt);
    EXPECT_EQ(compact(PipAudience{}), std::nullopt);
    EXPECT_EQ(single(PipAudience{}), std::nullopt);
    // Only a count of exactly one is singular; zero is plural.
    EXPECT_EQ(full(PipAudience{std::nullopt, std::nullopt, 1}), "1 like");
    EXPECT_EQ(full(PipAudience{std::nullopt, std::nullopt, 0}), "0 likes");
    EXPECT_EQ(full(PipAudience{std::nullopt, std::nullopt, 2}), "2 likes");
    // The compact form leaves likes out and shows subscribers when there is no viewer count.
    EXPECT_EQ(compact(PipAudience{std::nullopt, "3K", 9}), "3K subs");
    EXPECT_EQ(compact(PipAudience{1500, std::nullopt, 9}), "1.5K watching");
    // A subscriber-only single label carries the "person.2.fill" symbol.
    EXPECT_EQ(single(PipAudience{std::nullopt, "3K", std::nullopt}), (PipAudienceLabel{"3K", "person.2.fill"}));
    // Width is estimated at 6.3 per grapheme plus 12 for a symbol. "a · b" counts as five, the
    // middle dot being one.
    EXPECT_DOUBLE_EQ(width(PipAudienceLabel{"1.23K", "eye"}), 5 * 6.3 + 12);
    EXPECT_DOUBLE_EQ(width(PipAudienceLabel{"a \u00B7 b", std::nullopt}), 5 * 6.3);
}

TEST(PipAudienceFormat, FitPicksTheLongestThatFits) {
    const PipAudience audience{1234, "1.2M", 56};
    const std::string fullText = "1,234 watching \u00B7 56 likes \u00B7 1.2M subscribers";
    const std::string noLikes = "1,234 watching \u00B7 1.2M subscribers";
    const std::string compactText = "1.23K \u00B7 1.2M";
    const double fixed = PipChromeBar::fixedWidth(false, false, false);  // 226
    const double ruled = PipChromeBar::fixedWidth(false, false, true);   // 262
    ASSERT_EQ(fixed, 226);
    ASSERT_EQ(PipChromeBar::fixedWidth(true, true, true), 342);
    // The bar must hold the fixed parts, the label, 18 more and the room kept for the title: 160
    // for the long forms and 30 for compact and single.
    const auto need = [&](const PipAudienceLabel& label, double keep) { return fixed + width(label) + 18 + keep; };
    const PipAudienceLabel fullLabel{fullText, std::nullopt}, noLikesLabel{noLikes, std::nullopt},
        compactLabel{compactText, std::nullopt}, singleLabel{"1.23K", "eye"};

    struct Case {
        double bar;
        std::optional<PipAudienceLabel> label;
    };
    // One point below each form's need steps down to the next shorter form: full, then full
    // without likes, then compact, then single, then none.
    const Case cases[] = {
        {need(fullLabel, 160), fullLabel},           {need(fullLabel, 160) - 1, noLikesLabel},
        {need(noLikesLabel, 160) - 1, compactLabel}, {need(compactLabel, 30) - 1, singleLabel},
        {need(singleLabel, 30) - 1, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(fit(audience, c.bar, false, false).label, c.label) << c.bar;

    // Rules on the right need the larger of the kept room and 100 besides the label.
    const double bar = need(fullLabel, 160) + 100;
    // The rules are shown only when 160 remain after the ruled fixed width and the label with its
    // 18.
    EXPECT_EQ(fit(audience, bar, false, false).showsRightRules, 160 <= bar - ruled - (width(fullLabel) + 18));
    // With no label, the rules need exactly 100 beyond the ruled width. At 99 they drop out.
    EXPECT_TRUE(fit(PipAudience{}, ruled + 100, false, false).showsRightRules);
    EXPECT_FALSE(fit(PipAudience{}, ruled + 99, false, false).showsRightRules);
    // Even a wide bar shows no label for an empty audience.
    EXPECT_EQ(fit(PipAudience{}, 1000, false, false).label, std::nullopt);
}

// Fonts of 7 points a character, a grip and "PiP" of 40 together, a symbol of 14.
Measure sevenPerCharacter() {
    // Width is counted in graphemes, so the em dash and middle dot each cost 7.
    return {[](std::string_view text, BarText) { return 7.0 * static_cast<double>(text::graphemeCount(text)); }, 40,
            14};
}

TEST(PipAudienceFormat, TheDrawnFitGivesTheTitleItsShare) {
    const PipAudience audience{12345, "1.2M", 678};
    const std::string handle = "@alphachannel";                           // 91
    const std::string longTitle = "Morning show — live from the studio";  // 245
    const PipAudienceLabel compactLabel{"12.3K \u00B7 1.2M", std::nullopt};
    const PipAudienceLabel fullLabel{"12,345 watching \u00B7 678 likes \u00B7 1.2M subscribers", std::nullopt};
    // Without seen or picker: paddings 24, glyphs 40, spacer 8, three rules and five buttons = 236; two more rules 36.
    struct Case {
        const char* name;
        double bar;
        std::string title;
        Fit expected;
    };
    // At 772 the title keeps 772 − 236 − 102 (compact 84 plus 18) − 36 − 91 = 307. At 300, 64
    // remain, less than the 84 two five-character cuts would need (42 each), so the title goes and
    // the handle gets 64 + 18 = 82.
    const Case cases[] = {
        {"772: the long forms would leave the title less than they take; the compact one and the rules fit",
         772,
         longTitle,
         {compactLabel, true, 91, 772 - 236 - 102 - 36 - 91}},
        {"560: the compact form, the title cut but keeping as much as the label, the handle whole within half",
         560,
         longTitle,
         {compactLabel, false, 91, 560 - 236 - 102 - 91}},
        {"400: no audience: even the single one would leave the title less; handle and title halve the room",
         400,
         longTitle,
         {std::nullopt, false, (400 - 236) / 2.0, (400 - 236) / 2.0}},
        {"a short title leaves the room to the whole audience",
         772,
         "Live",
         {fullLabel, true, 91, 772 - 236 - 340 - 36 - 91}},
        {"narrower still: no room for both cut to five characters, so the title goes and the handle gets its rule",
         300,
         longTitle,
         {std::nullopt, false, 82, 0, true, true, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fit(audience, c.bar, false, false, handle, c.title, sevenPerCharacter()), c.expected) << c.name;
    }
}

// Fonts as the bar's: 7 points a character, but 13 for "@" and 15 for the
// ellipsis; a grip and "PiP" of 40 together, a symbol of 14.
Measure likeTheBar() {
    // Each grapheme is isolated as the difference between successive prefixes. "@" costs 13, the
    // ellipsis 15 and anything else 7, so "@alphachannel" is 13 + 12 × 7 = 97.
    return {[](std::string_view text, BarText) {
                double width = 0;
                for (std::size_t i = 1; i <= text::graphemeCount(text); ++i) {
                    const std::string one =
                        text::graphemePrefix(text, i).substr(text::graphemePrefix(text, i - 1).size());
                    width += one == "@" ? 13 : one == ellipsis ? 15 : 7;
                }
                return width;
            },
            40, 14};
}

// From the least player's width up: what fits whole shows whole, a cut text
// keeps its first five characters and the ellipsis, and where both cannot,
// the title gives way to the handle, then the handle to the bar's fixed
// parts, and where even those overrun the bar, "PiP" goes.
TEST(PipAudienceFormat, TheDrawnFitAtEveryWidthFromTheLeast) {
    const PipAudience audience{12345, "1.2M", 678};
    const std::string handle = "@alphachannel";                              // 97, cut "@alph…" 56
    const std::string longTitle = "Morning show — live from the studio";     // 245, cut "Morni…" 50
    const PipAudienceLabel compactLabel{"12.3K \u00B7 1.2M", std::nullopt};  // 84
    const PipAudienceLabel singleLabel{"12.3K", "eye"};                      // 49
    // Plain: paddings 24, glyphs 40, spacer 8, three rules and five buttons = 236, ruled 36 more.
    // With seen and the picker: four rules and seven buttons = 298, ruled 54 more.
    struct Case {
        const char* name;
        double bar;
        bool extras;
        Fit expected;
    };
    // This builds the expected fit with the title hidden and, on request, the handle and "PiP"
    // hidden too.
    const auto without = [](Fit f, bool handleToo, bool pipToo = false) {
        f.showsTitle = false;
        f.showsHandle = !handleToo;
        f.showsPip = !pipToo;
        return f;
    };
    // Traced for 344: 108 remain, and half is 54, below the handle's least of 56 ("@alph…" = 13 +
    // 28 + 15). So the handle gets 56 and the title the other 52. For 340 with extras: 42 remain,
    // plus the title's 18 gives 60, which is at least 56, so the handle alone stays.
    const Case cases[] = {
        {"280: 44 left, not both leasts (106): the title goes, its rule's 18 to the handle", 280, false,
         without({std::nullopt, false, 62, 0}, false)},
        {"320: 84, the title gone, the handle whole", 320, false, without({std::nullopt, false, 97, 0}, false)},
        {"344: 108, half each would cut the handle below its least", 344, false, {std::nullopt, false, 56, 52}},
        {"400: 164, half each", 400, false, {std::nullopt, false, 82, 82}},
        {"560: the compact audience, the handle whole", 560, false, {compactLabel, false, 97, 560 - 236 - 102 - 97}},
        {"772: the compact audience and the rules", 772, false, {compactLabel, true, 97, 772 - 236 - 102 - 36 - 97}},
        {"280 with seen and the picker: the fixed parts overrun by 18; both texts go", 280, true,
         without({std::nullopt, false, 0, 0}, true)},
        {"330 with seen and the picker: 32 left, 50 with the title's rule: the handle goes too", 330, true,
         without({std::nullopt, false, 0, 0}, true)},
        {"340 with seen and the picker: 42 left, the handle alone gets 60", 340, true,
         without({std::nullopt, false, 60, 0}, false)},
        {"400 with seen and the picker: 102, the title gone, the handle whole", 400, true,
         without({std::nullopt, false, 97, 0}, false)},
        {"406 with seen and the picker: 108, the title keeps what the handle's least leaves",
         406,
         true,
         {std::nullopt, false, 56, 52}},
        {"560 with seen and the picker: the single audience, the handle whole",
         560,
         true,
         {singleLabel, false, 97, 560 - 298 - 67 - 97}},
        {"772 with seen and the picker: the compact audience and the rules",
         772,
         true,
         {compactLabel, true, 97, 772 - 298 - 102 - 54 - 97}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fit(audience, c.bar, c.extras, c.extras, handle, longTitle, likeTheBar()), c.expected) << c.name;
    }
    // Short texts: whole where both fit the least bar's 44, else the title goes.
    EXPECT_EQ(fit(audience, 280, false, false, "@al", "Hi", likeTheBar()), (Fit{std::nullopt, false, 27, 17}));
    EXPECT_EQ(fit(audience, 280, false, false, "@al", "Live", likeTheBar()),
              without({std::nullopt, false, 27, 0}, false))
        << "the handle (27) and the title (28), both whole, would need 55";
    // Large fonts, the grip and "PiP" 80: with seen and the picker the fixed
    // parts overrun the least bar by 58, 22 after both texts' rules.
    Measure large = likeTheBar();
    // Forty more points of glyphs put the extras' fixed parts at 338, 58 over 280. Both texts'
    // rules (36) still leave it 22 over, so "PiP" goes.
    large.glyphs = 80;
    EXPECT_EQ(fit(audience, 280, true, true, handle, longTitle, large),
              without({std::nullopt, false, 0, 0}, true, true));
    EXPECT_EQ(fit(audience, 280, false, false, handle, longTitle, large), without({std::nullopt, false, 0, 0}, true))
        << "4 left, 40 with both texts' rules: \"PiP\" stays";
}

// From the least player's width up.
TEST(PipAudienceFormat, TheDrawnFitNeverGivesAwayMoreThanTheBarHas) {
    // The sweep runs from 280 to 1400 in steps of 7, with three audiences, with and without
    // extras, under both measures.
    const std::string handle = "@a-rather-long-channel-handle";
    const std::string title = "A very long stream title that cannot possibly fit in the bar at any width";
    for (const Measure& measure : {sevenPerCharacter(), likeTheBar()}) {
        const double handleLeast = measure.text("@a-ra\u2026", BarText::handle);
        const double titleLeast = measure.text("A ver\u2026", BarText::title);
        for (const PipAudience& audience :
             {PipAudience{}, PipAudience{12345, "1.2M", 678}, PipAudience{7, std::nullopt, 1}}) {
            for (const bool seen : {false, true}) {
                for (double bar = 280; bar <= 1400; bar += 7) {
                    const Fit f = fit(audience, bar, seen, seen, handle, title, measure);
                    const double dropped = (f.showsHandle ? 0 : 1) + (f.showsTitle ? 0 : 1);
                    // Each hidden text gives its rule's span back out of the fixed width.
                    const double fixed = PipChromeBar::fixedWidth(seen, seen, f.showsRightRules, measure.glyphs) -
                                         dropped * PipChromeBar::ruleSpan;
                    const double label = f.label ? measure.text(f.label->text, BarText::audience) +
                                                       (f.label->symbol ? measure.symbol : 0) + PipChromeBar::ruleSpan
                                                 : 0;
                    // The 1e-9 allows for rounding in the floating sum.
                    EXPECT_LE(fixed + label + f.handleRoom + f.titleRoom, bar + 1e-9) << bar;
                    if (f.label) {
                        // With a label shown, the title keeps at least the label's text width,
                        // capped at 7 × 73.
                        EXPECT_GE(f.titleRoom, std::min(7.0 * 73, label - PipChromeBar::ruleSpan))
                            << "the title's share";
                    }
                    // A shown text keeps its first five characters and the ellipsis.
                    if (f.showsHandle) {
                        EXPECT_GE(f.handleRoom, handleLeast) << bar;
                    }
                    if (f.showsTitle) {
                        EXPECT_GE(f.titleRoom, titleLeast) << bar;
                    }
                    // The handle is never hidden while the title still shows.
                    EXPECT_TRUE(f.showsHandle || !f.showsTitle) << "the title goes first";
                    EXPECT_TRUE(f.showsPip) << "the texts' rules leave room for it from the least bar up";
                }
            }
        }
    }
}

}  // namespace pip_audience_format_test
