#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneUI/Settings/SettingsPaneView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace telvane {

class GroupPopover;

// The Channels pane: one group at a time, picked from a menu, with its name,
// how it is watched and its alerts; the minus and plus buttons delete (after
// a confirmation) and add groups; below, the group's channels, one
// ChannelSettingsRow each, and the import button. It keeps only what is being
// edited (the shown group, the typed name, a group just asked for); groups
// and channels change only through the controller, and the pane redraws
// when the model publishes them. What it shows is ChannelsPaneText's.
class ChannelsPane final : public SettingsPaneView {
    Q_OBJECT

public:
    explicit ChannelsPane(AppModel& model, std::optional<std::string> firstGroupId = std::nullopt,
                          QWidget* parent = nullptr);
    SettingsPane pane() const override { return SettingsPane::channels; }
    void refresh() override;

    // The group shown, as the pane last drew it.
    std::optional<ChannelGroup> shownGroup() const;
    // The open confirmation or add panel, if any.
    GroupPopover* deleteConfirmation() const { return deleteConfirmation_; }
    GroupPopover* addPanel() const { return addPanel_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void buildGroupSection();
    void buildChannelSection();
    void groupsPublished();
    void redrawGroups();
    void redrawChannels();

    void selectGroup(const ChannelGroup& group);
    void showGroup(const std::optional<ChannelGroup>& group);
    void commitRename();
    void rename(const ChannelGroup& group, const std::string& name);
    void openDeleteConfirmation();
    void confirmDelete(const ChannelGroup& group);
    void openAddPanel();
    void submitNewGroup();

    std::optional<std::string> selectedId_;
    std::optional<std::string> pendingLabel_;
    // The label the Name field last took from the model.
    std::optional<std::string> shownLabel_;
    // A rename already handed on: Return and the focus leaving both commit.
    std::optional<std::pair<std::string, std::string>> handedRename_;

    SettingsSection* groupSection_ = nullptr;
    SettingsSection* channelSection_ = nullptr;
    QComboBox* groupPicker_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* mode_ = nullptr;
    QWidget* modeRow_ = nullptr;
    QCheckBox* alerts_ = nullptr;
    QWidget* alertsRow_ = nullptr;
    QToolButton* delete_ = nullptr;
    QToolButton* add_ = nullptr;
    std::vector<QWidget*> channelRows_;

    GroupPopover* deleteConfirmation_ = nullptr;
    GroupPopover* addPanel_ = nullptr;
    QLineEdit* newGroupName_ = nullptr;
    QPushButton* addConfirm_ = nullptr;
};

}  // namespace telvane
