// Before the application object: the engine renders in software and, as
// root, runs without its sandbox. Before the first test: the user's folders
// point into a temporary folder, so the shared profile's storage is the test's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "TelvaneUI/Web/WebEngineSetup.h"
#include "TestSupport.h"
#include "WebRig.h"

namespace telvane::test {

namespace {

struct PreparedEngine {
    PreparedEngine() {
        if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
        WebEngineSetup::prepareProcess();
    }
};
const PreparedEngine preparedEngine;

class PinnedUserFolders : public ::testing::Environment {
public:
    void SetUp() override {
        ::setenv("XDG_DATA_HOME", (pinnedUserFolders() / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (pinnedUserFolders() / "cache").c_str(), 1);
    }
};
::testing::Environment* const pinnedFolders = ::testing::AddGlobalTestEnvironment(new PinnedUserFolders);

}  // namespace

const fs::path& pinnedUserFolders() {
    static const TempDir folder;
    return folder.path();
}

}  // namespace telvane::test
