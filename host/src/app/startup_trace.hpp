#pragma once

#include <webkit2/webkit2.h>

namespace veltrium::app {

// For the start-up benchmark: prints "trace: first-script <epoch ms>" when the
// first document-start script of the page runs, "trace: first-screen <epoch ms>"
// once the first screen is drawn, "trace: load-finished <epoch ms>" when the page
// has loaded, and "trace: resource <epoch ms> <uri>" for every resource it loads.
void install_startup_trace(WebKitUserContentManager* content, WebKitWebView* view);

}  // namespace veltrium::app
