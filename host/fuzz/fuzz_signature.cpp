// The package signature a manifest carries: base64 of a minisign signature
// file, checked against a fixed key over a fixed package.

#include "check.hpp"
#include "update/minisign.hpp"

#include <glib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <unistd.h>

using namespace veltrium::update;
using veltrium::fuzz::require;

namespace {

// minisign -G -W; the seeds sign kPackage with its secret half.
constexpr std::string_view kPublicKey = "RWTchQ5TJNgFJh5091XHugHdBxIylb7iXuWOnqqsXd2L9BZm2/AbEO0Y";
constexpr std::string_view kPackage = "veltrium fuzz package\n";

std::filesystem::path package_file;

void check(const PublicKey& key, std::string_view signature) {
    try {
        SignatureCheck check(key, signature);
        check.update({reinterpret_cast<const std::uint8_t*>(kPackage.data()), kPackage.size()});
        check.finish(package_file);
    } catch (const SignatureError& e) {
        require(*e.what() != '\0', "a refused signature says why");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    veltrium::fuzz::make_glib_warnings_fatal();
    package_file = std::filesystem::temp_directory_path() / ("veltrium-fuzz-package-" + std::to_string(getpid()));
    std::ofstream(package_file, std::ios::binary) << kPackage;
    std::atexit([] { std::filesystem::remove(package_file); });
    return 0;
}

// The input as the manifest field, and the input taken as the signature file
// (base64-encoded first), so mutations reach the file's lines and fields.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const PublicKey key = parse_public_key(kPublicKey);
    check(key, std::string_view(reinterpret_cast<const char*>(data), size));
    const std::unique_ptr<gchar, decltype(&g_free)> encoded(g_base64_encode(data, size), g_free);
    check(key, encoded.get());
    return 0;
}
