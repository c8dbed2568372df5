#pragma once

// The site on the loopback answering the add field's channel searches with
// the recorded answer of a search for "test".
#include "TelvaneCore/Catalog/CatalogSiteStub.h"

#include "TelvaneUI/AppModel/ChannelSearchModel.h"

namespace telvane::test {

inline constexpr const char* kSearchPath = "/youtubei/v1/search";
inline constexpr const char* kRecordedSearch = "search/np_search_channels-filter_test_2026-01.mock.json";

// Searches connect through a session of their own, closed with the last
// model that holds it, so the site never waits out a kept-alive connection.
struct SearchSite {
    CatalogSite site;
    SearchSite() { site.answer(kSearchPath, {200, mockBody(kRecordedSearch)}); }
    ChannelSearchModel::Search search() const {
        return ChannelSearchModel::defaultSearch(*SiteOrigins::loopback(site.site.origin()),
                                                 std::make_shared<URLSession>());
    }
    std::vector<std::string> queries() const {
        std::vector<std::string> out;
        for (const auto& body : site.bodies(kSearchPath)) out.push_back(body.at("query").get<std::string>());
        return out;
    }
};

}  // namespace telvane::test
