// The panel root's glue: heights reported to the controller, the collapsed
// sections, the group drag, the removal confirmation, the add-group field
// and the grab strip, on PopoverModel without its views.
#include <gtest/gtest.h>

#include "PanelRig.h"
#include "TelvaneCore/Tray/TrayStyleKey.h"
#include "TelvaneUI/Panel/PopoverModel.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"

using namespace telvane;
using namespace telvane::test;
using telvane::testing::kT0;

namespace {

// A PopoverModel over a real AppModel dated kT0, with no views. Settings and menu are set before
// the popover is built, so it starts from the chosen layout and that menu. Its clock reads `now`,
// and each deferred step lands in `settles` instead of running, so a test moves time and finishes
// animations by hand.
struct Glue {
    AppModel model{kT0};
    // Shared with the model through setActions; the tests read the calls and the heights the
    // popover reported from it.
    std::shared_ptr<PanelActions> actions = std::make_shared<PanelActions>();
    // Moved by the grab-strip test to time each drag after the press.
    Date now = kT0;
    std::unique_ptr<PopoverModel> popover;
    // Steps queued through `popover->after`, held until a test runs one, so a state partway
    // through a settle stays observable.
    std::vector<std::function<void()>> settles;

    explicit Glue(const MenuModel& menu, TrayLayout layout = TrayLayout::classic) {
        model.setActions(actions);
        model.setTrayScreenHeight(1000);
        AppSettings settings;
        settings.trayLayout = layout;
        model.setSettings(settings);
        model.setMenu(menu);
        model.setPromos({});  // the heights here are the list's alone
        popover = std::make_unique<PopoverModel>(model, [this] { return now; });
        // Without this the section list stays unbuilt (zero rows), as
        // BuildsSectionsOnlyOnceAViewLoads shows.
        popover->setViewLoaded();
        // Every deferred step in these tests must ask for 0.34 seconds; any other delay fails the
        // expectation that runs inside the hook.
        popover->after = [this](double seconds, std::function<void()> step) {
            EXPECT_DOUBLE_EQ(seconds, 0.34);
            settles.push_back(std::move(step));
        };
    }

    // Settles pending events first, then drops the height reports, which many changes send, so
    // tests compare only the actions a user caused.
    std::vector<std::string> calls() {
        PanelRig::settle();
        std::vector<std::string> out;
        for (const auto& call : actions->calls) {
            if (call != "setTrayHeight") out.push_back(call);
        }
        return out;
    }

    std::vector<std::string> shownIds() const { return popover->sections()->ids(); }
    // Finds the id's position among the shown ids and reads one role of that row.
    QVariant role(const std::string& id, SectionListModel::Role role) const {
        const auto ids = shownIds();
        const auto at = std::find(ids.begin(), ids.end(), id) - ids.begin();
        auto* sections = popover->sections();
        return sections->data(sections->index(static_cast<int>(at)), role);
    }
    // The height computed apart by PopoverView from the menu and the popover's current inputs, to
    // check what the popover reported.
    double expectedHeight() const { return PopoverView::fittedPanelHeight(model.menu(), popover->inputs()); }
};

}  // namespace

// The panel's readers get the chosen layout's style in the theme's colours;
// writing an equal style again redraws nothing.
TEST(PopoverModel, WritesTheChosenLayoutsStyleAndRedrawsOnlyWhenItDiffers) {
    Glue glue(panelMenu({}));
    PanelStyle& style = *glue.popover->style();
    int redraws = 0;
    // Counts each `changed` signal, so the test can tell a real redraw from a write that changed
    // nothing.
    QObject::connect(&style, &PanelStyle::changed, [&] { ++redraws; });
    EXPECT_EQ(style.trayStyle().layout, TrayLayout::classic);

    AppSettings settings = glue.model.settings();
    settings.trayLayout = TrayLayout::dense;
    glue.model.setSettings(settings);
    EXPECT_EQ(style.trayStyle().layout, TrayLayout::dense);
    // Switching layout is one redraw, not one per field.
    EXPECT_EQ(redraws, 1);

    // Toggling toasts gives an unequal settings value that the style does not read; the count
    // stays at 1.
    settings.toastsEnabled = !settings.toastsEnabled;  // a change the style does not read
    glue.model.setSettings(settings);
    EXPECT_EQ(redraws, 1);
    // A style that was never written holds the key's default.
    PanelStyle unwritten;
    EXPECT_EQ(unwritten.trayStyle(), TrayStyleKey::defaultValue());
}

