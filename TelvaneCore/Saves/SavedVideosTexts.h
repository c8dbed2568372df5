#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Saves/SavedFiles.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// A day and abbreviated month in a locale's own order ("13 Dec", "Dec 13"),
// from the skeleton "dMMM". Made once and shared by every row.
class DayMonthFormat {
public:
    // The process's locale and time zone.
    DayMonthFormat();
    DayMonthFormat(std::string_view locale, std::string_view timeZone);
    ~DayMonthFormat();
    DayMonthFormat(const DayMonthFormat&) = delete;
    DayMonthFormat& operator=(const DayMonthFormat&) = delete;

    std::string operator()(Date date) const;

private:
    struct Formatter;
    std::unique_ptr<Formatter> formatter_;
};

// The texts of the saved-videos window, computed from its rows.
namespace SavedVideosTexts {

inline constexpr std::string_view windowTitle = "Saved Videos";
inline constexpr std::string_view separator = " · ";
inline constexpr std::string_view folderHeader = "Folder";
inline constexpr std::string_view filesHeader = "Saved files";
inline constexpr std::string_view inTheFolder = "In the folder";
inline constexpr std::string_view watchedFiles = "Watched files";
inline constexpr std::string_view refresh = "Refresh";
inline constexpr std::string_view showFolder = "Show Folder";
inline constexpr std::string_view undo = "Undo";
inline constexpr std::string_view trashWatched = "Trash Watched";
inline constexpr std::string_view play = "Play";
inline constexpr std::string_view cannotPlay = "The player can’t open this kind of file";
// The desktop's file manager shows the file selected in its folder.
inline constexpr std::string_view reveal = "Show in Folder";
inline constexpr std::string_view trash = "Move to Trash";

// "1 file" or "N files", the total size and the watched count.
std::string summary(const std::vector<SavedFiles::Row>& rows);
// The uploader folder when there is one, the size, the day saved and
// "watched" for a watched row.
std::string detail(const SavedFiles::Row& row, const DayMonthFormat& dayMonth);
// Under the folder: when watched saves go to the Trash, and where the days are set.
std::string folderFooter(long retentionDays);
// The undo offer's label for the title of the file moved to the Trash.
std::string undoLabel(std::string_view title);
// The trash-watched button: a question with the count while confirming.
std::string trashWatchedLabel(bool confirming, std::size_t watched);
// What the list says with nothing in it; it promises a save button only in
// a build that shows one.
std::string emptyList(bool saveFeatureEnabled);

}  // namespace SavedVideosTexts

}  // namespace telvane
