#pragma once

// The user's keyring: generic-password items (a service and an account name)
// in the default collection of the desktop's Secret Service, reached over the
// session D-Bus through libsecret. Every call blocks and may be made from any
// thread; the keyring daemon may ask the user to unlock the collection.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace telvane::Keychain {

// Why a keyring call failed: libsecret's or D-Bus's error code and message
// (the message may be empty).
struct Failure {
    int code = 0;
    std::string description;
};

// The item's data; nothing when there is no such item.
[[nodiscard]] std::expected<std::optional<std::string>, Failure> readGenericPassword(std::string_view service,
                                                                                     std::string_view account);

// Replaces the item's data, adding the item when there is none.
[[nodiscard]] std::expected<void, Failure> storeGenericPassword(std::string_view service, std::string_view account,
                                                                std::string_view label, std::string_view data);

// Whether a Secret Service answers on the session bus right now.
bool isReachable();

}  // namespace telvane::Keychain
