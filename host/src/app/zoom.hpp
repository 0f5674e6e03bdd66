#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace veltrium::app {

// The page zoom levels the window steps through, as browsers do: 50 % to 200 %.
inline constexpr double kZoomLevels[] = {0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0};

enum class ZoomKey { in, out, reset };

// The zoom a shortcut asks for: Ctrl with + or = (either keyboard row or the keypad), - or 0.
std::optional<ZoomKey> zoom_key(guint keyval, GdkModifierType state);

// The level after one step from `level` (which need not be on the ladder); a reset gives 100 %.
double next_zoom_level(double level, ZoomKey key);

// Where the chosen level is kept across restarts: one key file in the user's configuration folder.
class ZoomStore {
public:
    explicit ZoomStore(std::string file) : file_(std::move(file)) {}
    static ZoomStore for_application(const std::string& identifier);

    double load() const;  // 1.0 when nothing valid is stored
    void save(double level) const;

private:
    std::string file_;
};

// The main window's page zoom: the stored level on opening, changed by the keyboard shortcuts and
// Ctrl + wheel, and kept for the next start. Must outlive the windows it is attached to.
class WindowZoom {
public:
    explicit WindowZoom(ZoomStore store) : store_(std::move(store)) {}
    void attach(GtkWindow* window, WebKitWebView* view);

private:
    static gboolean on_key_press(GtkWidget* window, GdkEventKey* event, gpointer self);
    static gboolean on_scroll(GtkWidget* view, GdkEventScroll* event, gpointer self);
    void step(WebKitWebView* view, ZoomKey key) const;

    ZoomStore store_;
    WebKitWebView* view_ = nullptr;  // owned by the window
};

}  // namespace veltrium::app
