/*
 * Builds the remove dialog's title from a channel handle, and its message from the product name.
 */
#include "TelvaneCore/Tray/RemovalConfirmation.h"

#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane::RemovalConfirmation {

std::string title(const std::optional<std::string>& handle) {
    std::string bare = text::trimmed(handle.value_or(""));
    // Strips every leading "@", so "@@foo" becomes "foo" and the title adds exactly one back.
    bare.erase(0, bare.find_first_not_of('@'));
    if (bare.empty() || isChannelIdShape(bare)) return "Remove this channel?";
    return "Remove @" + bare + "?";
}

}  // namespace telvane::RemovalConfirmation

namespace telvane::RemovalConfirmation {

std::string message(std::string_view productName) {
    return "This removes them from " + std::string(productName) + ". Hide keeps them in Settings.";
}

}  // namespace telvane::RemovalConfirmation
