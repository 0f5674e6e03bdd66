#pragma once

#include "glib_ptr.hpp"

#include <libsoup/soup.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace veltrium::update {

// The request did not complete (connection, TLS, cut-off body); what() says why.
class TransportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// HTTPS GETs for the updater. One client per calling thread: the session is
// used only on the thread that made it. Certificates are always checked,
// against the system's trust store or, when `ca_file` is given, that file's.
// Redirects are followed to https addresses only. Bodies sent with a
// Content-Encoding (gzip, deflate, br) arrive decoded. Connecting, the TLS
// handshake, waiting for the answer and every wait for more of the body give
// up after `timeout_seconds` without progress.
class HttpClient {
public:
    HttpClient(const std::string& user_agent, const std::string& ca_file, unsigned timeout_seconds);

    struct Text {
        unsigned status = 0;
        std::string body;
    };
    // Reads the whole body (at most 4 MiB). Throws TransportError.
    Text get(const std::string& url, const char* accept);

    // Streams the body to `piece`; `start` sees the status and the length of
    // the body `piece` will see (the Content-Length, or nullopt without one or
    // when the body is sent encoded) before any piece, and the body is read
    // only when it returns true. Throws TransportError, including when the
    // body ends before the announced length.
    using Start = std::function<bool(unsigned status, std::optional<std::uint64_t> length)>;
    using Piece = std::function<void(std::span<const std::uint8_t>)>;
    void stream(const std::string& url, const char* accept, const Start& start, const Piece& piece);

private:
    GObjectPtr<SoupSession> session_;
    unsigned timeout_seconds_;
};

}  // namespace veltrium::update
