/*
 * Tests the player window's title bar on its own: that its buttons call the callbacks it was built
 * with, that dragging clamps only upward, that its texts are drawn whole, cut after their first
 * characters or left out at any width, and that pictures of the bar and the share menu come out
 * drawn. Each test fills a PlayerState, builds a PlayerChrome over it and lays it out, using
 * drawAt or resize, ensurePolished and grab. Only then does it read label and button geometry. The
 * fit's choices are read from bar.face() and compared against the labels found by object name.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "../Support/Pictures.h"
#include "PlayerBarReading.h"
#include "PlayerRig.h"
#include "TelvaneCore/Model/PipAspect.h"
#include "TelvaneCore/Player/PipChromeFace.h"
#include "TelvaneUI/Player/PlayerChrome.h"
#include "TelvaneUI/Player/SharePicker.h"

namespace telvane::test {
namespace {

using B = PipChromeBar::Button;

// Pairs the name used in test messages and picture file names with the palette the bar is drawn
// in; the palette is held by reference, so it must outlive the look, which the static palettes do.
struct ChromeLook {
    const char* name;
    const ThemePalette& palette;
};
// The fit, width and picture tests each run once per look, so every check holds in both themes.
const ChromeLook chromeLooks[] = {{"light", ThemePalette::paper}, {"dark", ThemePalette::midnight}};

// Starts from playerRow's row and replaces only the title, so each bar shows a title the test
// chose.
ChannelStatus chromeRow(const std::string& title) {
    ChannelStatus row = playerRow("alphachannel", "abcdefghijk");
    row.snapshot.title = title;
    return row;
}

// A window's state on a channel of this handle live with this title and
// audience, offering the seen and the stream-picker buttons with `extras`.
void showIn(PlayerState& state, const std::string& handle, const std::string& title, const PipAudience& audience,
            bool extras) {
    ChannelStatus row = chromeRow(title);
    row.channel.handle = handle;
    state.setStatus(row);
    state.setAudience(audience);
    // Both extra buttons follow the one flag, so a case has both of them or neither.
    state.setOffersSeen(extras);
    state.setOffersStreamPicker(extras);
}

// The bar in a look at a width, laid out once.
void drawAt(PlayerChrome& bar, const ChromeLook& look, int width) {
    // The look is set before sizing so that the fonts used to measure the texts are the ones
    // drawn.
    bar.setLook(look.palette, NameStyle::asWritten);
    // Every bar in these tests is 36 pixels high; only the width varies.
    bar.resize(width, 36);
    // Polishing applies the style before anything is measured, so label widths read afterwards use
    // the final fonts.
    bar.ensurePolished();
}

TEST(PlayerChrome, EachButtonReportsItsClick) {
    PlayerState state;
    state.setStatus(chromeRow("A stream"));
    state.setOffersSeen(true);
    std::vector<std::string> clicks;
    // record captures the list by reference and each label by value, so every callback appends its
    // own name to the same list; the list's order is the order the clicks fired.
    const auto record = [&](const char* what) { return [&clicks, what] { clicks.emplace_back(what); }; };
    // The callbacks are passed in the order picker, seen, audioOnly, stats, chat, pin, close; a
    // callback in the wrong slot would put a wrong name in the list.
    PlayerChrome bar(state, {record("picker"), record("seen"), record("audioOnly"), record("stats"), record("chat"),
                             record("pin"), record("close")});
    bar.resize(640, 36);
    // The picker is not clicked, so the expected list holds only these six, in this order.
    for (const B b : {B::seen, B::audioOnly, B::stats, B::chat, B::pin, B::close}) {
        QToolButton* button = bar.button(b);
        // The enum is printed as a number so a failed assertion names the missing button.
        ASSERT_NE(button, nullptr) << static_cast<int>(b);
        button->click();
    }
    EXPECT_EQ(clicks, (std::vector<std::string>{"seen", "audioOnly", "stats", "chat", "pin", "close"}));

    // The bar reads pinning from the state only on refresh(), so the tooltips are checked after
    // it.
    state.setPinned(true);
    bar.refresh();
    EXPECT_EQ(bar.button(B::pin)->toolTip(), QStringLiteral("Unpin to move the window"));
    EXPECT_EQ(bar.toolTip(), QStringLiteral("Pinned in place"));
}

TEST(PlayerChrome, TheBarDragsItsWindowButNeverAboveTheScreensTop) {
    struct Case {
        const char* name;
        QPoint pointer;
        QPoint expected;
    };
    // Origin and start are both (100, 150) and the screen's top is 100: the window moves by the
    // pointer's offset from start, so (130, 160) moves it by (30, 10) to (130, 160), while (100,
    // 40) would put it at y 40 and is raised to 100; x is never clamped.
    const Case cases[] = {
        {"down and right", {130, 160}, {130, 160}},
        {"up past the top stops at it", {100, 40}, {100, 100}},
        {"sideways is never limited", {-900, 150}, {-900, 150}},
    };
    for (const auto& c : cases) {
        const QPoint origin(100, 150);
        const QPoint start(100, 150);
        // The last argument is the top the window may not rise above.
        const QPoint got = WindowDragHostingView::dragTarget(start, origin, c.pointer, 100);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// At the default width and wider, with long titles and audience texts: no
// text the fit counted whole is cut, the title keeps the room the fit gave
// it, and every button stays within the bar.
TEST(PlayerChrome, TextsTheFitCountsWholeAreDrawnWhole) {
    // Long enough that no tested width holds it whole, so the title is always cut or left out.
    const std::string longTitle = "Building a tray app from scratch — day 12: packaging, the spare view and a crash";
    struct Content {
        const char* name;
        std::string title;
        PipAudience audience;
        bool extras = false;
    };
    // The three audience fields are given in every case but "subscribers", which keeps only the
    // text, so the fit has a shorter audience to place; "extras" adds the seen and picker buttons.
    const Content contents[] = {
        {"long", longTitle, PipAudience{1234567, "12.3M", 98765}},
        {"short-title", "Live", PipAudience{1234567, "12.3M", 98765}},
        {"subscribers", longTitle, PipAudience{std::nullopt, "12.3M", std::nullopt}},
        {"extras", longTitle, PipAudience{48213, "987K", 1203}, true},
    };
    for (const auto& look : chromeLooks) {
        for (const auto& content : contents) {
            // Each width is checked for every content and look, 24 bars in all.
            for (const int width : {400, 560, 772}) {
                const std::string name = fmt::format("{} {} {}", look.name, content.name, width);
                PlayerState state;
                showIn(state, "@thelongestchannelhandle", content.title, content.audience, content.extras);
                PlayerChrome bar(state, {});
                drawAt(bar, look, width);
                // grab() lays the bar out at its size and activate() settles the layout, so the
                // label widths read below are final.
                bar.grab();
                bar.layout()->activate();
                // The face holds what the fit decided: whether the title shows, which audience
                // text, and the handle's room.
                const PipChromeFace& face = bar.face();

                auto* handle = bar.findChild<QLabel*>(QStringLiteral("player.chrome.handle"));
                auto* title = bar.findChild<QLabel*>(QStringLiteral("player.chrome.title"));
                ASSERT_NE(handle, nullptr) << name;
                // With the seen and picker buttons the default width has no room for
                // both cut to their first characters: the title is left out, and the
                // handle keeps its room.
                ASSERT_EQ(title != nullptr, face.showsTitle) << name;
                auto* audience = bar.findChild<QLabel*>(QStringLiteral("player.chrome.audience"));
                EXPECT_EQ(audience != nullptr, face.audience.has_value()) << name;
                if (!title) {
                    // handleRoom is fractional; the handle's whole-pixel width must reach at least
                    // its floor.
                    EXPECT_GE(handle->width(), static_cast<int>(std::floor(face.handleRoom))) << name;
                    EXPECT_EQ(audience, nullptr) << name << ": the title goes before any audience";
                    EXPECT_EQ(barFaults(bar), "") << name;
                } else {
                    // The width the whole, uncut text would take in the label's font.
                    const auto drawn = [](const QLabel& l) { return l.fontMetrics().horizontalAdvance(l.text()); };
                    // The handle and the title: both whole where the room they got holds both,
                    // else neither squeezed below half of it unless it is whole.
                    const int shared = handle->width() + title->width();
                    if (drawn(*handle) + drawn(*title) <= shared) {
                        EXPECT_EQ(shownText(*handle), handle->text()) << name;
                        EXPECT_EQ(shownText(*title), title->text()) << name;
                    } else {
                        // Neither label may be squeezed below one pixel under half the shared room
                        // unless its whole text is narrower; with 300 pixels shared each needs at
                        // least 149.
                        EXPECT_GE(handle->width(), std::min(drawn(*handle), shared / 2 - 1)) << name;
                        EXPECT_GE(title->width(), std::min(drawn(*title), shared / 2 - 1)) << name;
                    }
                    // The audience the fit chose is drawn whole, and the title keeps at
                    // least as much room as it takes, or its whole text.
                    if (audience) {
                        EXPECT_EQ(shownText(*audience), audience->text()) << name;
                        // The audience label may sit inside another widget; whichever of the two
                        // is a direct child of the bar is the room the audience took from the
                        // title.
                        const QWidget* taken = audience->parentWidget() == &bar ? audience : audience->parentWidget();
                        EXPECT_GE(title->width(), std::min(drawn(*title), taken->width())) << name;
                    }
                }
                QToolButton* close = bar.button(B::close);
                ASSERT_NE(close, nullptr) << name;
                // The close button ends inside the bar's side padding and keeps at least the full
                // button size.
                EXPECT_LE(close->geometry().right(), width - static_cast<int>(PipChromeBar::sidePadding)) << name;
                EXPECT_GE(close->width(), static_cast<int>(PipChromeBar::buttonSide)) << name;
                // A picture for each content, width and look, named so they sort by content.
                savePicture(fmt::format("player-chrome-fit-{}-{}-{}", content.name, width, look.name),
                            bar.grab().toImage());
            }
        }
    }
}

// From the least width a player allows up: every text whole, cut after its
// first characters or left out, nothing over anything else or past the
// bar's end, every button there.
TEST(PlayerChrome, EveryWidthFromTheLeastReadsWholeOrLeavesOut) {
    struct Content {
        const char* name;
        std::string handle;
        std::string title;
        PipAudience audience;
        bool extras = false;
    };
    const Content contents[] = {
        {"long", "@thelongestchannelhandle", "Morning show — live from the studio, with guests and a long title",
         PipAudience{1234567, "12.3M", 98765}},
        {"short", "@al", "Live", PipAudience{}},
        {"extras", "@alphachannel", "Building a tray app from scratch — day 12: packaging",
         PipAudience{48213, "987K", 1203}, true},
    };
    for (const auto& look : chromeLooks) {
        for (const auto& content : contents) {
            // Every sixth width from the player's least width through 800.
            for (int width = static_cast<int>(PipAspect::minWidth); width <= 800; width += 6) {
                const std::string name = fmt::format("{} {} {}", look.name, content.name, width);
                PlayerState state;
                showIn(state, content.handle, content.title, content.audience, content.extras);
                PlayerChrome bar(state, {});
                drawAt(bar, look, width);
                const QImage picture = bar.grab().toImage();
                // barFaults must report nothing: no text overlaps another or runs past the bar's
                // end.
                EXPECT_EQ(barFaults(bar), "") << name;
                // The seen and picker buttons are not required here; these five must be there at
                // every width.
                for (const B b : {B::audioOnly, B::stats, B::chat, B::pin, B::close}) {
                    EXPECT_NE(bar.button(b), nullptr) << name;
                }
                // A picture is saved only when the stepping from the least width lands exactly on
                // 280 or 400.
                if (width == 280 || width == 400) {
                    savePicture(fmt::format("player-chrome-width-{}-{}-{}", content.name, width, look.name), picture);
                }
            }
        }
    }
}

TEST(PlayerChrome, PicturesOfTheBarAndTheShareMenu) {
    struct Shape {
        const char* name;
        int width;
        std::string title;
        bool extras;
        // Only the last shape marks the window as too short for chat.
        bool tooShortForChat = false;
    };
    const Shape shapes[] = {
        {"typical", 560, "Morning show — live from the studio", false},
        {"long", 360, "A very long stream title that cannot possibly fit in the bar at this width", true},
        {"no-room-for-chat", 400, "Morning show — live from the studio", false, true},
    };
    for (const auto& look : chromeLooks) {
        for (const auto& shape : shapes) {
            PlayerState state;
            state.setStatus(chromeRow(shape.title));
            // Extras turn on the picker, seen, pinned and audio-only states together, so one
            // picture shows every alternate button state.
            if (shape.extras) {
                state.setOffersStreamPicker(true);
                state.setOffersSeen(true);
                state.setPinned(true);
                state.setAudioOnly(true);
            }
            PipAudience audience;
            // Only the watching count is set, so each bar shows the same audience text.
            audience.watching = 12345;
            state.setAudience(audience);
            PlayerChrome bar(state, {});
            bar.setLook(look.palette, NameStyle::asWritten);
            if (shape.tooShortForChat) bar.setChatUnavailable("Make the window taller for live chat");
            bar.resize(shape.width, 36);
            bar.ensurePolished();
            bar.grab();  // lays out once at its size
            const QImage picture = bar.grab().toImage();
            EXPECT_EQ(picture.size(), QSize(shape.width, 36));
            // A picture of one colour would mean nothing was drawn.
            EXPECT_FALSE(isOneColour(picture));
            savePicture(fmt::format("player-chrome-{}-{}", shape.name, look.name), picture);
        }
        QWidget host;
        // The host gives the menu a palette matching the look: white for the paper theme, dark
        // grey otherwise.
        host.setPalette(look.palette.theme == ColorTheme::paper ? QPalette(Qt::white)
                                                                : QPalette(QColor(0x2b, 0x2b, 0x2b)));
        // The test cannot go on without share items, so their absence fails it at once.
        const auto items = ShareItems::make("Morning show", "https://www.youtube.com/watch?v=abcdefghijk");
        ASSERT_TRUE(items);
        QMenu* menu = SharePicker::build(*items, "Morning show", &host);
        menu->setPalette(host.palette());
        menu->adjustSize();
        const QImage picture = menu->grab().toImage();
        EXPECT_FALSE(isOneColour(picture));
        // The menu is expected to hold exactly two actions for these items.
        EXPECT_EQ(menu->actions().size(), 2);
        savePicture(fmt::format("player-share-menu-{}", look.name), picture);
    }
}

}  // namespace
}  // namespace telvane::test
