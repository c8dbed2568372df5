/*
 * Words the Account pane's lines about the signed-in session and the Data API key, choosing text
 * by sign-in state and by where the key is kept, and maps a check's kind to a chip colour.
 */
#include "TelvaneCore/Settings/AccountPaneText.h"

#include "TelvaneCore/Catalog/APIKeyStore.h"
#include "TelvaneCore/Settings/SettingsPaneText.h"
#include "TelvaneCore/Support/PlatformTexts.h"

namespace telvane::AccountPaneText {

std::string accountSubtitle(bool signedIn) {
    return signedIn ? "Signed in on " + std::string(PlatformTexts::thisComputer) : "Signed out";
}

std::string accountFooterHelp() {
    return "The session is kept on " + std::string(PlatformTexts::thisComputer) +
           " only; it never syncs to your other computers.";
}

std::string_view accountButton(bool signedIn) { return signedIn ? "Sign Out" : "Sign In to YouTube\u2026"; }

std::string_view accountFooter(bool signedIn) {
    return signedIn ? "Players use your account: Premium means no ads, and fewer bot walls."
                    : "Signed out, players show ads and hit YouTube\u2019s bot wall more often.";
}

// Only working, quotaExceeded and invalid get a colour; the other kinds fall back to the secondary
// text colour.
std::optional<RGBAColor> chipColor(APIKeyCheck::Kind kind) {
    switch (kind) {
        case APIKeyCheck::Kind::working: return SettingsPaneText::good;
        case APIKeyCheck::Kind::quotaExceeded: return SettingsPaneText::warning;
        case APIKeyCheck::Kind::invalid: return SettingsPaneText::failure;
        case APIKeyCheck::Kind::failed:
        case APIKeyCheck::Kind::untested:
        case APIKeyCheck::Kind::offline: return std::nullopt;
    }
    // Reached only by a value outside the listed kinds, which then gets no colour.
    return std::nullopt;
}

APIKeyLocation keyHome(bool keyFileIsTheKeyHome, const std::optional<APIKeyLocation>& savedTo) {
    // A place the last save recorded wins over the keyring test, so the sheet keeps naming where
    // the key really went.
    if (savedTo) return *savedTo;
    return keyFileIsTheKeyHome ? APIKeyLocation::keyFile : APIKeyLocation::keychain;
}

std::string storageNote(APIKeyLocation home) {
    // keyFile gets the key-file wording; every other location is worded as the keyring, here and
    // in setKeyHelp.
    if (home == APIKeyLocation::keyFile) {
        return "No keyring (Secret Service) on this desktop takes the key, so it is kept in the key file in the state "
               "folder, readable by you alone. If that folder is synced to other computers, the key goes with it.";
    }
    return "Stored in your login keyring through the Secret Service (service \u201C" +
           std::string(APIKeyStore::keychainService) +
           "\u201D), never in the synced state folder. The keyring may ask to be unlocked.";
}

std::string setKeyHelp(APIKeyLocation home) {
    const std::string_view where = home == APIKeyLocation::keyFile ? "the key file" : "your login keyring";
    return "Replaces the key in " + std::string(where) + " \u2014 how you rotate a revoked or exhausted key.";
}

}  // namespace telvane::AccountPaneText
