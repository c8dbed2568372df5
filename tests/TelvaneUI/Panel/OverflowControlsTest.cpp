// A section whose cards scroll, in every layout: what lies outside its
// scroll area (the section's header above, the add-group row and the footer
// below) is drawn as if the area held no cards at all, so no grip or remove
// button of a card scrolled out of sight shows there, scrolled to the top
// or part way, with a card's controls revealed by the pointer.
#include <gtest/gtest.h>

#include <QWheelEvent>

#include "LayoutPanel.h"
#include "TelvaneUI/Support/Pictures.h"

using namespace telvane;
using namespace telvane::test;

namespace {

// Live and offline rows in turn, one section: more than the screen's room
// (the dense layout lists the live ones alone).
std::vector<MenuSection> overflowingSection() {
    std::vector<ChannelStatus> rows;
    for (int i = 1; i <= 40; ++i) {
        rows.push_back(panelRow("row" + std::to_string(i), i % 2 == 1 ? StreamPhase::live : StreamPhase::offline));
    }
    return {panelSection("live", "Live", std::move(rows))};
}

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) ++differing;
        }
    }
    return differing;
}

// The pointer's reveal has come to rest: the quiet layout's controls fade.
bool revealsSettled(const LayoutPanel& panel) {
    for (const char* name : {"quietCompactButtons", "quietActionRow", "quietActionButtons", "quietPager"}) {
        for (const QQuickItem* reveal : panel.all(QString::fromLatin1(name))) {
            if (reveal->opacity() != 0 && reveal->opacity() != 1) return false;
        }
    }
    return true;
}

void scrollDown(LayoutPanel& panel, QPointF at, int steps) {
    for (int i = 0; i < steps; ++i) {
        QWheelEvent wheel(at, panel.view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(panel.view, &wheel);
    }
    PanelInput::settle();
}

}  // namespace

TEST(OverflowControls, NoCardOutsideTheScrollAreaDrawsItsControlsAroundIt) {
    struct Scene {
        const char* name;
        TrayLayout layout;
    };
    for (const Scene scene : {Scene{"classic", TrayLayout::classic}, Scene{"tidy", TrayLayout::tidy},
                              Scene{"quiet", TrayLayout::quiet}, Scene{"dense", TrayLayout::dense}}) {
        LayoutPanel panel(overflowingSection(), scene.layout);
        panel.model.setTrayScreenHeight(560);
        panel.show();
        QQuickItem* area = panel.item("overflowScroll");
        ASSERT_NE(area, nullptr) << scene.name;
        QQuickItem* cards = panel.item("overflowFlick");
        ASSERT_NE(cards, nullptr) << scene.name;
        const QRect inside = LayoutPanel::frame(area).toAlignedRect();
        const QPointF lastRow(inside.center().x(), inside.bottom() - 12);

        for (const int steps : {0, 3}) {
            scrollDown(panel, inside.center(), steps);
            // The pointer over the last card in sight shows its controls
            // (the quiet and dense layouts keep them hidden until then).
            panel.hover(lastRow);
            EXPECT_TRUE(settle([&] { return revealsSettled(panel); })) << scene.name;
            const QImage drawn = panel.view->grab().toImage();
            const std::string name = std::string("panel-overflow-") + scene.name + "-" + std::to_string(steps);
            EXPECT_TRUE(savePicture(name, drawn)) << name;

            // The same panel with no cards drawn in the area, drawn whole.
            cards->setOpacity(0);
            const QImage bare = panel.view->grabFramebuffer();
            cards->setOpacity(1);
            PanelInput::settle();

            const QRect above(0, 0, drawn.width(), inside.top());
            const QRect below(0, inside.bottom() + 1, drawn.width(), drawn.height() - inside.bottom() - 1);
            EXPECT_EQ(differingPixels(drawn.copy(above), bare.copy(above)), 0) << name << ": over the header";
            EXPECT_EQ(differingPixels(drawn.copy(below), bare.copy(below)), 0) << name << ": over the footer";
        }
        panel.leave();
    }
}
