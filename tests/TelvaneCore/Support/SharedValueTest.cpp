#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TelvaneCore/Support/SharedValue.h"

using namespace telvane;

TEST(SharedValue, CopiesReadTheOneValueAndAnEmptyOneReadsAsDefault) {
    const SharedValue<std::set<std::string>> empty;
    EXPECT_TRUE(empty.get().empty());

    // As a tick hands its values to thousands of channel tasks.
    const SharedValue<std::set<std::string>> tickIds(std::set<std::string>{"a", "b"});
    std::vector<SharedValue<std::set<std::string>>> tasks(3, tickIds);
    SharedValue<std::set<std::string>> assigned;
    assigned = tickIds;
    tasks.push_back(assigned);
    for (const auto& task : tasks) {
        EXPECT_EQ(&task.get(), &tickIds.get());
        const std::set<std::string>& read = task;  // read where a plain value was read before
        EXPECT_EQ(read, (std::set<std::string>{"a", "b"}));
    }

    // Assigned from a value of a type its value is made from, as a plain member would be.
    SharedValue<std::optional<std::string>> named;
    EXPECT_FALSE(named.get().has_value());
    named = std::string("x");
    EXPECT_EQ(named.get(), std::optional<std::string>("x"));
}
