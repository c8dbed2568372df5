// The controller's own panel over state folders of its own (tests/fixtures/
// state/panel/…), in every layout, light and dark: laid out against the
// panel's numbers and written as pictures to be looked at. Discovery is held,
// so the panel shows exactly what the folder says.
#include "../Shell/ControllerFixture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "PanelRig.h"
#include "TelvaneCore/Model/CountdownPhrase.h"
#include "TelvaneCore/Shell/TrayHosting.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneCore/Tray/TrayGeometry.h"
#include "TelvaneCore/Tray/TrayViewport.h"
#include "TelvaneUI/Panel/PanelHost.h"
#include "TelvaneUI/Tray/TrayPanel.h"

using namespace telvane;
using namespace telvane::testing;
using telvane::test::PanelRig;

namespace {

struct PanelStatesLook {
    TrayLayout layout;
    const char* layoutName;
    ColorTheme theme;
    const char* themeName;
};

// paper is the light theme, ember the dark one.
const PanelStatesLook panelStatesLooks[] = {
    {TrayLayout::classic, "classic", ColorTheme::paper, "paper"},
    {TrayLayout::classic, "classic", ColorTheme::ember, "ember"},
    {TrayLayout::tidy, "tidy", ColorTheme::paper, "paper"},
    {TrayLayout::tidy, "tidy", ColorTheme::ember, "ember"},
    {TrayLayout::quiet, "quiet", ColorTheme::paper, "paper"},
    {TrayLayout::quiet, "quiet", ColorTheme::ember, "ember"},
    {TrayLayout::dense, "dense", ColorTheme::paper, "paper"},
    {TrayLayout::dense, "dense", ColorTheme::ember, "ember"},
};

// Half a point: the software renderer lays out in whole and half points.
constexpr double slack = 0.5;
// The text of a card against what lies behind it (WCAG AA for body text).
constexpr double readableContrast = 4.5;

// The texts a card or header may carry, by object name.
const QStringList cardTexts{"title", "name", "statusWord", "denseStatus"};

QRectF rectOf(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

bool inside(const QRectF& inner, const QRectF& outer) {
    return inner.left() >= outer.left() - slack && inner.right() <= outer.right() + slack &&
           inner.top() >= outer.top() - slack && inner.bottom() <= outer.bottom() + slack;
}

std::string describe(const QRectF& r) {
    return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + " x " +
           std::to_string(r.height()) + ")";
}

// Every item under `from` (itself included) that `wanted` picks, shown or not.
void collect(QQuickItem* from, const std::function<bool(QQuickItem*)>& wanted, std::vector<QQuickItem*>& out) {
    if (from == nullptr) return;
    if (wanted(from)) out.push_back(from);
    for (QQuickItem* child : from->childItems()) collect(child, wanted, out);
}

// The cards of a section in their model's order: the delegates around each bed.
std::vector<QQuickItem*> cardsOf(QQuickItem* section) {
    std::vector<QQuickItem*> cards;
    collect(
        section, [](QQuickItem* i) { return i->isVisible() && i->objectName().startsWith(QLatin1String("card:")); },
        cards);
    // Not by position: a dense offline card takes no room and shares its top with the next.
    std::ranges::sort(cards, {}, [](QQuickItem* c) { return c->property("index").toInt(); });
    return cards;
}

// What the eye sees: `top` laid over `bottom` at its opacity.
QColor over(const QColor& top, double opacity, const QColor& bottom) {
    const double a = top.alphaF() * opacity;
    const auto mix = [a](double t, double b) { return t * a + b * (1 - a); };
    return QColor::fromRgbF(static_cast<float>(mix(top.redF(), bottom.redF())),
                            static_cast<float>(mix(top.greenF(), bottom.greenF())),
                            static_cast<float>(mix(top.blueF(), bottom.blueF())));
}

double contrast(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(rgb(a.redF(), a.greenF(), a.blueF()));
    const double lb = relativeLuminance(rgb(b.redF(), b.greenF(), b.blueF()));
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The opacity an item is drawn at, from its own up to (not including) `top`.
double opacityUpTo(const QQuickItem* item, const QQuickItem* top) {
    double opacity = 1;
    for (const QQuickItem* i = item; i != nullptr && i != top; i = i->parentItem()) opacity *= i->opacity();
    return opacity;
}

struct PanelStates : ControllerFixture {
    // Sections the menu holds, in order, for the folder to be read as meant.
    void open(const std::string& folder, const std::vector<std::string>& sections) {
        const fs::path from = fs::path(TELVANE_FIXTURES) / "state" / "panel" / folder;
        for (const auto& entry : fs::directory_iterator(from)) {
            fs::copy_file(entry.path(), dir / entry.path().filename().string(), fs::copy_options::overwrite_existing);
        }
        // The folder's dates are written around this instant.
        clock = kT0;
        holdDiscovery();
        make();
        // These pictures and measures are of the list: no promotional banner.
        controller->model.setPromos({});
        bool ticked = false;
        QObject::connect(controller.get(), &AppController::tickFinished, controller.get(),
                         [&ticked] { ticked = true; });
        controller->start();
        // The launch applied the folder's model before its first tick, which now waits at the gate
        // (or, with no channel to discover, is through).
        ASSERT_TRUE(spinUntil([&] { return gate.waiting() > 0 || ticked; }));
        // Windows stay hidden in these tests unless shown by hand.
        controller->tray->show();
        controller->presentTray();
        settle();

        std::vector<std::string> ids;
        for (const auto& section : controller->model.menu().sections) ids.push_back(section.id());
        ASSERT_EQ(ids, sections) << folder;
    }

    QQuickWidget& widget() const { return *controller->panelHost->widget(); }
    PopoverModel& popover() const { return *controller->panelHost->popover(); }
    QQuickItem* root() const { return widget().rootObject(); }

    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
        }
    }

    void wear(const PanelStatesLook& look) const {
        AppSettings settings = controller->model.settings();
        settings.trayLayout = look.layout;
        settings.colorTheme = look.theme;
        controller->model.setSettings(settings);
    }

    // A frame drawn, so the items stand where the frame put them.
    QImage picture() const {
        settle();
        (void)widget().grabFramebuffer();
        settle();
        return widget().grabFramebuffer();
    }

    // The panel at its numbers: the window, the warning line, the empty
    // state or the sections with their cards, the footer; the texts inside
    // their cards and readable on them.
    void expectLaidOut(const PanelStatesLook& look) const {
        const TrayGeometry& g = TrayGeometry::of(look.layout);
        const double gutter = popover().style()->trayStyle().gutter;
        QQuickItem* top = root();
        ASSERT_NE(top, nullptr);

        ASSERT_TRUE(controller->tray->isVisible());
        EXPECT_EQ(top->width(), TrayHosting::panelWidth);
        EXPECT_EQ(widget().width(), 420);
        EXPECT_EQ(widget().height(), static_cast<int>(TrayHosting::fittedHeight(popover().fittedHeight())));
        EXPECT_GE(widget().height(), 220);
        EXPECT_EQ(top->height(), widget().height());
        const QRectF panel(0, 0, top->width(), top->height());

        // The warning line, 22 tall at the very top, or nothing.
        double y = 0;
        QQuickItem* warning = PanelRig::find(top, "tray-warning");
        EXPECT_EQ(warning != nullptr, popover().hasWarning());
        if (warning != nullptr) {
            EXPECT_EQ(rectOf(warning), QRectF(0, 0, 420, TrayViewport::warningBanner)) << describe(rectOf(warning));
            EXPECT_FALSE(popover().warningText().isEmpty());
            y = TrayViewport::warningBanner;
        }

        // The footer ends where the fitted height says; in a window taller
        // than that (its least height), the empty state takes the rest.
        QQuickItem* footer = PanelRig::find(top, "footer");
        ASSERT_NE(footer, nullptr);
        const QRectF footerRect = rectOf(footer);
        EXPECT_EQ(footerRect.width(), 420);
        EXPECT_EQ(footerRect.height(), g.footer);
        const MenuModel& menu = controller->model.menu();
        const double room = widget().height() - popover().fittedHeight();
        EXPECT_NEAR(footerRect.bottom(), popover().fittedHeight() + room, slack);
        // The footer's buttons and version lie inside it, apart.
        const QStringList footerParts{"button:Add channel", "button:Cancel", "button:Clear",
                                      "button:Settings",    "versionLabel",  "button:Quit"};
        for (const QString& part : footerParts) {
            if (QQuickItem* item = PanelRig::find(footer, part)) {
                EXPECT_TRUE(inside(rectOf(item), footerRect))
                    << part.toStdString() << " " << describe(rectOf(item)) << " outside " << describe(footerRect);
            }
        }
        EXPECT_NE(PanelRig::find(footer, "button:Quit"), nullptr);
        expectApart(footer, footerParts);

        QQuickItem* empty = PanelRig::find(top, "emptyState");
        EXPECT_EQ(empty != nullptr, menu.sectionsAreEmpty());
        if (empty != nullptr) {
            EXPECT_EQ(rectOf(empty), QRectF(0, y, 420, TrayViewport::emptyListHeight + room))
                << describe(rectOf(empty));
            EXPECT_EQ(PanelRig::find(top, "sectionList"), nullptr);
            return;
        }

        // Sections stacked from the list's top, a hairline block between two.
        double sectionTop = y + g.listTop;
        for (std::size_t i = 0; i < menu.sections.size(); ++i) {
            const MenuSection& section = menu.sections[i];
            const QString id = QString::fromStdString(section.id());
            SCOPED_TRACE("section " + section.id());
            QQuickItem* sectionItem = PanelRig::find(top, "section:" + id);
            ASSERT_NE(sectionItem, nullptr);
            const QRectF sectionRect = rectOf(sectionItem);
            EXPECT_NEAR(sectionRect.top(), sectionTop, slack);
            EXPECT_NEAR(sectionRect.left(), gutter, slack);
            EXPECT_NEAR(sectionRect.right(), 420 - gutter, slack);
            sectionTop = sectionRect.bottom();

            QQuickItem* header = PanelRig::find(sectionItem, "sectionHeader:" + id);
            ASSERT_NE(header, nullptr);
            const QRectF headerRect = rectOf(header);
            EXPECT_NEAR(headerRect.top(), sectionRect.top() + (i > 0 ? g.hairlineBlock : 0), slack);
            EXPECT_EQ(headerRect.height(), g.groupHeader - g.cardGap);
            EXPECT_TRUE(inside(headerRect, panel)) << describe(headerRect);
            // The header's row keeps to the header: its title, its count and
            // what takes the click (and, in the classic header, the group's handle).
            for (const QString& part :
                 {QStringLiteral("sectionTitle"), QStringLiteral("sectionCount"), "sectionToggle:" + id}) {
                QQuickItem* item = PanelRig::find(header, part);
                ASSERT_NE(item, nullptr) << part.toStdString();
                EXPECT_TRUE(inside(rectOf(item), headerRect))
                    << part.toStdString() << " " << describe(rectOf(item)) << " outside " << describe(headerRect);
            }
            expectApart(header, {"sectionTitle", "sectionCount", "noAlerts", "sectionChevron", "dragHandle:" + id});

            const bool open = !section.rows.empty() && !popover().collapsed().contains(section.id());
            const std::vector<QQuickItem*> cards = cardsOf(sectionItem);
            if (!open) {
                EXPECT_TRUE(cards.empty());
                EXPECT_NEAR(sectionRect.bottom(), headerRect.bottom(), slack);
                continue;
            }
            ASSERT_EQ(cards.size(), section.rows.size());
            const bool scrolls = PanelRig::find(sectionItem, "overflowScroll") != nullptr;
            double cardTop = headerRect.bottom() + g.cardGap;
            for (std::size_t c = 0; c < cards.size(); ++c) {
                const ChannelStatus& row = section.rows[c];
                SCOPED_TRACE("card " + row.channel.handle);
                EXPECT_EQ(cards[c]->property("handle").toString().toStdString(), row.channel.handle);
                const QRectF cardRect = rectOf(cards[c]);
                EXPECT_EQ(cardRect.height(), g.cardHeight(row));
                // Dense offline rows take no room; a column does not place them.
                if (cardRect.height() == 0) continue;
                // Cards never overlap: each starts one gap below the last.
                EXPECT_NEAR(cardRect.top(), cardTop, slack);
                cardTop = cardRect.bottom() + g.cardGap;
                EXPECT_NEAR(cardRect.left(), gutter, slack);
                EXPECT_NEAR(cardRect.right(), 420 - gutter, slack);
                if (!scrolls) {
                    EXPECT_LE(cardRect.bottom(), footerRect.top() + slack) << describe(cardRect);
                }
                expectTextsInside(cards[c], cardRect);
                expectReadable(cards[c], top->property("color").value<QColor>());
            }
        }
    }

    // The named items of `within` that show do not cross one another.
    static void expectApart(QQuickItem* within, const QStringList& names) {
        std::vector<QQuickItem*> shown;
        for (const QString& name : names) {
            if (QQuickItem* item = PanelRig::find(within, name)) shown.push_back(item);
        }
        for (std::size_t a = 0; a < shown.size(); ++a) {
            for (std::size_t b = a + 1; b < shown.size(); ++b) {
                const QRectF r = rectOf(shown[a]).adjusted(slack, slack, -slack, -slack);
                const QRectF s = rectOf(shown[b]).adjusted(slack, slack, -slack, -slack);
                EXPECT_TRUE((r & s).isEmpty())
                    << shown[a]->objectName().toStdString() << " " << describe(r) << " crosses "
                    << shown[b]->objectName().toStdString() << " " << describe(s);
            }
        }
    }

    // Every text of a card lies inside it, and no two of them cross.
    static void expectTextsInside(QQuickItem* card, const QRectF& cardRect) {
        std::vector<QQuickItem*> texts;
        collect(
            card, [](QQuickItem* i) { return i->isVisible() && cardTexts.contains(i->objectName()); }, texts);
        EXPECT_FALSE(texts.empty());
        for (std::size_t a = 0; a < texts.size(); ++a) {
            const QRectF r = rectOf(texts[a]);
            EXPECT_TRUE(inside(r, cardRect))
                << texts[a]->objectName().toStdString() << " " << describe(r) << " outside " << describe(cardRect);
            for (std::size_t b = a + 1; b < texts.size(); ++b) {
                const QRectF s = rectOf(texts[b]);
                const QRectF both = r.adjusted(slack, slack, -slack, -slack) & s.adjusted(slack, slack, -slack, -slack);
                EXPECT_TRUE(both.isEmpty()) << texts[a]->objectName().toStdString() << " " << describe(r) << " crosses "
                                            << texts[b]->objectName().toStdString() << " " << describe(s);
            }
        }
    }

    // The stream title and the channel name read against the card's bed laid
    // on the panel's ground, or on the ground itself where the bed shows only
    // under the pointer (dense).
    static void expectReadable(QQuickItem* card, const QColor& ground) {
        QQuickItem* bed = PanelRig::find(card, "cardBed");
        const QColor behind =
            bed == nullptr ? ground : over(bed->property("color").value<QColor>(), bed->opacity(), ground);
        for (const QString& name : {QStringLiteral("title"), QStringLiteral("name")}) {
            QQuickItem* text = PanelRig::find(card, name);
            if (text == nullptr) continue;
            const QColor ink = over(text->property("color").value<QColor>(), opacityUpTo(text, card), behind);
            EXPECT_GE(contrast(ink, behind), readableContrast)
                << name.toStdString() << " " << ink.name().toStdString() << " on " << behind.name().toStdString();
        }
    }

    // Each look in turn: laid out, then `extra`, then written as
    // states-<state>-<layout>-<theme>.png.
    void eachLook(const std::string& state, const std::function<void(const PanelStatesLook&)>& extra = {}) {
        for (const PanelStatesLook& look : panelStatesLooks) {
            SCOPED_TRACE(std::string(look.layoutName) + " " + look.themeName);
            wear(look);
            const QImage shot = picture();
            expectLaidOut(look);
            if (extra) extra(look);
            EXPECT_EQ(shot.size(), widget().size());
            // The panel's ground beside the footer's buttons: the theme really painted.
            if (QQuickItem* footer = PanelRig::find(root(), "footer")) {
                const QRectF f = rectOf(footer);
                const QColor ground = root()->property("color").value<QColor>();
                const QColor seen = shot.pixelColor(2, static_cast<int>(f.center().y()));
                EXPECT_LE(std::abs(seen.red() - ground.red()) + std::abs(seen.green() - ground.green()) +
                              std::abs(seen.blue() - ground.blue()),
                          6)
                    << seen.name().toStdString() << " for " << ground.name().toStdString();
            }
            const std::string file = std::string(TELVANE_TEST_OUTPUT) + "/states-" + state + "-" + look.layoutName +
                                     "-" + look.themeName + ".png";
            EXPECT_TRUE(shot.save(QString::fromStdString(file))) << file;
        }
    }

    // The visible card of a channel.
    QQuickItem* cardOf(const std::string& handle) const {
        std::vector<QQuickItem*> found;
        collect(
            root(),
            [&](QQuickItem* i) {
                return i->isVisible() && i->property("cardHeight").isValid() &&
                       i->property("handle").toString().toStdString() == handle;
            },
            found);
        return found.empty() ? nullptr : found.front();
    }
};

}  // namespace