TEST(PopoverModel, EmptyPanelIsItsChromeAndEightyFourPoints) {
    struct Case {
        TrayLayout layout;
        bool online;
        double height;
    };
    // Each height is the layout's chrome plus the 84-point empty list, and 22 more for the warning
    // line when offline: classic online is 1 + 50 + 84 = 135, and offline 22 + 135 = 157.
    const Case cases[] = {
        {TrayLayout::classic, true, 1 + 50 + 84},     {TrayLayout::classic, false, 22 + 1 + 50 + 84},
        {TrayLayout::tidy, true, 1 + 40 + 84},        {TrayLayout::quiet, true, 1 + 44 + 84},
        {TrayLayout::dense, false, 22 + 1 + 36 + 84},
    };
    for (const auto& c : cases) {
        Glue glue(panelMenu({}), c.layout);
        glue.model.setNetworkOnline(c.online);
        EXPECT_TRUE(glue.popover->empty());
        EXPECT_DOUBLE_EQ(glue.popover->fittedHeight(), c.height) << static_cast<int>(c.layout);
        ASSERT_FALSE(glue.actions->heights.empty());
        // The controller was told the same number, not only asked for it.
        EXPECT_DOUBLE_EQ(glue.actions->heights.back(), c.height);
    }
}

TEST(PopoverModel, ReportsTheFittedHeightOnEveryChangeThatMovesIt) {
    Glue glue(threeSections());
    // The changes run in order on one glue, each starting from what the last left: music opened
    // then closed, the add bar and the group field left open, then offline, then tidy.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"open a section", [&] { glue.popover->toggleSection("music"); }},
        {"close it", [&] { glue.popover->toggleSection("music"); }},
        {"open the add bar", [&] { glue.popover->setAdding(true); }},
        {"open the group field", [&] { glue.popover->setAddingCategory(true); }},
        {"go offline", [&] { glue.model.setNetworkOnline(false); }},
        {"change layout",
         [&] {
             AppSettings settings = glue.model.settings();
             settings.trayLayout = TrayLayout::tidy;
             glue.model.setSettings(settings);
         }},
    };
    for (const auto& [what, change] : changes) {
        const double before = glue.popover->fittedHeight();
        // Cleared so that only reports caused by this change count.
        glue.actions->heights.clear();
        change();
        ASSERT_FALSE(glue.actions->heights.empty()) << what;
        EXPECT_DOUBLE_EQ(glue.actions->heights.back(), glue.expectedHeight()) << what;
        // A change that left the height as it was would pass the report check by default; this
        // makes each one really move it.
        EXPECT_NE(glue.actions->heights.back(), before) << what;
    }
}

// Until a view loads, the sections stay unbuilt while the height follows the menu.
TEST(PopoverModel, BuildsSectionsOnlyOnceAViewLoads) {
    // Built by hand, not through Glue, so setViewLoaded has not yet run when the menu arrives.
    AppModel model{kT0};
    auto actions = std::make_shared<PanelActions>();
    model.setActions(actions);
    model.setTrayScreenHeight(1000);
    PopoverModel popover(model, [] { return kT0; });
    model.setMenu(threeSections());
    EXPECT_EQ(popover.sections()->rowCount(), 0);
    ASSERT_FALSE(actions->heights.empty());
    // The reported height already follows the three sections, above the panel's 220-point least
    // height.
    EXPECT_GT(actions->heights.back(), 220);
    popover.setViewLoaded();
    EXPECT_EQ(popover.sections()->rowCount(), 3);
}

TEST(PopoverModel, SeedsOneOpenSectionAndTogglesLikeAnAccordion) {
    Glue glue(threeSections());
    using Role = SectionListModel::Role;
    // The ids whose open role is set, in shown order.
    const auto open = [&] {
        std::vector<std::string> out;
        for (const auto& id : glue.shownIds()) {
            if (glue.role(id, Role::OpenRole).toBool()) out.push_back(id);
        }
        return out;
    };
    // At seed, only live is open.
    EXPECT_EQ(open(), std::vector<std::string>{"live"});
    glue.popover->toggleSection("music");
    EXPECT_EQ(open(), std::vector<std::string>{"music"});
    glue.popover->toggleSection("music");
    // Toggling the open section closes it and opens nothing else: the accordion allows none open.
    EXPECT_TRUE(open().empty());
    // A section that appears later stays as seeded before: new ones open.
    glue.model.setMenu(panelMenu({liveSection(), ambientSection()}));
    glue.popover->toggleSection("live");
    // Music is new to this menu and opens as seeded, while live keeps the open state given by the
    // toggle on the line before, so two end up open.
    glue.model.setMenu(threeSections());
    EXPECT_EQ(open(), (std::vector<std::string>{"live", "music"}));
}

