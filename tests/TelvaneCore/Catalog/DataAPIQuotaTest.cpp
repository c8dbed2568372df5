/*
 * Checks the quota ledger, which counts units and calls per Pacific calendar day. Searches are
 * counted apart from the shared unit pool, and live batches stop at a daily ceiling. Marks for an
 * exhausted pool or search last until the next Pacific midnight. A minimum interval between
 * searches is kept, and the check-and-record step is atomic across threads. Further tests cover
 * day boundaries across daylight-saving changes, the reset countdown and settings text, and how
 * QuotaStore saves and loads the ledger. Instants are built in UTC, with pacificDaylight adding
 * seven hours for days in daylight time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::TempDir;

namespace {

// 2026-10-01 is in Pacific daylight time (UTC−7).
Date pacificDaylight(int day, int hour, int minute = 0, int second = 0) {
    // Adding 7 turns a Pacific daylight hour into UTC, so hour 23 becomes hour 30; the tests rely
    // on fromCivilUTC carrying that into the next day.
    return fromCivilUTC(2026, 10, day, hour + 7, minute, second);
}

const Date dataAPIQuotaTenAM = pacificDaylight(1, 10);

// Builds a ledger with no per-call counts, for tests that only care about the day and the unit
// total.
DataAPILedger ledgerOf(std::string day, std::int64_t units) { return DataAPILedger{std::move(day), units, {}}; }

}  // namespace

// A search costs 100 units but does not draw on the shared pool; videos and channels cost one unit
// each. Parsing from text is case-sensitive, and allCases returns the calls in declaration order.
TEST(DataAPIQuota, CallKinds) {
    EXPECT_EQ(unitsOf(DataAPICall::search), 100);
    EXPECT_EQ(unitsOf(DataAPICall::videos), 1);
    EXPECT_EQ(unitsOf(DataAPICall::channels), 1);
    EXPECT_FALSE(drawsSharedPool(DataAPICall::search));
    EXPECT_TRUE(drawsSharedPool(DataAPICall::videos));
    EXPECT_EQ(enumFromText<DataAPICall>("channels"), DataAPICall::channels);
    EXPECT_FALSE(enumFromText<DataAPICall>("Search"));
    EXPECT_EQ(allCases<DataAPICall>(), (std::array{DataAPICall::search, DataAPICall::videos, DataAPICall::channels}));
}

// A recorded search adds no pool units but still counts as one search call.
TEST(DataAPIQuota, RecordsSearchesApartFromThePool) {
    DataAPIQuota quota(1800, std::nullopt);
    quota.record(DataAPICall::search, dataAPIQuotaTenAM);
    EXPECT_EQ(quota.unitsToday(dataAPIQuotaTenAM), 0);
    EXPECT_EQ(quota.callsToday(DataAPICall::search, dataAPIQuotaTenAM), 1);
    quota.record(DataAPICall::videos, dataAPIQuotaTenAM);
    quota.record(DataAPICall::videos, dataAPIQuotaTenAM);
    EXPECT_EQ(quota.unitsToday(dataAPIQuotaTenAM), 2);
    EXPECT_EQ(quota.callsToday(DataAPICall::videos, dataAPIQuotaTenAM), 2);
    EXPECT_EQ(quota.callsToday(DataAPICall::channels, dataAPIQuotaTenAM), 0);
    // The ledger's calls map is keyed by call name, and a call that was never made has no entry
    // rather than an entry of zero.
    EXPECT_EQ(quota.ledger(dataAPIQuotaTenAM), (DataAPILedger{"2026-10-01", 2, {{"search", 1}, {"videos", 2}}}));
}

// A live batch is allowed below 9000 units and refused at 9000 or more; units recorded on an
// earlier day do not count against today.
TEST(DataAPIQuota, LiveBatchesStopAtTheCeiling) {
    struct Case {
        DataAPILedger ledger;
        bool allowed;
    };
    const Case cases[] = {
        {ledgerOf("2026-10-01", 8999), true},
        {ledgerOf("2026-10-01", 9000), false},
        {ledgerOf("2026-09-30", 9500), true},  // yesterday's spending
    };
    for (const auto& c : cases) {
        DataAPIQuota quota(1800, c.ledger);
        EXPECT_EQ(quota.allowsLiveBatch(dataAPIQuotaTenAM), c.allowed) << c.ledger.day << " " << c.ledger.units;
    }
    // The check leaves yesterday's ledger as it is.
    DataAPIQuota yesterday(1800, ledgerOf("2026-09-30", 9500));
    EXPECT_TRUE(yesterday.allowsLiveBatch(dataAPIQuotaTenAM));
    // Read at the last second of that earlier day, the ledger is unchanged, so checking a batch
    // did not roll the stale ledger over to today.
    EXPECT_EQ(yesterday.ledger(pacificDaylight(1, 0) - 1), ledgerOf("2026-09-30", 9500));
}

// An exhausted pool stays refused through the last second of the day and opens exactly at the next
// Pacific midnight.
TEST(DataAPIQuota, RefusedPoolHoldsUntilPacificMidnight) {
    DataAPIQuota quota(1800, std::nullopt);
    quota.markPoolExhausted(pacificDaylight(1, 23, 59));
    EXPECT_FALSE(quota.allowsLiveBatch(pacificDaylight(1, 23, 59, 59)));
    EXPECT_TRUE(quota.allowsLiveBatch(pacificDaylight(2, 0)));
}

// A search mark blocks allowSearch, beginSearch and beginEnumeration alike, and it clears when the
// Pacific day changes.
TEST(DataAPIQuota, RefusedSearchHoldsForTheRestOfThePacificDay) {
    DataAPIQuota quota(1800, std::nullopt);
    quota.markSearchExhausted(dataAPIQuotaTenAM);
    const Date lateEvening = pacificDaylight(1, 23, 59, 59);
    EXPECT_TRUE(quota.isSearchExhausted(lateEvening));
    EXPECT_FALSE(quota.allowSearch(lateEvening));
    EXPECT_FALSE(quota.beginSearch(lateEvening));
    EXPECT_FALSE(quota.beginEnumeration(lateEvening));
    const Date nextDay = pacificDaylight(2, 0);
    EXPECT_FALSE(quota.isSearchExhausted(nextDay));
    EXPECT_TRUE(quota.beginEnumeration(nextDay));
}

// With an 1800-second interval, a search that begins at t refuses others until t + 1800; a time
// before t is also refused, so a clock that moves backward cannot reopen searching.
TEST(DataAPIQuota, SearchesKeepTheirInterval) {
    DataAPIQuota quota(1800, std::nullopt);
    EXPECT_TRUE(quota.beginSearch(dataAPIQuotaTenAM));
    EXPECT_FALSE(quota.allowSearch(dataAPIQuotaTenAM + 1799));
    // A refused begin records nothing, so it does not push the next allowed time back.
    EXPECT_FALSE(quota.beginSearch(dataAPIQuotaTenAM + 1799));  // records nothing
    EXPECT_FALSE(quota.beginSearch(dataAPIQuotaTenAM - 1));     // the clock went back
    EXPECT_TRUE(quota.allowSearch(dataAPIQuotaTenAM + 1800));
    EXPECT_TRUE(quota.beginSearch(dataAPIQuotaTenAM + 1800));

    // Beginning an enumeration is not held by the interval, but it does start one: a search 600
    // seconds later is refused.
    DataAPIQuota enumerating(1800, std::nullopt);
    EXPECT_TRUE(enumerating.beginEnumeration(dataAPIQuotaTenAM));
    EXPECT_TRUE(enumerating.beginEnumeration(dataAPIQuotaTenAM + 1));  // no interval of its own
    EXPECT_FALSE(enumerating.beginSearch(dataAPIQuotaTenAM + 600));
}

// 16 threads try 20 times each at the same instant; exactly one grant out of 320 attempts shows
// that check and record happen as one step.
TEST(DataAPIQuota, OnlyOneOfManyConcurrentSearchesGoesAhead) {
    DataAPIQuota quota(1800, std::nullopt);
    std::atomic<int> granted = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 16; ++i) {
        threads.emplace_back([&] {
            for (int k = 0; k < 20; ++k) {
                if (quota.beginSearch(dataAPIQuotaTenAM)) ++granted;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(granted.load(), 1);
}

// A ledger from an earlier day reads as an empty ledger for today, and its calls map is dropped.
TEST(DataAPIQuota, OldLedgerRollsToAnEmptyDay) {
    DataAPIQuota quota(1800, DataAPILedger{"2020-01-01", 50, {{"videos", 50}}});
    EXPECT_EQ(quota.unitsToday(dataAPIQuotaTenAM), 0);
    EXPECT_EQ(quota.ledger(dataAPIQuotaTenAM), ledgerOf("2026-10-01", 0));
}

// 2026: clocks go forward on 8 March and back on 1 November in Los Angeles.
TEST(DataAPIQuota, PacificDayRollsAtMidnightAcrossDaylightSavingChanges) {
    // Each case records one videos call at each of two instants, so two units means both fall on
    // the same Pacific day and one unit means midnight lay between them.
    struct Case {
        const char* why;
        Date first;
        Date second;
        bool sameDay;
    };
    // The day clocks go forward has 23 hours and the day they go back has 25, so midnight's UTC
    // hour moves by one across each change.
    const Case cases[] = {
        {"spring, last second of 8 March (PDT)", fromCivilUTC(2026, 3, 8, 8), fromCivilUTC(2026, 3, 9, 6, 59, 59),
         true},
        {"spring, midnight of 9 March (PDT)", fromCivilUTC(2026, 3, 9, 6, 59, 59), fromCivilUTC(2026, 3, 9, 7), false},
        {"spring, midnight of 8 March (PST)", fromCivilUTC(2026, 3, 8, 7, 59, 59), fromCivilUTC(2026, 3, 8, 8), false},
        {"autumn, last second of 1 November (PST)", fromCivilUTC(2026, 11, 1, 7), fromCivilUTC(2026, 11, 2, 7, 59, 59),
         true},
        {"autumn, midnight of 2 November (PST)", fromCivilUTC(2026, 11, 2, 7, 59, 59), fromCivilUTC(2026, 11, 2, 8),
         false},
        {"autumn, midnight of 1 November (PDT)", fromCivilUTC(2026, 11, 1, 6, 59, 59), fromCivilUTC(2026, 11, 1, 7),
         false},
    };
    for (const auto& c : cases) {
        DataAPIQuota quota(1800, std::nullopt);
        quota.record(DataAPICall::videos, c.first);
        quota.record(DataAPICall::videos, c.second);
        EXPECT_EQ(quota.unitsToday(c.second), c.sameDay ? 2 : 1) << c.why;
    }
    // pacificDay gives the Pacific local date in year-month-day form, not the UTC date.
    EXPECT_EQ(DataAPIQuota::pacificDay(fromCivilUTC(2026, 3, 9, 6, 59, 59)), "2026-03-08");
    EXPECT_EQ(DataAPIQuota::pacificDay(fromCivilUTC(2026, 11, 2, 8)), "2026-11-02");
}

// resetsAt returns the next Pacific midnight strictly after now, so an instant exactly at midnight
// gets the one a day later.
TEST(DataAPIQuota, ResetsAtTheNextPacificMidnight) {
    struct Case {
        Date now;
        Date midnight;
        double dayLength;
    };
    // Measured from the start of that day, midnight lies 23, 25 or 24 hours away, depending on
    // whether the day contains a clock change.
    const Case cases[] = {
        {fromCivilUTC(2026, 3, 8, 19), fromCivilUTC(2026, 3, 9, 7), 23 * 3600.0},    // spring change
        {fromCivilUTC(2026, 11, 1, 20), fromCivilUTC(2026, 11, 2, 8), 25 * 3600.0},  // autumn change
        {dataAPIQuotaTenAM, pacificDaylight(2, 0), 24 * 3600.0},
        {pacificDaylight(2, 0), pacificDaylight(3, 0), 24 * 3600.0},  // exactly at midnight: the next one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataAPIQuota::resetsAt(c.now), c.midnight);
        EXPECT_EQ(c.midnight - *DataAPIQuota::pacificCalendar().startOfDay(c.now), c.dayLength);
    }
}

// Only network errors count as quota errors: those with 403, 429 or the word quota in any case. A
// parse error whose text says HTTP 403 does not count.
TEST(DataAPIQuota, QuotaErrors) {
    struct Case {
        TelvaneError error;
        bool quota;
    };
    const Case cases[] = {
        {TelvaneError::network("HTTP 403 forbidden"), true},
        {TelvaneError::network("HTTP 429 too many requests"), true},
        {TelvaneError::network("Daily Limit: QUOTA exceeded"), true},
        {TelvaneError::network("HTTP 500 backend error"), false},
        {TelvaneError::parse("HTTP 403"), false},
        {TelvaneError::missingVideo(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(DataAPIQuota::isSearchQuotaError(c.error), c.quota) << c.error.text;
}

// Under 60 seconds, a negative value and NaN all read "under a minute". Larger values are
// truncated to whole minutes, so 3599 gives 59m and 3659 gives 1h, and a minute part of zero is
// left out.
TEST(DataAPIQuotaFormat, ResetsIn) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {59.9, "under a minute"},
        {60, "1m"},
        {3599, "59m"},
        {3600, "1h"},
        {3659, "1h"},
        {3660, "1h 1m"},
        {-5, "under a minute"},
        {std::nan(""), "under a minute"},
    };
    for (const auto& c : cases) EXPECT_EQ(DataAPIQuotaFormat::resetsIn(c.seconds), c.text) << c.seconds;
}

// Numbers use thousands separators against limits of 10,000 units and 100 searches. "search" is
// singular only at a count of one, and with no key the counts are not shown.
TEST(DataAPIQuotaFormat, SettingsLine) {
    EXPECT_EQ(DataAPIQuotaFormat::settingsLine(1234, 3, 5 * 3600 + 12 * 60, true),
              "YouTube API today: 1,234 / 10,000 units · 3 / 100 searches · resets in 5h 12m");
    EXPECT_EQ(DataAPIQuotaFormat::settingsLine(0, 1, 30, true),
              "YouTube API today: 0 / 10,000 units · 1 / 100 search · resets in under a minute");
    EXPECT_EQ(DataAPIQuotaFormat::settingsLine(0, 0, 60, true),
              "YouTube API today: 0 / 10,000 units · 0 / 100 searches · resets in 1m");
    EXPECT_EQ(DataAPIQuotaFormat::settingsLine(5, 5, 60, false), "YouTube API today: no key set — polling is free");

    // One search plus one channels call gives one pool unit, because the search stays out of the
    // pool; from 18:48 the reset is 5h 12m away.
    DataAPIQuota quota(1800, std::nullopt);
    quota.record(DataAPICall::search, dataAPIQuotaTenAM);
    quota.record(DataAPICall::channels, dataAPIQuotaTenAM);
    EXPECT_EQ(quota.settingsLine(true, pacificDaylight(1, 18, 48)),
              "YouTube API today: 1 / 10,000 units · 1 / 100 search · resets in 5h 12m");
}

// The store writes quota.json in the state directory, and loading a missing file gives nothing.
TEST(QuotaStore, SavesCompactSortedAndLoadsBack) {
    TempDir dir;
    const QuotaStore store(StateDirectory{dir.path()});
    EXPECT_EQ(store.fileURL, dir / "quota.json");
    EXPECT_FALSE(store.load());

    const DataAPILedger ledger{"2026-10-01", 2, {{"videos", 2}, {"search", 1}}};
    ASSERT_TRUE(store.save(ledger).has_value());
    // Saved JSON is compact, with keys sorted at every level, including the calls map.
    EXPECT_EQ(test::readFile(store.fileURL), R"({"calls":{"search":1,"videos":2},"day":"2026-10-01","units":2})");
    EXPECT_EQ(store.load(), ledger);

    const DataAPILedger later{"2026-10-02", 0, {}};
    // A deferred save only queues the write, so the shared queue must be flushed before the file
    // is read.
    store.saveDeferred(later);
    FileWriteQueue::shared().flush();
    EXPECT_EQ(test::readFile(store.fileURL), R"({"calls":{},"day":"2026-10-02","units":0})");
}

// A file that is not an object, lacks a field or holds a field of the wrong type loads as nothing.
TEST(QuotaStore, UnusableFileLoadsAsNothingAndStays) {
    TempDir dir;
    const QuotaStore store(dir / "quota.json");
    const std::string files[] = {
        "",
        "not json",
        "[]",
        R"({"day":"2026-10-01","units":2})",
        R"({"calls":{},"units":2})",
        R"({"calls":{},"day":"2026-10-01"})",
        R"({"calls":{},"day":"2026-10-01","units":"2"})",
        R"({"calls":{"videos":"x"},"day":"2026-10-01","units":2})",
        R"({"calls":[],"day":"2026-10-01","units":2})",
        R"({"calls":{},"day":null,"units":2})",
    };
    for (const auto& bytes : files) {
        test::writeFile(store.fileURL, bytes);
        EXPECT_FALSE(store.load()) << bytes;
        // A failed load leaves the file's bytes exactly as they were.
        EXPECT_EQ(test::readFile(store.fileURL), bytes);
    }
}
