/*
 * Checks that TolerantDecode::map reads a JSON object of keyed records, keeps each entry that
 * decodes and drops the rest. It writes one "store" log line naming the file whenever something is
 * dropped or the whole document cannot be read. Entry needs only a string title, so a missing,
 * null or non-string title makes an entry unreadable.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Store/TolerantDecode.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

namespace {
struct Entry {
    std::string title;
    static Decoded<Entry> fromJSON(const Json& j, DateForm form) {
        JsonFields f(j, form);
        Entry e{f.required<std::string>("title")};
        // The check comes after the read because JsonFields holds its failure instead of throwing.
        // Without it, a bad title would still return an Entry.
        if (!f) return f.failure();
        return e;
    }
};
}  // namespace

TEST(TolerantDecode, KeepsEveryReadableEntry) {
    struct Case {
        const char* bytes;
        size_t kept;
        std::optional<std::string> log;
    };
    // An empty object is readable and has nothing to report, so it logs nothing. A top-level
    // array, null or empty text makes the whole file unreadable, and the map starts empty. The log
    // wording switches between entry and entries by count.
    const Case cases[] = {
        {"{}", 0, std::nullopt},
        {"[]", 0, "x.json: unreadable, starting empty"},
        {"null", 0, "x.json: unreadable, starting empty"},
        {"", 0, "x.json: unreadable, starting empty"},
        {R"({"a":{"title":"A"},"b":{"title":2},"c":{"title":"C"}})", 2, "x.json: skipped 1 unreadable entry, kept 2"},
        {R"({"a":{"title":"A"},"b":{},"c":null,"d":{"title":"D"}})", 2, "x.json: skipped 2 unreadable entries, kept 2"},
        {R"({"a":1,"b":"x"})", 0, "x.json: skipped 2 unreadable entries, kept 0"},
    };
    for (const auto& c : cases) {
        LogCapture capture;
        auto map = TolerantDecode::map<Entry>(c.bytes, DateForm::iso8601, "x.json");
        EXPECT_EQ(map.size(), c.kept) << c.bytes;
        const auto logs = capture.messages("store");
        if (c.log) {
            EXPECT_EQ(logs, std::vector<std::string>{*c.log}) << c.bytes;
        } else {
            EXPECT_TRUE(logs.empty()) << c.bytes;
        }
    }
}

// With list values, one bad element fails that list's decode, so key a is dropped as a whole and
// only b survives, still with its one element.
TEST(TolerantDecode, OneBadElementDropsTheWholeListEntry) {
    auto map = TolerantDecode::map<std::vector<Entry>>(R"({"a":[{"title":"1"},{"title":false}],"b":[{"title":"2"}]})",
                                                       DateForm::iso8601, "streamsets.json");
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at("b").size(), 1u);
}