TEST(PopoverModel, GroupDragShowsTheDragOrderCommitsAndSettles) {
    Glue glue(threeSections());
    using Role = SectionListModel::Role;
    // A large negative offset drags ambient above the list's top.
    glue.popover->groupDragChanged("ambient", -1000);
    EXPECT_TRUE(glue.popover->reordering());
    EXPECT_EQ(glue.popover->draggingGroupId(), "ambient");
    EXPECT_TRUE(glue.role("ambient", Role::DraggingRole).toBool());
    EXPECT_FALSE(glue.role("ambient", Role::SpringsRole).toBool());
    EXPECT_TRUE(glue.role("live", Role::SpringsRole).toBool());
    // Held at the top of the list; the others pushed down one pitch.
    const double ambientTop = glue.role("ambient", Role::OffsetRole).toDouble();
    const double pitch = 28 + 11;
    EXPECT_LT(ambientTop, 0);
    EXPECT_DOUBLE_EQ(glue.role("music", Role::OffsetRole).toDouble(), pitch);
    EXPECT_GT(glue.role("live", Role::OffsetRole).toDouble(), 0);

    // Dropping commits the dragged order, ambient first, through a single setGroupOrder call.
    glue.popover->groupDragEnded();
    EXPECT_EQ(glue.calls(), std::vector<std::string>{"setGroupOrder ambient live music"});
    // The drag stays in the reordering state until the queued settle step runs.
    EXPECT_TRUE(glue.popover->reordering());  // springing into its slot
    EXPECT_TRUE(glue.role("ambient", Role::SpringsRole).toBool());
    ASSERT_EQ(glue.settles.size(), 1U);
    // Running the settle clears the drag. The shown order is again the menu's, which the glue
    // leaves unchanged, and every offset returns to zero.
    glue.settles[0]();
    EXPECT_FALSE(glue.popover->reordering());
    EXPECT_EQ(glue.popover->draggingGroupId(), "");
    EXPECT_EQ(glue.shownIds(), (std::vector<std::string>{"live", "music", "ambient"}));
    for (const auto& id : glue.shownIds()) EXPECT_EQ(glue.role(id, Role::OffsetRole).toDouble(), 0) << id;
}

TEST(PopoverModel, GroupDragsThatMoveNothing) {
    struct Case {
        const char* what;
        MenuModel menu;
        std::string dragged;
    };
    const MenuSection idle{ChannelGroup::idle(), {panelRow("golf", StreamPhase::offline, "idle")}};
    // None of these can reorder: idle stays where it is, a lone movable group has no other place
    // to take, and an unlisted id matches no row. So nothing is committed and no settle is queued.
    const Case cases[] = {
        {"a fixed group", panelMenu({liveSection(), musicSection(), idle}), "idle"},
        {"one movable group", panelMenu({liveSection(), idle}), "live"},
        {"a group not listed", threeSections(), "gone"},
    };
    for (const auto& c : cases) {
        Glue glue(c.menu);
        glue.popover->groupDragChanged(toQString(c.dragged), 60);
        glue.popover->groupDragEnded();
        EXPECT_FALSE(glue.popover->reordering()) << c.what;
        EXPECT_TRUE(glue.calls().empty()) << c.what;
        EXPECT_TRUE(glue.settles.empty()) << c.what;
    }
}

TEST(PopoverModel, ADragBegunWhileTheLastDropSettlesIsNotCutShort) {
    Glue glue(threeSections());
    glue.popover->groupDragChanged("music", 100);
    glue.popover->groupDragEnded();
    // A new drag begins before the first drop's settle has run.
    glue.popover->groupDragChanged("live", 30);
    // That older settle must not end the drag now under way.
    glue.settles.at(0)();
    EXPECT_TRUE(glue.popover->reordering());
    EXPECT_EQ(glue.popover->draggingGroupId(), "live");
}

