/*
 * Answers WebKit's requests for a custom URI scheme out of the embedded file table. A request
 * first has to name the registered host; its path is then resolved to an entry, decompressed,
 * given a type and sent back as an in-memory stream. An unknown path still answers 200, because
 * the table falls back to the document shell. The handler's state is owned by the web context,
 * while the table is only borrowed.
 */
#include "assets/scheme_handler.hpp"

#include "assets/content_type.hpp"
#include "glib_ptr.hpp"

#include <gio/gio.h>

#include <memory>
#include <string>

namespace veltrium::assets {

namespace {

struct Site {
    std::string host;
    const Table& table;
};

void finish(WebKitURISchemeRequest* request, guint status, const char* reason, std::string_view type,
            const std::string& body, bool document) {
    // g_bytes_new copies the body and the stream holds its own reference, so the caller's string
    // may go before WebKit has read the response.
    GBytesPtr bytes(g_bytes_new(body.data(), body.size()));
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
    // A string_view need not end in NUL, and the C calls below need a terminated string.
    const std::string content_type(type);
    webkit_uri_scheme_response_set_status(response.get(), status, reason);
    webkit_uri_scheme_response_set_content_type(response.get(), content_type.c_str());
    // Without the header, fetch() from the page sees no Content-Type at all.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", content_type.c_str());
    if (document) {
        soup_message_headers_replace(headers, "Content-Security-Policy", std::string(kContentSecurityPolicy).c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

bool for_host(WebKitURISchemeRequest* request, const std::string& host) {
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    GUriPtr parsed(g_uri_parse(uri, G_URI_FLAGS_ENCODED, nullptr));
    const char* requested = parsed ? g_uri_get_host(parsed.get()) : nullptr;
    // g_uri_get_port gives -1 when the URI names no port, so the right host followed by ":80"
    // counts as foreign too.
    return requested != nullptr && host == requested && g_uri_get_port(parsed.get()) == -1;
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
    const auto& site = *static_cast<const Site*>(data);
    // Under a foreign host the client would run with another origin's rights.
    if (!for_host(request, site.host)) {
        finish(request, 404, "Not Found", "text/plain", "Not Found", false);
        return;
    }
    const Entry& entry = site.table.resolve(webkit_uri_scheme_request_get_path(request));
    std::string body;
    // WebKit calls this function from C code, which an exception must not cross. A corrupt entry
    // therefore ends as a failed request.
    try {
        body = decompress(entry);
    } catch (const std::exception& e) {
        const GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_INVALID_DATA, e.what()));
        webkit_uri_scheme_request_finish_error(request, error.get());
        return;
    }
    // The type follows the entry found, not the path asked for: "/docs/" resolves to
    // "/docs/index.html", is typed as HTML and so gets the policy header.
    const std::string_view type = content_type(entry.path, body);
    finish(request, 200, "OK", type, body, type.starts_with("text/html"));
}

}  // namespace

void register_scheme(WebKitWebContext* context, const char* scheme, std::string host, const Table& table) {
    auto site = std::make_unique<Site>(Site{std::move(host), table});
    // From here the context owns the Site and receives the function that destroys it.
    webkit_web_context_register_uri_scheme(context, scheme, serve, site.release(), destroy_owned<Site>);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
}

}  // namespace veltrium::assets
