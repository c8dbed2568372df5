#pragma once

// Finds the user's Data API key and keeps it in the keyring. Four sources, in
// order: the environment, the keyring, the key file in the support folder
// (whose key is moved into the keyring) and two shell-style secrets files
// under the home folder, which are only read.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Catalog/APIKeyStatus.h"
#include "TelvaneCore/Catalog/Keychain.h"
#include "TelvaneCore/Support/Result.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

namespace fs = std::filesystem;

// A key and where it was found; no key is reported with the keychain.
struct ResolvedAPIKey {
    std::optional<std::string> key;
    APIKeyLocation location = APIKeyLocation::keychain;
    std::string source;  // a secrets file's key: that file, as "~/.secrets" names it

    bool operator==(const ResolvedAPIKey&) const = default;
};

namespace APIKeyStore {

inline constexpr std::array<std::string_view, 2> envNames{"YOUTUBE_API_KEY", "TELVANE_YOUTUBE_API_KEY"};
inline constexpr std::string_view keychainService = TelLog::subsystem;
inline constexpr std::string_view keychainAccount = "youtube-api-key";
inline constexpr std::string_view keyFilename = "youtube-api-key";
inline constexpr unsigned ownerOnlyPosixPermissions = 0600;
inline constexpr std::string_view dataAPILibraryURL =
    "https://console.cloud.google.com/apis/library/youtube.googleapis.com";
inline constexpr std::string_view credentialsURL = "https://console.cloud.google.com/apis/credentials";

// Linux has no code signature to tell a development build from a release:
// the key file is the key's home when no Secret Service is reachable to hold
// the key (decided on first use) or, for the rest of the run, once the
// keyring has refused one.
bool keyFileIsTheKeyHome();

// The four sources as operations that each answer a key or nothing.
struct Sources {
    std::function<std::optional<std::string>()> environment;
    std::function<std::optional<std::string>()> keychain;
    std::function<std::optional<std::string>()> keyFileMove;
    std::function<std::optional<std::string>()> secretsFiles;
};

// The resolution rule over the given sources.
ResolvedAPIKey resolveWithLocationImpl(const Sources& sources);
// The resolution over the real sources.
ResolvedAPIKey resolveWithLocation();
[[nodiscard]] std::optional<std::string> resolve();
// The same walk for runs that only read: the key file is read where it lies,
// neither moved into the keyring nor its permissions changed.
[[nodiscard]] std::optional<std::string> resolveReadOnly();

[[nodiscard]] std::optional<std::string> fromEnvironment();
[[nodiscard]] std::optional<std::string> readKeychain();
// Moves a key-file key into the keyring (the file is deleted once the
// keyring verifiably holds it) and answers the file's key.
[[nodiscard]] std::optional<std::string> migrateKeyFileToKeychain();

// $HOME/.secrets and $HOME/.config/secrets/secrets.env; none without HOME.
std::vector<fs::path> secretsFileURLs();
// A secrets file as the user names it: under the home folder, from "~/".
std::string shownSecretsFile(const fs::path& url);
// The first assignment to YOUTUBE_API_KEY or TELVANE_YOUTUBE_API_KEY.
[[nodiscard]] std::optional<std::string> readSecretsFile(const fs::path& url);

// The key-file reading rule: the first line that is not blank or a comment,
// as a bare or quoted key or an assignment to either name.
[[nodiscard]] std::optional<std::string> firstKey(std::string_view text);
// Reads a safe key file (tightening its permissions); nothing otherwise.
[[nodiscard]] std::optional<std::string> readKeyFile(const fs::path& url);
// A regular file (not a link) owned by the user the process runs as.
bool isSafeKeyFile(const fs::path& url);
[[nodiscard]] Result<void> applyOwnerOnlyPermissions(const fs::path& url);

// Text shaped like a Data API key: "AIza" and 35 letters, digits, "-" or "_".
bool looksLikeAPIKey(std::string_view text);

// Writes the trimmed key into the keyring; where no keyring answers, or the
// keyring refuses it (locked, a prompt cancelled, no login keyring), into the
// key file, readable by the user alone, and says why in the outcome's message.
APIKeySaveOutcome save(std::string_view key);
// The same rule over a given keyring.
using KeyringStore = std::function<std::expected<void, Keychain::Failure>(std::string_view)>;
APIKeySaveOutcome saveWith(std::string_view key, bool keyringAnswers, const KeyringStore& keyring);
// What a save says when the keyring refused the key and the key file took it.
std::string keyringRefusalNote();
// Whether the keyring itself now holds the trimmed key.
bool storeInKeychain(std::string_view key);

// The key file in the support folder; creates nothing.
[[nodiscard]] Result<fs::path> defaultKeyFileURL();
// Makes sure a safe key file exists (writing the template when there is
// none) and answers its path. An existing file is never overwritten.
[[nodiscard]] Result<fs::path> ensureKeyFileTemplate();
// What a new key file holds: comment lines only, so it yields no key.
std::string keyFileTemplate();

}  // namespace APIKeyStore

}  // namespace telvane
