/*
 * Formats the clock plugin's texts with ICU and builds its shelf items from an Input, keeping no
 * state except the option list, which is built once. bestPattern asks a locale for its own
 * arrangement of a skeleton, and format renders a Date through a pattern in a named time zone.
 * time and date clean up the result, and items puts them together with the sleep pill. That pill
 * shows either the fixed fading label over an empty ring or a countdown whose ring comes from
 * ringFraction.
 */
#include "TelvaneCore/Plugins/ClockPlugin.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace telvane::ClockPlugin {

namespace {

icu::Locale localeOf(std::string_view id) { return icu::Locale::createCanonical(std::string(id).c_str()); }

// The locale's own arrangement of a skeleton such as "hmm"; empty when ICU
// has none.
icu::UnicodeString bestPattern(const icu::Locale& locale, std::string_view skeleton) {
    UErrorCode status = U_ZERO_ERROR;
    // A new generator is built on every call. Any ICU failure gives an empty pattern, and
    // uses24Hour reads that as 24-hour.
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) return {};
    icu::UnicodeString pattern = generator->getBestPattern(
        icu::UnicodeString::fromUTF8(icu::StringPiece(skeleton.data(), static_cast<int32_t>(skeleton.size()))), status);
    if (U_FAILURE(status)) return {};
    return pattern;
}

