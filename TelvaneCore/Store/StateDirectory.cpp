#include "TelvaneCore/Store/StateDirectory.h"

#include "TelvaneCore/Store/TelvaneSupport.h"

namespace telvane {

StateDirectory StateDirectory::resolvedDefault() { return StateDirectory{TelvaneSupport::resolvedDirectory()}; }

StateDirectory StateDirectory::lookedUpDefault() {
    // Fails only without a home folder; resolvedDirectory falls back to the same place.
    auto path = TelvaneSupport::directoryPath();
    return StateDirectory{path ? *path : TelvaneSupport::folder(fs::path("/") / ".local" / "share")};
}

}  // namespace telvane
