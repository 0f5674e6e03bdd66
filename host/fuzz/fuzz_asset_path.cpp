// Request paths of the app's own scheme, looked up in the embedded files, and
// the content type chosen for what is served.

#include "assets/content_type.hpp"
#include "assets/table.hpp"
#include "check.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

using namespace veltrium::assets;
using veltrium::fuzz::require;

namespace {

// The lookup never reads the data, so the entries only need their paths.
constexpr std::array<Entry, 7> kEntries{{
    {"/index.html", nullptr, 0, 0},
    {"/assets/app.js", nullptr, 0, 0},
    {"/assets/app.css", nullptr, 0, 0},
    {"/docs/index.html", nullptr, 0, 0},
    {"/about.html", nullptr, 0, 0},
    {"/a b/%.txt", nullptr, 0, 0},
    {"/icons/icon.png", nullptr, 0, 0},
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Table table(kEntries);
    const std::string_view path(reinterpret_cast<const char*>(data), size);

    const auto decoded = decode_path(path);
    if (decoded) {
        require(decoded->size() <= path.size(), "decoding never lengthens a path");
        require(decoded->find('\0') == std::string::npos, "a decoded path holds no NUL");
        if (path.find('%') == std::string_view::npos) require(*decoded == path, "a path without escapes is itself");
        require(std::count(decoded->begin(), decoded->end(), '/') == std::count(path.begin(), path.end(), '/'),
                "decoding adds no slash");
    }

    const Entry& served = table.resolve(path);
    require(table.find(served.path) == &served, "every request is served one of the embedded files");
    if (!decoded) require(served.path == "/index.html", "a path that does not decode gets the shell");

    // The content type of what the path names, by name and by leading bytes.
    const std::string_view type = content_type(path, path);
    require(!type.empty() && type.find('/') != std::string_view::npos, "a content type is type/subtype");
    return 0;
}
