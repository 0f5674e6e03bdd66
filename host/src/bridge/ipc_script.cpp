/*
 * Builds the script that lets a page call host commands and receive host events. ipc_script() puts
 * `origin` and `head` in front of a fixed body and wraps it all in one function, so the token
 * stays in a closure and not on `window`. Calls leave through invoke() as JSON text and settle
 * from the {ok, value} answer; events come back through __dispatch(), which finds the handler by
 * its id.
 */
#include "bridge/ipc_script.hpp"

#include <nlohmann/json.hpp>

namespace veltrium::bridge {

namespace {

// Its early returns are legal only inside the function that ipc_script() wraps around it. listen()
// stores the handler before it tells the host, so an event that arrives ahead of the answer still
// finds it, and removes it again if the host refuses. Unlistening deletes it first, so events
// still on their way are dropped.
constexpr std::string_view kBody = R"JS(
  // Only the app's own pages get the bridge (the injection pattern cannot name a port).
  if (window.location.protocol + "//" + window.location.host !== origin) return;
  if (window.__VELTRIUM_IPC__) return;
  // Taken now, before any page script runs: a page that replaces JSON.stringify or
  // postMessage later must not see the messages, which carry the token.
  const channel = window.webkit.messageHandlers.ipc;
  const post = channel.postMessage.bind(channel);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const freeze = Object.freeze;
  const handlers = new Map();
  let nextHandler = 1;

  function toText(error) {
    if (typeof error === "string") return error;
    return String((error && error.message) || error);
  }

  function invoke(command, args) {
    let message;
    try {
      // Written out piece by piece: no object holding the token ever reaches a toJSON.
      message = head + stringify(String(command)) + ',"args":' + stringify(args === undefined ? {} : args) + "}";
    } catch (error) {
      return Promise.reject("invalid args for command `" + command + "`: " + toText(error));
    }
    return post(message).then(
      (text) => {
        const answer = parse(text);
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

  // A callback channel: its id goes into a command's arguments and the host sends each
  // message with __dispatch(id, message) until the page closes it.
  function openChannel(handler) {
    const id = nextHandler++;
    handlers.set(id, handler);
    return freeze({ id, close: () => void handlers.delete(id) });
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
    value: freeze({ invoke, listen, channel: openChannel, __dispatch: dispatch }),
    writable: false,
    configurable: false,
  });
)JS";

}  // namespace

std::string ipc_script(std::string_view token, std::string_view app_origin) {
    // Encoded twice: the inner dump() makes the token a JSON string, and head.dump() below makes
    // the whole prefix a JavaScript string literal. With token `abc`, invoke("app.version") posts
    // `{"token":"abc","cmd":"app.version","args":{}}`.
    const nlohmann::json head = "{\"token\":" + nlohmann::json(token).dump() + ",\"cmd\":";
    return "(function () {\n  const origin = " + nlohmann::json(app_origin).dump() + ";\n  const head = " + head.dump() +
           ";" + std::string(kBody) + "})();\n";
}

}  // namespace veltrium::bridge
