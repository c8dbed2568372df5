/*
 * Turns diagnostic states, update details and the last check time into the Advanced and About
 * panes' words and dot colours. lastChecked takes the gap between two dates as seconds ago.
 * relativeUnit picks the largest whole unit for that gap, and an English ICU formatter words it.
 * The formatter is built on first use and shared by every later call, and any ICU failure along
 * the way gives "Never".
 */
#include "TelvaneCore/Settings/SettingsPaneText.h"

#include <cmath>
#include <memory>

#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include "TelvaneCore/Alerts/TweetDraft.h"
#include "TelvaneCore/Support/AppIdentity.h"

namespace telvane {

std::optional<RGBAColor> SettingsPaneText::dotColor(DiagnosticCheck::State state) {
    switch (state) {
        case DiagnosticCheck::State::ok: return good;
        case DiagnosticCheck::State::warn: return warning;
        case DiagnosticCheck::State::fail: return failure;
        case DiagnosticCheck::State::unknown:
        case DiagnosticCheck::State::running:
        // These states have no colour of their own, so the row falls back to the secondary text
        // colour.
        case DiagnosticCheck::State::info: return std::nullopt;
    }
    return std::nullopt;
}

std::string SettingsPaneText::checksPlaceholder(bool running) {
    return running ? "Checking\u2026" : "No checks run yet.";
}

std::string SettingsPaneText::checksButton(bool running) { return running ? "Checking\u2026" : "Run Checks"; }

std::string SettingsPaneText::templatesFooter() {
    return "Placeholders: " + std::string(TweetDraft::placeholderHelp) + ".";
}

std::string SettingsPaneText::waitingUpdateTitle(const std::string& version) {
    // When no version is known, the product name is left out too.
    if (version.empty()) return "An update is downloaded";
    return std::string(AppIdentity::productName) + " " + version + " is downloaded";
}

namespace {

// The largest unit that fits, as a whole count signed towards the past.
std::pair<double, URelativeDateTimeUnit> relativeUnit(double secondsAgo) {
    const double magnitude = std::abs(secondsAgo);
    // A positive secondsAgo is in the past, which ICU takes as a negative offset; a date after now
    // keeps a positive one.
    const double sign = secondsAgo > 0 ? -1 : 1;
    struct Step {
        double seconds;
        URelativeDateTimeUnit unit;
    };
    // Largest first, so the first step that fits wins. Months count as 30 days and years as 365.
    static constexpr Step steps[] = {
        {365 * 86400.0, UDAT_REL_UNIT_YEAR}, {30 * 86400.0, UDAT_REL_UNIT_MONTH}, {7 * 86400.0, UDAT_REL_UNIT_WEEK},
        {86400.0, UDAT_REL_UNIT_DAY},        {3600.0, UDAT_REL_UNIT_HOUR},        {60.0, UDAT_REL_UNIT_MINUTE},
    };
    for (const Step& step : steps) {
        // The count is floored, never rounded: 119 seconds gives -1 minute, and 90000 seconds
        // passes the year, month and week steps and gives -1 day.
        if (magnitude >= step.seconds) return {sign * std::floor(magnitude / step.seconds), step.unit};
    }
    // Under a minute the count is in whole seconds, so 42.7 seconds ago gives -42 seconds.
    return {sign * std::floor(magnitude), UDAT_REL_UNIT_SECOND};
}

}  // namespace

std::string SettingsPaneText::lastChecked(std::optional<Date> checked, Date now) {
    if (!checked) return "Never";
    UErrorCode status = U_ZERO_ERROR;
    // Named where the language has a word ("yesterday", "now"), in full words.
    static const auto formatter = [] {
        UErrorCode error = U_ZERO_ERROR;
        auto made = std::make_unique<icu::RelativeDateTimeFormatter>(
            icu::Locale::getEnglish(), nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE, error);
        // A failed construction leaves a null formatter for the life of the program, so every
        // later call answers "Never".
        return U_SUCCESS(error) ? std::move(made) : nullptr;
    }();
    if (!formatter) return "Never";
    // The difference of the two dates is what relativeUnit takes as seconds ago.
    const auto [offset, unit] = relativeUnit(now - *checked);
    icu::UnicodeString text;
    formatter->format(offset, unit, text, status);
    // A formatting error also gives "Never" rather than partial text.
    if (U_FAILURE(status)) return "Never";
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace telvane
