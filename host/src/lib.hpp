#pragma once

namespace veltrium {

// The whole program: builds the configuration, wires the services, opens
// the main window and runs the event loop. Returns the exit status.
int run(int argc, char** argv);

}  // namespace veltrium
