#include "app/date_format_script.hpp"

#include <langinfo.h>

#include <nlohmann/json.hpp>

namespace veltrium::app {

std::string locale_date_pattern() { return nl_langinfo(D_FMT); }

std::string date_format_script(std::string_view pattern) {
    // ASCII only, invalid UTF-8 replaced: a pattern from a legacy-encoded locale stays one string.
    const std::string literal =
        nlohmann::json(std::string(pattern)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    return "window.__VELTRIUM_DATE_FORMAT__ = " + literal + ";";
}

}  // namespace veltrium::app
