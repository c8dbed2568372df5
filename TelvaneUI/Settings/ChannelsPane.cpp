/*
 * Sets up the Channels pane's Groups and Channels sections and keeps them in step with AppModel.
 * The selected group is held only as selectedId_ and looked up again through ChannelsPaneText each
 * time it is needed. refresh runs redrawGroups, which refills the picker and sets the controls
 * with their signals blocked, and then redrawChannels, which rebuilds the rows. groupsChanged goes
 * through groupsPublished, which may first select a group just added, while rosterChanged calls
 * refresh directly. Control edits go to AppModel setters for the group shown when they fire.
 */
#include "TelvaneUI/Settings/ChannelsPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "TelvaneCore/Settings/ChannelsPaneText.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Settings/ChannelSettingsRow.h"
#include "TelvaneUI/Settings/SettingsSection.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SecondaryText.h"
#include "TelvaneUI/Support/SubscriptionImportButton.h"
#include "TelvaneUI/Support/SymbolIcons.h"

namespace telvane {
namespace {

QToolButton* groupButton(const char* name, const char* symbol, const QString& label, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // The icon is tinted with the parent's window text colour at creation.
    button->setIcon(SymbolIcons::icon(symbol, parent->palette().color(QPalette::WindowText)));
    button->setIconSize(QSize(14, 14));
    button->setAutoRaise(true);
    button->setAccessibleName(label);
    return button;
}

}  // namespace

ChannelsPane::ChannelsPane(AppModel& model, std::optional<std::string> firstGroupId, QWidget* parent)
    : SettingsPaneView(model, parent) {
    buildGroupSection();
    buildChannelSection();
    // The requested first group is looked up among the listed groups; showGroup then runs the
    // first refresh.
    const auto first = ChannelsPaneText::selectedGroup(ChannelsPaneText::listedGroups(model_.groups()), firstGroupId);
    showGroup(first);
    // The model signals are connected only after the first group is shown.
    connect(&model_, &AppModel::groupsChanged, this, [this] { groupsPublished(); });
    connect(&model_, &AppModel::rosterChanged, this, [this] { refresh(); });
}

void ChannelsPane::buildGroupSection() {
    groupSection_ = new SettingsSection(QStringLiteral("Groups"));
    delete_ = groupButton("channels.deleteGroup", "minus", QStringLiteral("Delete Group"), this);
    connect(delete_, &QToolButton::clicked, this, [this] { openDeleteConfirmation(); });
    add_ = groupButton("channels.addGroup", "plus", QStringLiteral("Add Group"), this);
    add_->setToolTip(QStringLiteral("Add a group"));
    connect(add_, &QToolButton::clicked, this, [this] { openAddPanel(); });
    groupSection_->setHeaderTrailing({delete_, add_}, 8);

    groupPicker_ = new QComboBox;
    groupPicker_->setObjectName(QStringLiteral("channels.group"));
    groupPicker_->setToolTip(QStringLiteral("A bell marks a group with alerts on"));
    groupPicker_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A long label is cut in the button; the open menu shows it whole.
    groupPicker_->setMaximumWidth(340);
    connect(groupPicker_, &QComboBox::activated, this, [this](int index) {
        // Each picker item's data holds the group id as a string.
        const std::string id = toStdString(groupPicker_->itemData(index).toString());
        // The pick goes through only when the group found has exactly the item's id.
        if (const auto group = ChannelsPaneText::selectedGroup(ChannelsPaneText::listedGroups(model_.groups()), id);
            group && group->id == id) {
            selectGroup(*group);
        }
    });
    groupSection_->addRow(QStringLiteral("Group"), groupPicker_);

    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("channels.name"));
    name_->setPlaceholderText(QStringLiteral("Name"));
    name_->setAccessibleName(QStringLiteral("Name"));
    name_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Return and the focus leaving both end an edit.
    connect(name_, &QLineEdit::editingFinished, this, [this] { commitRename(); });
    groupSection_->addRow(QStringLiteral("Name"), name_);

    mode_ = new QComboBox;
    mode_->setObjectName(QStringLiteral("channels.mode"));
    // Each mode item's data is its GroupMode as an int, matched later by findData.
    for (const auto& [mode, id] : EnumText<GroupMode>::names) {
        mode_->addItem(toQString(GroupModes::title(mode)), static_cast<int>(mode));
    }
    connect(mode_, &QComboBox::activated, this, [this](int index) {
        if (const auto group = shownGroup()) {
            // The mode goes to whichever group is shown when the menu is activated.
            model_.setGroupMode(group->id, static_cast<GroupMode>(mode_->itemData(index).toInt()));
        }
    });
    modeRow_ = groupSection_->addRow(QStringLiteral("Watches"), mode_);

