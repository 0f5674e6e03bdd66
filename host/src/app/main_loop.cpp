#include "app/main_loop.hpp"

#include "glib_ptr.hpp"

#include <glib.h>

#include <memory>

namespace veltrium::app {

void invoke_on_main(std::function<void()> fn) {
    // Not g_main_context_invoke: while no thread owns the default context
    // (before the loop runs) it would run the function on the calling thread.
    auto task = std::make_unique<std::function<void()>>(std::move(fn));
    const GPtr<GSource, g_source_unref> source(g_idle_source_new());
    g_source_set_priority(source.get(), G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source.get(),
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        task.release(), destroy_owned<std::function<void()>>);
    g_source_attach(source.get(), g_main_context_default());
}

}  // namespace veltrium::app
