#pragma once

// Shared by the app and the bare-window baseline of the start-up benchmark, so both
// measure the same moments the same way.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

namespace veltrium::app {

// Posts to the "startupTrace" message handler: "first-script" when the document starts, then
// "first-screen <epoch ms>" once #root has content and a frame with it has been painted: the page's
// first contentful paint, or the moment #root was filled when that came later. The time is the
// page's own, so work that keeps the page busy after the paint does not move it.
inline constexpr const char* kStartupTraceScript = R"js((() => {
  const post = (message) => window.webkit.messageHandlers.startupTrace.postMessage(message);
  post("first-script");
  let filledAt = null;
  let paintedAt = null;
  const report = () => {
    if (filledAt !== null && paintedAt !== null) post(`first-screen ${Math.round(performance.timeOrigin + Math.max(filledAt, paintedAt))}`);
  };
  new PerformanceObserver((list, observer) => {
    paintedAt = list.getEntriesByName("first-contentful-paint")[0]?.startTime ?? null;
    if (paintedAt === null) return;
    observer.disconnect();
    report();
  }).observe({ type: "paint", buffered: true });
  const filled = () => {
    if (document.getElementById("root")?.firstElementChild == null) return false;
    filledAt = performance.now();
    report();
    return true;
  };
  if (filled()) return;
  const observer = new MutationObserver(() => {
    if (filled()) observer.disconnect();
  });
  observer.observe(document, { childList: true, subtree: true });
})();)js";

// Prints "trace: <name> <epoch ms>" for a message "<name>", and "trace: <name> <epoch ms> <rest>"
// for "<name> <rest>"; the time is when the message arrived.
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
