#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// Where the user's Data API key was found. The keychain is also what is
// reported when no key was found.
enum class APIKeyLocation { keychain, keyFile, environment, secretsFile };

template <>
struct EnumText<APIKeyLocation> {
    static constexpr std::array<std::pair<APIKeyLocation, std::string_view>, 4> names{{
        {APIKeyLocation::keychain, "keychain"},
        {APIKeyLocation::keyFile, "keyFile"},
        {APIKeyLocation::environment, "environment"},
        {APIKeyLocation::secretsFile, "secretsFile"},
    }};
};

// The result of saving a key: where it now lives, or a message for the user.
struct APIKeySaveOutcome {
    enum class Kind { saved, failed };

    Kind kind = Kind::saved;
    APIKeyLocation location = APIKeyLocation::keychain;  // saved
    std::string message;  // failed: why; saved: anything the user should hear of where it went

    static APIKeySaveOutcome saved(APIKeyLocation where) { return {Kind::saved, where, {}}; }
    static APIKeySaveOutcome failed(std::string message) {
        return {Kind::failed, APIKeyLocation::keychain, std::move(message)};
    }

    bool operator==(const APIKeySaveOutcome&) const = default;
};

// Whether a key is present, and the four characters that end it. The full
// key is never kept here.
struct APIKeyStatus {
    struct Present {
        std::string last4;  // empty for a key of four characters or fewer
        APIKeyLocation location = APIKeyLocation::keychain;
        std::string source;  // a secrets file: the file as the user would name it ("~/.secrets")
        bool operator==(const Present&) const = default;
    };

    std::optional<Present> present;  // none: no key

    static APIKeyStatus none() { return {}; }
    static APIKeyStatus withKey(std::string last4, APIKeyLocation location, std::string source = {}) {
        return APIKeyStatus{Present{std::move(last4), location, std::move(source)}};
    }

    // The key is trimmed of white space and line breaks; an absent or blank key is none.
    static APIKeyStatus of(const std::optional<std::string>& key, APIKeyLocation location, std::string source = {});

    bool hasKey() const { return present.has_value(); }

    bool operator==(const APIKeyStatus&) const = default;
};

// The answer of one key check against the Data API.
struct APIKeyVerdict {
    enum class Kind { working, invalid, quotaExceeded, offline, failed };

    Kind kind = Kind::working;
    std::string message;  // failed

    static APIKeyVerdict working() { return {Kind::working, {}}; }
    static APIKeyVerdict invalid() { return {Kind::invalid, {}}; }
    static APIKeyVerdict quotaExceeded() { return {Kind::quotaExceeded, {}}; }
    static APIKeyVerdict offline() { return {Kind::offline, {}}; }
    static APIKeyVerdict failed(std::string message) { return {Kind::failed, std::move(message)}; }

    bool operator==(const APIKeyVerdict&) const = default;
};

// The check state shown to the user.
struct APIKeyCheck {
    enum class Kind { working, quotaExceeded, failed, untested, invalid, offline };

    Kind kind = Kind::untested;
    Date date;            // working: when checked; quotaExceeded: the next Pacific midnight
    std::string message;  // failed

    static APIKeyCheck working(Date at) { return {Kind::working, at, {}}; }
    static APIKeyCheck quotaExceeded(Date until) { return {Kind::quotaExceeded, until, {}}; }
    static APIKeyCheck failed(std::string message) { return {Kind::failed, {}, std::move(message)}; }
    static APIKeyCheck untested() { return {}; }
    static APIKeyCheck invalid() { return {Kind::invalid, {}, {}}; }
    static APIKeyCheck offline() { return {Kind::offline, {}, {}}; }

    // `resetsAt` is the quota's next Pacific midnight.
    static APIKeyCheck of(const APIKeyVerdict& verdict, Date now, Date resetsAt);

    bool operator==(const APIKeyCheck&) const = default;
};

// The settings window's texts for the key.
namespace APIKeyStatusFormat {

inline constexpr std::string_view noKeyLine =
    "No key set — polling is free; multi-stream discovery falls back to the free path.";

// "Key ••••wxyz in the keyring"; a secrets file is named as it was found.
std::string line(const APIKeyStatus& status);

// "Working (checked 3 hr ago)", "Quota exceeded until Pacific midnight (in 5h 12m)", …
std::string chip(const APIKeyCheck& check, Date now);

// "just now", "12 min ago", "3 hr ago", "1 day ago", "4 days ago".
std::string checkedAgo(double seconds);

}  // namespace APIKeyStatusFormat

}  // namespace telvane
