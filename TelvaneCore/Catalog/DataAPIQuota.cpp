/*
 * Keeps the Data API's daily ledger of units and per-call counts, keyed by the Pacific day and
 * guarded by one mutex. The ledger rolls over to a new day whenever a reading or a record sees
 * one. Search pacing rests on two marks: the time of the last search attempt and an exhaustion
 * time that holds for the rest of its day. A pool-exhaustion mark and a unit ceiling gate live
 * batches. `QuotaStore` loads and saves the ledger as JSON through the shared write queue, and
 * `DataAPIQuotaFormat` renders the settings line.
 */
#include "TelvaneCore/Catalog/DataAPIQuota.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

// All three fields are required; if any is missing or mistyped, the whole decode fails.
Decoded<DataAPILedger> DataAPILedger::fromJSON(const Json& j, DateForm form) {
    JsonFields f(j, form);
    DataAPILedger ledger;
    ledger.day = f.required<std::string>("day");
    ledger.units = f.required<std::int64_t>("units");
    ledger.calls = f.required<std::map<std::string, std::int64_t>>("calls");
    if (!f) return f.failure();
    return ledger;
}

Json DataAPILedger::toJSON(DateForm form) const {
    return JsonObjectWriter(form).set("day", day).set("units", units).set("calls", calls).take();
}

DataAPIQuota::DataAPIQuota(double minimumSearchInterval, std::optional<DataAPILedger> ledger)
    : minimumSearchInterval_(minimumSearchInterval) {
    // Without a saved ledger the day stays empty, so the first record rolls it over to today.
    if (ledger) {
        ledgerDay_ = std::move(ledger->day);
        units_ = ledger->units;
        calls_ = std::move(ledger->calls);
    }
}

double DataAPIQuota::minimumSearchInterval() const {
    std::lock_guard lock(mutex_);
    return minimumSearchInterval_;
}

void DataAPIQuota::setMinimumSearchInterval(double seconds) {
    std::lock_guard lock(mutex_);
    minimumSearchInterval_ = seconds;
}

const HabitCalendar& DataAPIQuota::pacificCalendar() {
    static const HabitCalendar calendar = HabitCalendar::zoneOrFixedOffset("America/Los_Angeles", -28800);
    return calendar;
}

// Empty when the calendar cannot give the day's text.
std::string DataAPIQuota::pacificDay(Date date) { return pacificCalendar().dayText(date).value_or(""); }

Date DataAPIQuota::resetsAt(Date now) {
    const auto start = pacificCalendar().startOfDay(now);
    if (!start) return now;
    // Falls back to now on failure, which makes the countdown read "under a minute".
    return pacificCalendar().addingDays(*start, 1).value_or(now);
}

bool DataAPIQuota::onSameDay(const std::optional<Date>& mark, Date now) {
    if (!mark) return false;
    const std::string day = pacificDay(*mark);
    // An empty day text never matches, so an unreadable date never counts as today.
    return !day.empty() && day == pacificDay(now);
}

// Must run under the lock before any read or write of the counts. A new day clears both units and
// calls.
void DataAPIQuota::rollDayLocked(Date now) {
    std::string today = pacificDay(now);
    if (today == ledgerDay_) return;
    ledgerDay_ = std::move(today);
    units_ = 0;
    calls_.clear();
}

bool DataAPIQuota::allowSearchLocked(Date now) const {
    if (onSameDay(exhaustedAt_, now)) return false;
    // A last attempt that lies after now (the clock went back) refuses too.
    if (lastSearchAttempt_ && !(now - *lastSearchAttempt_ >= minimumSearchInterval_)) return false;
    return true;
}

// The check and the stamp share one lock, so two threads cannot both pass.
bool DataAPIQuota::beginSearch(Date now) {
    std::lock_guard lock(mutex_);
    if (!allowSearchLocked(now)) return false;
    lastSearchAttempt_ = now;
    return true;
}

bool DataAPIQuota::beginEnumeration(Date now) {
    std::lock_guard lock(mutex_);
    if (onSameDay(exhaustedAt_, now)) return false;
    lastSearchAttempt_ = now;
    return true;
}

bool DataAPIQuota::allowSearch(Date now) const {
    std::lock_guard lock(mutex_);
    return allowSearchLocked(now);
}

void DataAPIQuota::recordSearchAttempt(Date now) {
    std::lock_guard lock(mutex_);
    lastSearchAttempt_ = now;
}

void DataAPIQuota::markSearchExhausted(Date now) {
    std::lock_guard lock(mutex_);
    exhaustedAt_ = now;
}

void DataAPIQuota::markPoolExhausted(Date now) {
    std::lock_guard lock(mutex_);
    poolExhaustedAt_ = now;
}

bool DataAPIQuota::isSearchExhausted(Date now) const {
    std::lock_guard lock(mutex_);
    return onSameDay(exhaustedAt_, now);
}

