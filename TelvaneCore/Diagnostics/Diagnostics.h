#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Catalog/CatalogTransport.h"
#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Diagnostics/DiagnosticCheck.h"
#include "TelvaneCore/Diagnostics/PathFacts.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// What the app can reach at the site right now by the free paths polling
// uses, without spending Data API quota: one followed channel probed through
// the catalog client, six rows.
class Diagnostics {
public:
    // The uploads feed's time-out, in seconds.
    static constexpr double timeout = 10;
    static constexpr std::string_view noProbeChannel = "no followed channel with an id to probe";

    // The catalog requests a run makes. They block, and the run makes three
    // of them at once, so an implementation must take calls from several
    // threads. The addresses default to the real site's.
    class Catalog {
    public:
        virtual ~Catalog() = default;

        [[nodiscard]] virtual std::optional<std::string> feedURL(std::string_view channelId) const;
        // The channel's page for a handle without "@", with a sub-path.
        [[nodiscard]] virtual std::optional<std::string> channelPageURL(std::string_view handle,
                                                                        std::string_view path) const;

        [[nodiscard]] virtual RequestResult<std::string> get(std::string url, double timeout) = 0;
        // An internal-API endpoint (path and query) on the site's web origin.
        [[nodiscard]] virtual RequestResult<std::string> postJSON(std::string_view endpoint, const Json& body) = 0;
        [[nodiscard]] virtual YouTubeCatalog::PlayerAnswer askPlayer(std::string_view videoId,
                                                                     std::string_view handle) = 0;
        [[nodiscard]] virtual std::optional<std::vector<LiveSnapshot>> enumerateLiveStreamsFree(
            const FollowedChannel& channel) = 0;
    };

    // The site client's own requests, on its origins (a stand-in site included).
    static std::shared_ptr<Catalog> siteCatalog(YouTubeCatalog catalog);

    Diagnostics(std::shared_ptr<Catalog> catalog, std::shared_ptr<DataAPIQuota> quota, bool hasAPIKey);
    Diagnostics(YouTubeCatalog catalog, std::shared_ptr<DataAPIQuota> quota, bool hasAPIKey);

    const std::shared_ptr<Catalog>& catalog() const { return catalog_; }
    const std::shared_ptr<DataAPIQuota>& quota() const { return quota_; }
    bool hasAPIKey() const { return hasAPIKey_; }

    // Blocks until every check has answered (the uploads feed, the live tab
    // and the vanity resolve run at once) and never fails: a failure is a
    // row's state. Rows in order: uploads feed, live tab, player payload,
    // vanity resolve, Data API budget, network. A channel without a
    // channel-id-shaped id is not probed. Without `videoId` the player is
    // asked about the first stream the live tab found.
    [[nodiscard]] std::vector<DiagnosticCheck> run(const std::optional<FollowedChannel>& channel, bool signedIn,
                                                   const PathFacts& path, const std::optional<std::string>& videoId,
                                                   Date now) const;

    // The channel a run probes: the roster's first with a channel id of the right shape.
    [[nodiscard]] static std::optional<FollowedChannel> probeChannel(const std::vector<FollowedChannel>& roster);

    // "rss ok, streamsTab fail, …", as logged after a run.
    static std::string summary(const std::vector<DiagnosticCheck>& rows);

    // The two rows that make no request.
    [[nodiscard]] DiagnosticCheck budgetCheck(Date now) const;
    [[nodiscard]] static DiagnosticCheck networkCheck(const PathFacts& path, bool signedIn);

private:
    struct LiveTab {
        DiagnosticCheck row;
        std::optional<std::string> firstVideoId;
    };

    DiagnosticCheck feedCheck(const FollowedChannel* channel) const;
    LiveTab liveTabCheck(const FollowedChannel* channel) const;
    DiagnosticCheck playerCheck(const FollowedChannel* channel, const std::optional<std::string>& videoId) const;
    DiagnosticCheck resolveCheck(const FollowedChannel* channel) const;

    std::shared_ptr<Catalog> catalog_;
    std::shared_ptr<DataAPIQuota> quota_;
    bool hasAPIKey_;
};

}  // namespace telvane
