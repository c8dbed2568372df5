// The key store's reading rules, and its behaviour when no Secret Service can
// be reached: the session bus address points at a socket that does not
// exist, so the user's own keyring is never touched.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "TelvaneCore/Catalog/APIKeyStore.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::ScopedEnv;
using telvane::test::TempDir;
using telvane::test::writeFile;

namespace {

const std::string keyA = "AIzaSyA0123456789abcdefghijklmnopqrstuv";

unsigned permissionsOf(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return static_cast<unsigned>(info.st_mode) & 07777U;
}

// A private home and data folder, no key in the environment, and a session
// bus address that leads nowhere.
class KeyStoreWithoutKeyring : public ::testing::Test {
protected:
    TempDir root;
    ScopedEnv home{"HOME", (root / "home").string()};
    ScopedEnv dataHome{"XDG_DATA_HOME", (root / "data").string()};
    ScopedEnv bus{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root / "no-bus").string()};
    ScopedEnv envKey{"YOUTUBE_API_KEY", std::nullopt};
    ScopedEnv envKey2{"TELVANE_YOUTUBE_API_KEY", std::nullopt};

    fs::path keyFile() const { return root / "data" / "Telvane" / "youtube-api-key"; }
    fs::path secretsFile() const { return root / "home" / ".secrets"; }

    void writeKeyFile(const std::string& text, unsigned mode = 0644) {
        writeFile(keyFile(), text);
        fs::permissions(keyFile(), static_cast<fs::perms>(mode));
    }
};

}  // namespace

TEST(APIKeyStore, FirstKeyOfAKeyFile) {
    struct Case {
        std::string text;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"AIzaKEY", "AIzaKEY"},
        {"# a comment\n\n  export YOUTUBE_API_KEY=\"AIzaQuoted\"  \n", "AIzaQuoted"},
        {"\"quoted\"", "quoted"},
        {"'single'", "single"},
        {"  \"  spaced inside  \"  ", "spaced inside"},
        {"\"a\"b\"", "a\"b"},
        {"'mismatched\"", "'mismatched\""},
        {"TELVANE_YOUTUBE_API_KEY=second-name", "second-name"},
        {"YOUTUBE_API_KEY='single-quoted'", "single-quoted"},
        // Not assignments: taken whole.
        {"YOUTUBE_API_KEY = spaced", "YOUTUBE_API_KEY = spaced"},
        {"export  YOUTUBE_API_KEY=two-spaces", "export  YOUTUBE_API_KEY=two-spaces"},
        {"youtube_api_key=lower", "youtube_api_key=lower"},
        // Only comments, blanks and empty quotes: no key.
        {"", std::nullopt},
        {"# only\n#comments\n   \n\t\n", std::nullopt},
        {"\"\"\n''\nnext", "next"},
        // Every kind of line break ends a line.
        {"\r\n\tkey1\r\nkey2", "key1"},
        {"#c\vkey-vt", "key-vt"},
        {"#c\fkey-ff", "key-ff"},
        {"#c\rkey-cr", "key-cr"},
        {"#c\xC2\x85key-nel", "key-nel"},
        {"#c\xE2\x80\xA8key-ls", "key-ls"},
        {"#c\xE2\x80\xA9key-ps", "key-ps"},
        // Unicode spaces around the key are trimmed.
        {"\xC2\xA0key-nbsp\xE3\x80\x80", "key-nbsp"},
        {"   # indented comment\nkey", "key"},
    };
    for (const auto& c : cases) EXPECT_EQ(APIKeyStore::firstKey(c.text), c.key) << c.text;
}

