/*
 * Checks QuietMoment::isQuiet and QuietUpdateInstaller, which holds an install closure with its
 * version and runs it when a quiet predicate allows or when forced. A hold installs at once if it
 * is already quiet; otherwise the closure waits for installIfQuiet or installNow. A newer hold
 * replaces the older closure, discard drops it, and onChange reports each change of the waiting
 * update.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Shell/QuietMoment.h"
#include "TelvaneCore/Shell/QuietUpdateInstaller.h"

using namespace telvane;

TEST(QuietMoment, QuietOnlyWithNothingOpen) {
    // Quiet needs a zero count and all three flags false, and any one of them alone breaks it.
    EXPECT_TRUE(QuietMoment::isQuiet(0, false, false, false));
    EXPECT_FALSE(QuietMoment::isQuiet(1, false, false, false));
    EXPECT_FALSE(QuietMoment::isQuiet(0, true, false, false));
    EXPECT_FALSE(QuietMoment::isQuiet(0, false, true, false));
    EXPECT_FALSE(QuietMoment::isQuiet(0, false, false, true));
}

namespace {

struct InstallerFixture : ::testing::Test {
    bool quiet = false;
    int installs = 0;
    std::vector<std::optional<std::string>> seen;  // the model's waiting update after each change
    // The predicate reads the fixture's quiet flag at each call, so tests switch it between calls.
    QuietUpdateInstaller installer{[this] { return quiet; }};

    void SetUp() override {
        // onChange is set after construction, so seen records the waiting update after every
        // change a test makes.
        installer.onChange = [this] { seen.push_back(installer.waitingUpdate()); };
    }
    QuietUpdateInstaller::Install counting() {
        return [this] { ++installs; };
    }
};

}  // namespace

TEST_F(InstallerFixture, QuietReportInstallsAtOnce) {
    quiet = true;
    installer.hold("2.1", counting());
    EXPECT_EQ(installs, 1);
    EXPECT_FALSE(installer.hasPending());
    // The model briefly shows the version, then none.
    EXPECT_EQ(seen, (std::vector<std::optional<std::string>>{"2.1", std::nullopt}));
}

TEST_F(InstallerFixture, BusyReportWaitsForQuietMoment) {
    installer.hold("2.1", counting());
    installer.installIfQuiet();
    EXPECT_EQ(installs, 0);
    EXPECT_EQ(installer.waitingUpdate(), "2.1");
    quiet = true;
    installer.installIfQuiet();
    // The second call finds nothing held, so the closure runs once.
    installer.installIfQuiet();
    EXPECT_EQ(installs, 1);
    EXPECT_EQ(installer.waitingVersion(), std::nullopt);
}

TEST_F(InstallerFixture, NewerReportReplacesHeldOne) {
    int older = 0;
    installer.hold("2.1", [&] { ++older; });
    installer.hold("2.2", counting());
    EXPECT_EQ(installer.waitingUpdate(), "2.2");
    installer.installNow();
    EXPECT_EQ(older, 0);
    EXPECT_EQ(installs, 1);
}

TEST_F(InstallerFixture, DiscardNeverInstalls) {
    installer.hold("2.1", counting());
    installer.discard();
    quiet = true;
    installer.installIfQuiet();
    installer.installNow();
    EXPECT_EQ(installs, 0);
    EXPECT_EQ(seen.back(), std::nullopt);
}

TEST_F(InstallerFixture, InstallThatReentersFindsNothingHeld) {
    quiet = true;
    installer.hold("2.1", [&] {
        ++installs;
        // The re-entrant installNow finds nothing held, so the entry is cleared before its closure
        // runs.
        installer.installNow();
    });
    EXPECT_EQ(installs, 1);
}

TEST_F(InstallerFixture, EmptyVersionStillShowsAsWaiting) {
    installer.hold("", counting());
    // An empty version still counts as a held update: waitingUpdate gives "" rather than nullopt.
    EXPECT_EQ(installer.waitingUpdate(), std::optional<std::string>(""));
}
