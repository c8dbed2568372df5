#pragma once

// Comments answers of the site's "next" endpoint in its current layout (a
// comment view model per thread, its texts in the entity batch), made for
// tests, and a LoopbackSite handler that answers the comments requests by
// their continuation token: from these, from a recorded answer, or with a
// 404 for a token it does not know.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "LoopbackSite.h"

namespace telvane::test {

struct StandInComment {
    std::string author;
    std::string text;
    std::optional<std::string> avatar;
    std::string published = "2 days ago";
    std::string likes = "12";
    std::string replies;
    bool pinned = false;
    bool owner = false;
};

// One answer: a first page (with the count line) or a further one.
inline std::string standInCommentsAnswer(const std::vector<StandInComment>& comments,
                                         const std::optional<std::string>& next,
                                         const std::optional<std::string>& countLabel = std::nullopt,
                                         bool firstPage = true) {
    using nlohmann::json;
    json items = json::array();
    if (countLabel)
        items.push_back({{"commentsHeaderRenderer", {{"countText", {{"runs", {{{"text", *countLabel}}}}}}}}});
    json mutations = json::array();
    for (std::size_t i = 0; i < comments.size(); ++i) {
        const StandInComment& c = comments[i];
        const std::string key = "comment-" + std::to_string(i);
        json viewModel = {{"commentKey", key}};
        if (c.pinned) viewModel["pinnedText"] = "Pinned by the creator";
        items.push_back({{"commentThreadRenderer", {{"commentViewModel", {{"commentViewModel", viewModel}}}}}});
        json author = {{"displayName", c.author}, {"isCreator", c.owner}};
        if (c.avatar) author["avatarThumbnailUrl"] = *c.avatar;
        json toolbar = {{"likeCountNotliked", c.likes}};
        if (!c.replies.empty()) toolbar["replyCount"] = c.replies;
        json payload = {{"key", key},
                        {"properties", {{"content", {{"content", c.text}}}, {"publishedTime", c.published}}},
                        {"author", author},
                        {"toolbar", toolbar}};
        json mutation = {{"entityKey", key}};
        mutation["payload"]["commentEntityPayload"] = payload;
        mutations.push_back(mutation);
    }
    if (next) {
        items.push_back(
            {{"continuationItemRenderer", {{"continuationEndpoint", {{"continuationCommand", {{"token", *next}}}}}}}});
    }
    const char* action = firstPage ? "reloadContinuationItemsCommand" : "appendContinuationItemsAction";
    json answer = {{"responseContext", json::object()},
                   {"onResponseReceivedEndpoints", {{{action, {{"continuationItems", items}}}}}},
                   {"frameworkUpdates", {{"entityBatchUpdate", {{"mutations", mutations}}}}}};
    return answer.dump();
}

// `count` comments numbered from `first`, each `length` characters long or more.
inline std::vector<StandInComment> numberedComments(int count, int first = 0, std::size_t length = 0) {
    std::vector<StandInComment> list;
    for (int i = first; i < first + count; ++i) {
        StandInComment c;
        c.author = "Viewer " + std::to_string(i);
        c.text = "Comment number " + std::to_string(i);
        while (c.text.size() < length) c.text += " and the words go on";
        list.push_back(std::move(c));
    }
    return list;
}

// The comments requests of a LoopbackSite, answered by their token.
class StandInCommentsSite {
public:
    void answer(const std::string& token, std::string body) {
        std::lock_guard lock(state_->mutex);
        state_->answers[token] = std::move(body);
    }
    std::vector<std::string> tokensAsked() const {
        std::lock_guard lock(state_->mutex);
        return state_->asked;
    }

    // Before the site starts.
    void serve(LoopbackSite& site) {
        site.server().Post("/youtubei/v1/next", [state = state_](const httplib::Request& req, httplib::Response& res) {
            const auto body = nlohmann::json::parse(req.body, nullptr, false);
            const std::string token = body.is_object() ? body.value("continuation", std::string()) : std::string();
            std::lock_guard lock(state->mutex);
            state->asked.push_back(token);
            const auto found = state->answers.find(token);
            if (found == state->answers.end()) {
                res.status = 404;
                return;
            }
            res.set_content(found->second, "application/json");
        });
    }

private:
    struct State {
        std::mutex mutex;
        std::map<std::string, std::string> answers;
        std::vector<std::string> asked;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace telvane::test
