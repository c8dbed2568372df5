#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// How much a page may post to a web view's handlers. The view's message
// gate, in a script world of its own, holds the page to it in the renderer,
// before anything crosses to the program; the view checks again on arrival.
struct PageMessageLimits {
    // A post whose JSON text is longer than this is refused unread.
    std::size_t maxChars = std::size_t{1024} * 1024;
    // Posts a second once a burst of `burst` is spent.
    double perSecond = 100;
    int burst = 200;
    // Text bodies that begin so are running reports, of which only the
    // latest counts: past the rate each waits in the page for a free slot,
    // replaced by a later one of its kind; every other post past it is dropped.
    std::vector<std::string> latestOnly;
    bool operator==(const PageMessageLimits&) const = default;

    // The player's page: short reports, a few a second.
    static PageMessageLimits playerPage();
    // The chat's page, live chat or comments: a heartbeat now and then, the
    // chat tap's batches a few times a second.
    static PageMessageLimits chatPage();
};

// What became of a page's posts past its limits.
struct PageMessageTally {
    std::int64_t coalesced = 0;  // a later report of its kind took its place in the page
    std::int64_t dropped = 0;    // past the rate
    std::int64_t refused = 0;    // longer than the limit, never read
    bool any() const { return coalesced > 0 || dropped > 0 || refused > 0; }
    PageMessageTally& operator+=(const PageMessageTally& other);
    bool operator==(const PageMessageTally&) const = default;
};

// The view's own check of each post that arrives, against a page that got
// past its gate: a body over the size is refused before it is parsed, posts
// past twice the page's rate are dropped. It keeps the document's tally (the
// page's own counts added) and gives the one log line a document gets once
// its page goes past its limits.
class PageMessageIntake {
public:
    enum class Verdict { take, drop, refuse };

    explicit PageMessageIntake(PageMessageLimits limits = {});

    const PageMessageLimits& limits() const { return limits_; }
    void setLimits(PageMessageLimits limits);

    // A post of `chars` characters of JSON arrives at `now`.
    Verdict arrive(std::size_t chars, Date now);
    // What the page says it held back since its last word.
    void pageTallied(const PageMessageTally& tally);
    // A new document: its tally starts at nothing and it may earn its own line.
    void documentChanged();

    const PageMessageTally& tally() const { return tally_; }
    std::int64_t taken() const { return taken_; }
    // The line to log now, once a document: none while its page keeps to its limits.
    [[nodiscard]] std::optional<std::string> lineToLog(std::string_view origin);

private:
    PageMessageLimits limits_;
    double tokens_ = 0;
    std::optional<Date> refilledAt_;
    PageMessageTally tally_;
    std::int64_t taken_ = 0;
    bool logged_ = false;
};

}  // namespace telvane
