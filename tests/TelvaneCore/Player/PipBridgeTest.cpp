/*
 * Tests the page bridge. PipPageCall builds each script text and says whether it needs a ready
 * page. PipScriptText::string turns any text into a single-quoted JavaScript literal. PipBridge
 * sends calls through a ScriptedPage evaluator, whose pending callbacks let a test finish each
 * call later with a result or a CallFailure.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "TelvaneCore/Player/PipBridge.h"
#include "TelvaneCore/Support/TelLog.h"
#include "ScriptedPage.h"

using namespace telvane;

namespace pip_bridge_test {

using Call = PipPageCall;

struct CallCase {
    Call call;
    std::string script;
    bool requiresReady;
};

TEST(PipBridge, CallTexts) {
    // Only setVolume, fadeVolumeIn and setHover require a ready page. setPlayback repeats the
    // quality as its third argument only when the flag is true and a quality is given, and a
    // non-finite rate becomes null. seek writes whole numbers with ".0" and very large ones in
    // exponent form.
    const std::vector<CallCase> cases{
        {Call::setVolume(50), "setEmbedVolume(50)", true},
        {Call::fadeVolumeIn(300, 80), "fadeEmbedVolumeIn(300, 80)", true},
        {Call::fadeVolumeOut(300), "fadeEmbedVolumeOut(300)", false},
        {Call::setPlayback(1.5, "hd720", true), "setEmbedPlayback(1.5, 'hd720', 'hd720')", false},
        {Call::setPlayback(std::nullopt, "hd720", false), "setEmbedPlayback(null, 'hd720', null)", false},
        {Call::setPlayback(1.0, std::nullopt, true), "setEmbedPlayback(1.0, null, null)", false},
        {Call::setPlayback(std::numeric_limits<double>::infinity(), "tiny", false),
         "setEmbedPlayback(null, 'tiny', null)", false},
        {*Call::seek(90), "seekEmbedTo(90.0)", false},
        {*Call::seek(12.5), "seekEmbedTo(12.5)", false},
        {*Call::seek(0.1), "seekEmbedTo(0.1)", false},
        {*Call::seek(1e21), "seekEmbedTo(1e+21)", false},
        {Call::positionNow(), "embedPositionNow()", false},
        {Call::watchStats(true), "watchEmbedStats(true)", false},
        {Call::watchSampler(false), "watchEmbedSampler(false)", false},
        {Call::setSpinnerHidden(true), "setEmbedSpinnerHidden(true)", false},
        {Call::setVideoHidden(false), "setEmbedVideoHidden(false)", false},
        {Call::setHover(true), "setEmbedHover(true)", true},
        {Call::setHover(false), "setEmbedHover(false)", true},
        {Call::play(), "playEmbedVideo()", false},
        {Call::pause(), "pauseEmbedVideo()", false},
        {Call::muteAndPause(), "muteAndPauseEmbedVideo()", false},
        {Call::stopAudio(), "stopEmbedAudio()", false},
        {Call::seekToLive(), "seekEmbedToLive()", false},
        {Call::like(), "likeEmbedVideo()", false},
        {Call::readLike(), "readEmbedLike()", false},
        {*Call::navigate("abc-DEF_123"), "navigateEmbedTo('abc-DEF_123')", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.call.script, c.script);
        EXPECT_EQ(c.call.requiresReady, c.requiresReady) << c.script;
    }
}

// navigate refuses quotes, spaces, newlines, empty text and ids of 5 or 21 characters. seek
// refuses NaN and negative infinity.
TEST(PipBridge, RefusesWhatCannotBeWritten) {
    for (const char* id : {"abc'); alert(1); ('", "short", "abcdefghijklmnopqrstu", "", "abc defghij", "abc\ndefghij"}) {
        EXPECT_EQ(Call::navigate(id), std::nullopt) << id;
    }
    EXPECT_EQ(Call::seek(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(Call::seek(-std::numeric_limits<double>::infinity()), std::nullopt);
}

struct EscapeCase {
    std::string input;
    std::string literal;
};

// Whatever the text, the literal is one JavaScript string on one line that
// cannot close the script element around it.
TEST(PipBridge, StringLiteralsOfHostileText) {
    // Quotes and backslashes get a backslash, and < and > become \x3C and \x3E, so no closing tag
    // or comment can form. Line and paragraph separators and control bytes are escaped, valid
    // UTF-8 passes through and a broken sequence becomes U+FFFD. Backticks and ${ stay as they
    // are, since the literal is single-quoted.
    const std::vector<EscapeCase> cases{
        {"hd720", "'hd720'"},
        {"", "''"},
        {"it's", R"('it\'s')"},
        {R"(say "hi")", R"('say \"hi\"')"},
        {R"(back\slash)", R"('back\\slash')"},
        {R"(\')", R"('\\\'')"},
        {"two\nlines\r\n", R"('two\nlines\r\n')"},
        {"</script><script>alert(1)</script>", R"('\x3C/script\x3E\x3Cscript\x3Ealert(1)\x3C/script\x3E')"},
        {"<!-- x -->", R"('\x3C!-- x --\x3E')"},
        {"a\u2028b\u2029c", R"('a\u2028b\u2029c')"},
        {std::string("nul\0x", 5), R"('nul\x00x')"},
        {"bell\x07 del\x7F", R"('bell\x07 del\x7F')"},
        {"tab\t", R"('tab\t')"},
        {"caf\xC3\xA9 \xF0\x9F\x8E\xA5", "'caf\xC3\xA9 \xF0\x9F\x8E\xA5'"},
        {"bad\xC3(", "'bad\xEF\xBF\xBD('"},
        {"`${x}`", "'`${x}`'"},
    };
    for (const auto& c : cases) EXPECT_EQ(PipScriptText::string(c.input), c.literal) << c.input;
}

using test::ScriptedPage;

TEST(PipBridge, ReadyCallsAreDroppedNotQueued) {
    ScriptedPage page;
    PipBridge bridge;
    EXPECT_FALSE(bridge.setVolume(50));  // no web view
    bridge.attach(page.evaluator());
    // Attached but not ready, a call that requires readiness returns false and is dropped, never
    // sent later.
    EXPECT_FALSE(bridge.setVolume(50));
    EXPECT_TRUE(bridge.fadeVolumeOut(300));
    bridge.pageReady = true;
    EXPECT_TRUE(bridge.setVolume(50));
    // A bad id is refused before anything reaches the page.
    EXPECT_FALSE(bridge.navigate("x'"));
    // Only the two accepted calls reached the page, in the order they were made.
    EXPECT_EQ(page.scripts, (std::vector<std::string>{"fadeEmbedVolumeOut(300)", "setEmbedVolume(50)"}));
    bridge.detach();
    // detach also clears pageReady, and calls then fail for lack of a web view.
    EXPECT_FALSE(bridge.pageReady);
    EXPECT_FALSE(bridge.stopAudio());
}

struct PositionCase {
    std::optional<Json> result;
    PipBridge::Position position;
};

TEST(PipBridge, PositionAnswers) {
    // An answer counts only as an object with a numeric "t" and a string "id". An integer t is
    // accepted, and anything else gives an empty Position.
    const std::vector<PositionCase> cases{
        {Json{{"t", 12.5}, {"id", "abcdefghijk"}}, {12.5, "abcdefghijk"}},
        {Json{{"t", 7}, {"id", "abcdefghijk"}}, {7, "abcdefghijk"}},
        {Json{{"t", 12.5}}, {}},
        {Json{{"t", "12.5"}, {"id", "abcdefghijk"}}, {}},
        {Json{{"t", 12.5}, {"id", 4}}, {}},
        {Json::array({12.5, "abcdefghijk"}), {}},
        {Json(), {}},
        {std::nullopt, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(PipBridge::position(c.result), c.position);

    PipBridge gone;
    std::optional<PipBridge::Position> answer;
    gone.positionNow([&](const PipBridge::Position& p) { answer = p; });
    EXPECT_EQ(answer, PipBridge::Position{});  // at once, without a web view

    ScriptedPage page;
    PipBridge bridge;
    bridge.attach(page.evaluator());
    answer.reset();
    bridge.positionNow([&](const PipBridge::Position& p) { answer = p; });
    // With a page attached, the callback waits for the page's answer.
    EXPECT_EQ(answer, std::nullopt);
    page.pending.at(0)(Json{{"t", 30.0}, {"id", "abcdefghijk"}});
    EXPECT_EQ(answer, (PipBridge::Position{30, "abcdefghijk"}));

    bridge.positionNow([&](const PipBridge::Position& p) { answer = p; });
    // A failed call also answers with an empty Position.
    page.pending.at(1)(std::unexpected(PipBridge::CallFailure{false, "boom"}));
    EXPECT_EQ(answer, PipBridge::Position{});
}

TEST(PipBridge, FailedCallsLogUnlessTheViewWentAway) {
    LogCapture log;
    ScriptedPage page;
    PipBridge bridge;
    bridge.attach(page.evaluator());
    bridge.stopAudio();
    bridge.muteAndPause();
    // The failure whose first field is true is not logged. The other is logged with the script and
    // the page's message joined by an em dash.
    page.pending.at(0)(std::unexpected(PipBridge::CallFailure{true, "invalidated"}));
    page.pending.at(1)(std::unexpected(PipBridge::CallFailure{false, "muteAndPauseEmbedVideo is not defined"}));
    EXPECT_EQ(log.messages("player"), (std::vector<std::string>{
                                          "page call failed: muteAndPauseEmbedVideo() \u2014 muteAndPauseEmbedVideo "
                                          "is not defined"}));
}

}  // namespace pip_bridge_test
