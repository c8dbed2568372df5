/*
 * Starts from the read entries or an empty map, marks unreadAtStart when none could be read, then
 * prunes at now.
 */
#include "TelvaneCore/Store/AnnouncedStore.h"

namespace telvane {

AnnouncedStreams AnnouncedStore::load(Date now) const {
    auto entries = store_.loadReadable();
    AnnouncedStreams announced{entries.value_or(KeyedMapStore<AnnouncedStreams::Entry>::Map{})};
    announced.unreadAtStart = !entries;
    announced.prune(now);
    return announced;
}

}  // namespace telvane
