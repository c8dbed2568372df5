// Linked into the test programs that run the real web engine, and into the
// sanitized program. The engine's library is not built with the sanitizers:
// it frees some objects through a base of another size, which the address
// sanitizer would stop the run for, and its threads, the font cache and udev
// still hold memory at exit. None of it is ours.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\nleak:libudev.so\n";
}
