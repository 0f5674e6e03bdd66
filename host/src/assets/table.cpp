/*
 * Maps request paths to embedded files by binary search in a sorted copy of the entries, and
 * unpacks the file that is found. Lookup works on decoded paths, so decoding runs first and a path
 * it refuses goes straight to the shell. The entries are copied, but the paths and data they point
 * to are not.
 */
#include "assets/table.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <stdexcept>

namespace veltrium::assets {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Table::Table(std::span<const Entry> entries) : entries_(entries.begin(), entries.end()) {
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.path < b.path; });
    // The search needs the sorted order, so this follows the sort. The pointer leads into
    // entries_, which must not change afterwards.
    shell_ = find("/index.html");
    if (shell_ == nullptr) throw std::invalid_argument("the asset table has no /index.html");
}

const Entry* Table::find(std::string_view path) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                               [](const Entry& e, std::string_view p) { return e.path < p; });
    // lower_bound gives the first entry not below the path, which may be a different one, so
    // equality is checked as well.
    return it != entries_.end() && it->path == path ? &*it : nullptr;
}

const Entry& Table::resolve(std::string_view request_path) const {
    const std::optional<std::string> path = decode_path(request_path);
    if (!path) return *shell_;
    std::string_view p = *path;
    if (const Entry* e = find(p)) return *e;
    // "/about" finds "/about.html" here. The temporary string may go at once, as the result points
    // into entries_.
    if (const Entry* e = find(std::string(p) + ".html")) return *e;
    // "/" and "/docs/" must reach "/index.html" and "/docs/index.html".
    std::string_view dir = p;
    while (!dir.empty() && dir.back() == '/') dir.remove_suffix(1);
    if (const Entry* e = find(std::string(dir) + "/index.html")) return *e;
    return *shell_;
}

std::optional<std::string> decode_path(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '%') {
            // An escape takes three characters: in "a%4" the percent sign at index 1 leaves 2, so
            // the path is refused.
            if (path.size() - i < 3) return std::nullopt;
            const int hi = hex_value(path[i + 1]);
            const int lo = hex_value(path[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "%41" gives 4 * 16 + 1 = 65, the letter A. The result is not decoded again, so
            // "%2541" ends as "%41".
            c = static_cast<char>(hi * 16 + lo);
            if (c == '/') return std::nullopt;
            i += 2;
        }
        if (c == '\0') return std::nullopt;
        out.push_back(c);
    }
    return out;
}

std::string decompress(const Entry& entry) {
    std::string out(entry.raw_size, '\0');
    // Goes in as the room available and comes back as the number of bytes written, so data that is
    // too long fails and data that is too short differs from raw_size.
    std::size_t size = out.size();
    const auto result = BrotliDecoderDecompress(entry.size, entry.data, &size,
                                                reinterpret_cast<uint8_t*>(out.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || size != entry.raw_size) {
        throw std::runtime_error("corrupt embedded file " + std::string(entry.path));
    }
    return out;
}

}  // namespace veltrium::assets
