#pragma once

#include "bridge/dispatcher.hpp"
#include "bridge/permissions.hpp"
#include "bridge/reply.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrium::bridge {

inline constexpr std::size_t kMaxMessageBytes = 8u << 20;
inline constexpr std::size_t kMaxNesting = 128;

// Checks one raw bridge message and hands it to the dispatcher.
//
// A message is the JSON text {"token": <per-run secret>, "cmd": <name>,
// "args": <object>}. The secret is only ever given to the app origin's top
// frame, so it tells that frame's calls apart from those of embedded frames.
class Router {
public:
    Router(std::string app_origin, std::string token, const Dispatcher& dispatcher,
           const Permissions& permissions);

    // page_origin is the origin of the page shown in the caller's view.
    void handle(std::string_view page_origin, std::string_view raw, const Reply& reply) const;

private:
    std::string app_origin_;
    std::string token_;
    const Dispatcher& dispatcher_;
    const Permissions& permissions_;
};

}  // namespace veltrium::bridge
