// The panel's editing end to end: clicks, keys and the clipboard on the QML
// items of the controller's own panel, through the application model to the
// real controller and watcher, down to the state files the edits write and
// the polls they force.
#include "SearchSite.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickWindow>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../Shell/ControllerFixture.h"
#include "PanelRig.h"
#include "TelvaneCore/Roster/GroupStore.h"
#include "TelvaneUI/Panel/PanelHost.h"
#include "TelvaneUI/Tray/TrayPanel.h"

using namespace telvane;
using namespace telvane::testing;
using telvane::test::PanelInput;

namespace {

using Handles = std::vector<std::string>;

// An eleven-character video id of the channel's own.
std::string videoOf(const std::string& handle) { return (handle + "Video000000").substr(0, 11); }

FollowedChannel panelEndToEndFollowed(const std::string& handle, const std::string& groupId, std::int64_t sortIndex) {
    return FollowedChannel(handle, channelIdOf(handle), std::nullopt, 0, groupId, std::nullopt, false, false,
                           sortIndex);
}

struct PanelEndToEnd : ControllerFixture {
    PanelInput input;

    // The roster as the last run left it, with the groups "live", "news"
    // (labelled News) and "idle". Every channel, followed now or later, is
    // on air, so each shows as a card in its group's section.
    void follow(const std::vector<FollowedChannel>& roster) {
        writeRoster(roster);
        ASSERT_TRUE(GroupStore(state()).save(
            {ChannelGroup::live(), ChannelGroup("news", "News", true, 1, GroupMode::liveStreams), ChannelGroup::idle()}));
        for (const auto& c : roster) onAir(c.handle);
    }
    void onAir(const std::string& handle) {
        const std::string key = ChannelKey::normalize(handle);
        const LiveSnapshot stream = live(handle, videoOf(handle), clock - 600);
        catalog->script([&](ScriptedCatalog::Answers& a) {
            a.discover[key] = std::vector<LiveSnapshot>{stream};
            a.refresh[videoOf(handle)] = stream;
            a.resolved[key] = channel(handle);
        });
    }

    // Starts the controller and opens its panel as a click on the status icon would.
    void openPanel() {
        started();
        // Windows stay hidden in these tests unless shown by hand.
        controller->tray->show();
        controller->presentTray();
        input.view = controller->panelHost->widget();
        settle();
        (void)discoveries();  // the first tick's
    }
    PopoverModel& popover() const { return *controller->panelHost->popover(); }

