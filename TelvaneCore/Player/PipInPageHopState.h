#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Player/PipInPageHop.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// What a player window knows of the document in its web view, so that a
// switch of video can move inside it ("hop") instead of loading a new page,
// and the hop it is waiting for.
struct PipInPageHopState {
    std::optional<std::string> pendingId;  // asked, not yet arrived
    std::optional<Date> pendingSince;
    int hopsInDocument = 0;
    std::optional<Date> documentStartedAt;  // none for a local page or a blanked view
    std::optional<std::string> documentBootSource;
    std::optional<std::string> pageVideoId;  // what the page shows or is switching to

    bool pending() const { return pendingId.has_value(); }
    void clearPending();

    // A full load of the site's page, or a navigation that committed while a hop was pending.
    void siteDocumentLoaded(Date now, std::optional<std::string> bootSource, std::string videoId);
    void localDocumentLoaded(std::string videoId);
    void blanked();
    void asked(std::string videoId, Date now);

    struct Facts {
        bool isLocal = false;
        bool watchPageURL = false;  // the view's address is the site's "/watch"
        bool pageReady = false;     // the bridge's flag
        bool failureVisible = false;
        std::optional<std::string> bootSource;  // the view's first user script now
        Date now;
    };
    PipInPageHop::Decision decide(std::string_view target, const Facts& facts) const;

    bool operator==(const PipInPageHopState&) const = default;
};

}  // namespace telvane
