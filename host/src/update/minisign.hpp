#pragma once

#include <sodium.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace veltrium::update {

// Thrown for keys and signatures that cannot be read and for signatures that
// do not verify; what() is the user-facing reason.
class SignatureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PublicKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> key{};
};

// The configured key: base64 of a minisign public key file (comment line and
// key line); the bare key line is accepted too.
PublicKey parse_public_key(std::string_view configured);

// Checks a detached minisign signature of data fed piece by piece.
// "ED" signatures (Ed25519 over the BLAKE2b-512 of the file) are hashed as the
// pieces arrive; legacy "Ed" signatures cover the raw bytes, which finish()
// maps from the file the pieces were written to.
class SignatureCheck {
public:
    // `signature`: base64 of the whole signature file, as manifests carry it.
    SignatureCheck(const PublicKey& key, std::string_view signature);

    void update(std::span<const std::uint8_t> piece);
    // Throws SignatureError unless both the file signature and the trusted
    // comment's global signature verify.
    void finish(const std::filesystem::path& file);

    const std::string& trusted_comment() const { return trusted_comment_; }

private:
    PublicKey key_;
    bool prehashed_ = true;
    std::array<std::uint8_t, crypto_sign_BYTES> signature_{};
    std::string trusted_comment_;
    std::array<std::uint8_t, crypto_sign_BYTES> global_signature_{};
    crypto_generichash_state hash_{};
};

}  // namespace veltrium::update
