#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Roster/ChannelPick.h"

namespace telvane {

// One page of the user's subscriptions as the site answered it.
struct SubscriptionPage {
    std::vector<ChannelPick> channels;  // document order; may repeat a channel
    std::optional<std::string> continuation;
    bool loggedOut = false;

    bool operator==(const SubscriptionPage&) const = default;
};

// Reading the subscriptions page of a signed-in web view, page by page.
// Pure rules: the import window's offscreen reader does the web work.
namespace SubscriptionImport {

// The kind of a main-frame navigation of the offscreen view.
enum class Hop { youtube, passiveRefresh, interactiveLogin, offSite };

// What to do after a page.
struct Step {
    enum class Kind { finished, partial, more, signedOut };
    Kind kind = Kind::finished;
    std::vector<ChannelPick> channels;
    std::string token;  // only for more

    static Step finished(std::vector<ChannelPick> c) { return {Kind::finished, std::move(c), {}}; }
    static Step partial(std::vector<ChannelPick> c) { return {Kind::partial, std::move(c), {}}; }
    static Step more(std::vector<ChannelPick> c, std::string t) { return {Kind::more, std::move(c), std::move(t)}; }
    static Step signedOut() { return {Kind::signedOut, {}, {}}; }

    bool operator==(const Step&) const = default;
};

struct FirstPage {
    std::optional<SubscriptionPage> page;
    std::optional<bool> loggedIn;
    bool operator==(const FirstPage&) const = default;
};

struct Appended {
    std::vector<ChannelPick> channels;
    std::optional<std::string> next;
    bool operator==(const Appended&) const = default;
};

// The most channels one import collects.
inline constexpr std::size_t cap = 500;

// What the page functions' answers may carry, as their posts' JSON. An
// answer is one page of the list with the page's data around it. Sized for
// a page far longer than the site serves and than an import keeps: room for
// four times the cap, each channel's entry with its buttons (the largest
// entry of a real channel list is some 4,100 characters), and the page's
// data around them (some 60,000 characters on a real results page).
inline constexpr std::size_t answerChannels = 4 * cap;
inline constexpr std::size_t answerCharsPerChannel = std::size_t{8} * 1024;
inline constexpr std::size_t answerFrameChars = std::size_t{1024} * 1024;
inline constexpr std::size_t answerMaxChars = answerFrameChars + answerChannels * answerCharsPerChannel;
// One answer a page read, each after a round trip to the site.
inline constexpr double answersPerSecond = 10;
inline constexpr int answerBurst = 20;

const std::string& pageURL();
const std::string& browseEndpoint();
// Bodies of asynchronous page functions, run in the page's own world.
const std::string& initialDataScript();
const std::string& continuationScript();  // named arguments: endpoint, token

[[nodiscard]] FirstPage parseFirstPage(std::string_view bytes);
[[nodiscard]] std::optional<SubscriptionPage> parsePage(std::string_view bytes);
Step step(const SubscriptionPage& page, const std::vector<ChannelPick>& collected);
Appended appending(const SubscriptionPage& page, const std::vector<ChannelPick>& collected);
[[nodiscard]] std::optional<Step> cutShort(const std::vector<ChannelPick>& collected, int pagesRead);

Hop hop(std::string_view url);
bool isReadablePage(const std::optional<std::string>& url);
std::string logPlace(const std::optional<std::string>& url);
std::string header(std::size_t count, bool capped, bool partial);
std::string shapeSummary(std::string_view bytes);

}  // namespace SubscriptionImport

}  // namespace telvane
