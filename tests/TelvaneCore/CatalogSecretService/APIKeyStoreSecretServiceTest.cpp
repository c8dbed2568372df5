// The key store against a real Secret Service: a keyring daemon on a private
// session bus, started by this test program (see PrivateSecretService.h).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>

#include <libsecret/secret.h>

#include "PrivateSecretService.h"
#include "TelvaneCore/Catalog/APIKeyStore.h"
#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::PrivateSecretService;
using telvane::test::readFile;
using telvane::test::ScopedEnv;
using telvane::test::TempDir;
using telvane::test::writeFile;

namespace {

const std::string keyA = "AIzaSyA0123456789abcdefghijklmnopqrstuv";
const std::string keyB = "AIzaSyB9876543210ZYXWVUTSRQPONMLKJIH_-x";

// One keyring for the whole program: glib keeps its session connection for
// the life of the process, so the bus is started once and ended last.
class SecretServiceEnvironment : public ::testing::Environment {
public:
    static PrivateSecretService* service;

    void SetUp() override {
        service = new PrivateSecretService();
        if (service->ready()) {
            busAddress_ = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", service->address());
        } else {
            std::printf("Secret Service tests skipped: %s\n", service->reason().c_str());
        }
    }
    void TearDown() override {
        delete service;
        service = nullptr;
        busAddress_.reset();
    }

private:
    std::unique_ptr<ScopedEnv> busAddress_;
};

PrivateSecretService* SecretServiceEnvironment::service = nullptr;

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new SecretServiceEnvironment);

// Read and written straight through libsecret, to see what the daemon holds.
const SecretSchema& itemSchema() {
    static const SecretSchema schema = {
        "org.freedesktop.Secret.Generic",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
    };
    return schema;
}

const std::string service(APIKeyStore::keychainService);
const std::string account(APIKeyStore::keychainAccount);

std::optional<std::string> itemData() {
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_sync(&itemSchema(), nullptr, &error, "service", service.c_str(),
                                                            "account", account.c_str(), nullptr);
    if (error != nullptr) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
    }
    if (value == nullptr) return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::string out(bytes, length);
    secret_value_unref(value);
    return out;
}

void setItemData(const std::string& bytes) {
    GError* error = nullptr;
    SecretValue* value = secret_value_new(bytes.data(), static_cast<gssize>(bytes.size()), "text/plain");
    secret_password_store_binary_sync(&itemSchema(), SECRET_COLLECTION_DEFAULT, "test item", value, nullptr, &error,
                                      "service", service.c_str(), "account", account.c_str(), nullptr);
    secret_value_unref(value);
    if (error != nullptr) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
    }
}

void clearItem() {
    GError* error = nullptr;
    secret_password_clear_sync(&itemSchema(), nullptr, &error, "service", service.c_str(), "account", account.c_str(),
                               nullptr);
    if (error != nullptr) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
    }
}

unsigned permissionsOf(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return static_cast<unsigned>(info.st_mode) & 07777U;
}

class KeyStoreWithKeyring : public ::testing::Test {
protected:
    TempDir root;
    ScopedEnv home{"HOME", (root / "home").string()};
    ScopedEnv dataHome{"XDG_DATA_HOME", (root / "data").string()};
    ScopedEnv envKey{"YOUTUBE_API_KEY", std::nullopt};
    ScopedEnv envKey2{"TELVANE_YOUTUBE_API_KEY", std::nullopt};
    LogCapture log;

    void SetUp() override {
        auto* running = SecretServiceEnvironment::service;
        if (running == nullptr || !running->ready()) {
            GTEST_SKIP() << "no private Secret Service: " << (running != nullptr ? running->reason() : "not started");
        }
        clearItem();
    }

    void TearDown() override {
        // No key, nor any part of one, is ever logged.
        for (const auto& message : log.messages()) {
            for (const std::string& key : {keyA, keyB}) {
                EXPECT_EQ(message.find(key.substr(4, 20)), std::string::npos) << message;
            }
        }
    }

    fs::path keyFile() const { return root / "data" / "Telvane" / "youtube-api-key"; }

    void writeKeyFile(const std::string& text) {
        writeFile(keyFile(), text);
        fs::permissions(keyFile(), static_cast<fs::perms>(0644));
    }
};

}  // namespace

