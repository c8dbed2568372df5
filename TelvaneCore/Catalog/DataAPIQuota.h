#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneCore/Support/HabitCalendar.h"
#include "TelvaneCore/Support/Json.h"
#include "TelvaneCore/Support/Result.h"
#include "TelvaneCore/Support/TelvaneError.h"

namespace telvane {

// The kinds of Data API call, by what the site charges for them.
enum class DataAPICall { search, videos, channels };

template <>
struct EnumText<DataAPICall> {
    static constexpr std::array<std::pair<DataAPICall, std::string_view>, 3> names{{
        {DataAPICall::search, "search"},
        {DataAPICall::videos, "videos"},
        {DataAPICall::channels, "channels"},
    }};
};

// Quota units one call costs.
constexpr std::int64_t unitsOf(DataAPICall call) { return call == DataAPICall::search ? 100 : 1; }

// Whether the call counts in the day's shared pool of units. A search has its
// own count and never touches the pool.
constexpr bool drawsSharedPool(DataAPICall call) { return call != DataAPICall::search; }

// What was spent on one Pacific day, as kept in "quota.json".
struct DataAPILedger {
    std::string day;  // "yyyy-MM-dd", Pacific
    std::int64_t units = 0;
    std::map<std::string, std::int64_t> calls;  // by call kind; a kind never called has no key

    // All three keys are required.
    [[nodiscard]] static Decoded<DataAPILedger> fromJSON(const Json& j, DateForm form);
    Json toJSON(DateForm form) const;

    bool operator==(const DataAPILedger&) const = default;
};

// The process's one meter of Data API spending, shared by every request and
// the settings window. The site resets the allowance at Pacific midnight, so
// counts belong to a Pacific day and roll over when it changes.
class DataAPIQuota {
public:
    static constexpr std::int64_t dailyUnitBudget = 10000;
    static constexpr std::int64_t dailySearchCallBudget = 100;
    // Batched live-status checks stop here, leaving room for the key check and
    // the rest of the day.
    static constexpr std::int64_t liveBatchUnitCeiling = 9000;

    // A ledger from another day is taken as it is; the first operation that
    // rolls the day empties it.
    DataAPIQuota(double minimumSearchInterval, std::optional<DataAPILedger> ledger);
    DataAPIQuota(const DataAPIQuota&) = delete;
    DataAPIQuota& operator=(const DataAPIQuota&) = delete;

    double minimumSearchInterval() const;
    void setMinimumSearchInterval(double seconds);

    // "America/Los_Angeles", or UTC−8 without daylight saving where the zone is unknown.
    static const HabitCalendar& pacificCalendar();
    // The Pacific day of the instant, "yyyy-MM-dd".
    static std::string pacificDay(Date date);
    // The next Pacific midnight after `now` (23 or 25 hours after the day's
    // start across a daylight-saving change); `now` when it cannot be worked out.
    static Date resetsAt(Date now);

    // Asks to make one search now; true means go ahead and the attempt is recorded.
    [[nodiscard]] bool beginSearch(Date now);
    // Asks to make one enumeration (a search and a details call). No interval
    // test, but the attempt holds off the next search.
    [[nodiscard]] bool beginEnumeration(Date now);
    // The test of beginSearch, recording nothing.
    bool allowSearch(Date now) const;
    void recordSearchAttempt(Date now);

    // The site refused a search, or a batched check, for quota: refused for the
    // rest of that Pacific day.
    void markSearchExhausted(Date now);
    void markPoolExhausted(Date now);
    bool isSearchExhausted(Date now) const;
    bool allowsLiveBatch(Date now) const;

    // Counts one call the site has charged.
    void record(DataAPICall call, Date now);
    std::int64_t unitsToday(Date now);
    std::int64_t callsToday(DataAPICall call, Date now);
    DataAPILedger ledger(Date now);

    std::string settingsLine(bool hasAPIKey, Date now);

    // A failed call refused for quota or rate: the transport's "HTTP 403 …",
    // "HTTP 429 …" or any network failure that names the quota.
    static bool isSearchQuotaError(const TelvaneError& error);

private:
    void rollDayLocked(Date now);
    bool allowSearchLocked(Date now) const;
    static bool onSameDay(const std::optional<Date>& mark, Date now);

    mutable std::mutex mutex_;
    std::optional<Date> exhaustedAt_;
    std::optional<Date> lastSearchAttempt_;
    std::string ledgerDay_;  // empty until the first roll when built without a ledger
    std::int64_t units_ = 0;
    std::map<std::string, std::int64_t> calls_;
    double minimumSearchInterval_;
    std::optional<Date> poolExhaustedAt_;
};

// "quota.json": one compact object with sorted keys.
class QuotaStore {
public:
    static constexpr std::string_view filename = "quota.json";

    explicit QuotaStore(std::filesystem::path fileURL) : fileURL(std::move(fileURL)) {}
    explicit QuotaStore(const StateDirectory& directory) : QuotaStore(directory.fileURL(filename)) {}

    std::filesystem::path fileURL;

    // Nothing when the file is missing or does not decode; the file is left as it is.
    [[nodiscard]] std::optional<DataAPILedger> load() const;
    // Writes before returning.
    [[nodiscard]] Result<void> save(const DataAPILedger& ledger) const;
    // Returns at once; the write queue skips unchanged bytes.
    void saveDeferred(const DataAPILedger& ledger) const;

    static std::string encode(const DataAPILedger& ledger);
};

// Texts of the quota for the settings window and the diagnostics.
namespace DataAPIQuotaFormat {

inline constexpr std::string_view explanation =
    "Polling is free. A key re-checks live streams in one call a tick (1 unit) and pays for multi-stream discovery "
    "when the free path fails.";

// "YouTube API today: 1,234 / 10,000 units · 3 / 100 searches · resets in 5h 12m".
std::string settingsLine(std::int64_t units, std::int64_t searches, double resetsIn, bool hasAPIKey);

// "under a minute", "59m", "1h", "1h 1m".
std::string resetsIn(double seconds);

}  // namespace DataAPIQuotaFormat

}  // namespace telvane
