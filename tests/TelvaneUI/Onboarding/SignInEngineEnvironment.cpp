// Before the application object: the engine renders in software and, as
// root, runs without its sandbox. Before the first test: the user's folders
// point into a temporary folder, so the shared profile's storage is the test's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "SignInRig.h"
#include "TelvaneUI/Web/WebEngineSetup.h"

namespace telvane::test {

namespace {

struct PreparedSignInEngine {
    PreparedSignInEngine() {
        if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
        if (std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") == nullptr)
            ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --mute-audio", 1);
        WebEngineSetup::prepareProcess();
    }
};
const PreparedSignInEngine preparedSignInEngine;

class SignInUserFolders : public ::testing::Environment {
public:
    void SetUp() override {
        ::setenv("XDG_DATA_HOME", (signInUserFolders() / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (signInUserFolders() / "cache").c_str(), 1);
    }
};
::testing::Environment* const signInFolders = ::testing::AddGlobalTestEnvironment(new SignInUserFolders);

}  // namespace

const fs::path& signInUserFolders() {
    static const TempDir folder;
    return folder.path();
}

}  // namespace telvane::test
