/*
 * Tests ChannelAvatars, which keeps one picture per channel id in a folder, named by image kind.
 * It grants refresh claims so a channel is refreshed at most once in seven days. A caller asks
 * claimRefresh() with the current time, then calls store() with a URL, that time and a fetch
 * closure. store() writes the bytes under the kind it detects, removes a file of another kind and
 * sets the file time. fileURL() finds the file to show; the default folder, media URL screening
 * and concurrent claims are also covered.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "TelvaneCore/Roster/ChannelAvatars.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::TempDir;
using telvane::test::writeFile;

namespace {

// Has the shape ChannelAvatars accepts as a channel id, unlike the handle text in the rejection
// test.
const std::string kId = "UCabcdefghijklmnopqrstuv";
const Date kNow = fromCivilUTC(2026, 12, 12, 12);
// Leading bytes that imageKind() reads as png, and below as jpg; the rest is filler.
const std::string png = "\x89PNG\r\n\x1a\n-png-bytes";
const std::string jpg = "\xFF\xD8\xFF\xE0-jpeg-bytes";

// File modification time in whole seconds, compared with the times passed to store().
Date mtime(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return Date::fromUnix(static_cast<double>(st.st_mtim.tv_sec));
}

// Sets only the modification time and leaves the access time alone, so claims see a file of a
// chosen age.
void touch(const fs::path& p, Date when) {
    timespec t[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(when.unixSeconds()), 0}};
    ::utimensat(AT_FDCWD, p.c_str(), t, 0);
}

// Ignores the URL and returns the given bytes, counting calls when a counter is passed.
ChannelAvatars::Fetch returning(std::string bytes, int* calls = nullptr) {
    return [bytes, calls](const std::string&) -> Result<std::string> {
        if (calls) ++*calls;
        return bytes;
    };
}

}  // namespace

TEST(ChannelAvatars, RejectsTextThatIsNotAChannelId) {
    TempDir dir;
    ChannelAvatars avatars(dir.path());
    int calls = 0;
    // Text that is not a channel id gets no file and no claim, and store() returns before calling
    // fetch.
    EXPECT_FALSE(avatars.fileURL("somehandle"));
    EXPECT_FALSE(avatars.claimRefresh("somehandle", kNow));
    avatars.store("somehandle", "https://yt3.ggpht.com/x", kNow, returning(png, &calls));
    EXPECT_EQ(calls, 0);
}

TEST(ChannelAvatars, PrefersJpgThenPngThenWebp) {
    TempDir dir;
    ChannelAvatars avatars(dir.path());
    writeFile(dir / (kId + ".png"), png);
    writeFile(dir / (kId + ".webp"), "x");
    // png wins over webp; once a jpg exists it wins over both.
    EXPECT_EQ(avatars.fileURL(kId), dir / (kId + ".png"));
    writeFile(dir / (kId + ".jpg"), jpg);
    EXPECT_EQ(avatars.fileURL(kId), dir / (kId + ".jpg"));
}

TEST(ChannelAvatars, ClaimsFollowFileAgeAndEarlierClaims) {
    struct Case {
        const char* name;
        std::optional<double> fileAge;  // seconds before now; negative: in the future
        bool granted;
    };
    // A file six days old refuses the claim, while an older file or one dated in the future allows
    // it.
    const Case cases[] = {
        {"no file", std::nullopt, true},
        {"six days", 6 * 86400.0, false},
        {"eight days", 8 * 86400.0, true},
        {"future", -3600.0, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ChannelAvatars avatars(dir.path());
        if (c.fileAge) {
            writeFile(dir / (kId + ".jpg"), jpg);
            touch(dir / (kId + ".jpg"), kNow - *c.fileAge);
        }
        EXPECT_EQ(avatars.claimRefresh(kId, kNow), c.granted) << c.name;
    }
    TempDir dir;
    ChannelAvatars avatars(dir.path());
    EXPECT_TRUE(avatars.claimRefresh(kId, kNow));
    // A granted claim alone blocks others for under seven days; at exactly seven days a claim is
    // granted again.
    EXPECT_FALSE(avatars.claimRefresh(kId, kNow + 6 * 86400.0));  // even with no file written
    EXPECT_TRUE(avatars.claimRefresh(kId, kNow + 7 * 86400.0));
    EXPECT_TRUE(avatars.claimRefresh(kId, kNow - 60));  // a claim in the future never blocks
}

TEST(ChannelAvatars, StoresByKindAndReplacesAnOldKind) {
    TempDir dir;
    ChannelAvatars avatars(dir.path() / "nested" / "avatars");
    avatars.store(kId, "https://yt3.ggpht.com/a", kNow, returning(png));
    const fs::path pngFile = dir / "nested" / "avatars" / (kId + ".png");
    EXPECT_EQ(readFile(pngFile), png);
    // The file time is the now passed to store(), not the real clock.
    EXPECT_EQ(mtime(pngFile), kNow);
    avatars.store(kId, "https://yt3.ggpht.com/a", kNow + 10, returning(jpg));
    // The later jpg replaces the png, so one file is left in the folder.
    EXPECT_FALSE(fs::exists(pngFile));
    EXPECT_EQ(avatars.fileURL(kId), dir / "nested" / "avatars" / (kId + ".jpg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "nested" / "avatars"), fs::directory_iterator()), 1);
}

TEST(ChannelAvatars, FailuresKeepTheOldPictureFresh) {
    struct Case {
        const char* name;
        ChannelAvatars::Fetch fetch;
    };
    const Case cases[] = {
        {"gif", returning("GIF89a....")},
        {"fetch failed", [](const std::string&) -> Result<std::string> { return failure("HTTP 404"); }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ChannelAvatars avatars(dir.path());
        writeFile(dir / (kId + ".png"), png);
        touch(dir / (kId + ".png"), kNow - 30 * 86400.0);
        LogCapture capture;
        avatars.store(kId, "https://yt3.ggpht.com/a", kNow, c.fetch);
        EXPECT_EQ(readFile(dir / (kId + ".png")), png) << c.name;
        // The old picture stays but its time becomes now, so by the age rule it counts as fresh
        // again.
        EXPECT_EQ(mtime(dir / (kId + ".png")), kNow) << c.name;
        const auto logs = capture.messages("catalog");
        ASSERT_EQ(logs.size(), 1u) << c.name;
        // Exactly one line is logged under "catalog", and it starts with the id and the
        // not-refreshed prefix.
        EXPECT_TRUE(logs[0].starts_with("avatar: " + kId + " not refreshed — ")) << logs[0];
    }
}

TEST(ChannelAvatars, ImageKinds) {
    EXPECT_EQ(ChannelAvatars::imageKind(jpg), "jpg");
    EXPECT_EQ(ChannelAvatars::imageKind(png), "png");
    // The literals hold NUL bytes, so lengths are given explicitly. A webp needs 12 bytes with its
    // marker at offset 8; 11 bytes are too short.
    EXPECT_EQ(ChannelAvatars::imageKind(std::string_view("RIFF\x10\0\0\0WEBPVP8 ", 16)), "webp");
    EXPECT_EQ(ChannelAvatars::imageKind(std::string_view("RIFF\x10\0\0\0WEBP", 12)), "webp");
    EXPECT_EQ(ChannelAvatars::imageKind(std::string_view("RIFF\x10\0\0\0WEB", 11)), std::nullopt);
    // Two bytes are too few for jpg, and empty input has no kind.
    EXPECT_EQ(ChannelAvatars::imageKind("\xFF\xD8"), std::nullopt);
    EXPECT_EQ(ChannelAvatars::imageKind(""), std::nullopt);
}

TEST(ChannelAvatars, DefaultFolderIsInTheUserCaches) {
    test::ScopedEnv cache("XDG_CACHE_HOME", "/var/cache-test");
    // The folder is Telvane/avatars under the XDG_CACHE_HOME path; without that variable it falls
    // back to .cache under HOME.
    EXPECT_EQ(ChannelAvatars::defaultDirectory(), fs::path("/var/cache-test/Telvane/avatars"));
    test::ScopedEnv none("XDG_CACHE_HOME", std::nullopt);
    test::ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(ChannelAvatars::defaultDirectory(), fs::path("/home/someone/.cache/Telvane/avatars"));
}

TEST(YouTubeURL, SanitizeMediaURL) {
    const std::pair<const char*, bool> cases[] = {
        {"https://i.ytimg.com/vi/abc/hq.jpg", true},
        {"https://i3.ytimg.com/vi/abc/hqdefault.jpg", true},
        {"https://yt3.ggpht.com/x=s88", true},
        {"HTTPS://YT3.GGPHT.COM/x", true},
        {"https://www.youtube.com/img.png", true},
        {"https://anything.youtube.com/x", true},
        {"http://i.ytimg.com/vi/abc/hq.jpg", false},
        {"https://evil.com/x.jpg", false},
        {"https://notyoutube.com/x.jpg", false},
        {"https://youtube.com.evil.com/x", false},
        {"//i.ytimg.com/x", false},
        {"not a url", false},
    };
    // Only https links on the accepted media hosts or their subdomains pass, in any letter case.
    // Plain http, scheme-relative links, lookalike hosts and plain text fail.
    for (const auto& [url, ok] : cases) EXPECT_EQ(YouTubeURL::sanitizeMediaURL(url).has_value(), ok) << url;
}

// Pollers on several threads ask for the same channels: each channel is
// claimed once, and every picture lands.
TEST(ChannelAvatars, ThreadsClaimEachChannelOnce) {
    TempDir dir;
    ChannelAvatars avatars(dir.path());
    std::vector<std::string> ids;
    // Eight distinct ids that differ only in the last character.
    for (char c = 'a'; c < 'i'; ++c) ids.push_back("UCabcdefghijklmnopqrstu" + std::string(1, c));
    std::atomic<int> claims = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (const auto& id : ids) {
                if (!avatars.claimRefresh(id, kNow)) continue;
                // Atomic, so the four threads count granted claims without a race.
                ++claims;
                avatars.store(id, "https://yt3.ggpht.com/x", kNow, returning(t % 2 ? png : jpg));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Eight claims in all means each id was claimed by exactly one thread.
    EXPECT_EQ(claims, static_cast<int>(ids.size()));
    // Every claimed id got a file, whichever kind its thread fetched.
    for (const auto& id : ids) EXPECT_TRUE(avatars.fileURL(id).has_value()) << id;
}
