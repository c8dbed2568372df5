#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TelvaneCore/Catalog/APIKeyCheckMemo.h"
#include "TelvaneCore/Catalog/APIKeyStatus.h"

using namespace telvane;

namespace {

const Date now = fromCivilUTC(2026, 10, 1, 12);
const APIKeyStatus keyWxyz = APIKeyStatus::withKey("wxyz", APIKeyLocation::keychain);

}  // namespace

TEST(APIKeyStatus, OfAKey) {
    struct Case {
        std::optional<std::string> key;
        APIKeyStatus status;
    };
    const Case cases[] = {
        {std::nullopt, APIKeyStatus::none()},
        {"", APIKeyStatus::none()},
        {" \t\n ", APIKeyStatus::none()},
        {"  AIzaSyEXAMPLEwxyz\r\n", APIKeyStatus::withKey("wxyz", APIKeyLocation::environment)},
        {"abcde", APIKeyStatus::withKey("bcde", APIKeyLocation::environment)},
        {"abcd", APIKeyStatus::withKey("", APIKeyLocation::environment)},
        {"k", APIKeyStatus::withKey("", APIKeyLocation::environment)},
        {"key-\xC3\xA9t\xC3\xA9s", APIKeyStatus::withKey("\xC3\xA9t\xC3\xA9s", APIKeyLocation::environment)},  // "étés"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(APIKeyStatus::of(c.key, APIKeyLocation::environment), c.status) << c.key.value_or("<none>");
    }
    EXPECT_TRUE(APIKeyStatus::of("abcd", APIKeyLocation::keychain).hasKey());
    EXPECT_FALSE(APIKeyStatus::none().hasKey());
    EXPECT_EQ(enumFromText<APIKeyLocation>("keyFile"), APIKeyLocation::keyFile);
    EXPECT_FALSE(enumFromText<APIKeyLocation>("keyfile"));
}

TEST(APIKeyStatus, StatusLine) {
    struct Case {
        APIKeyStatus status;
        std::string line;
    };
    const Case cases[] = {
        {APIKeyStatus::none(), "No key set — polling is free; multi-stream discovery falls back to the free path."},
        {APIKeyStatus::of("abcd", APIKeyLocation::keychain), "Key •••• in the keyring"},
        {keyWxyz, "Key ••••wxyz in the keyring"},
        {APIKeyStatus::withKey("wxyz", APIKeyLocation::keyFile), "Key ••••wxyz in the key file"},
        {APIKeyStatus::withKey("wxyz", APIKeyLocation::environment), "Key ••••wxyz from the environment"},
        {APIKeyStatus::withKey("wxyz", APIKeyLocation::secretsFile), "Key ••••wxyz in ~/.secrets"},
        // The file the key came from, whichever of the two it was.
        {APIKeyStatus::of(" abcdwxyz\n", APIKeyLocation::secretsFile, "~/.config/secrets/secrets.env"),
         "Key ••••wxyz in ~/.config/secrets/secrets.env"},
        // Only a secrets file is named.
        {APIKeyStatus::of("abcdwxyz", APIKeyLocation::keyFile, "~/.secrets"), "Key ••••wxyz in the key file"},
    };
    for (const auto& c : cases) EXPECT_EQ(APIKeyStatusFormat::line(c.status), c.line);
}

TEST(APIKeyStatus, CheckOfAVerdict) {
    const Date midnight = now + 5000;
    struct Case {
        APIKeyVerdict verdict;
        APIKeyCheck check;
    };
    const Case cases[] = {
        {APIKeyVerdict::working(), APIKeyCheck::working(now)},
        {APIKeyVerdict::invalid(), APIKeyCheck::invalid()},
        {APIKeyVerdict::quotaExceeded(), APIKeyCheck::quotaExceeded(midnight)},
        {APIKeyVerdict::offline(), APIKeyCheck::offline()},
        {APIKeyVerdict::failed("HTTP 500"), APIKeyCheck::failed("HTTP 500")},
    };
    for (const auto& c : cases) EXPECT_EQ(APIKeyCheck::of(c.verdict, now, midnight), c.check);
}

TEST(APIKeyStatus, Chip) {
    struct Case {
        APIKeyCheck check;
        std::string chip;
    };
    const Case cases[] = {
        {APIKeyCheck::untested(), "Untested"},
        {APIKeyCheck::invalid(), "Invalid key"},
        {APIKeyCheck::offline(), "Offline"},
        {APIKeyCheck::working(now - 3 * 3600), "Working (checked 3 hr ago)"},
        {APIKeyCheck::quotaExceeded(now + 5 * 3600 + 12 * 60), "Quota exceeded until Pacific midnight (in 5h 12m)"},
        {APIKeyCheck::failed("HTTP 500"), "Couldn\u2019t check \u2014 HTTP 500"},
    };
    for (const auto& c : cases) EXPECT_EQ(APIKeyStatusFormat::chip(c.check, now), c.chip);
}

