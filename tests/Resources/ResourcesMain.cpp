// The test main of the page scripts' tests: one QApplication for the run,
// offscreen, with the web engine set up as the application sets it up.
#include <gtest/gtest.h>

#include <QApplication>

#include <unistd.h>

#include <cstdlib>

// The web engine's library is not built with the sanitizers: it frees one of
// its objects with the wrong size and keeps some memory until exit. Neither
// is ours, so that check is off and those leaks are left out here alone.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\nleak:libudev.so\n";
}

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Software rendering: no GPU is needed or asked for.
    if (std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") == nullptr)
        ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --mute-audio", 1);
    // The engine's sandbox refuses to run as root (CI, containers).
    if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
