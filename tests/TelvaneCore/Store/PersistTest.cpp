/*
 * Tests Persist, which runs each save under a label and counts consecutive failures per label.
 * Every failure is logged to "store", and a single console warning is added at the third failure
 * in a row. Persist can also list the labels still failing since a mark. The counts are static
 * state that outlives a test, so each test uses labels no other test writes.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Store/Persist.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

namespace {
// Write actions for Persist::write: one always fails with "disk full", the other always succeeds.
Result<void> failing() { return failure("disk full"); }
Result<void> succeeding() { return {}; }
}  // namespace

TEST(Persist, ThirdFailureInARowShoutsOnce) {
    LogCapture capture;
    const std::string label = "shout.json";
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Persist::write(label, failing));
    EXPECT_EQ(capture.messages("store"), (std::vector<std::string>{
                                             "shout.json write failed (1 in a row): disk full",
                                             "shout.json write failed (2 in a row): disk full",
                                             "shout.json write failed (3 in a row): disk full",
                                             "shout.json write failed (4 in a row): disk full",
                                         }));
    const auto console = capture.messages("console");
    // The console message comes only on the third failure; the fourth logs to "store" but does not
    // repeat it.
    ASSERT_EQ(console.size(), 1u);
    EXPECT_TRUE(console[0].starts_with("Telvane: shout.json has failed to save 3 times running — check "));
    EXPECT_NE(console[0].find("Telvane"), std::string::npos);
}

TEST(Persist, SuccessRestartsTheCount) {
    LogCapture capture;
    const std::string label = "restart.json";
    Persist::write(label, failing);
    Persist::write(label, failing);
    EXPECT_TRUE(Persist::write(label, succeeding));
    // One success resets the count to zero, so the next failure is again "1 in a row" and the
    // console is never reached.
    EXPECT_EQ(Persist::failureCount(label), 0);
    Persist::write(label, failing);
    EXPECT_TRUE(capture.contains("restart.json write failed (1 in a row)"));
    EXPECT_TRUE(capture.messages("console").empty());
}

TEST(Persist, LabelsCountSeparately) {
    LogCapture capture;
    Persist::write("a.json", failing);
    Persist::write("a.json", failing);
    Persist::write("b.json", failing);
    EXPECT_EQ(Persist::failureCount("a.json"), 2);
    EXPECT_EQ(Persist::failureCount("b.json"), 1);
}

// What is failing since a point in the run: the labels whose last write
// failed after it, each with the error of that write.
TEST(Persist, FailingSinceAMarkNamesEachFileAndItsLastError) {
    LogCapture capture;
    Persist::write("before.json", failing);
    const std::uint64_t mark = Persist::mark();
    EXPECT_TRUE(Persist::failing(mark).empty());

    Persist::write("mended.json", failing);
    Persist::write("mended.json", succeeding);
    Persist::write("full.json", failing);
    Persist::write("full.json", [] { return Result<void>(failure("full.json: No space left on device")); });
    Persist::write("other.json", failing);
    // before.json failed before the mark and is left out, and mended.json's last write succeeded.
    // full.json reports 2 failures and only its latest error.
    const auto failed = Persist::failing(mark);
    EXPECT_EQ(failed, (std::vector<Persist::Failure>{
                          {"full.json", 2, "full.json: No space left on device"},
                          {"other.json", 1, "disk full"},
                      }));
    // describe joins each entry as "label (error)", separated by "; ".
    EXPECT_EQ(Persist::describe(failed), "full.json (full.json: No space left on device); other.json (disk full)");
    // A fresh mark has no writes after it, so the list is empty.
    EXPECT_EQ(Persist::failing(Persist::mark()).size(), 0u);
}
