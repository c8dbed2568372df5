#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Parsing/CommentsFeed.h"
#include "TelvaneCore/Parsing/InnertubeRequest.h"

namespace telvane {

// Where a chat's comments come from: the token of a video's first page, the
// request of a page and the reading of its answer. `parse` runs off the GUI
// thread, so it must not touch shared state.
class CommentsSource {
public:
    virtual ~CommentsSource() = default;
    [[nodiscard]] virtual std::optional<std::string> initialContinuation(std::string_view videoId) const = 0;
    [[nodiscard]] virtual std::optional<InnertubeRequest> request(std::string_view continuation) const = 0;
    [[nodiscard]] virtual std::optional<CommentsPage> parse(std::string_view body) const = 0;
};

// The site's comments feed.
class LiveCommentsSource final : public CommentsSource {
public:
    std::optional<std::string> initialContinuation(std::string_view videoId) const override {
        return CommentsFeed::initialContinuation(videoId);
    }
    std::optional<InnertubeRequest> request(std::string_view continuation) const override {
        return CommentsFeed::request(continuation);
    }
    std::optional<CommentsPage> parse(std::string_view body) const override { return CommentsFeed::parse(body); }
};

// Why a page of comments could not be shown, besides a transport failure.
enum class CommentsFetchError { noRequest, unparsable, oversized };
std::string_view commentsFetchErrorName(CommentsFetchError error);

// The comments a chat gathered for one video, page by page. A first load
// raises the generation, and so does a cancel: an answer is applied only
// while the generation it was asked under still holds.
class ChatComments {
public:
    static constexpr std::size_t maxComments = 500;
    // Answers above this are refused unread.
    static constexpr std::size_t maxAnswerBytes = 8388608;

    const std::optional<std::string>& videoId() const { return videoId_; }
    const std::vector<VideoComment>& comments() const { return comments_; }
    const std::optional<std::string>& continuation() const { return continuation_; }
    std::int64_t generation() const { return generation_; }

    // Starts over with a video's first page; the new generation.
    std::int64_t begin(const std::string& videoId);
    // Makes every answer under way stale; what was gathered stays.
    void cancel() { ++generation_; }
    bool current(std::int64_t generation) const { return generation == generation_; }

    // Takes in an answer's page (a further one when `more`): the list keeps
    // the last 500 received. The page to show: the list, the next token and
    // the count line of the page just received.
    CommentsPage received(const CommentsPage& page, bool more);

    // The outcome of an answer's body before the generation is checked:
    // refused when too large, else what `parse` reads (none: unreadable).
    static bool oversized(std::string_view body) { return body.size() > maxAnswerBytes; }

private:
    std::optional<std::string> videoId_;
    std::vector<VideoComment> comments_;
    std::optional<std::string> continuation_;
    std::int64_t generation_ = 0;
};

}  // namespace telvane
