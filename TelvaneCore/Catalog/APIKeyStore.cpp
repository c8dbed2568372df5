/*
 * Finds, reads and stores the user's Data API key across four sources: the environment, the
 * keyring, a key file in the state folder and two secrets files in the home folder. Resolution
 * asks them in that order. Reading the key file may also move its key into the keyring, and delete
 * the file once the keyring holds the same key. Saving goes to the keyring unless it is
 * unreachable or has refused a key this run, and the key file takes over when the keyring fails.
 */
#include "TelvaneCore/Catalog/APIKeyStore.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "TelvaneCore/Catalog/Keychain.h"
#include "TelvaneCore/Store/TelvaneSupport.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane::APIKeyStore {

namespace {

// The label the keyring shows beside the stored key.
constexpr std::string_view keychainLabel = "Telvane YouTube Data API key";

// Closes the descriptor when it leaves scope, so every early return after a successful open still
// closes it; a negative descriptor is left alone.
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// A decoder replacement counts as bad input unless the text itself holds the replacement character
// at that spot, so a bad byte sequence fails while a written replacement character passes.
bool isValidUTF8(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t start = pos;
        if (text::nextCodePoint(bytes, pos) == U'\uFFFD' && bytes.substr(start, 3) != "\xEF\xBF\xBD") return false;
    }
    return true;
}

// Reads to end of file and retries on EINTR; a read error or text that is not valid UTF-8 gives
// nothing.
std::optional<std::string> readAll(int fd) {
    std::string out;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    if (!isValidUTF8(out)) return std::nullopt;
    return out;
}

// An open regular file; a FIFO or device at the path is never read (it
// could block or never end).
struct OpenedFile {
    int fd = -1;
    struct stat info {};
};

// O_NONBLOCK keeps the open itself from hanging on a FIFO before fstat can reject it, and
// O_NOFOLLOW refuses a final symlink when followLinks is false. A returned file always owns an
// open descriptor that the caller must close.
std::optional<OpenedFile> openRegularFile(const fs::path& path, bool followLinks) {
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    OpenedFile file;
    file.fd = ::open(path.c_str(), flags);
    if (file.fd < 0) return std::nullopt;
    if (::fstat(file.fd, &file.info) != 0 || !S_ISREG(file.info.st_mode)) {
        ::close(file.fd);
        return std::nullopt;
    }
    return file;
}

// The key file, examined on the opened descriptor so that what was judged
// safe is what gets read: a link is refused by the open itself.
std::optional<OpenedFile> openSafeKeyFile(const fs::path& path) {
    auto file = openRegularFile(path, false);
    if (!file) return std::nullopt;
    // A file owned by anyone but the running user is refused, even when it is a regular file.
    if (file->info.st_uid != ::getuid()) {
        ::close(file->fd);
        return std::nullopt;
    }
    return file;
}

// A CRLF pair makes an empty line between its two breaks, which is then dropped as empty.
bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r' || c == U'\u0085' || c == U'\u2028' || c == U'\u2029';
}

// Lines trimmed of blanks, without empty lines and "#" comments.
std::vector<std::string> examinedLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t pos = 0;
    // take ends the current line at `end` and keeps it only when it is non-empty after trimming
    // blanks and does not start with "#".
    auto take = [&](std::size_t end) {
        std::string line = text::trimmedBlanks(text.substr(start, end - start));
        if (!line.empty() && line.front() != '#') lines.push_back(std::move(line));
    };
    while (pos < text.size()) {
        const std::size_t at = pos;
        // `at` is where the break's code point begins, so the line ends before the break and the
        // next one starts after it.
        if (isLineBreak(text::nextCodePoint(text, pos))) {
            take(at);
            start = pos;
        }
    }
    // The text after the last break is also a line, even when there is no final break.
    take(text.size());
    return lines;
}

std::string unquoted(std::string_view value) {
    std::string t = text::trimmed(value);
    // Only one matching pair of outer quotes is removed, and then the inside is trimmed again;
    // mismatched quotes stay.
    if (t.size() >= 2 && ((t.front() == '"' && t.back() == '"') || (t.front() == '\'' && t.back() == '\''))) {
        t = text::trimmed(std::string_view(t).substr(1, t.size() - 2));
    }
    return t;
}

