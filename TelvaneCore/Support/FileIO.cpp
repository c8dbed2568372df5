/*
 * Provides whole-file reading with a size limit, byte comparison of two files, and three atomic
 * writers built on a common temporary-file step. writeTemporary creates a hidden mkstemp file
 * beside the target, fills it through a callback, fixes its mode and fsyncs it.
 * writeFileAtomically then renames it over the target, which may have been reached through
 * symbolic links. createFileAtomically and copyFileAtomically instead place it without replacing
 * anything. atomicWriteTarget recognises those temporary names, and resolvedInside checks that a
 * resolved path lies under a folder. Descriptors are closed by FdCloser on every return, and
 * errors carry only the file name.
 */
#include "TelvaneCore/Support/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace telvane {

// Formats the message as "what: strerror text" and leaves the second Error field empty.
Error Error::system(std::string_view what, int errnoValue) {
    return Error{fmt::format("{}: {}", what, std::strerror(errnoValue)), std::nullopt};
}

namespace {

// Closes the descriptor when the scope ends, on every early return; a negative descriptor is
// skipped.
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

namespace {

// Chunk size for reads, copies and comparisons; the buffers in readFileBytes and in the copy
// lambda hold a whole chunk on the stack.
constexpr std::size_t pieceSize = 65536;

// Reads up to `size` bytes, retrying interrupted reads; 0 at the end, -1 on an error.
ssize_t readPiece(int fd, char* into, std::size_t size) {
    // Retries only EINTR, and any other failure is passed on with errno still set for the caller.
    for (;;) {
        const ssize_t n = ::read(fd, into, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

Error tooLarge(const fs::path& path, std::size_t limit) {
    return Error{fmt::format("{}: larger than the {} bytes it may hold", path.filename().string(), limit),
                 std::nullopt};
}

}  // namespace

Result<std::string> readFileBytes(const fs::path& path, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(Error::system(path.filename().string(), errno));
    FdCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::unexpected(Error::system(path.filename().string(), errno));
    // Opening a directory read-only succeeds, so a folder is caught here and reported as EISDIR.
    if (S_ISDIR(st.st_mode)) return std::unexpected(Error::system(path.filename().string(), EISDIR));
    // A stat size of 0, as with pipes or virtual files, skips this early check, and the read loop
    // enforces the limit instead.
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > limit)
        return std::unexpected(tooLarge(path, limit));
    std::string out;
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buf[pieceSize];
    for (;;) {
        const ssize_t n = readPiece(fd, buf, sizeof buf);
        if (n < 0) return std::unexpected(Error::system(path.filename().string(), errno));
        if (n == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (static_cast<std::size_t>(n) > limit - out.size()) return std::unexpected(tooLarge(path, limit));
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

// Any failure to open, stat or read answers false, the same as a difference in content.
bool sameFileBytes(const fs::path& a, const fs::path& b) {
    const int fa = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
    if (fa < 0) return false;
    FdCloser closeA{fa};
    const int fb = ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
    if (fb < 0) return false;
    FdCloser closeB{fb};
    struct stat sa {
    }, sb{};
    if (::fstat(fa, &sa) != 0 || ::fstat(fb, &sb) != 0) return false;
    if (S_ISDIR(sa.st_mode) || S_ISDIR(sb.st_mode) || sa.st_size != sb.st_size) return false;
    std::string pieceA(pieceSize, '\0');
    std::string pieceB(pieceSize, '\0');
    for (;;) {
        const ssize_t n = readPiece(fa, pieceA.data(), pieceA.size());
        if (n < 0) return false;
        // Fill the same length from the other file, which may come in shorter reads.
        std::size_t got = 0;
        // Reads exactly n bytes from b, or stops early; if b reaches its end first (m is 0), the
        // files differ.
        while (got < static_cast<std::size_t>(n)) {
            const ssize_t m = readPiece(fb, pieceB.data() + got, static_cast<std::size_t>(n) - got);
            if (m <= 0) return false;
            got += static_cast<std::size_t>(m);
        }
        // When a ends, b must also be at its end; one more byte read from b shows whether it has
        // grown.
        if (n == 0) return readPiece(fb, pieceB.data(), 1) == 0;
        if (std::memcmp(pieceA.data(), pieceB.data(), got) != 0) return false;
    }
}

std::optional<Date> modificationDate(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    // Uses stat, which follows links, and keeps nanosecond precision as a fractional second.
    return Date::fromUnix(static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9);
}

Result<void> createFolder(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // An existing folder is not an error for create_directories.
    if (ec) return failure(fmt::format("could not create the folder {}: {}", path.filename().string(), ec.message()));
    // Catches a non-folder already at the path, and reports it as ENOTDIR.
    if (!fs::is_directory(path, ec)) return std::unexpected(Error::system(path.filename().string(), ENOTDIR));
    return {};
}

namespace {

constexpr std::string_view temporaryMark = ".tmp-";
// mkstemp replaces exactly these six trailing X characters.
constexpr size_t temporaryUniqueLength = 6;  // mkstemp's "XXXXXX"
constexpr int maxLinkHops = 40;              // as the kernel allows

// Writes all of the bytes; 0, or the errno of the failure.
int writeAll(int fd, std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        // A short write is not an error; the loop continues from where the write stopped.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        written += static_cast<size_t>(n);
    }
    return 0;
}

// A new temporary file beside `target` that `fill` writes (answering 0 or an
// errno), flushed to disk. A leading dot keeps the name from starting with
// the file's own name, so it is never taken for one of the file's set-aside copies.
Result<fs::path> writeTemporary(const fs::path& target, const std::function<int(int)>& fill, mode_t mode) {
    // The temporary file lies in the target's own folder, so the later rename stays within one
    // filesystem.
    const std::string label = target.filename().string();
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string tmpl =
        (folder / ("." + label + std::string(temporaryMark) + std::string(temporaryUniqueLength, 'X'))).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return std::unexpected(Error::system(label, errno));
    const fs::path tmp(tmpl);
    // After mkstemp succeeds, each failure closes and deletes the temporary file, so nothing is
    // left behind.
    auto fail = [&](int err) -> Result<fs::path> {
        ::close(fd);
        ::unlink(tmp.c_str());
        return std::unexpected(Error::system(label, err));
    };
    // Whatever the old file's mode, the program must be able to read back what it writes.
    if (::fchmod(fd, mode | S_IRUSR | S_IWUSR) != 0) return fail(errno);
    if (const int err = fill(fd); err != 0) return fail(err);
    // Flushing happens before the rename, so the name never points at data that is not yet on
    // disk.
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return std::unexpected(Error::system(label, err));
    }
    return tmp;
}

// A rename is durable only once its folder is flushed.
void syncFolder(const fs::path& file) {
    // Errors are ignored here, because the rename has already happened.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
}

}  // namespace

// Checks the path and up to 40 links before failing with ELOOP. A missing path stops the walk and
// is returned as the end of the chain.
Result<fs::path> resolveSymbolicLinks(const fs::path& path) {
    fs::path current = path;
    for (int hop = 0; hop <= maxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::error_code ec;
        const fs::path next = fs::read_symlink(current, ec);
        if (ec) return failure(fmt::format("{}: {}", path.filename().string(), ec.message()));
        // A relative link is read against the folder of the link itself: a link /a/l holding "b/f"
        // leads to /a/b/f.
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return std::unexpected(Error::system(path.filename().string(), ELOOP));
}

Result<void> writeFileAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    // Creates the folder of the given path, not the folder of the link's target.
    if (auto made = createFolder(folder); !made) return made;
    // A link's target is what the user keeps; renaming over the link would
    // cut it off. Its folder is not created: the link's owner decides that.
    auto target = resolveSymbolicLinks(path);
    if (!target) return std::unexpected(target.error());

    struct stat existing {};
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits of an existing target; a
    // new file gets 0644.
    const mode_t mode = ::stat(target->c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    auto tmp = writeTemporary(
        *target, [bytes](int fd) { return writeAll(fd, bytes); }, mode);
    if (!tmp) return std::unexpected(tmp.error());
    // The rename replaces the resolved target, not the link, and on failure the temporary file is
    // removed.
    if (::rename(tmp->c_str(), target->c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp->c_str());
        return std::unexpected(Error::system(path.filename().string(), err));
    }
    syncFolder(*target);
    return {};
}

namespace {

// Moves a finished temporary file to `path`, never over anything there.
Result<void> placeWithoutReplacing(const fs::path& tmp, const fs::path& path) {
    int err = 0;
    // RENAME_NOREPLACE fails with EEXIST when the name is taken.
    if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        err = errno;
        // Folders that cannot rename without replacing can still link, which never replaces either.
        if (err == EINVAL || err == ENOSYS) err = ::link(tmp.c_str(), path.c_str()) == 0 ? 0 : errno;
        ::unlink(tmp.c_str());
    }
    if (err != 0) return std::unexpected(Error::system(path.filename().string(), err));
    syncFolder(path);
    return {};
}

}  // namespace

// Only the permission bits of the fs::perms are passed on as the mode.
Result<void> createFileAtomically(const fs::path& path, std::string_view bytes, fs::perms permissions) {
    auto tmp = writeTemporary(
        path, [bytes](int fd) { return writeAll(fd, bytes); }, static_cast<mode_t>(permissions & fs::perms::mask));
    if (!tmp) return std::unexpected(tmp.error());
    return placeWithoutReplacing(*tmp, path);
}

Result<void> copyFileAtomically(const fs::path& from, const fs::path& path, fs::perms permissions) {
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return std::unexpected(Error::system(from.filename().string(), errno));
    FdCloser closer{source};
    struct stat st {};
    if (::fstat(source, &st) != 0) return std::unexpected(Error::system(from.filename().string(), errno));
    if (S_ISDIR(st.st_mode)) return std::unexpected(Error::system(from.filename().string(), EISDIR));
    // Records a failure to read the source, so the error names the source file and not the
    // destination.
    int readError = 0;
    const auto copy = [&](int fd) {
        char buf[pieceSize];
        for (;;) {
            const ssize_t n = readPiece(source, buf, sizeof buf);
            // Stores errno and also returns it, which makes writeTemporary fail and clean up.
            if (n < 0) return readError = errno;
            if (n == 0) return 0;
            if (const int err = writeAll(fd, std::string_view(buf, static_cast<size_t>(n))); err != 0) return err;
        }
    };
    auto tmp = writeTemporary(path, copy, static_cast<mode_t>(permissions & fs::perms::mask));
    if (!tmp) {
        if (readError != 0) return std::unexpected(Error::system(from.filename().string(), readError));
        return std::unexpected(tmp.error());
    }
    return placeWithoutReplacing(*tmp, path);
}

std::optional<std::string_view> atomicWriteTarget(std::string_view name) {
    // The shortest valid name is 12 characters: the dot, ".tmp-" and six characters.
    if (name.size() < 1 + temporaryMark.size() + temporaryUniqueLength || name.front() != '.') return std::nullopt;
    const std::string_view unique = name.substr(name.size() - temporaryUniqueLength);
    for (const char c : unique) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) return std::nullopt;
    }
    // The part between the leading dot and the six unique characters must end in ".tmp-", and what
    // comes before that is the target. ".state.json.tmp-a1B2c3" gives "state.json".
    const std::string_view rest = name.substr(1, name.size() - 1 - temporaryUniqueLength);
    if (!rest.ends_with(temporaryMark)) return std::nullopt;
    const std::string_view target = rest.substr(0, rest.size() - temporaryMark.size());
    // A name with nothing before the mark, such as "..tmp-abcdef", names no file.
    if (target.empty()) return std::nullopt;
    return target;
}

std::optional<fs::path> resolvedInside(const fs::path& path, const fs::path& folder) {
    if (path.empty() || folder.empty()) return std::nullopt;
    std::error_code ec;
    // The folder must exist: canonical fails otherwise, whereas weakly_canonical resolves only as
    // much of the path as exists.
    const fs::path base = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(base, ec)) return std::nullopt;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) return std::nullopt;
    // Inside: more components than the folder, and the folder's as a prefix.
    const auto depth = std::distance(base.begin(), base.end());
    if (std::distance(resolved.begin(), resolved.end()) <= depth) return std::nullopt;
    if (!std::equal(base.begin(), base.end(), resolved.begin())) return std::nullopt;
    return resolved;
}

}  // namespace telvane
