#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "TelvaneCore/Support/Date.h"
#include "tests/TestSupport.h"

namespace telvane::test {

// A downloads folder as saves leave it, made in a temporary folder: files in
// uploader folders and one directly inside, two copies of one video, an
// upper-case extension, a copy still being written, leftovers of a failed
// save, a file of another kind, hidden entries and a link to a file outside.
struct DownloadsFixture {
    static constexpr Date base{800000000};

    TempDir dir;
    std::filesystem::path root = dir / "Downloads/Telvane";

    static void setModified(const std::filesystem::path& path, Date date) {
        const double whole = std::floor(date.unixSeconds());
        const timespec times[2] = {{static_cast<time_t>(whole), 0}, {static_cast<time_t>(whole), 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }

    std::filesystem::path add(const std::string& relative, Date modified, const std::string& bytes = "x") {
        const auto path = root / relative;
        writeFile(path, bytes);
        setModified(path, modified);
        return path;
    }

    std::string at(const std::string& relative) const { return (root / relative).string(); }

    // The layout the tests share.
    DownloadsFixture& standard() {
        add("Chan/Talk [Kq4-Zt8_wRm].mp4", base, std::string(1000, 't'));
        add("Chan/Older Talk [Kq4-Zt8_wRm].mp4", base - 3600, std::string(10, 'o'));
        add("Chan/Live [Lv0-Zt8_wRm].mp4", base - 60);
        add("Chan/Live [Lv0-Zt8_wRm].mp4.part", base - 60);
        add("Chan/clip [Mk1-Zt8_wRm].mkv", base - 120);
        add("Other/Song [Sg1-Zt8_wRm].M4A", base - 7200, std::string(2500, 's'));
        add("Other/Clip [Cl1-Zt8_wRm].f137.mp4.part", base - 3 * 86400);
        add("Other/Clip [Cl1-Zt8_wRm].f137.mp4.ytdl", base - 3 * 86400);
        add("Direct [Dr1-Zt8_wRm].mov", base - 86400, std::string(500, 'd'));
        add("notes.txt", base - 10);
        add(".hidden [Hd1-Zt8_wRm].mp4", base);
        add(".cache/Inside [In1-Zt8_wRm].mp4", base);
        writeFile(dir / "outside/Away [Aw1-Zt8_wRm].mp4", "away");
        std::filesystem::create_symlink(dir / "outside/Away [Aw1-Zt8_wRm].mp4", root / "Away [Aw1-Zt8_wRm].mp4");
        return *this;
    }
};

}  // namespace telvane::test
