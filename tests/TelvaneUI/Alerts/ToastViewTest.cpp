/*
 * Builds single ToastView cards straight from a ChannelStatus, without a controller, and checks
 * their controls, the actions they fire and their countdown text. viewOf wires the view's actions
 * to a Pressed record, gives it testNow as the current time, and loads thumbnails with the drawn
 * test picture. upcomingIn and uploadOf set times relative to testNow. The rendering test also
 * saves each card as a PNG beside the test program.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>

#include <string>

#include "TelvaneUI/Alerts/ToastView.h"
#include "ToastTestSupport.h"

namespace telvane {
namespace {

using testing::streamOf;
using testing::testNow;

const std::string longTitle =
    "An unusually long stream title that keeps going well past what two lines of the toast can hold, "
    "so it must end in an ellipsis";

// Counts each action a view fires. viewOf's lambdas hold it by reference, so it must outlive the
// view.
struct Pressed {
    int play = 0;
    int dismiss = 0;
    std::vector<std::string> opened;
};

std::unique_ptr<ToastView> viewOf(const ChannelStatus& status, Pressed& pressed,
                                  GroupMode mode = GroupMode::liveStreams,
                                  std::optional<std::string> note = std::nullopt,
                                  const ThemePalette& palette = ThemePalette::ember) {
    ToastView::Actions actions{
        .onPlay = [&pressed] { ++pressed.play; },
        .onDismiss = [&pressed] { ++pressed.dismiss; },
        .openURL = [&pressed](const std::string& url) { pressed.opened.push_back(url); },
    };
    // The view reads testNow as its current time, so the offsets set by upcomingIn and uploadOf
    // decide what it shows.
    return std::make_unique<ToastView>(status, mode, std::move(note),
                                       ToastLook{NameStyle::asWritten, std::nullopt, palette}, std::move(actions),
                                       testNow, testing::pictureLoader());
}

// Saves the card beside the test program, for a look at it.
QImage shot(ToastView& view, const QString& name) {
    // grab() renders the widget without showing it, at the device pixel ratio.
    const QPixmap pixmap = view.grab();
    pixmap.save(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    return pixmap.toImage();
}

ChannelStatus upcomingIn(double seconds, const std::string& title) {
    auto status = streamOf("bravo", StreamPhase::upcoming, "bravovid01", title);
    // The scheduled start is `seconds` after testNow, so 300 gives a five-minute countdown.
    status.snapshot.scheduledStart = Date{testNow.secondsSinceReferenceDate + seconds};
    return status;
}

ChannelStatus uploadOf(const std::string& title) {
    auto status = streamOf("charlie", StreamPhase::upcoming, "charlievid", title);
    // Published 600 seconds before testNow. The tests expect this status to show as an upload with
    // a NEW badge even though its phase is upcoming.
    status.snapshot.publishedAt = Date{testNow.secondsSinceReferenceDate - 600};
    return status;
}

TEST(ToastView, RendersLiveUpcomingAndUploadCards) {
    Pressed pressed;
    struct Case {
        ChannelStatus status;
        QString file;
        const ThemePalette* palette;
        std::optional<std::string> note;
    };
    // upcomingIn(3 * 3600 + 125) is 3 hours, 2 minutes and 5 seconds ahead. Every case renders in
    // dailyUploads mode under its own palette.
    const Case cases[] = {
        {streamOf("alpha", StreamPhase::live, "alphavid01", longTitle), "toast-live.png", &ThemePalette::ember, {}},
        {upcomingIn(3 * 3600 + 125, longTitle), "toast-upcoming.png", &ThemePalette::ember, {}},
        {uploadOf(longTitle), "toast-upload.png", &ThemePalette::ember, {}},
        {streamOf("alpha", StreamPhase::ended, "alphavid01", longTitle),
         "toast-ended-paper.png",
         &ThemePalette::paper,
         {}},
        {streamOf("delta", StreamPhase::offline, "", "Quiet"), "toast-offline.png", &ThemePalette::midnight, {}},
        {streamOf("alpha", StreamPhase::live, "alphavid01", longTitle), "toast-live-note.png", &ThemePalette::slate,
         "A note that is long enough to need a second line of its own in the card"},
    };
    for (const auto& c : cases) {
        auto view = viewOf(c.status, pressed, GroupMode::dailyUploads, c.note, *c.palette);
        const QImage image = shot(*view, c.file);
        // The card is 428 x 168 points, so its pixel size scales with the ratio, for example 856 x
        // 336 at 2.
        EXPECT_EQ(image.size(), QSize(428, 168) * image.devicePixelRatio()) << c.file.toStdString();
        // Every control lies inside the card's inset.
        const QRect inner(18, 18, 428 - 36, 168 - 36);
        // Every button found is checked, so a new chip must also fit inside the 18-point inset,
        // which is 392 x 132.
        for (QAbstractButton* button : view->findChildren<QAbstractButton*>()) {
            EXPECT_TRUE(inner.contains(button->geometry()))
                << c.file.toStdString() << " " << button->accessibleName().toStdString();
        }
    }
}

// An offline status with no video gets no chips, and its thumbnail is disabled and named Dismiss.
TEST(ToastView, OfflineToastHasNoChipsAndADisabledThumbnail) {
    Pressed pressed;
    auto view = viewOf(streamOf("alpha", StreamPhase::offline, ""), pressed);
    EXPECT_EQ(view->chip(NotificationAction::pip), nullptr);
    EXPECT_EQ(view->chip(NotificationAction::channel), nullptr);
    EXPECT_FALSE(view->thumbnailButton()->isEnabled());
    EXPECT_EQ(view->thumbnailButton()->accessibleName(), "Dismiss");
}

// Both the thumbnail and the channel chip of an ended toast fire onDismiss, so the two clicks
// count 2. Only the chip opens a URL.
TEST(ToastView, EndedToastClosesFromThumbnailAndChannelChip) {
    Pressed pressed;
    auto view = viewOf(streamOf("alpha", StreamPhase::ended, "alphavid01"), pressed);
    view->thumbnailButton()->click();
    view->chip(NotificationAction::channel)->click();
    EXPECT_EQ(pressed.dismiss, 2);
    EXPECT_EQ(pressed.opened, std::vector<std::string>{"https://www.youtube.com/@alpha"});
}

TEST(ToastView, LiveToastWithoutVideoDisablesPlay) {
    Pressed pressed;
    auto status = streamOf("alpha", StreamPhase::live, "");
    auto view = viewOf(status, pressed);
    EXPECT_FALSE(view->thumbnailButton()->isEnabled());
    EXPECT_FALSE(view->chip(NotificationAction::pip)->isEnabled());
    EXPECT_FALSE(view->chip(NotificationAction::watch)->isEnabled());
    // Clicking a disabled button fires nothing, so no URL may be opened.
    view->chip(NotificationAction::watch)->click();
    EXPECT_TRUE(pressed.opened.empty());
}

// The clock runs only while an upcoming card is shown. Hiding the card stops it, and an upload
// card never starts one.
TEST(ToastView, ClockRunsOnlyForACountdown) {
    Pressed pressed;
    auto upcoming = viewOf(upcomingIn(300, "Soon"), pressed);
    upcoming->show();
    EXPECT_TRUE(upcoming->clockRuns());
    upcoming->hide();
    EXPECT_FALSE(upcoming->clockRuns());

    auto upload = viewOf(uploadOf("New video"), pressed);
    upload->show();
    EXPECT_FALSE(upload->clockRuns());
    EXPECT_EQ(upload->card().uploadBadge, "NEW");
}

// A start 300 s away reads IN 5 MIN. Ticking to testNow + 240 leaves 60 s, which reads IN 1 MIN.
TEST(ToastView, TickMovesTheCountdown) {
    Pressed pressed;
    auto view = viewOf(upcomingIn(300, "Soon"), pressed);
    EXPECT_EQ(view->card().pill.shouted(), "IN 5 MIN");
    view->tick(Date{testNow.secondsSinceReferenceDate + 240});
    EXPECT_EQ(view->card().pill.shouted(), "IN 1 MIN");
}

}  // namespace
}  // namespace telvane
