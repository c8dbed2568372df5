// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Shell/WebsiteData.h"

#include <memory>

#include <QCoreApplication>
#include <QMetaObject>

#include "TelvaneCore/Store/ProfileCookieDatabase.h"
#include "TelvaneUI/Support/OffMain.h"

namespace telvane {

namespace {

template <class Call>
void later(Call call) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

// Opening the engine's store would start the whole web engine at launch and
// at quit; its cookie database is a file, read as one.
class ProfileFileWebsiteData : public WebsiteData {
public:
    ProfileFileWebsiteData(std::filesystem::path storageFolder, std::function<Date()> clock)
        : database_(ProfileCookieDatabase::location(storageFolder)), clock_(std::move(clock)) {}

    void allCookies(std::function<void(std::vector<Cookie>)> done) override {
        runOffMain(
            std::weak_ptr<const int>(alive_),
            [database = database_, now = clock_()] {
                auto read = ProfileCookieDatabase::read(database, now);
                if (!read) {
                    TelLog::store().notice("web profile: {}; no cookies read from it", read.error().description);
                    return std::vector<Cookie>{};
                }
                return std::move(*read);
            },
            [done = std::move(done)](const int&, std::vector<Cookie> cookies) { done(std::move(cookies)); });
    }
    void cacheRecords(std::function<void(std::vector<std::string>)> done) override {
        later([done = std::move(done)] { done({}); });
    }
    void removeCacheData(const std::vector<std::string>&, std::function<void()> done) override {
        later(std::move(done));
    }

private:
    std::filesystem::path database_;
    std::function<Date()> clock_;
    // An answer that comes once the store is gone finds nobody.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace

std::unique_ptr<WebsiteData> WebsiteData::profileFiles(std::filesystem::path storageFolder,
                                                       std::function<Date()> clock) {
    return std::make_unique<ProfileFileWebsiteData>(std::move(storageFolder), std::move(clock));
}

}  // namespace telvane