    // The queued forwarders and the panel's redraws run.
    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
        }
    }

    // The card of a channel on the panel.
    QQuickItem* card(const std::string& handle) const { return cardIn(input.view->rootObject(), handle); }
    static QQuickItem* cardIn(QQuickItem* from, const std::string& handle) {
        if (from == nullptr) return nullptr;
        if (from->isVisible() && from->property("cardHeight").isValid() &&
            ChannelKey::normalize(from->property("handle").toString().toStdString()) == ChannelKey::normalize(handle)) {
            return from;
        }
        for (QQuickItem* child : from->childItems()) {
            if (QQuickItem* found = cardIn(child, handle)) return found;
        }
        return nullptr;
    }
    // Opens a folded section with a click on its header, as the user would:
    // the panel folds the sections that had no rows when it first showed.
    void openSection(const std::string& id) {
        if (!popover().collapsed().contains(id)) return;
        input.click(QString::fromStdString("sectionToggle:" + id));
        settle();
        EXPECT_FALSE(popover().collapsed().contains(id)) << id;
    }
    // The named item inside a channel's card.
    QQuickItem* onCard(const std::string& handle, const QString& name) const {
        return PanelInput::find(card(handle), name);
    }

    // ---- What the state folder holds, once the write queue is through ----

    std::vector<FollowedChannel> rosterOnDisk() {
        FileWriteQueue::shared().flush();
        auto roster = ChannelStore(state()).read();
        EXPECT_TRUE(roster) << "channels.json";
        return roster ? *roster : std::vector<FollowedChannel>{};
    }
    const FollowedChannel* onDisk(const std::vector<FollowedChannel>& roster, const std::string& handle) {
        const auto it = std::ranges::find_if(roster, [&](const FollowedChannel& c) {
            return ChannelKey::normalize(c.handle) == ChannelKey::normalize(handle);
        });
        return it == roster.end() ? nullptr : &*it;
    }
    // The rows of a section of the panel's menu, in order.
    Handles shownOrder(const std::string& sectionId) const {
        Handles out;
        for (const auto& section : controller->model.menu().sections) {
            if (section.id() != sectionId) continue;
            for (const auto& row : section.rows) out.push_back(row.channel.handle);
        }
        return out;
    }
    // A group's channels in card order.
    Handles cardOrderOnDisk(const std::string& groupId) {
        std::vector<FollowedChannel> roster = rosterOnDisk();
        std::erase_if(roster, [&](const FollowedChannel& c) { return c.groupId != groupId; });
        std::ranges::stable_sort(roster, {}, &FollowedChannel::sortIndex);
        Handles out;
        for (const auto& c : roster) out.push_back(c.handle);
        return out;
    }
    std::vector<ChannelGroup> groupsOnDisk() {
        FileWriteQueue::shared().flush();
        return GroupStore(state()).load(clock);
    }
    // The ids in the order groups.json gives them.
    std::vector<std::string> groupOrderOnDisk() {
        std::vector<ChannelGroup> groups = groupsOnDisk();
        std::ranges::stable_sort(groups, {}, &ChannelGroup::sortIndex);
        std::vector<std::string> out;
        for (const auto& g : groups) out.push_back(g.id);
        return out;
    }

    // ---- Polls ----

    // The edit forced a poll: a tick ran, discovering the channel (without pages) when one is named.
    void expectForcedPoll(int ticksBefore, const std::string& handle, const std::string& what) {
        ASSERT_TRUE(waitForTicks(ticksBefore + 1)) << what;
        const auto calls = discoveries();
        EXPECT_FALSE(calls.empty()) << what;
        for (const auto& call : calls) EXPECT_FALSE(call.starts_with("discoverAll scrape")) << what;
        if (!handle.empty()) {
            EXPECT_NE(std::ranges::find(calls, "discoverAll " + ChannelKey::normalize(handle)), calls.end()) << what;
        }
    }
    void expectNoPoll(int ticksBefore, const std::string& what) {
        drainEvents();
        EXPECT_FALSE(controller->poll.gate.ticking) << what;
        EXPECT_EQ(ticks, ticksBefore) << what;
        EXPECT_TRUE(discoveries().empty()) << what;
    }

    // Drags `from` by `dy` in 10-point steps: press, moves, release.
    void drag(QPointF from, double dy) const {
        input.press(from);
        const double step = dy < 0 ? -10 : 10;
        for (double moved = step; std::abs(moved) <= std::abs(dy); moved += step) {
            input.move(from + QPointF(0, moved));
        }
        input.release(from + QPointF(0, dy));
        settle();
    }
};

// The centre of an item in the panel's scene.
QPointF centreOf(const QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); }

}  // namespace

// ---- Adding channels ----

TEST_F(PanelEndToEnd, TheAddBarFollowsTypedAndPastedChannelsIntoTheChosenGroupAndPolls) {
    follow({panelEndToEndFollowed("alpha", "live", 1), panelEndToEndFollowed("delta", "news", 1)});
    openPanel();
    struct Case {
        const char* name;
        std::function<void()> enter;  // with the bar open
        const char* handle;
        const char* groupId;
    };
    const Case cases[] = {
        {"a handle and Return",
         [&] {
             input.type("@typedone");
             input.key(Qt::Key_Return);
         },
         "typedone", "live"},
        {"an address and the bar's Add channel",
         [&] {
             input.type("https://www.youtube.com/@addressed");
             input.click("button:Add channel", "addBar");
         },
         "addressed", "live"},
        {"an address pasted",
         [&] {
             QGuiApplication::clipboard()->setText("  https://www.youtube.com/@pasted \n");
             input.click("button:Paste", "addBar");
         },
         "pasted", "live"},
        {"a handle into the group picked from the menu",
         [&] {
             input.click("groupPicker");
             ASSERT_TRUE(spinUntil([&] {
                 const auto* menu = input.view->rootObject()->findChild<QObject*>("groupMenu");
                 return menu && menu->property("opened").toBool();
             }));
             // Drawn once, so its rows are laid out where a click finds them.
             (void)input.view->grabFramebuffer();
             // The menu is a popup: its items stand outside the root.
             QQuickItem* news = PanelInput::find(input.view->quickWindow()->contentItem(), "group:News");
             ASSERT_NE(news, nullptr);
             input.press(centreOf(news));
             input.release(centreOf(news));
             settle();
             ASSERT_EQ(popover().addGroupId(), "news");
             input.type("@pickedgroup");
             input.key(Qt::Key_Return);
         },
         "pickedgroup", "news"},
    };
    for (const Case& c : cases) {
        onAir(c.handle);
        input.click("button:Add channel", "footer");
        QQuickItem* field = input.item("addField");
        ASSERT_NE(field, nullptr) << c.name;
        EXPECT_TRUE(field->hasActiveFocus()) << c.name;
        const int before = ticks;
        c.enter();
        settle();
        EXPECT_FALSE(popover().adding()) << c.name;
        const auto roster = rosterOnDisk();
        const FollowedChannel* added = onDisk(roster, c.handle);
        ASSERT_NE(added, nullptr) << c.name;
        EXPECT_EQ(added->groupId, c.groupId) << c.name;
        expectForcedPoll(before, c.handle, c.name);
        // The poll found it on air: its card is on the panel.
        settle();
        openSection(c.groupId);
        EXPECT_NE(card(c.handle), nullptr) << c.name;
    }
    EXPECT_EQ(cardOrderOnDisk("live"), (Handles{"alpha", "typedone", "addressed", "pasted"}));
    EXPECT_EQ(cardOrderOnDisk("news"), (Handles{"delta", "pickedgroup"}));
}