// Accepts "NAME=value" or "export NAME=value" only with nothing before the name and no blank
// before "=". A value that is empty after unquoting counts as no assignment.
std::optional<std::string> assignedValue(std::string_view name, std::string_view line) {
    std::string_view rest;
    const std::string exported = fmt::format("export {}=", name);
    const std::string plain = fmt::format("{}=", name);
    if (line.starts_with(exported)) {
        rest = line.substr(exported.size());
    } else if (line.starts_with(plain)) {
        rest = line.substr(plain.size());
    } else {
        return std::nullopt;
    }
    std::string value = unquoted(rest);
    if (value.empty()) return std::nullopt;
    return value;
}

std::optional<std::string> assignedKey(std::string_view line) {
    // On the same line, the name at envNames[0] is tried before envNames[1].
    if (auto value = assignedValue(envNames[0], line)) return value;
    return assignedValue(envNames[1], line);
}

// A keyring failure with an empty description still gives a readable message.
std::string keychainErrorText(const Keychain::Failure& failure) {
    return fmt::format(
        "Keyring error {}: {}", failure.code,
        failure.description.empty() ? std::string_view("no description") : std::string_view(failure.description));
}

// Why a key-file key may not replace a different key in the keyring; empty
// when it may. Never names the key itself.
std::string_view unshapedReason(std::string_view key) {
    // A blank or line break anywhere in the key disqualifies it; the checks run in order, and the
    // first reason found is returned.
    for (std::size_t pos = 0; pos < key.size();) {
        const char32_t c = text::nextCodePoint(key, pos);
        if (text::isWhitespaceOrNewline(c)) return "it has blanks";
    }
    if (key.find('=') != std::string_view::npos) return "it has \"=\"";
    if (!looksLikeAPIKey(key)) return "it is not \"AIza\" and 35 letters, digits, \"-\" or \"_\"";
    return {};
}

// Removes the key file only while the path still names the file that was
// read, unchanged: a file replaced meanwhile (say by a sync tool) may hold
// another key.
void deleteIfUnchanged(const fs::path& path, const struct stat& read) {
    // lstat looks at the path itself, so a link put in the file's place counts as a change.
    struct stat now {};
    if (::lstat(path.c_str(), &now) != 0) return;
    // Device, inode, size and modification time to the nanosecond must all match what was read;
    // any difference leaves the file in place.
    if (now.st_dev != read.st_dev || now.st_ino != read.st_ino || now.st_size != read.st_size ||
        now.st_mtim.tv_sec != read.st_mtim.tv_sec || now.st_mtim.tv_nsec != read.st_mtim.tv_nsec) {
        return;
    }
    ::unlink(path.c_str());
}

Result<void> writeTemplate(std::string_view bytes, const fs::path& path) {
    // O_EXCL with O_NOFOLLOW fails on anything already at the path, a link included, so the write
    // never goes into an existing file. The file is created with mode 0600, reduced by the umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::unexpected(Error::system("could not write the key file", errno));
    std::size_t written = 0;
    // A short write continues from where it stopped, and EINTR retries the same write.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            ::unlink(path.c_str());  // the file is ours: it was just created exclusively
            return std::unexpected(Error::system("could not write the key file", err));
        }
        written += static_cast<std::size_t>(n);
    }
    // A failing close is reported, since a write error can first appear there.
    if (::close(fd) != 0) return std::unexpected(Error::system("could not write the key file", errno));
    return {};
}

// The key of a safe key file; `tighten` makes the file the owner's alone.
std::optional<std::string> keyInFile(const fs::path& url, bool tighten) {
    // The open refuses links, non-regular files and files of other users.
    auto file = openSafeKeyFile(url);
    if (!file) return std::nullopt;
    const FdCloser closer{file->fd};
    const auto contents = readAll(file->fd);
    if (!contents) return std::nullopt;
    // Permissions are changed through the open descriptor, so the change reaches the file that was
    // read.
    if (tighten) (void)::fchmod(file->fd, ownerOnlyPosixPermissions);  // a failure still yields the key
    // firstKey takes an assignment's value or, failing that, the first whole line.
    return firstKey(*contents);
}

