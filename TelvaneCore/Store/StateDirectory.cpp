#include "TelvaneCore/Store/StateDirectory.h"

#include "TelvaneCore/Store/TelvaneSupport.h"

namespace telvane {

StateDirectory StateDirectory::resolvedDefault() { return StateDirectory{TelvaneSupport::resolvedDirectory()}; }

}  // namespace telvane