TEST_F(KeyStoreWithKeyring, TheKeyringIsTheHome) {
    EXPECT_FALSE(APIKeyStore::keyFileIsTheKeyHome());
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{std::nullopt, APIKeyLocation::keychain}));
}

TEST_F(KeyStoreWithKeyring, SaveRoundTrip) {
    struct Case {
        std::string typed;
        std::string stored;
    };
    const Case cases[] = {
        {keyA + "\n", keyA},
        {"  \t" + keyB + "\r\n", keyB},
        {"short", "short"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(APIKeyStore::save(c.typed), APIKeySaveOutcome::saved(APIKeyLocation::keychain));
        EXPECT_EQ(itemData(), c.stored);
        EXPECT_EQ(APIKeyStore::readKeychain(), c.stored);
        EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{c.stored, APIKeyLocation::keychain}));
    }
    EXPECT_TRUE(APIKeyStore::storeInKeychain(keyA));
    EXPECT_EQ(itemData(), keyA);
}

TEST_F(KeyStoreWithKeyring, EmptyKeyIsNotSaved) {
    setItemData(keyA);
    EXPECT_EQ(APIKeyStore::save(" \n\t"), APIKeySaveOutcome::failed("That is an empty key."));
    EXPECT_FALSE(APIKeyStore::storeInKeychain(""));
    EXPECT_EQ(itemData(), keyA);
}

TEST_F(KeyStoreWithKeyring, UnreadableItemsGiveNoKey) {
    for (const std::string& bytes : {std::string(" \n\t "), std::string("\xFF\xFE\x00k", 4)}) {
        setItemData(bytes);
        EXPECT_EQ(APIKeyStore::readKeychain(), std::nullopt);
    }
    setItemData("\n " + keyA + " \n");
    EXPECT_EQ(APIKeyStore::readKeychain(), keyA);
}

TEST_F(KeyStoreWithKeyring, KeyFileMovesIntoTheKeyring) {
    writeKeyFile("# pasted below\n\nexport YOUTUBE_API_KEY=\"" + keyA + "\"\n");
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{keyA, APIKeyLocation::keychain}));
    EXPECT_EQ(itemData(), keyA);
    EXPECT_FALSE(fs::exists(keyFile()));
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{keyA, APIKeyLocation::keychain}));
}

// A run that only reads takes the key file's key where it lies: the file
// keeps its bytes and permissions and the keyring stays as it was.
TEST_F(KeyStoreWithKeyring, AReadOnlyLookupMovesNothing) {
    const std::string text = "# pasted below\n\nexport YOUTUBE_API_KEY=\"" + keyA + "\"\n";
    writeKeyFile(text);
    EXPECT_EQ(APIKeyStore::resolveReadOnly(), keyA);
    EXPECT_EQ(readFile(keyFile()), text);
    EXPECT_EQ(permissionsOf(keyFile()), 0644U);
    EXPECT_EQ(itemData(), std::nullopt);

    setItemData(keyB);
    EXPECT_EQ(APIKeyStore::resolveReadOnly(), keyB);
    EXPECT_EQ(readFile(keyFile()), text);
    EXPECT_EQ(itemData(), keyB);
}

TEST_F(KeyStoreWithKeyring, KeyFileKeyReplacesADifferentKeyringKey) {
    setItemData(keyA);
    writeKeyFile(keyB + "\n");
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{keyB, APIKeyLocation::keychain}));
    EXPECT_EQ(itemData(), keyB);
    EXPECT_FALSE(fs::exists(keyFile()));
}

TEST_F(KeyStoreWithKeyring, SameKeyInBothPlacesEmptiesTheFile) {
    setItemData(keyA);
    writeKeyFile("YOUTUBE_API_KEY=" + keyA + "\n");
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{keyA, APIKeyLocation::keychain}));
    EXPECT_EQ(itemData(), keyA);
    EXPECT_FALSE(fs::exists(keyFile()));
}

