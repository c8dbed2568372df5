/*
 * Computes the stored order for a dropped card. saved takes the other cards in their arranged
 * order and tries insertion points for the dragged key, nearest the drop first. It keeps the first
 * one that puts the card at the index where it was let go, once applied to sortIndex by settled
 * and re-sorted by the live-streams rule. settled is thus both the test for each trial and the way
 * an order reaches the rows.
 */
#include "TelvaneCore/Tray/CardDragOrder.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Tray/RowOrder.h"

namespace telvane::CardDragOrder {

namespace {

// Linear search; with duplicate keys the first occurrence is found.
std::optional<std::size_t> position(const std::vector<std::string>& keys, const std::string& key) {
    const auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end()) return std::nullopt;
    return static_cast<std::size_t>(it - keys.begin());
}

// at must not exceed keys.size().
std::vector<std::string> inserted(std::vector<std::string> keys, const std::string& key, std::size_t at) {
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), key);
    return keys;
}

// Where the dragged key goes among the others: before its new lower
// neighbour, else after its new upper one, else at the top or the end.
std::size_t insertionPoint(const std::vector<std::string>& dropped, std::size_t p,
                           const std::vector<std::string>& others) {
    // Example: dropped A X B, with X at p 1, and others C A B. B follows X and sits at 2 among the
    // others, so X goes at 2, giving C A X B. Were B absent, the upper neighbour A at 1 would also
    // give 2.
    if (p + 1 < dropped.size()) {
        if (auto next = position(others, dropped[p + 1])) return *next;
    }
    if (p == 0) return 0;
    if (auto before = position(others, dropped[p - 1])) return *before + 1;
    // Neither neighbour is among the others, so the key goes at the end.
    return others.size();
}

}  // namespace

std::string cardKey(const ChannelStatus& row) { return ChannelKey::normalize(row.channel.handle); }

std::vector<std::string> saved(const std::vector<std::string>& dropped, const std::string& dragged,
                               const std::vector<ChannelStatus>& rows, Date now) {
    std::vector<std::string> others;
    // arrangedRows gives the base order. Every row whose key equals the dragged one is left out of
    // it.
    for (const auto& row : arrangedRows(rows)) {
        std::string key = cardKey(row);
        if (key != dragged) others.push_back(std::move(key));
    }
    const auto p = position(dropped, dragged);
    // A dragged key missing from the drop, or from the rows, yields the order without it.
    if (!p) return others;
    if (std::none_of(rows.begin(), rows.end(), [&](const ChannelStatus& row) { return cardKey(row) == dragged; })) {
        return others;
    }

    const std::size_t t = insertionPoint(dropped, *p, others);
    // Candidates 0 to others.size() are ordered by distance from t. stable_sort keeps the lower
    // index first on ties. Example: t 2 with four others gives 2, 1, 3, 0, 4.
    std::vector<std::size_t> candidates(others.size() + 1);
    for (std::size_t c = 0; c < candidates.size(); ++c) candidates[c] = c;
    auto distance = [t](std::size_t c) { return c > t ? c - t : t - c; };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });

    for (const std::size_t c : candidates) {
        std::vector<std::string> trial = inserted(others, dragged, c);
        // Every row's key is in the trial, so all rows take part.
        const std::vector<ChannelStatus> trialRows = settled(rows, trial);
        std::vector<std::string> display;
        for (const auto& row : sortedRows(trialRows, GroupMode::liveStreams, now)) display.push_back(cardKey(row));
        // Compares two optionals, and p holds a value, so this matches only when the dragged key
        // is found at the very index it was dropped at.
        if (position(display, dragged) == p) return trial;
    }
    // No insertion point reproduces the drop, so the nearest one stands.
    return inserted(others, dragged, t);
}

std::vector<ChannelStatus> settled(std::vector<ChannelStatus> rows, const std::vector<std::string>& saved) {
    std::map<std::string, std::int64_t> positions;
    // emplace does not overwrite an existing key, so a repeated key keeps its first, lower
    // position; positions start at 1.
    for (std::size_t i = 0; i < saved.size(); ++i) positions.emplace(saved[i], static_cast<std::int64_t>(i + 1));
    for (auto& row : rows) {
        const auto it = positions.find(cardKey(row));
        if (it != positions.end()) row.channel.sortIndex = it->second;
    }
    return rows;
}

}  // namespace telvane::CardDragOrder
