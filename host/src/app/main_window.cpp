/*
 * Builds the application window around one web view and returns both without showing or loading
 * them. The navigation guard is attached before the view is handed back, so the caller's first
 * load already passes through it.
 */
#include "app/main_window.hpp"

#include "glib_ptr.hpp"

namespace veltrium::app {

namespace {

// The icon is optional: a path missing from the table or an image that fails to decode leaves the
// window without one.
void set_icon(GtkWindow* window, const assets::Table& table, const std::string& path) {
    const assets::Entry* entry = table.find(path);
    if (entry == nullptr) return;
    const std::string png = assets::decompress(*entry);
    GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    // Closing tells the loader that no more data follows, and fails if the image is incomplete, so
    // both results must hold before the pixbuf is used.
    const bool ok = gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(png.data()), png.size(),
                                            nullptr) &&
                    gdk_pixbuf_loader_close(loader.get(), nullptr);
    // The pixbuf belongs to the loader; the window takes its own reference, so the loader can go
    // at the end of the function.
    if (GdkPixbuf* icon = ok ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr) {
        gtk_window_set_icon(window, icon);
    }
}

}  // namespace

MainWindow create_main_window(GtkApplication* app, WebKitWebContext* context,
                              WebKitUserContentManager* content, const config::Config& config,
                              const assets::Table& table, bool automation, NavigationGuard& navigation) {
    GtkWidget* window = gtk_application_window_new(app);
    gtk_window_set_title(GTK_WINDOW(window), config.window.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), config.window.width, config.window.height);
    set_icon(GTK_WINDOW(window), table, config.window.icon_path);

    // These properties can only be given at construction, hence g_object_new.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                              content, "is-controlled-by-automation", automation, nullptr));
    navigation.guard(view);
    // Swapped, so the destroy call gets the window as its argument and not the view that emitted
    // the signal.
    g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    return MainWindow{GTK_WINDOW(window), view};
}

}  // namespace veltrium::app
