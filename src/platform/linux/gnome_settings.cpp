#include "platform/linux/desktop_settings.h"

#include <QLibrary>

namespace quillora::detail {

namespace {

// GIO is loaded the first time GNOME's key is needed, not linked: linked, it and the libraries it
// brings were loaded before main in every start, even where a portal answers and it is never used.
// Only these few of its functions are called; their types are opaque here.
struct Gio {
    using SchemaSourceGetDefault = void *(*)();
    using SchemaSourceLookup = void *(*)(void *source, const char *schemaId, int recursive);
    using SchemaHasKey = int (*)(void *schema, const char *name);
    using SchemaUnref = void (*)(void *schema);
    using SettingsNewFull = void *(*)(void *schema, void *backend, const char *path);
    using SettingsGetBoolean = int (*)(void *settings, const char *key);
    using SettingsGetDouble = double (*)(void *settings, const char *key);
    using ObjectUnref = void (*)(void *object);

    SchemaSourceGetDefault schemaSourceGetDefault = nullptr;
    SchemaSourceLookup schemaSourceLookup = nullptr;
    SchemaHasKey schemaHasKey = nullptr;
    SchemaUnref schemaUnref = nullptr;
    SettingsNewFull settingsNewFull = nullptr;
    SettingsGetBoolean settingsGetBoolean = nullptr;
    SettingsGetDouble settingsGetDouble = nullptr;
    ObjectUnref objectUnref = nullptr;

    bool loaded() const {
        return schemaSourceGetDefault && schemaSourceLookup && schemaHasKey && schemaUnref && settingsNewFull &&
               settingsGetBoolean && settingsGetDouble && objectUnref;
    }
};

const Gio &gio() {
    static const Gio functions = [] {
        Gio made;
        // Never unloaded: GLib's type system does not allow it.
        QLibrary library(QStringLiteral("gio-2.0"), 0);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load())
            return made;
        made.schemaSourceGetDefault =
            reinterpret_cast<Gio::SchemaSourceGetDefault>(library.resolve("g_settings_schema_source_get_default"));
        made.schemaSourceLookup =
            reinterpret_cast<Gio::SchemaSourceLookup>(library.resolve("g_settings_schema_source_lookup"));
        made.schemaHasKey = reinterpret_cast<Gio::SchemaHasKey>(library.resolve("g_settings_schema_has_key"));
        made.schemaUnref = reinterpret_cast<Gio::SchemaUnref>(library.resolve("g_settings_schema_unref"));
        made.settingsNewFull = reinterpret_cast<Gio::SettingsNewFull>(library.resolve("g_settings_new_full"));
        made.settingsGetBoolean = reinterpret_cast<Gio::SettingsGetBoolean>(library.resolve("g_settings_get_boolean"));
        made.settingsGetDouble = reinterpret_cast<Gio::SettingsGetDouble>(library.resolve("g_settings_get_double"));
        made.objectUnref = reinterpret_cast<Gio::ObjectUnref>(library.resolve("g_object_unref"));
        return made;
    }();
    return functions;
}

// The value of schemaId's key, read with get, when both are installed.
template <typename Value, typename Get>
std::optional<Value> gsettingsValue(const char *schemaId, const char *key, Get get) {
    const Gio &g = gio();
    if (!g.loaded())
        return std::nullopt;
    // GSettings aborts the process for a schema or key it does not know: both are looked up first.
    void *source = g.schemaSourceGetDefault();
    if (!source)
        return std::nullopt;
    void *schema = g.schemaSourceLookup(source, schemaId, 1);
    if (!schema)
        return std::nullopt;
    std::optional<Value> answer;
    if (g.schemaHasKey(schema, key)) {
        void *settings = g.settingsNewFull(schema, nullptr, nullptr);
        answer = get(g, settings, key);
        g.objectUnref(settings);
    }
    g.schemaUnref(schema);
    return answer;
}

} // namespace

std::optional<bool> gsettingsBool(const char *schema, const char *key) {
    return gsettingsValue<bool>(schema, key, [](const Gio &g, void *settings, const char *name) {
        return g.settingsGetBoolean(settings, name) != 0;
    });
}

std::optional<double> gsettingsDouble(const char *schema, const char *key) {
    return gsettingsValue<double>(schema, key, [](const Gio &g, void *settings, const char *name) {
        return g.settingsGetDouble(settings, name);
    });
}

std::optional<bool> gnomeAnimationsEnabled() {
    return gsettingsBool("org.gnome.desktop.interface", "enable-animations");
}

} // namespace quillora::detail
