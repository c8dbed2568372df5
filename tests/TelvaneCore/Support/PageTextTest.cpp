#include "TelvaneCore/Support/PageText.h"

#include <gtest/gtest.h>

namespace telvane {
namespace {

using Opt = std::optional<std::string>;

TEST(PageTextTest, AfterTakesBoundedBytesAfterTheFirstMarker) {
    struct Case {
        std::string marker, text;
        std::int64_t limit;
        Opt expected;
    } cases[] = {
        {"id=", "x id=abcdef", 4, "abcd"},
        {"id=", "x id=ab", 4, "ab"},
        {"id=", "x id=", 4, ""},
        {"id=", "x ID=abc", 4, std::nullopt},
        {"id=", "id=1 id=2", 1, "1"},
        {"", "abcdef", 3, "abc"},
        {"", "", 3, ""},
        {"id=", "", 3, std::nullopt},
        {"id=", "id=abc", 0, ""},
        {"id=", "id=abc", -5, ""},
        {"id=", "id=ab\xC3\xA9z", 3, "ab\xEF\xBF\xBD"},  // the limit cuts the two-byte é
        {"id=",
         "id=a\xFF"
         "b",
         5,
         "a\xEF\xBF\xBD"
         "b"},
    };
    for (const auto& c : cases) EXPECT_EQ(PageText::after(c.marker, c.text, c.limit), c.expected) << c.text;
}

TEST(PageTextTest, JsonObjectCutsTheBalancedObject) {
    struct Case {
        std::string marker, text;
        Opt expected;
    } cases[] = {
        {"v=", "v={a:{b:1}};rest", "{a:{b:1}}"},
        {"v=", "v= \t\r\n {a:{b:1}};rest", "{a:{b:1}}"},
        {"v=", "v=[1]", std::nullopt},
        {"v=", "v=null", std::nullopt},
        {"v=", "v={a:{b:1}", std::nullopt},
        {"v=", "x v=", std::nullopt},
        {"v=", "x v=  \n", std::nullopt},
        {"v=", R"(v={"s":"}"} tail)", R"({"s":"}"})"},
        {"v=", R"(v={"s":"a\"}"} tail)", R"({"s":"a\"}"})"},
        {"v=", R"(v={"s":"a\\"} tail)", R"({"s":"a\\"})"},
        {"v=", "v={'{':1}} x", "{'{':1}}"},  // braces between single quotes count
        {"v=", "v={'}'} x", "{'}"},
        {"v=", "v=1; v={a:1}", std::nullopt},  // only the first marker is tried
        {"", "  {a:1} b", "{a:1}"},
        {"", "", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PageText::jsonObject(c.marker, c.text), c.expected) << c.text;
}

TEST(PageTextTest, ByteFormsMatchTextForms) {
    const std::string page = "var x = {\"a\":[1,2]}; y";
    const std::string marker = "var x = ";
    const auto bytes = [](const std::string& s) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    EXPECT_EQ(PageText::jsonObject(bytes(marker), bytes(page)), PageText::jsonObject(marker, page));
    EXPECT_EQ(PageText::after(bytes(marker), bytes(page), 5), "{\"a\":");
}

TEST(PageTextTest, CutObjectLeavesPaddingInItsCapacity) {
    const auto object = PageText::jsonObject("v=", "v={\"a\":1}");
    ASSERT_TRUE(object);
    EXPECT_GE(object->capacity() - object->size(), PageText::resultPadding);
}

TEST(PageTextTest, RepairReplacesEachIllFormedSequence) {
    EXPECT_EQ(PageText::decodeRepairing("a\xE2\x82"
                                        "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(PageText::decodeRepairing("\xEF\xBF\xBD ok"), "\xEF\xBF\xBD ok");
    EXPECT_EQ(PageText::decodeRepairing("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace telvane
