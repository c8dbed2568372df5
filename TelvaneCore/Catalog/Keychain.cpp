#include "TelvaneCore/Catalog/Keychain.h"

#include <libsecret/secret.h>

#include <string_view>

namespace telvane::Keychain {

namespace {

// Items are matched on service and account alone, whatever schema name wrote
// them, so an item made with the desktop's own tools is found too.
const SecretSchema& genericPasswordSchema() {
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

Failure failureFrom(GError* error) {
    Failure out;
    if (error != nullptr) {
        out.code = error->code;
        if (error->message != nullptr) out.description = error->message;
        g_error_free(error);
    }
    return out;
}

// glib's shared session connection ends the process when the bus goes away;
// losing the keyring must not take the application down with it, so the
// connection libsecret is about to use is told to stay quiet instead.
void keepProcessAliveOnBusLoss() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        if (error != nullptr) g_error_free(error);
        return;
    }
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    g_object_unref(bus);
}

// Whether the session bus has a Secret Service running, or one it can start.
bool secretServiceOnBus() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        if (error != nullptr) g_error_free(error);
        return false;
    }
    const auto ask = [bus](const char* method, GVariant* parameters) -> GVariant* {
        return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                           method, parameters, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    };
    constexpr const char* name = "org.freedesktop.secrets";
    bool found = false;
    if (GVariant* owned = ask("NameHasOwner", g_variant_new("(s)", name)); owned != nullptr) {
        gboolean has = FALSE;
        g_variant_get(owned, "(b)", &has);
        found = has != FALSE;
        g_variant_unref(owned);
    }
    if (!found) {
        if (GVariant* listed = ask("ListActivatableNames", nullptr); listed != nullptr) {
            GVariantIter* names = nullptr;
            g_variant_get(listed, "(as)", &names);
            const gchar* each = nullptr;
            while (!found && g_variant_iter_next(names, "&s", &each)) found = std::string_view(each) == name;
            g_variant_iter_free(names);
            g_variant_unref(listed);
        }
    }
    g_object_unref(bus);
    return found;
}

// The attribute table libsecret matches on; it borrows the two strings.
class Attributes {
public:
    Attributes(std::string_view service, std::string_view account) : service_(service), account_(account) {
        table_ = g_hash_table_new(g_str_hash, g_str_equal);
        g_hash_table_insert(table_, const_cast<char*>("service"), service_.data());
        g_hash_table_insert(table_, const_cast<char*>("account"), account_.data());
    }
    ~Attributes() { g_hash_table_unref(table_); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    GHashTable* table() const { return table_; }

private:
    std::string service_;
    std::string account_;
    GHashTable* table_ = nullptr;
};

}  // namespace

std::expected<std::optional<std::string>, Failure> readGenericPassword(std::string_view service,
                                                                       std::string_view account) {
    keepProcessAliveOnBusLoss();
    const Attributes attributes(service, account);
    GError* error = nullptr;
    SecretValue* value =
        secret_password_lookupv_binary_sync(&genericPasswordSchema(), attributes.table(), nullptr, &error);
    if (error != nullptr) {
        if (value != nullptr) secret_value_unref(value);
        return std::unexpected(failureFrom(error));
    }
    if (value == nullptr) return std::optional<std::string>{};
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::string data(bytes != nullptr ? bytes : "", bytes != nullptr ? length : 0);
    secret_value_unref(value);
    return std::optional<std::string>(std::move(data));
}

std::expected<void, Failure> storeGenericPassword(std::string_view service, std::string_view account,
                                                  std::string_view label, std::string_view data) {
    keepProcessAliveOnBusLoss();
    const Attributes attributes(service, account);
    const std::string labelText(label);
    SecretValue* value = secret_value_new(data.data(), static_cast<gssize>(data.size()), "text/plain");
    GError* error = nullptr;
    // Storing with the same attributes replaces the existing item's data.
    const gboolean stored =
        secret_password_storev_binary_sync(&genericPasswordSchema(), attributes.table(), SECRET_COLLECTION_DEFAULT,
                                           labelText.c_str(), value, nullptr, &error);
    secret_value_unref(value);
    if (error != nullptr || stored == FALSE) return std::unexpected(failureFrom(error));
    return {};
}

bool isReachable() {
    keepProcessAliveOnBusLoss();
    // Asked of a bus with no Secret Service, libsecret leaves its half-made
    // proxy behind; the bus says first whether one runs or can be started.
    if (!secretServiceOnBus()) return false;
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (error != nullptr) g_error_free(error);
    if (service == nullptr) return false;
    g_object_unref(service);
    return true;
}

}  // namespace telvane::Keychain
