/*
 * Tests APIKeySaveFlow, the state behind a sheet where a key is typed and saved. open() readies
 * the sheet and begin() hands out the trimmed key at most once per save. The controller then
 * answers with saved() and tested(), failed(), or noController(), and these set the note, the
 * button titles and savedTo(). SheetSeen snapshots every visible property, so each step checks the
 * whole sheet at once. The second test covers blank input, and a sheet reopened mid-save that
 * still receives that save's answers.
 */
#include "TelvaneCore/Settings/APIKeySaveFlow.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace telvane {
namespace {

// A fixed clock, so a check stamped five seconds before it renders as "checked just now" on every
// run.
const Date flowNow = Date::fromUnix(1'800'000'000);
// Both statuses share the last four "wxyz" and differ only in location, so the note's "in the
// keyring" or "in the key file" phrase follows the location alone.
const APIKeyStatus inKeyring = APIKeyStatus::withKey("wxyz", APIKeyLocation::keychain);
const APIKeyStatus inKeyFile = APIKeyStatus::withKey("wxyz", APIKeyLocation::keyFile);

// Everything the sheet shows, in the order seen() fills it by aggregate initialisation; reordering
// fields here means reordering that brace list too.
struct SheetSeen {
    std::string typed;
    std::optional<std::string> note;
    bool saving;
    std::string save;
    std::string dismiss;
    bool canSave;
};

SheetSeen seen(const APIKeySaveFlow& flow) {
    return {flow.typed, flow.note(), flow.saving(), flow.saveTitle(), flow.dismissTitle(), flow.canSave()};
}

// Compares field by field because SheetSeen has no operator==, and so a failure names the property
// that differs.
void expectSheet(const APIKeySaveFlow& flow, const SheetSeen& want) {
    const SheetSeen got = seen(flow);
    EXPECT_EQ(got.typed, want.typed);
    EXPECT_EQ(got.note, want.note);
    EXPECT_EQ(got.saving, want.saving);
    EXPECT_EQ(got.save, want.save);
    EXPECT_EQ(got.dismiss, want.dismiss);
    EXPECT_EQ(got.canSave, want.canSave);
}

// One save from the typed key to its tested note, with what the controller answers at each step.
TEST(APIKeySaveFlow, ASaveFromTypingToTheTestedNote) {
    // answer replays the controller's callbacks after begin(); after is the whole sheet expected
    // once they land; savedTo is nullopt when nothing was stored.
    struct Case {
        const char* name;
        std::function<void(APIKeySaveFlow&)> answer;
        SheetSeen after;
        std::optional<APIKeyLocation> savedTo;
    };
    const Case cases[] = {
        {"saved in the keyring and tested working",
         [](APIKeySaveFlow& f) {
             f.saved(APIKeySaveOutcome::saved(APIKeyLocation::keychain), inKeyring);
             // Between the save and its test the typed text is already cleared, the sheet still
             // reports saving with "Saving…", nothing can be saved, and dismiss has become
             // "Close".
             expectSheet(f, {"", "Saved ✓ — Key ••••wxyz in the keyring — testing…", true, "Saving…", "Close", false});
             // Checked at flowNow - 5 and shown at flowNow, which is the five-second gap rendered
             // as "just now".
             f.tested(APIKeyCheck::working(flowNow - 5), flowNow);
         },
         {"", "Saved ✓ — Key ••••wxyz in the keyring — Working (checked just now)", false, "Save", "Close", false},
         APIKeyLocation::keychain},
        {"no keyring answers: saved in the key file, tested invalid",
         [](APIKeySaveFlow& f) {
             f.saved(APIKeySaveOutcome::saved(APIKeyLocation::keyFile), inKeyFile);
             f.tested(APIKeyCheck::invalid(), flowNow);
         },
         {"", "Saved ✓ — Key ••••wxyz in the key file — Invalid key", false, "Save", "Close", false},
         APIKeyLocation::keyFile},
        {"refused: the key stays to try again",
         [](APIKeySaveFlow& f) { f.failed("Keyring error 2: locked"); },
         {"  AIza-typed \n", "Keyring error 2: locked", false, "Save", "Close", true},
         std::nullopt},
        {"a test already running: the save's own is skipped and the chip is the save's Untested",
         [](APIKeySaveFlow& f) {
             f.saved(APIKeySaveOutcome::saved(APIKeyLocation::keychain), inKeyring);
             // The running test's verdict is dropped by the controller; the check stays as the save published it.
             f.tested(APIKeyCheck::untested(), flowNow);
         },
         {"", "Saved ✓ — Key ••••wxyz in the keyring — Untested", false, "Save", "Close", false},
         APIKeyLocation::keychain},
        {"the controller is gone",
         [](APIKeySaveFlow& f) { f.noController(); },
         {"  AIza-typed \n", "The app is not running.", false, "Save", "Close", true},
         std::nullopt},
    };
    // A fresh flow per case, so saving state and notes from one case never reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        APIKeySaveFlow flow;
        flow.open();
        // A newly opened sheet has no note and offers "Cancel" rather than "Close".
        expectSheet(flow, {"", std::nullopt, false, "Save", "Cancel", false});
        flow.typed = "  AIza-typed \n";
        // begin() trims surrounding whitespace: "  AIza-typed \n" becomes "AIza-typed", while
        // typed keeps the raw text, which is why the refused cases still show it.
        EXPECT_EQ(flow.begin(), "AIza-typed");
        EXPECT_EQ(flow.begin(), std::nullopt);  // one save at a time
        c.answer(flow);
        expectSheet(flow, c.after);
        EXPECT_EQ(flow.savedTo(), c.savedTo);
    }
}

TEST(APIKeySaveFlow, NothingToSaveAndReopeningDuringASave) {
    APIKeySaveFlow flow;
    flow.open();
    // Whitespace of any mix, including "\r", counts as nothing to save, and begin() then leaves
    // saving() false.
    for (const char* blank : {"", " ", "\n\t \r\n"}) {
        flow.typed = blank;
        EXPECT_FALSE(flow.canSave()) << blank;
        EXPECT_EQ(flow.begin(), std::nullopt) << blank;
        EXPECT_FALSE(flow.saving());
    }

    flow.typed = "AIza-first";
    ASSERT_TRUE(flow.begin());
    // Closed with Escape and opened again while the save runs: an empty sheet, still saving.
    flow.entering = false;
    flow.open();
    EXPECT_TRUE(flow.entering);
    // Reopening clears the typed text and the note and restores "Cancel", but the running save
    // keeps saving true and the title "Saving…".
    expectSheet(flow, {"", std::nullopt, true, "Saving…", "Cancel", false});
    flow.typed = "AIza-second";
    EXPECT_FALSE(flow.canSave());
    EXPECT_EQ(flow.begin(), std::nullopt);
    // The first save's answers land in the reopened sheet.
    flow.saved(APIKeySaveOutcome::saved(APIKeyLocation::keychain), inKeyring);
    flow.tested(APIKeyCheck::offline(), flowNow);
    EXPECT_EQ(flow.note(), "Saved ✓ — Key ••••wxyz in the keyring — Offline");
    EXPECT_FALSE(flow.saving());
}

}  // namespace
}  // namespace telvane
