#include "TelvaneCore/Store/AnnouncedStore.h"

namespace telvane {

AnnouncedStreams AnnouncedStore::load(Date now) const {
    AnnouncedStreams announced{store_.load()};
    announced.prune(now);
    return announced;
}

}  // namespace telvane