// `found` learns which file the key came from.
std::optional<std::string> fromSecretsFiles(std::string* found = nullptr) {
    // Secrets files are tried in secretsFileURLs order; the first one that assigns a key name
    // wins, and a file without such a line is passed over.
    for (const auto& url : secretsFileURLs()) {
        if (auto key = readSecretsFile(url)) {
            if (found != nullptr) *found = shownSecretsFile(url);
            return key;
        }
    }
    return std::nullopt;
}

// Replaces the key file in one step: a new file of the user's alone, renamed over the old.
Result<void> replaceKeyFile(std::string_view key) {
    // The state folder is made when missing, as a first save may come before anything else wrote there.
    const auto folder = TelvaneSupport::directoryPath();
    if (!folder) return std::unexpected(folder.error());
    std::error_code made;
    // The error is not returned here; if the folder is still missing, the staged write that
    // follows fails and reports it.
    fs::create_directories(*folder, made);
    const auto url = defaultKeyFileURL();
    if (!url) return std::unexpected(url.error());
    fs::path staged = *url;
    // The staged file sits beside the key file, so the rename below stays in one folder.
    staged += ".new";
    ::unlink(staged.c_str());  // a leftover of an interrupted save
    // The file holds the template's "#" lines and then the key on a line of its own, which
    // firstKey reads back.
    if (auto written = writeTemplate(keyFileTemplate() + std::string(key) + "\n", staged); !written) {
        return std::unexpected(written.error());
    }
    // The rename swaps the files in one step, so a reader sees the old key or the new one, never a
    // half-written file; on failure the staged copy is removed.
    if (::rename(staged.c_str(), url->c_str()) != 0) {
        const int err = errno;
        ::unlink(staged.c_str());
        return std::unexpected(Error::system("could not write the key file", err));
    }
    return {};
}

// Set once the keyring refused a key: for the rest of the run the key file
// is the key's home, and nothing asks the keyring to take a key again.
std::atomic<bool> keyringRefused{false};

// Any failure to store sets keyringRefused, which keeps keyFileIsTheKeyHome true for the rest of
// the process; the failure is logged and still returned.
std::expected<void, Keychain::Failure> keepInKeyring(std::string_view key) {
    auto stored = Keychain::storeGenericPassword(keychainService, keychainAccount, keychainLabel, key);
    if (!stored) {
        keyringRefused = true;
        TelLog::catalog().notice("The keyring did not take the key ({}); the key file holds it",
                                 keychainErrorText(stored.error()));
    }
    return stored;
}

APIKeySaveOutcome saveInKeyFile(std::string_view key) {
    if (auto written = replaceKeyFile(key); !written) {
        // The message holds only the write error's description, never the key.
        return APIKeySaveOutcome::failed("The key file could not be written: " + written.error().description);
    }
    return APIKeySaveOutcome::saved(APIKeyLocation::keyFile);
}

}  // namespace

bool keyFileIsTheKeyHome() {
    // C++ runs this initializer once, even when first calls race, so the keyring is probed and the
    // notice logged only on the first call.
    static const bool unreachable = [] {
        const bool none = !Keychain::isReachable();
        // Decided once for the process's life: say so, or nobody can tell why the key went to the file.
        if (none) TelLog::catalog().notice("No keyring answers on this desktop: the key is kept in the key file");
        return none;
    }();
    // keyringRefused is read on every call, so a refusal later in the run still turns the answer
    // to true.
    return unreachable || keyringRefused;
}

