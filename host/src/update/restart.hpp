#pragma once

#include <filesystem>
#include <string>

namespace veltrium::update {

// Replaces this process with `program`, started with this process's own
// arguments. The single-instance name is released first so the new process
// becomes the primary instance. Returns only on failure, with the reason.
// Main thread only.
std::string restart_process(const std::filesystem::path& program);

}  // namespace veltrium::update