TEST_F(KeyStoreWithKeyring, StrayKeyFileLineDoesNotReplaceAKeyringKey) {
    struct Case {
        std::string line;
        std::string reason;
    };
    const Case cases[] = {
        {"YOUTUBE_API_KEY = " + keyB, "blanks"}, {"my key is " + keyB, "blanks"}, {"TOKEN=" + keyB, "\"=\""},
        {keyB.substr(0, 30), "\"AIza\" and 35"}, {keyB + "!", "\"AIza\" and 35"},
    };
    for (const auto& c : cases) {
        setItemData(keyA);
        writeKeyFile(c.line + "\n");
        log.clear();
        EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{keyA, APIKeyLocation::keychain})) << c.line;
        EXPECT_EQ(itemData(), keyA) << c.line;
        EXPECT_EQ(readFile(keyFile()), c.line + "\n");
        EXPECT_TRUE(log.contains(c.reason)) << c.line;
        EXPECT_TRUE(log.contains("keyring's key was kept")) << c.line;
        EXPECT_FALSE(log.contains(c.line)) << c.line;
    }
}

TEST_F(KeyStoreWithKeyring, AnyKeyFileLineFillsAnEmptyKeyring) {
    writeKeyFile("not-shaped-token\n");
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{"not-shaped-token", APIKeyLocation::keychain}));
    EXPECT_EQ(itemData(), "not-shaped-token");
    EXPECT_FALSE(fs::exists(keyFile()));
}

TEST_F(KeyStoreWithKeyring, EnvironmentKeyTouchesNothing) {
    setItemData(keyA);
    writeKeyFile(keyB);
    ScopedEnv env("YOUTUBE_API_KEY", "env-key");
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{"env-key", APIKeyLocation::environment}));
    EXPECT_EQ(itemData(), keyA);
    EXPECT_EQ(readFile(keyFile()), keyB);
    EXPECT_EQ(permissionsOf(keyFile()), 0644U);
}

TEST_F(KeyStoreWithKeyring, SecretsFilesOnlyWithoutAKeyringKey) {
    writeFile(root / "home" / ".secrets", "YOUTUBE_API_KEY=from-secrets\n");
    EXPECT_EQ(APIKeyStore::resolveWithLocation(),
              (ResolvedAPIKey{"from-secrets", APIKeyLocation::secretsFile, "~/.secrets"}));
    EXPECT_EQ(itemData(), std::nullopt);  // only read, never moved
    setItemData(keyA);
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{keyA, APIKeyLocation::keychain}));
    EXPECT_EQ(readFile(root / "home" / ".secrets"), "YOUTUBE_API_KEY=from-secrets\n");
}

TEST_F(KeyStoreWithKeyring, UnsafeKeyFilesAreNeverMoved) {
    writeFile(root / "elsewhere", keyA);
    fs::create_directories(keyFile().parent_path());
    fs::create_symlink(root / "elsewhere", keyFile());
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{std::nullopt, APIKeyLocation::keychain}));
    EXPECT_EQ(itemData(), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(keyFile()));
    EXPECT_EQ(readFile(root / "elsewhere"), keyA);

    if (::getuid() != 0) return;  // only root can give a file away
    fs::remove(keyFile());
    writeKeyFile(keyA);
    ASSERT_EQ(::chown(keyFile().c_str(), 65534, 65534), 0);
    EXPECT_EQ(APIKeyStore::resolveWithLocation(), (ResolvedAPIKey{std::nullopt, APIKeyLocation::keychain}));
    EXPECT_EQ(itemData(), std::nullopt);
    EXPECT_EQ(readFile(keyFile()), keyA);
    EXPECT_EQ(permissionsOf(keyFile()), 0644U);
}

// The catalog finds its key through the store's sources, in their order, and
// moves a key-file key into the keyring as the store does.
TEST_F(KeyStoreWithKeyring, TheCatalogResolvesItsKeyThroughTheStore) {
    EXPECT_EQ(YouTubeCatalog::resolveAPIKey(), std::nullopt);
    writeFile(root / "home" / ".secrets", "YOUTUBE_API_KEY=from-secrets\n");
    EXPECT_EQ(YouTubeCatalog::resolveAPIKey(), "from-secrets");
    writeKeyFile(keyA + "\n");
    EXPECT_EQ(YouTubeCatalog::resolveAPIKey(), keyA);
    EXPECT_EQ(itemData(), keyA);
    EXPECT_FALSE(fs::exists(keyFile()));
    {
        ScopedEnv env("TELVANE_YOUTUBE_API_KEY", " env-key\n");
        EXPECT_EQ(YouTubeCatalog::resolveAPIKey(), "env-key");
    }
    EXPECT_EQ(YouTubeCatalog::resolveAPIKey(), keyA);
}
