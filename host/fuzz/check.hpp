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

inline void make_glib_warnings_fatal() {
    g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
}

}  // namespace veltrium::fuzz
