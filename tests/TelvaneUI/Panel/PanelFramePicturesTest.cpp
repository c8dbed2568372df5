// The panel's frame rendered offscreen in two layouts and two palettes: the
// empty panel, three sections (one folded) and the removal confirmation,
// written as pictures to be looked at.
#include <gtest/gtest.h>

#include "PanelRig.h"
#include "TelvaneUI/Panel/PanelShadow.h"

using namespace telvane;
using namespace telvane::test;

namespace {

// `name` becomes part of the saved file's name.
struct PanelFramePicturesLook {
    const char* name;
    TrayLayout layout;
    ColorTheme theme;
};

// Both layouts in both palettes.
const PanelFramePicturesLook looks[] = {
    {"classic-ember", TrayLayout::classic, ColorTheme::ember},
    {"classic-paper", TrayLayout::classic, ColorTheme::paper},
    {"tidy-ember", TrayLayout::tidy, ColorTheme::ember},
    {"tidy-paper", TrayLayout::tidy, ColorTheme::paper},
};

// The rig always lays the panel out 420 wide; saving must also succeed.
void panelFramePicturesSave(const QImage& picture, const std::string& name) {
    EXPECT_EQ(picture.width(), 420);
    EXPECT_TRUE(picture.save(QString::fromStdString(std::string(TELVANE_TEST_OUTPUT) + "/frame-" + name + ".png")));
}

// Live open, ambient folded at the first seeding; music arrives later, open.
void showThreeSections(PanelRig& rig) {
    // Replaces the two-section menu the rig was built with, so music arrives as a later menu.
    rig.model.setMenu(threeSections());
    rig.show();
}

}  // namespace

TEST(PanelFramePictures, EmptyPanel) {
    for (const PanelFramePicturesLook& look : looks) {
        PanelRig rig(panelMenu({}), look.layout, look.theme);
        // The picture is taken with the network marked offline.
        rig.model.setNetworkOnline(false);
        const QImage picture = rig.picture();
        // The height show() gives the view: the fitted height, never below 220.
        EXPECT_EQ(picture.height(), std::max(220, static_cast<int>(rig.popover().fittedHeight())));
        EXPECT_NE(rig.item("emptyState"), nullptr);
        panelFramePicturesSave(picture, std::string("empty-") + look.name);
    }
}

TEST(PanelFramePictures, ThreeSectionsOneFolded) {
    std::vector<PanelFramePicturesLook> all(std::begin(looks), std::end(looks));
    // Two more layouts, each in one palette.
    all.push_back({"quiet-ember", TrayLayout::quiet, ColorTheme::ember});
    all.push_back({"dense-paper", TrayLayout::dense, ColorTheme::paper});
    for (const PanelFramePicturesLook& look : all) {
        PanelRig rig(panelMenu({liveSection(), ambientSection()}), look.layout, look.theme);
        showThreeSections(rig);
        // Of the three, only ambient is folded.
        EXPECT_EQ(rig.popover().collapsed(), std::set<std::string>{"ambient"});
        panelFramePicturesSave(rig.picture(), std::string("sections-") + look.name);
    }
}

TEST(PanelFramePictures, RemovalConfirmation) {
    for (const PanelFramePicturesLook& look : looks) {
        PanelRig rig(panelMenu({liveSection(), ambientSection()}), look.layout, look.theme);
        showThreeSections(rig);
        rig.popover().askRemove("bravo");
        const QImage picture = rig.picture();
        EXPECT_NE(rig.item("removalConfirmation"), nullptr);
        panelFramePicturesSave(picture, std::string("removal-") + look.name);
    }
}

TEST(PanelFramePictures, GroupBeingDraggedWithItsShadow) {
    // classic-ember and classic-paper only.
    for (const PanelFramePicturesLook& look : {looks[0], looks[1]}) {
        PanelRig rig(panelMenu({liveSection(), ambientSection()}), look.layout, look.theme);
        showThreeSections(rig);
        // Deferred steps are dropped, so nothing the popover schedules runs while the pictures are
        // taken.
        rig.popover().after = [](double, std::function<void()>) {};
        rig.popover().groupDragChanged("music", -6);
        // The shadow is made from a picture of the section, taken at the next frame.
        const auto* shadow = qobject_cast<PanelShadow*>(rig.item("dragShadow"));
        ASSERT_NE(shadow, nullptr);
        // Up to 20 frames are drawn until the shadow has its picture.
        for (int frame = 0; frame < 20 && shadow->shadow().isNull(); ++frame) rig.picture();
        ASSERT_FALSE(shadow->shadow().isNull());
        // 396 plus one shadow margin on each side.
        EXPECT_EQ(shadow->width(), 396 + 2 * PanelShadow::margin());
        panelFramePicturesSave(rig.picture(), std::string("dragging-") + look.name);
    }
}

TEST(PanelFramePictures, BlockedWarningAndGroupField) {
    // classic-ember and tidy-paper.
    for (const PanelFramePicturesLook& look : {looks[0], looks[3]}) {
        PanelRig rig(panelMenu({liveSection(), ambientSection()}), look.layout, look.theme);
        rig.model.setPlaybackFailure(PlaybackFailure::blocked);
        // Opens the group field and fills its text directly, without clicks or keys.
        rig.popover().setAddingCategory(true);
        rig.popover().setCategoryDraft("Late shows");
        const QImage picture = rig.picture();
        QQuickItem* warning = rig.item("tray-warning");
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->height(), 22);
        panelFramePicturesSave(picture, std::string("warning-field-") + look.name);
    }
}
