/*
 * Checks how `PipChromeFace` turns a `PlayerState` into the picture-in-picture bar's button
 * symbols, help texts, handle and title lines, and optional stream picker and audience parts. The
 * two helpers build channel rows through the shared test support: a live row with a chosen title,
 * and an upload row with a publish date. Each case starts from a default `PlayerState`, applies
 * setters, then reads the face. The available width decides whether the audience readout and the
 * rules between button groups appear.
 */
#include "TelvaneCore/Player/PipChromeFace.h"

#include <gtest/gtest.h>

#include "PlayerTestSupport.h"

namespace telvane {
namespace {

using B = PipChromeBar::Button;
using Slot = PipChromeBar::Slot;

// Builds a live channel row for the given handle at a fixed date, with the title left empty when
// none is given.
ChannelStatus chromeLiveRow(const std::string& handle, std::optional<std::string> title) {
    LiveSnapshot s = test::snapshotOf(handle, "dQw4w9WgXcQ");
    s.title = std::move(title);
    return test::rowOf(handle, s, Date{700000000});
}

// An upload row with a publish date. In the comments case the chat button turns into a comments
// button here, where a live row would show live chat.
ChannelStatus chromeUploadRow() {
    LiveSnapshot s = test::snapshotOf("alpha", "dQw4w9WgXcQ");
    s.title = "An upload";
    s.publishedAt = Date{699000000};
    return test::rowOf("alpha", s, Date{700000000});
}

TEST(PipChromeFace, ButtonsFollowTheState) {
    struct Case {
        const char* name;
        std::function<void(PlayerState&)> set;
        B button;
        PipChromeFace::ButtonFace expected;
    };
    // With no status set, the chat button still shows live chat, and only `endBroadcast` or the
    // upload row switch it to comments. Its filled symbol and "Hide" text follow whether the
    // drawer is out, not `setChatOpen`.
    const Case cases[] = {
        {"seen", [](PlayerState&) {}, B::seen, {"checkmark", "Seen — next episode"}},
        {"audio only off", [](PlayerState&) {}, B::audioOnly, {"speaker.wave.2", "Audio only"}},
        {"audio only on",
         [](PlayerState& s) { s.setAudioOnly(true); },
         B::audioOnly,
         {"speaker.wave.2.fill", "Show the picture (audio only is on)"}},
        {"stats shown",
         [](PlayerState& s) { s.setShowsStats(true); },
         B::stats,
         {"waveform.path.ecg.rectangle.fill", "Hide playback stats"}},
        {"live, drawer in",
         [](PlayerState& s) { s.setStatus(chromeLiveRow("alpha", "Live")); },
         B::chat,
         {"bubble.left", "Show live chat"}},
        {"live, wanted open but drawer in",
         [](PlayerState& s) { s.setChatOpen(true); },
         B::chat,
         {"bubble.left", "Show live chat"}},
        {"live, drawer out",
         [](PlayerState& s) { s.setChatDrawerOut(true); },
         B::chat,
         {"bubble.left.fill", "Hide live chat"}},
        {"comments, drawer out",
         [](PlayerState& s) {
             s.setStatus(chromeUploadRow());
             s.setChatDrawerOut(true);
         },
         B::chat,
         {"text.bubble.fill", "Hide comments"}},
        {"comments after the broadcast ended",
         [](PlayerState& s) { s.endBroadcast(); },
         B::chat,
         {"text.bubble", "Show comments"}},
        {"pinned", [](PlayerState& s) { s.setPinned(true); }, B::pin, {"pin.fill", "Unpin to move the window"}},
        {"free", [](PlayerState&) {}, B::pin, {"pin", "Pin in place"}},
        {"close", [](PlayerState&) {}, B::close, {"xmark", "Close"}},
    };
    for (const auto& c : cases) {
        // A fresh state per case keeps one case's setters from leaking into the next.
        PlayerState state;
        c.set(state);
        EXPECT_EQ(PipChromeFace::button(c.button, state), c.expected) << c.name;
    }
}

// A chat that cannot show beside the window: the button says why and takes no click.
TEST(PipChromeFace, TheChatButtonIsUnavailableWithItsReason) {
    PlayerState state;
    const std::optional<std::string> why("Make the window taller for live chat");
    // A reason replaces the help text and disables the button, but the symbol is kept.
    EXPECT_EQ(PipChromeFace::button(B::chat, state, why),
              (PipChromeFace::ButtonFace{"bubble.left", "Make the window taller for live chat", false}));
    state.endBroadcast();
    // The symbol still follows the broadcast's state while a reason is shown.
    EXPECT_EQ(PipChromeFace::button(B::chat, state, why).symbol, "text.bubble");
    // Only the chat button has a reason to give.
    EXPECT_TRUE(PipChromeFace::button(B::pin, state, why).enabled);
    EXPECT_TRUE(PipChromeFace::button(B::chat, state).enabled);
}

TEST(PipChromeFace, TextsAndOptionalParts) {
    PlayerState none;
    // An empty state gives blank handle and title, no stream picker and the default drag help.
    const auto empty = PipChromeFace::of(none, NameStyle::asWritten, 600);
    EXPECT_EQ(empty.handle, "");
    EXPECT_EQ(empty.title, "");
    EXPECT_FALSE(empty.streamPicker);
    EXPECT_EQ(empty.barHelp, "Drag this bar to move the player");

    PlayerState local;
    local.setStatus(chromeLiveRow("alpha", "Morning show"));
    local.setLocal(PipLocalPlayback{"/tmp/a.mp4", "/tmp"});
    local.setPinned(true);
    local.setOffersStreamPicker(true);
    // The uppercase style upper-cases the handle, and local playback appends "· on this computer".
    // Pinning changes the bar's help text.
    const auto face = PipChromeFace::of(local, NameStyle::uppercase, 600);
    EXPECT_EQ(face.handle, "ALPHA · on this computer");
    EXPECT_EQ(face.title, "Morning show");
    ASSERT_TRUE(face.streamPicker);
    EXPECT_EQ(face.streamPicker->symbol, "square.grid.2x2");
    EXPECT_EQ(face.barHelp, "Pinned in place");

    local.setStreamPickerOpen(true);
    // Opening the picker switches its help text.
    EXPECT_EQ(PipChromeFace::of(local, NameStyle::asWritten, 600).streamPicker->help, "Hide the other streams");
}

TEST(PipChromeFace, AudienceAndRulesNeedRoom) {
    PlayerState state;
    state.setStatus(chromeLiveRow("alpha", "Live"));
    PipAudience audience;
    audience.watching = 1234;
    state.setAudience(audience);
    // At width 0 the audience readout is left out, its help is empty and the right-hand slots
    // carry no rules.
    const auto unmeasured = PipChromeFace::of(state, NameStyle::asWritten, 0);
    EXPECT_FALSE(unmeasured.audience);
    EXPECT_EQ(unmeasured.audienceHelp, "");
    const std::vector<Slot> bare{Slot::of(B::audioOnly), Slot::of(B::stats), Slot::of(B::chat), Slot::of(B::pin),
                                 Slot::of(B::close)};
    EXPECT_EQ(unmeasured.rightSlots, bare);

    // At 900 the audience fits, its help is the full formatted count, and rules are added between
    // the groups.
    const auto wide = PipChromeFace::of(state, NameStyle::asWritten, 900);
    ASSERT_TRUE(wide.audience);
    EXPECT_EQ(wide.audienceHelp, PipAudienceFormat::full(audience).value());
    EXPECT_GT(wide.rightSlots.size(), bare.size()) << "rules between the groups";

    state.setOffersSeen(true);
    // Offering "seen" puts its button first, even at width 0.
    EXPECT_EQ(PipChromeFace::of(state, NameStyle::asWritten, 0).rightSlots.front(), Slot::of(B::seen));
}

}  // namespace
}  // namespace telvane
