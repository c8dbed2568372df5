/*
 * Holds ChannelsPane's editing steps: choosing a group, renaming it from the Name field, deleting
 * it behind a confirmation popover and adding one through an entry popover. Selection is only
 * selectedId_; showGroup sets it, resets the rename memory and refills the Name field. rename
 * sends a request only when the id and name pair differs from the last one sent, so repeated
 * commits of the same text reach the model once. Each popover is recreated on every open, and the
 * previous one is deleted. submitNewGroup records pendingLabel_ so the new group can be selected
 * once the model lists it.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "TelvaneCore/Settings/ChannelsPaneText.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Settings/ChannelsPane.h"
#include "TelvaneUI/Settings/GroupPopover.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {
namespace {

// Cancel and the popover's own action at the trailing edge.
QHBoxLayout* popoverButtons(QPushButton* cancel, QPushButton* action) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(cancel, 0, Qt::AlignVCenter);
    row->addWidget(action, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace

void ChannelsPane::selectGroup(const ChannelGroup& group) {
    const auto current = shownGroup();
    // Picking the group already shown changes nothing and keeps any text being typed.
    if (current && current->id == group.id) return;
    // The name being typed is saved before the selection moves.
    if (current) {
        // renameCandidate returns a name only when the typed text should become a rename.
        if (const auto name = ChannelsPaneText::renameCandidate(toStdString(name_->text()), *current)) {
            rename(*current, *name);
        }
    }
    showGroup(group);
}

// Shows a group (or none) with its own label in the Name field.
void ChannelsPane::showGroup(const std::optional<ChannelGroup>& group) {
    // Only the id is kept; shownGroup looks it up again among the current groups each time.
    selectedId_ = group ? std::optional<std::string>(group->id) : std::nullopt;
    // Clears the last request, so the new group can be given a name that was already sent for
    // another.
    handedRename_.reset();
    name_->setText(group ? toQString(group->label) : QString());
    // shownLabel_ records what the field was filled with, so redrawGroups can tell a label changed
    // by the model from the one already shown.
    shownLabel_ = group ? std::optional<std::string>(group->label) : std::nullopt;
    refresh();
}

void ChannelsPane::commitRename() {
    const auto group = shownGroup();
    if (!group) return;
    const std::string draft = toStdString(name_->text());
    if (const auto name = ChannelsPaneText::renameCandidate(draft, *group)) {
        rename(*group, *name);
    } else if (text::trimmed(draft).empty()) {
        name_->setText(toQString(group->label));
    }
}

void ChannelsPane::rename(const ChannelGroup& group, const std::string& name) {
    std::pair<std::string, std::string> asked{group.id, name};
    // A repeat of the last request is dropped; Return followed by focus loss commits "News" only
    // once.
    if (handedRename_ == asked) return;
    handedRename_ = std::move(asked);
    model_.renameGroup(group.id, name);
}

void ChannelsPane::openDeleteConfirmation() {
    const auto group = shownGroup();
    // The confirmation opens only for a group that can be deleted.
    if (!group || !ChannelsPaneText::canDelete(*group)) return;
    // Deleting the earlier popover first keeps only one in use; deleting a null pointer does
    // nothing.
    delete deleteConfirmation_;
    deleteConfirmation_ = new GroupPopover(this);
    deleteConfirmation_->setObjectName(QStringLiteral("channels.deleteConfirmation"));
    auto* message = new QLabel(toQString(ChannelsPaneText::deleteMessage(*group, model_.groups(), model_.roster())));
    message->setObjectName(QStringLiteral("channels.deleteMessage"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setFixedWidth(240);
    deleteConfirmation_->column()->addWidget(message);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("channels.deleteCancel"));
    auto* confirm = new QPushButton(QStringLiteral("Delete"));
    confirm->setObjectName(QStringLiteral("channels.deleteConfirm"));
    // A destructive button reads red.
    QPalette red = confirm->palette();
    red.setColor(QPalette::ButtonText, QColor(0xd7, 0x26, 0x1e));
    confirm->setPalette(red);
    deleteConfirmation_->column()->addLayout(popoverButtons(cancel, confirm));
    // A local copy gives the Cancel connection this popover as its receiver.
    GroupPopover* popover = deleteConfirmation_;
    connect(cancel, &QPushButton::clicked, popover, &QWidget::close);
    // The group is captured by value, so the confirmation acts on the group it was opened for.
    connect(confirm, &QPushButton::clicked, this, [this, group = *group] { confirmDelete(group); });
    deleteConfirmation_->showBelow(delete_);
}

void ChannelsPane::confirmDelete(const ChannelGroup& group) {
    if (deleteConfirmation_ != nullptr) deleteConfirmation_->close();
    // The neighbour is shown at once; the name typed for the group going is dropped.
    showGroup(ChannelsPaneText::nextAfterDelete(ChannelsPaneText::listedGroups(model_.groups()), group.id));
    model_.deleteGroup(group.id);
}

void ChannelsPane::openAddPanel() {
    delete addPanel_;
    addPanel_ = new GroupPopover(this);
    addPanel_->setObjectName(QStringLiteral("channels.addPanel"));
    newGroupName_ = new QLineEdit;
    newGroupName_->setObjectName(QStringLiteral("channels.newGroupName"));
    newGroupName_->setPlaceholderText(QStringLiteral("Group name"));
    newGroupName_->setFixedWidth(200);
    addPanel_->column()->addWidget(newGroupName_);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("channels.addCancel"));
    addConfirm_ = new QPushButton(QStringLiteral("Add Group"));
    addConfirm_->setObjectName(QStringLiteral("channels.addConfirm"));
    addConfirm_->setDefault(true);
    // Add stays disabled until the field holds a name that newGroupName accepts.
    addConfirm_->setEnabled(false);
    addPanel_->column()->addLayout(popoverButtons(cancel, addConfirm_));
    connect(newGroupName_, &QLineEdit::textChanged, addConfirm_, [this](const QString& typed) {
        addConfirm_->setEnabled(ChannelsPaneText::newGroupName(toStdString(typed)).has_value());
    });
    connect(newGroupName_, &QLineEdit::returnPressed, this, [this] { submitNewGroup(); });
    GroupPopover* popover = addPanel_;
    connect(cancel, &QPushButton::clicked, popover, &QWidget::close);
    connect(addConfirm_, &QPushButton::clicked, this, [this] { submitNewGroup(); });
    // The popover's own Return handler also submits; the visibility guard in submitNewGroup stops
    // a second add.
    addPanel_->onReturn = [this] { submitNewGroup(); };
    addPanel_->showBelow(add_);
    newGroupName_->setFocus();
}

void ChannelsPane::submitNewGroup() {
    // Return reaches the field and then the panel: the second finds it closed.
    if (addPanel_ == nullptr || !addPanel_->isVisible()) return;
    const auto name = ChannelsPaneText::newGroupName(toStdString(newGroupName_->text()));
    if (!name) return;  // the panel stays
    // The label is recorded before addGroup, so it is already there when groupsPublished looks for
    // the group, even if the model publishes groups during the call.
    pendingLabel_ = *name;
    model_.addGroup(*name);
    addPanel_->close();
}

}  // namespace telvane
