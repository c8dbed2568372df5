#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Parsing/CommentsFeed.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// The page of a video's comments that the chat shows in place of the live
// chat: a complete, self-contained document loaded as text. Its content
// security policy lets nothing run but its one inline script, named by that
// script's SHA-256, and loads images only from the site's hosts; every text
// that came from the site is escaped, every address checked.
namespace CommentsPageHTML {

// The message the "More comments" button posts to the chat's handler.
inline constexpr std::string_view moreMessage = "comments:more";
inline constexpr std::string_view loadingBody = "<div class=\"note\">Loading comments…</div>";
inline constexpr std::string_view failureBody = "<div class=\"note\">Comments unavailable</div>";

// Dark on the dark themes, light on paper.
enum class Look { dark, light };
Look lookOf(const ThemePalette& palette);

// What every document carries besides its body.
struct Frame {
    // "'sha256-<base64 of the script's digest>'", as `hashSource` makes it.
    std::string scriptHash;
    Look look = Look::dark;
};

// The text of the page's one inline script.
const std::string& script();
// The policy source naming a script by the standard base64 text of its SHA-256 digest.
std::string hashSource(std::string_view digestBase64);

// The five HTML-special characters replaced, the ampersand first.
std::string escape(std::string_view text);
// The escaped address of an avatar on the site's hosts; none for any other.
std::optional<std::string> avatarSource(const std::optional<std::string>& url);
// The link to the video's watch page; empty for an id of the wrong shape.
std::string footer(std::string_view videoId);
std::string card(const VideoComment& comment);
// The style sheet of a look.
std::string styleSheet(Look look);

// The whole document around a body of markup.
std::string document(std::string_view videoId, std::string_view body, const Frame& frame);
// The whole document of one page of comments.
std::string page(const CommentsPage& page, std::string_view videoId, const Frame& frame);

}  // namespace CommentsPageHTML

}  // namespace telvane