TEST(APIKeyStatus, CheckedAgo) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {59.9, "just now"},   {60, "1 min ago"},          {3599, "59 min ago"},  {3600, "1 hr ago"},
        {86399, "23 hr ago"}, {86400, "1 day ago"},       {172799, "1 day ago"}, {172800, "2 days ago"},
        {-30, "just now"},    {std::nan(""), "just now"},
    };
    for (const auto& c : cases) EXPECT_EQ(APIKeyStatusFormat::checkedAgo(c.seconds), c.text) << c.seconds;
}

TEST(APIKeyCheckMemo, KeepsOnlyDecisiveChecks) {
    const Date checkedAt = now - 100;
    struct Case {
        const char* why;
        APIKeyCheck check;
        APIKeyStatus status;
        std::optional<APIKeyCheckMemo> memo;
    };
    const Case cases[] = {
        {"working keeps the check's time", APIKeyCheck::working(checkedAt), keyWxyz,
         APIKeyCheckMemo{APIKeyCheckMemo::Verdict::working, checkedAt, "wxyz"}},
        {"invalid keeps now", APIKeyCheck::invalid(), keyWxyz,
         APIKeyCheckMemo{APIKeyCheckMemo::Verdict::invalid, now, "wxyz"}},
        {"offline", APIKeyCheck::offline(), keyWxyz, std::nullopt},
        {"untested", APIKeyCheck::untested(), keyWxyz, std::nullopt},
        {"quota", APIKeyCheck::quotaExceeded(now), keyWxyz, std::nullopt},
        {"failed", APIKeyCheck::failed("x"), keyWxyz, std::nullopt},
        {"no key", APIKeyCheck::working(checkedAt), APIKeyStatus::none(), std::nullopt},
        {"no key, invalid", APIKeyCheck::invalid(), APIKeyStatus::none(), std::nullopt},
        {"short key", APIKeyCheck::working(checkedAt), APIKeyStatus::withKey("", APIKeyLocation::keychain),
         std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(APIKeyCheckMemo::of(c.check, c.status, now), c.memo) << c.why;
}

TEST(APIKeyCheckMemo, RestoredForTheSameKeyWithinTwelveHours) {
    const APIKeyCheckMemo working{APIKeyCheckMemo::Verdict::working, now, "wxyz"};
    const APIKeyCheckMemo invalid{APIKeyCheckMemo::Verdict::invalid, now, "wxyz"};
    struct Case {
        const char* why;
        APIKeyCheckMemo memo;
        APIKeyStatus status;
        double age;
        std::optional<APIKeyCheck> check;
    };
    const Case cases[] = {
        {"working, just under the limit", working, keyWxyz, 43199, APIKeyCheck::working(now)},
        {"invalid", invalid, keyWxyz, 0, APIKeyCheck::invalid()},
        {"stale", working, keyWxyz, 43200, std::nullopt},
        {"from the future", working, keyWxyz, -1, std::nullopt},
        {"another key", working, APIKeyStatus::withKey("abcd", APIKeyLocation::keychain), 10, std::nullopt},
        {"no key", working, APIKeyStatus::none(), 10, std::nullopt},
        {"memo without last four", APIKeyCheckMemo{APIKeyCheckMemo::Verdict::working, now, ""},
         APIKeyStatus::withKey("", APIKeyLocation::keychain), 10, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.memo.restored(c.status, now + c.age), c.check) << c.why;

    const auto shown = working.restored(keyWxyz, now + 3 * 3600);
    ASSERT_TRUE(shown);
    EXPECT_EQ(APIKeyStatusFormat::chip(*shown, now + 3 * 3600), "Working (checked 3 hr ago)");
}

TEST(APIKeyCheckMemo, DecodesOnlyKnownVerdicts) {
    EXPECT_EQ(decodeJSON<APIKeyCheckMemo>(Json::parse(R"({"verdict":"invalid","at":12.5,"last4":"wxyz"})")),
              (APIKeyCheckMemo{APIKeyCheckMemo::Verdict::invalid, Date{12.5}, "wxyz"}));
    EXPECT_FALSE(decodeJSON<APIKeyCheckMemo>(Json::parse(R"({"verdict":"stale","at":12.5,"last4":"wxyz"})")));
    EXPECT_FALSE(decodeJSON<APIKeyCheckMemo>(Json::parse(R"({"verdict":"working","last4":"wxyz"})")));
}