    alerts_ = new QCheckBox;
    alerts_->setObjectName(QStringLiteral("channels.alerts"));
    alerts_->setToolTip(
        QStringLiteral("New streams and uploads in this group raise a toast; the Group menu marks these groups with "
                       "a bell."));
    // toggled fires on setChecked too, which is why redrawGroups blocks this checkbox's signals.
    connect(alerts_, &QCheckBox::toggled, this, [this](bool on) {
        if (const auto group = shownGroup()) model_.setGroupAlerts(group->id, on);
    });
    alertsRow_ = groupSection_->addRow(QStringLiteral("Alerts"), alerts_);
    groupSection_->alignLabels();
    addSection(groupSection_);
}

void ChannelsPane::buildChannelSection() {
    channelSection_ = new SettingsSection(QStringLiteral("Channels"));
    auto* import = new SubscriptionImportButton([this] {
        // The import view opens only when the model returns actions.
        if (auto actions = model_.actions()) actions->showSubscriptionImport();
    });
    import->setObjectName(QStringLiteral("channels.import"));
    channelSection_->setHeaderTrailing({import});
    addSection(channelSection_);
}

std::optional<ChannelGroup> ChannelsPane::shownGroup() const {
    // Computed fresh from the model on each call, so it is empty after the selected group is
    // removed.
    return ChannelsPaneText::selectedGroup(ChannelsPaneText::listedGroups(model_.groups()), selectedId_);
}

void ChannelsPane::refresh() {
    redrawGroups();
    redrawChannels();
}

// A group asked for is shown once it is listed, whatever id the controller gave it.
void ChannelsPane::groupsPublished() {
    if (pendingLabel_) {
        if (const auto added =
                ChannelsPaneText::addedGroup(ChannelsPaneText::listedGroups(model_.groups()), *pendingLabel_)) {
            pendingLabel_.reset();
            selectGroup(*added);
            return;
        }
    }
    refresh();
}

void ChannelsPane::redrawGroups() {
    const auto listed = ChannelsPaneText::listedGroups(model_.groups());
    const auto shown = shownGroup();
    // With no group shown, both sections are hidden and the rest of the redraw is skipped.
    groupSection_->setVisible(shown.has_value());
    channelSection_->setVisible(shown.has_value());
    if (!shown) return;

    // Blocked so clearing and refilling the picker does not count as a user pick.
    const QSignalBlocker quietPicker(groupPicker_);
    groupPicker_->clear();
    const QColor tint = palette().color(QPalette::WindowText);
    for (const ChannelGroup& group : listed) {
        // Each item's title includes the number of channels in that group.
        const auto count = ChannelsPaneText::channelsIn(group.id, model_.roster(), model_.groups()).size();
        const QIcon bell = ChannelsPaneText::showsBell(group) ? SymbolIcons::icon("bell", tint) : QIcon();
        groupPicker_->addItem(bell, toQString(ChannelsPaneText::groupItemTitle(group, count)), toQString(group.id));
    }
    groupPicker_->setCurrentIndex(groupPicker_->findData(toQString(shown->id)));

    // The typed name stays while the field is being edited.
    if (shownLabel_ != shown->label && !name_->hasFocus()) name_->setText(toQString(shown->label));
    shownLabel_ = shown->label;

    // For the idle bucket, the mode and alerts rows are hidden.
    const bool idle = shown->isIdleBucket();
    modeRow_->setVisible(!idle);
    alertsRow_->setVisible(!idle);
    {
        const QSignalBlocker quietMode(mode_);
        mode_->setCurrentIndex(mode_->findData(static_cast<int>(shown->mode)));
        mode_->setToolTip(toQString(GroupModes::explanation(shown->mode)));
    }
    {
        const QSignalBlocker quietAlerts(alerts_);
        alerts_->setChecked(shown->alertsEnabled);
    }
    delete_->setEnabled(ChannelsPaneText::canDelete(*shown));
    delete_->setToolTip(toQString(ChannelsPaneText::deleteHelp(*shown)));
}

void ChannelsPane::redrawChannels() {
    // Rows from the previous draw are removed before new ones are added.
    for (QWidget* row : channelRows_) channelSection_->removeRow(row);
    channelRows_.clear();
    const auto shown = shownGroup();
    if (!shown) return;
    const auto channels = ChannelsPaneText::channelsIn(shown->id, model_.roster(), model_.groups());
    if (channels.empty()) {
        // The empty-state text depends on whether the roster is empty as a whole.
        auto* empty = new QLabel(toQString(ChannelsPaneText::emptyGroupText(model_.roster().empty())));
        empty->setObjectName(QStringLiteral("channels.empty"));
        empty->setTextFormat(Qt::PlainText);
        empty->setWordWrap(true);
        followSecondaryText(empty);
        channelRows_.push_back(channelSection_->addWidget(empty));
    }
    for (const FollowedChannel& channel : channels) {
        channelRows_.push_back(channelSection_->addWidget(new ChannelSettingsRow(channel, model_.groups(), model_)));
    }
}

void ChannelsPane::hideEvent(QHideEvent* event) {
    // The typed name is committed before the pane hides, so it is not lost.
    commitRename();
    SettingsPaneView::hideEvent(event);
}

}  // namespace telvane
