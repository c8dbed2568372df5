#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoopbackSite.h"
#include "PageRig.h"
#include "StandInChatPage.h"
#include "TelvaneCore/Chat/ChatTap.h"
#include "TelvaneCore/Player/ChatPageScripts.h"

using namespace telvane;
using namespace telvane::test;

namespace {

// The chat tap alone in the real engine on a quiet stand-in live-chat page,
// whose list the test fills itself.
class ChatTapPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tapSite_ = new LoopbackSite;
        serveStandInChatPage(*tapSite_);
        tapSite_->start();
    }
    static void TearDownTestSuite() {
        delete tapSite_;
        tapSite_ = nullptr;
    }
    void SetUp() override {
        const std::string tap = ChatPageScripts::chatTapUserScript(ChatTap::script()).source;
        rig_ = std::make_unique<PageRig>(std::string(ChatPageScripts::handlerName),
                                         std::vector<PageScript>{{tap, QWebEngineScript::DocumentReady}});
        ASSERT_TRUE(rig_->load(tapSite_->origin() + "/live_chat?v=tapScript01&rate=0"));
        // Waits until the tap has installed itself, so items added after SetUp are not missed.
        ASSERT_TRUE(waitUntil([&] { return rig_->eval("typeof window.__telChatTap === 'function'").toBool(); },
                              std::chrono::seconds(10)));
        // An item of the given kind in the list, as the site renders it.
        rig_->eval(R"JS(window.__addItem = function (kind, author, html, amountId, amount, list) {
            var item = document.createElement(kind);
            var name = document.createElement('span'); name.id = 'author-name'; name.textContent = author;
            item.appendChild(name);
            if (amountId) { var a = document.createElement('div'); a.id = amountId; a.textContent = amount; item.appendChild(a); }
            var message = document.createElement('span'); message.id = 'message'; message.innerHTML = html;
            item.appendChild(message);
            (list || document.getElementById('items')).appendChild(item);
          }; true)JS");
    }

    // Author and text are spliced into single-quoted JS, so they must not contain quotes or
    // backslashes.
    void add(const std::string& author, const std::string& text) {
        rig_->eval("window.__addItem('yt-live-chat-text-message-renderer', '" + author + "', '" + text + "')");
    }
    // Every message the tap posted so far, in order.
    std::vector<ChatTap::Message> tapped() {
        std::vector<ChatTap::Message> all;
        // Each post is one batch; a post that does not parse fails the test and adds nothing.
        for (const Json& body : rig_->posts()) {
            const auto batch = ChatTap::parse(body);
            EXPECT_TRUE(batch) << body.dump();
            if (batch) all.insert(all.end(), batch->begin(), batch->end());
        }
        return all;
    }
    bool waitForTapped(std::size_t count) {
        return waitUntil([&] { return tapped().size() >= count; }, std::chrono::seconds(10));
    }
    // The page's timers have run past any flush that was due.
    void settle() {
        // The trailing true gives eval a value.
        rig_->eval("window.__tapSettled = false; setTimeout(function () { window.__tapSettled = true; }, 600); true");
        EXPECT_TRUE(
            waitUntil([&] { return rig_->eval("window.__tapSettled === true").toBool(); }, std::chrono::seconds(5)));
    }

    static inline LoopbackSite* tapSite_ = nullptr;
    std::unique_ptr<PageRig> rig_;
};

}  // namespace

TEST_F(ChatTapPage, ReadsEachKindOfMessageAsTheParserWantsIt) {
    rig_->eval(R"JS(
      __addItem('yt-live-chat-text-message-renderer', 'Mira', 'hello <img alt="🎉" src="data:,"> there');
      __addItem('yt-live-chat-paid-message-renderer', 'Ana', 'thanks', 'purchase-amount', '€5.00');
      __addItem('yt-live-chat-paid-sticker-renderer', 'tobi', '', 'purchase-amount-chip', '$2.00');
      __addItem('yt-live-chat-membership-item-renderer', 'Grzegorz', 'welcome');
      __addItem('yt-live-chat-text-message-renderer', 'long', 'x'.repeat(1000));
      true)JS");
    // Five items go in but four messages come out: the membership item is not one of them, so the
    // long text is fourth.
    ASSERT_TRUE(waitForTapped(4));
    // Settling first lets a late extra post show up in the size check.
    settle();
    const auto all = tapped();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], (ChatTap::Message{"Mira", "hello 🎉 there", false, ""}));
    EXPECT_EQ(all[1], (ChatTap::Message{"Ana", "thanks", true, "€5.00"}));
    EXPECT_EQ(all[2], (ChatTap::Message{"tobi", "", true, "$2.00"}));
    // The 1000 x's come back cut to 199 plus an ellipsis.
    EXPECT_EQ(all[3].text, std::string(199, 'x') + "…");
}

TEST_F(ChatTapPage, ASecondInjectionAddsNothingAndTheStopScriptSwitchesItOff) {
    // Injected again: the tap that runs is switched on, no second one is built.
    rig_->eval(ChatPageScripts::chatTapUserScript(ChatTap::script()).source);
    add("one", "first");
    add("two", "second");
    ASSERT_TRUE(waitForTapped(2));
    settle();
    // Still two after settling, so the second injection built no second tap.
    EXPECT_EQ(tapped().size(), 2u);

    rig_->eval(std::string(ChatTap::stopScript));
    add("three", "while off");
    settle();
    // The item added while the tap was off is never posted.
    EXPECT_EQ(tapped().size(), 2u);

    // On again: only what is added from now on.
    rig_->eval(ChatPageScripts::chatTapUserScript(ChatTap::script()).source);
    add("four", "back on");
    // Three, not four: "three" stays unposted after the tap is switched back on.
    ASSERT_TRUE(waitForTapped(3));
    settle();
    const auto all = tapped();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].author, "four");
}

TEST_F(ChatTapPage, FollowsAListThePageReplaces) {
    add("one", "first");
    ASSERT_TRUE(waitForTapped(1));
    rig_->eval(R"JS(
      var old = document.getElementById('items');
      var fresh = document.createElement('div'); fresh.id = 'items';
      old.parentNode.replaceChild(fresh, old); true)JS");
    // Within a second the tap watches the new list.
    settle();
    // Two settles give the page at least 1.2 s, which is past the second the tap needs to start
    // watching the new list.
    settle();
    add("two", "in the new list");
    ASSERT_TRUE(waitForTapped(2));
    EXPECT_EQ(tapped()[1].author, "two");
}

TEST_F(ChatTapPage, AFloodPostsTheNewestTwentyAtATime) {
    // All 100 items go in within one script run, before any flush.
    rig_->eval("for (var i = 0; i < 100; i++) __addItem('yt-live-chat-text-message-renderer', 'n' + i, 'm'); true");
    ASSERT_TRUE(waitForTapped(1));
    settle();
    const auto bodies = rig_->posts();
    // The whole flood leaves a single post.
    ASSERT_EQ(bodies.size(), 1u);
    const auto all = tapped();
    ASSERT_EQ(all.size(), ChatTap::maxBatch);
    // With batches of twenty, the newest twenty of n0 to n99 are n80 to n99; the older eighty are
    // not posted before the settle ends.
    EXPECT_EQ(all.front().author, "n80");
    EXPECT_EQ(all.back().author, "n99");
}
