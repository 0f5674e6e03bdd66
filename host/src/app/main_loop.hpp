#pragma once

#include <functional>

namespace veltrium::app {

// Runs the function in a later turn of the default main context's loop (the
// GTK thread), from any thread. Safe to call before the loop runs.
void invoke_on_main(std::function<void()> fn);

}  // namespace veltrium::app