TEST(PopoverModel, RemovalConfirmationTitlesAndActions) {
    struct Case {
        const char* handle;
        const char* title;
        std::function<void(PopoverModel&)> answer;
        std::vector<std::string> calls;
    };
    // A bare handle is titled with an @ added; the handle reaches the action as given; the third
    // handle gets the generic title; cancelling sends nothing.
    const Case cases[] = {
        {"somebody", "Remove @somebody?", [](PopoverModel& p) { p.confirmHide(); }, {"setHidden somebody true"}},
        {"@somebody", "Remove @somebody?", [](PopoverModel& p) { p.confirmRemove(); }, {"removeChannel @somebody"}},
        {"UCabcdefghijklmnopqrstuv", "Remove this channel?", [](PopoverModel& p) { p.cancelRemove(); }, {}},
    };
    for (const auto& c : cases) {
        Glue glue(threeSections());
        EXPECT_FALSE(glue.popover->confirming());
        glue.popover->askRemove(c.handle);
        EXPECT_TRUE(glue.popover->confirming());
        EXPECT_EQ(glue.popover->confirmTitle(), c.title);
        EXPECT_EQ(glue.popover->confirmMessage(), "This removes them from Telvane. Hide keeps them in Settings.");
        c.answer(*glue.popover);
        EXPECT_FALSE(glue.popover->confirming()) << c.handle;
        EXPECT_EQ(glue.calls(), c.calls) << c.handle;
    }
}

TEST(PopoverModel, AddGroupFieldHandsOnWhatWasTypedAndCloses) {
    Glue glue(threeSections());
    glue.popover->setAddingCategory(true);
    glue.popover->setCategoryDraft("Late shows");
    glue.popover->createGroup();
    EXPECT_FALSE(glue.popover->addingCategory());
    EXPECT_EQ(glue.popover->categoryDraft(), "");
    EXPECT_EQ(glue.calls(), std::vector<std::string>{"addGroup Late shows"});

    glue.popover->setAddingCategory(true);
    glue.popover->setCategoryDraft("Never mind");
    // Cancelling clears the draft without a call; the one call counted is the earlier addGroup,
    // still in the log.
    glue.popover->cancelAddGroup();
    EXPECT_FALSE(glue.popover->addingCategory());
    EXPECT_EQ(glue.popover->categoryDraft(), "");
    EXPECT_EQ(glue.calls().size(), 1U);
}

TEST(PopoverModel, GrabStripTearsOffAfterFourPointsAndMovesTheWindow) {
    // One 1920 × 1080 screen whose top 30 points are a bar.
    struct Case {
        const char* what;
        TrayPinState pin;
        std::vector<std::pair<double, QPoint>> drags;  // seconds after the press, pointer
        bool tearsOff;
        std::vector<QPoint> moves;
    };
    const QPoint pressAt{1100, 60};
    // Tracing "docked, torn off": (1101, 61) is within four points of the press and moves nothing.
    // (1100, 66) is six below it, so the window tears off and follows: (1000, 40) + (0, 6) =
    // (1000, 46). Then (1150, 80) gives (1050, 60), and release repeats that spot. "Too late"
    // drags 1.6 seconds after the press and never tears off. In the held-below-the-bar case, y
    // would be 40 − 55 = −15; it is held at 30.
    const Case cases[] = {
        {"docked, a wiggle", TrayPinState::tray, {{0.1, {1101, 61}}, {0.2, {1102, 62}}}, false, {}},
        {"docked, torn off",
         TrayPinState::tray,
         {{0.1, {1101, 61}}, {0.2, {1100, 66}}, {0.3, {1150, 80}}},
         true,
         {{1000, 46}, {1050, 60}, {1050, 60}}},
        {"docked, too late", TrayPinState::tray, {{1.6, {1100, 90}}}, false, {}},
        {"floating", TrayPinState::floating, {{0.1, {1110, 70}}}, false, {{1000, 40}, {1010, 50}, {1010, 50}}},
        {"floating, held below the bar",
         TrayPinState::floating,
         {{0.1, {1100, 5}}},
         false,
         {{1000, 40}, {1000, 30}, {1000, 30}}},
        {"pinned", TrayPinState::pinned, {{0.1, {1150, 90}}}, false, {}},
    };
    for (const auto& c : cases) {
        Glue glue(threeSections());
        glue.model.setTrayPin(c.pin);
        QPoint pointer = pressAt;
        std::vector<QPoint> moves;
        // The window's hooks are replaced with fakes: a fixed 420 × 500 frame at (1000, 40), one
        // display, and a list that records each move.
        glue.popover->window.pointer = [&] { return pointer; };
        glue.popover->window.frame = [] { return QRect(1000, 40, 420, 500); };
        glue.popover->window.moveTo = [&](QPoint at) { moves.push_back(at); };
        glue.popover->window.space = [] { return ScreenSpace(1080); };
        glue.popover->window.displays = [] {
            return std::vector<DisplayInfo>{{{0, 0, 1920, 1080}, {0, 0, 1920, 1050}, true}};
        };
        // Only a pinned panel shows no open hand, and it neither tears off nor moves.
        EXPECT_EQ(glue.popover->grabShowsOpenHand(), c.pin != TrayPinState::pinned) << c.what;
        glue.popover->grabPressed();
        for (const auto& [seconds, at] : c.drags) {
            glue.now = kT0 + seconds;
            pointer = at;
            glue.popover->grabMoved();
        }
        glue.popover->grabReleased();
        const auto calls = glue.calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "tearOffTray"), c.tearsOff ? 1 : 0) << c.what;
        EXPECT_EQ(moves, c.moves) << c.what;
    }
}

