// MD4 (for NTLM) has no provider in OpenSSL 3's default set; its one-shot
// function still computes it.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "testkit/ConnectProxy.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/md4.h>

#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace testkit {

namespace {

// Lower-case hex matters because authorized() hashes these digests again as text and compares the
// last one with the client's response character by character. Each byte gives two digits, so byte
// 5 becomes "05" and an MD5 is 32 characters long.
std::string md5Hex(const std::string& s) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(s.data(), s.size(), d, &n, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("md5 failed");
    std::string hex;
    char two[3];
    for (unsigned i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", d[i]);
        hex += two;
    }
    return hex;
}

std::string base64(const std::string& s) {
    // Every 3 input bytes, or part of them, become 4 characters, and EVP_EncodeBlock adds a
    // terminating NUL. One byte needs 4 * ((1 + 2) / 3) + 1 = 5; the returned count leaves the NUL
    // out, so the resize drops it.
    std::string out(4 * ((s.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// The value of a header line (without the name), or "".
std::string headerValue(const std::string& header, const std::string& name) {
    // The leading line break makes the name match only at the start of a header line, never inside
    // a value or in the request line. The match is case-sensitive.
    size_t at = header.find("\r\n" + name + ":");
    if (at == std::string::npos)
        return {};
    // The 3 covers the CR, the LF and the colon around the name.
    size_t start = at + name.size() + 3;
    while (start < header.size() && header[start] == ' ')
        ++start;
    size_t end = header.find("\r\n", start);
    return header.substr(start, end - start);
}

// A Digest parameter: key=value or key="value".
std::string param(const std::string& v, const std::string& key) {
    size_t at = 0;
    for (;;) {
        at = v.find(key + "=", at);
        if (at == std::string::npos)
            return {};
        // Accepts the key only as a whole word. Looking for "nonce" in cnonce="x", nonce="y" first
        // hits the tail of "cnonce", where the character before is 'c', so the search goes on to
        // the second one.
        if (at == 0 || v[at - 1] == ' ' || v[at - 1] == ',')
            break;
        at += key.size();
    }
    size_t start = at + key.size() + 1;
    if (start < v.size() && v[start] == '"') {
        size_t end = v.find('"', start + 1);
        return v.substr(start + 1, end - start - 1);
    }
    // An unquoted value such as nc=00000001 runs to the next comma, or to the end of the text if
    // it is the last parameter.
    size_t end = v.find(',', start);
    return v.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

using Bytes = std::string;

Bytes unbase64(const std::string& s) {
    std::string out(s.size() / 4 * 3 + 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
    if (n < 0)
        return {};
    // EVP_DecodeBlock counts padding as decoded zero bytes, so they are taken off here. "TQ=="
    // decodes to n = 3 with pad = 2, which leaves the single byte "M".
    size_t pad = 0;
    for (size_t i = s.size(); i > 0 && s[i - 1] == '='; --i)
        ++pad;
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

// ASCII to UTF-16LE (the tests' names are ASCII).
Bytes wide(const std::string& s) {
    Bytes out;
    for (char c : s) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// Returns the 16 raw bytes, not hex, since the result serves both as the key of a further HMAC and
// as the value compared with the client's proof.
Bytes hmacMd5(const Bytes& key, const Bytes& data) {
    unsigned char d[16];
    unsigned int n = 0;
    HMAC(EVP_md5(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), d, &n);
    return Bytes(reinterpret_cast<char*>(d), 16);
}

// Reads n bytes, at most 4, as a little-endian number, starting from the highest byte: 38 00 00 00
// gives 56. The caller must have checked that at + n lies within b.
uint32_t le(const Bytes& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

// A security buffer's bytes, or "" when it points outside the message.
Bytes field(const Bytes& m, size_t at) {
    if (m.size() < at + 8)
        return {};
    // The buffer's descriptor is 8 bytes: a 2-byte length, 2 bytes not read here, and a 4-byte
    // offset from the start of the message. Checking the offset first keeps the subtraction below
    // from wrapping around.
    uint32_t len = le(m, at, 2), offset = le(m, at + 4, 4);
    if (offset > m.size() || len > m.size() - offset)
        return {};
    return m.substr(offset, len);
}

// The same challenge goes into each type-2 message and into the check of the type-3 answer, so
// ntlmStep needs no state between the two requests.
const Bytes kServerChallenge("\x01\x23\x45\x67\x89\xab\xcd\xef", 8);

}  // namespace

// Handlers run on the server's side and use the other members, which are already built by then
// because server_ is declared last.
ConnectProxy::ConnectProxy() : server_([this](TcpConnection& c) { handle(c); }) {}

ConnectProxy::~ConnectProxy() { server_.stop(); }

// The require functions add up: a proxy may ask for several schemes at once, and a request passes
// with any one of them. They lock because a handler may be reading the settings.
void ConnectProxy::requireBasic(const std::string& user, const std::string& password, const std::string& domain) {
    std::lock_guard lock(mutex_);
    basic_ = true;
    basicUser_ = user;
    basicPassword_ = password;
    basicDomain_ = domain;
}

void ConnectProxy::requireDigest(const std::string& user, const std::string& password, const std::string& realm,
                                 bool qop) {
    std::lock_guard lock(mutex_);
    digest_ = true;
    digestUser_ = user;
    digestPassword_ = password;
    realm_ = realm;
    qop_ = qop;
}

// These lines are only sent, never checked: offering a scheme does not make authorized() accept
// it. A second call replaces the list.
void ConnectProxy::offer(std::vector<std::string> schemes) {
    std::lock_guard lock(mutex_);
    offered_ = std::move(schemes);
}

void ConnectProxy::requireNtlm(const std::string& user, const std::string& password, const std::string& domain) {
    std::lock_guard lock(mutex_);
    ntlm_ = true;
    ntlmUser_ = user;
    ntlmPassword_ = password;
    ntlmDomain_ = domain;
}

// Handles one leg of the NTLM exchange; the caller holds mutex_. A type-1 message returns the
// challenge with ok false, a type-3 message returns "" with ok set by the check, and anything else
// returns "" with ok false.
std::string ConnectProxy::ntlmStep(const std::string& header, bool& ok) {
    ok = false;
    const std::string auth = headerValue(header, "Proxy-Authorization");
    if (auth.rfind("NTLM ", 0) != 0)
        return {};
    const Bytes m = unbase64(auth.substr(5));
    if (m.size() < 12 || m.compare(0, 8, std::string("NTLMSSP\0", 8)) != 0)
        return {};
    const uint32_t type = le(m, 8, 4);
    if (type == 1) {
        // Type 2: signature, type, empty target name, flags, challenge,
        // reserved, target info (just the end-of-list pair).
        Bytes c = std::string("NTLMSSP\0", 8);
        c += std::string("\x02\x00\x00\x00", 4);
        // Explicit lengths keep the embedded NUL bytes, at which a plain literal would end. The
        // empty name points to offset 0x38 = 56, the end of the fixed part: 8 + 4 + 8 + 4 + 8 + 8
        // + 8 + 8 bytes.
        c += std::string("\x00\x00\x00\x00\x38\x00\x00\x00", 8);
        c += std::string("\x07\x82\x08\x00", 4);
        c += kServerChallenge;
        c += std::string(8, '\0');
        // Target info is 4 bytes long and also starts at offset 56, where the end-of-list pair is
        // appended last. Adding or resizing a part before it means changing both offsets.
        c += std::string("\x04\x00\x04\x00\x38\x00\x00\x00", 8);
        c += std::string(8, '\0');  // version
        c += std::string(4, '\0');  // MsvAvEOL
        return "NTLM " + base64(c);
    }
    if (type == 3 && m.size() >= 64) {
        const Bytes nt = field(m, 20), domain = field(m, 28), user = field(m, 36);
        // An NTLMv2 response is a 16-byte proof followed by a blob with a fixed part of 28 bytes,
        // so 44 is the least accepted. A 24-byte NTLMv1 response is refused here.
        if (nt.size() < 16 + 28 || user != wide(ntlmUser_) || domain != wide(ntlmDomain_))
            return {};
        unsigned char ntHash[16];
        const Bytes password = wide(ntlmPassword_);
        MD4(reinterpret_cast<const unsigned char*>(password.data()), password.size(), ntHash);
        std::string upperUser = ntlmUser_;
        for (auto& ch : upperUser)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // NTLMv2 takes the user name in upper case but the domain as given. The key is the MD4
        // hash of the UTF-16LE password.
        const Bytes v2 = hmacMd5(Bytes(reinterpret_cast<char*>(ntHash), 16), wide(upperUser + ntlmDomain_));
        // The proof covers the server challenge followed by the blob, which is everything after
        // the first 16 bytes of the response.
        ok = hmacMd5(v2, kServerChallenge + nt.substr(16)) == nt.substr(0, 16);
    }
    return {};
}

std::vector<std::string> ConnectProxy::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> ConnectProxy::clientNonces() const {
    std::lock_guard lock(mutex_);
    return cnonces_;
}

// Reads the settings without locking, so the caller must hold mutex_; locking here as well would
// deadlock in handle().
std::string ConnectProxy::challenges() const {
    std::string out;
    for (const auto& s : offered_)
        out += "Proxy-Authenticate: " + s + "\r\n";
    if (basic_)
        out += "Proxy-Authenticate: Basic realm=\"basic-realm\"\r\n";
    if (ntlm_)
        out += "Proxy-Authenticate: NTLM\r\n";
    if (digest_) {
        out += "Proxy-Authenticate: Digest realm=\"" + realm_ + "\", nonce=\"" + kNonce + "\", ";
        if (qop_)
            out += "qop=\"auth\", ";
        out += "opaque=\"" + std::string(kOpaque) + "\"\r\n";
    }
    return out;
}

// Needs mutex_ held, as it reads the settings and appends to cnonces_. With no scheme required
// everything passes. NTLM credentials always end in false here; handle() adds the verdict of
// ntlmStep.
bool ConnectProxy::authorized(const std::string& header) {
    if (!basic_ && !digest_ && !ntlm_)
        return true;
    const std::string auth = headerValue(header, "Proxy-Authorization");
    const size_t blank = auth.find(' ');
    if (blank == std::string::npos)
        return false;
    std::string scheme = auth.substr(0, blank);
    for (auto& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string value = auth.substr(blank + 1);
    if (scheme == "basic" && basic_) {
        std::string credentials = basicUser_ + ":" + basicPassword_;
        if (!basicDomain_.empty())
            credentials = basicDomain_ + "\\" + credentials;
        return value == base64(credentials);
    }
    if (scheme == "digest" && digest_) {
        const std::string cnonce = param(value, "cnonce");
        // Recorded before the answer is checked, so refused answers count too, and one without a
        // cnonce adds an empty string.
        cnonces_.push_back(cnonce);
        const std::string uri = param(value, "uri");
        const std::string ha1 = md5Hex(digestUser_ + ":" + realm_ + ":" + digestPassword_);
        const std::string ha2 = md5Hex("CONNECT:" + uri);
        std::string expected;
        // With qop the response also covers the request count and the client nonce; without it
        // only the server nonce stands between the two hashes.
        if (qop_)
            expected = md5Hex(ha1 + ":" + kNonce + ":" + param(value, "nc") + ":" + cnonce + ":auth:" + ha2);
        else
            expected = md5Hex(ha1 + ":" + kNonce + ":" + ha2);
        return param(value, "username") == digestUser_ && param(value, "realm") == realm_ &&
               param(value, "nonce") == kNonce && param(value, "opaque") == kOpaque &&
               param(value, "response") == expected;
    }
    return false;
}

void ConnectProxy::handle(TcpConnection& conn) {
    try {
        for (;;) {
            const std::string header = conn.readUntil("\r\n\r\n");
            bool ok;
            std::string challenge;
            {
                // The lock covers the shared state only and is released before any network
                // traffic, so a test can call requests() while a tunnel is open.
                std::lock_guard lock(mutex_);
                requests_.push_back(header);
                // With always407_ set the credentials are not looked at, so no client nonce is
                // recorded either.
                ok = !always407_ && authorized(header);
                challenge = challenges();
                if (ntlm_ && !always407_) {
                    bool valid = false;
                    std::string step = ntlmStep(header, valid);
                    // The type-2 message replaces the whole list of challenges, so the client sees
                    // only the NTLM exchange it has begun.
                    if (!step.empty())
                        challenge = "Proxy-Authenticate: " + step + "\r\n";
                    ok = ok || valid;
                }
            }
            // Comes after the recording, so scripted answers still show up in requests(), and
            // before the 407, so the status wins over it. Zero means no scripted status.
            if (int status = status_; status != 0) {
                conn.write("HTTP/1.1 " + std::to_string(status) + " Scripted\r\nContent-Length: 0\r\n\r\n");
                return;
            }
            if (!ok) {
                // The zero length tells the client where the response ends, as the connection
                // stays open for its next attempt.
                conn.write("HTTP/1.1 407 Proxy Authentication Required\r\n" + challenge + "Content-Length: 0\r\n\r\n");
                continue;
            }
            // "CONNECT 127.0.0.1:port HTTP/1.1": loopback targets only.
            const size_t sp = header.find(' ');
            const size_t sp2 = header.find(' ', sp + 1);
            const std::string target = header.substr(sp + 1, sp2 - sp - 1);
            const std::string prefix = "127.0.0.1:";
            std::shared_ptr<TcpConnection> upstream;
            if (header.rfind("CONNECT ", 0) == 0 && target.rfind(prefix, 0) == 0) {
                // A port that is not a number throws from stoi and ends in the same 502 as a
                // refused connection.
                try {
                    upstream = TcpConnection::connect(static_cast<uint16_t>(std::stoi(target.substr(prefix.size()))),
                                                      std::chrono::milliseconds(2000));
                } catch (const std::exception&) {
                    upstream.reset();
                }
            }
            if (!upstream) {
                conn.write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
                return;
            }
            // Counted before the 200 goes out, so a client that has read the reply finds its
            // tunnel in tunnels().
            ++tunnels_;
            conn.write("HTTP/1.1 200 Connection established\r\n\r\n");
            relay(conn, *upstream);
            return;
        }
    } catch (const std::exception&) {
        // The client closed the connection.
    }
}

}  // namespace testkit
