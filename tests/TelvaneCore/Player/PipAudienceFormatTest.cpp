#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "TelvaneCore/Player/PipAudienceFormat.h"
#include "TelvaneCore/Player/PipChromeBar.h"
#include "TelvaneCore/Support/Text.h"

using namespace telvane;

// A fit as a failure's message reads it.
namespace telvane::PipAudienceFormat {
inline void PrintTo(const Fit& f, std::ostream* out) {
    *out << (f.label ? "\"" + f.label->text + "\"" + (f.label->symbol ? " with " + *f.label->symbol : "") : "no label")
         << (f.showsRightRules ? ", rules" : ", no rules") << ", handle " << f.handleRoom << ", title " << f.titleRoom;
}
}  // namespace telvane::PipAudienceFormat
// The directives below stay within this file when its folder compiles as one unit.
namespace pip_audience_format_test {
using namespace telvane::PipAudienceFormat;

TEST(PipAudience, UpdatedKeepsWhatAReadingDoesNotSay) {
    const PipAudience old{10, "1.2M", 5};
    EXPECT_EQ(old.updated(AudienceReading{}), old);
    EXPECT_EQ(old.updated(AudienceReading{AudienceReading::Viewers::notLive(), std::nullopt, std::nullopt}),
              (PipAudience{std::nullopt, "1.2M", 5}));
    EXPECT_EQ(old.updated(AudienceReading{AudienceReading::Viewers::watching(42), "2M", 7}),
              (PipAudience{42, "2M", 7}));
    EXPECT_TRUE(PipAudience{}.isEmpty());
}

TEST(PipAudience, RefreshTiming) {
    const Date now{1000};
    EXPECT_EQ(PipAudience::secondsUntilRefresh(std::nullopt, now, 15), 0);
    EXPECT_EQ(PipAudience::secondsUntilRefresh(now - 20, now, 15), 0);
    EXPECT_EQ(PipAudience::secondsUntilRefresh(now - 5, now, 15), 10);
    const std::pair<double, double> units[] = {{0.5, 15}, {2, 17.25}, {-1, 12.75}, {0, 12.75}, {1, 17.25}};
    for (const auto& [unit, seconds] : units)
        EXPECT_DOUBLE_EQ(PipAudience::jitteredRefreshSeconds(unit), seconds) << unit;
    EXPECT_DOUBLE_EQ(PipAudience::jitteredRefreshSeconds(std::nan("")), 12.75);
}

TEST(PipAudienceFormat, Numbers) {
    EXPECT_EQ(grouped(1234567), "1,234,567");
    EXPECT_EQ(grouped(999), "999");
    EXPECT_EQ(grouped(-1234), "-1,234");
    const std::pair<std::int64_t, const char*> cases[] = {
        {999, "999"},     {1000, "1K"},      {1005, "1K"},       {1050, "1.05K"},  {1234, "1.23K"},
        {1500, "1.5K"},   {1999, "1.99K"},   {12345, "12.3K"},   {99999, "99.9K"}, {123456, "123K"},
        {999999, "999K"}, {2500000, "2.5M"}, {1000000000, "1B"}, {-5, "-5"},       {INT64_MAX, "9223372036B"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(shortCount(n), text) << n;
}

TEST(PipAudienceFormat, Texts) {
    EXPECT_EQ(full(PipAudience{}), std::nullopt);
    EXPECT_EQ(compact(PipAudience{}), std::nullopt);
    EXPECT_EQ(single(PipAudience{}), std::nullopt);
    EXPECT_EQ(full(PipAudience{std::nullopt, std::nullopt, 1}), "1 like");
    EXPECT_EQ(full(PipAudience{std::nullopt, std::nullopt, 0}), "0 likes");
    EXPECT_EQ(full(PipAudience{std::nullopt, std::nullopt, 2}), "2 likes");
    EXPECT_EQ(compact(PipAudience{std::nullopt, "3K", 9}), "3K subs");
    EXPECT_EQ(compact(PipAudience{1500, std::nullopt, 9}), "1.5K watching");
    EXPECT_EQ(single(PipAudience{std::nullopt, "3K", std::nullopt}), (PipAudienceLabel{"3K", "person.2.fill"}));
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
    const auto need = [&](const PipAudienceLabel& label, double keep) { return fixed + width(label) + 18 + keep; };
    const PipAudienceLabel fullLabel{fullText, std::nullopt}, noLikesLabel{noLikes, std::nullopt},
        compactLabel{compactText, std::nullopt}, singleLabel{"1.23K", "eye"};

    struct Case {
        double bar;
        std::optional<PipAudienceLabel> label;
    };
    const Case cases[] = {
        {need(fullLabel, 160), fullLabel},           {need(fullLabel, 160) - 1, noLikesLabel},
        {need(noLikesLabel, 160) - 1, compactLabel}, {need(compactLabel, 30) - 1, singleLabel},
        {need(singleLabel, 30) - 1, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(fit(audience, c.bar, false, false).label, c.label) << c.bar;

    // Rules on the right need the larger of the kept room and 100 besides the label.
    const double bar = need(fullLabel, 160) + 100;
    EXPECT_EQ(fit(audience, bar, false, false).showsRightRules, 160 <= bar - ruled - (width(fullLabel) + 18));
    EXPECT_TRUE(fit(PipAudience{}, ruled + 100, false, false).showsRightRules);
    EXPECT_FALSE(fit(PipAudience{}, ruled + 99, false, false).showsRightRules);
    EXPECT_EQ(fit(PipAudience{}, 1000, false, false).label, std::nullopt);
}

// Fonts of 7 points a character, a grip and "PiP" of 40 together, a symbol of 14.
Measure sevenPerCharacter() {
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
        {"narrower still: half each", 300, longTitle, {std::nullopt, false, 32, 32}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fit(audience, c.bar, false, false, handle, c.title, sevenPerCharacter()), c.expected) << c.name;
    }
}

// From the default player's width up.
TEST(PipAudienceFormat, TheDrawnFitNeverGivesAwayMoreThanTheBarHas) {
    const Measure measure = sevenPerCharacter();
    const std::string handle = "@a-rather-long-channel-handle";
    const std::string title = "A very long stream title that cannot possibly fit in the bar at any width";
    for (const PipAudience& audience :
         {PipAudience{}, PipAudience{12345, "1.2M", 678}, PipAudience{7, std::nullopt, 1}}) {
        for (const bool seen : {false, true}) {
            for (double bar = 400; bar <= 1400; bar += 7) {
                const Fit f = fit(audience, bar, seen, seen, handle, title, measure);
                const double fixed = PipChromeBar::fixedWidth(seen, seen, f.showsRightRules, measure.glyphs);
                const double label = f.label ? measure.text(f.label->text, BarText::audience) +
                                                   (f.label->symbol ? measure.symbol : 0) + PipChromeBar::ruleSpan
                                             : 0;
                EXPECT_LE(fixed + label + f.handleRoom + f.titleRoom, bar + 1e-9) << bar;
                if (f.label) {
                    EXPECT_GE(f.titleRoom, std::min(7.0 * 73, label - PipChromeBar::ruleSpan)) << "the title's share";
                }
            }
        }
    }
}

}  // namespace pip_audience_format_test