// The first source with a key wins: the environment, then the keyring, then the key file, then the
// secrets files. keyFileMove may move the file's key into the keyring, which is why the keyring is
// read again after it.
ResolvedAPIKey resolveWithLocationImpl(const Sources& sources) {
    if (auto key = sources.environment()) return {std::move(key), APIKeyLocation::environment};

    if (auto inKeychain = sources.keychain()) {
        auto fromFile = sources.keyFileMove();
        // Even when the keyring has a key, the file is read so that its key can be moved. With no
        // file key, or an equal one, the keyring's key stands.
        if (!fromFile || *fromFile == *inKeychain) return {std::move(inKeychain), APIKeyLocation::keychain};
        // A second keyring read shows whether the file's key was moved in; if it was, that key is
        // reported as a keyring key, and otherwise the keyring's earlier key still wins.
        if (auto again = sources.keychain(); again && *again == *fromFile) {
            return {std::move(fromFile), APIKeyLocation::keychain};
        }
        return {std::move(inKeychain), APIKeyLocation::keychain};
    }
    if (auto fromFile = sources.keyFileMove()) {
        // With no key in the keyring at first, a successful move makes the file's key a keyring
        // key; otherwise it is reported as living in the key file.
        if (auto again = sources.keychain(); again && *again == *fromFile) {
            return {std::move(fromFile), APIKeyLocation::keychain};
        }
        return {std::move(fromFile), APIKeyLocation::keyFile};
    }
    if (auto key = sources.secretsFiles()) return {std::move(key), APIKeyLocation::secretsFile};
    // No key anywhere is reported with the keychain location, the default for none.
    return {std::nullopt, APIKeyLocation::keychain};
}

ResolvedAPIKey resolveWithLocation() {
    std::string secretsFile;
    // The secrets lambda fills secretsFile by reference, so the found file's shown name can be
    // copied into the answer after the call.
    ResolvedAPIKey answer = resolveWithLocationImpl(Sources{
        .environment = [] { return fromEnvironment(); },
        .keychain = [] { return readKeychain(); },
        .keyFileMove = [] { return migrateKeyFileToKeychain(); },
        .secretsFiles = [&secretsFile] { return fromSecretsFiles(&secretsFile); },
    });
    if (answer.location == APIKeyLocation::secretsFile) answer.source = secretsFile;
    return answer;
}

std::optional<std::string> resolve() { return resolveWithLocation().key; }

// Same order as resolveWithLocation, but the key file is only read: nothing is moved into the
// keyring, nothing is deleted and its permissions stay as they are.
std::optional<std::string> resolveReadOnly() {
    return resolveWithLocationImpl(Sources{
                                       .environment = [] { return fromEnvironment(); },
                                       .keychain = [] { return readKeychain(); },
                                       .keyFileMove = []() -> std::optional<std::string> {
                                           const auto url = defaultKeyFileURL();
                                           return url ? keyInFile(*url, /*tighten=*/false) : std::nullopt;
                                       },
                                       .secretsFiles = [] { return fromSecretsFiles(); },
                                   })
        .key;
}

std::optional<std::string> fromEnvironment() {
    // Names are tried in envNames order; an unset or blank variable falls through to the next
    // name.
    for (const auto name : envNames) {
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) continue;
        std::string key = text::trimmed(value);
        if (!key.empty()) return key;
    }
    return std::nullopt;
}

std::optional<std::string> readKeychain() {
    auto found = Keychain::readGenericPassword(keychainService, keychainAccount);
    // A lookup error and a missing entry both give nothing.
    if (!found || !*found) return std::nullopt;
    const std::string& data = **found;
    // Keyring data that is not valid UTF-8, or is blank after trimming, counts as no key.
    if (!isValidUTF8(data)) return std::nullopt;
    std::string key = text::trimmed(data);
    if (key.empty()) return std::nullopt;
    return key;
}

