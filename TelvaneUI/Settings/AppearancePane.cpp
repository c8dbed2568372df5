/*
 * Builds the Appearance pane: tray-layout cards, theme chips with a dark-theme menu, bar cards, a
 * name-style menu and a banner checkbox. The sections are added in that order, and refresh then
 * runs once. Each control's click, activation or toggle passes to edit a lambda that writes one
 * AppSettings field. refresh reads the settings again and pushes selection, enabled state,
 * accessible values and theme swatches into the views. While it sets the menus and the checkbox,
 * their signals are blocked so those updates are not taken as user edits. The view vectors are
 * matched by position with the lists from AppearancePaneText, both when they are built and when
 * they are refreshed.
 */
#include "TelvaneUI/Settings/AppearancePane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "TelvaneCore/Settings/AppearancePaneText.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Settings/AppearanceChoice.h"
#include "TelvaneUI/Settings/SettingsFooter.h"
#include "TelvaneUI/Settings/SettingsSection.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {
namespace {

using Card = AppearancePaneText::Card;

// Two equal columns, 16 between cards, 8 above and below.
QWidget* cardGrid(const std::vector<AppearanceChoice*>& cards) {
    // Unparented here; it gets a parent when the section's addWidget takes it.
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setHorizontalSpacing(16);
    layout->setVerticalSpacing(16);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // Card i goes to row i/2 and column i%2; five cards fill (0,0), (0,1), (1,0), (1,1) and
        // (2,0).
        layout->addWidget(cards[i], static_cast<int>(i / 2), static_cast<int>(i % 2), Qt::AlignTop);
    }
    // Equal stretch keeps both columns the same width, whatever their contents.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return grid;
}

void showCards(const std::vector<AppearanceChoice*>& views, const std::vector<Card>& cards) {
    // Views and cards are paired by index, stopping at the shorter list, so both must keep the
    // order used at build time.
    for (std::size_t i = 0; i < views.size() && i < cards.size(); ++i) {
        views[i]->setSelected(cards[i].selected);
        // An unbuilt card is disabled and faded, so it sends no clicked signal.
        views[i]->setBuilt(cards[i].built);
        views[i]->setAccessibleValue(toQString(cards[i].accessibleValue()));
    }
}

std::vector<SwatchView::Shapes> themeSwatch(const std::vector<ColorTheme>& palettes) {
    std::vector<SwatchView::Shapes> parts;
    // One drawing function per palette; each lambda captures its theme by value, so it stays valid
    // after the palettes vector is gone.
    for (const ColorTheme theme : palettes) {
        parts.push_back(
            [theme](double w, double h) { return AppearanceSwatches::theme(ThemePalette::palette(theme), w, h); });
    }
    return parts;
}

// A menu of an enumeration's cases by title, each entry carrying its case's index.
template <class E, class Titles>
QComboBox* casesMenu(const char* name, const Titles& cases, auto title) {
    auto* menu = new QComboBox;
    menu->setObjectName(QString::fromLatin1(name));
    // Each item's data is the case's int value; refresh's findData and the activated handlers cast
    // it back.
    for (const E value : cases) menu->addItem(toQString(title(value)), static_cast<int>(value));
    return menu;
}

}  // namespace

AppearancePane::AppearancePane(AppModel& model, QWidget* parent) : SettingsPaneView(model, parent) {
    // The build calls run before refresh, so every member refresh touches already exists.
    buildTrayLayouts();
    buildThemes();
    buildBars();
    buildNameStyle();
    buildBanner();
    refresh();
}

void AppearancePane::buildTrayLayouts() {
    auto* section = new SettingsSection(toQString(AppearancePaneText::trayHeader));
    for (const Card& card : AppearancePaneText::trayCards(model_.settings().trayLayout)) {
        // The optional is dereferenced unchecked, so every tray card id must be the text of a
        // TrayLayout case.
        const TrayLayout layout = *enumFromText<TrayLayout>(card.id);
        auto* view = new AppearanceChoice(
            AppearanceChoice::Look::card, toQString(card.title),
            {[layout](double w, double h) { return AppearanceSwatches::trayLayout(layout, w, h); }});
        view->setObjectName(QStringLiteral("appearance.tray.") + toQString(card.id));
        view->setBlurb(toQString(card.blurb));
        connect(view, &QAbstractButton::clicked, this,
                [this, layout] { edit([layout](AppSettings& s) { s.trayLayout = layout; }); });
        trayCards_.push_back(view);
    }
    section->addWidget(cardGrid(trayCards_));
    section->setFooter(new SettingsFooter(toQString(AppearancePaneText::trayFooter)));
    addSection(section);
}

