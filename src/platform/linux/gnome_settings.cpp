// GIO comes before any of Qt's headers: its structures have members named signals, which Qt
// defines as a keyword.
#include <gio/gio.h>

#include "platform/linux/motion_sources.h"

namespace quillora::detail {

std::optional<bool> gnomeAnimationsEnabled() {
    // GSettings aborts the process for a schema or key it does not know: both are looked up first.
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source)
        return std::nullopt;
    GSettingsSchema *schema = g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE);
    if (!schema)
        return std::nullopt;
    std::optional<bool> answer;
    if (g_settings_schema_has_key(schema, "enable-animations")) {
        GSettings *settings = g_settings_new_full(schema, nullptr, nullptr);
        answer = g_settings_get_boolean(settings, "enable-animations") != FALSE;
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return answer;
}

} // namespace quillora::detail
