// Build-time generator of the embedded file table.
//
//   veltrium-pack-assets <out.cpp> <out.bin> <root dir>...
//
// Every regular file under the root directories becomes one entry, keyed by
// "/" + its path relative to its root; when two roots hold the same path the
// earlier root wins. Each file is Brotli-compressed and appended to <out.bin>:
// first /index.html and the files it names, then the rest by path, so the
// pages the first load reads lie together (the kernel maps a file-backed page
// together with its neighbours, which would otherwise be unrelated files).
// <out.cpp> holds the entries sorted by path (binary-searched at run time) and
// pulls the blob into the executable with .incbin, which keeps compile time
// flat however large the assets are.
#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string compress(const std::string& raw) {
    // Quality 11 is slow on multi-megabyte media that barely shrinks anyway.
    const int quality = raw.size() > (1u << 20) ? 5 : BROTLI_MAX_QUALITY;
    std::string out(BrotliEncoderMaxCompressedSize(raw.size()) + 16, '\0');
    size_t size = out.size();
    if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                               reinterpret_cast<const uint8_t*>(raw.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data()))) {
        throw std::runtime_error("brotli compression failed");
    }
    out.resize(size);
    return out;
}

std::string cpp_string(const std::string& text) {
    std::ostringstream out;
    out << '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out << buf;
        } else {
            out << c;
        }
    }
    out << '"';
    return out.str();
}

struct Source {
    fs::path file;
};

// The entries the page names in src="..." and href="..." attributes, in page order.
std::vector<std::string> named_by(const std::string& page, const std::map<std::string, Source>& files) {
    static const std::regex attribute(R"re(\b(?:src|href)="\.?(/[^"?#]*))re");
    std::vector<std::string> named;
    for (std::sregex_iterator it(page.begin(), page.end(), attribute), end; it != end; ++it) {
        const std::string key = (*it)[1];
        if (files.contains(key) && std::find(named.begin(), named.end(), key) == named.end()) named.push_back(key);
    }
    return named;
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <out.cpp> <out.bin> <root dir>...\n", argv[0]);
        return 2;
    }
    std::map<std::string, Source> files;  // sorted by path, byte-wise
    for (int i = 3; i < argc; ++i) {
        const fs::path root = argv[i];
        if (!fs::is_directory(root)) throw std::runtime_error("not a directory: " + root.string());
        for (const auto& item : fs::recursive_directory_iterator(root)) {
            if (!item.is_regular_file()) continue;
            const std::string key = "/" + fs::relative(item.path(), root).generic_string();
            files.try_emplace(key, Source{item.path()});
        }
    }
    if (!files.contains("/index.html")) throw std::runtime_error("no index.html among the assets");

    std::vector<std::string> order{"/index.html"};
    for (const std::string& key : named_by(read_file(files.at("/index.html").file), files)) {
        if (key != "/index.html") order.push_back(key);
    }
    for (const auto& entry : files) {
        if (std::find(order.begin(), order.end(), entry.first) == order.end()) order.push_back(entry.first);
    }

    std::ofstream blob(argv[2], std::ios::binary | std::ios::trunc);
    std::map<std::string, std::string> rows;  // by path
    size_t offset = 0;
    for (const std::string& key : order) {
        const std::string raw = read_file(files.at(key).file);
        const std::string packed = compress(raw);
        blob.write(packed.data(), static_cast<std::streamsize>(packed.size()));
        rows[key] = "    {" + cpp_string(key) + ", veltrium_asset_blob + " + std::to_string(offset) + ", " +
                    std::to_string(packed.size()) + ", " + std::to_string(raw.size()) + "},\n";
        offset += packed.size();
    }
    blob.close();
    std::ostringstream table;
    for (const auto& row : rows) table << row.second;
    if (!blob) throw std::runtime_error(std::string("cannot write ") + argv[2]);

    std::ofstream cpp(argv[1], std::ios::trunc);
    cpp << "// Generated by veltrium-pack-assets. Do not edit.\n"
        << "#include \"assets/embedded.hpp\"\n\n"
        << "__asm__(\".section .rodata\\n.balign 16\\n.global veltrium_asset_blob\\n"
           ".hidden veltrium_asset_blob\\nveltrium_asset_blob:\\n.incbin \" "
        << cpp_string(cpp_string(fs::absolute(argv[2]).string())) << " \"\\n.byte 0\\n.previous\\n\");\n"
        << "extern \"C\" const unsigned char veltrium_asset_blob[];\n\n"
        << "namespace veltrium::assets {\nnamespace {\nconst Entry kEntries[] = {\n"
        << table.str() << "};\n}  // namespace\n\n"
        << "std::span<const Entry> embedded_entries() { return kEntries; }\n\n"
        << "}  // namespace veltrium::assets\n";
    cpp.close();
    if (!cpp) throw std::runtime_error(std::string("cannot write ") + argv[1]);
    std::printf("packed %zu files, %zu compressed bytes\n", files.size(), offset);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "veltrium-pack-assets: %s\n", e.what());
    return 1;
}
