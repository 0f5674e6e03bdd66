#pragma once

#include <set>
#include <string>
#include <string_view>

namespace veltrium::bridge {

// Which bridge commands the main window's app-origin content may call.
// Bare names are the host's own commands and always pass (unknown ones are
// then rejected by the dispatcher); "service.operation" names pass only
// when granted.
class Permissions {
public:
    static Permissions main_window_defaults();

    bool allows(std::string_view command) const;

private:
    std::set<std::string, std::less<>> granted_;
};

}  // namespace veltrium::bridge
