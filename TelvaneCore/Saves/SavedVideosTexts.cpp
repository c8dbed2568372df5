/*
 * Formats the saved-videos window's texts from its rows, with an ICU formatter behind
 * DayMonthFormat. That formatter is built once from the locale's best pattern for the skeleton
 * "dMMM". If any ICU step fails, it is left empty and dates fall back to the ISO year-month-day
 * text. summary and detail join their parts with the shared separator.
 */
#include "TelvaneCore/Saves/SavedVideosTexts.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "TelvaneCore/Saves/SaveSweep.h"
#include "TelvaneCore/Saves/SavesSettingsWay.h"

namespace telvane {

// Defined here, so the header names no ICU type.
struct DayMonthFormat::Formatter {
    std::unique_ptr<icu::SimpleDateFormat> pattern;
};

namespace {

icu::UnicodeString unicodeOf(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::unique_ptr<icu::SimpleDateFormat> dayMonthFormatter(const icu::Locale& locale, icu::TimeZone* zone) {
    // The zone is owned at once, so it is freed on every early return. A null zone leaves the
    // formatter on ICU's default zone.
    std::unique_ptr<icu::TimeZone> owned(zone);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(unicodeOf("dMMM"), status);
    if (U_FAILURE(status)) return nullptr;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status)) return nullptr;
    if (owned) formatter->adoptTimeZone(owned.release());
    return formatter;
}

}  // namespace

DayMonthFormat::DayMonthFormat()
    : formatter_(std::make_unique<Formatter>(dayMonthFormatter(icu::Locale::getDefault(), nullptr))) {}

DayMonthFormat::DayMonthFormat(std::string_view locale, std::string_view timeZone)
    : formatter_(
          std::make_unique<Formatter>(dayMonthFormatter(icu::Locale::createCanonical(std::string(locale).c_str()),
                                                        icu::TimeZone::createTimeZone(unicodeOf(timeZone))))) {}

DayMonthFormat::~DayMonthFormat() = default;

std::string DayMonthFormat::operator()(Date date) const {
    // Without a formatter, the first ten characters of the ISO 8601 text are used, which are its
    // year-month-day part.
    if (!formatter_->pattern) return formatISO8601(date).substr(0, 10);
    icu::UnicodeString out;
    // ICU takes milliseconds since the Unix epoch as a double.
    formatter_->pattern->format(date.unixSeconds() * 1000.0, out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

std::string SavedVideosTexts::summary(const std::vector<SavedFiles::Row>& rows) {
    // Three rows totalling 1.2e6 bytes with one watched read "3 files · 1.2 MB · 1 watched".
    const std::string count = rows.size() == 1 ? "1 file" : std::to_string(rows.size()) + " files";
    return count + std::string(separator) + SavedFiles::sizeLabel(SavedFiles::totalBytes(rows)) +
           std::string(separator) + std::to_string(SavedFiles::watched(rows).size()) + " watched";
}

std::string SavedVideosTexts::detail(const SavedFiles::Row& row, const DayMonthFormat& dayMonth) {
    std::vector<std::string> parts;
    // Parts are gathered first, so the separator goes only between present ones. A row straight in
    // the downloads folder starts with its size.
    if (!row.channel.empty()) parts.push_back(row.channel);
    parts.push_back(SavedFiles::sizeLabel(row.sizeBytes));
    parts.push_back("saved " + dayMonth(row.savedAt));
    if (row.isWatched()) parts.emplace_back("watched");
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

std::string SavedVideosTexts::folderFooter(long retentionDays) {
    return SaveSweep::watchedRule(retentionDays) + " " + std::string(SavesSettingsWay::way) + " sets the days.";
}

std::string SavedVideosTexts::undoLabel(std::string_view title) {
    return "Moved “" + std::string(title) + "” to the Trash";
}

std::string SavedVideosTexts::trashWatchedLabel(bool confirming, std::size_t watched) {
    if (!confirming) return std::string(trashWatched);
    // While confirming, four watched files read "Move 4 to Trash?".
    return "Move " + std::to_string(watched) + " to Trash?";
}

std::string SavedVideosTexts::emptyList(bool saveFeatureEnabled) {
    if (saveFeatureEnabled) return "Nothing saved yet — press Save on a card and the file lands here.";
    return "Nothing saved yet — video files in the downloads folder, named with the video’s id in brackets, show "
           "up here.";
}

}  // namespace telvane
