#pragma once

#include <string_view>

namespace veltrium::app {

enum class Navigation {
    Show,            // load it in the main window
    OpenExternally,  // hand it to the opener
    Drop,
};

struct NavigationRequest {
    std::string_view url;
    bool new_window;   // the page asked for another window (target, middle-click, window.open)
    bool user_action;  // a click or key press, not a script or redirect
};

// The main window only ever shows the app origin. Anything else is opened
// on the desktop when the user asked for it and it is a proper http, https or
// mailto link; everything else is dropped.
Navigation decide_navigation(const NavigationRequest& request, std::string_view app_origin);

}  // namespace veltrium::app
