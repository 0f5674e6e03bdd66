#pragma once

// Shared by the fuzz targets: invariant checks that stop the run with a
// message (libFuzzer then keeps the input as a crash), and GLib warnings made
// fatal so a misused GLib call counts as a finding too.

#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace veltrium::fuzz {

inline void require(bool holds, std::string_view invariant) {
    if (holds) return;
    std::fprintf(stderr, "invariant failed: %.*s\n", static_cast<int>(invariant.size()), invariant.data());
    std::abort();
}

// Through abort(), which libFuzzer catches, not GLib's own fatal path (a trap).
inline void make_glib_warnings_fatal() {
    g_log_set_default_handler(
        [](const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
            g_log_default_handler(domain, level, message, nullptr);
            if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0) std::abort();
        },
        nullptr);
}

}  // namespace veltrium::fuzz
