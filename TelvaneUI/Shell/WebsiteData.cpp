#include "TelvaneUI/Shell/WebsiteData.h"

#include <memory>

#include <QCoreApplication>
#include <QMetaObject>

namespace telvane {

namespace {

template <class Call>
void later(Call call) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

// This build opens no web view, so the store is never created: opening it
// only to find it empty would start the whole web engine at launch and quit.
class EmptyWebsiteData : public WebsiteData {
public:
    void allCookies(std::function<void(std::vector<Cookie>)> done) override {
        later([done = std::move(done)] { done({}); });
    }
    void cacheRecords(std::function<void(std::vector<std::string>)> done) override {
        later([done = std::move(done)] { done({}); });
    }
    void removeCacheData(const std::vector<std::string>&, std::function<void()> done) override {
        later(std::move(done));
    }
};

}  // namespace

std::unique_ptr<WebsiteData> WebsiteData::none() { return std::make_unique<EmptyWebsiteData>(); }

}  // namespace telvane
