#pragma once

#include <webkit2/webkit2.h>

namespace veltrium::app {

// For the start-up benchmark: prints "trace: first-script <epoch ms>" when the
// first document-start script of the page runs and "trace: load-finished
// <epoch ms>" when the page has loaded.
void install_startup_trace(WebKitUserContentManager* content, WebKitWebView* view);

}  // namespace veltrium::app
