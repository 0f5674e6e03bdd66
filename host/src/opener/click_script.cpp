/*
 * Holds the page script that listens for clicks on the window, where they arrive after handlers on
 * inner elements had their chance to cancel them. A plain left click on a link without "_blank"
 * stays with the webview, as do same-origin links.
 */
#include "opener/click_script.hpp"

namespace veltrium::opener {

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view click_interception_script() {
    return R"JS((function () {
  // Taken at document start; pages without the bridge get no interception either.
  const ipc = window.__VELTRIUM_IPC__;
  if (!ipc) return;
  const schemes = ["http:", "https:", "mailto:", "tel:"];
  window.addEventListener("click", (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    const anchor = e.target instanceof Element ? e.target.closest("a") : null;
    if (!anchor || !anchor.href) return;
    if (anchor.target !== "_blank" && !e.ctrlKey && !e.shiftKey) return;
    let url;
    try {
      url = new URL(anchor.href);
    } catch {
      return;
    }
    if (url.origin === window.location.origin || !schemes.includes(url.protocol)) return;
    e.preventDefault();
    ipc.invoke("opener.open_url", { url: url.href }).catch((error) => {
      console.error("open_url failed:", error);
    });
  });
})();
)JS";
}

}  // namespace veltrium::opener
