/*
 * Builds the Plugins pane: a row of cards, one per plugin, built once, and below it an options
 * section for the selected plugin, thrown away and built again on each new selection. Cards and
 * pickers write through edit into the settings' plugins field; refresh then redraws the cards and
 * sets each picker from the settings. A palette change also calls refresh, so the cards repaint in
 * the new colours.
 */
#include "TelvaneUI/Settings/PluginsPane.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "TelvaneCore/Plugins/PluginIDInfo.h"
#include "TelvaneCore/Settings/PluginsPaneText.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Settings/SettingsPluginCard.h"
#include "TelvaneUI/Settings/SettingsSection.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SecondaryText.h"

namespace telvane {

PluginsPane::PluginsPane(AppModel& model, QWidget* parent)
    : SettingsPaneView(model, parent), selected_(PluginsPaneText::firstSelected) {
    buildCards();
    buildOptions();
    // Cards are drawn with the shared palette, so they must be redrawn when it changes.
    connect(&ThemeCenter::shared(), &ThemeCenter::paletteChanged, this, [this] { refresh(); });
    refresh();
}

void PluginsPane::buildCards() {
    auto* section = new SettingsSection(toQString(PluginsPaneText::header));
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(8);
    // The card count is fixed here, from the settings at construction; refresh updates what the
    // existing cards show but never adds or removes one.
    const auto cards = PluginsPaneText::cards(model_.settings().plugins, selected_);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        auto* view = new SettingsPluginCard(cards[i], ThemeCenter::shared().palette());
        const PluginID plugin = cards[i].plugin;
        // Each handler captures its own card's plugin, so it acts on that plugin whichever card is
        // selected.
        view->onToggle = [this, plugin](bool on) { edit([&](AppSettings& s) { s.plugins.setEnabled(plugin, on); }); };
        view->onSelect = [this, plugin] { select(plugin); };
        // All cards share row 0, one column each, and an equal stretch gives them equal widths.
        layout->addWidget(view, 0, static_cast<int>(i));
        layout->setColumnStretch(static_cast<int>(i), 1);
        cards_.push_back(view);
    }
    section->addWidget(grid);
    addSection(section);
}

void PluginsPane::select(PluginID plugin) {
    // Clicking the card already selected rebuilds nothing.
    if (plugin == selected_) return;
    selected_ = plugin;
    buildOptions();
    refresh();
}

// Rebuilt for each selection: the plugins differ in how many options they have.
void PluginsPane::buildOptions() {
    // Deleting a null pointer on the first build does nothing; pickers_ is emptied so it lists
    // only the new section's menus.
    delete options_;
    pickers_.clear();
    options_ = new SettingsSection(toQString(pluginName(selected_)));
    options_->setObjectName(QStringLiteral("plugins.options"));
    const auto rows = PluginsPaneText::options(model_.settings().plugins, selected_);
    if (rows.empty()) {
        auto* none = new QLabel(toQString(PluginsPaneText::noOptions));
        none->setTextFormat(Qt::PlainText);
        followSecondaryText(none);
        options_->addWidget(none);
    }
    const PluginID plugin = selected_;
    for (const auto& row : rows) {
        auto* picker = new QComboBox;
        // The name joins the plugin's text and the option key, as in
        // plugins.option.<plugin>.<key>.
        picker->setObjectName(QStringLiteral("plugins.option.") + toQString(textOf(plugin)) + u'.' +
                              toQString(row.option.key));
        for (const auto& choice : row.option.choices) {
            // The label is what shows; the item data keeps the value that gets stored.
            picker->addItem(toQString(choice.label), toQString(choice.value));
        }
        const std::string key = row.option.key;
        connect(picker, &QComboBox::activated, this, [this, picker, plugin, key](int index) {
            // The value is read back from the picked item's data, not from its label.
            const std::string value = toStdString(picker->itemData(index).toString());
            edit([&](AppSettings& s) { s.plugins.setOption(plugin, key, value); });
        });
        options_->addRow(toQString(row.option.title), picker);
        pickers_.push_back(picker);
    }
    options_->alignLabels();
    // addSection appends, so the options come after the cards.
    addSection(options_);
}

void PluginsPane::refresh() {
    const auto& plugins = model_.settings().plugins;
    const auto cards = PluginsPaneText::cards(plugins, selected_);
    // Stops at the shorter list, so a different number of cards or rows never indexes past either
    // vector.
    for (std::size_t i = 0; i < cards_.size() && i < cards.size(); ++i) {
        cards_[i]->display(cards[i], ThemeCenter::shared().palette());
    }
    const auto rows = PluginsPaneText::options(plugins, selected_);
    for (std::size_t i = 0; i < pickers_.size() && i < rows.size(); ++i) {
        const QSignalBlocker quiet(pickers_[i]);
        // Each row's shown field is the position of the choice to select in that row's menu.
        pickers_[i]->setCurrentIndex(static_cast<int>(rows[i].shown));
    }
}

}  // namespace telvane
