/*
 * Sorts a requested URL into show, open externally or drop, from its origin, whether the user
 * caused it, and its scheme.
 */
#include "app/navigation_policy.hpp"

#include "bridge/origin.hpp"
#include "opener/opener.hpp"

#include <glib.h>

#include <array>
#include <string>

namespace veltrium::app {

Navigation decide_navigation(const NavigationRequest& request, std::string_view app_origin) {
    // Checked first, so scripts and redirects may still move between the app's own pages.
    if (bridge::origin_of(request.url) == app_origin) return Navigation::Show;
    if (!request.user_action) return Navigation::Drop;
    const opener::Openable openable = opener::openable(std::string(request.url));
    if (!openable.ok()) return Navigation::Drop;
    constexpr std::array<std::string_view, 3> kExternal{"http:", "https:", "mailto:"};
    // The colon is part of each prefix, so a longer scheme such as "httpx:" does not match
    // "http:".
    for (std::string_view scheme : kExternal) {
        if (openable.url.starts_with(scheme)) return Navigation::OpenExternally;
    }
    return Navigation::Drop;
}

}  // namespace veltrium::app
