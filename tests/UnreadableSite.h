#pragma once

// Answers that are not the site's at all, each served to every request by a
// stand-in site: a network's sign-in page, the site's own answer compressed
// without saying so, JSON nested past what any reader opens. None of them
// says anything about a channel.

#include <string>
#include <vector>

#include "LoopbackSite.h"

namespace telvane::test {

struct UnreadableAnswer {
    std::string name;
    std::string body;
    std::string type;
    std::string reason;  // how the one-shot poll names it on standard error
};

inline std::string nestedJSON(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

inline const std::vector<UnreadableAnswer>& unreadableAnswers() {
    using namespace std::string_literals;
    static const std::vector<UnreadableAnswer> answers = {
        {"a captive portal's sign-in page",
         "<!DOCTYPE html>\n<html><head><title>Hotel Wi-Fi</title></head>\n<body><h1>Welcome</h1>"
         "<form method=\"post\" action=\"/login\"><input name=\"room\"><button>Connect</button></form>"
         "</body></html>\n",
         "text/html", "an HTML page without the site's data"},
        // A resolve answer naming a live video, gzip-compressed, sent without
        // a Content-Encoding.
        {"gzip bytes",
         "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff\xab\x56\x4a\xcd\x4b\x29\xc8\xcf\xcc\x2b\x51\xb2\xaa\x56\x2a\x4f"
         "\x2c\x49\xce\x70\x45\x12\x28\xcb\x4c\x49\xcd\xf7\x4c\x51\xb2\x52\xca\x4a\xf3\x4e\x0b\x48\xab\xf4\x0a\x4a"
         "\xc9\x56\xaa\xad\xad\x05\x00\xd9\x16\x16\xde\x38\x00\x00\x00"s,
         "application/json", "compressed bytes that were never unpacked"},
        {"JSON nested 100,000 deep", nestedJSON(100000), "application/json", "JSON nested too deep to read"},
    };
    return answers;
}

// A stand-in site that answers every request, GET or POST, with one body.
class UnreadableSite {
public:
    explicit UnreadableSite(const UnreadableAnswer& answer) {
        const auto handler = [answer](const httplib::Request&, httplib::Response& res) {
            res.status = 200;
            res.set_content(answer.body, answer.type);
        };
        site.server().new_task_queue = [] { return new httplib::ThreadPool(16); };
        site.server().Get(".*", handler);
        site.server().Post(".*", handler);
        site.start();
    }

    LoopbackSite site;
};

}  // namespace telvane::test
