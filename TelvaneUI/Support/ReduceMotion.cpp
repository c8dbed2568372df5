#include "TelvaneUI/Support/ReduceMotion.h"

// GLib names a struct member `signals`, which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace telvane::ReduceMotion {

namespace {

constexpr const char* interfaceSchema = "org.gnome.desktop.interface";

// The desktop's interface settings, kept for the process; none where the
// schema is not installed (GSettings would abort on an unknown schema).
GSettings* interfaceSettings() {
    static GSettings* const settings = []() -> GSettings* {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        if (source == nullptr) return nullptr;
        GSettingsSchema* schema = g_settings_schema_source_lookup(source, interfaceSchema, TRUE);
        if (schema == nullptr) return nullptr;
        const bool hasKey = g_settings_schema_has_key(schema, "enable-animations") != FALSE;
        g_settings_schema_unref(schema);
        return hasKey ? g_settings_new(interfaceSchema) : nullptr;
    }();
    return settings;
}

}  // namespace

bool desktopAsks() {
    GSettings* settings = interfaceSettings();
    return settings != nullptr && g_settings_get_boolean(settings, "enable-animations") == FALSE;
}

}  // namespace telvane::ReduceMotion
