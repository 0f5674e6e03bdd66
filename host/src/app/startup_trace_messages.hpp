#pragma once

// Shared by the app and the bare-window baseline of the start-up benchmark, so both
// measure the same moments the same way.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

namespace veltrium::app {

// Posts to the "startupTrace" message handler: "first-script" when the document starts, then
// "first-screen" once #root has content and a frame with it has been drawn (the callback of the
// frame after the one that painted it).
inline constexpr const char* kStartupTraceScript = R"js((() => {
  const post = (message) => window.webkit.messageHandlers.startupTrace.postMessage(message);
  post("first-script");
  const drawn = () => document.getElementById("root")?.firstElementChild != null;
  const report = () => requestAnimationFrame(() => requestAnimationFrame(() => post("first-screen")));
  if (drawn()) return report();
  const observer = new MutationObserver(() => {
    if (!drawn()) return;
    observer.disconnect();
    report();
  });
  observer.observe(document, { childList: true, subtree: true });
})();)js";

// Prints "trace: <name> <epoch ms>" for a message "<name>", and "trace: <name> <epoch ms> <rest>"
// for "<name> <rest>".
inline void print_startup_trace(std::string_view message) {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const auto space = std::min(message.find(' '), message.size());
    const auto name = message.substr(0, space);
    const auto rest = message.substr(space);
    std::printf("trace: %.*s %lld%.*s\n", static_cast<int>(name.size()), name.data(), static_cast<long long>(now),
                static_cast<int>(rest.size()), rest.data());
    std::fflush(stdout);
}

}  // namespace veltrium::app
