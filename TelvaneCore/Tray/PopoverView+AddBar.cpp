/*
 * Helpers for the add-channel bar. They list the groups a new channel may join, suggest or keep
 * the target group, label the group picker, and decide whether typed or pasted text adds directly
 * instead of searching. Every helper normalises the group list again on each call.
 */
#include "TelvaneCore/Roster/ChannelSearch.h"
#include "TelvaneCore/Roster/WatchList.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Tray/PopoverView.h"

namespace telvane::PopoverView {

std::vector<ChannelGroup> addableGroups(const std::vector<ChannelGroup>& groups) {
    std::vector<ChannelGroup> out;
    // The loop runs over the temporary list that normalized returns, so its groups can be moved
    // out.
    for (ChannelGroup& group : ChannelGroup::normalized(groups)) {
        if (!group.isIdleBucket() && !group.isTodayBucket()) out.push_back(std::move(group));
    }
    return out;
}

std::string suggestedGroup(std::string_view text, const std::string& current, const std::vector<ChannelGroup>& groups) {
    const std::optional<GroupMode> hint = WatchList::modeHint(text);
    // Without a hint, and also when no addable group has the hinted mode, the current choice
    // stands.
    if (!hint) return current;
    for (const ChannelGroup& group : addableGroups(groups)) {
        if (group.mode == *hint) return group.id;
    }
    return current;
}

std::string addTargetGroupId(const std::string& current, const std::vector<ChannelGroup>& groups) {
    const std::vector<ChannelGroup> addable = addableGroups(groups);
    if (addable.empty()) return current;
    for (const ChannelGroup& group : addable) {
        if (group.id == current) return current;
    }
    // For example, a current id whose group was deleted falls back to the first addable group.
    return addable.front().id;
}

std::string groupOrLive(const std::string& id, const std::vector<ChannelGroup>& groups) {
    for (const ChannelGroup& group : addableGroups(groups)) {
        if (group.id == id) return group.label;
    }
    // Any id outside the addable groups, including the idle and today buckets, shows the live
    // group's label.
    return ChannelGroup::live().label;
}

bool addsAsTyped(std::string_view text) {
    // The text adds directly when it parses as one channel or when the search plan is anything
    // other than a search.
    return WatchList::parseOne(text) || ChannelSearch::plan(text).kind != ChannelSearch::Plan::Kind::search;
}

std::optional<Paste> paste(std::string_view clipboard) {
    std::string text = text::trimmed(clipboard);
    if (text.empty()) return std::nullopt;
    // Unlike addsAsTyped, paste decides only by parseOne and ignores the search plan.
    const bool adds = WatchList::parseOne(text).has_value();
    return Paste{std::move(text), adds};
}

}  // namespace telvane::PopoverView