// Reads the key file and, unless the key file is the key's home this run, stores its key in the
// keyring and deletes the file once the keyring returns the same key. The file's key is returned
// whether or not the move happens.
std::optional<std::string> migrateKeyFileToKeychain() {
    const auto url = defaultKeyFileURL();
    if (!url) return std::nullopt;
    auto file = openSafeKeyFile(*url);
    if (!file) return std::nullopt;
    const FdCloser closer{file->fd};
    const auto contents = readAll(file->fd);
    if (!contents) return std::nullopt;
    (void)::fchmod(file->fd, ownerOnlyPosixPermissions);  // a failure still yields the key
    auto key = firstKey(*contents);
    if (!key) return std::nullopt;
    // When the keyring is unreachable or has refused a key, the file stays and its key is used as
    // it is.
    if (keyFileIsTheKeyHome()) return key;

    // A stray line must not silently replace a working key in the keyring.
    if (const auto current = readKeychain(); current && *current != *key) {
        if (const auto reason = unshapedReason(*key); !reason.empty()) {
            TelLog::catalog().notice(
                "The key file's line does not look like a Data API key ({}); the keyring's key was kept and the "
                "key file left as it is",
                reason);
            return key;
        }
    }

    // When the keyring refuses the key, the file is kept and its key is still returned.
    if (!keepInKeyring(*key)) return key;
    // The file is deleted only after the keyring returns the same key, and only if the file on
    // disk is unchanged since it was read.
    if (const auto stored = readKeychain(); stored && *stored == *key) deleteIfUnchanged(*url, file->info);
    return key;
}

// No HOME, or an empty one, means no secrets files at all.
std::vector<fs::path> secretsFileURLs() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') return {};
    const fs::path base(home);
    return {base / ".secrets", base / ".config" / "secrets" / "secrets.env"};
}

// A path inside the home folder is shown as "~/" and its relative path, while any other path is
// shown as it is; with HOME at /home/me, /home/me/.secrets shows as "~/.secrets".
std::string shownSecretsFile(const fs::path& url) {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        const fs::path relative = url.lexically_relative(fs::path(home));
        if (!relative.empty() && *relative.begin() != "..") return "~/" + relative.generic_string();
    }
    return url.string();
}

std::optional<std::string> readSecretsFile(const fs::path& url) {
    // A secrets file, unlike the key file, may be reached through a link and may belong to anyone,
    // but it must end at a regular file.
    auto file = openRegularFile(url, true);
    if (!file) return std::nullopt;
    const FdCloser closer{file->fd};
    const auto contents = readAll(file->fd);
    if (!contents) return std::nullopt;
    // Only assignment lines count here; a bare line in a secrets file is never taken as a key.
    for (const auto& line : examinedLines(*contents)) {
        if (auto key = assignedKey(line)) return key;
    }
    return std::nullopt;
}

// The first line that is not empty or a comment decides: an assignment gives its value, and any
// other line gives its whole unquoted text. Only a line that unquotes to nothing, such as a bare
// pair of quotes, passes on to the next.
std::optional<std::string> firstKey(std::string_view text) {
    for (const auto& line : examinedLines(text)) {
        if (auto key = assignedKey(line)) return key;
        if (std::string whole = unquoted(line); !whole.empty()) return whole;
    }
    return std::nullopt;
}

// Reading the key file through this call also makes it readable by its owner alone.
std::optional<std::string> readKeyFile(const fs::path& url) { return keyInFile(url, /*tighten=*/true); }

// Judged on the path itself: a link fails, and so does a file owned by another user.
bool isSafeKeyFile(const fs::path& url) {
    struct stat info {};
    if (::lstat(url.c_str(), &info) != 0) return false;
    return S_ISREG(info.st_mode) && info.st_uid == ::getuid();
}

// A symlink at the path is refused with ELOOP instead of being changed.
Result<void> applyOwnerOnlyPermissions(const fs::path& url) {
    struct stat info {};
    if (::lstat(url.c_str(), &info) != 0) return std::unexpected(Error::system(url.filename().string(), errno));
    // Changing a link would change whatever it points at.
    if (S_ISLNK(info.st_mode)) return std::unexpected(Error::system(url.filename().string(), ELOOP));
    if (::chmod(url.c_str(), ownerOnlyPosixPermissions) != 0) {
        return std::unexpected(Error::system(url.filename().string(), errno));
    }
    return {};
}