std::string format(Date date, const icu::UnicodeString& pattern, const icu::Locale& locale, std::string_view timeZone) {
    // If the formatter cannot be built from the pattern and locale, the result is empty text.
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(pattern, locale, status);
    if (U_FAILURE(status)) return {};
    // adoptTimeZone gives the created zone to the formatter, which then owns and deletes it.
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone(
        icu::UnicodeString::fromUTF8(icu::StringPiece(timeZone.data(), static_cast<int32_t>(timeZone.size())))));
    icu::UnicodeString out;
    // ICU counts milliseconds since the Unix epoch, so 90 seconds are passed as 90000.0.
    formatter.format(date.unixSeconds() * 1000.0, out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

std::string replacingAll(std::string text, std::string_view what, std::string_view with) {
    // The search resumes after the inserted text, so text matching `what` inside the replacement
    // is not matched again. For example, replacing "," with "" turns "Tue, 4 Mar" into "Tue 4
    // Mar".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// An optional sign, then digits only.
std::optional<int> decimalInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The sign is stripped by hand and a digit must come next. So "+30" reads 30, while "--5",
    // "+-5" and " 5" fail before reaching from_chars.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    long long value = 0;
    // Parsing into long long and checking the range afterwards turns an int overflow such as
    // "3000000000" into no value. Trailing text such as "30 min" fails on the end check.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

const std::vector<PluginOption>& options() {
    // Built on the first call and shared afterwards. Each length choice stores the minute count as
    // its value, with a label such as "15 min", and "45" is the default.
    static const std::vector<PluginOption> built = [] {
        PluginOption length{
            std::string(Option::length), "Default sleep length", {}, std::to_string(defaultSleepMinutes)};
        for (const int minutes : sleepMinutes) {
            length.choices.push_back({std::to_string(minutes), std::to_string(minutes) + " min"});
        }
        // The format values are the EnumText names of Format: system, 12h and 24h.
        return std::vector<PluginOption>{
            {std::string(Option::format),
             "Clock",
             {{"system", "System"}, {"12h", "12-hour"}, {"24h", "24-hour"}},
             "system"},
            {std::string(Option::date), "Date in full screen", {{"on", "Shown"}, {"off", "Hidden"}}, "on"},
            std::move(length),
        };
    }();
    return built;
}

int defaultLength(const PluginSettings& settings) {
    const std::string text = settings.option(PluginID::clock, Option::length);
    // option() returns only one of the length choices or the default text. This fallback covers an
    // empty result and any text decimalInteger rejects.
    if (text.empty()) return defaultSleepMinutes;
    return decimalInteger(text).value_or(defaultSleepMinutes);
}

// Reads the process's ICU default locale.
bool systemUses24Hour() { return uses24Hour(icu::Locale::getDefault().getName()); }

bool uses24Hour(std::string_view locale) {
    // The skeleton "j" asks ICU for the locale's preferred hour cycle. A locale with no pattern
    // counts as 24-hour.
    const icu::UnicodeString pattern = bestPattern(localeOf(locale), "j");
    if (pattern.isEmpty()) return true;
    // h and K are the 12-hour letters.
    return pattern.indexOf(u'H') >= 0 || pattern.indexOf(u'k') >= 0;
}

std::string time(const Input& input) {
    // An explicit 12-hour format wins over the system flag, which counts only under
    // Format::system.
    const bool twentyFour =
        input.format == Format::twentyFourHour || (input.format == Format::system && input.systemUses24Hour);
    const icu::Locale locale = localeOf(input.locale);
    icu::UnicodeString pattern;
    if (twentyFour) {
        // The 24-hour form is fixed instead of coming from the locale, so it always has two-digit
        // hours, such as "07:05".
        pattern = u"HH:mm";
    } else if (input.sizeClass == PipShelf::SizeClass::tiny) {
        pattern = u"h:mm";  // no room for the day period
    } else {
        // Uses the locale's 12-hour arrangement, including a day period where the locale has one.
        pattern = bestPattern(locale, "hmm");
    }
    // ICU puts a narrow no-break space before the day period.
    return replacingAll(format(input.now, pattern, locale, input.timeZone), "\u202F", " ");
}

std::string date(Date date, std::string_view locale, std::string_view timeZone) {
    const icu::Locale loc = localeOf(locale);
    // Only ASCII commas are dropped, so "Tue, Mar 4" shows as "Tue Mar 4".
    return replacingAll(format(date, bestPattern(loc, "EEEdMMM"), loc, timeZone), ",", "");
}

int minutesLeft(double seconds) {
    // The negated comparison also catches NaN, and infinity gives 0 as well.
    if (!(seconds > 0) || !std::isfinite(seconds)) return 0;
    // Rounds up: 61 seconds give 2, 60 give 1, and half a second still gives 1.
    const double minutes = std::ceil(seconds / 60);
    // Counts past the int range clamp to the int maximum instead of overflowing the cast.
    if (minutes >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(minutes);
}

std::string sleepLabel(double secondsLeft, PipShelf::SizeClass sizeClass) {
    const std::string minutes = std::to_string(minutesLeft(secondsLeft)) + " min";
    // A tiny pill has no label and shows only its ring. For 125 seconds, a regular pill reads "3
    // min" and full screen reads "sleep in 3 min".
    switch (sizeClass) {
        case PipShelf::SizeClass::tiny: return {};
        case PipShelf::SizeClass::regular: return minutes;
        case PipShelf::SizeClass::fullScreen: return "sleep in " + minutes;
    }
    // Reached only for a size class outside the three cases.
    return minutes;
}

double ringFraction(double remaining, std::optional<double> total) {
    // A remaining time that is not a finite number empties the ring.
    if (!std::isfinite(remaining)) return 0;
    // With no usable total, the ring is full while time remains and empty otherwise.
    if (!total || !std::isfinite(*total) || !(*total > 0)) return remaining > 0 ? 1 : 0;
    // For example, 600 seconds left of 2700 gives about 0.22.
    return std::clamp(remaining / *total, 0.0, 1.0);
}

std::vector<PipShelfItem> items(const Input& input) {
    using Tone = PipShelfItem::Tone;
    std::vector<PipShelfItem> out;
    // Item order is the date first (full screen with the date shown), then the time, then the
    // sleep timer.
    if (input.sizeClass == PipShelf::SizeClass::fullScreen && input.showsDate) {
        out.push_back({"clock.date",
                       PluginID::clock,
                       {{date(input.now, input.locale, input.timeZone), Tone::key}},
                       std::nullopt,
                       ShelfPillEmphasis::normal});
    }
    out.push_back(
        {"clock.time", PluginID::clock, {{time(input), Tone::value}}, std::nullopt, ShelfPillEmphasis::normal});
    // Fading takes precedence over a remaining time and shows the fixed label over an empty ring
    // with fading emphasis. Both states use the id clock.sleep.
    if (input.fading) {
        out.push_back({"clock.sleep",
                       PluginID::clock,
                       {{std::string(fadingLabel), Tone::accent}},
                       PipShelfItem::Mark::ring(0),
                       ShelfPillEmphasis::fading});
    } else if (input.sleepRemaining) {
        std::vector<PipShelfItem::Run> runs;
        // An empty label, as in a tiny pill, leaves the item with no runs and only its ring.
        if (auto label = sleepLabel(*input.sleepRemaining, input.sizeClass); !label.empty()) {
            runs.push_back({std::move(label), Tone::accent});
        }
        out.push_back({"clock.sleep", PluginID::clock, std::move(runs),
                       PipShelfItem::Mark::ring(ringFraction(*input.sleepRemaining, input.sleepTotal)),
                       ShelfPillEmphasis::normal});
    }
    return out;
}

}  // namespace telvane::ClockPlugin
