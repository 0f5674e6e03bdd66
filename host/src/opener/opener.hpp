#pragma once

#include "bridge/dispatcher.hpp"

#include <optional>
#include <string>

namespace veltrium::opener {

// A URL checked for the desktop: `url` is the parsed URL written out again
// (without attachment parameters for mail), `refusal` says why not.
struct Openable {
    std::string url;
    std::string refusal;
    bool ok() const { return refusal.empty(); }
};

// Only http and https URLs with a proper host name, mailto and tel URLs,
// all in printable ASCII, may be handed to the desktop.
Openable openable(const std::string& url);

// Hands URLs to the desktop's default handler (no shell involved). With a
// record file set (tests), appends each URL as one line to it instead.
class Opener {
public:
    explicit Opener(std::string record_file) : record_file_(std::move(record_file)) {}

    // nullopt on success, else the error text.
    std::optional<std::string> open(const std::string& url) const;

    // opener.open_url.
    void register_commands(bridge::Dispatcher& dispatcher) const;

private:
    std::string record_file_;
};

}  // namespace veltrium::opener
