// Renders the committed icon SVG into the PNG and ICO files under assets/.
// Maintenance tool: run it after changing assets/icons/icon.svg and commit
// the results (`veltrium-render-icons <assets dir>`).
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <string>

namespace {

bool render(const std::string& svg, int size, const std::string& out, const char* type) {
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_size(svg.c_str(), size, size, &error);
    if (pixbuf == nullptr) {
        std::fprintf(stderr, "%s: %s\n", svg.c_str(), error->message);
        g_error_free(error);
        return false;
    }
    const bool ok = gdk_pixbuf_save(pixbuf, out.c_str(), type, &error, nullptr);
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", out.c_str(), error->message);
        g_error_free(error);
    }
    g_object_unref(pixbuf);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets dir>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const std::string svg = dir + "/icons/icon.svg";
    bool ok = render(svg, 128, dir + "/icons/128x128.png", "png");
    for (int size : {192, 256, 384, 512}) {
        const std::string n = std::to_string(size);
        ok = render(svg, size, dir + "/icon-" + n + "x" + n + ".png", "png") && ok;
    }
    ok = render(svg, 32, dir + "/favicon.ico", "ico") && ok;
    return ok ? 0 : 1;
}
