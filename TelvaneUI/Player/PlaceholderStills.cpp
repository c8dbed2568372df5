/*
 * Makes and caches placeholder stills per address. Store keeps finished stills in a map, a recency
 * list with the most recent at the front (each entry holds its own list iterator), and a running
 * byte cost. still() serves a hit and moves it to the front. On a miss it queues the caller under
 * the address, and only the first queued caller starts a load. The loaded picture is blurred
 * through runOffMain, and finish() keeps the result and calls back each waiter whose context still
 * exists. Callbacks hold the Store only weakly, and the anchor given to the load as its context is
 * destroyed along with the Store.
 */
#include "TelvaneUI/Player/PlaceholderStills.h"

#include <QObject>
#include <QPointer>

#include <list>
#include <map>
#include <vector>

#include "TelvaneCore/Support/ImageBudget.h"
#include "TelvaneUI/Player/PlaceholderStill.h"
#include "TelvaneUI/Support/OffMain.h"

namespace telvane {

struct PlaceholderStills::Store {
    struct Kept {
        QImage still;
        std::int64_t cost = 0;
        // The stored list iterator lets still() move an entry to the front without searching the
        // list.
        std::list<std::string>::iterator recent;
    };
    struct Waiter {
        QPointer<QObject> context;
        std::function<void(QImage)> done;
    };

    std::list<std::string> recent;  // most recent first
    std::map<std::string, Kept> kept;
    std::int64_t cost = 0;
    std::map<std::string, std::vector<Waiter>> waiting;
    // The fetches' context: gone with the stills, so a late answer finds nobody.
    QObject anchor;

    void keep(const std::string& url, QImage still) {
        const std::int64_t bytes = ImageBudget::cost(
            ImageBudget::Size{static_cast<double>(still.width()), static_cast<double>(still.height())});
        // A still costing more than maxCost on its own is never kept. Because every kept still
        // fits, the loop below can at worst evict all the others and never the entry just added.
        if (bytes > maxCost) return;
        recent.push_front(url);
        kept[url] = Kept{std::move(still), bytes, recent.begin()};
        cost += bytes;
        while (kept.size() > maxCount || cost > maxCost) {
            const auto last = kept.find(recent.back());
            cost -= last->second.cost;
            kept.erase(last);
            recent.pop_back();
        }
    }

    void finish(const std::string& url, const QImage& still) {
        const auto it = waiting.find(url);
        if (it == waiting.end()) return;
        // The waiters are taken out and the entry erased before any callback runs. A callback that
        // calls still() again then finds the still kept instead of appending to a vector being
        // iterated.
        std::vector<Waiter> waiters = std::move(it->second);
        waiting.erase(it);
        // On a failed fetch the waiters are dropped without a call. The next still() for that
        // address starts a new load.
        if (still.isNull()) return;
        keep(url, still);
        for (Waiter& waiter : waiters) {
            // The QPointer is null once the caller's context object is destroyed, so that caller
            // is skipped.
            if (waiter.context) waiter.done(still);
        }
    }
};

PlaceholderStills::PlaceholderStills() : store_(std::make_shared<Store>()) {}

PlaceholderStills::~PlaceholderStills() = default;

bool PlaceholderStills::holds(const std::string& url) const { return store_->kept.contains(url); }

std::size_t PlaceholderStills::count() const { return store_->kept.size(); }

// Only kept stills are cleared. The waiting map is left alone, so loads under way still finish,
// and their stills are kept and handed out.
void PlaceholderStills::release() {
    Store& store = *store_;
    store.kept.clear();
    store.recent.clear();
    store.cost = 0;
}

void PlaceholderStills::still(const std::string& url, QObject* context, std::function<void(QImage)> done) {
    Store& store = *store_;
    if (const auto it = store.kept.find(url); it != store.kept.end()) {
        store.recent.splice(store.recent.begin(), store.recent, it->second.recent);
        done(it->second.still);
        return;
    }
    // Without a loader nothing is queued and done is never called.
    if (!load) return;
    auto& waiters = store.waiting[url];
    waiters.push_back({context, std::move(done)});
    // Later callers join the load already under way.
    if (waiters.size() > 1) return;
    std::weak_ptr<Store> weak = store_;
    load(url, &store.anchor, [weak, url](QImage picture) {
        if (picture.isNull()) {
            // A null picture still goes through finish, so the waiting entry is cleared and a
            // later call can try again.
            if (auto alive = weak.lock()) alive->finish(url, QImage());
            return;
        }
        runOffMain(
            weak, [picture = std::move(picture)] { return placeholderStill(picture); },
            [url](Store& alive, QImage made) { alive.finish(url, made); });
    });
}

}  // namespace telvane
