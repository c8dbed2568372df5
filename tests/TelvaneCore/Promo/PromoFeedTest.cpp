/*
 * Tests the decoding and upkeep rules for the promo feed. decode reads a version-1 JSON document
 * into at most sixteen PromoItem values. Along the way it trims and caps texts, strips direction
 * controls, checks link and art hosts, drops the application's own product and keeps the first of
 * each id. revalidated applies the same rules to stored items. The helpers for colour, luminance,
 * initials, staleness with retry backoff, art limits and capped body reading are tested case by
 * case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "TelvaneCore/Promo/PromoFeed.h"

using namespace telvane;

namespace {

Json goodItem(const std::string& id) {
    return Json{{"id", id}, {"name", "Product " + id}, {"url", "https://telvane.tillpoint.com/l/" + id}};
}

// Wraps the items in a version-1 document, the only version that decodes.
std::string feed(const Json& items) { return Json{{"version", 1}, {"items", items}}.dump(); }

// The items of a one-item feed; empty when the item was refused.
std::vector<PromoItem> single(const Json& item) { return PromoFeed::decode(feed(Json::array({item}))).value(); }

}  // namespace

// A document that is not an object, has a version other than the integer 1, or lacks an items
// array gives nullopt, not an empty list.
TEST(PromoFeed, UnreadableDocumentsGiveNoList) {
    const char* documents[] = {
        R"({"version":2,"items":[]})",
        R"({"items":[]})",
        R"({"version":"1","items":[]})",
        R"([{"version":1,"items":[]}])",
        "not json",
        R"({"version":1})",
        R"({"version":1,"items":{}})",
        R"({"version":true,"items":[]})",
    };
    for (const char* document : documents) EXPECT_EQ(PromoFeed::decode(document), std::nullopt) << document;
    // Unknown top-level keys are ignored, so an empty items array gives an empty list.
    EXPECT_EQ(PromoFeed::decode(R"({"version":1,"items":[],"extra":"x"})"), std::vector<PromoItem>{});
}

TEST(PromoFeed, ReadsAValidItemWithItsOptionalFields) {
    // Shown texts and the link are trimmed and the colour is upper-cased. The numeric line becomes
    // an empty text, and the unknown key is ignored.
    const Json item = {{"id", " lamp "},
                       {"name", "\nLamp\t"},
                       {"kicker", " NEW "},
                       {"line", 5},
                       {"price", " $9 "},
                       {"url", "  https://shop.telvane.app/lamp  "},
                       {"image", "https://files.tillpoint.com/lamp.png"},
                       {"color", "#a1b2c3"},
                       {"unknown", true}};
    const auto items = single(item);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], (PromoItem{"lamp", "Lamp", "NEW", "", "$9", "https://shop.telvane.app/lamp",
                                   "https://files.tillpoint.com/lamp.png", "#A1B2C3"}));
}

TEST(PromoFeed, RefusesItemsWithoutIdNameOrAllowedLink) {
    // A null value removes the key from a good item; any other value replaces it.
    const auto with = [](const char* key, Json value) {
        Json item = goodItem("ok");
        if (value.is_null()) {
            item.erase(key);
        } else {
            item[key] = std::move(value);
        }
        return item;
    };
    // Each item is dropped whole: an id that is blank after trimming or not a string, a missing
    // name, a plain http link, a link on another host, no scheme at all, or no link.
    const Json refused[] = {
        with("id", "   "),
        with("id", 42),
        with("name", nullptr),
        with("url", "http://telvane.app/x"),
        with("url", "https://example.com/x"),
        with("url", "telvane.app/x"),
        with("url", nullptr),
    };
    for (const auto& item : refused) EXPECT_TRUE(single(item).empty()) << item.dump();

    // The scheme and host are compared without case, and the link is kept as given.
    const auto upper = single(with("url", "HTTPS://TELVANE.APP/Path"));
    ASSERT_EQ(upper.size(), 1u);
    EXPECT_EQ(upper[0].url, "HTTPS://TELVANE.APP/Path");
}

// The feed's texts are someone else's: each shown one is kept to one line of
// its own cap, and no direction control gets through to turn the banner's
// text around.
TEST(PromoFeed, ShownTextsAreCappedAndLoseTheirDirectionControls) {
    const auto repeated = [](std::string_view piece, std::size_t times) {
        std::string out;
        for (std::size_t i = 0; i < times; ++i) out += piece;
        return out;
    };
    const std::string rlo = "\u202E", lro = "\u202D", rli = "\u2067", pdi = "\u2069", rlm = "\u200F", lrm = "\u200E";
    struct Case {
        std::string label;
        std::string key;
        std::string raw;
        std::optional<std::string> shown;  // none: the item is refused
    };
    // A text over its cap keeps cap-1 characters plus an ellipsis, and one at the cap is kept
    // whole. Direction overrides, isolates and marks are removed, and line breaks fold into one
    // space. A name made only of controls is refused, while the zero-width joiner inside an emoji
    // stays.
    const std::vector<Case> cases = {
        {"a name of 100,000 characters", "name", std::string(100000, 'N'),
         std::string(PromoFeed::nameCap - 1, 'N') + "…"},
        {"a name just within its cap", "name", std::string(PromoFeed::nameCap, 'N'),
         std::string(PromoFeed::nameCap, 'N')},
        {"a thousand right-to-left overrides", "name", repeated(rlo, 1000) + "Lamp", "Lamp"},
        {"only direction controls", "name", repeated(rlo + lro + rlm, 10), std::nullopt},
        {"an override in the id", "id", "lamp" + rlo + "gnp.exe", "lampgnp.exe"},
        {"isolates and marks in the line", "line", rli + "Dims" + pdi + " your " + lrm + "screen", "Dims your screen"},
        {"a line broken in two", "line", "Plain budgets\n\nthat add up", "Plain budgets that add up"},
        {"a long line", "line", std::string(5000, 'l'), std::string(PromoFeed::lineCap - 1, 'l') + "…"},
        {"a long kicker", "kicker", std::string(300, 'K'), std::string(PromoFeed::kickerCap - 1, 'K') + "…"},
        {"a price with a mark", "price", rlm + "$9" + rlo, "$9"},
        {"a long price", "price", std::string(100, '9'), std::string(PromoFeed::priceCap - 1, '9') + "…"},
        {"a long id", "id", std::string(1000, 'i'), std::string(PromoFeed::idCap - 1, 'i') + "…"},
        {"the joiner of an emoji stays", "name", "\U0001F468\u200D\U0001F469 Lamp", "\U0001F468\u200D\U0001F469 Lamp"},
    };
    for (const Case& c : cases) {
        Json item = goodItem("lamp");
        item[c.key] = c.raw;
        const auto items = single(item);
        if (!c.shown) {
            EXPECT_TRUE(items.empty()) << c.label;
            continue;
        }
        ASSERT_EQ(items.size(), 1u) << c.label;
        const PromoItem& read = items[0];
        const std::string& got = c.key == "id"       ? read.id
                                 : c.key == "name"   ? read.name
                                 : c.key == "kicker" ? read.kicker
                                 : c.key == "line"   ? read.line
                                                     : read.price;
        // The ternary picks the PromoItem field that matches the case's key; price is the last
        // fallback.
        EXPECT_EQ(got, *c.shown) << c.label;
        // A stored item read back again is unchanged.
        EXPECT_EQ(PromoFeed::revalidated(items), items) << c.label;
    }
    // A cache written before the caps is held to them when it is read.
    PromoItem old = PromoFeed::fallback().front();
    old.name = rlo + std::string(100000, 'N');
    // Stored items pass through the same stripping and caps as fresh ones.
    const auto recapped = PromoFeed::revalidated({old});
    ASSERT_EQ(recapped.size(), 1u);
    EXPECT_EQ(recapped[0].name, std::string(PromoFeed::nameCap - 1, 'N') + "…");
}

TEST(PromoFeed, LeavesOutTheApplicationsOwnProduct) {
    struct Case {
        std::string id;
        std::string url;
        bool excluded;
    };
    // The id must be the product's own name or its tray variant, without regard to case. The link
    // must be the storefront's /l/ path for either slug, also without regard to case; a trailing
    // slash, query or fragment after it still excludes. Longer slugs and other path prefixes stay.
    const Case cases[] = {
        {"TELVANE", "https://telvane.app/x", true},
        {"Telvane-Tray", "https://telvane.app/x", true},
        {"other", "https://telvane.tillpoint.com/l/telvane", true},
        {"other", "https://telvane.tillpoint.com/L/TelVane?ref=banner", true},
        {"other", "https://telvane.tillpoint.com/l/telvane-tray", true},
        {"other", "https://telvane.tillpoint.com/l/telvane/", true},
        {"other", "https://telvane.tillpoint.com/l/telvane#buy", true},
        // Another product whose slug only begins with ours stays.
        {"other", "https://telvane.tillpoint.com/l/telvanecast", false},
        {"other", "https://telvane.tillpoint.com/l/telvane-trayhelper", false},
        {"other", "https://telvane.tillpoint.com/p/telvane", false},
        {"telvanecast", "https://telvane.app/x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PromoFeed::isExcluded(c.id, c.url), c.excluded) << c.id << " " << c.url;
        // decode drops exactly the items that isExcluded names.
        EXPECT_EQ(single(Json{{"id", c.id}, {"name", "n"}, {"url", c.url}}).empty(), c.excluded) << c.url;
    }
}

TEST(PromoFeed, RefusedArtOnlyDropsTheImage) {
    // Art needs an https link on an allowed host with no leading space; a refused image keeps the
    // item but clears its image.
    const char* refused[] = {"http://files.tillpoint.com/a.png", "https://cdn.example.com/a.png",
                             " https://files.tillpoint.com/a.png", "not a url"};
    for (const char* image : refused) {
        Json item = goodItem("a");
        item["image"] = image;
        const auto items = single(item);
        ASSERT_EQ(items.size(), 1u) << image;
        EXPECT_EQ(items[0].image, std::nullopt) << image;
    }
    Json numeric = goodItem("a");
    numeric["image"] = 3;
    EXPECT_EQ(single(numeric).at(0).image, std::nullopt);
    EXPECT_EQ(PromoFeed::artURL("https://telvane.app/art.png"), "https://telvane.app/art.png");
    // The art hosts differ from the link hosts, so a shop subdomain valid as a link is refused as
    // art.
    EXPECT_EQ(PromoFeed::artURL("https://shop.telvane.app/art.png"), std::nullopt);
    EXPECT_EQ(PromoFeed::clickURL(std::nullopt), std::nullopt);
}

TEST(PromoFeed, FirstOfADuplicateIdWinsAndTheListStopsAtSixteen) {
    // The second "a" is dropped and the non-object is skipped, while "A" is distinct. Sixteen kept
    // items are a, A and p0 to p13, so p13 is the last.
    Json elements = Json::array();
    elements.push_back(goodItem("a"));
    Json duplicate = goodItem("a");
    duplicate["name"] = "Second";
    elements.push_back(duplicate);
    elements.push_back("not an object");
    elements.push_back(goodItem("A"));  // ids keep their case
    for (int i = 0; i < 20; ++i) elements.push_back(goodItem("p" + std::to_string(i)));
    const auto items = PromoFeed::decode(feed(elements)).value();
    ASSERT_EQ(items.size(), 16u);
    EXPECT_EQ(items[0].name, "Product a");
    EXPECT_EQ(items[1].id, "A");
    EXPECT_EQ(items[15].id, "p13");
}

TEST(PromoFeed, NormalisesColoursAndPicksCuratedOnesById) {
    struct Case {
        std::optional<std::string> hex;
        std::string id;
        std::string expected;
    };
    // Six hex digits are read with or without a #, trimming spaces and tabs but not a trailing
    // newline, and then upper-cased. Anything else falls back to a curated colour chosen by the
    // item id.
    const Case cases[] = {
        {"#a1b2c3", "x", "#A1B2C3"},      {"a1b2c3", "x", "#A1B2C3"},        {" \t#a1b2c3 ", "x", "#A1B2C3"},
        {"#a1b2c", "abc", "#1E5A6E"},     {"##a1b2c3", "abc", "#1E5A6E"},    {"#a1b2c3\n", "abc", "#1E5A6E"},
        {std::nullopt, "abc", "#1E5A6E"}, {std::nullopt, "demo", "#1F5F4A"}, {"#g1b2c3", "demo", "#1F5F4A"},
    };
    for (const auto& c : cases) EXPECT_EQ(PromoFeed::color(c.hex, c.id), c.expected) << c.hex.value_or("none");

    Json item = goodItem("abc");
    item["color"] = 0xA1B2C3;
    // A colour given as a JSON number is not read; the item gets its id's curated colour.
    EXPECT_EQ(single(item).at(0).color, "#1E5A6E");
    EXPECT_EQ(PromoFeed::rgb("#010203"), (PromoFeed::RGB{1, 2, 3}));
}

TEST(PromoFeed, LuminanceAndInk) {
    struct Case {
        std::string hex;
        double luminance;
        bool dark;
    };
    // The values follow sRGB relative luminance: grey 178 gives 0.4452 and grey 179 gives 0.4508.
    // Dark ink starts between them, and an unparsable colour counts as 0.
    const Case cases[] = {
        {"#FFFFFF", 1, true},       {"#000000", 0, false},     {"zz", 0, false},
        {"#B2B2B2", 0.4452, false}, {"#B3B3B3", 0.4508, true},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(PromoFeed::luminance(c.hex), c.luminance, 5e-5) << c.hex;
        EXPECT_EQ(PromoFeed::wantsDarkInk(c.hex), c.dark) << c.hex;
    }
}

TEST(PromoFeed, Initials) {
    // Letters come from the first two words, and the em space counts as a separator. Upper-casing
    // is full, so ß becomes SS, and a blank name gives "?".
    const std::pair<std::string, std::string> cases[] = {
        {"hello big world", "HB"}, {"x", "X"}, {"   ", "?"}, {"", "?"}, {"\u00e9clair\u2003\u00df", "\u00c9SS"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(PromoFeed::initials(name), expected) << name;
}

TEST(PromoFeed, StalenessAndDue) {
    const Date now{1'000'000};
    struct Case {
        std::optional<double> age;
        bool stale;
    };
    // A missing fetch time, or one a day old or more, is stale. A fetch time up to an hour in the
    // future is tolerated, but one more than an hour ahead is stale.
    const Case cases[] = {{std::nullopt, true}, {0, false},     {86399, false},
                          {86400, true},        {-3600, false}, {-3601, true}};
    for (const auto& c : cases) {
        const auto fetchedAt = c.age ? std::optional(now - *c.age) : std::nullopt;
        EXPECT_EQ(PromoFeed::isStale(fetchedAt, now), c.stale) << c.age.value_or(-1);
    }
    EXPECT_TRUE(PromoFeed::isDue(std::nullopt, std::nullopt, now));
    EXPECT_FALSE(PromoFeed::isDue(now - 10, std::nullopt, now));
    // After failures in a row the wait doubles from five minutes up to a day.
    struct Backoff {
        int failures;
        double wait;
    };
    // The wait is 300 * 2^(failures-1) capped at 86400. Ten failures would give 153600 and so get
    // the cap.
    for (const Backoff c : {Backoff{1, 300}, Backoff{2, 600}, Backoff{3, 1200}, Backoff{9, 76800}, Backoff{10, 86400},
                            Backoff{40, 86400}}) {
        EXPECT_EQ(PromoFeed::retryWait(c.failures), c.wait) << c.failures;
        // Even with no feed at all, a recent failure holds off the next try until its wait has
        // passed.
        EXPECT_FALSE(PromoFeed::isDue(std::nullopt, now - (c.wait - 1), now, c.failures)) << c.failures;
        // Once exactly the wait has passed, a stale feed is due again.
        EXPECT_TRUE(PromoFeed::isDue(now - 90000, now - c.wait, now, c.failures)) << c.failures;
    }
}

TEST(PromoFeed, ArtCaps) {
    // Byte sizes from 1 to 1048576 pass, and so does art up to 4096 pixels on each side; zero is
    // refused.
    EXPECT_FALSE(PromoFeed::acceptsArt(std::int64_t{0}));
    EXPECT_TRUE(PromoFeed::acceptsArt(std::int64_t{1048576}));
    EXPECT_FALSE(PromoFeed::acceptsArt(std::int64_t{1048577}));
    EXPECT_TRUE(PromoFeed::acceptsArt(4096, 4096));
    EXPECT_FALSE(PromoFeed::acceptsArt(4097, 1));
    EXPECT_FALSE(PromoFeed::acceptsArt(0, 10));
}

TEST(PromoFeed, CappedBodyReadsUpToTheCap) {
    constexpr std::size_t cap = 262144;
    using Chunk = std::expected<std::string, PromoFeed::BodyError>;
    // Hands out queued chunks and counts each read. An empty string marks the end of the body.
    struct Source {
        std::deque<Chunk> chunks;
        int reads = 0;
        PromoFeed::BodyChunks reader() {
            return [this]() -> Chunk {
                ++reads;
                if (chunks.empty()) return std::string();
                Chunk next = chunks.front();
                chunks.pop_front();
                return next;
            };
        }
    };
    const auto tooLarge = PromoFeed::BodyError::Kind::dataLengthExceedsMaximum;

    Source declared{{std::string(10, 'x')}};
    // A declared length over the cap fails before any chunk is read.
    const auto early = PromoFeed::cappedBody(declared.reader(), 300000, cap);
    EXPECT_EQ(early.error().kind, tooLarge);
    EXPECT_EQ(declared.reads, 0);

    Source exact{{std::string(cap - 1, 'x'), std::string(1, 'y')}};
    // Reading stops at exactly the cap; a declared length of -1 gives no early check.
    EXPECT_EQ(PromoFeed::cappedBody(exact.reader(), -1, cap).value().size(), cap);

    Source over{{std::string(cap, 'x'), std::string(1, 'y')}};
    // The cap+1-th byte fails the read even though the declared length of 0 passed.
    EXPECT_EQ(PromoFeed::cappedBody(over.reader(), 0, cap).error().kind, tooLarge);

    const PromoFeed::BodyError broken{PromoFeed::BodyError::Kind::read, "connection lost"};
    Source failing{{std::string("ab"), std::unexpected(broken)}};
    // A read error is passed on unchanged, even after data has arrived.
    EXPECT_EQ(PromoFeed::cappedBody(failing.reader(), 4, cap).error(), broken);
}

TEST(PromoFeed, RevalidationAppliesTodaysRules) {
    const PromoItem keep{"a", "A", "", "", "", "https://telvane.app/a", "https://telvane.app/a.png", "#a1b2c3"};
    const PromoItem gone{"b", "B", "", "", "", "https://old.example.com/b", std::nullopt, "#000000"};
    const PromoItem own{"c", "C", "", "", "", "https://telvane.tillpoint.com/l/telvane", std::nullopt, "#000000"};
    const PromoItem repeat{"a", "A again", "", "", "", "https://telvane.app/a", std::nullopt, "#000000"};
    // The disallowed host, the application's own product and the repeated id are all dropped. Only
    // the first item stays, with its colour upper-cased.
    const auto items = PromoFeed::revalidated({keep, gone, own, repeat});
    ASSERT_EQ(items.size(), 1u);
    PromoItem expected = keep;
    expected.color = "#A1B2C3";
    EXPECT_EQ(items[0], expected);
}

TEST(PromoFeed, BuiltInListPassesTheRules) {
    ASSERT_FALSE(PromoFeed::fallback().empty());
    // The built-in list must come back unchanged, so it already meets today's rules.
    EXPECT_EQ(PromoFeed::revalidated(PromoFeed::fallback()), PromoFeed::fallback());
}