TEST(APIKeyStore, ReadsOnlyAssignmentsFromASecretsFile) {
    TempDir dir;
    struct Case {
        std::string text;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"YOUTUBE_API_KEY=\nTELVANE_YOUTUBE_API_KEY=second", "second"},
        {"OTHER=1\nexport TELVANE_YOUTUBE_API_KEY='t'\nYOUTUBE_API_KEY=y", "t"},
        {"export YOUTUBE_API_KEY=\"y\"\n", "y"},
        {"bare-line-key\n", std::nullopt},
        {"# YOUTUBE_API_KEY=commented\n", std::nullopt},
        {"YOUTUBE_API_KEY = spaced\n", std::nullopt},
        {"", std::nullopt},
        {"YOUTUBE_API_KEY=\xFF\xFE", std::nullopt},  // not UTF-8
    };
    for (const auto& c : cases) {
        writeFile(dir / "secrets", c.text);
        EXPECT_EQ(APIKeyStore::readSecretsFile(dir / "secrets"), c.key) << c.text;
    }
    EXPECT_EQ(APIKeyStore::readSecretsFile(dir / "missing"), std::nullopt);
    EXPECT_EQ(APIKeyStore::readSecretsFile(dir.path()), std::nullopt);
    // A FIFO is never opened for a blocking read.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(APIKeyStore::readSecretsFile(dir / "fifo"), std::nullopt);
}

TEST(APIKeyStore, SecretsFilesUnderHome) {
    {
        ScopedEnv home("HOME", std::nullopt);
        EXPECT_TRUE(APIKeyStore::secretsFileURLs().empty());
    }
    {
        ScopedEnv home("HOME", "");
        EXPECT_TRUE(APIKeyStore::secretsFileURLs().empty());
    }
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(APIKeyStore::secretsFileURLs(),
              (std::vector<fs::path>{"/home/someone/.secrets", "/home/someone/.config/secrets/secrets.env"}));
}

TEST(APIKeyStore, EnvironmentKey) {
    struct Case {
        std::optional<std::string> first;
        std::optional<std::string> second;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"a", "b", "a"},
        {" \t ", "b", "b"},
        {std::nullopt, "b", "b"},
        {" \n", std::nullopt, std::nullopt},
        {" a\r\n", std::nullopt, "a"},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        ScopedEnv first("YOUTUBE_API_KEY", c.first);
        ScopedEnv second("TELVANE_YOUTUBE_API_KEY", c.second);
        EXPECT_EQ(APIKeyStore::fromEnvironment(), c.key) << c.first.value_or("<unset>");
    }
}

TEST(APIKeyStore, ResolutionOrder) {
    using Answers = std::vector<std::optional<std::string>>;
    struct Case {
        const char* name;
        std::optional<std::string> environment;
        Answers keychainReads;  // one answer per read, in order
        std::optional<std::string> keyFile;
        std::optional<std::string> secrets;
        ResolvedAPIKey expected;
        int keychainReadCount;
        bool secretsRead;
    };
    const Case cases[] = {
        {"environment only", "E", {"K"}, "F", "S", {"E", APIKeyLocation::environment}, 0, false},
        {"keychain, no file", std::nullopt, {"K"}, std::nullopt, "S", {"K", APIKeyLocation::keychain}, 1, false},
        {"keychain, same file", std::nullopt, {"K"}, "K", std::nullopt, {"K", APIKeyLocation::keychain}, 1, false},
        {"file replaced keychain",
         std::nullopt,
         {"K", "F"},
         "F",
         std::nullopt,
         {"F", APIKeyLocation::keychain},
         2,
         false},
        {"file did not replace",
         std::nullopt,
         {"K", "K"},
         "F",
         std::nullopt,
         {"K", APIKeyLocation::keychain},
         2,
         false},
        {"file moved", std::nullopt, {std::nullopt, "F"}, "F", "S", {"F", APIKeyLocation::keychain}, 2, false},
        {"file stays home",
         std::nullopt,
         {std::nullopt, std::nullopt},
         "F",
         "S",
         {"F", APIKeyLocation::keyFile},
         2,
         false},
        {"secrets", std::nullopt, {std::nullopt}, std::nullopt, "S", {"S", APIKeyLocation::secretsFile}, 1, true},
        {"nothing",
         std::nullopt,
         {std::nullopt},
         std::nullopt,
         std::nullopt,
         {std::nullopt, APIKeyLocation::keychain},
         1,
         true},
    };
    for (const auto& c : cases) {
        int reads = 0;
        bool secretsRead = false;
        const APIKeyStore::Sources sources{
            .environment = [&] { return c.environment; },
            .keychain =
                [&] {
                    const auto at = static_cast<std::size_t>(reads++);
                    return at < c.keychainReads.size() ? c.keychainReads[at] : std::nullopt;
                },
            .keyFileMove = [&] { return c.keyFile; },
            .secretsFiles =
                [&] {
                    secretsRead = true;
                    return c.secrets;
                },
        };
        EXPECT_EQ(APIKeyStore::resolveWithLocationImpl(sources), c.expected) << c.name;
        EXPECT_EQ(reads, c.keychainReadCount) << c.name;
        EXPECT_EQ(secretsRead, c.secretsRead) << c.name;
    }
}

