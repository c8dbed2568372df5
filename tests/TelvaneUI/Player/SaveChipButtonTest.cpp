/*
 * Checks that SaveChipButton turns each download state's look into what it shows: the tooltip
 * follows the look's help text, the tinted progress ring covers more pixels as progress rises, and
 * a strip of five states is rendered side by side and saved as a picture for inspection.
 */
#include "TelvaneUI/Player/SaveChipButton.h"

#include <gtest/gtest.h>

#include <QImage>

#include "tests/TelvaneUI/Support/Pictures.h"

namespace telvane {
namespace {

// Counts pixels within 39 of the tint on every channel; for example, with the tint used below, a
// pixel of (250, 170, 60) counts (differences 5, 4, 25), but one of (245, 166, 80) does not (blue
// is 45 off).
int tintedPixels(const QImage& image, const QColor& tint) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - tint.red()) < 40 && std::abs(c.green() - tint.green()) < 40 &&
                std::abs(c.blue() - tint.blue()) < 40)
                ++count;
        }
    return count;
}

// The button shows what the look says: its help as the tooltip, and a ring
// that grows with the progress.
TEST(SaveChipButton, DrawsTheLookOfEachState) {
    const QColor tint(245, 166, 35);
    SaveChipButton button(tint);
    button.resize(SaveChipButton::side, SaveChipButton::side);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Save with yt-dlp"));
    EXPECT_FALSE(button.icon().isNull());

    // Each draw replaces the look and grabs a fresh image, so the comparisons below depend only on
    // the state passed in.
    const auto draw = [&](const DownloadState& state) {
        button.setLook(SaveChip::look(state, false, true));
        return button.grab().toImage();
    };
    const QImage quarter = draw(DownloadState::running(0.25));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Saving with yt-dlp — 25%"));
    const QImage most = draw(DownloadState::running(0.9));
    // Running with no fraction must still tint fewer pixels than a quarter, so an unknown progress
    // draws no ring share.
    const QImage none = draw(DownloadState::running());
    EXPECT_GT(tintedPixels(most, tint), tintedPixels(quarter, tint));
    EXPECT_GT(tintedPixels(quarter, tint), tintedPixels(none, tint));

    // One slot of side pixels per state; the loop renders state i at x = i * side, so all five fit
    // exactly.
    QImage strip(SaveChipButton::side * 5, SaveChipButton::side, QImage::Format_ARGB32);
    strip.fill(QColor(40, 40, 44));
    const std::vector<std::pair<DownloadState, bool>> states = {{DownloadState::idle(), false},
                                                                {DownloadState::running(0.6), false},
                                                                {DownloadState::finished("/d/a.mp4"), false},
                                                                {DownloadState::failed("x"), false},
                                                                {DownloadState::idle(), true}};
    for (std::size_t i = 0; i < states.size(); ++i) {
        button.setLook(SaveChip::look(states[i].first, states[i].second, true));
        EXPECT_FALSE(button.icon().isNull()) << i;
        button.render(&strip, QPoint(static_cast<int>(i) * SaveChipButton::side, 0));
    }
    savePicture("save-chip-states", strip);
}

}  // namespace
}  // namespace telvane
