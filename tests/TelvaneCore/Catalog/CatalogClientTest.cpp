#include <gtest/gtest.h>

#include <stop_token>

#include "TelvaneCore/Catalog/CatalogClient.h"

using namespace telvane;

namespace {

// A client with only the three required requests.
class MinimalClient final : public CatalogClient {
public:
    std::optional<TelvaneError> discoverFails;
    int discovered = 0;

    CatalogResult<FollowedChannel> resolve(const FollowedChannel& channel) override { return channel; }
    CatalogResult<LiveSnapshot> discover(const FollowedChannel& channel) override {
        ++discovered;
        if (discoverFails) return std::unexpected(*discoverFails);
        return LiveSnapshot::offline(channel.handle);
    }
    CatalogResult<LiveSnapshot> refresh(const std::string&, const FollowedChannel&) override {
        return std::unexpected(TelvaneError::missingVideo());
    }
};

}  // namespace

TEST(CatalogClient, DefaultsOfAMinimalClient) {
    MinimalClient client;
    CatalogClient& catalog = client;
    const FollowedChannel channel("somename");

    const auto all = catalog.discoverAll(channel, false);
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, std::vector<LiveSnapshot>{LiveSnapshot::offline("somename")});
    EXPECT_EQ(client.discovered, 1);

    EXPECT_FALSE(catalog.refreshFanOutIsWalled(Date{}));
    EXPECT_FALSE(catalog.enumerateLiveStreams(channel, {}));
    EXPECT_FALSE(catalog.enumerateLiveStreamsFree(channel));
    EXPECT_FALSE(catalog.latestUpload(channel));
    EXPECT_FALSE(catalog.latestShorts(channel));
    EXPECT_FALSE(catalog.latestEpisodes(channel));
    EXPECT_FALSE(catalog.stoppableCopy(std::stop_source().get_token()));
}

TEST(CatalogClient, BoundToKeepsAClientThatCannotBeStopped) {
    const auto client = std::make_shared<MinimalClient>();
    EXPECT_EQ(boundTo(client, std::stop_source().get_token()), client);
    EXPECT_EQ(boundTo(client, std::stop_token()), client);
    EXPECT_EQ(boundTo(nullptr, std::stop_source().get_token()), nullptr);
}

TEST(CatalogClient, DiscoverAllPassesTheDiscoverErrorOn) {
    MinimalClient client;
    client.discoverFails = TelvaneError::network("HTTP 500");
    const auto all = static_cast<CatalogClient&>(client).discoverAll(FollowedChannel("somename"), true);
    ASSERT_FALSE(all);
    EXPECT_EQ(all.error(), TelvaneError::network("HTTP 500"));
}