TEST(APIKeyStore, KeyShape) {
    struct Case {
        std::string text;
        bool shaped;
    };
    const Case cases[] = {
        {keyA, true},
        {"AIzaSy-_0123456789ABCDEFGHIJKLMNOPQRSTU", true},
        {keyA.substr(0, 38), false},
        {keyA + "x", false},
        {"BIzaSyA0123456789abcdefghijklmnopqrstuv", false},
        {"AIzaSyA0123456789abcdefghij lmnopqrstuv", false},
        {"AIzaSyA0123456789abcdefghij=lmnopqrstuv", false},
        {"AIzaSyA0123456789abcdefghij.lmnopqrstuv", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(APIKeyStore::looksLikeAPIKey(c.text), c.shaped) << c.text;
}

TEST_F(KeyStoreWithoutKeyring, SafeKeyFiles) {
    writeKeyFile(keyA);
    EXPECT_TRUE(APIKeyStore::isSafeKeyFile(keyFile()));
    EXPECT_FALSE(APIKeyStore::isSafeKeyFile(root / "missing"));
    EXPECT_FALSE(APIKeyStore::isSafeKeyFile(root / "data"));
    fs::create_symlink(keyFile(), root / "link");
    EXPECT_FALSE(APIKeyStore::isSafeKeyFile(root / "link"));
    EXPECT_EQ(APIKeyStore::readKeyFile(root / "link"), std::nullopt);
    EXPECT_EQ(permissionsOf(keyFile()), 0644U);

    EXPECT_EQ(APIKeyStore::readKeyFile(keyFile()), keyA);
    EXPECT_EQ(permissionsOf(keyFile()), 0600U);

    if (::getuid() != 0) return;  // only root can give a file away
    ASSERT_EQ(::chown(keyFile().c_str(), 65534, 65534), 0);
    EXPECT_FALSE(APIKeyStore::isSafeKeyFile(keyFile()));
    EXPECT_EQ(APIKeyStore::readKeyFile(keyFile()), std::nullopt);
}

TEST_F(KeyStoreWithoutKeyring, KeyFileIsTheHome) {
    EXPECT_TRUE(APIKeyStore::keyFileIsTheKeyHome());
    EXPECT_EQ(APIKeyStore::readKeychain(), std::nullopt);

    const std::string text = "# my key\n\nexport YOUTUBE_API_KEY=\"" + keyA + "\"\n";
    writeKeyFile(text);
    writeFile(secretsFile(), "YOUTUBE_API_KEY=from-secrets\n");
    LogCapture log;
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{keyA, APIKeyLocation::keyFile}));
    EXPECT_EQ(readFile(keyFile()), text);
    EXPECT_EQ(permissionsOf(keyFile()), 0600U);
    EXPECT_EQ(APIKeyStore::resolve(), keyA);
    EXPECT_FALSE(log.contains(keyA));
}

