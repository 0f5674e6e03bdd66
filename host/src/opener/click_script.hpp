#pragma once

#include <string_view>

namespace veltrium::opener {

// Page script that hands cross-origin web, mail and telephone links opened
// "in a new window" to opener.open_url instead of the webview.
std::string_view click_interception_script();

}  // namespace veltrium::opener
