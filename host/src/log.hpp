#pragma once

#include <cstdio>
#include <string_view>

namespace veltrium {

// One diagnostic line, flushed at once: tests and tools read the lines as
// they come.
inline void log_line(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace veltrium