// With no keyring to hold it, a saved key goes to the key file, which stays its home.
TEST_F(KeyStoreWithoutKeyring, SavingWritesTheKeyFile) {
    const std::string keyB = "AIzaSyB0123456789abcdefghijklmnopqrstuv";
    EXPECT_EQ(APIKeyStore::save(" \t\r\n"), APIKeySaveOutcome::failed("That is an empty key."));
    EXPECT_FALSE(fs::exists(keyFile()));

    writeKeyFile("old-key-line\n");
    EXPECT_EQ(APIKeyStore::save("  " + keyA + "\n"), APIKeySaveOutcome::saved(APIKeyLocation::keyFile));
    EXPECT_EQ(permissionsOf(keyFile()), 0600U);
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{keyA, APIKeyLocation::keyFile}));
    EXPECT_FALSE(fs::exists(fs::path(keyFile()) += ".new"));

    // A link at the staging path is replaced, never written through.
    const fs::path elsewhere = root / "elsewhere";
    writeFile(elsewhere, "untouched");
    fs::create_symlink(elsewhere, fs::path(keyFile()) += ".new");
    EXPECT_EQ(APIKeyStore::save(keyB), APIKeySaveOutcome::saved(APIKeyLocation::keyFile));
    EXPECT_EQ(readFile(elsewhere), "untouched");
    EXPECT_EQ(APIKeyStore::resolve(), keyB);
}

// A keyring that answers but does not take the key (locked, a prompt
// cancelled, no login keyring): the key file takes it, and the outcome says so.
TEST_F(KeyStoreWithoutKeyring, AKeyTheKeyringRefusesGoesToTheKeyFile) {
    const struct {
        const char* name;
        Keychain::Failure failure;
    } refusals[] = {
        {"no login keyring",
         {19, "Object does not exist at path \u201C/org/freedesktop/secrets/collection/login\u201D"}},
        {"locked", {2, "Cannot create an item in a locked collection"}},
        {"prompt dismissed", {19, "The operation was cancelled"}},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        fs::remove(keyFile());
        int asked = 0;
        const auto outcome = APIKeyStore::saveWith("  " + keyA + "\n", true, [&](std::string_view key) {
            ++asked;
            EXPECT_EQ(key, keyA);
            return std::expected<void, Keychain::Failure>(std::unexpect, refusal.failure);
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(outcome.kind, APIKeySaveOutcome::Kind::saved);
        EXPECT_EQ(outcome.location, APIKeyLocation::keyFile);
        EXPECT_EQ(outcome.message,
                  "The keyring did not take the key (it is locked, or there is no login keyring), so it is in the key "
                  "file " +
                      keyFile().string() + ", readable by you alone.");
        EXPECT_EQ(permissionsOf(keyFile()), 0600U);
        EXPECT_EQ(APIKeyStore::readKeyFile(keyFile()), keyA);
    }
    // A keyring that takes it: nothing is written to the key file.
    fs::remove(keyFile());
    const auto kept =
        APIKeyStore::saveWith(keyA, true, [](std::string_view) { return std::expected<void, Keychain::Failure>(); });
    EXPECT_EQ(kept, APIKeySaveOutcome::saved(APIKeyLocation::keychain));
    EXPECT_FALSE(fs::exists(keyFile()));
}

TEST_F(KeyStoreWithoutKeyring, SecretsFilesComeLast) {
    writeFile(root / "home" / ".config" / "secrets" / "secrets.env", "TELVANE_YOUTUBE_API_KEY=from-env-file\n");
    EXPECT_EQ(APIKeyStore::resolveWithLocation(),
              (ResolvedAPIKey{"from-env-file", APIKeyLocation::secretsFile, "~/.config/secrets/secrets.env"}));
    writeFile(secretsFile(), "export YOUTUBE_API_KEY=from-dot-secrets\n");
    EXPECT_EQ(APIKeyStore::resolveWithLocation(),
              (ResolvedAPIKey{"from-dot-secrets", APIKeyLocation::secretsFile, "~/.secrets"}));
    // A key-file line wins over both.
    writeKeyFile("file-key");
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{"file-key", APIKeyLocation::keyFile}));
}