TEST_F(PanelStates, AnEmptyFolderShowsTheEmptyState) {
    open("empty", {"live", "ambient", "webcam", "idle"});
    eachLook("empty", [&](const PanelStatesLook&) {
        EXPECT_TRUE(popover().empty());
        EXPECT_FALSE(popover().hasWarning());
        // The empty list, the rule and the footer; the window keeps its least height.
        const TrayGeometry& g = TrayGeometry::of(controller->model.settings().trayLayout);
        EXPECT_EQ(popover().fittedHeight(), TrayViewport::emptyListHeight + g.chromeRules + g.footer);
        EXPECT_EQ(widget().height(), 220);
    });
}

TEST_F(PanelStates, OneLiveChannelShowsItsCardOpen) {
    open("one-live", {"live", "idle"});
    eachLook("one-live", [&](const PanelStatesLook& look) {
        QQuickItem* card = cardOf("synthlab");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->height(), TrayGeometry::of(look.layout).expandedCardHeight);
        QQuickItem* title = PanelRig::find(card, "title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->property("text").toString(), "Modular synth night");
        EXPECT_FALSE(title->property("truncated").toBool());
    });
}

TEST_F(PanelStates, AScheduledStreamCountsDown) {
    open("scheduled", {"live", "idle"});
    const std::string countdown = text::uppercased(countdownPhrase(kT0 + 5400, kT0));
    eachLook("scheduled", [&](const PanelStatesLook& look) {
        QQuickItem* card = cardOf("vinylhour");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->height(), TrayGeometry::of(look.layout).expandedCardHeight);
        // The pill in most layouts, the status word before the name in the dense one.
        QQuickItem* word = PanelRig::find(card, look.layout == TrayLayout::dense ? "denseStatus" : "statusWord");
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(text::uppercased(word->property("text").toString().toStdString()), countdown);
    });
}

