/*
 * Pins the stored text of every enum that goes through the shared EnumText tables, case by case
 * and in declaration order. For each case, expectTexts checks allCases order, textOf, enumFromText
 * and the JSON encode and decode, so all five paths agree on one text. Other tests show that
 * reading is exact, refusing other spellings and non-string JSON, and that allCases, textOf and
 * enumFromText can be evaluated at compile time.
 */
#include "TelvaneCore/Support/EnumText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TelvaneCore/Alerts/AlertTypes.h"
#include "TelvaneCore/Catalog/APIKeyCheckMemo.h"
#include "TelvaneCore/Catalog/APIKeyStatus.h"
#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Catalog/LiveStatusBatch.h"
#include "TelvaneCore/Catalog/URLSession.h"
#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Chat/ChatView.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Model/ScheduleOutcome.h"
#include "TelvaneCore/Model/ScreenCorner.h"
#include "TelvaneCore/Model/WaitingRoom.h"
#include "TelvaneCore/Model/WatchHistory.h"
#include "TelvaneCore/Player/LiveRejoinMode.h"
#include "TelvaneCore/Polling/ScheduleWake.h"
#include "TelvaneCore/Settings/SettingsPane.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneCore/Tray/Appearance.h"

namespace telvane {
namespace {

// Every case's text, in declaration order. These texts are on disk: a change
// here is a change of file format.
template <NamedEnum E>
void expectTexts(const std::vector<std::pair<E, std::string>>& expected) {
    // allCases must list the cases in declaration order, because the expected list is compared
    // position by position.
    const auto cases = allCases<E>();
    // Comparing counts first makes an added or removed case fail here, before the loop indexes
    // past the end of either list.
    ASSERT_EQ(cases.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [value, text] = expected[i];
        // The trace tags every failure below with the text being checked, since one call covers
        // many cases.
        SCOPED_TRACE(text);
        EXPECT_EQ(cases[i], value);
        EXPECT_EQ(textOf(value), text);
        // Reading back the written text, both as plain text and as a JSON string, guarantees a
        // table cannot read a text into a different case than the one that writes it.
        EXPECT_EQ(enumFromText<E>(text), value);
        EXPECT_EQ(encodeJSON(value), Json(text));
        EXPECT_EQ(decodeJSON<E>(Json(text)), value);
    }
}

// Most texts match the case name. The exceptions are texts kept for the file format and must not
// be renamed with the enumerator.
TEST(EnumText, EveryTableTextIsPinned) {
    expectTexts<NotificationScreen>({
        {NotificationScreen::followPointer, "followPointer"},
        {NotificationScreen::largest, "largest"},
        {NotificationScreen::builtIn, "builtIn"},
    });
    expectTexts<UpcomingAlertMode>({
        {UpcomingAlertMode::off, "off"},
        {UpcomingAlertMode::whenScheduled, "whenScheduled"},
        {UpcomingAlertMode::beforeStart, "beforeStart"},
    });
    expectTexts<APIKeyCheckMemo::Verdict>({
        {APIKeyCheckMemo::Verdict::working, "working"},
        {APIKeyCheckMemo::Verdict::invalid, "invalid"},
    });
    expectTexts<APIKeyLocation>({
        {APIKeyLocation::keychain, "keychain"},
        {APIKeyLocation::keyFile, "keyFile"},
        {APIKeyLocation::environment, "environment"},
        {APIKeyLocation::secretsFile, "secretsFile"},
    });
    expectTexts<DataAPICall>({
        {DataAPICall::search, "search"},
        {DataAPICall::videos, "videos"},
        {DataAPICall::channels, "channels"},
    });
    // unknown is an ordinary case with its own text, listed last, so it round-trips like the
    // others.
    expectTexts<URLLoadingError::Code>({
        {URLLoadingError::Code::cancelled, "cancelled"},
        {URLLoadingError::Code::timedOut, "timedOut"},
        {URLLoadingError::Code::cannotFindHost, "cannotFindHost"},
        {URLLoadingError::Code::cannotConnectToHost, "cannotConnectToHost"},
        {URLLoadingError::Code::networkConnectionLost, "networkConnectionLost"},
        {URLLoadingError::Code::secureConnectionFailed, "secureConnectionFailed"},
        {URLLoadingError::Code::badURL, "badURL"},
        {URLLoadingError::Code::badServerResponse, "badServerResponse"},
        {URLLoadingError::Code::tooManyRedirects, "tooManyRedirects"},
        {URLLoadingError::Code::unknown, "unknown"},
    });
    expectTexts<LiveStatusBatch::State>({
        {LiveStatusBatch::State::live, "live"},
        {LiveStatusBatch::State::upcoming, "upcoming"},
        {LiveStatusBatch::State::ended, "ended"},
    });
    expectTexts<YouTubeCatalog::ProbeOutcome::Kind>({
        {YouTubeCatalog::ProbeOutcome::Kind::current, "current"},
        {YouTubeCatalog::ProbeOutcome::Kind::offline, "offline"},
        {YouTubeCatalog::ProbeOutcome::Kind::unusable, "unusable"},
    });
    expectTexts<YouTubeCatalog::FeedEntryVerdict>({
        {YouTubeCatalog::FeedEntryVerdict::membersOnly, "membersOnly"},
        {YouTubeCatalog::FeedEntryVerdict::playable, "playable"},
        {YouTubeCatalog::FeedEntryVerdict::broadcast, "broadcast"},
        {YouTubeCatalog::FeedEntryVerdict::undecided, "undecided"},
    });
    expectTexts<ChatView>({{ChatView::live, "live"}, {ChatView::top, "top"}});
    expectTexts<GroupMode>({
        {GroupMode::liveStreams, "liveStreams"},
        {GroupMode::dailyUploads, "dailyUploads"},
        {GroupMode::shows, "shows"},
        {GroupMode::shorts, "shorts"},
    });
    expectTexts<StreamPhase>({
        {StreamPhase::offline, "offline"},
        {StreamPhase::upcoming, "upcoming"},
        {StreamPhase::live, "live"},
        {StreamPhase::ended, "ended"},
    });
    // noShow is stored all in lower case as noshow.
    expectTexts<ScheduleOutcome>({{ScheduleOutcome::started, "started"}, {ScheduleOutcome::noShow, "noshow"}});
    expectTexts<WaitingRoom::Expiry>({
        {WaitingRoom::Expiry::aged, "aged"},
        {WaitingRoom::Expiry::superseded, "superseded"},
    });
    // shortVideo is stored as short, so renaming the enumerator leaves the file format alone.
    expectTexts<WatchHistory::Kind>({
        {WatchHistory::Kind::upload, "upload"},
        {WatchHistory::Kind::episode, "episode"},
        {WatchHistory::Kind::shortVideo, "short"},
        {WatchHistory::Kind::live, "live"},
        {WatchHistory::Kind::saved, "saved"},
    });
    // The durations are part of the texts, so a new delay needs a new text rather than a changed
    // one.
    expectTexts<LiveRejoinMode>({
        {LiveRejoinMode::off, "off"},
        {LiveRejoinMode::after10s, "after10s"},
        {LiveRejoinMode::after30s, "after30s"},
        {LiveRejoinMode::after60s, "after60s"},
        {LiveRejoinMode::after2m, "after2m"},
        {LiveRejoinMode::after5m, "after5m"},
    });
    expectTexts<ScheduleWake::Phase>({
        {ScheduleWake::Phase::asleep, "asleep"},
        {ScheduleWake::Phase::awake, "awake"},
        {ScheduleWake::Phase::late, "late"},
    });
    expectTexts<ScreenCorner>({
        {ScreenCorner::topLeft, "topLeft"},
        {ScreenCorner::topRight, "topRight"},
        {ScreenCorner::bottomLeft, "bottomLeft"},
        {ScreenCorner::bottomRight, "bottomRight"},
    });
    expectTexts<SettingsPane>({
        {SettingsPane::channels, "channels"},
        {SettingsPane::account, "account"},
        {SettingsPane::alerts, "alerts"},
        {SettingsPane::player, "player"},
        {SettingsPane::saves, "saves"},
        {SettingsPane::appearance, "appearance"},
        {SettingsPane::plugins, "plugins"},
        {SettingsPane::advanced, "advanced"},
        {SettingsPane::about, "about"},
    });
    // The notice level is stored as default. The reader accepts only default, so both directions
    // must move together if this changes.
    expectTexts<LogLevel>({
        {LogLevel::debug, "debug"},
        {LogLevel::info, "info"},
        {LogLevel::notice, "default"},
        {LogLevel::error, "error"},
        {LogLevel::fault, "fault"},
    });
    expectTexts<ColorTheme>({
        {ColorTheme::ember, "ember"},
        {ColorTheme::slate, "slate"},
        {ColorTheme::midnight, "midnight"},
        {ColorTheme::paper, "paper"},
        {ColorTheme::automatic, "automatic"},
    });
    expectTexts<TrayLayout>({
        {TrayLayout::classic, "classic"},
        {TrayLayout::tidy, "tidy"},
        {TrayLayout::quiet, "quiet"},
        {TrayLayout::dense, "dense"},
    });
    expectTexts<PipBarStyle>({{PipBarStyle::classic, "classic"}, {PipBarStyle::clean, "clean"}});
    expectTexts<NameStyle>({
        {NameStyle::asWritten, "asWritten"},
        {NameStyle::titleCase, "titleCase"},
        {NameStyle::uppercase, "uppercase"},
        {NameStyle::lowercase, "lowercase"},
    });
}

// Reading does no case folding or trimming. Empty or unknown text fails, and decodeJSON accepts
// only a JSON string holding an exact text.
TEST(EnumText, ReadsExactTextsOnly) {
    for (const char* text : {"Live", "LIVE", " live", "live ", "", "streaming"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(enumFromText<StreamPhase>(text), std::nullopt);
        EXPECT_FALSE(decodeJSON<StreamPhase>(Json(text)).has_value());
    }
    EXPECT_EQ(enumFromText<ScheduleOutcome>("noShow"), std::nullopt) << "stored in lower case";
    EXPECT_EQ(enumFromText<LogLevel>("notice"), std::nullopt) << "written as the platform's name";
    // Non-string JSON is refused, including an array that holds a valid text and an empty object.
    for (const Json& bad : {Json(0), Json(nullptr), Json(true), Json::array({"live"}), Json::object()}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_FALSE(decodeJSON<StreamPhase>(bad).has_value());
    }
}

// Because these calls sit inside static_assert and constexpr, a change that makes any of them
// runtime-only breaks the build rather than just this test.
TEST(EnumText, CasesNeedNoDefaultValue) {
    constexpr auto corners = allCases<ScreenCorner>();
    static_assert(corners.size() == 4);
    static_assert(corners[3] == ScreenCorner::bottomRight);
    static_assert(textOf(GroupMode::shows) == "shows");
    static_assert(enumFromText<GroupMode>("shorts") == GroupMode::shorts);
    EXPECT_EQ(textOf(corners[0]), "topLeft");
}

}  // namespace
}  // namespace telvane
