#include "TelvaneCore/Support/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace telvane {

Error Error::system(std::string_view what, int errnoValue) {
    return Error{fmt::format("{}: {}", what, std::strerror(errnoValue)), std::nullopt};
}

namespace {

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

Result<std::string> readFileBytes(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(Error::system(path.filename().string(), errno));
    FdCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::unexpected(Error::system(path.filename().string(), errno));
    if (S_ISDIR(st.st_mode)) return std::unexpected(Error::system(path.filename().string(), EISDIR));
    std::string out;
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(Error::system(path.filename().string(), errno));
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

std::optional<Date> modificationDate(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return Date::fromUnix(static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9);
}

Result<void> createFolder(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return failure(fmt::format("could not create the folder {}: {}", path.filename().string(), ec.message()));
    if (!fs::is_directory(path, ec)) return std::unexpected(Error::system(path.filename().string(), ENOTDIR));
    return {};
}

namespace {

constexpr std::string_view temporaryMark = ".tmp-";
constexpr size_t temporaryUniqueLength = 6;  // mkstemp's "XXXXXX"
constexpr int maxLinkHops = 40;              // as the kernel allows

// The bytes in a new temporary file beside `target`, flushed to disk. A leading
// dot keeps the name from starting with the file's own name, so it is never
// taken for one of the file's set-aside copies.
Result<fs::path> writeTemporary(const fs::path& target, std::string_view bytes, mode_t mode) {
    const std::string label = target.filename().string();
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string tmpl =
        (folder / ("." + label + std::string(temporaryMark) + std::string(temporaryUniqueLength, 'X'))).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return std::unexpected(Error::system(label, errno));
    const fs::path tmp(tmpl);
    auto fail = [&](int err) -> Result<fs::path> {
        ::close(fd);
        ::unlink(tmp.c_str());
        return std::unexpected(Error::system(label, err));
    };
    if (::fchmod(fd, mode) != 0) return fail(errno);
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        written += static_cast<size_t>(n);
    }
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
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
}

}  // namespace

Result<fs::path> resolveSymbolicLinks(const fs::path& path) {
    fs::path current = path;
    for (int hop = 0; hop <= maxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::error_code ec;
        const fs::path next = fs::read_symlink(current, ec);
        if (ec) return failure(fmt::format("{}: {}", path.filename().string(), ec.message()));
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return std::unexpected(Error::system(path.filename().string(), ELOOP));
}

Result<void> writeFileAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (auto made = createFolder(folder); !made) return made;
    // A link's target is what the user keeps; renaming over the link would
    // cut it off. Its folder is not created: the link's owner decides that.
    auto target = resolveSymbolicLinks(path);
    if (!target) return std::unexpected(target.error());

    struct stat existing {};
    const mode_t mode = ::stat(target->c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    auto tmp = writeTemporary(*target, bytes, mode);
    if (!tmp) return std::unexpected(tmp.error());
    if (::rename(tmp->c_str(), target->c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp->c_str());
        return std::unexpected(Error::system(path.filename().string(), err));
    }
    syncFolder(*target);
    return {};
}

Result<void> createFileAtomically(const fs::path& path, std::string_view bytes, fs::perms permissions) {
    auto tmp = writeTemporary(path, bytes, static_cast<mode_t>(permissions & fs::perms::mask));
    if (!tmp) return std::unexpected(tmp.error());
    int err = 0;
    if (::renameat2(AT_FDCWD, tmp->c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        err = errno;
        // Folders that cannot rename without replacing can still link, which never replaces either.
        if (err == EINVAL || err == ENOSYS) err = ::link(tmp->c_str(), path.c_str()) == 0 ? 0 : errno;
        ::unlink(tmp->c_str());
    }
    if (err != 0) return std::unexpected(Error::system(path.filename().string(), err));
    syncFolder(path);
    return {};
}

std::optional<std::string_view> atomicWriteTarget(std::string_view name) {
    if (name.size() < 1 + temporaryMark.size() + temporaryUniqueLength || name.front() != '.') return std::nullopt;
    const std::string_view unique = name.substr(name.size() - temporaryUniqueLength);
    for (const char c : unique) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) return std::nullopt;
    }
    const std::string_view rest = name.substr(1, name.size() - 1 - temporaryUniqueLength);
    if (!rest.ends_with(temporaryMark)) return std::nullopt;
    const std::string_view target = rest.substr(0, rest.size() - temporaryMark.size());
    if (target.empty()) return std::nullopt;
    return target;
}

}  // namespace telvane
