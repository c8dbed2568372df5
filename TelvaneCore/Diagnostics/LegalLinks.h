#pragma once

#include <array>
#include <string>
#include <string_view>

namespace telvane {

// The legal pages the About pane links to, and its affiliation statement.
namespace LegalLinks {

const std::string& youtubeTerms();
const std::string& googlePrivacy();
const std::string& privacyPolicy();
// The three in the order the pane lists them.
const std::array<std::string, 3>& all();

inline constexpr std::string_view affiliationDisclaimer =
    "This app plays YouTube content through YouTube’s own player and is not affiliated with YouTube or Google.";

}  // namespace LegalLinks

}  // namespace telvane
