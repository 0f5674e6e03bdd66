#pragma once

#include <string>
#include <string_view>

namespace veltrium::app {

// The system locale's short date pattern (strftime's %x, e.g. "%d/%m/%Y").
std::string locale_date_pattern();

// Page script that hands the page a date pattern as window.__VELTRIUM_DATE_FORMAT__: the first
// screen shows the build date in the system's format without the web process loading its
// locale library (some megabytes) for it.
std::string date_format_script(std::string_view pattern);

}  // namespace veltrium::app
