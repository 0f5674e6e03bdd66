#pragma once

#include <string_view>

namespace veltrium::assets {

// MIME type of an embedded file: by extension for the common text types, by
// the leading bytes for binary formats, else "application/octet-stream".
std::string_view content_type(std::string_view path, std::string_view bytes);

}  // namespace veltrium::assets
