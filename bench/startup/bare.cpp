// Baseline for the start-up benchmark: a bare WebKitGTK window with no bridge,
// loading a static page from a file. Prints the same trace lines as the app
// run with VELTRIUM_STARTUP_TRACE=1, from the same page script:
//   trace: first-script <epoch ms>   (a document-start script ran)
//   trace: first-screen <epoch ms> <epoch ms of the paint>   (#root has content and was painted)
//   trace: load-finished <epoch ms>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/startup_trace_messages.hpp"

namespace {

void on_trace(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  gchar* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  veltrium::app::print_startup_trace(text);
  g_free(text);
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_FINISHED) veltrium::app::print_startup_trace("load-finished");
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bare-window FILE.html\n");
    return 2;
  }
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  g_signal_connect(manager, "script-message-received::startupTrace", G_CALLBACK(on_trace), nullptr);
  webkit_user_content_manager_register_script_message_handler(manager, "startupTrace");
  WebKitUserScript* script = webkit_user_script_new(
      veltrium::app::kStartupTraceScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1000, 1500);
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(manager);
  g_object_unref(manager);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_container_add(GTK_CONTAINER(window), view);
  gchar* uri = g_filename_to_uri(argv[1], nullptr, nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  g_free(uri);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
