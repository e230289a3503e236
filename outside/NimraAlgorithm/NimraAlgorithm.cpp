/*
 * Wraps zlib and OpenSSL's EVP interface in functions that take and return raw bytes in strings.
 * Key, nonce and signature lengths are checked before the bytes reach the library, since OpenSSL
 * receives bare pointers for several of them. Most operations build their result in a local string
 * and swap it into the caller's only after the last step succeeded. OpenSSL objects are held by
 * unique_ptr with the deleters below, so an early return releases them. No state is shared between
 * calls, and both key generators run through one helper.
 */
#include "outside/NimraAlgorithm/NimraAlgorithm.h"

#include <memory>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <zlib.h>

namespace NimraAlgorithm {
namespace {

// The deleters let the chained checks below return at any point without freeing by hand.
struct PkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
struct BioFree {
    void operator()(BIO* p) const { BIO_free(p); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;

const unsigned char* u8(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
// Chosen for a modifiable std::string, so output buffers need no const_cast; other byte sources
// convert to string_view and get the const overload.
unsigned char* u8(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

// Serves X25519 and Ed25519 alike, because raw private and public keys are 32 bytes in both. The
// outputs are filled in place, so they are meaningful only when the result is true.
bool generate(int type, std::string& privateKey, std::string& publicKey) {
    PkeyCtx ctx(EVP_PKEY_CTX_new_id(type, nullptr));
    EVP_PKEY* raw = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) <= 0 || EVP_PKEY_keygen(ctx.get(), &raw) <= 0)
        return false;
    // Keygen hands over ownership through the raw pointer, so it is wrapped before anything else
    // can return.
    Pkey key(raw);
    std::size_t n = 32;
    privateKey.assign(32, '\0');
    publicKey.assign(32, '\0');
    if (EVP_PKEY_get_raw_private_key(key.get(), u8(privateKey), &n) <= 0 || n != 32)
        return false;
    // The length is both input and output: capacity before the call, bytes written after it. It is
    // set again so the second call does not depend on the first.
    n = 32;
    return EVP_PKEY_get_raw_public_key(key.get(), u8(publicKey), &n) > 0 && n == 32;
}

}  // namespace

bool zlibCompress(std::string& data) {
    // compressBound gives the worst-case size, which can exceed the input. compress2 then replaces
    // size with the real length, and the buffer is cut to it.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(u8(out), &size, u8(data), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    out.resize(size);
    data.swap(out);
    return true;
}

// Inflates in chunks because the final size is not known beforehand and must not be taken on
// trust. The limit is checked after each chunk, so the output passes maxSize by at most 16384
// bytes before the call gives up. data is replaced only on success.
bool zlibDecompress(std::string& data, std::size_t maxSize) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    std::string out;
    char chunk[16384];
    z.next_in = const_cast<Bytef*>(u8(data));
    z.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        // avail_out is the unused part of the chunk, so the difference is what this round
        // produced.
        out.append(chunk, sizeof chunk - z.avail_out);
        // A result of exactly maxSize is accepted. The check also applies to the round that ends
        // the stream, so a short stream cannot slip past it.
        if (out.size() > maxSize) {
            rc = Z_MEM_ERROR;
            break;
        }
        // Input used up with room left in the chunk means inflate is waiting for bytes that will
        // not come. With a full chunk there may still be pending output, so the loop goes round
        // again.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            rc = Z_DATA_ERROR;  // truncated stream
            break;
        }
    }
    // Bytes after the end of the stream count as damage too, so a valid stream with one extra byte
    // is refused.
    const bool complete = rc == Z_STREAM_END && z.avail_in == 0;
    // Reached from all exits of the loop, since those use break; a return inside it would leak
    // inflate's state.
    inflateEnd(&z);
    if (!complete)
        return false;
    data.swap(out);
    return true;
}

bool randomBytes(std::string& out, std::size_t n) {
    out.assign(n, '\0');
    // A request for no bytes succeeds without asking the generator.
    return n == 0 || RAND_bytes(u8(out), static_cast<int>(n)) == 1;
}

bool x25519Generate(std::string& privateKey, std::string& publicKey) {
    return generate(EVP_PKEY_X25519, privateKey, publicKey);
}

