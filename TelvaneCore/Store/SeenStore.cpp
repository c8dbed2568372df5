#include "TelvaneCore/Store/SeenStore.h"

namespace telvane {}  // namespace telvane
