#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TelvaneCore/Support/Date.h"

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

    // The web profile's store in `storageFolder` as its files hold it, read
    // without starting the web engine: the cookies its cookie database keeps
    // and that have not expired at `clock()`, read off the GUI thread (a
    // database missing, locked or damaged holds none, logged), and no cache
    // records: the engine is not asked, so the quit's purge empties nothing.
    static std::unique_ptr<WebsiteData> profileFiles(std::filesystem::path storageFolder, std::function<Date()> clock);
};

}  // namespace telvane
