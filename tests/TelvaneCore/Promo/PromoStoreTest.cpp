/*
 * Tests PromoStore, which saves a PromoCache of fetch time and items as JSON in one file and loads
 * it back. Saving writes one compact line with sorted keys and creates missing folders. Loading
 * returns nullopt for a missing file or any structural fault. It drops single items whose host the
 * current rules reject and normalizes the rest.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Promo/PromoStore.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::TempDir;
using telvane::test::writeFile;

namespace {

const PromoItem withArt{
    "lamp",   "Lamp", "NEW", "A lamp.", "$9", "https://telvane.app/lamp", "https://files.tillpoint.com/lamp.png",
    "#A1B2C3"};
const PromoItem plain{"desk", "Desk", "", "", "", "https://shop.telvane.app/desk", std::nullopt, "#1F5F4A"};

}  // namespace

TEST(PromoStore, WritesOneCompactSortedLine) {
    TempDir dir;
    const PromoStore store(StateDirectory{dir.path()});
    // Built from a StateDirectory, the file is promos.json directly inside that folder.
    EXPECT_EQ(store.fileURL, dir / "promos.json");
    ASSERT_TRUE(store.save(PromoCache{Date{1000.5}, {withArt}}));
    // Keys are in alphabetical order with no spaces, slashes are escaped as \/, and fetchedAt is
    // plain seconds that keep their fraction.
    EXPECT_EQ(readFile(dir / "promos.json"),
              R"({"fetchedAt":1000.5,"items":[{"color":"#A1B2C3","id":"lamp",)"
              R"("image":"https:\/\/files.tillpoint.com\/lamp.png","kicker":"NEW","line":"A lamp.","name":"Lamp",)"
              R"("price":"$9","url":"https:\/\/telvane.app\/lamp"}]})");
}

TEST(PromoStore, RoundTripsAndCreatesTheFolder) {
    TempDir dir;
    // The parent folders do not exist yet; save() creates them.
    const PromoStore store(dir / "nested" / "promos.json");
    const PromoCache cache{Date{123456789.25}, {withArt, plain}};
    ASSERT_TRUE(store.save(cache));
    EXPECT_EQ(store.load(), cache);
    // An empty item list reads back as empty, not as a fault.
    const PromoCache empty{Date{5}, {}};
    ASSERT_TRUE(store.save(empty));
    EXPECT_EQ(store.load(), empty);
}

TEST(PromoStore, AnyFaultMakesTheWholeFileUnreadable) {
    const std::string item = R"({"color":"#000000","id":"a","kicker":"","line":"","name":"A","price":"",)"
                             R"("url":"https://telvane.app/a"})";
    // Each entry has one fault: empty, not JSON, not an object, no fetchedAt, a text fetchedAt,
    // items not an array, an item without price, a url that is not a URL, or an image that is not
    // a string.
    const std::string faulty[] = {
        "",
        "not json",
        "[]",
        R"({"items":[]})",
        R"({"fetchedAt":"2024-05-01T00:00:00Z","items":[]})",
        R"({"fetchedAt":1,"items":{}})",
        R"({"fetchedAt":1,"items":[{"color":"#000000","id":"a","kicker":"","line":"","name":"A",)"
        R"("url":"https://telvane.app/a"}]})",
        R"({"fetchedAt":1,"items":[{"color":"#000000","id":"a","kicker":"","line":"","name":"A","price":"",)"
        R"("url":"no url here"}]})",
        R"({"fetchedAt":1,"items":[{"color":"#000000","id":"a","kicker":"","line":"","name":"A","price":"",)"
        R"("url":"https://telvane.app/a","image":7}]})",
    };
    for (const auto& bytes : faulty) {
        TempDir dir;
        writeFile(dir / "promos.json", bytes);
        EXPECT_EQ(PromoStore(dir / "promos.json").load(), std::nullopt) << bytes;
    }
    TempDir dir;
    EXPECT_EQ(PromoStore(dir / "promos.json").load(), std::nullopt);
    writeFile(dir / "promos.json", R"({"fetchedAt":1,"items":[)" + item + "]}");
    // The same item with a price loads, so each fault above is what made its file fail.
    ASSERT_TRUE(PromoStore(dir / "promos.json").load());
}

TEST(PromoStore, ReadingChecksItemsAgainstTodaysRules) {
    TempDir dir;
    writeFile(
        dir / "promos.json",
        R"({"fetchedAt":7,"items":[)"
        R"({"color":"#000000","id":"gone","kicker":"","line":"","name":"G","price":"","url":"https://old.example.com/g"},)"
        R"({"color":"#abcdef","id":"a","image":null,"kicker":" k ","line":"","name":"A","price":"","url":"https://telvane.app/a"}]})");
    // Unlike an unparseable url, a well-formed URL on a rejected host drops only that item.
    const auto cache = PromoStore(dir / "promos.json").load();
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->fetchedAt, Date{7});
    ASSERT_EQ(cache->items.size(), 1u);
    // A null image reads as none, the kicker is trimmed and the color is upper-cased.
    EXPECT_EQ(cache->items[0], (PromoItem{"a", "A", "k", "", "", "https://telvane.app/a", std::nullopt, "#ABCDEF"}));
}

TEST(PromoStore, SaveReportsAWriteFailure) {
    TempDir dir;
    writeFile(dir / "blocker", "a file where the folder should be");
    // A regular file where the folder should be makes save() return false.
    EXPECT_FALSE(PromoStore(dir / "blocker" / "promos.json").save(PromoCache{Date{1}, {}}));
}
