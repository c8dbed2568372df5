// Before the application object: the engine renders in software and, as
// root, runs without its sandbox. Before the first test: the user's folders
// point into a temporary folder, so the shared profile's storage is the test's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "../Player/PlayerRig.h"
#include "TelvaneUI/Web/WebEngineSetup.h"

namespace telvane::test {

namespace {

struct PreparedChatEngine {
    PreparedChatEngine() {
        if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
        if (std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") == nullptr)
            ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --mute-audio", 1);
        WebEngineSetup::prepareProcess();
    }
};
const PreparedChatEngine preparedChatEngine;

class ChatUserFolders : public ::testing::Environment {
public:
    void SetUp() override {
        ::setenv("XDG_DATA_HOME", (playerUserFolders() / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (playerUserFolders() / "cache").c_str(), 1);
    }
};
::testing::Environment* const chatFolders = ::testing::AddGlobalTestEnvironment(new ChatUserFolders);

}  // namespace

const fs::path& playerUserFolders() {
    static const TempDir folder;
    return folder.path();
}

}  // namespace telvane::test
