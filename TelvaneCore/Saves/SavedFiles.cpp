/*
 * Pure rules over the scanned file list: reading ids and titles from names, building the window's
 * rows, spotting leftovers of unfinished downloads and formatting sizes. rows drops ".part" files
 * and anything leftoverVideoId recognizes, attaches seen dates by video id and sorts. expired and
 * abandonedLeftovers feed the sweep.
 */
#include "TelvaneCore/Saves/SavedFiles.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "TelvaneCore/Model/SavedFileName.h"
#include "TelvaneCore/Saves/SaveRetention.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

// A single-format download's inner extension: "f" then numbers (f137, f251).
bool isFormatExtension(std::string_view ext) {
    // Needs "f" and at least one more code point, each a number: "f137" passes, while "f" and
    // "fx1" fail.
    if (ext.size() < 2 || ext.front() != 'f') return false;
    std::size_t pos = 1;
    while (pos < ext.size()) {
        if (!text::isNumber(text::nextCodePoint(ext, pos))) return false;
    }
    return true;
}

// One decimal place with a trailing ".0" dropped: 1.04 gives "1" and 2.36 gives "2.4".
std::string trimmedOnePlace(double value) {
    std::string s = fmt::format("{:.1f}", value);
    if (s.ends_with(".0")) s.resize(s.size() - 2);
    return s;
}

}  // namespace

std::optional<std::string> SavedFiles::videoId(std::string_view path) { return SavedFileName::videoId(path); }

std::string SavedFiles::title(std::string_view path) { return SavedFileName::title(path); }

std::string SavedFiles::uploader(std::string_view path, std::string_view root) {
    return SavedFileName::uploader(path, root);
}

std::vector<SavedFiles::Row> SavedFiles::rows(const std::vector<FileFacts>& files,
                                              const std::map<std::string, Date>& seenAt, std::string_view root) {
    std::vector<Row> out;
    for (const auto& file : files) {
        // Leftovers of unfinished downloads are never listed as saves.
        if (file.path.ends_with(".part") || leftoverVideoId(file.path)) continue;
        Row row;
        row.path = file.path;
        row.videoId = videoId(file.path);
        row.title = title(file.path);
        row.channel = uploader(file.path, root);
        row.sizeBytes = file.sizeBytes;
        row.savedAt = file.modifiedAt;
        if (row.videoId) {
            if (const auto it = seenAt.find(*row.videoId); it != seenAt.end()) row.watchedAt = it->second;
        }
        out.push_back(std::move(row));
    }
    // Path breaks ties, so equal modification dates still sort the same way every time.
    std::sort(out.begin(), out.end(), [](const Row& a, const Row& b) {
        if (a.savedAt != b.savedAt) return a.savedAt > b.savedAt;
        return a.path < b.path;
    });
    return out;
}

std::optional<std::string> SavedFiles::leftoverVideoId(std::string_view path) {
    std::string_view name = SavedFileName::lastComponent(path);
    bool stripped = false;
    // Strips ".ytdl" and then ".part", each at most once in that order. Both "x.mp4.part" and
    // "x.ytdl" count as stripped.
    for (std::string_view suffix : {std::string_view(".ytdl"), std::string_view(".part")}) {
        if (name.ends_with(suffix)) {
            name.remove_suffix(suffix.size());
            stripped = true;
        }
    }
    // The extension before the last one decides: a format part like "f137" or a merge "temp" is
    // dropped too. A stripped name without one keeps its stem, and any other file is no leftover.
    const std::string_view base = SavedFileName::stem(name);
    const std::string_view inner = SavedFileName::extension(base);
    std::string_view kept;
    if (isFormatExtension(inner) || inner == "temp")
        kept = SavedFileName::stem(base);
    else if (stripped)
        kept = base;
    else
        return std::nullopt;
    // ".mp4" only gives videoId an extension to drop, so the bracketed id ends the name it reads.
    return videoId(std::string(kept) + ".mp4");
}

std::vector<SavedFiles::Row> SavedFiles::watched(const std::vector<Row>& rows) {
    std::vector<Row> out;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(out), [](const Row& r) { return r.isWatched(); });
    return out;
}

std::vector<SavedFiles::Row> SavedFiles::expired(const std::vector<Row>& rows, Date now, long days) {
    std::vector<Row> out;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(out),
                 [&](const Row& r) { return SaveRetention::expired(r.watchedAt, now, days); });
    return out;
}

std::int64_t SavedFiles::totalBytes(const std::vector<Row>& rows) {
    std::int64_t total = 0;
    for (const auto& row : rows) total += row.sizeBytes;
    return total;
}

std::string SavedFiles::sizeLabel(std::int64_t bytes) {
    // Negative sizes count as 0. Below 999500 bytes the size stays in kilobytes, because 999500
    // would round to 1000 KB. 999.95e6 is likewise where one decimal of megabytes would reach
    // 1000.0.
    const double value = static_cast<double>(std::max<std::int64_t>(bytes, 0));
    // Kilobytes are shown whole; a few bytes still read as 1 KB rather than 0.
    if (value < 999500) {
        const double kilobytes = value == 0 ? 0 : std::max(1.0, std::round(value / 1e3));
        return fmt::format("{:.0f} KB", kilobytes);
    }
    if (value < 999.95e6) return trimmedOnePlace(value / 1e6) + " MB";
    const double gigabytes = value / 1e9;
    // From 1000 GB the count is whole with grouped digits: 1.5e12 bytes gives 1500.
    if (gigabytes >= 1000) return text::groupedDigits(static_cast<std::int64_t>(std::llround(gigabytes))) + " GB";
    return trimmedOnePlace(gigabytes) + " GB";
}

std::vector<FileFacts> SavedFiles::abandonedLeftovers(const std::vector<FileFacts>& files, Date now,
                                                      const std::set<std::string>& activeIds) {
    std::vector<FileFacts> out;
    for (const auto& file : files) {
        const auto id = leftoverVideoId(file.path);
        // A leftover whose id has a running download stays at any age. Others go once leftoverAge
        // seconds have passed since their modification.
        if (!id || activeIds.contains(*id)) continue;
        if (now - file.modifiedAt >= leftoverAge) out.push_back(file);
    }
    return out;
}

}  // namespace telvane
