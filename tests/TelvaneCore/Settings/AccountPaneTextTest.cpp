/*
 * Tests the static text helpers behind the account pane. These cover the sign-in subtitle, button
 * and footer, the colour of the key-check chip for each kind, and where the API key is said to be
 * kept. keyHome() resolves one location from the key-file flag and the last save. storageNote()
 * and setKeyHelp() then both build their text from that single value, so the sheet describes only
 * one place.
 */
#include "TelvaneCore/Settings/AccountPaneText.h"

#include <gtest/gtest.h>

#include "TelvaneCore/Catalog/APIKeyStore.h"
#include "TelvaneCore/Settings/SettingsPaneText.h"

namespace telvane {
namespace {

TEST(AccountPaneText, SignedInAndOut) {
    // The subtitle is compared as std::string, while the button and footer come back as string
    // views.
    struct Case {
        bool signedIn;
        std::string subtitle;
        std::string_view button;
        std::string_view footer;
    };
    const Case cases[] = {
        {false, "Signed out", "Sign In to YouTube…",
         "Signed out, players show ads and hit YouTube’s bot wall more often."},
        {true, "Signed in on this computer", "Sign Out",
         "Players use your account: Premium means no ads, and fewer bot walls."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountPaneText::accountSubtitle(c.signedIn), c.subtitle);
        EXPECT_EQ(AccountPaneText::accountButton(c.signedIn), c.button);
        EXPECT_EQ(AccountPaneText::accountFooter(c.signedIn), c.footer);
    }
}

TEST(AccountPaneText, ChipColours) {
    using Kind = APIKeyCheck::Kind;
    // Only working, quotaExceeded and invalid carry a colour; failed, untested and offline map to
    // no colour at all.
    const struct {
        Kind kind;
        std::optional<RGBAColor> colour;
    } cases[] = {
        {Kind::working, SettingsPaneText::good},
        {Kind::quotaExceeded, SettingsPaneText::warning},
        {Kind::invalid, SettingsPaneText::failure},
        {Kind::failed, std::nullopt},
        {Kind::untested, std::nullopt},
        {Kind::offline, std::nullopt},
    };
    // The kind is streamed as an int because the enum has no printer for failure messages.
    for (const auto& c : cases) EXPECT_EQ(AccountPaneText::chipColor(c.kind), c.colour) << static_cast<int>(c.kind);
}

// The sheet never promises the keyring when the key went, or will go, to the key file.
TEST(AccountPaneText, WhereTheKeyIsKept) {
    // mentions must appear in the storage note and neverMentions must not, so each case pins both
    // the right place and the absence of the wrong one.
    const struct {
        const char* name;
        bool keyFileIsTheKeyHome;
        std::optional<APIKeyLocation> savedTo;
        APIKeyLocation home;
        const char* mentions;
        const char* neverMentions;
    } cases[] = {
        {"a keyring answers", false, std::nullopt, APIKeyLocation::keychain, "never in the synced state folder",
         "key file"},
        {"no keyring answers", true, std::nullopt, APIKeyLocation::keyFile, "kept in the key file in the state folder",
         "never in the synced"},
        {"the last save went to the key file", false, APIKeyLocation::keyFile, APIKeyLocation::keyFile,
         "If that folder is synced", "login keyring"},
        {"the last save went to the keyring", true, APIKeyLocation::keychain, APIKeyLocation::keychain, "login keyring",
         "key file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A recorded savedTo wins over the flag: the last case passes true with keychain and gets
        // keychain. With no save, the flag alone picks the key file or the keyring.
        const APIKeyLocation home = AccountPaneText::keyHome(c.keyFileIsTheKeyHome, c.savedTo);
        EXPECT_EQ(home, c.home);
        const std::string note = AccountPaneText::storageNote(home);
        EXPECT_NE(note.find(c.mentions), std::string::npos) << note;
        EXPECT_EQ(note.find(c.neverMentions), std::string::npos) << note;
        const std::string help = AccountPaneText::setKeyHelp(home);
        // The help text may never name the other place: no "keyring" for a key-file home, no "key
        // file" for a keyring home.
        EXPECT_EQ(help.find(home == APIKeyLocation::keyFile ? "keyring" : "key file"), std::string::npos) << help;
    }
    // The keyring note quotes the store's service name in curly quotes, so renaming
    // keychainService changes this text.
    EXPECT_NE(AccountPaneText::storageNote(APIKeyLocation::keychain)
                  .find("“" + std::string(APIKeyStore::keychainService) + "”"),
              std::string::npos);
}

}  // namespace
}  // namespace telvane
