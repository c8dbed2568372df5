/*
 * Tracks which onboarding channels are ticked, using normalized channel keys. Starter channels,
 * extra picks from search and typed texts each map to a key. ticks_ holds the user's ticks, while
 * locked_ holds followed or committed keys, which cannot be toggled. Counts, select-all and the
 * commit all walk the same rows. After toCommit, markCommitted adds the committed keys to the
 * lock, so they drop out of the next commit.
 */
#include "TelvaneCore/Onboarding/OnboardingSelection.h"

#include <algorithm>

#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

// Walks allCases, so only a raw value that names a listed step converts; any other value gives
// nothing.
std::optional<OnboardingStep> OnboardingSteps::fromRawValue(int rawValue) {
    for (auto step : allCases) {
        if (static_cast<int>(step) == rawValue) return step;
    }
    return std::nullopt;
}

namespace {

std::string keyOf(const StarterChannel& channel) { return ChannelKey::normalize(channel.handle); }
std::string idKeyOf(const ChannelPick& pick) { return ChannelKey::normalize(pick.channelId); }

std::set<std::string> keysOf(const std::set<std::string>& ids) {
    std::set<std::string> keys;
    for (const auto& id : ids) keys.insert(ChannelKey::normalize(id));
    return keys;
}

}  // namespace

std::string OnboardingSelection::key(const ChannelPick& pick) {
    // A pick is keyed by its handle when that handle, minus an optional leading @, has handle
    // shape, so it matches a starter with the same handle. Otherwise it is keyed by its channel
    // id.
    if (pick.handle) {
        std::string handle = text::trimmed(*pick.handle);
        if (handle.starts_with('@')) handle.erase(0, 1);
        if (isHandleShape(handle)) return ChannelKey::normalize(handle);
    }
    // Not the empty key of an unusable handle: two such picks would be one row.
    return ChannelKey::normalize(pick.channelId);
}

OnboardingSelection::OnboardingSelection(std::vector<StarterSection> sections, const std::set<std::string>& followedIds,
                                         bool firstRun)
    : sections_(std::move(sections)), followed_(keysOf(followedIds)) {
    // Followed keys are locked from the start. Only a first run pre-ticks the channels of
    // preTicked sections; otherwise every row starts unticked.
    locked_ = followed_;
    if (!firstRun) return;
    for (const auto& section : sections_) {
        if (!section.preTicked) continue;
        for (const auto& channel : section.channels) ticks_.insert(keyOf(channel));
    }
}

void OnboardingSelection::refreshLock() {
    // The lock is always followed plus committed keys, and nothing changes when that union equals
    // the current lock.
    std::set<std::string> lock = followed_;
    lock.insert(committed_.begin(), committed_.end());
    if (lock == locked_) return;
    // Rows that just became locked drop their own tick; the lock shows them ticked.
    for (const auto& key : lock) {
        // A key that leaves the lock gets no tick back from this step.
        if (!locked_.contains(key)) ticks_.erase(key);
    }
    locked_ = std::move(lock);
}

void OnboardingSelection::updateFollowed(const std::set<std::string>& ids) {
    followed_ = keysOf(ids);
    refreshLock();
}

bool OnboardingSelection::isTicked(const StarterChannel& channel) const { return shows(keyOf(channel)); }
bool OnboardingSelection::isTicked(const ChannelPick& pick) const {
    // A pick also counts as ticked when its channel id is locked, since its row key may be a
    // handle while the lock holds the id.
    return shows(key(pick)) || locked_.contains(idKeyOf(pick));
}
bool OnboardingSelection::isTicked(std::string_view typed) const { return shows(ChannelKey::normalize(typed)); }

bool OnboardingSelection::isLocked(const StarterChannel& channel) const { return locked_.contains(keyOf(channel)); }
bool OnboardingSelection::isLocked(const ChannelPick& pick) const {
    return locked_.contains(key(pick)) || locked_.contains(idKeyOf(pick));
}
bool OnboardingSelection::isLocked(std::string_view typed) const {
    return locked_.contains(ChannelKey::normalize(typed));
}

void OnboardingSelection::toggleKey(const std::string& key) {
    if (locked_.contains(key)) return;
    // erase returns the count removed, so a key that was not ticked gets inserted instead; each
    // call flips the key.
    if (!ticks_.erase(key)) ticks_.insert(key);
}

void OnboardingSelection::toggle(const StarterChannel& channel) { toggleKey(keyOf(channel)); }
void OnboardingSelection::toggle(const ChannelPick& pick) { toggleKey(key(pick)); }
void OnboardingSelection::toggle(std::string_view typed) { toggleKey(ChannelKey::normalize(typed)); }

// Starter keys are deduplicated across sections, since one channel can appear in several. Picks
// and typed texts are appended as they are; addPick and addTyped only store entries not already
// listed.
std::vector<std::string> OnboardingSelection::rowKeys() const {
    std::vector<std::string> keys;
    std::set<std::string> seen;
    for (const auto& section : sections_) {
        for (const auto& channel : section.channels) {
            auto k = keyOf(channel);
            if (seen.insert(k).second) keys.push_back(std::move(k));
        }
    }
    for (const auto& pick : extras_) keys.push_back(key(pick));
    for (const auto& text : typed_) keys.push_back(ChannelKey::normalize(text));
    return keys;
}

