// MD4 has no provider in OpenSSL 3's default set; its one-shot function
// still computes it directly.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "tavro/transport/NtlmAuth.h"

#include "platform/text/Text.h"
#include "tavro/TavroError.h"

#include <openssl/hmac.h>
#include <openssl/md4.h>
#include <openssl/rand.h>

#include <chrono>
#include <cstring>

namespace tavro {

namespace {

constexpr uint32_t kFlags = 0x00000001     // Unicode
                            | 0x00000002   // OEM
                            | 0x00000004   // request target
                            | 0x00000200   // NTLM
                            | 0x00008000   // always sign
                            | 0x00080000;  // extended session security

const uint8_t kSignature[8] = {'N', 'T', 'L', 'M', 'S', 'S', 'P', 0};

std::vector<uint8_t> utf16le(const std::string& utf8) {
    std::u16string w = platform::text::utf8ToUtf16(utf8);
    std::vector<uint8_t> out;
    out.reserve(w.size() * 2);
    for (char16_t c : w) {
        out.push_back(static_cast<uint8_t>(c & 0xFF));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    return out;
}

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t get16(const std::vector<uint8_t>& b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }

uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

std::string upper(const std::string& s) { return platform::text::asciiUpper(s); }

}  // namespace

std::vector<uint8_t> HmacMd5(const std::vector<uint8_t>& key, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out(16);
    unsigned int n = 0;
    if (!HMAC(EVP_md5(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), out.data(), &n) || n != 16)
        throw ETavroError("HMAC-MD5 failed");
    return out;
}

std::vector<uint8_t> NtlmNtHash(const std::string& password) {
    std::vector<uint8_t> p = utf16le(password);
    std::vector<uint8_t> out(16);
    MD4(p.data(), p.size(), out.data());
    return out;
}

std::vector<uint8_t> NtlmV2Hash(const std::string& user, const std::string& domain, const std::string& password) {
    return HmacMd5(NtlmNtHash(password), utf16le(upper(user) + domain));
}

void NtlmAuth::AcquireCredentials(const std::string& domain, const std::string& user, const std::string& password) {
    domain_ = domain;
    user_ = user;
    password_ = password;
}

void NtlmAuth::Reset() {
    domain_.clear();
    user_.clear();
    password_.clear();
}

std::vector<uint8_t> NtlmAuth::FirstToken() const {
    // Signature, type 1, flags, empty domain and workstation buffers.
    std::vector<uint8_t> m(32, 0);
    std::memcpy(m.data(), kSignature, 8);
    put32(m, 8, 1);
    put32(m, 12, kFlags);
    return m;
}

std::vector<uint8_t> NtlmAuth::NextToken(const std::vector<uint8_t>& c, const uint8_t* clientChallenge,
                                         int64_t fileTime) const {
    if (c.size() < 32 || std::memcmp(c.data(), kSignature, 8) != 0 || get32(c, 8) != 2)
        return {};
    const std::vector<uint8_t> serverChallenge(c.begin() + 24, c.begin() + 32);
    std::vector<uint8_t> targetInfo;
    if (c.size() >= 48) {
        const uint32_t len = get16(c, 40), offset = get32(c, 44);
        if (offset > c.size() || len > c.size() - offset)
            return {};
        targetInfo.assign(c.begin() + offset, c.begin() + offset + len);
    }
    uint8_t cc[8];
    if (clientChallenge)
        std::memcpy(cc, clientChallenge, 8);
    else if (RAND_bytes(cc, 8) != 1)
        return {};
    if (fileTime == 0) {
        auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
        fileTime = 116444736000000000LL + ns.count() / 100;
    }

    const std::vector<uint8_t> v2 = NtlmV2Hash(user_, domain_, password_);
    std::vector<uint8_t> blob = {1, 1, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        blob.push_back(static_cast<uint8_t>(static_cast<uint64_t>(fileTime) >> (8 * i)));
    blob.insert(blob.end(), cc, cc + 8);
    blob.insert(blob.end(), 4, 0);
    blob.insert(blob.end(), targetInfo.begin(), targetInfo.end());
    blob.insert(blob.end(), 4, 0);

    std::vector<uint8_t> data;
    data.reserve(serverChallenge.size() + blob.size());
    data.insert(data.end(), serverChallenge.begin(), serverChallenge.end());
    data.insert(data.end(), blob.begin(), blob.end());
    std::vector<uint8_t> nt = HmacMd5(v2, data);
    nt.insert(nt.end(), blob.begin(), blob.end());

    data = serverChallenge;
    data.insert(data.end(), cc, cc + 8);
    std::vector<uint8_t> lm = HmacMd5(v2, data);
    lm.insert(lm.end(), cc, cc + 8);

    const std::vector<uint8_t> domain = utf16le(domain_), user = utf16le(user_), host;
    std::vector<uint8_t> m(64, 0);
    std::memcpy(m.data(), kSignature, 8);
    put32(m, 8, 3);
    auto append = [&](size_t field, const std::vector<uint8_t>& bytes) {
        put16(m, field, static_cast<uint32_t>(bytes.size()));
        put16(m, field + 2, static_cast<uint32_t>(bytes.size()));
        put32(m, field + 4, static_cast<uint32_t>(m.size()));
        m.insert(m.end(), bytes.begin(), bytes.end());
    };
    append(12, lm);
    append(20, nt);
    append(28, domain);
    append(36, user);
    append(44, host);
    append(52, {});
    put32(m, 60, kFlags);
    return m;
}

}  // namespace tavro