void AppearancePane::buildThemes() {
    auto* section = new SettingsSection(toQString(AppearancePaneText::themeHeader));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(16);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    const auto& settings = model_.settings();
    for (const auto& chip : AppearancePaneText::themeChips(settings.colorTheme, settings.darkTheme)) {
        auto* view =
            new AppearanceChoice(AppearanceChoice::Look::chip, toQString(chip.title), themeSwatch(chip.palettes));
        // The object name is built from the theme's text form.
        view->setObjectName(QStringLiteral("appearance.theme.") + toQString(textOf(chip.theme)));
        view->setToolTip(toQString(chip.tooltip));
        const ColorTheme theme = chip.theme;
        connect(view, &QAbstractButton::clicked, this,
                [this, theme] { edit([theme](AppSettings& s) { s.colorTheme = theme; }); });
        // Stretch 1 on each chip makes the chips share the row's width equally.
        chips->addWidget(view, 1);
        themeChips_.push_back(view);
    }
    column->addLayout(chips);

    darkRow_ = new QWidget;
    auto* dark = new QHBoxLayout(darkRow_);
    dark->setContentsMargins(0, 0, 0, 0);
    dark->setSpacing(12);
    auto* label = new QLabel(toQString(AppearancePaneText::darkMenuLabel));
    label->setTextFormat(Qt::PlainText);
    darkTheme_ = casesMenu<ColorTheme>("appearance.darkTheme", ColorThemes::darkChoices,
                                       [](ColorTheme t) { return AppearanceText::title(t); });
    // activated fires only on a user choice, not on setCurrentIndex, so refresh cannot start an
    // edit through this connection.
    connect(darkTheme_, &QComboBox::activated, this, [this](int index) {
        const auto theme = static_cast<ColorTheme>(darkTheme_->itemData(index).toInt());
        edit([theme](AppSettings& s) { s.darkTheme = theme; });
    });
    dark->addWidget(label);
    dark->addStretch(1);
    dark->addWidget(darkTheme_);
    column->addWidget(darkRow_);
    section->addWidget(content);
    addSection(section);
}

void AppearancePane::buildBars() {
    auto* section = new SettingsSection(toQString(AppearancePaneText::barHeader));
    for (const Card& card : AppearancePaneText::barCards(model_.settings().pipBar)) {
        const PipBarStyle style = *enumFromText<PipBarStyle>(card.id);
        auto* view =
            new AppearanceChoice(AppearanceChoice::Look::card, toQString(card.title),
                                 {[style](double w, double h) { return AppearanceSwatches::pipBar(style, w, h); }});
        view->setObjectName(QStringLiteral("appearance.bar.") + toQString(card.id));
        view->setBlurb(toQString(card.blurb));
        connect(view, &QAbstractButton::clicked, this, [this, style] {
            // The click handler checks isBuilt again, on top of the disabled state, before writing
            // pipBar.
            if (AppearancePaneText::isBuilt(style)) edit([style](AppSettings& s) { s.pipBar = style; });
        });
        barCards_.push_back(view);
    }
    section->addWidget(cardGrid(barCards_));
    addSection(section);
}

void AppearancePane::buildNameStyle() {
    auto* section = new SettingsSection;
    nameStyle_ = casesMenu<NameStyle>("appearance-name-style", allCases<NameStyle>(),
                                      [](NameStyle style) { return NameStyles::title(style); });
    connect(nameStyle_, &QComboBox::activated, this, [this](int index) {
        const auto style = static_cast<NameStyle>(nameStyle_->itemData(index).toInt());
        edit([style](AppSettings& s) { s.nameStyle = style; });
    });
    section->addRow(toQString(AppearancePaneText::nameStyleLabel), nameStyle_);
    section->setFooter(new SettingsFooter(toQString(AppearancePaneText::nameStyleFooter)));
    addSection(section);
}

void AppearancePane::buildBanner() {
    auto* section = new SettingsSection;
    banner_ = new QCheckBox;
    banner_->setObjectName(QStringLiteral("appearance-promo-banner"));
    banner_->setAccessibleName(toQString(AppearancePaneText::bannerLabel));
    // toggled also fires on setChecked, which is why refresh blocks this checkbox's signals.
    connect(banner_, &QCheckBox::toggled, this,
            [this](bool on) { edit([on](AppSettings& s) { s.showsPromoBanner = on; }); });
    section->addRow(toQString(AppearancePaneText::bannerLabel), banner_);
    addSection(section);
}

void AppearancePane::refresh() {
    const AppSettings& settings = model_.settings();
    showCards(trayCards_, AppearancePaneText::trayCards(settings.trayLayout));
    showCards(barCards_, AppearancePaneText::barCards(settings.pipBar));
    // The chips are rebuilt from both colorTheme and darkTheme, since either can change what a
    // chip shows.
    const auto chips = AppearancePaneText::themeChips(settings.colorTheme, settings.darkTheme);
    for (std::size_t i = 0; i < themeChips_.size() && i < chips.size(); ++i) {
        themeChips_[i]->setSelected(chips[i].selected);
        themeChips_[i]->setAccessibleValue(toQString(chips[i].accessibleValue()));
        // Each refresh rebuilds the chip swatches from the current palettes.
        themeChips_[i]->setSwatch(themeSwatch(chips[i].palettes));
    }
    // The dark-theme row is visible only when showsDarkMenu allows it for the current colorTheme.
    darkRow_->setVisible(AppearancePaneText::showsDarkMenu(settings.colorTheme));
    const QSignalBlocker quietDark(darkTheme_);
    // The stored dark theme goes through asDark before lookup; if findData returns -1, the menu is
    // left with no current item.
    darkTheme_->setCurrentIndex(darkTheme_->findData(static_cast<int>(asDark(settings.darkTheme))));
    const QSignalBlocker quietStyle(nameStyle_);
    nameStyle_->setCurrentIndex(nameStyle_->findData(static_cast<int>(settings.nameStyle)));
    // Each blocker lasts until the end of the function, so all three controls are set quietly.
    const QSignalBlocker quietBanner(banner_);
    banner_->setChecked(settings.showsPromoBanner);
}

}  // namespace telvane