TEST_F(PanelStates, FiveSectionsWithTheHistoryFirst) {
    open("five-sections", {"_today", "live", "music", "news", "idle"});
    // Two watched videos in the last 24 hours; live, music and news with something on; the rest idle.
    std::vector<std::size_t> rows;
    for (const auto& section : controller->model.menu().sections) rows.push_back(section.rows.size());
    EXPECT_EQ(rows, (std::vector<std::size_t>{2, 2, 1, 1, 2}));
    // The first section with something on opens; the rest fold.
    EXPECT_EQ(popover().collapsed(), (std::set<std::string>{"_today", "music", "news", "idle"}));
    eachLook("five-sections", [&](const PanelStatesLook& look) {
        // Each section opened in turn (the others fold) lays out as well,
        // the live one last, as it was.
        for (const char* opened : {"_today", "music", "news", "idle", "live"}) {
            const std::string id = opened;
            SCOPED_TRACE("opened " + id);
            popover().toggleSection(QString::fromStdString(id));
            (void)picture();
            EXPECT_FALSE(popover().collapsed().contains(id));
            expectLaidOut(look);
        }
    });
}

TEST_F(PanelStates, AVeryLongTitleIsCutInsideItsCard) {
    open("long-title", {"live", "idle"});
    eachLook("long-title", [&](const PanelStatesLook&) {
        QQuickItem* card = cardOf("cartography");
        ASSERT_NE(card, nullptr);
        QQuickItem* title = PanelRig::find(card, "title");
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->property("truncated").toBool());
        EXPECT_TRUE(inside(rectOf(title), rectOf(card)));
    });
}

