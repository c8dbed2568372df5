#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace telvane {

// What a player window's share button hands to the share picker: one line of
// text and a clean link to the stream.
struct ShareItems {
    std::string url;
    std::string text;

    // The canonical watch page of a watch, live, shorts or short link (only
    // the video id kept), or a site page without query and fragment.
    // Nothing for an address outside the site or without a usable link.
    // The text is "<title> — <link>", or the link alone for a blank title.
    [[nodiscard]] static std::optional<ShareItems> make(std::string_view title,
                                                        const std::optional<std::string>& watchURL);

    // The text first, then the link.
    std::vector<std::string> items() const { return {text, url}; }

    bool operator==(const ShareItems&) const = default;
};

// The followed keys as the onboarding selection compares them: each through
// the channel-key rule, in the set's order.
std::vector<std::string> normalizedHandles(const std::set<std::string>& keys);

}  // namespace telvane
