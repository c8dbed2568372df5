/*
 * Renders the Channels pane in each look listed in settingsLooks, for five states: empty, typical,
 * long names, delete confirmation open and add panel open. Each look's palette is set on the
 * application before the rig is built, and each state fills the model before the settings window
 * opens on the Channels pane. Each run grabs the window, paints any visible popover over it at its
 * own place, checks the picture's size and that it isn't a single colour, and saves it under a
 * name built from the state and the look. The light palette is restored at the end.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include "../Support/Pictures.h"
#include "ChannelsFixture.h"
#include "TelvaneUI/Settings/GroupPopover.h"

namespace telvane {
namespace {

using test::fixtureChannel;
using test::fixtureGroup;

// Names that cannot fit: a long group label and channel titles that must be cut.
void longNames(AppModel& model) {
    // In fixtureGroups, index 2 is webcams, the group the test then shows.
    auto groups = test::fixtureGroups();
    groups[2].label = "Harbour, lighthouse and weather webcams from every coast I have ever visited";
    model.setGroups(groups);
    // All three channels sit in webcams: one with a long title that is hidden and has its episodes
    // filed elsewhere, one with an overlong handle and no title, and one short name.
    model.setRoster({
        fixtureChannel("harbourcam", "webcams",
                       "The Harbour Authority's Official Round-the-Clock Live Camera Channel (Archive Included)",
                       "episodes", true),
        fixtureChannel("averyveryveryverylonghandlethatgoesonandon", "webcams"),
        fixtureChannel("skycam", "webcams", "Sky Cam"),
    });
}

TEST(ChannelsPaneRender, StatesInBothLooks) {
    const struct {
        const char* state;
        std::function<void(AppModel&)> fill;
        const char* opens;  // the minus or plus button pressed, or none
    } shots[] = {
        {"empty", [](AppModel& m) { m.setGroups(ChannelGroup::defaults()); }, nullptr},
        {"typical",
         [](AppModel& m) {
             m.setGroups(test::fixtureGroups());
             auto roster = test::fixtureRoster();
             // The added lakecam is hidden, so the typical picture includes a hidden row.
             roster.push_back(fixtureChannel("lakecam", "webcams", "Lake Cam", std::nullopt, true));
             m.setRoster(roster);
         },
         nullptr},
        {"long", longNames, nullptr},
        {"delete",
         [](AppModel& m) {
             m.setGroups(test::fixtureGroups());
             m.setRoster(test::fixtureRoster());
         },
         "channels.deleteGroup"},
        {"add", [](AppModel& m) { m.setGroups(test::fixtureGroups()); }, "channels.addGroup"},
    };
    for (const auto& look : test::settingsLooks) {
        for (const auto& shot : shots) {
            SCOPED_TRACE(fmt::format("{} {}", shot.state, look.name));
            // The palette is applied before the rig is created, so the widgets are built with the
            // look's colours.
            QApplication::setPalette(test::settingsPalette(look.dark));
            test::SettingsRig rig;
            shot.fill(rig.model);
            auto& window = rig.open(SettingsPane::channels);
            window.resize(SettingsWindow::initialWidth, SettingsWindow::initialHeight);
            auto* pane = dynamic_cast<ChannelsPane*>(window.paneView(SettingsPane::channels));
            ASSERT_NE(pane, nullptr);
            // The empty state uses the default groups, where no webcams is chosen, so the picker
            // is switched only in the other states.
            if (std::string(shot.state) != "empty") {
                test::ChannelsFixture::choose(rig.find<QComboBox>("channels.group"), QStringLiteral("webcams"));
            }
            if (shot.opens != nullptr) rig.find<QToolButton>(shot.opens)->click();
            // When an add panel exists, a name is typed into it, so the picture shows the field
            // filled.
            if (pane->addPanel() != nullptr) {
                test::typeText(pane->addPanel()->findChild<QLineEdit*>(QStringLiteral("channels.newGroupName")),
                               QStringLiteral("Late night"));
            }
            // Pending layout and paint events are handled first, so the grab shows the settled
            // pane.
            QApplication::processEvents();
            QImage picture = window.grab().toImage();
            // A popover is a window of its own: drawn where it stands over the settings window.
            for (GroupPopover* popover : {pane->deleteConfirmation(), pane->addPanel()}) {
                if (popover == nullptr || !popover->isVisible()) continue;
                QPainter painter(&picture);
                // The popover's screen position is mapped into window coordinates, so it lands
                // where it appears over the window.
                painter.drawImage(window.mapFromGlobal(popover->pos()), popover->grab().toImage());
            }
            // The picture must come out at 760 by 560; the popovers are painted into it and never
            // enlarge it.
            EXPECT_EQ(picture.size(), QSize(760, 560));
            // A picture of one colour would mean nothing was drawn.
            EXPECT_FALSE(isOneColour(picture));
            savePicture(fmt::format("settings-channels-{}-{}", shot.state, look.name), picture);
        }
    }
    // The light palette goes back, so later tests don't inherit the last dark look.
    QApplication::setPalette(test::settingsPalette(false));
}

}  // namespace
}  // namespace telvane
