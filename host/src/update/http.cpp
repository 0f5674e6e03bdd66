/*
 * Performs blocking GET requests over one libsoup session and hands the body on in pieces.
 * Everything runs through stream(): it sends the request, lets `start` decide from status and
 * length whether to read on, then feeds `piece` until the body ends. get() is a thin layer over it
 * that collects the pieces into a string. Failures surface as TransportError, while an HTTP error
 * status is passed on as an ordinary result.
 */
#include "update/http.hpp"

#include <array>

namespace veltrium::update {

namespace {

constexpr std::size_t kMaxTextBytes = 4u << 20;

GObjectPtr<SoupMessage> new_request(const std::string& url, const char* accept) {
    GObjectPtr<SoupMessage> message(soup_message_new("GET", url.c_str()));
    // libsoup returns no message for a URL it cannot parse, so this must be checked before the
    // headers are touched.
    if (!message) throw TransportError("invalid URL: " + url);
    soup_message_headers_replace(soup_message_get_request_headers(message.get()), "Accept", accept);
    return message;
}

}  // namespace

// A timeout of 0 turns off the session's socket timeout, so a slow transfer is not cut off.
HttpClient::HttpClient(const std::string& user_agent, const std::string& ca_file)
    : session_(soup_session_new_with_options("user-agent", user_agent.c_str(), "timeout", 0u, nullptr)) {
    if (!ca_file.empty()) {
        GErrorHolder error;
        GObjectPtr<GTlsDatabase> database(g_tls_file_database_new(ca_file.c_str(), error.out()));
        if (!database) throw TransportError("cannot read the certificate file " + ca_file + ": " + error.message());
        soup_session_set_tls_database(session_.get(), database.get());
    }
}

HttpClient::Text HttpClient::get(const std::string& url, const char* accept) {
    Text text;
    stream(
        url, accept,
        [&](unsigned status, std::optional<std::uint64_t>) {
            // Any status is accepted, so a 404 comes back with its body and the caller has to look
            // at `status`.
            text.status = status;
            return true;
        },
        [&](std::span<const std::uint8_t> piece) {
            // Checked before appending, so the text never grows past the limit. The exception
            // leaves through stream(), whose smart pointers release the request and the body.
            if (text.body.size() + piece.size() > kMaxTextBytes) throw TransportError("the response is too large");
            text.body.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        });
    return text;
}

void HttpClient::stream(const std::string& url, const char* accept, const Start& start, const Piece& piece) {
    GObjectPtr<SoupMessage> message = new_request(url, accept);
    GErrorHolder error;
    GObjectPtr<GInputStream> body(soup_session_send(session_.get(), message.get(), nullptr, error.out()));
    // No body stream means the exchange itself failed; a server's error reply still yields one.
    if (!body) throw TransportError(error.message());
    SoupMessageHeaders* headers = soup_message_get_response_headers(message.get());
    std::optional<std::uint64_t> length;
    // With another encoding, such as chunked, no length is known in advance and the final
    // comparison is skipped.
    if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH) {
        length = static_cast<std::uint64_t>(soup_message_headers_get_content_length(headers));
    }
    if (!start(soup_message_get_status(message.get()), length)) return;
    std::array<std::uint8_t, 64 * 1024> buffer{};
    std::uint64_t received = 0;
    for (;;) {
        const gssize n = g_input_stream_read(body.get(), buffer.data(), buffer.size(), nullptr, error.out());
        if (n < 0) throw TransportError("error reading the response: " + error.message());
        if (n == 0) break;
        received += static_cast<std::uint64_t>(n);
        // The span points into `buffer`, which the next read overwrites, so `piece` must use or
        // copy the bytes before it returns.
        piece(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
    }
    if (length && received != *length) {
        throw TransportError("the response ended after " + std::to_string(received) + " of " +
                             std::to_string(*length) + " bytes");
    }
}

}  // namespace veltrium::update
