#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrium::deeplink {

inline constexpr std::string_view kPrefix = "veltrium://";

// Byte-wise, case-sensitive prefix test.
inline bool is_deep_link(std::string_view arg) { return arg.starts_with(kPrefix); }

// The arguments that are deep links, in order.
std::vector<std::string> deep_links(std::span<const std::string> args);

// The deep link the program was started with: filled at most once.
class InitialDeepLink {
public:
    // True if this call filled the slot.
    bool store(std::string link);
    const std::optional<std::string>& get() const { return link_; }

private:
    std::optional<std::string> link_;
};

// The URL-scheme service's view of the command line: the first argument
// that parses as a URL with one of the schemes, in its normalised form.
std::optional<std::string> first_scheme_url(std::span<const std::string> args,
                                            std::span<const std::string> schemes);

}  // namespace veltrium::deeplink
