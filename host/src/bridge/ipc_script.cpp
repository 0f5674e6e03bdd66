#include "bridge/ipc_script.hpp"

namespace veltrium::bridge {

namespace {

constexpr std::string_view kBody = R"JS(
  if (window.__VELTRIUM_IPC__) return;
  const channel = window.webkit.messageHandlers.ipc;
  const handlers = new Map();
  let nextHandler = 1;

  function toText(error) {
    if (typeof error === "string") return error;
    return String((error && error.message) || error);
  }

  function invoke(command, args) {
    let message;
    try {
      message = JSON.stringify({ token, cmd: command, args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject("invalid args for command `" + command + "`: " + toText(error));
    }
    return channel.postMessage(message).then(
      (text) => {
        const answer = JSON.parse(text);
        if (answer.ok) return answer.value;
        throw answer.value;
      },
      (error) => {
        throw toText(error);
      },
    );
  }

  function listen(event, handler) {
    const id = nextHandler++;
    handlers.set(id, handler);
    return invoke("events.listen", { event, target: { kind: "Any" }, handler: id }).then(
      (eventId) => () => {
        handlers.delete(id);
        return invoke("events.unlisten", { event, eventId }).then(() => undefined);
      },
      (error) => {
        handlers.delete(id);
        throw error;
      },
    );
  }

  function dispatch(id, event) {
    const handler = handlers.get(id);
    if (!handler) return;
    try {
      handler(event);
    } catch (error) {
      console.error(error);
    }
  }

  Object.defineProperty(window, "__VELTRIUM_IPC__", {
    value: Object.freeze({ invoke, listen, __dispatch: dispatch }),
    writable: false,
    configurable: false,
  });
)JS";

}  // namespace

std::string ipc_script(std::string_view token) {
    return "(function () {\n  const token = \"" + std::string(token) + "\";" + std::string(kBody) + "})();\n";
}

}  // namespace veltrium::bridge
