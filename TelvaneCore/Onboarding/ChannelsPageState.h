#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Onboarding/OnboardingSelection.h"

namespace telvane {

// One line of the channels page's list: a section heading or a tickable
// channel row, with everything the row draws.
struct ChannelChoiceItem {
    enum class Kind { heading, starter, picked, typed };
    Kind kind = Kind::heading;
    std::string key;     // unique in the list: what a view keeps its row by
    std::string title;   // a heading's text as shown (upper-cased)
    std::string handle;  // the second line; empty: none
    std::string initials;
    bool ticked = false;
    bool locked = false;
    // What a press toggles.
    std::optional<StarterChannel> starter;
    std::optional<ChannelPick> pick;
    std::string typed;

    bool operator==(const ChannelChoiceItem&) const = default;
};

// What the channels page shows for a selection, a query and the sign-in
// state; and what its field's changes and Return do.
struct ChannelsPageState {
    enum class SearchBlock { none, addButton, results };

    bool hasQuery = false;
    std::vector<ChannelChoiceItem> items;
    SearchBlock searchBlock = SearchBlock::none;
    std::string addTitle;  // addButton only
    SelectAllState selectAll = SelectAllState::none;
    bool selectAllTarget = true;
    bool selectAllEnabled = true;
    std::string counter;
    bool footerVisible = false;
    bool showsImport = false;

    static ChannelsPageState make(const OnboardingSelection& selection, std::string_view query, bool signedIn);

    // Blanks (not line breaks) aside, is there a query?
    static bool queryPresent(std::string_view query);
    // A changed query: reset the site search while it matches a starter, else search.
    static bool resetsSearch(const OnboardingSelection& selection, std::string_view query);

    // What Return in the field does.
    struct Submit {
        enum class Kind { nothing, addTyped, search };
        Kind kind = Kind::nothing;
        std::string text;  // the parsed handle, or the query to search
        bool operator==(const Submit&) const = default;
    };
    static Submit submit(std::string_view query);

    // Presses the row: one edit of the selection.
    static void toggle(OnboardingSelection& selection, const ChannelChoiceItem& item);
};

}  // namespace telvane
