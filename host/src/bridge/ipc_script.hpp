#pragma once

#include <string>
#include <string_view>

namespace veltrium::bridge {

// The document-start script that gives pages of `app_origin` (exactly,
// port included) window.__VELTRIUM_IPC__; other pages get nothing.
std::string ipc_script(std::string_view token, std::string_view app_origin);

}  // namespace veltrium::bridge
