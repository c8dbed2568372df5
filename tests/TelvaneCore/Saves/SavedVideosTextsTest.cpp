/*
 * Checks the texts of the saved-videos list: the summary above it, each row's detail line, the
 * trash and undo labels, the empty-list message and the footer. Rows made by row() feed summary
 * and detail. detail takes a DayMonthFormat, so the locale and time zone decide how, and on which
 * day, the saved date shows. The footer test ties folderFooter to SaveSweep::watchedRule, so the
 * list and the sweep state one rule.
 */
#include "TelvaneCore/Saves/SavedVideosTexts.h"

#include <gtest/gtest.h>

#include "TelvaneCore/Saves/SaveSweep.h"

namespace telvane {
namespace {

using SavedFiles::Row;

// All rows share the path pattern, title and saved instant; only channel, size and watched date
// vary.
Row row(std::string channel, std::int64_t bytes, std::optional<Date> watchedAt) {
    Row r;
    r.path = "/d/" + channel + "/x [Kq4-Zt8_wRm].mp4";
    r.title = "x";
    r.channel = std::move(channel);
    r.sizeBytes = bytes;
    // This instant is late in the UTC day, so Tokyo's offset moves the saved day one later.
    r.savedAt = Date::fromUnix(1765569600);  // 12 December 2025, 20:00 UTC
    r.watchedAt = watchedAt;
    return r;
}

TEST(SavedVideosTexts, SummaryCountsFilesBytesAndWatched) {
    const auto watched = std::optional<Date>(Date{1});
    // "file" is singular only for a count of one. Bytes are summed before labelling: 600000 +
    // 700000 + 1000 = 1301000 gives "1.3 MB". Watched counts rows with a watchedAt, whatever their
    // channel.
    const std::vector<std::pair<std::vector<Row>, std::string>> cases = {
        {{}, "0 files · 0 KB · 0 watched"},
        {{row("A", 532000, std::nullopt)}, "1 file · 532 KB · 0 watched"},
        {{row("A", 600000, watched), row("B", 700000, std::nullopt), row("", 1000, watched)},
         "3 files · 1.3 MB · 2 watched"},
    };
    for (const auto& [rows, summary] : cases) EXPECT_EQ(SavedVideosTexts::summary(rows), summary) << summary;
}

TEST(SavedVideosTexts, DetailLeavesOutWhatTheRowLacks) {
    const DayMonthFormat english("en_US", "UTC");
    const DayMonthFormat german("de_DE", "UTC");
    const DayMonthFormat tokyo("en_US", "Asia/Tokyo");
    struct Case {
        std::string name;
        Row row;
        const DayMonthFormat& format;
        std::string detail;
    };
    // The channel is left out when empty, and "watched" is added only when watchedAt is set; 2000
    // bytes gives "2 KB".
    const std::vector<Case> cases = {
        {"in an uploader folder", row("Chan", 532000, std::nullopt), english, "Chan · 532 KB · saved Dec 12"},
        {"directly in the folder, watched", row("", 2000, Date{1}), english, "2 KB · saved Dec 12 · watched"},
        {"the locale's order", row("Chan", 1000, std::nullopt), german, "Chan · 1 KB · saved 12. Dez."},
        {"the time zone's day", row("", 1000, std::nullopt), tokyo, "1 KB · saved Dec 13"},
    };
    for (const auto& c : cases) EXPECT_EQ(SavedVideosTexts::detail(c.row, c.format), c.detail) << c.name;
}

TEST(SavedVideosTexts, ButtonsAndOffers) {
    EXPECT_EQ(SavedVideosTexts::undoLabel("Talk"), "Moved “Talk” to the Trash");
    // The first argument switches the button from its plain label to a confirming question that
    // names the count.
    EXPECT_EQ(SavedVideosTexts::trashWatchedLabel(false, 3), "Trash Watched");
    EXPECT_EQ(SavedVideosTexts::trashWatchedLabel(true, 3), "Move 3 to Trash?");
    // A build without a save button promises none.
    EXPECT_EQ(SavedVideosTexts::emptyList(true), "Nothing saved yet — press Save on a card and the file lands here.");
    // Without the save button, the text must not tell the user to press Save.
    EXPECT_EQ(SavedVideosTexts::emptyList(false).find("press Save"), std::string::npos);
}

// The hourly sweep says what it does at the days set, in the window and the pane alike.
TEST(SavedVideosTexts, TheFooterSaysWhenWatchedSavesGo) {
    // Zero or fewer days means watched saves are kept. One day reads "a day", and other counts
    // keep the number. The footer is the sweep's rule plus the settings pointer, so the two cannot
    // drift apart.
    const struct {
        long days;
        const char* rule;
    } cases[] = {
        {7, "Every hour, watched saves go to the Trash 7 days after you ticked them off."},
        {1, "Every hour, watched saves go to the Trash a day after you ticked them off."},
        {365, "Every hour, watched saves go to the Trash 365 days after you ticked them off."},
        {0, "Watched saves stay until you move them to the Trash."},
        {-2, "Watched saves stay until you move them to the Trash."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveSweep::watchedRule(c.days), c.rule) << c.days;
        EXPECT_EQ(SavedVideosTexts::folderFooter(c.days),
                  std::string(c.rule) + " Settings › Player › Saves Settings… sets the days.");
    }
}

}  // namespace
}  // namespace telvane
