#pragma once

#include <string>
#include <string_view>

namespace veltrium::bridge {

// The document-start script that gives the page window.__VELTRIUM_IPC__.
std::string ipc_script(std::string_view token);

}  // namespace veltrium::bridge