// Both sides get the same bytes from their own private key and the other's public key. If a length
// is wrong or a key cannot be loaded, shared keeps its former value; failures from the derivation
// on leave it empty.
bool x25519Shared(std::string_view privateKey, std::string_view peerPublic, std::string& shared) {
    if (privateKey.size() != kX25519Length || peerPublic.size() != kX25519Length)
        return false;
    Pkey own(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, u8(privateKey), privateKey.size()));
    Pkey peer(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, u8(peerPublic), peerPublic.size()));
    if (!own || !peer)
        return false;
    PkeyCtx ctx(EVP_PKEY_CTX_new(own.get(), nullptr));
    std::size_t n = kX25519Length;
    shared.assign(n, '\0');
    if (!ctx || EVP_PKEY_derive_init(ctx.get()) <= 0 || EVP_PKEY_derive_set_peer(ctx.get(), peer.get()) <= 0 ||
        EVP_PKEY_derive(ctx.get(), u8(shared), &n) <= 0 || n != kX25519Length) {
        shared.clear();
        return false;
    }
    // any remains 0 only if all 32 bytes are zero. Such a result does not depend on the own
    // private key, so it is refused as a secret. The loop has no early exit and runs the same
    // number of rounds for any content.
    unsigned char any = 0;
    for (char c : shared)
        any |= static_cast<unsigned char>(c);
    if (any == 0) {
        shared.clear();
        return false;
    }
    return true;
}

// Runs extract and expand in one derivation. HKDF with SHA-256 yields at most 255 blocks of 32
// bytes, so a length above 8160 fails.
bool hkdfSha256(std::string_view salt, std::string_view ikm, std::string_view info, std::size_t length,
                std::string& out) {
    PkeyCtx ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr));
    out.assign(length, '\0');
    std::size_t n = length;
    // The order matters: the context must be initialised for derivation before it accepts
    // parameters, and the digest, salt, key and info must be set before deriving. The chain stops
    // at the first failure.
    const bool ok = ctx && EVP_PKEY_derive_init(ctx.get()) > 0 &&
                    EVP_PKEY_CTX_set_hkdf_md(ctx.get(), EVP_sha256()) > 0 &&
                    EVP_PKEY_CTX_set1_hkdf_salt(ctx.get(), u8(salt), static_cast<int>(salt.size())) > 0 &&
                    EVP_PKEY_CTX_set1_hkdf_key(ctx.get(), u8(ikm), static_cast<int>(ikm.size())) > 0 &&
                    EVP_PKEY_CTX_add1_hkdf_info(ctx.get(), u8(info), static_cast<int>(info.size())) > 0 &&
                    EVP_PKEY_derive(ctx.get(), u8(out), &n) > 0 && n == length;
    if (!ok)
        out.clear();
    return ok;
}

// A nonce must not be used twice with the same key, as GCM loses its protection then. out is
// cleared before the inputs are read, so none of the views may point into it.
bool aes128GcmSeal(std::string_view key, std::string_view nonce, std::string_view aad, std::string_view plain,
                   std::string& out) {
    out.clear();
    if (key.size() != kKeyLength || nonce.size() != kNonceLength)
        return false;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    // GCM ciphertext is as long as the plaintext, so 10 bytes of text need 26 with the tag.
    std::string result(plain.size() + kTagLength, '\0');
    int n = 0, total = 0;
    // The cipher is selected first, without key or nonce, because the nonce length can be set only
    // on a context that knows its cipher and has to be settled before the nonce is loaded.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceLength), nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, u8(key), u8(nonce)) != 1)
        return false;
    // A null output buffer marks these bytes as additional data: they enter the tag but are not
    // encrypted. They must come before the plaintext.
    if (!aad.empty() && EVP_EncryptUpdate(ctx.get(), nullptr, &n, u8(aad), static_cast<int>(aad.size())) != 1)
        return false;
    if (!plain.empty()) {
        if (EVP_EncryptUpdate(ctx.get(), u8(result), &n, u8(plain), static_cast<int>(plain.size())) != 1)
            return false;
        total = n;
    }
    // Final adds no ciphertext in GCM but completes the tag, which can be fetched only afterwards.
    if (EVP_EncryptFinal_ex(ctx.get(), u8(result) + total, &n) != 1)
        return false;
    total += n;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagLength), u8(result) + total) != 1)
        return false;
    result.resize(total + kTagLength);
    out.swap(result);
    return true;
}

