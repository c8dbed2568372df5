#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Parsing/InnertubeRequest.h"

namespace telvane {

// One comment of a video.
struct VideoComment {
    std::string author;  // may be empty when `text` is not
    std::optional<std::string> authorAvatarURL;
    std::string text;                           // may be empty when `author` is not
    std::optional<std::string> likeCountLabel;  // as the site displays it
    std::optional<std::string> publishedLabel;
    std::optional<std::int64_t> replyCount;  // only when 1 or more
    bool isPinned = false;
    bool isByOwner = false;
    bool operator==(const VideoComment&) const = default;
};

// One page of a video's comments.
struct CommentsPage {
    std::vector<VideoComment> comments;
    std::optional<std::string> continuation;  // absent on the last page
    std::optional<std::string> countLabel;    // the section header's count
    bool operator==(const CommentsPage&) const = default;
};

// Comments of a video, page by page, from the internal "next" endpoint.
struct CommentsFeed {
    CommentsFeed() = delete;

    // The first page's token; nothing for an id without the video-id shape.
    [[nodiscard]] static std::optional<std::string> initialContinuation(std::string_view videoId);
    // The POST for one token; nothing for an empty token.
    [[nodiscard]] static std::optional<InnertubeRequest> request(std::string_view continuation);
    // Nothing when the answer is not a readable comments answer.
    [[nodiscard]] static std::optional<CommentsPage> parse(std::string_view data);
};

}  // namespace telvane
