// The test main of the page scripts' tests: one QApplication for the run,
// offscreen, with the web engine set up as the application sets it up.
#include <gtest/gtest.h>

#include <QApplication>

#include <unistd.h>

#include <cstdlib>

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
