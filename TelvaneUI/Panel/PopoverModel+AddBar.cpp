/*
 * Drives the panel's add bar: the typed draft, the group a new channel goes to, the live channel
 * search and the three ways of adding. wireAddBar keeps the target group valid as groups change
 * and keeps the search's followed set in step with the roster. setDraft calls addDraftChanged,
 * which re-suggests the group from the text and reruns the search. submitAdd, pasteAndAdd and
 * followPick all hand the channel to AppModel with addGroupId_ as its group.
 */
#include <QClipboard>
#include <QGuiApplication>

#include "TelvaneCore/Tray/ChannelPickList.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Panel/PopoverModel.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

void PopoverModel::wireAddBar() {
    // The chosen group may have been deleted, so it is retargeted first, and then QML is told to
    // re-read addableGroups.
    connect(&model_, &AppModel::groupsChanged, this, [this] {
        retargetAddGroup();
        emit addGroupsChanged();
    });
    connect(&model_, &AppModel::isAddingChanged, this, [this] {
        // Retargeting happens only while the bar is open. A closed bar keeps its last choice until
        // it opens.
        if (adding_) retargetAddGroup();
    });
    // The picker's face follows the chosen id.
    connect(this, &PopoverModel::draftChanged, this, &PopoverModel::addGroupsChanged);
    // Run once now so the search knows the followed channels before the first roster signal.
    const auto followed = [this] { channelSearch_.setFollowedKeys(ChannelPick::followedKeys(model_.roster())); };
    followed();
    // From then on the roster itself says which picks are followed.
    connect(&model_, &AppModel::rosterChanged, this, [this, followed] {
        followed();
        // After a roster change the search's ticks are cleared along with the followed set being
        // refreshed.
        channelSearch_.clearTicks();
    });
}

void PopoverModel::addDraftChanged() {
    const std::string text = toStdString(draft_);
    // The suggestion gets the typed text, the current choice and all groups. setAddGroupId signals
    // only when the id actually changes.
    setAddGroupId(toQString(PopoverView::suggestedGroup(text, toStdString(addGroupId_), model_.groups())));
    channelSearch_.search(draft_);
}

void PopoverModel::retargetAddGroup() {
    setAddGroupId(toQString(PopoverView::addTargetGroupId(toStdString(addGroupId_), model_.groups())));
}

QVariantList PopoverModel::addableGroups() const {
    QVariantList list;
    // Each entry becomes a map of id and label, the shape the QML picker reads.
    for (const ChannelGroup& group : PopoverView::addableGroups(model_.groups())) {
        list.push_back(QVariantMap{{"id", toQString(group.id)}, {"label", toQString(group.label)}});
    }
    return list;
}

QString PopoverModel::addGroupLabel() const {
    return toQString(PopoverView::groupOrLive(toStdString(addGroupId_), model_.groups()));
}

// The row count comes from the current menu, not from the number of results.
int PopoverModel::searchVisibleRows() const { return ChannelPickList::panelVisibleRows(menu_); }

void PopoverModel::submitAdd() {
    // The text is copied before setDraft below empties draft_, since that call also reruns the
    // search with the empty text.
    const std::string text = toStdString(draft_);
    // The results stay up for the user to pick from.
    if (!PopoverView::addsAsTyped(text)) return;
    // The bar closes before the channel is resolved; the result is never reported back.
    setDraft(QString());
    setAdding(false);
    model_.addChannel(text, toStdString(addGroupId_));
}

void PopoverModel::pasteAndAdd() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // When there is no clipboard an empty string is passed. A paste that yields nothing leaves the
    // draft untouched.
    const auto paste = PopoverView::paste(clipboard ? toStdString(clipboard->text()) : std::string());
    if (!paste) return;
    // The draft is filled first, so the search shows the pasted text even when it does not add by
    // itself.
    setDraft(toQString(paste->text));
    if (paste->adds) submitAdd();
}

void PopoverModel::followPick(int row) {
    // An out-of-range or untickable row yields no pick, and nothing is added.
    if (const auto pick = channelSearch_.tick(row)) {
        model_.addIdentifiedChannel(pick->followedChannel(), toStdString(addGroupId_));
    }
}

}  // namespace telvane
