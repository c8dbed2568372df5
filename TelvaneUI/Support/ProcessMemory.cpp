/*
 * glibc calls: mallopt caps the heap arenas at two, and malloc_trim(0) releases freed memory.
 */
#include "TelvaneUI/Support/ProcessMemory.h"

#include <malloc.h>

namespace telvane::ProcessMemory {

void limitArenas() { mallopt(M_ARENA_MAX, 2); }

void releaseFreed() { malloc_trim(0); }

}  // namespace telvane::ProcessMemory
