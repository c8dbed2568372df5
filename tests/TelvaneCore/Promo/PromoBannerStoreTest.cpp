/*
 * Tests the store that keeps the user's collapsed or expanded banner choice in a defaults map
 * under one key. The choice reads back as true, false or none, and a stored none removes the key.
 * isCollapsed turns that choice into the banner's state.
 */
#include <gtest/gtest.h>

#include "MemoryDefaults.h"
#include "TelvaneCore/Promo/PromoBannerStore.h"

using namespace telvane;

using test::MemoryDefaults;

TEST(PromoBannerStore, ChoiceRoundTripsAndAnythingElseIsNoChoice) {
    MemoryDefaults defaults;
    const PromoBannerStore store{defaults};
    EXPECT_EQ(store.choice(), std::nullopt);
    store.setChoice(true);
    EXPECT_EQ(defaults.values.at("promoBanner.collapsed"), "true");
    EXPECT_EQ(store.choice(), true);
    store.setChoice(false);
    EXPECT_EQ(store.choice(), false);
    // Only the exact texts written by setChoice are read back, so any other stored value counts as
    // no choice.
    defaults.values["promoBanner.collapsed"] = "yes";
    EXPECT_EQ(store.choice(), std::nullopt);
    store.setChoice(std::optional<bool>(true));
    EXPECT_EQ(store.choice(), true);
    // Storing an empty optional erases the key instead of writing a value.
    store.setChoice(std::optional<bool>());
    EXPECT_EQ(store.choice(), std::nullopt);
    EXPECT_FALSE(defaults.values.contains("promoBanner.collapsed"));
}

TEST(PromoBannerStore, WithoutAChoiceTheBannerStartsCollapsed) {
    EXPECT_TRUE(PromoBannerStore::isCollapsed(std::nullopt));
    EXPECT_TRUE(PromoBannerStore::isCollapsed(true));
    EXPECT_FALSE(PromoBannerStore::isCollapsed(false));
}
