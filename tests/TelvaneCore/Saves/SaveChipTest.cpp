/*
 * Checks SaveChip, which turns a save's state into the chip's icon name, help text and drawn
 * progress. It also checks the helpers behind that text: the running help, the clamped progress,
 * the one-line failure reason and the saved note. Each test compares a table of inputs with
 * expected outputs in a loop, naming the row on failure.
 */
#include "TelvaneCore/Saves/SaveChip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
namespace telvane {
namespace {

const std::string savedHelp = "Saved on this computer — click to save it again";

// When enabled is false, the live look wins over every state and over a local copy. When enabled
// is true, a finished save and an idle one with a local copy share the saved look, and a failure
// reason is put on one line before the click hint.
TEST(SaveChip, LookForEachStateOfASave) {
    struct Case {
        std::string name;
        DownloadState state;
        bool hasLocalCopy;
        bool enabled;
        SaveChipLook look;
    };
    const std::string liveHelp = "Downloads work on uploads, not live streams";
    const std::vector<Case> cases = {
        {"live, idle", DownloadState::idle(), false, false, {"arrow.down.circle", liveHelp, std::nullopt}},
        {"live while running", DownloadState::running(0.4), true, false, {"arrow.down.circle", liveHelp, std::nullopt}},
        {"live, failed", DownloadState::failed("x"), false, false, {"arrow.down.circle", liveHelp, std::nullopt}},
        {"running at a half",
         DownloadState::running(0.5),
         false,
         true,
         {"circle.dotted", "Saving with yt-dlp — 50%", 0.5}},
        {"running, no progress yet",
         DownloadState::running(),
         false,
         true,
         {"circle.dotted", "Saving with yt-dlp…", std::nullopt}},
        {"finished",
         DownloadState::finished("/d/a.mp4"),
         false,
         true,
         {"arrow.down.circle.fill", savedHelp, std::nullopt}},
        {"failed",
         DownloadState::failed("ERROR: gone\n  for good"),
         false,
         true,
         {"exclamationmark.circle", "Save failed — ERROR: gone for good. Click to try again.", std::nullopt}},
        {"idle with a copy looks saved",
         DownloadState::idle(),
         true,
         true,
         {"arrow.down.circle.fill", savedHelp, std::nullopt}},
        {"idle without a copy",
         DownloadState::idle(),
         false,
         true,
         {"arrow.down.circle", "Save with yt-dlp", std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveChip::look(c.state, c.hasLocalCopy, c.enabled), c.look) << c.name;
}

// Progress is clamped to 0..1 and the percentage is rounded half away from zero: 0.125 is 12.5,
// shown as 13. 0.004 shows 0 but is still drawn. NaN, infinity and no value give the ellipsis text
// and nothing to draw.
TEST(SaveChip, RunningHelpAndDrawnProgress) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<double> progress;
        std::string help;
        std::optional<double> drawn;
    };
    const std::vector<Case> cases = {
        {0.5, "Saving with yt-dlp — 50%", 0.5},
        {1.7, "Saving with yt-dlp — 100%", 1.0},
        {-0.2, "Saving with yt-dlp — 0%", 0.0},
        {0.125, "Saving with yt-dlp — 13%", 0.125},  // a half goes away from zero
        {0.004, "Saving with yt-dlp — 0%", 0.004},
        {nan, "Saving with yt-dlp…", std::nullopt},
        {inf, "Saving with yt-dlp…", std::nullopt},
        {std::nullopt, "Saving with yt-dlp…", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string name = c.progress ? std::to_string(*c.progress) : "none";
        EXPECT_EQ(SaveChip::runningHelp(c.progress), c.help) << name;
        EXPECT_EQ(SaveChip::drawable(c.progress), c.drawn) << name;
    }
}

// Runs of whitespace, including a no-break space, become one space, and the ends are trimmed. A
// full stop is added unless the text already ends in one or in an ellipsis. A 250-character reason
// is cut to 199 characters plus an ellipsis, while 200 characters stay whole. Blank input gets the
// fixed fallback.
TEST(SaveChip, FailureReasonOnOneLine) {
    const std::string long250(250, 'a');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ERROR:  unable\n\tto  download\r\n", "ERROR: unable to download."},
        {"Stopped.", "Stopped."},
        {"", "yt-dlp did not say why."},
        {" \n\t ", "yt-dlp did not say why."},
        {long250, std::string(199, 'a') + "…"},
        {std::string(200, 'b'), std::string(200, 'b') + "."},
        {"ends with an ellipsis…", "ends with an ellipsis…"},
        {"no\u00a0break", "no break."},  // a no-break space splits too
    };
    for (const auto& [reason, line] : cases) EXPECT_EQ(SaveChip::oneLine(reason), line) << reason;
}

// Only the last path component is named. A trailing slash, or an empty or missing path, leaves
// just Saved, and doubled slashes change nothing.
TEST(SaveChip, SavedNoteNamesTheFile) {
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {"/home/u/Downloads/Telvane/Chan/Talk [Kq4-Zt8_wRm].mp4", "Saved — Talk [Kq4-Zt8_wRm].mp4"},
        {"/home/u/Downloads/Telvane/", "Saved"},
        {"", "Saved"},
        {std::nullopt, "Saved"},
        {"clip.mp4", "Saved — clip.mp4"},
        {"//a//b.mp4", "Saved — b.mp4"},
    };
    for (const auto& [path, note] : cases) EXPECT_EQ(SaveChip::savedNote(path), note) << path.value_or("none");
}

}  // namespace
}  // namespace telvane
