#pragma once

// A channel's live ("streams") tab that lists far more live streams than any
// channel runs: the real recorded streams-tab answer with its grid replaced
// by copies of a real live lockup of Lofi Girl, each copy with a video id of
// its own. Built when asked, so no answer of megabytes is kept as a file.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "TestSupport.h"

namespace telvane::test {

// The followed channel of the flood: the live lockup names it.
inline constexpr const char* floodChannelId = "UCSJ4gkVC6NrvII8umztf0Ow";

// The video id of the flood's item `index`: 11 characters, none of them the
// real stream's.
inline std::string floodVideoId(std::size_t index) {
    char id[16];
    std::snprintf(id, sizeof id, "flood%06zu", index);
    return id;
}

// The tab with `count` live items and the grid's continuation after them.
inline std::string floodedLiveTab(std::size_t count) {
    static constexpr std::string_view liveId = "4xDzrJKXOOY";
    std::string lockup;
    const auto related = nlohmann::json::parse(mockBody("next/np_next_live_with-live-lockups_2026-07.mock.json"));
    const std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& value) {
        if (!lockup.empty()) return;
        if (value.is_object()) {
            if (const auto it = value.find("lockupViewModel");
                it != value.end() && it->is_object() && it->value("contentId", "") == liveId) {
                lockup = it->dump();
                return;
            }
        }
        if (value.is_structured()) {
            for (const auto& child : value) find(child);
        }
    };
    find(related);
    if (lockup.empty()) std::abort();

    auto tab = nlohmann::json::parse(mockBody("browse/np_browse_streams-tab_JeffGeerling_2026-05.mock.json"));
    static constexpr std::string_view placeholder = "\"flood items\"";
    for (auto& t : tab["contents"]["twoColumnBrowseResultsRenderer"]["tabs"]) {
        const auto renderer = t.find("tabRenderer");
        if (renderer == t.end() || !renderer->value("selected", false)) continue;
        auto& grid = (*renderer)["content"]["richGridRenderer"]["contents"];
        // The items stand in for the placeholder; the continuation stays after them.
        grid = nlohmann::json::array({"flood items", grid.back()});
    }
    std::string items;
    items.reserve(count * (lockup.size() + 64));
    for (std::size_t i = 0; i < count; ++i) {
        std::string copy = lockup;
        const std::string id = floodVideoId(i);
        for (auto at = copy.find(liveId); at != std::string::npos; at = copy.find(liveId, at + id.size()))
            copy.replace(at, liveId.size(), id);
        if (i > 0) items += ',';
        items += R"({"richItemRenderer":{"content":{"lockupViewModel":)" + copy + "}}}";
    }
    std::string answer = tab.dump();
    answer.replace(answer.find(placeholder), placeholder.size(), items);
    return answer;
}

}  // namespace telvane::test
