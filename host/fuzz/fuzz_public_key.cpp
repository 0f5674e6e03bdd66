// The updater's configured public key: base64 of a minisign key file or of
// the bare key line.

#include "check.hpp"
#include "update/minisign.hpp"

#include <glib.h>

#include <cstdint>
#include <memory>
#include <string_view>

using namespace veltrium::update;

namespace {

void parse(std::string_view configured) {
    try {
        parse_public_key(configured);
    } catch (const SignatureError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    veltrium::fuzz::make_glib_warnings_fatal();
    return 0;
}

// The input as configured, and the input taken as the key file (base64-encoded
// first), so mutations reach the file's lines as well as its encoding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::unique_ptr<gchar, decltype(&g_free)> encoded(g_base64_encode(data, size), g_free);
    parse(encoded.get());
    return 0;
}