TEST_F(PanelEndToEnd, TickingAFoundChannelFollowsItFromTheSearchOfTheControllersSite) {
    // The recorded search answer. Each connection closes after its answer:
    // the controller searches through the process's shared session, whose
    // kept-alive connection would otherwise hold the site's shutdown.
    test::LoopbackSite site;
    site.server().Post(test::kSearchPath, [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Connection", "close");
        res.set_content(test::mockBody(test::kRecordedSearch), "application/json");
    });
    site.start();
    make([&](AppController::Environment& e) { e.origins = *SiteOrigins::loopback(site.origin()); });
    follow({panelEndToEndFollowed("alpha", "live", 1)});
    onAir("tutorialismic");
    openPanel();

    input.click("button:Add channel", "footer");
    input.type("test");
    ASSERT_TRUE(spinUntil([&] { return popover().channelSearch()->phaseName() == "found"; }));
    ASSERT_EQ(site.requestCount(), 1u);
    EXPECT_EQ(nlohmann::json::parse(site.requests()[0].body).at("query"), "test");
    settle();
    ASSERT_NE(input.item("searchResults"), nullptr);
    const int before = ticks;
    input.click("follow:test");
    settle();

    const auto roster = rosterOnDisk();
    const FollowedChannel* added = onDisk(roster, "tutorialismic");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->groupId, "live");
    // Found with its id: the poll needs no lookup of the handle.
    EXPECT_TRUE(added->channelId.has_value());
    expectForcedPoll(before, "tutorialismic", "ticked");
}

// ---- Removing and hiding ----

TEST_F(PanelEndToEnd, TheRemovalConfirmationRemovesOrHidesTheChannelWithoutAPoll) {
    struct Case {
        const char* handle;
        const char* button;
        bool remains;  // in the roster, hidden
    };
    const Case cases[] = {{"alpha", "button:Remove", false}, {"bravo", "button:Hide instead", true}};
    follow({panelEndToEndFollowed("alpha", "live", 1), panelEndToEndFollowed("bravo", "live", 2), panelEndToEndFollowed("charlie", "live", 3)});
    openPanel();
    openSection("live");
    for (const Case& c : cases) {
        const std::string handle = c.handle;
        QQuickItem* remove = onCard(handle, "button:Remove or hide");
        ASSERT_NE(remove, nullptr) << c.button;
        input.press(centreOf(remove));
        input.release(centreOf(remove));
        settle();
        ASSERT_NE(input.item("removalConfirmation"), nullptr) << c.button;
        EXPECT_EQ(popover().confirmHandle().toStdString(), handle) << c.button;

        const int before = ticks;
        input.click(c.button, "removalConfirmation");
        settle();
        EXPECT_EQ(input.item("removalConfirmation"), nullptr) << c.button;
        const auto roster = rosterOnDisk();
        const FollowedChannel* kept = onDisk(roster, handle);
        if (c.remains) {
            ASSERT_NE(kept, nullptr) << c.button;
            EXPECT_TRUE(kept->hidden) << c.button;
            EXPECT_NE(readState("channels.json").find(R"("hidden":true)"), std::string::npos);
        } else {
            EXPECT_EQ(kept, nullptr) << c.button;
        }
        EXPECT_EQ(card(handle), nullptr) << c.button;
        expectNoPoll(before, c.button);
    }
    // The others are untouched.
    const auto roster = rosterOnDisk();
    ASSERT_NE(onDisk(roster, "charlie"), nullptr);
    EXPECT_FALSE(onDisk(roster, "charlie")->hidden);
    EXPECT_NE(card("charlie"), nullptr);
}

