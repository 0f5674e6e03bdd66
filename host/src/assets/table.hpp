#pragma once

#include "assets/embedded.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrium::assets {

// Exact-match lookup over the embedded files.
class Table {
public:
    // Throws std::invalid_argument unless "/index.html" is among the entries.
    explicit Table(std::span<const Entry> entries);

    const Entry* find(std::string_view path) const;

    // The entry served for a request path: P, P + ".html", P + "/index.html",
    // then the document shell. Percent-escapes are decoded first; a path with
    // an escaped slash, an escaped or raw NUL or a malformed escape matches
    // nothing and gets the shell.
    const Entry& resolve(std::string_view request_path) const;

    std::size_t size() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;  // sorted by path
    const Entry* shell_ = nullptr;
};

// Decodes %XX escapes; nullopt for malformed escapes, "%2F", NUL bytes.
std::optional<std::string> decode_path(std::string_view path);

// The file's bytes; throws std::runtime_error when the data is corrupt.
std::string decompress(const Entry& entry);

}  // namespace veltrium::assets