bool looksLikeAPIKey(std::string_view text) {
    // Length is counted in bytes: "AIza" plus 35 checked characters makes 39, and any non-ASCII
    // byte fails the character test.
    if (text.size() != 39 || !text.starts_with("AIza")) return false;
    for (const char c : text.substr(4)) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// The key goes to the keyring only while the keyring is reachable and has not refused a key this
// run; keepInKeyring records a refusal for later calls.
APIKeySaveOutcome save(std::string_view key) {
    return saveWith(key, !keyFileIsTheKeyHome(), [](std::string_view trimmed) { return keepInKeyring(trimmed); });
}

// The keyring store is passed in, and save supplies keepInKeyring. A blank key fails first; a
// keyring failure falls back to the key file, and if that also fails, both errors are reported
// together.
APIKeySaveOutcome saveWith(std::string_view key, bool keyringAnswers, const KeyringStore& keyring) {
    const std::string trimmed = text::trimmed(key);
    if (trimmed.empty()) return APIKeySaveOutcome::failed("That is an empty key.");
    if (!keyringAnswers) return saveInKeyFile(trimmed);
    const auto stored = keyring(trimmed);
    if (stored) return APIKeySaveOutcome::saved(APIKeyLocation::keychain);
    // A locked keyring, a cancelled prompt or no login keyring: the key file takes the key.
    APIKeySaveOutcome inFile = saveInKeyFile(trimmed);
    if (inFile.kind == APIKeySaveOutcome::Kind::failed) {
        return APIKeySaveOutcome::failed(keychainErrorText(stored.error()) + ". " + inFile.message);
    }
    // A successful fallback carries a note saying where the key went, so the user learns it is not
    // in the keyring.
    inFile.message = keyringRefusalNote();
    return inFile;
}

std::string keyringRefusalNote() {
    // When the state folder cannot be found, the note gives only the bare key file name.
    const auto url = defaultKeyFileURL();
    return fmt::format(
        "The keyring did not take the key (it is locked, or there is no login keyring), so it is in the key file {}, "
        "readable by you alone.",
        url ? shownSecretsFile(*url) : std::string(keyFilename));
}

// A blank key returns false without touching the keyring; a refusal also sets keyringRefused.
bool storeInKeychain(std::string_view key) {
    const std::string trimmed = text::trimmed(key);
    return !trimmed.empty() && keepInKeyring(trimmed).has_value();
}

Result<fs::path> defaultKeyFileURL() { return TelvaneSupport::url(keyFilename); }

// The template's lines all start with "#", so firstKey skips them and finds the key pasted below.
std::string keyFileTemplate() {
    return fmt::format(
        "# Paste your YouTube Data API v3 key on the next line (one line, no quotes).\n"
        "# Create one at {}\n"
        "# Enable \"YouTube Data API v3\" on that Google Cloud project first.\n"
        "# No keyring (Secret Service) on this desktop takes the key, so Telvane\n"
        "# reads it from this file and keeps it here, readable by you alone.\n"
        "# This folder may be synced to other computers by a file-sync tool; if it\n"
        "# is, the key is copied to them along with it.\n",
        credentialsURL);
}

// Makes sure a key file exists for the user to fill. A missing file is created from the template
// and tightened, and an existing one must be a regular file of the user's and is tightened again.
// Any lstat error other than a missing file is returned.
Result<fs::path> ensureKeyFileTemplate() {
    const auto folder = TelvaneSupport::directory();
    if (!folder) return std::unexpected(folder.error());
    const fs::path url = *folder / keyFilename;
    struct stat info {};
    if (::lstat(url.c_str(), &info) != 0) {
        if (errno != ENOENT) return std::unexpected(Error::system(url.filename().string(), errno));
        // writeTemplate creates the file exclusively, so a file that appears between the lstat and
        // the write makes this fail instead of being overwritten.
        if (auto written = writeTemplate(keyFileTemplate(), url); !written) return std::unexpected(written.error());
        if (auto tightened = applyOwnerOnlyPermissions(url); !tightened) return std::unexpected(tightened.error());
        return url;
    }
    if (!isSafeKeyFile(url)) return failure("The key file's path holds something other than a file of yours.");
    if (auto tightened = applyOwnerOnlyPermissions(url); !tightened) return std::unexpected(tightened.error());
    return url;
}

}  // namespace telvane::APIKeyStore
