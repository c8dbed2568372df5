#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/PipShelf.h"
#include "TelvaneCore/Model/PipShelfItem.h"
#include "TelvaneCore/Plugins/PluginOption.h"
#include "TelvaneCore/Plugins/PluginSettings.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// The clock plugin's texts and shelf items: the time, the date in full
// screen, and a running sleep timer's countdown and ring. Keeps no time of
// its own; the clock contributor feeds it an Input on every refresh.
namespace ClockPlugin {

inline constexpr std::array<int, 5> sleepMinutes{15, 30, 45, 60, 90};
inline constexpr int defaultSleepMinutes = 45;
inline constexpr double fadeSeconds = 5.0;
inline constexpr std::string_view fadingLabel = "Fading\u2026";

namespace Option {
inline constexpr std::string_view format = "format";
inline constexpr std::string_view date = "date";
inline constexpr std::string_view length = "length";
}  // namespace Option

enum class Format { system, twelveHour, twentyFourHour };

struct Input {
    Date now;
    PipShelf::SizeClass sizeClass = PipShelf::SizeClass::regular;
    Format format = Format::system;
    bool systemUses24Hour = false;  // read only when format is system
    bool showsDate = false;
    std::optional<double> sleepRemaining;  // seconds; absent with no timer running
    std::optional<double> sleepTotal;      // seconds
    bool fading = false;
    std::string locale;    // ICU locale id, such as "en_US"
    std::string timeZone;  // zone id, such as "Europe/Berlin"

    bool operator==(const Input&) const = default;
};

// Format, date and length, in that order; built once.
const std::vector<PluginOption>& options();

// The stored sleep length in minutes, 45 when it cannot be read.
int defaultLength(const PluginSettings& settings);

// Whether the current locale's preferred hour cycle is a 24-hour one.
bool systemUses24Hour();
bool uses24Hour(std::string_view locale);

std::string time(const Input& input);
// Abbreviated weekday, day and month in the locale's order, without commas.
std::string date(Date date, std::string_view locale, std::string_view timeZone);

// Whole minutes rounded up; 0 for nothing left or a value that is no time.
int minutesLeft(double seconds);
std::string sleepLabel(double secondsLeft, PipShelf::SizeClass sizeClass);
// The share of the timer still to run, from 1 at the start to 0.
double ringFraction(double remaining, std::optional<double> total);

// Date (full screen only), time, and the sleep timer while one runs or fades.
std::vector<PipShelfItem> items(const Input& input);

}  // namespace ClockPlugin

template <>
struct EnumText<ClockPlugin::Format> {
    using T = ClockPlugin::Format;
    static constexpr std::array<std::pair<T, std::string_view>, 3> names{{
        {T::system, "system"},
        {T::twelveHour, "12h"},
        {T::twentyFourHour, "24h"},
    }};
};

}  // namespace telvane
