#pragma once

#include <array>
#include <string>
#include <string_view>


namespace telvane {

// The share menu of a player window, in place of a system share sheet: the
// link copied, or a new mail with the share text opened in the mail program.
namespace PipShareMenu {

enum class Entry { copyLink, email };

struct EntryFace {
    Entry entry;
    std::string_view title;
};

inline constexpr std::array<EntryFace, 2> entries{{
    {Entry::copyLink, "Copy Link"},
    {Entry::email, "Email Link"},
}};

// "mailto:?subject=<title>&body=<text>", each part percent-encoded; a blank
// title leaves the subject out.
std::string composeAddress(std::string_view title, std::string_view shareText);

}  // namespace PipShareMenu

}  // namespace telvane
