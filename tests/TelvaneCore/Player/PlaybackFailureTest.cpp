/*
 * Checks how PlaybackFailureClassifier maps player messages and web load errors to a
 * PlaybackFailure kind or to none. It also checks the user-facing copy and tray hint for each
 * kind. PlaybackSource is checked for how it chooses between the site, a saved local copy and an
 * offline-unavailable state. localPlayback must return the saved copy's path together with
 * whatever staging folder the caller passes on that call.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Player/PlaybackFailureClassifier.h"
#include "TelvaneCore/Player/PlaybackSource.h"

using namespace telvane;
using F = PlaybackFailure;

TEST(PlaybackFailureClassifier, Messages) {
    struct Case {
        Json message;
        std::optional<F> expected;
    };
    // Only numbers and strings classify; objects, arrays, booleans, null and blank strings give
    // none. The number 152, and the text codes 101, 150, 152 and 153 even with a dash and suffix,
    // mean embedding is disabled. 100 means unavailable, while 1520 and 1000 match nothing, so a
    // code must stand alone. An embed code wins over the word unavailable in the same message.
    // Text matching ignores case, and the cookie notice counts as blocked only when it names
    // YouTube.
    const Case cases[] = {
        {"   \n", std::nullopt},
        {Json::object({{"a", 1}}), std::nullopt},
        {Json::array({"bot"}), std::nullopt},
        {true, std::nullopt},
        {nullptr, std::nullopt},
        {152, F::embedDisabled},
        {152.0, F::embedDisabled},
        {1000, std::nullopt},
        {100, F::unavailable},
        {"152 - 4", F::embedDisabled},
        {"152\u20134", F::embedDisabled},
        {" 153 ", F::embedDisabled},
        {"101", F::embedDisabled},
        {"150", F::embedDisabled},
        {"1520", std::nullopt},
        {"100", F::unavailable},
        {"Sign in to confirm you\u2019re not a bot", F::blocked},
        {"Sign in to confirm your age", std::nullopt},
        {"BEFORE YOU CONTINUE TO YOUTUBE", F::blocked},
        {"We use cookies and data to deliver YouTube", F::blocked},
        {"We use cookies and data", std::nullopt},
        {"This video is unavailable. Error code: 152-4", F::embedDisabled},
        {"This video is unavailable", F::unavailable},
        {"Something 152-4 happened", F::embedDisabled},
        {"PRIVATE VIDEO", F::unavailable},
        {"Playback error", F::unavailable},
        {"CONSENT", F::blocked},
        {"bot", F::blocked},
        {"Unavailable", F::unavailable},
        {"ready later", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaybackFailureClassifier::classify(c.message), c.expected) << c.message.dump();
}

// The web engine's error domains and codes as the application hands them over.
TEST(PlaybackFailureClassifier, WebLoadErrors) {
    using D = WebLoadError::Domain;
    struct Case {
        const char* name;
        WebLoadError error;
        std::optional<F> expected;
    };
    // Code −3 is ignored in every domain, and −118 is ignored only when the third field marks the
    // load as stopped. Every other error listed, including an HTTP status, is a network failure.
    const Case cases[] = {
        {"no error domain", {D::none, 0}, std::nullopt},
        {"aborted (navigated elsewhere)", {D::internal, -3}, std::nullopt},
        {"aborted reported in the connection domain", {D::connection, -3}, std::nullopt},
        {"stopped load", {D::connection, -118, true}, std::nullopt},
        {"timed out", {D::connection, -118}, F::network},
        {"connection refused", {D::connection, -102}, F::network},
        {"name not resolved", {D::dns, -105}, F::network},
        {"internet disconnected", {D::internal, -106}, F::network},
        {"certificate", {D::certificate, -202}, F::network},
        {"blocked by client", {D::internal, -20}, F::network},
        {"http status", {D::httpStatusCode, 503}, F::network},
    };
    for (const auto& c : cases) EXPECT_EQ(PlaybackFailureClassifier::classify(c.error), c.expected) << c.name;
}

TEST(PlaybackFailureClassifier, CopyAndHint) {
    // Every kind shares the retry title, has a headline, never mentions Mac and, except for
    // network, offers a watch-on-YouTube action.
    for (const auto kind : allCases<F>()) {
        const auto copy = PlaybackFailureClassifier::copy(kind);
        EXPECT_EQ(copy.retryTitle, "Try again");
        EXPECT_FALSE(copy.headline.empty());
        EXPECT_EQ(copy.headline.find("Mac"), std::string::npos) << textOf(kind);
        EXPECT_EQ(copy.detail.find("Mac"), std::string::npos) << textOf(kind);
        EXPECT_EQ(copy.showsWatchOnYouTube, kind != F::network);
    }
    EXPECT_EQ(PlaybackFailureClassifier::copy(F::decoder).headline, "This computer cannot keep decoding it");
    EXPECT_EQ(PlaybackFailureClassifier::copy(F::network).detail,
              "Your computer cannot reach YouTube right now. Check the internet connection, then try again.");
    EXPECT_EQ(PlaybackFailureClassifier::copy(F::unavailable).watchTitle, "Open on YouTube");
    EXPECT_EQ(PlaybackFailureClassifier::copy(F::blocked).symbol, "hand.raised.fill");
    // A saved copy that cannot play does not say the stream has gone; other failures read the same.
    EXPECT_EQ(PlaybackFailureClassifier::copy(F::unavailable, true).headline, "This saved copy cannot play");
    EXPECT_EQ(PlaybackFailureClassifier::copy(F::decoder, true), PlaybackFailureClassifier::copy(F::decoder));
    EXPECT_EQ(PlaybackFailureClassifier::trayHint(F::blocked),
              "YouTube is blocking this VPN \u2014 try another location");
    EXPECT_EQ(PlaybackFailureClassifier::trayHint(F::network), std::nullopt);
    EXPECT_EQ(PlaybackFailureClassifier::trayHint(std::nullopt), std::nullopt);
    // Enum text matching is exact, so the capitalised Network does not parse.
    EXPECT_EQ(enumFromText<F>("embedDisabled"), F::embedDisabled);
    EXPECT_EQ(enumFromText<F>("Network"), std::nullopt);
}

TEST(PlaybackSource, Choice) {
    using namespace PlaybackSource;
    const LocalCopies saved{{{"abcdef12345", "/home/u/Downloads/a.mp4"}}};
    const LocalCopies none;
    const Local local{"/home/u/Downloads/a.mp4"};
    struct Case {
        const char* name;
        bool live;
        const LocalCopies& copies;
        bool online;
        bool prefersLocal;
        Choice expected;
    };
    // A live stream always plays from the site. Otherwise a saved copy plays when it is preferred
    // or when offline. The site plays when online and the copy is absent or not preferred. Offline
    // without a copy, there is nothing to play.
    const Case cases[] = {
        {"live plays from the site even offline with a copy", true, saved, false, true, YouTube{}},
        {"preferred copy, online", false, saved, true, true, local},
        {"preferred copy, offline", false, saved, false, true, local},
        {"copy not preferred, online", false, saved, true, false, YouTube{}},
        {"copy not preferred, offline", false, saved, false, false, local},
        {"no copy, offline", false, none, false, true, OfflineUnavailable{}},
        {"no copy, online", false, none, true, true, YouTube{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choose("abcdef12345", c.live, c.copies, c.online, c.prefersLocal), c.expected) << c.name;
}

TEST(PlaybackSource, LocalPlaybackStagesInTheFolderGivenEachTime) {
    // The snapshot started two hours before now and ended one hour before. Clearing actualEnd
    // makes it live, and clearing videoId leaves nothing to look up.
    const Date now = Date(800'000'000);
    const LocalCopies saved{{{"abcdef12345", "/media/keep/Clip [abcdef12345].mp4"}}};
    LiveSnapshot ended;
    ended.videoId = "abcdef12345";
    ended.actualStart = now - 7200;
    ended.actualEnd = now - 3600;
    LiveSnapshot live = ended;
    live.actualEnd.reset();
    LiveSnapshot noVideo = ended;
    noVideo.videoId.reset();

    using PlaybackSource::localPlayback;
    // The copy is staged in whichever folder the caller names now, not one fixed at start.
    EXPECT_EQ(localPlayback(ended, now, saved, true, true, "/media/keep"),
              (PipLocalPlayback{"/media/keep/Clip [abcdef12345].mp4", "/media/keep"}));
    EXPECT_EQ(localPlayback(ended, now, saved, true, true, "/home/u/Downloads"),
              (PipLocalPlayback{"/media/keep/Clip [abcdef12345].mp4", "/home/u/Downloads"}));
    // Offline, the copy plays even when it is not preferred, matching choose.
    EXPECT_EQ(localPlayback(ended, now, saved, false, false, "/d")->path, "/media/keep/Clip [abcdef12345].mp4");
    EXPECT_FALSE(localPlayback(ended, now, saved, true, false, "/d")) << "online, copies not preferred";
    EXPECT_FALSE(localPlayback(live, now, saved, false, true, "/d")) << "a live stream plays from the site";
    EXPECT_FALSE(localPlayback(noVideo, now, saved, false, true, "/d"));
    EXPECT_FALSE(localPlayback(ended, now, LocalCopies{}, false, true, "/d")) << "offline without a copy";
}
