#pragma once

#include "app/navigation_guard.hpp"
#include "assets/table.hpp"
#include "config/config.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace veltrium::app {

struct MainWindow {
    GtkWindow* window = nullptr;  // owned by GTK; destroyed when closed
    WebKitWebView* view = nullptr;
};

// The "main" window with its webview (not yet loading anything, not yet shown),
// kept on the app origin by `navigation`. Closing the page (window.close(), an
// automation session ending) destroys it.
MainWindow create_main_window(GtkApplication* app, WebKitWebContext* context,
                              WebKitUserContentManager* content, const config::Config& config,
                              const assets::Table& table, bool automation, NavigationGuard& navigation);

}  // namespace veltrium::app
