/*
 * Tests ChatHeartbeat::parse and summary. parse turns a colon-separated heartbeat text posted from
 * the chat page into a ChatHeartbeat, or into nothing. summary renders a parsed beat as one log
 * line. beatWith builds the fifteen-piece reference beat with one piece swapped, so each refused
 * case differs from an accepted text in one place.
 */
#include <gtest/gtest.h>

#include <string>

#include "TelvaneCore/Player/ChatHeartbeat.h"

using namespace telvane;

namespace {

// A well-formed beat with one piece replaced: `piece` is its index, `text` the whole piece.
std::string beatWith(std::size_t piece, const std::string& text) {
    std::vector<std::string> pieces{"hb",           "visible",    "hidden=false",    "focus=true",  "items=42",
                                    "fromBottom=0", "last=abc",   "lastChangeAge=3", "err=0",       "poll=1",
                                    "raf=0",        "showMore=0", "typing=0",        "scrolled=12", "mode=live"};
    // An out-of-range index, as in beatWith(99, ""), leaves the reference beat unchanged; a
    // replacement that contains a colon adds a piece.
    if (piece < pieces.size()) pieces[piece] = text;
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) out += (i ? ":" : "") + pieces[i];
    return out;
}

}  // namespace

TEST(ChatHeartbeat, ParsesEveryField) {
    const auto beat = ChatHeartbeat::parse(
        Json("hb:hidden:hidden=true:focus=false:items=+7:fromBottom=-1:last=Ch%3D_x:lastChangeAge=-1:err=1:poll=-1:"
             "raf=60:showMore=1:typing=1:scrolled=9223372036854775807:mode=top"));
    ASSERT_TRUE(beat);
    // A leading plus sign is accepted ("items=+7" gives 7), last is kept still percent-encoded,
    // and the largest 64-bit value fits in scrolled.
    const ChatHeartbeat expected{"hidden", true, false, 7,    -1,   "Ch%3D_x",           -1,
                                 true,     -1,   60,    true, true, 9223372036854775807, "top"};
    EXPECT_EQ(*beat, expected);
}

TEST(ChatHeartbeat, AcceptsAndRefuses) {
    struct Case {
        std::string body;
        bool accepted;
    };
    const Case cases[] = {
        {beatWith(99, ""), true},
        // Nothing found on the page.
        {"hb:prerender:hidden=false:focus=false:items=0:fromBottom=-1:last=:lastChangeAge=-1:err=0:poll=-1:raf=0:"
         "showMore=0:typing=0:scrolled=-1:mode=-",
         true},
        {beatWith(6, "last=" + std::string(96, 'a')), true},
        {beatWith(6, "last=" + std::string(32, '%') + std::string(32, '2') + std::string(32, 'F')), true},
        {beatWith(6, "last=-_.!~*'()%"), true},
        // Pieces missing, extra or out of order.
        {beatWith(14, "mode=live:extra=1"), false},
        {"hb:visible:hidden=false:focus=true:items=42:fromBottom=0:last=abc:lastChangeAge=3:err=0:poll=1:raf=0:"
         "showMore=0:typing=0:scrolled=12",
         false},
        {beatWith(0, "hc"), false},
        {"hb:visible:focus=true:hidden=false:items=42:fromBottom=0:last=abc:lastChangeAge=3:err=0:poll=1:raf=0:"
         "showMore=0:typing=0:scrolled=12:mode=live",
         false},
        // Each field's own truth words.
        {beatWith(2, "hidden=1"), false},
        {beatWith(3, "focus=yes"), false},
        {beatWith(8, "err=true"), false},
        {beatWith(11, "showMore=2"), false},
        {beatWith(12, "typing=false"), false},
        // Whole numbers only.
        {beatWith(4, "items="), false},
        {beatWith(4, "items=4.0"), false},
        {beatWith(4, "items=4a"), false},
        {beatWith(4, "items= 4"), false},
        {beatWith(13, "scrolled=9223372036854775808"), false},
        {beatWith(5, "fromBottom=--1"), false},
        // The newest id: short and URI-encoded.
        {beatWith(6, "last=" + std::string(97, 'a')), false},
        {beatWith(6, "last=a b"), false},
        {beatWith(6, "last=a/b"), false},
        {beatWith(6, "last=\xC3\xA9"), false},
        // Closed word sets, case counting.
        {beatWith(1, "Visible"), false},
        {beatWith(1, "unloaded"), false},
        {beatWith(14, "mode=Live"), false},
        {beatWith(14, "mode="), false},
        // Names count.
        {beatWith(4, "item=4"), false},
        {beatWith(4, "4"), false},
    };
    // Traced from the cases: hidden and focus take true or false, while err, showMore and typing
    // take 0 or 1. last allows up to 96 characters from the URI-unreserved marks plus %, without
    // checking escapes. The state word and mode come from fixed, case-sensitive sets.
    for (const auto& c : cases) {
        EXPECT_EQ(ChatHeartbeat::parse(Json(c.body)).has_value(), c.accepted) << c.body;
    }
    // Only a text is a heartbeat.
    EXPECT_FALSE(ChatHeartbeat::parse(Json::parse(R"({"hb":"visible"})")));
    EXPECT_FALSE(ChatHeartbeat::parse(Json(42)));
}

TEST(ChatHeartbeat, Summary) {
    auto beat = *ChatHeartbeat::parse(beatWith(99, ""));
    // summary puts the fields in its own order and appends s to the ages and to poll. It writes
    // hidden as true or false, but err, showMore and typing as 0 or 1.
    EXPECT_EQ(beat.summary(),
              "items=42 last=abc lastChange=3s poll=1s raf=0 err=0 showMore=0 typing=0 scrolled=12s mode=live "
              "hidden=false fromBottom=0");
    // An empty last is shown as "-", and fromBottom is printed as the plain number.
    beat.last.clear();
    beat.err = beat.showMore = beat.typing = beat.hidden = true;
    beat.fromBottom = 201;
    EXPECT_EQ(beat.summary(),
              "items=42 last=- lastChange=3s poll=1s raf=0 err=1 showMore=1 typing=1 scrolled=12s mode=live "
              "hidden=true fromBottom=201");
}
