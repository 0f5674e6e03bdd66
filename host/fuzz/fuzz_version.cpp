// Version strings: the manifest's version and the running one.

#include "check.hpp"
#include "update/semver.hpp"

#include <cstdint>
#include <string>
#include <string_view>

using namespace veltrium::update;
using veltrium::fuzz::require;

namespace {

std::string printed(const Version& v) {
    std::string out = std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
    for (std::size_t i = 0; i < v.pre.size(); ++i) out += (i == 0 ? "-" : ".") + v.pre[i];
    return out;
}

// Parses, then checks that the version prints back to an equal one.
std::optional<Version> checked(std::string_view text) {
    const auto v = parse_version(text);
    if (!v) return v;
    const auto again = parse_version(printed(*v));
    require(again.has_value(), "a parsed version prints back to a version");
    require(again->major == v->major && again->minor == v->minor && again->patch == v->patch && again->pre == v->pre,
            "a parsed version reparses equal");
    require(compare(*v, *again) == 0 && compare(*v, *v) == 0, "a version compares equal to itself");
    return v;
}

}  // namespace

// The input is one version, or two separated by a NUL byte to check the order.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto nul = input.find('\0');
    const auto a = checked(input.substr(0, nul));
    if (nul == std::string_view::npos) return 0;
    const auto b = checked(input.substr(nul + 1));
    if (!a || !b) return 0;
    require(compare(*a, *b) == -compare(*b, *a), "the order is antisymmetric");
    const int c = compare(*a, *b);
    require(c >= -1 && c <= 1, "compare answers -1, 0 or 1");
    return 0;
}
