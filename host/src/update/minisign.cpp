/*
 * Verifies minisign signatures with libsodium. The configured key is parsed first, and a
 * SignatureCheck built from it rejects a malformed signature or one with another key id before any
 * data arrives. Pieces of the package then go through update() in file order, and finish() gives
 * the verdict once they are all in. Until finish() has returned without throwing, neither the data
 * nor the trusted comment has been verified.
 */
#include "update/minisign.hpp"

#include "glib_ptr.hpp"

#include <glib.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace veltrium::update {

namespace {

constexpr std::string_view kTrustedPrefix = "trusted comment: ";

// sodium_init() may be called repeatedly and returns 1 when already done, so only negative results
// are failures.
void ensure_sodium() {
    if (sodium_init() < 0) throw SignatureError("the signature library could not be initialised");
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
    // Room for every full group of four characters plus one partial group: 56 characters give 45
    // bytes of space, of which a key line fills 42.
    std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an `end` pointer, libsodium stops at a foreign character without reporting an error.
    // Comparing `end` with the end of the text is what rejects trailing garbage; the listed
    // whitespace is skipped.
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \r\n\t", &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

// The views point into the caller's text, which must outlive them. A final newline adds no empty
// line, but blank lines in between are kept, so line positions stay meaningful.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

PublicKey parse_public_key(std::string_view configured) {
    ensure_sodium();
    const auto file = base64_decode(configured);
    if (!file) throw SignatureError("the updater's public key could not be decoded as base64");
    std::optional<std::vector<std::uint8_t>> raw;
    // 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the Ed25519 key. Any other
    // size is taken as the text of a key file, whose second line holds the key.
    if (file->size() == 42) {
        raw = file;  // the bare key line
    } else {
        const auto file_lines = lines(as_text(*file));
        if (file_lines.size() >= 2) raw = base64_decode(file_lines[1]);
    }
    if (!raw || raw->size() != 42 || (*raw)[0] != 'E' || (*raw)[1] != 'd') {
        throw SignatureError("the updater's public key is not a minisign public key");
    }
    PublicKey key;
    std::copy_n(raw->begin() + 2, 8, key.key_id.begin());
    std::copy_n(raw->begin() + 10, key.key.size(), key.key.begin());
    return key;
}

SignatureCheck::SignatureCheck(const PublicKey& key, std::string_view signature) : key_(key) {
    ensure_sodium();
    const auto file = base64_decode(signature);
    if (!file) throw SignatureError("The signature could not be decoded as base64");
    const auto file_lines = lines(as_text(*file));
    // The four lines are an untrusted comment, the signature, the trusted comment and the global
    // signature.
    if (file_lines.size() < 4 || !file_lines[2].starts_with(kTrustedPrefix)) {
        throw SignatureError("The signature is not a minisign signature file");
    }
    const auto raw = base64_decode(file_lines[1]);
    const auto global = base64_decode(file_lines[3]);
    // 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature. The sizes must
    // be settled here because the code below indexes and copies without further checks.
    if (!raw || raw->size() != 74 || !global || global->size() != crypto_sign_BYTES) {
        throw SignatureError("The signature is not a minisign signature file");
    }
    if ((*raw)[0] != 'E' || ((*raw)[1] != 'D' && (*raw)[1] != 'd')) {
        throw SignatureError("The signature uses an unsupported algorithm");
    }
    prehashed_ = (*raw)[1] == 'D';
    // The id only gives an early and clearer error for a wrong key; the proof comes from the
    // verification in finish().
    if (!std::equal(key_.key_id.begin(), key_.key_id.end(), raw->begin() + 2)) {
        throw SignatureError("The signature was made with a different key than the updater's public key");
    }
    std::copy_n(raw->begin() + 10, crypto_sign_BYTES, signature_.begin());
    trusted_comment_ = std::string(file_lines[2].substr(kTrustedPrefix.size()));
    std::copy(global->begin(), global->end(), global_signature_.begin());
    // The unkeyed 64-byte hash is set up for both kinds of signature, though the legacy kind never
    // feeds it.
    crypto_generichash_init(&hash_, nullptr, 0, crypto_generichash_BYTES_MAX);
}

void SignatureCheck::update(std::span<const std::uint8_t> piece) {
    if (prehashed_) crypto_generichash_update(&hash_, piece.data(), piece.size());
}

void SignatureCheck::finish(const std::filesystem::path& file) {
    bool valid = false;
    if (prehashed_) {
        std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
        // Finalising uses up the hash state, so finish() can be called only once per object.
        crypto_generichash_final(&hash_, digest.data(), digest.size());
        valid = crypto_sign_verify_detached(signature_.data(), digest.data(), digest.size(), key_.key.data()) == 0;
    } else {
        GErrorHolder error;
        std::unique_ptr<GMappedFile, decltype(&g_mapped_file_unref)> mapped(
            g_mapped_file_new(file.c_str(), FALSE, error.out()), g_mapped_file_unref);
        if (!mapped) throw SignatureError("the package could not be read back: " + error.message());
        const auto* data = reinterpret_cast<const unsigned char*>(g_mapped_file_get_contents(mapped.get()));
        const std::size_t size = g_mapped_file_get_length(mapped.get());
        // GLib returns a null pointer for the contents of an empty file, so a real address is
        // passed along with size 0.
        static const unsigned char empty = 0;
        valid = crypto_sign_verify_detached(signature_.data(), data != nullptr ? data : &empty, size,
                                            key_.key.data()) == 0;
    }
    if (!valid) throw SignatureError("The signature does not match the package");
    // The file signature does not cover the trusted comment. The global one does, over the 64
    // signature bytes followed by the comment without its prefix: a 20-byte comment makes 84
    // signed bytes.
    std::vector<std::uint8_t> signed_comment(signature_.begin(), signature_.end());
    signed_comment.insert(signed_comment.end(), trusted_comment_.begin(), trusted_comment_.end());
    if (crypto_sign_verify_detached(global_signature_.data(), signed_comment.data(), signed_comment.size(),
                                    key_.key.data()) != 0) {
        throw SignatureError("The trusted comment of the signature does not verify");
    }
}

}  // namespace veltrium::update
