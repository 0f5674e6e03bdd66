#include "assets/scheme_handler.hpp"

#include "assets/content_type.hpp"
#include "glib_ptr.hpp"

#include <gio/gio.h>

#include <string>

namespace veltrium::assets {

namespace {

void serve(WebKitURISchemeRequest* request, gpointer data) {
    const auto& table = *static_cast<const Table*>(data);
    const Entry& entry = table.resolve(webkit_uri_scheme_request_get_path(request));
    std::string body;
    try {
        body = decompress(entry);
    } catch (const std::exception& e) {
        const GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_INVALID_DATA, e.what()));
        webkit_uri_scheme_request_finish_error(request, error.get());
        return;
    }
    const std::string type(content_type(entry.path, body));
    GBytesPtr bytes(g_bytes_new(body.data(), body.size()));
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
    webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
    webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    // Without the header, fetch() from the page sees no Content-Type at all.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", type.c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_scheme(WebKitWebContext* context, const char* scheme, const Table& table) {
    webkit_web_context_register_uri_scheme(context, scheme, serve, const_cast<Table*>(&table), nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
}

}  // namespace veltrium::assets
