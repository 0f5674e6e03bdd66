// URLs the page asks the desktop to open (opener.open_url): the check that
// lets only web, mail and phone links through, written out again.

#include "check.hpp"
#include "opener/opener.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

using veltrium::fuzz::require;
using veltrium::opener::openable;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    veltrium::fuzz::make_glib_warnings_fatal();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string url(reinterpret_cast<const char*>(data), size);
    const auto checked = openable(url);
    if (!checked.ok()) return 0;
    require(std::all_of(checked.url.begin(), checked.url.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; }),
            "an openable URL is printable ASCII without spaces");
    const bool allowed = checked.url.starts_with("http://") || checked.url.starts_with("https://") ||
                         checked.url.starts_with("mailto:") || checked.url.starts_with("tel:");
    require(allowed, "only web, mail and phone URLs are opened");
    const auto again = openable(checked.url);
    require(again.ok() && again.url == checked.url, "a checked URL passes the check again unchanged");
    return 0;
}
