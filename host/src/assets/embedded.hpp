#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace veltrium::assets {

// One embedded file: its absolute path and its Brotli-compressed bytes.
struct Entry {
    std::string_view path;
    const unsigned char* data;
    std::size_t size;
    std::size_t raw_size;
};

// The files generated into the executable at build time, sorted by path.
std::span<const Entry> embedded_entries();

}  // namespace veltrium::assets
