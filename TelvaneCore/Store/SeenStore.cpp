#include "TelvaneCore/Store/SeenStore.h"

namespace telvane {

SeenStore StateDirectory::seen() const { return SeenStore(fileURL(SeenStore::filename)); }
EpisodeStore StateDirectory::episodes() const { return EpisodeStore(fileURL(EpisodeStore::filename)); }

}  // namespace telvane