TEST_F(KeyStoreWithoutKeyring, NoHomeNoKey) {
    writeFile(secretsFile(), "YOUTUBE_API_KEY=from-secrets\n");
    ScopedEnv noHome("HOME", std::nullopt);
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{std::nullopt, APIKeyLocation::keychain}));
}

TEST_F(KeyStoreWithoutKeyring, EnvironmentLeavesTheKeyFileAlone) {
    writeKeyFile("file-key");
    ScopedEnv env("TELVANE_YOUTUBE_API_KEY", " env-key\n");
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{"env-key", APIKeyLocation::environment}));
    EXPECT_EQ(readFile(keyFile()), "file-key");
    EXPECT_EQ(permissionsOf(keyFile()), 0644U);
}

TEST_F(KeyStoreWithoutKeyring, UnsafeKeyFilesAreIgnored) {
    writeFile(root / "elsewhere", keyA);
    fs::create_directories(keyFile().parent_path());
    fs::create_symlink(root / "elsewhere", keyFile());
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{std::nullopt, APIKeyLocation::keychain}));
    EXPECT_TRUE(fs::is_symlink(keyFile()));
    EXPECT_EQ(readFile(root / "elsewhere"), keyA);

    fs::remove(keyFile());
    fs::create_directory(keyFile());
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{std::nullopt, APIKeyLocation::keychain}));
    EXPECT_TRUE(fs::is_directory(keyFile()));
}

TEST_F(KeyStoreWithoutKeyring, TemplateForANewKeyFile) {
    const auto url = APIKeyStore::ensureKeyFileTemplate();
    ASSERT_TRUE(url.has_value()) << url.error().description;
    EXPECT_EQ(*url, keyFile());
    EXPECT_EQ(APIKeyStore::defaultKeyFileURL(), keyFile());
    const std::string text = readFile(keyFile());
    EXPECT_EQ(text, APIKeyStore::keyFileTemplate());
    EXPECT_EQ(permissionsOf(keyFile()), 0600U);
    EXPECT_EQ(APIKeyStore::firstKey(text), std::nullopt);
    // Written only where the file is the key's home: it warns of syncing and
    // promises no move.
    EXPECT_NE(text.find("may be synced"), std::string::npos);
    EXPECT_NE(text.find(APIKeyStore::credentialsURL), std::string::npos);
    EXPECT_EQ(text.find("moved"), std::string::npos);
    EXPECT_EQ(text.find("deleted"), std::string::npos);
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{std::nullopt, APIKeyLocation::keychain}));
    EXPECT_TRUE(fs::exists(keyFile()));
}

TEST_F(KeyStoreWithoutKeyring, TemplateKeepsAnExistingKeyFile) {
    writeKeyFile(keyA + "\n", 0664);
    const auto url = APIKeyStore::ensureKeyFileTemplate();
    ASSERT_TRUE(url.has_value()) << url.error().description;
    EXPECT_EQ(readFile(keyFile()), keyA + "\n");
    EXPECT_EQ(permissionsOf(keyFile()), 0600U);
}

TEST_F(KeyStoreWithoutKeyring, TemplateRefusesAnUnsafePath) {
    writeFile(root / "target", "untouched");
    fs::permissions(root / "target", static_cast<fs::perms>(0644));
    fs::create_directories(keyFile().parent_path());
    fs::create_symlink(root / "target", keyFile());
    EXPECT_FALSE(APIKeyStore::ensureKeyFileTemplate().has_value());
    EXPECT_EQ(readFile(root / "target"), "untouched");
    EXPECT_EQ(permissionsOf(root / "target"), 0644U);
    EXPECT_TRUE(fs::is_symlink(keyFile()));

    // A dangling link is no way in either.
    fs::remove(keyFile());
    fs::create_symlink(root / "nowhere", keyFile());
    EXPECT_FALSE(APIKeyStore::ensureKeyFileTemplate().has_value());
    EXPECT_FALSE(fs::exists(root / "nowhere"));
}
