/*
 * Exercises PipInPageHopState, which keeps the loaded document's start time, boot script and shown
 * video, counts the hops asked within it and tracks one pending hop. It combines that with
 * per-call Facts to choose either an in-page hop or a full load with a reason. Each case starts
 * from the same loaded document and favourable facts, changes one thing, and checks the decision
 * for a target id.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TelvaneCore/Player/PipInPageHopState.h"

using namespace telvane;

namespace pip_in_page_hop_state_test {

using Reason = PipInPageHop::FullLoadReason;
using PipInPageHop::InPage;

namespace {

// A fixed load time; Facts.now is set relative to it.
const Date loadedAt{700000000};

// A site document loaded at `loadedAt` with boot script "boot" showing "aaaaaaaaaaa".
PipInPageHopState loadedDocument() {
    PipInPageHopState state;
    state.siteDocumentLoaded(loadedAt, "boot", "aaaaaaaaaaa");
    return state;
}

// Matches loadedDocument: the same boot script, a watch page that is ready, and a document age (10
// s by default) well under the hour at which documentAge applies.
PipInPageHopState::Facts favourable(double age = 10) {
    PipInPageHopState::Facts facts;
    facts.watchPageURL = true;
    facts.pageReady = true;
    facts.bootSource = "boot";
    facts.now = loadedAt + age;
    return facts;
}

}  // namespace

// From the cases: asked makes its target the page's video, so asking for that id again is a
// same-id reload. A local document or a blanked view counts as not a watch page. A pending hop
// stands in for pageReady. Eight asks use up the hop budget, and a newly loaded site document
// starts the count again.
TEST(PipInPageHopState, TheDecisionReadsTheDocumentTheWindowKeeps) {
    struct Case {
        const char* name;
        std::function<void(PipInPageHopState&, PipInPageHopState::Facts&)> change;
        const char* target;
        PipInPageHop::Decision expected;
    };
    const Case cases[] = {
        {"another video on the watch page", [](auto&, auto&) {}, "bbbbbbbbbbb", InPage{}},
        {"the video the page shows", [](auto&, auto&) {}, "aaaaaaaaaaa", Reason::sameIdReload},
        {"the video the page is switching to", [](auto& s, auto&) { s.asked("bbbbbbbbbbb", loadedAt + 1); },
         "bbbbbbbbbbb", Reason::sameIdReload},
        {"a saved copy", [](auto&, auto& f) { f.isLocal = true; }, "bbbbbbbbbbb", Reason::local},
        {"another page than the watch page", [](auto&, auto& f) { f.watchPageURL = false; }, "bbbbbbbbbbb",
         Reason::notWatchPage},
        {"a local page's document", [](auto& s, auto&) { s.localDocumentLoaded("aaaaaaaaaaa"); }, "bbbbbbbbbbb",
         Reason::notWatchPage},
        {"a blanked view", [](auto& s, auto&) { s.blanked(); }, "bbbbbbbbbbb", Reason::notWatchPage},
        {"page not ready", [](auto&, auto& f) { f.pageReady = false; }, "bbbbbbbbbbb", Reason::pageNotReady},
        {"a pending hop counts as ready",
         [](auto& s, auto& f) {
             s.asked("ccccccccccc", loadedAt + 1);
             f.pageReady = false;
         },
         "bbbbbbbbbbb", InPage{}},
        {"the failure card shows", [](auto&, auto& f) { f.failureVisible = true; }, "bbbbbbbbbbb",
         Reason::failureVisible},
        {"the boot script changed", [](auto&, auto& f) { f.bootSource = "boot forced to H.264"; }, "bbbbbbbbbbb",
         Reason::bootScriptChanged},
        {"no boot script now", [](auto&, auto& f) { f.bootSource.reset(); }, "bbbbbbbbbbb", Reason::bootScriptChanged},
        {"a document an hour old", [](auto&, auto& f) { f.now = loadedAt + 3600; }, "bbbbbbbbbbb", Reason::documentAge},
        {"eight hops made",
         [](auto& s, auto&) {
             for (int i = 0; i < 8; ++i) s.asked("ccccccccccc", loadedAt + 1);
         },
         "bbbbbbbbbbb", Reason::hopBudget},
        {"a navigation that committed during a hop starts the count again",
         [](auto& s, auto&) {
             for (int i = 0; i < 8; ++i) s.asked("ccccccccccc", loadedAt + 1);
             s.siteDocumentLoaded(loadedAt + 2, "boot", "ccccccccccc");
         },
         "bbbbbbbbbbb", InPage{}},
    };
    // A fresh state and fresh facts per case keep one case's change out of the next.
    for (const auto& c : cases) {
        PipInPageHopState state = loadedDocument();
        auto facts = favourable();
        c.change(state, facts);
        EXPECT_EQ(state.decide(c.target, facts), c.expected) << c.name;
    }
}

// asked records the hop, its target video and the pending time; clearPending ends only the pending
// part and leaves the count, the video and the document's start time.
TEST(PipInPageHopState, ArrivalClearsThePendingHopAndKeepsTheDocument) {
    PipInPageHopState state = loadedDocument();
    state.asked("bbbbbbbbbbb", loadedAt + 5);
    EXPECT_TRUE(state.pending());
    EXPECT_EQ(state.pendingSince, loadedAt + 5);
    state.clearPending();
    EXPECT_FALSE(state.pending());
    EXPECT_EQ(state.hopsInDocument, 1);
    EXPECT_EQ(state.pageVideoId, "bbbbbbbbbbb");
    EXPECT_EQ(state.documentStartedAt, loadedAt);
}

}  // namespace pip_in_page_hop_state_test
