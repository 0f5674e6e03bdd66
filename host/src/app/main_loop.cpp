#include "app/main_loop.hpp"

#include <glib.h>

#include <memory>

namespace veltrium::app {

void invoke_on_main(std::function<void()> fn) {
    // Not g_main_context_invoke: while no thread owns the default context
    // (before the loop runs) it would run the function on the calling thread.
    auto task = std::make_unique<std::function<void()>>(std::move(fn));
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        task.release(), [](gpointer data) { std::unique_ptr<std::function<void()>>(static_cast<std::function<void()>*>(data)); });
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
}

}  // namespace veltrium::app
