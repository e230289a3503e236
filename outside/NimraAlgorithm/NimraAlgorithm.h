#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The messaging client's algorithms: zlib compression, AES-128-GCM, X25519
// key agreement, HKDF-SHA256 and Ed25519 signatures, over OpenSSL's libcrypto.
// Byte strings are std::string of raw bytes. Every function reports failure
// by its result and never throws; all are thread-safe.
namespace NimraAlgorithm {

inline constexpr std::size_t kKeyLength = 16;    // AES-128
inline constexpr std::size_t kNonceLength = 12;  // GCM
inline constexpr std::size_t kTagLength = 16;    // GCM
inline constexpr std::size_t kX25519Length = 32;
inline constexpr std::size_t kEd25519KeyLength = 32;
inline constexpr std::size_t kEd25519SigLength = 64;

// zlib format (deflate with header and checksum), in place.
bool zlibCompress(std::string& data);
// In place; false on damaged data or when the result would pass maxSize.
bool zlibDecompress(std::string& data, std::size_t maxSize = 64u * 1024 * 1024);

bool randomBytes(std::string& out, std::size_t n);

// A fresh X25519 pair: 32-byte private and public keys.
bool x25519Generate(std::string& privateKey, std::string& publicKey);
// The 32-byte shared secret; false for wrong lengths or an all-zero result
// (a low-order peer key).
bool x25519Shared(std::string_view privateKey, std::string_view peerPublic, std::string& shared);

bool hkdfSha256(std::string_view salt, std::string_view ikm, std::string_view info, std::size_t length,
                std::string& out);

// ciphertext || 16-byte tag.
bool aes128GcmSeal(std::string_view key, std::string_view nonce, std::string_view aad, std::string_view plain,
                   std::string& out);
// False when the tag does not verify (out is then empty).
bool aes128GcmOpen(std::string_view key, std::string_view nonce, std::string_view aad, std::string_view sealed,
                   std::string& out);

bool ed25519Generate(std::string& privateKey, std::string& publicKey);
bool ed25519Sign(std::string_view privateKey, std::string_view message, std::string& signature);
bool ed25519Verify(std::string_view publicKey, std::string_view message, std::string_view signature);
// A public key as PEM (SubjectPublicKeyInfo) and back.
std::string ed25519PublicKeyToPem(std::string_view publicKey);
bool ed25519PublicKeyFromPem(std::string_view pem, std::string& publicKey);

}  // namespace NimraAlgorithm