bool DataAPIQuota::allowsLiveBatch(Date now) const {
    std::lock_guard lock(mutex_);
    if (onSameDay(poolExhaustedAt_, now)) return false;
    // A ledger of another day means nothing was spent today; it is not rolled here.
    if (pacificDay(now) == ledgerDay_) return units_ < liveBatchUnitCeiling;
    return true;
}

void DataAPIQuota::record(DataAPICall call, Date now) {
    std::lock_guard lock(mutex_);
    rollDayLocked(now);
    // Only calls that draw on the shared pool add units; every call is counted by name.
    if (drawsSharedPool(call)) units_ += unitsOf(call);
    calls_[std::string(textOf(call))] += 1;
}

std::int64_t DataAPIQuota::unitsToday(Date now) {
    std::lock_guard lock(mutex_);
    rollDayLocked(now);
    return units_;
}

std::int64_t DataAPIQuota::callsToday(DataAPICall call, Date now) {
    std::lock_guard lock(mutex_);
    rollDayLocked(now);
    const auto it = calls_.find(std::string(textOf(call)));
    return it == calls_.end() ? 0 : it->second;
}

DataAPILedger DataAPIQuota::ledger(Date now) {
    std::lock_guard lock(mutex_);
    rollDayLocked(now);
    return DataAPILedger{ledgerDay_, units_, calls_};
}

std::string DataAPIQuota::settingsLine(bool hasAPIKey, Date now) {
    std::int64_t units = 0;
    std::int64_t searches = 0;
    {
        // One lock for both figures, so they never straddle a concurrent record.
        std::lock_guard lock(mutex_);
        rollDayLocked(now);
        units = units_;
        const auto it = calls_.find(std::string(textOf(DataAPICall::search)));
        searches = it == calls_.end() ? 0 : it->second;
    }
    // The countdown is the time left until the next Pacific midnight.
    return DataAPIQuotaFormat::settingsLine(units, searches, resetsAt(now) - now, hasAPIKey);
}

bool DataAPIQuota::isSearchQuotaError(const TelvaneError& error) {
    if (error.kind != TelvaneError::Kind::network) return false;
    const std::string lowered = text::lowercased(error.text);
    // Matches substrings, so any network error whose text holds "403" counts here.
    return lowered.contains("429") || lowered.contains("403") || lowered.contains("quota");
}

std::optional<DataAPILedger> QuotaStore::load() const {
    auto bytes = readCacheFile(fileURL);
    // A missing or unreadable file, bad JSON or an undecodable ledger all give nothing.
    if (!bytes || !*bytes) return std::nullopt;
    auto json = parseJSON(**bytes);
    if (!json) return std::nullopt;
    auto ledger = decodeJSON<DataAPILedger>(*json);
    if (!ledger) return std::nullopt;
    return std::move(*ledger);
}

std::string QuotaStore::encode(const DataAPILedger& ledger) { return dumpCompact(encodeJSON(ledger)); }

Result<void> QuotaStore::save(const DataAPILedger& ledger) const {
    return FileWriteQueue::shared().writeNow(encode(ledger), fileURL);
}

void QuotaStore::saveDeferred(const DataAPILedger& ledger) const {
    // The lambda holds its own copy of the ledger and encodes it only when the queue runs.
    FileWriteQueue::shared().write(fileURL, [ledger]() -> Result<std::string> { return encode(ledger); });
}

namespace DataAPIQuotaFormat {

std::string settingsLine(std::int64_t units, std::int64_t searches, double resetsInSeconds, bool hasAPIKey) {
    if (!hasAPIKey) return "YouTube API today: no key set — polling is free";
    // The word "search" stays singular only when exactly 1 search was made.
    return fmt::format("YouTube API today: {} / {} units · {} / {} {} · resets in {}", text::groupedDigits(units),
                       text::groupedDigits(DataAPIQuota::dailyUnitBudget), searches,
                       text::groupedDigits(DataAPIQuota::dailySearchCallBudget), searches == 1 ? "search" : "searches",
                       resetsIn(resetsInSeconds));
}

std::string resetsIn(double seconds) {
    const double floored = std::floor(seconds);
    // Also catches NaN; the upper clamp keeps the conversion defined.
    if (!(floored >= 60)) return "under a minute";
    const auto s = static_cast<std::int64_t>(std::min(floored, 1e15));
    // 3599 gives "59m", 3660 gives "1h 1m", and 7230 (remainder 30, under 60) gives "2h".
    if (s < 3600) return fmt::format("{}m", s / 60);
    if (s % 3600 >= 60) return fmt::format("{}h {}m", s / 3600, s % 3600 / 60);
    return fmt::format("{}h", s / 3600);
}

}  // namespace DataAPIQuotaFormat

}  // namespace telvane
