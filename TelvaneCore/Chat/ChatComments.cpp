/*
 * Names the comment fetch errors for logs and keeps one video's gathered comments. begin clears
 * them under a new generation, and received replaces or extends the list with each page, capped at
 * maxComments.
 */
#include "TelvaneCore/Chat/ChatComments.h"

#include <iterator>

namespace telvane {

std::string_view commentsFetchErrorName(CommentsFetchError error) {
    switch (error) {
        case CommentsFetchError::noRequest: return "noRequest";
        case CommentsFetchError::unparsable: return "unparsable";
        case CommentsFetchError::oversized: return "oversized";
    }
    return "noRequest";
}

std::int64_t ChatComments::begin(const std::string& videoId) {
    ++generation_;
    videoId_ = videoId;
    comments_.clear();
    continuation_.reset();
    return generation_;
}

CommentsPage ChatComments::received(const CommentsPage& page, bool more) {
    // A first page (more false) drops what was gathered; a further page adds to it.
    std::vector<VideoComment> list = more ? comments_ : std::vector<VideoComment>{};
    list.insert(list.end(), page.comments.begin(), page.comments.end());
    // The earliest received go first.
    if (list.size() > maxComments)
        list.erase(list.begin(), std::next(list.begin(), static_cast<std::ptrdiff_t>(list.size() - maxComments)));
    comments_ = std::move(list);
    continuation_ = page.continuation;
    return CommentsPage{comments_, continuation_, page.countLabel};
}

}  // namespace telvane
