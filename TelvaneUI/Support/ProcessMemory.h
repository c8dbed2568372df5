#pragma once

namespace telvane {

// Keeps a program that runs all day small. The pool threads parse large
// site answers at once; the C library would give each thread an arena of
// its own and keep what they freed.
namespace ProcessMemory {

// Two arenas for the whole process. Call first thing, before any thread starts.
void limitArenas();
// Hands memory freed since the last call back to the system (after a tick).
void releaseFreed();

}  // namespace ProcessMemory

}  // namespace telvane
