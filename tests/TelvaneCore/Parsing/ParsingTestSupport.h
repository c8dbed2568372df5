#pragma once

// Fixture reading for the parser tests: recorded exchanges keep the answer
// in response.responseBody; bare files are the answer itself.

#include <string>

#include <gtest/gtest.h>

#include "TelvaneCore/Parsing/SiteJSON.h"
#include "TelvaneCore/Support/Date.h"
#include "TestSupport.h"

namespace telvane::test {

inline std::string fixtureBody(const std::string& name) {
    if (name.ends_with(".mock.json")) return mockBody(name);
    const std::string raw = readFile(fixture(name));
    EXPECT_FALSE(raw.empty()) << name;
    return raw;
}

// A parsed literal, kept alive for the objects read from it.
struct JsonLiteral {
    std::optional<sitejson::Document> doc;
    explicit JsonLiteral(std::string_view text) : doc(sitejson::Document::open(text)) {
        EXPECT_TRUE(doc.has_value()) << text;
    }
    sitejson::Object object() const { return *doc->rootObject(); }
    sitejson::Value value() const { return doc->root(); }
};

inline Date utc(int y, int mo, int d, int h = 0, int mi = 0, double s = 0) { return fromCivilUTC(y, mo, d, h, mi, s); }

}  // namespace telvane::test