// Reverses aes128GcmSeal and needs the same key, nonce and additional data. As there, out is
// cleared first and must not back any of the views.
bool aes128GcmOpen(std::string_view key, std::string_view nonce, std::string_view aad, std::string_view sealed,
                   std::string& out) {
    out.clear();
    // Exactly 16 bytes are acceptable: that is a tag over an empty plaintext.
    if (key.size() != kKeyLength || nonce.size() != kNonceLength || sealed.size() < kTagLength)
        return false;
    const std::size_t cipherLength = sealed.size() - kTagLength;
    // Copied because the control call below takes a non-const pointer, while sealed is a read-only
    // view.
    std::string tag(sealed.substr(cipherLength));
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    std::string result(cipherLength, '\0');
    int n = 0, total = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceLength), nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, u8(key), u8(nonce)) != 1)
        return false;
    if (!aad.empty() && EVP_DecryptUpdate(ctx.get(), nullptr, &n, u8(aad), static_cast<int>(aad.size())) != 1)
        return false;
    if (cipherLength > 0) {
        if (EVP_DecryptUpdate(ctx.get(), u8(result), &n, u8(sealed), static_cast<int>(cipherLength)) != 1)
            return false;
        total = n;
    }
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagLength), u8(tag)) != 1)
        return false;
    // This is where the tag is compared. The bytes decrypted so far are unverified, so they stay
    // in the local result and reach out only after this succeeds.
    if (EVP_DecryptFinal_ex(ctx.get(), u8(result) + total, &n) != 1)
        return false;
    result.resize(total + n);
    out.swap(result);
    return true;
}

bool ed25519Generate(std::string& privateKey, std::string& publicKey) {
    return generate(EVP_PKEY_ED25519, privateKey, publicKey);
}

bool ed25519Sign(std::string_view privateKey, std::string_view message, std::string& signature) {
    signature.clear();
    if (privateKey.size() != kEd25519KeyLength)
        return false;
    Pkey key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, u8(privateKey), privateKey.size()));
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    std::string sig(kEd25519SigLength, '\0');
    std::size_t n = sig.size();
    // No digest is named because Ed25519 does its own hashing; OpenSSL supports it only through
    // the one-shot call, which needs the whole message at once.
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), u8(sig), &n, u8(message), message.size()) != 1 || n != kEd25519SigLength)
        return false;
    signature.swap(sig);
    return true;
}

// A false result does not tell a wrong signature from a malformed key or a library failure.
bool ed25519Verify(std::string_view publicKey, std::string_view message, std::string_view signature) {
    if (publicKey.size() != kEd25519KeyLength || signature.size() != kEd25519SigLength)
        return false;
    Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, u8(publicKey), publicKey.size()));
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    return key && ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(ctx.get(), u8(signature), signature.size(), u8(message), message.size()) == 1;
}

std::string ed25519PublicKeyToPem(std::string_view publicKey) {
    if (publicKey.size() != kEd25519KeyLength)
        return {};
    Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, u8(publicKey), publicKey.size()));
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    if (!key || !bio || PEM_write_bio_PUBKEY(bio.get(), key.get()) != 1)
        return {};
    char* data = nullptr;
    // The pointer refers to memory owned by the BIO, so the text is copied into a string before
    // the BIO is released.
    const long n = BIO_get_mem_data(bio.get(), &data);
    return n > 0 ? std::string(data, static_cast<std::size_t>(n)) : std::string();
}

bool ed25519PublicKeyFromPem(std::string_view pem, std::string& publicKey) {
    publicKey.clear();
    // The BIO reads pem in place without copying, so the view must stay valid until parsing is
    // done.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio)
        return false;
    Pkey key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // A PEM public key can be of another type, such as RSA, so a successful parse is not enough.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519)
        return false;
    std::string raw(kEd25519KeyLength, '\0');
    std::size_t n = raw.size();
    if (EVP_PKEY_get_raw_public_key(key.get(), u8(raw), &n) != 1 || n != kEd25519KeyLength)
        return false;
    publicKey.swap(raw);
    return true;
}

}  // namespace NimraAlgorithm
