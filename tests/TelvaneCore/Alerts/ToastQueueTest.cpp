#include "TelvaneCore/Alerts/ToastQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace telvane {

void PrintTo(const ToastAdmission& a, std::ostream* os) {
    switch (a.kind) {
        case ToastAdmission::Kind::shown: *os << "shown(" << a.shownKey.value_or("?") << ")"; break;
        case ToastAdmission::Kind::queued: *os << "queued(dropped: " << a.dropped.value_or("nil") << ")"; break;
        case ToastAdmission::Kind::duplicate: *os << "duplicate"; break;
    }
}

namespace {

std::vector<std::string> keys(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back("k" + std::to_string(i));
    return out;
}

TEST(ToastQueue, CapacityNeverBelowOne) {
    EXPECT_EQ(ToastQueue(0).capacity, 1);
    EXPECT_EQ(ToastQueue(-3).capacity, 1);
    EXPECT_EQ(ToastQueue().capacity, 8);
    const ToastQueue q;
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(q.depth(), 0);
    EXPECT_EQ(q.dropped, 0);
}

// One step of admission: the answer and the queue it leaves behind.
TEST(ToastQueue, AdmissionSteps) {
    struct Step {
        std::string key;
        ToastAdmission answer;
        std::optional<std::string> current;
        std::vector<std::string> waiting;
        int dropped;
    };
    struct Case {
        std::string name;
        int capacity;
        std::vector<std::string> before;  // appended first, answers not checked
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"first key shows at once", 8, {}, {{"a", ToastAdmission::shown("a"), "a", {}, 0}}},
        {"second waits", 8, {"a"}, {{"b", ToastAdmission::queued(std::nullopt), "a", {"b"}, 0}}},
        {"shown key again", 8, {"a", "b"}, {{"a", ToastAdmission::duplicate(), "a", {"b"}, 0}}},
        {"waiting key again keeps the order",
         8,
         {"a", "b", "c"},
         {{"b", ToastAdmission::duplicate(), "a", {"b", "c"}, 0}}},
        {"ninth waiting drops the oldest",
         8,
         keys(0, 8),
         {{"k9", ToastAdmission::queued("k1"), "k0", {"k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9"}, 1}}},
        {"capacity one: third replaces the waiting one",
         1,
         {"a", "b"},
         {{"c", ToastAdmission::queued("b"), "a", {"c"}, 1},
          {"d", ToastAdmission::queued("c"), "a", {"d"}, 2},
          {"d", ToastAdmission::duplicate(), "a", {"d"}, 2}}},
    };
    for (const auto& c : cases) {
        ToastQueue q(c.capacity);
        for (const auto& k : c.before) (void)q.append(k);
        for (const auto& s : c.steps) {
            EXPECT_EQ(q.append(s.key), s.answer) << c.name << ": " << s.key;
            EXPECT_EQ(q.current, s.current) << c.name;
            EXPECT_EQ(q.waiting, s.waiting) << c.name;
            EXPECT_EQ(q.dropped, s.dropped) << c.name;
        }
    }
}

// Only shown and queued keys may have their records kept; a duplicate (a
// toast on screen, waiting, or still sliding out) must not record anew.
TEST(ToastQueue, AdmittedOnlyForShownAndQueued) {
    EXPECT_TRUE(ToastAdmission::shown("a").admitted());
    EXPECT_TRUE(ToastAdmission::queued(std::nullopt).admitted());
    EXPECT_TRUE(ToastAdmission::queued("old").admitted());
    EXPECT_FALSE(ToastAdmission::duplicate().admitted());

    // A leaving toast stays current until its exit ends, so it comes back as
    // a duplicate and must not be recorded again.
    ToastQueue q;
    ASSERT_TRUE(q.append("leaving").admitted());
    EXPECT_FALSE(q.append("leaving").admitted());
}

TEST(ToastQueue, NextAndRemoveAll) {
    ToastQueue q;
    EXPECT_EQ(q.next(), std::nullopt);
    (void)q.append("a");
    EXPECT_EQ(q.depth(), 1);
    (void)q.append("b");
    (void)q.append("c");
    EXPECT_EQ(q.depth(), 3);
    EXPECT_EQ(q.next(), "b");
    EXPECT_EQ(q.waiting, std::vector<std::string>{"c"});
    EXPECT_EQ(q.next(), "c");
    EXPECT_EQ(q.next(), std::nullopt);
    EXPECT_TRUE(q.isEmpty());

    // With nothing shown, a waiting key is still a duplicate.
    ToastQueue r(1);
    for (const auto& k : keys(0, 3)) (void)r.append(k);
    ASSERT_EQ(r.dropped, 2);
    r.current.reset();
    EXPECT_EQ(r.append("k3"), ToastAdmission::duplicate());
    r.removeAll();
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.dropped, 2);
    EXPECT_EQ(r.capacity, 1);
}

}  // namespace
}  // namespace telvane