TEST(PopoverModel, WarningLineSymbolAndInk) {
    // The line's symbol, text and ink follow whichever condition ranks highest: offline over a
    // playback failure, and a kept roster file over both. The ink is taken from the ember palette.
    Glue glue(threeSections());
    EXPECT_FALSE(glue.popover->hasWarning());
    glue.model.setPlaybackFailure(PlaybackFailure::blocked);
    EXPECT_EQ(glue.popover->warningSymbol(), "exclamationmark.triangle.fill");
    EXPECT_EQ(glue.popover->warningInk(), qcolor(ThemePalette::ember.accent));
    glue.model.setNetworkOnline(false);
    EXPECT_EQ(glue.popover->warningSymbol(), "wifi.slash");
    EXPECT_EQ(glue.popover->warningText(), "Offline");
    EXPECT_EQ(glue.popover->warningInk(), qcolor(ThemePalette::ember.textFaint));

    // A roster file kept as it is outranks both, until it reads again.
    glue.model.setKeptFiles({"channels.json"});
    EXPECT_EQ(glue.popover->warningText(),
              QString::fromUtf8("channels.json can\u2019t be read \u2014 channel edits are off"));
    EXPECT_EQ(glue.popover->warningSymbol(), "exclamationmark.triangle.fill");
    // Once the kept file is cleared, the offline line returns.
    glue.model.setKeptFiles({});
    EXPECT_EQ(glue.popover->warningText(), "Offline");
}

TEST(PopoverModel, OverflowIndicatorFollowsTheScrolledContent) {
    struct Case {
        double cap, content, minY;
        double track, thumb, thumbY, offset;
    };
    // With a 200-point cap over 400 of content, the thumb is 188 × 200 / 400 = 94. Scrolled 100,
    // thumbY is 100 × 188 / 400 = 47. At 300 it stops at 188 − 94 = 94. A 4000-point content would
    // give 9.4, held at 14. A positive minY counts as no scroll.
    const Case cases[] = {
        {200, 400, 0, 188, 94, 0, 0},  {200, 400, -100, 188, 94, 47, 100}, {200, 400, -300, 188, 94, 94, 300},
        {200, 4000, 0, 188, 14, 0, 0}, {200, 400, 20, 188, 94, 0, 0},  // pulled down past the top
    };
    for (const auto& c : cases) {
        const QVariantMap thin = PopoverModel::scroller(c.cap, c.content, c.minY);
        EXPECT_DOUBLE_EQ(thin["track"].toDouble(), c.track);
        EXPECT_DOUBLE_EQ(thin["thumb"].toDouble(), c.thumb);
        EXPECT_DOUBLE_EQ(thin["thumbY"].toDouble(), c.thumbY);
        EXPECT_DOUBLE_EQ(thin["offset"].toDouble(), c.offset);
    }
}
