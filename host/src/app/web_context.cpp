#include "app/web_context.hpp"

#include "assets/scheme_handler.hpp"

#include <glib/gstdio.h>

namespace veltrium::app {

namespace {

// Local storage keeps the sign-in token: only the user may enter these
// folders, also when an older run made them under a looser umask.
GCharPtr private_dir(const gchar* base, const std::string& name) {
    GCharPtr dir(g_build_filename(base, name.c_str(), nullptr));
    g_mkdir_with_parents(dir.get(), 0700);
    g_chmod(dir.get(), 0700);
    return dir;
}

// The page runs all day: past ~300 MB the web process gives back caches and freed heap every
// 20 s, and harder past ~700 MB. Otherwise it keeps them as long as the machine has memory to
// spare: given back only past ~400 MB, they came to some 120 MB after a few hundred chat turns.
// It is never killed for its size.
GPtr<WebKitMemoryPressureSettings, webkit_memory_pressure_settings_free> memory_pressure() {
    GPtr<WebKitMemoryPressureSettings, webkit_memory_pressure_settings_free> settings(webkit_memory_pressure_settings_new());
    webkit_memory_pressure_settings_set_memory_limit(settings.get(), 1024);
    webkit_memory_pressure_settings_set_conservative_threshold(settings.get(), 0.3);
    webkit_memory_pressure_settings_set_strict_threshold(settings.get(), 0.7);
    webkit_memory_pressure_settings_set_kill_threshold(settings.get(), 0);
    webkit_memory_pressure_settings_set_poll_interval(settings.get(), 20);
    return settings;
}

}  // namespace

GObjectPtr<WebKitWebContext> create_web_context(const config::Config& config, const assets::Table& table) {
    GCharPtr data_dir = private_dir(g_get_user_data_dir(), config.identifier);
    GCharPtr cache_dir = private_dir(g_get_user_cache_dir(), config.identifier);
    GObjectPtr<WebKitWebsiteDataManager> data(WEBKIT_WEBSITE_DATA_MANAGER(
        g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data_dir.get(),
                     "base-cache-directory", cache_dir.get(), nullptr)));
    GObjectPtr<WebKitWebContext> context(WEBKIT_WEB_CONTEXT(g_object_new(
        WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data.get(), "memory-pressure-settings", memory_pressure().get(), nullptr)));
    // One application page, never browsed back and forth: no page cache and a small memory cache.
    webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
    const std::string& origin = config.app_origin;
    const auto separator = origin.find("://");
    assets::register_scheme(context.get(), origin.substr(0, separator).c_str(), origin.substr(separator + 3), table);
    return context;
}

}  // namespace veltrium::app