TEST_F(PanelStates, OfflineShowsTheWarningLineAboveTheSections) {
    open("offline", {"live", "idle"});
    controller->model.setNetworkOnline(false);
    eachLook("offline", [&](const PanelStatesLook& look) {
        ASSERT_TRUE(popover().hasWarning());
        QQuickItem* warning = PanelRig::find(root(), "tray-warning");
        ASSERT_NE(warning, nullptr);
        // Only the idle section has rows: it opens, offline cards compact, the ended one whole.
        EXPECT_EQ(popover().collapsed(), (std::set<std::string>{"live"}));
        const auto& idle = controller->model.menu().sections.back();
        ASSERT_EQ(idle.rows.size(), 3u);
        EXPECT_EQ(std::ranges::count(idle.rows, StreamPhase::offline, &ChannelStatus::phase), 2);
        const TrayGeometry& g = TrayGeometry::of(look.layout);
        for (const ChannelStatus& row : idle.rows) {
            QQuickItem* card = cardOf(row.channel.handle);
            ASSERT_NE(card, nullptr) << row.channel.handle;
            EXPECT_EQ(card->height(), row.phase == StreamPhase::offline ? g.compactCardHeight : g.expandedCardHeight)
                << row.channel.handle;
            if (card->height() > 0) {
                EXPECT_GE(rectOf(card).top(), rectOf(warning).bottom());
            }
        }
    });
}
