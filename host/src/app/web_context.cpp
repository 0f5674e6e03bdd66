#include "app/web_context.hpp"

#include "assets/scheme_handler.hpp"

namespace veltrium::app {

GObjectPtr<WebKitWebContext> create_web_context(const config::Config& config, const assets::Table& table) {
    GCharPtr data_dir(g_build_filename(g_get_user_data_dir(), config.identifier.c_str(), nullptr));
    GCharPtr cache_dir(g_build_filename(g_get_user_cache_dir(), config.identifier.c_str(), nullptr));
    GObjectPtr<WebKitWebsiteDataManager> data(WEBKIT_WEBSITE_DATA_MANAGER(
        g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data_dir.get(),
                     "base-cache-directory", cache_dir.get(), nullptr)));
    GObjectPtr<WebKitWebContext> context(webkit_web_context_new_with_website_data_manager(data.get()));
    assets::register_scheme(context.get(), "app", table);
    return context;
}

}  // namespace veltrium::app
