/*
 * Makes an executable the user's default handler for a URL scheme. A desktop entry is written to
 * the user's applications directory, loaded back through GIO and then set as the default for the
 * scheme's MIME type; each step needs the one before. The result is empty on success and holds an
 * error text otherwise.
 */
#include "deeplink/desktop_entry.hpp"

#include "glib_ptr.hpp"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <glib/gstdio.h>

namespace veltrium::deeplink {

std::string quote_exec_arg(const std::string& arg) {
    // Exec quoting, then key-file escaping of the backslashes it produced.
    std::string quoted = "\"";
    for (char c : arg) {
        if (c == '\\') {
            // One backslash becomes four: Exec quoting doubles it, and key-file escaping doubles
            // both.
            quoted += "\\\\\\\\";
        } else if (c == '"' || c == '`' || c == '$') {
            // `$` is written as `\\$`; the key-file reader makes that `\$`, and Exec unquoting
            // gives `$` again.
            quoted += "\\\\";
            quoted += c;
        } else if (c == '%') {
            // A single % would start a field code such as %u.
            quoted += "%%";
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::optional<std::string> register_scheme_handler(const std::string& scheme, const std::string& identifier,
                                                   const std::string& product_name,
                                                   const std::string& executable) {
    GCharPtr dir(g_build_filename(g_get_user_data_dir(), "applications", nullptr));
    // Succeeds when the directory already exists; the mode applies only to directories created
    // here.
    if (g_mkdir_with_parents(dir.get(), 0700) != 0) {
        return std::string("cannot create ") + dir.get() + ": " + g_strerror(errno);
    }
    // The name depends only on the identifier, so registering again replaces the file.
    const std::string file_name = identifier + "-handler.desktop";
    GCharPtr path(g_build_filename(dir.get(), file_name.c_str(), nullptr));
    const std::string mime = "x-scheme-handler/" + scheme;
    const std::string entry = "[Desktop Entry]\nType=Application\nName=" + product_name +
                              "\nExec=" + quote_exec_arg(executable) + " %u\nTerminal=false\nNoDisplay=true\n"
                              "MimeType=" + mime + ";\n";
    GErrorHolder error;
    if (!g_file_set_contents(path.get(), entry.c_str(), static_cast<gssize>(entry.size()), error.out())) {
        return error.message();
    }
    GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(path.get()));
    if (!info) return std::string("invalid desktop entry ") + path.get();
    if (!g_app_info_set_as_default_for_type(G_APP_INFO(info.get()), mime.c_str(), error.out())) {
        return error.message();
    }
    return std::nullopt;
}

}  // namespace veltrium::deeplink