int OnboardingSelection::totalCount() const { return static_cast<int>(rowKeys().size()); }

// selectedCount and totalCount both walk rowKeys, so they count the same rows in the same way.
int OnboardingSelection::selectedCount() const {
    const auto keys = rowKeys();
    return static_cast<int>(std::count_if(keys.begin(), keys.end(), [&](const auto& k) { return shows(k); }));
}

SelectAllState OnboardingSelection::selectAllState() const {
    const int selected = selectedCount();
    if (selected == 0) return SelectAllState::none;
    return selected == totalCount() ? SelectAllState::all : SelectAllState::some;
}

bool OnboardingSelection::selectAllTarget() const {
    const int selected = selectedCount();
    // True unless every row is selected, so a press then clears everything. Example: 3 of 3
    // selected gives false, and 0 of 0 gives true.
    return !(selected != 0 && selected == totalCount());
}

void OnboardingSelection::setAll(bool on) {
    // The user's ticks are cleared first. Turning on then ticks every row key that is not locked.
    ticks_.clear();
    if (!on) return;
    for (auto& k : rowKeys()) {
        if (!locked_.contains(k)) ticks_.insert(std::move(k));
    }
}

void OnboardingSelection::addPick(const ChannelPick& pick) {
    const std::string k = key(pick);
    // A pick whose handle key or channel-id key is locked adds nothing and ticks nothing.
    if (locked_.contains(k) || locked_.contains(idKeyOf(pick))) return;
    const auto keys = rowKeys();
    // A pick counts as listed when its key is already a row, or when an extra shares its channel
    // id. Either way it gets ticked, but it is not appended again.
    const bool listed = std::find(keys.begin(), keys.end(), k) != keys.end() ||
                        std::any_of(extras_.begin(), extras_.end(),
                                    [&](const ChannelPick& p) { return p.channelId == pick.channelId; });
    if (!listed) extras_.push_back(pick);
    // A search result that is already a row ticks that row.
    ticks_.insert(k);
}

void OnboardingSelection::addTyped(std::string_view text) {
    const std::string k = ChannelKey::normalize(text);
    // A text that normalizes to empty, or to a locked key, is ignored. Otherwise the text is
    // stored as given, but only when its key is not already a row.
    if (k.empty() || locked_.contains(k)) return;
    const auto keys = rowKeys();
    if (std::find(keys.begin(), keys.end(), k) == keys.end()) typed_.emplace_back(text);
    ticks_.insert(k);
}

std::vector<StarterSection> OnboardingSelection::matching(std::string_view query) const {
    // Matches the normalized query as a substring of the lowercased title or of the channel's key;
    // an empty normalized query returns every section unchanged.
    const std::string q = ChannelKey::normalize(query);
    if (q.empty()) return sections_;
    std::vector<StarterSection> found;
    for (const auto& section : sections_) {
        StarterSection kept = section;
        kept.channels.clear();
        for (const auto& channel : section.channels) {
            if (text::lowercased(channel.title).contains(q) || keyOf(channel).contains(q))
                kept.channels.push_back(channel);
        }
        // Sections with no matching channel are dropped, so a search never shows an empty section.
        if (!kept.channels.empty()) found.push_back(std::move(kept));
    }
    return found;
}

OnboardingCommit OnboardingSelection::toCommit() const {
    OnboardingCommit commit;
    std::set<std::string> seen;
    for (const auto& section : sections_) {
        for (const auto& channel : section.channels) {
            const auto k = keyOf(channel);
            // A channel listed in several sections is committed once, with the first section it
            // appears in.
            if (!seen.insert(k).second) continue;
            if (ticks_.contains(k) && !locked_.contains(k)) commit.starters.push_back({channel, section});
        }
    }
    for (const auto& pick : extras_) {
        const auto k = key(pick);
        // Picks also check their channel-id key, as isLocked does, so a locked channel picked by
        // handle is not committed again.
        if (ticks_.contains(k) && !locked_.contains(k) && !locked_.contains(idKeyOf(pick)))
            commit.extras.push_back(pick);
    }
    for (const auto& text : typed_) {
        const auto k = ChannelKey::normalize(text);
        if (ticks_.contains(k) && !locked_.contains(k)) commit.typed.push_back(text);
    }
    return commit;
}

void OnboardingSelection::markCommitted(const OnboardingCommit& commit) {
    // Committed keys join the lock through refreshLock, which also drops their ticks, so a later
    // toCommit leaves them out.
    for (const auto& pick : commit.starters) committed_.insert(keyOf(pick.channel));
    for (const auto& pick : commit.extras) committed_.insert(key(pick));
    for (const auto& text : commit.typed) committed_.insert(ChannelKey::normalize(text));
    refreshLock();
}

}  // namespace telvane