// ---- Groups ----

TEST_F(PanelEndToEnd, TheAddGroupRowWritesTheGroupAndADeletionMovesItsChannelsToLive) {
    follow({panelEndToEndFollowed("alpha", "live", 1), panelEndToEndFollowed("delta", "news", 1)});
    openPanel();

    const int before = ticks;
    input.click("addGroupButton");
    settle();
    QQuickItem* field = input.item("groupNameField");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasActiveFocus());
    input.type("Evening");
    input.key(Qt::Key_Return);
    settle();
    EXPECT_FALSE(popover().addingCategory());
    const auto groups = groupsOnDisk();
    const auto evening = std::ranges::find(groups, std::string("Evening"), &ChannelGroup::label);
    ASSERT_NE(evening, groups.end());
    expectNoPoll(before, "add group");
    // The add bar offers it at once.
    const QVariantList addable = popover().addableGroups();
    EXPECT_TRUE(std::ranges::any_of(addable, [&](const QVariant& g) {
        return g.toMap().value("id").toString().toStdString() == evening->id;
    }));

    // The panel has no delete control of its own; the settings window calls
    // the model's action the panel's edits go through.
    ASSERT_NE(input.item("section:news"), nullptr);
    controller->model.deleteGroup("news");
    settle();
    const auto left = groupsOnDisk();
    EXPECT_EQ(std::ranges::find(left, std::string("news"), &ChannelGroup::id), left.end());
    EXPECT_EQ(cardOrderOnDisk("news"), Handles{});
    EXPECT_EQ(cardOrderOnDisk("live"), (Handles{"alpha", "delta"}));
    EXPECT_EQ(input.item("section:news"), nullptr);
    openSection("live");
    EXPECT_NE(cardIn(input.item("section:live"), "delta"), nullptr);
    expectNoPoll(before, "delete group");
}

// ---- Dragging ----

TEST_F(PanelEndToEnd, DraggingACardOrAGroupWritesTheNewOrderWithoutAPoll) {
    follow({panelEndToEndFollowed("alpha", "live", 1), panelEndToEndFollowed("bravo", "live", 2), panelEndToEndFollowed("charlie", "live", 3),
            panelEndToEndFollowed("delta", "news", 1)});
    openPanel();
    ASSERT_EQ(cardOrderOnDisk("live"), (Handles{"alpha", "bravo", "charlie"}));
    ASSERT_EQ(groupOrderOnDisk(), (std::vector<std::string>{"live", "news", "idle"}));
    openSection("live");

    // Alpha's grip, past both cards below it.
    QQuickItem* grip = onCard("alpha", "gripDrag");
    ASSERT_NE(grip, nullptr);
    const double span = card("charlie")->mapToScene(QPointF(0, 0)).y() - card("alpha")->mapToScene(QPointF(0, 0)).y();
    int before = ticks;
    drag(centreOf(grip), span + 10);
    EXPECT_EQ(cardOrderOnDisk("live"), (Handles{"bravo", "charlie", "alpha"}));
    EXPECT_EQ(shownOrder("live"), (Handles{"bravo", "charlie", "alpha"}));
    expectNoPoll(before, "card order");

    // The news section above the live one.
    const QPointF handle = input.centre("dragHandle:news");
    const double above = handle.y() - input.centre("dragHandle:live").y();
    before = ticks;
    drag(handle, -(above + 20));
    EXPECT_EQ(groupOrderOnDisk(), (std::vector<std::string>{"news", "live", "idle"}));
    expectNoPoll(before, "group order");
    // The cards keep their new order.
    EXPECT_EQ(cardOrderOnDisk("live"), (Handles{"bravo", "charlie", "alpha"}));
}
