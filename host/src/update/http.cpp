/*
 * Fetches URLs with blocking libsoup calls over one configured session. get() only collects what
 * stream() delivers; stream() sends the request, checks the address it ended at, passes status and
 * length to the `start` callback, and then reads the body into one reused buffer. An HTTP error
 * status is not a failure here, so callers must judge it themselves. Exceptions thrown by the
 * callbacks pass through unchanged.
 */
#include "update/http.hpp"

#include <array>

namespace veltrium::update {

namespace {

// Counted after decoding, so a small compressed body cannot expand past it.
constexpr std::size_t kMaxTextBytes = 4u << 20;

GObjectPtr<SoupMessage> new_request(const std::string& url, const char* accept) {
    GObjectPtr<SoupMessage> message(soup_message_new("GET", url.c_str()));
    if (!message) throw TransportError("invalid URL: " + url);
    soup_message_headers_replace(soup_message_get_request_headers(message.get()), "Accept", accept);
    return message;
}

// What a failed read or connection says, with a timeout spelt out.
std::string failure(GErrorHolder& error, unsigned timeout_seconds, const std::string& url) {
    if (g_error_matches(*error.out(), G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
        return "the update server did not answer within " + std::to_string(timeout_seconds) + " s (" + url + ")";
    }
    return error.message();
}

// The length of the body as the reader sees it: a Content-Length counts the
// encoded bytes, which the decoder turns into a different number.
std::optional<std::uint64_t> decoded_length(SoupMessageHeaders* headers) {
    // Without a usable length the result is nullopt, which also switches off the completeness
    // check in stream(). For example, a 1000-byte gzip body that decodes to 5000 bytes would
    // otherwise be reported as having the wrong size.
    if (soup_message_headers_get_encoding(headers) != SOUP_ENCODING_CONTENT_LENGTH) return std::nullopt;
    const char* coding = soup_message_headers_get_one(headers, "Content-Encoding");
    if (coding != nullptr && g_ascii_strcasecmp(coding, "identity") != 0) return std::nullopt;
    return static_cast<std::uint64_t>(soup_message_headers_get_content_length(headers));
}

}  // namespace

HttpClient::HttpClient(const std::string& user_agent, const std::string& ca_file, unsigned timeout_seconds)
    : session_(soup_session_new_with_options("user-agent", user_agent.c_str(), "timeout", timeout_seconds,
                                             "idle-timeout", timeout_seconds, nullptr)),
      timeout_seconds_(timeout_seconds) {
    if (!soup_session_has_feature(session_.get(), SOUP_TYPE_CONTENT_DECODER)) {
        soup_session_add_feature_by_type(session_.get(), SOUP_TYPE_CONTENT_DECODER);
    }
    if (!ca_file.empty()) {
        GErrorHolder error;
        GObjectPtr<GTlsDatabase> database(g_tls_file_database_new(ca_file.c_str(), error.out()));
        if (!database) throw TransportError("cannot read the certificate file " + ca_file + ": " + error.message());
        // The session takes its own reference, so the database may be released at the end of this
        // block.
        soup_session_set_tls_database(session_.get(), database.get());
    }
}

HttpClient::Text HttpClient::get(const std::string& url, const char* accept) {
    Text text;
    stream(
        url, accept,
        [&](unsigned status, std::optional<std::uint64_t>) {
            text.status = status;
            return true;
        },
        [&](std::span<const std::uint8_t> piece) {
            // Tested before appending, so the body never exceeds the limit; exactly 4194304 bytes
            // still pass.
            if (text.body.size() + piece.size() > kMaxTextBytes) throw TransportError("the response is too large");
            text.body.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        });
    return text;
}

void HttpClient::stream(const std::string& url, const char* accept, const Start& start, const Piece& piece) {
    GObjectPtr<SoupMessage> message = new_request(url, accept);
    GErrorHolder error;
    GObjectPtr<GInputStream> body(soup_session_send(session_.get(), message.get(), nullptr, error.out()));
    if (!body) throw TransportError(failure(error, timeout_seconds_, url));
    // After redirects the message holds the final address. Checking it before `start` runs keeps
    // the status and body of a non-https answer away from the callbacks.
    if (GUri* final_uri = soup_message_get_uri(message.get()); g_ascii_strcasecmp(g_uri_get_scheme(final_uri), "https") != 0) {
        GCharPtr shown(g_uri_to_string(final_uri));
        throw TransportError(std::string("the server redirected to an address that is not https: ") + shown.get());
    }
    const std::optional<std::uint64_t> length = decoded_length(soup_message_get_response_headers(message.get()));
    // On false the body is dropped unread, and the smart pointers release the stream and message.
    if (!start(soup_message_get_status(message.get()), length)) return;
    std::array<std::uint8_t, 64 * 1024> buffer{};
    std::uint64_t received = 0;
    for (;;) {
        const gssize n = g_input_stream_read(body.get(), buffer.data(), buffer.size(), nullptr, error.out());
        if (n < 0) throw TransportError("error reading the response: " + failure(error, timeout_seconds_, url));
        if (n == 0) break;
        received += static_cast<std::uint64_t>(n);
        // The span points into the reused buffer, so `piece` must consume or copy the bytes before
        // it returns.
        piece(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
    }
    // A read of 0 only means the stream ended. With 1000 bytes announced and 600 received, this
    // check is what turns the short body into an error.
    if (length && received != *length) {
        throw TransportError("the response ended after " + std::to_string(received) + " of " +
                             std::to_string(*length) + " bytes");
    }
}

}  // namespace veltrium::update
