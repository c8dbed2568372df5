#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace telvane {

// The shared web store of the application's web views: its cookies (read
// at launch to learn whether the user is signed in to the site) and its
// cache records (emptied at quit, but for the site's own). Answers come on
// the GUI thread, on a later turn of the event loop.
class WebsiteData {
public:
    using Cookie = std::pair<std::string, std::string>;  // domain, name

    virtual ~WebsiteData() = default;

    virtual void allCookies(std::function<void(std::vector<Cookie>)> done) = 0;
    // The display names of the records that hold cached data.
    virtual void cacheRecords(std::function<void(std::vector<std::string>)> done) = 0;
    virtual void removeCacheData(const std::vector<std::string>& records, std::function<void()> done) = 0;

    // The store before any web view has opened it: no cookies, no records.
    static std::unique_ptr<WebsiteData> none();
};

}  // namespace telvane
