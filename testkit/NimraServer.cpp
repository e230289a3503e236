/*
 * Plays the server side of the Nimra messaging protocol on a loopback TCP port. acceptLoop() gives
 * an accepted connection its own thread, where serve() reads a 48-byte header and a body, checks
 * sums and cipher, and passes the message to handle(). A client first agrees on a key, then logs
 * in, and may then subscribe, publish or send to other users; outgoing messages are built by
 * Connection::send(). mutex_ guards the connection list, users and subscriptions, while sendMutex
 * orders one connection's sending. Targets are collected under mutex_ and sent to after it is
 * released.
 */
#include "testkit/NimraServer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>
#include <zlib.h>

#include "platform/net/TcpSocket.h"

namespace testkit {
namespace {

constexpr uint32_t kNimra = 0x00A00000;
// Limits the announced length of a received frame, and also decides when inflateAll() stops
// growing its buffer.
constexpr uint32_t kMaxFrame = 16u * 1024 * 1024;
// These go into the nonce, so that client and server, which share one key and both count from 1,
// do not use the same nonce.
constexpr uint32_t kDirClient = 1, kDirServer = 2;
// The protocol version of the key agreement: 2 binds the whole header.
constexpr uint8_t kSuite = 2;

// --- bytes ------------------------------------------------------------------

void put8(std::string& s, uint8_t v) { s.push_back(static_cast<char>(v)); }
// Numbers are written with the highest byte first, so 0x0102 becomes 01 02; put32() builds on this
// by writing its upper half first.
void put16(std::string& s, uint16_t v) {
    put8(s, v >> 8);
    put8(s, v & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v >> 16);
    put16(s, v & 0xFFFF);
}
void putText(std::string& s, const std::string& t) {
    // The length prefix has 16 bits, so a text must not be longer than 65535 bytes.
    put16(s, static_cast<uint16_t>(t.size()));
    s += t;
}

// Reads numbers and texts from a string it refers to but does not own, so that string must outlive
// it. A read past the end clears ok for good, and later reads then give 0 or empty, which lets a
// caller read a whole message and check ok once at the end. pos never passes the string's size, so
// the subtraction in need() cannot wrap.
struct Reader {
    const std::string& s;
    size_t pos = 0;
    bool ok = true;
    bool need(size_t n) {
        if (!ok || s.size() - pos < n)
            ok = false;
        return ok;
    }
    uint8_t u8() { return need(1) ? static_cast<uint8_t>(s[pos++]) : 0; }
    uint16_t u16() {
        if (!need(2))
            return 0;
        uint16_t v = static_cast<uint8_t>(s[pos]) << 8 | static_cast<uint8_t>(s[pos + 1]);
        pos += 2;
        return v;
    }
    uint32_t u32() {
        // The upper half is read in a statement of its own because C++ does not fix which operand
        // of "|" is evaluated first. If the second half is cut off, the result still holds the
        // first, so ok must be checked and not the value.
        uint32_t hi = u16();
        return hi << 16 | u16();
    }
    std::string bytes(size_t n) {
        if (!need(n))
            return {};
        std::string r = s.substr(pos, n);
        pos += n;
        return r;
    }
    std::string text() { return bytes(u16()); }
    std::string rest() { return ok ? s.substr(pos) : std::string(); }
};

// Adds up the bytes modulo 65536. The cast keeps bytes above 0x7F from counting as negative where
// char is signed: FF and 02 give 0x0101.
uint16_t byteSum(std::string_view b) {
    unsigned sum = 0;
    for (char c : b)
        sum += static_cast<uint8_t>(c);
    return static_cast<uint16_t>(sum);
}

struct Frame {
    uint8_t propByte = 0;
    uint32_t cmd = 0;
    uint8_t cmdVersion = 16;
    uint8_t coder = 0;
    uint32_t srcAddress = 0, dstAddress = 0;
    uint16_t serial = 0;
    uint32_t srcUser = 0, dstUser = 0, srcHandle = 0, dstHandle = 0;
    std::string body;
};

// Writes a 28-byte header, a 20-byte extension and the body. Each of the first two ends in its own
// 16-bit sum, and the two flags make that sum wrong by one on purpose. serve() reads the same
// layout back, so the two must be changed together.
std::string encodeFrame(const Frame& f, bool badHeaderCrc = false, bool badExtCrc = false) {
    std::string h;
    put8(h, 0x77);
    put8(h, 0x10);
    put8(h, f.propByte);
    put32(h, f.cmd);
    put8(h, f.cmdVersion);
    put32(h, 0);  // SerialNum
    put8(h, f.coder);
    put32(h, f.srcAddress);
    put32(h, f.dstAddress);
    put8(h, 10);
    // The announced length counts the whole frame, so a 10-byte body gives 58 and an empty one 48.
    put32(h, static_cast<uint32_t>(48 + f.body.size()));
    // The sum leaves out the first two bytes and covers bytes 2 to 25, the length among them.
    put16(h, static_cast<uint16_t>(byteSum(std::string_view(h).substr(2)) + (badHeaderCrc ? 1 : 0)));
    std::string e;
    put16(e, f.serial);
    put32(e, f.srcHandle);
    put32(e, f.srcUser);
    put32(e, f.dstHandle);
    put32(e, f.dstUser);
    put16(e, static_cast<uint16_t>(byteSum(e) + (badExtCrc ? 1 : 0)));
    return h + e + f.body;
}

// The cipher's additional data: both headers without MessageLength and the
// two checksums (bytes 0-21 and 28-45 of the frame).
std::string aadOfHeader(std::string_view header) {
    // send() takes these 40 bytes from a frame whose body is still empty, where the length reads
    // 48. Leaving out the length and the sums, which change once the sealed body is in, lets the
    // receiver get the same 40 bytes from the finished header.
    return std::string(header.substr(0, 22)) + std::string(header.substr(28, 18));
}

// Gives the 12 bytes AES-GCM takes as its nonce: four for the direction and eight for the counter,
// highest byte first. The server's fifth message ends in 05 after 00 00 00 02 and seven zero
// bytes. GCM needs a nonce that does not repeat under one key.
std::string nonceOf(uint32_t dir, uint64_t counter) {
    std::string n;
    put32(n, dir);
    put32(n, static_cast<uint32_t>(counter >> 32));
    put32(n, static_cast<uint32_t>(counter));
    return n;
}

// Seals or opens with AES-128-GCM. Sealed data is the ciphertext followed by a 16-byte tag, so 5
// bytes become 21 and an empty input becomes the tag alone. out is cleared first, so it must not
// be the same string as in, and it is filled on success only.
bool gcm(bool seal, const std::string& key, const std::string& nonce, const std::string& aad, const std::string& in,
         std::string& out) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    bool ok = false;
    out.clear();
    // The loop runs once; it is there so that a break from any failing step still reaches the call
    // that frees the context.
    do {
        // Without this check, the subtraction below would wrap for input shorter than a tag.
        if (!seal && in.size() < 16)
            break;
        const size_t len = seal ? in.size() : in.size() - 16;
        if ((seal ? EVP_EncryptInit_ex : EVP_DecryptInit_ex)(ctx, EVP_aes_128_gcm(), nullptr, nullptr, nullptr) != 1)
            break;
        // The nonce length has to be set after the cipher is chosen and before the nonce is given,
        // hence two init calls.
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, 12, nullptr);
        auto k = reinterpret_cast<const unsigned char*>(key.data());
        auto iv = reinterpret_cast<const unsigned char*>(nonce.data());
        if ((seal ? EVP_EncryptInit_ex : EVP_DecryptInit_ex)(ctx, nullptr, nullptr, k, iv) != 1)
            break;
        auto upd = seal ? EVP_EncryptUpdate : EVP_DecryptUpdate;
        if (upd(ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(aad.data()), static_cast<int>(aad.size())) !=
            1)
            break;
        std::string buf(len + 16, '\0');
        auto ob = reinterpret_cast<unsigned char*>(buf.data());
        if (len && upd(ctx, ob, &n, reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(len)) != 1)
            break;
        if (seal) {
            if (EVP_EncryptFinal_ex(ctx, ob + len, &n) != 1 ||
                EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, ob + len) != 1)
                break;
            out = buf;
        } else {
            std::string tag = in.substr(len);
            // The final call compares the tag, so it must be set before. The text deciphered so
            // far stays in buf and is handed out once the tag has matched.
            if (EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, tag.data()) != 1 ||
                EVP_DecryptFinal_ex(ctx, ob + len, &n) != 1)
                break;
            buf.resize(len);
            out = buf;
        }
        ok = true;
    } while (false);
    EVP_CIPHER_CTX_free(ctx);
    return ok;
}

bool x25519Pair(std::string& priv, std::string& pub) {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519");
    if (!key)
        return false;
    // n is both the room offered and the size returned, so it is set to 32 again before the second
    // call.
    size_t n = 32;
    priv.assign(32, '\0');
    pub.assign(32, '\0');
    bool ok = EVP_PKEY_get_raw_private_key(key, reinterpret_cast<unsigned char*>(priv.data()), &n) == 1 &&
              (n = 32, EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(pub.data()), &n) == 1);
    EVP_PKEY_free(key);
    return ok;
}

bool x25519Derive(const std::string& priv, const std::string& peer, std::string& shared) {
    EVP_PKEY* own =
        EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, reinterpret_cast<const unsigned char*>(priv.data()), 32);
    EVP_PKEY* other = peer.size() == 32
                          ? EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr,
                                                        reinterpret_cast<const unsigned char*>(peer.data()), 32)
                          : nullptr;
    EVP_PKEY_CTX* ctx = own ? EVP_PKEY_CTX_new(own, nullptr) : nullptr;
    size_t n = 32;
    shared.assign(32, '\0');
    bool ok = ctx && other && EVP_PKEY_derive_init(ctx) == 1 && EVP_PKEY_derive_set_peer(ctx, other) == 1 &&
              EVP_PKEY_derive(ctx, reinterpret_cast<unsigned char*>(shared.data()), &n) == 1;
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(own);
    EVP_PKEY_free(other);
    // A peer key that is not 32 bytes long has left other null and ends in false here. So does a
    // secret of 32 zero bytes, which X25519 yields for a peer key of small order.
    return ok && shared != std::string(32, '\0');
}

// Derives the 16 bytes of an AES-128 key with HKDF over SHA-256. The result is an empty string on
// failure.
std::string hkdf(const std::string& salt, const std::string& ikm, const std::string& info) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr);
    std::string out(16, '\0');
    size_t n = 16;
    EVP_PKEY_derive_init(ctx);
    EVP_PKEY_CTX_set_hkdf_md(ctx, EVP_sha256());
    EVP_PKEY_CTX_set1_hkdf_salt(ctx, reinterpret_cast<const unsigned char*>(salt.data()),
                                static_cast<int>(salt.size()));
    EVP_PKEY_CTX_set1_hkdf_key(ctx, reinterpret_cast<const unsigned char*>(ikm.data()), static_cast<int>(ikm.size()));
    EVP_PKEY_CTX_add1_hkdf_info(ctx, reinterpret_cast<const unsigned char*>(info.data()),
                                static_cast<int>(info.size()));
    const bool ok = EVP_PKEY_derive(ctx, reinterpret_cast<unsigned char*>(out.data()), &n) == 1;
    EVP_PKEY_CTX_free(ctx);
    return ok ? out : std::string();
}

std::string ed25519Sign(const std::string& priv, const std::string& msg) {
    EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                                 reinterpret_cast<const unsigned char*>(priv.data()), priv.size());
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    std::string sig(64, '\0');
    size_t n = 64;
    // The digest argument is null because Ed25519 does its own hashing and signs the message in
    // one call.
    bool ok = key && EVP_DigestSignInit(md, nullptr, nullptr, nullptr, key) == 1 &&
              EVP_DigestSign(md, reinterpret_cast<unsigned char*>(sig.data()), &n,
                             reinterpret_cast<const unsigned char*>(msg.data()), msg.size()) == 1;
    EVP_MD_CTX_free(md);
    EVP_PKEY_free(key);
    // A failure gives 64 zero bytes, so a reply built with the result keeps its layout.
    return ok ? sig : std::string(64, '\0');
}

bool inflateAll(std::string& data) {
    // The inflated size is not sent along, so the buffer is guessed and made four times larger
    // while zlib reports it as too small: 100 bytes start with 400, then 1600, then 6400. Growth
    // ends once a buffer above kMaxFrame was not enough. On failure data is left as it was.
    std::string out(std::max<size_t>(data.size() * 4, 256), '\0');
    for (;;) {
        uLongf size = static_cast<uLongf>(out.size());
        int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                            static_cast<uLong>(data.size()));
        if (rc == Z_OK) {
            out.resize(size);
            data.swap(out);
            return true;
        }
        if (rc != Z_BUF_ERROR || out.size() > kMaxFrame)
            return false;
        out.resize(out.size() * 4);
    }
}

bool deflateAll(std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                 static_cast<uLong>(data.size())) != Z_OK)
        return false;
    // On success the compressed bytes take the place of the input; on failure the input is
    // untouched, and send() then sends it uncompressed without setting the compression bit.
    out.resize(size);
    data.swap(out);
    return true;
}

bool readTopic(Reader& r, NimraTopic& topic) {
    const uint16_t n = r.u16();
    // Checking r.ok in both loops ends them at once when a large count stands before a short body.
    // The last condition may then be incomplete, so the topic counts only when the result is true.
    for (uint16_t i = 0; i < n && r.ok; ++i) {
        NimraTopicCondition c;
        c.id = r.u16();
        const uint16_t m = r.u16();
        for (uint16_t j = 0; j < m && r.ok; ++j)
            c.values.push_back(r.text());
        topic.push_back(std::move(c));
    }
    return r.ok;
}

}  // namespace

// The header fields of a received frame that the server acts on.
struct NimraServer::Received {
    uint32_t cmd = 0;
    uint8_t prop = 0;
    uint8_t propByte = 0;
    uint8_t version = 16;
    uint8_t compressor = 0;
    uint16_t serial = 0;
    uint32_t srcAddress = 0, dstAddress = 0;
    uint32_t srcHandle = 0, srcUser = 0, dstHandle = 0, dstUser = 0;
    // The property byte holds the property in bits 0 and 1, and the mode in bits 2 and 3. For 0x3D
    // the shift gives 0x0F, and the mask leaves mode 3.
    uint8_t mode() const { return propByte >> 2 & 0x03; }
};

// State of one client, owned jointly by the list of connections, its serving thread and whoever is
// sending to it, so it may outlive its place in the list. recvCounter is touched by the serving
// thread alone, while the key and sendCounter are changed under sendMutex.
struct NimraServer::Connection {
    platform::net::TcpSocket socket;
    std::mutex sendMutex;  // counter order = wire order
    std::string key;       // empty until the key agreement
    uint64_t sendCounter = 0;
    uint64_t recvCounter = 0;
    bool loggedIn = false;
    uint32_t userId = 0;
    uint32_t handle = 0;
    std::map<uint16_t, Subscription> subs;  // under the server's mutex_

    explicit Connection(int fd) : socket(fd) {}

    // Builds, enciphers (once a key exists) and sends one message.
    bool send(uint32_t cmd, uint8_t propByte, uint16_t serial, std::string body, bool compress = false,
              NimraDamage damage = NimraDamage::None, std::optional<NimraAlteration> alter = std::nullopt,
              const NimraHeader& header = {}) {
        // Held until the bytes are written, since the connection's own thread and a publisher's
        // may send at the same time. Otherwise a message with a higher counter could overtake one
        // with a lower.
        std::lock_guard<std::mutex> lock(sendMutex);
        Frame f;
        f.cmd = cmd;
        f.propByte = propByte;
        f.serial = serial;
        f.cmdVersion = header.version;
        f.srcUser = header.sourceUser;
        f.srcAddress = header.srcAddress;
        f.dstAddress = header.dstAddress;
        f.dstUser = userId;
        f.dstHandle = handle;
        // Compression comes before enciphering, because ciphertext hardly compresses; serve()
        // undoes the two in the reverse order.
        if (compress && deflateAll(body))
            f.coder |= 0x01;
        if (!key.empty() && damage != NimraDamage::Plain) {
            // The coder byte is part of the additional data, so this bit must be set before the
            // header is encoded for gcm().
            f.coder |= 0x10;
            // Counters start at 1, as a receiver that begins at 0 and accepts only higher ones
            // needs. After three messages, ReplayCounter uses 3 again and leaves sendCounter
            // alone, so the next normal message gets 4.
            uint64_t counter = damage == NimraDamage::ReplayCounter && sendCounter > 0 ? sendCounter : ++sendCounter;
            std::string sealed;
            if (!gcm(true, key, nonceOf(kDirServer, counter), aadOfHeader(encodeFrame(f)), body, sealed))
                return false;
            // There is a byte to flip even for an empty body, as the sealed text holds at least
            // the 16-byte tag.
            if (damage == NimraDamage::FlipCiphertext)
                sealed[0] ^= 0x01;
            f.body.clear();
            // The counter goes before the ciphertext, where the receiver needs it to build the
            // nonce. A 5-byte body thus travels as 8 + 5 + 16 = 29 bytes, in a frame of 77.
            put32(f.body, static_cast<uint32_t>(counter >> 32));
            put32(f.body, static_cast<uint32_t>(counter));
            f.body += sealed;
        } else {
            f.body = std::move(body);
        }
        std::string bytes = encodeFrame(f, damage == NimraDamage::BadHeaderCrc, damage == NimraDamage::BadExtCrc);
        if (damage == NimraDamage::Oversized) {
            // Announces a length above any frame the client takes.
            const uint32_t len = 0x7FFFFFFF;
            std::string h = bytes.substr(0, 22);
            put32(h, len);
            // The sum is made anew, so the frame is refused for its length and not for a wrong
            // checksum.
            put16(h, byteSum(std::string_view(h).substr(2)));
            bytes = h + bytes.substr(28);
        }
        // Applied to the finished frame, after the cipher has covered the original header, so a
        // changed byte that is part of the additional data no longer agrees with the tag.
        if (alter)
            NimraServer::alterHeader(bytes, *alter);
        return socket.sendAll(bytes) == 0;
    }
};

// Flips the bits of mask in one header byte and then repairs both sums, so the checksums do not
// give the change away. Offset 12 with mask 0x01, for example, toggles the compression bit.
// Changing a byte of a sum itself has no effect, since the sums are written afterwards. Frames
// shorter than a header and offsets of 48 or more are left alone.
void NimraServer::alterHeader(std::string& frame, NimraAlteration alter) {
    if (frame.size() < 48 || alter.offset >= 48)
        return;
    frame[alter.offset] = static_cast<char>(static_cast<uint8_t>(frame[alter.offset]) ^ alter.mask);
    std::string crc;
    put16(crc, byteSum(std::string_view(frame).substr(2, 24)));
    put16(crc, byteSum(std::string_view(frame).substr(28, 18)));
    frame.replace(26, 2, crc, 0, 2);
    frame.replace(46, 2, crc, 2, 2);
}

// Builds a record in the form publish() takes apart: the number of items, then for each its id,
// its number of values and the values as texts. One item 5 with the value "ab" gives 00 01, 00 05,
// 00 01, 00 02 and the two letters, 10 bytes in all.
std::string NimraServer::publishRecord(const std::vector<std::pair<uint16_t, std::vector<std::string>>>& items) {
    std::string s;
    put16(s, static_cast<uint16_t>(items.size()));
    for (const auto& [id, values] : items) {
        put16(s, id);
        put16(s, static_cast<uint16_t>(values.size()));
        for (const std::string& v : values)
            putText(s, v);
    }
    return s;
}

NimraServer::NimraServer(std::string signingKey) : signingKey_(std::move(signingKey)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the system picks a free one; getsockname() then writes it into addr.
    // The accept thread starts last because it uses the listening socket at once.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("NimraServer: cannot listen on 127.0.0.1");
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

// The order matters. The flag comes first, then the listening socket is shut down to wake
// accept4() and stalled threads are released. The accept thread is joined before the connections
// are gone through, so no new one can appear. The serving threads are joined without mutex_,
// because serve() takes it on its way out.
NimraServer::~NimraServer() {
    stopping_ = true;
    ::shutdown(listenFd_, SHUT_RDWR);
    {
        std::lock_guard<std::mutex> lock(stallMutex_);
        stalled_ = false;
    }
    stallCv_.notify_all();
    acceptThread_.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& c : conns_)
            c->socket.shutdown();
        threads.swap(threads_);
    }
    for (std::thread& t : threads)
        t.join();
    ::close(listenFd_);
}

void NimraServer::acceptLoop() {
    while (!stopping_) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (stopping_)
                return;
            continue;
        }
        auto c = std::make_shared<Connection>(fd);
        std::lock_guard<std::mutex> lock(mutex_);
        // Checked again under the lock, so a connection accepted while the destructor is at work
        // is closed instead of getting a thread.
        if (stopping_) {
            c->socket.shutdown();
            return;
        }
        // The handle serves as the connection's address: login reports it to the client, and
        // relay() finds its target by it.
        c->handle = nextHandle_++;
        conns_.push_back(c);
        ++connections_;
        threads_.emplace_back([this, c] { serve(c); });
    }
}

bool NimraServer::waitWhileStalled() {
    std::unique_lock<std::mutex> lock(stallMutex_);
    // Stopping ends the wait as well, or the destructor would hang on a stalled thread. The result
    // is false when the caller should give up.
    stallCv_.wait(lock, [this] { return !stalled_ || stopping_; });
    return !stopping_;
}

// serve() adds its thread's id at the start and does not take it out, so ids of connections that
// have ended are listed too.
std::vector<int> NimraServer::servingThreadIds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return servingTids_;
}

void NimraServer::serve(std::shared_ptr<Connection> c) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        servingTids_.push_back(static_cast<int>(gettid()));
    }
    // TCP may deliver a frame in pieces, so this loops until n bytes are there. It asks for no
    // more than is missing and so leaves the next frame in the socket. An error or a closed
    // connection gives false, and n = 0 gives true at once.
    auto readExactly = [&](size_t n, std::string& out) {
        out.clear();
        char buf[65536];
        while (out.size() < n) {
            auto r = c->socket.receive(buf, std::min(sizeof buf, n - out.size()));
            if (r.error || r.bytes == 0)
                return false;
            out.append(buf, r.bytes);
        }
        return true;
    };
    std::string head, rest;
    while (!stopping_) {
        if (!waitWhileStalled() || !readExactly(48, head))
            break;
        // Asked a second time because the thread usually sits in the read when a stall begins; the
        // header that ended the read must then wait too.
        if (!waitWhileStalled())
            break;
        Reader h{head};
        h.u8();
        h.u8();
        Received in;
        in.propByte = h.u8();
        in.cmd = h.u32();
        in.version = h.u8();
        h.u32();
        const uint8_t coder = h.u8();
        in.srcAddress = h.u32();
        in.dstAddress = h.u32();
        const uint8_t extTag = h.u8();
        const uint32_t length = h.u32();
        const uint16_t crc = h.u16();
        // The length tells where the next frame begins, so a fault here ends the connection.
        // Requiring at least 48 also keeps the subtraction below from wrapping.
        if (crc != byteSum(std::string_view(head).substr(2, 24)) || extTag != 10 || length < 48 || length > kMaxFrame)
            break;  // the stream cannot be trusted any more
        if (!readExactly(length - 48, rest))
            break;
        in.serial = h.u16();
        in.srcHandle = h.u32();
        in.srcUser = h.u32();
        in.dstHandle = h.u32();
        in.dstUser = h.u32();
        // The first header was good and the body has been read, so the next frame starts in the
        // right place: this message is counted as rejected and the connection goes on.
        if (h.u16() != byteSum(std::string_view(head).substr(28, 18))) {
            ++rejected_;
            continue;
        }
        std::string body = rest;
        if (coder & 0x70) {
            Reader b{rest};
            const uint64_t hi = b.u32();
            const uint64_t counter = hi << 32 | b.u32();
            std::string plain;
            // The counter must be higher than the last accepted one, but gaps are allowed: after
            // 5, a 7 is taken and a later 6 is refused.
            if (c->key.empty() || !b.ok || counter <= c->recvCounter ||
                !gcm(false, c->key, nonceOf(kDirClient, counter), aadOfHeader(head), b.rest(), plain)) {
                ++rejected_;
                continue;
            }
            // Moved forward after the tag has matched, so a damaged message with a high counter
            // does not shut out the good ones that follow.
            c->recvCounter = counter;
            body = std::move(plain);
        } else if (!c->key.empty()) {
            ++rejected_;  // plain after the key agreement
            continue;
        }
        if ((coder & 0x07) == 1 && !inflateAll(body)) {
            ++rejected_;
            continue;
        }
        // Recorded once handled, so a test that sees a command also sees
        // what it did (a subscription listed, a cancel gone).
        in.prop = in.propByte & 0x03;
        in.compressor = coder & 0x07;
        const bool goOn = handle(*c, in, std::move(body));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            commands_.push_back(in.cmd);
        }
        if (!goOn)
            break;
    }
    c->socket.shutdown();
    std::lock_guard<std::mutex> lock(mutex_);
    if (c->loggedIn)
        c->loggedIn = false;
    // Threads that hold the connection in a list of targets keep it alive until they are done;
    // sending to it then simply fails.
    conns_.erase(std::remove(conns_.begin(), conns_.end(), c), conns_.end());
}

// Answers one request on the connection's own thread. The order of the checks is the protocol's:
// key agreement, login, the echo command that needs neither, then everything that needs a login.
// Refusals are answered and keep the connection; the result is false when an answer could not be
// sent, which makes serve() end it.
bool NimraServer::handle(Connection& c, const Received& in, std::string body) {
    const uint32_t cmd = in.cmd;
    const uint8_t prop = in.prop, propByte = in.propByte, compressor = in.compressor;
    const uint16_t serial = in.serial;
    // Responses keep mode and bound, and mark the property as a response.
    const uint8_t respByte = static_cast<uint8_t>((propByte & 0xFC) | 2);
    // A request with property byte 0x3D is answered with 0x3E for success or 0x3F for an error.
    const uint8_t errByte = static_cast<uint8_t>((propByte & 0xFC) | 3);
    // Replies begin with a 16-bit code and a text; success with code 0 and no text is four zero
    // bytes.
    auto common = [](uint16_t code, const std::string& msg) {
        std::string s;
        put16(s, code);
        putText(s, msg);
        return s;
    };
    auto fail = [&](uint16_t code, const std::string& msg) {
        return c.send(cmd, errByte, serial, common(code, msg), compressor == 1);
    };
    if (prop != 1)
        return true;  // the server takes only requests
    Reader r{body};
    // Unsigned, so a command below kNimra wraps to a large number and goes on to the application
    // handler instead of getting the 404 for numbers below 256.
    const uint32_t n = cmd - kNimra;
    if (cmd == kNimra + 4) {
        if (!c.key.empty())
            return fail(409, "key already agreed");
        const uint8_t suite = r.u8();
        const std::string pc = r.bytes(r.u16());
        const std::string nc = r.bytes(r.u16());
        std::string priv, ps, ns(32, '\0'), shared;
        if (!r.ok || suite != kSuite || pc.size() != 32 || nc.size() != 32 || !x25519Pair(priv, ps) ||
            RAND_bytes(reinterpret_cast<unsigned char*>(ns.data()), 32) != 1 || !x25519Derive(priv, pc, shared))
            return fail(400, "bad key agreement");
        // The signature covers the suite, both public keys and both random values, so a client
        // that knows the server's public key can tell that exactly this exchange was answered.
        std::string transcript = "NIMRA-KA-1";
        put8(transcript, suite);
        transcript += pc + nc + ps + ns;
        std::string reply = common(0, "");
        put8(reply, kSuite);
        put16(reply, 32);
        reply += ps;
        put16(reply, 32);
        reply += ns;
        put16(reply, 64);
        reply += ed25519Sign(signingKey_, transcript);
        // Both random values form the salt and both public keys go into the info, so a different
        // exchange gives a different key.
        const std::string key = hkdf(nc + ns, shared, "NIMRA aes-128-gcm" + pc + ps);
        // The answer goes out plain; everything after it is enciphered.
        const bool ok = c.send(cmd, respByte, serial, reply);
        // No push can slip in between the answer and this change: pushes go to logged-in
        // connections, and a login needs the key.
        std::lock_guard<std::mutex> lock(c.sendMutex);
        c.key = key;
        return ok;
    }
    if (cmd == kNimra + 1 || cmd == kNimra + 2) {
        if (c.key.empty())
            return fail(409, "key agreement first");
        const std::string name = r.text();
        const std::string session = r.text();
        uint32_t id = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // With no users registered, any non-empty name and session are accepted, and every
            // login gets a new id. Once addUser() was called, the name must be known and the
            // session must match.
            if (users_.empty()) {
                if (r.ok && !name.empty() && !session.empty())
                    id = nextUserId_++;
            } else if (auto it = users_.find(name); r.ok && it != users_.end() && it->second.first == session) {
                id = it->second.second;
            }
        }
        // Id 0 stands for a refusal, so a user registered with id 0 cannot log in.
        if (id == 0)
            return fail(403, "login refused");
        std::vector<std::shared_ptr<Connection>> others;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            c.userId = id;
            c.loggedIn = true;
            // Stored subscriptions are put in place before the answer goes out, so they already
            // work when the client learns of its login.
            for (const PersistentSub& p : persistent_)
                if (p.userId == id)
                    c.subs[p.subNo] = p.sub;
            // Command 1 pushes out the user's other connections, command 2 leaves them. Shutting
            // their sockets ends their reads, and their own threads then take them off the list.
            if (cmd == kNimra + 1)
                for (auto& o : conns_)
                    if (o.get() != &c && o->loggedIn && o->userId == id)
                        others.push_back(o);
        }
        for (auto& o : others)
            o->socket.shutdown();
        ++logins_;
        std::string reply = common(0, "");
        put32(reply, id);
        put32(reply, c.handle);
        return c.send(cmd, respByte, serial, reply, compressor == 1);
    }
    if (cmd == kNimra + 162)
        return c.send(cmd, respByte, serial, body, compressor == 1);
    if (!c.loggedIn)
        return fail(401, "not logged in");
    if (cmd == kNimra + 8) {
        ++heartbeats_;
        return c.send(cmd, respByte, serial, common(0, ""), compressor == 1);
    }
    if (cmd == kNimra + 16) {
        const uint16_t count = r.u16();
        // Collected here first, so a malformed request changes no subscription. A number used
        // twice in one request keeps the later entry, and a number already in use is replaced.
        std::map<uint16_t, Subscription> add;
        for (uint16_t i = 0; i < count && r.ok; ++i) {
            const uint16_t subNo = r.u16();
            Subscription s;
            s.kind = r.u8();
            // The result can be ignored, because a failure leaves r.ok false and is caught below.
            readTopic(r, s.topic);
            const uint16_t k = r.u16();
            for (uint16_t j = 0; j < k && r.ok; ++j)
                s.content.push_back(r.u16());
            add[subNo] = std::move(s);
        }
        if (!r.ok)
            return fail(400, "bad subscription");
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (auto& [no, s] : add)
                c.subs[no] = std::move(s);
        }
        return c.send(cmd, respByte, serial, common(0, ""), compressor == 1);
    }
    if (cmd == kNimra + 17) {
        const uint16_t subNo = r.u16();
        const uint8_t what = r.u8();
        if (!r.ok)
            return fail(400, "bad cancel");
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // 2 keeps the subscription but stops its pushes; other values remove it. An unknown
            // number is answered as a success in both cases.
            if (what == 2) {
                if (auto it = c.subs.find(subNo); it != c.subs.end())
                    it->second.contentActive = false;
            } else {
                c.subs.erase(subNo);
            }
        }
        return c.send(cmd, respByte, serial, common(0, ""), compressor == 1);
    }
    if (cmd == kNimra + 19) {
        const uint8_t kind = r.u8();
        NimraTopic topic;
        if (!readTopic(r, topic))
            return fail(400, "bad publish");
        const std::string record = r.rest();
        // Fan out first: when the publisher has its answer, every push is out.
        publish(kind, topic, record);
        return c.send(cmd, respByte, serial, common(0, ""), compressor == 1);
    }
    if (n < 256)
        return fail(404, "unknown command");
    // A relayed request gets no answer from the server itself; that is left to the user who
    // receives it.
    if (relay(c, in, body))
        return true;
    std::function<std::optional<NimraReply>(const NimraRequest&)> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied so that it runs without mutex_: the handler may call sendTo() or other methods
        // that take the lock.
        handler = appHandler_;
    }
    if (!handler)
        return fail(404, "unknown command");
    NimraRequest req{c.userId,   cmd,       prop,          serial,        std::move(body),
                     in.version, in.mode(), in.srcAddress, in.dstAddress, in.dstUser};
    std::optional<NimraReply> reply = handler(req);
    // An empty reply means that the handler wants nothing sent; the connection goes on.
    if (!reply)
        return true;
    NimraHeader header;
    header.version = reply->version.value_or(in.version);
    return c.send(cmd, static_cast<uint8_t>((propByte & 0xFC) | (reply->prop & 3)), serial, reply->body,
                  compressor == 1, NimraDamage::None, std::nullopt, header);
}

// Passes a request on to other logged-in connections, by user id in mode 2 or, for two commands,
// by connection handle in mode 1. False means that it was not for relaying or nobody was there,
// and handle() then offers it to the application handler.
bool NimraServer::relay(Connection& from, const Received& in, const std::string& body) {
    constexpr uint32_t kFileAnswer = kNimra + 1910, kFileAddress = kNimra + 1912;
    const bool byUser = in.mode() == 2;
    const bool byAddress = in.mode() == 1 && (in.cmd == kFileAnswer || in.cmd == kFileAddress);
    // Users reach each other through the push service's commands only: a
    // command of another service (the file server's answers, say) is that
    // service's to send, never one user's to another.
    const bool pushCommand = in.cmd - kNimra < 0x100000;
    if (in.prop != 1 || !pushCommand || (!byUser && !byAddress))
        return false;
    std::vector<std::shared_ptr<Connection>> targets;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& c : conns_)
            if (c->loggedIn && (byUser ? c->userId == in.dstUser && in.dstUser != 0 : c->handle == in.dstAddress))
                targets.push_back(c);
    }
    if (targets.empty())
        return false;
    ++relayed_;
    for (auto& c : targets) {
        NimraHeader header;
        header.version = in.version;
        header.mode = in.mode();
        header.sourceUser = from.userId;  // the sender's login, never what it wrote
        header.srcAddress = from.handle;
        header.dstAddress = c->handle;
        // Property byte and serial stay as the sender wrote them, so an answer can be matched to
        // its request. A failed send to one target does not stop the others.
        c->send(in.cmd, in.propByte, in.serial, body, false, NimraDamage::None, std::nullopt, header);
    }
    return true;
}

// Sends each matching subscription the items it asked for. The record is cut into items whose raw
// bytes are kept, so that a push can be put together without encoding the values again. If the
// record is malformed, nothing is pushed at all.
void NimraServer::publish(uint8_t kind, const NimraTopic& topic, const std::string& record) {
    // Parse the record once: items of (id, raw bytes of the item).
    std::string copy = record;
    Reader r{copy};
    std::vector<std::pair<uint16_t, std::string>> items;
    const uint16_t count = r.u16();
    for (uint16_t i = 0; i < count && r.ok; ++i) {
        const size_t start = r.pos;
        const uint16_t id = r.u16();
        const uint16_t m = r.u16();
        for (uint16_t j = 0; j < m && r.ok; ++j)
            r.text();
        if (r.ok)
            items.emplace_back(id, copy.substr(start, r.pos - start));
    }
    if (!r.ok)
        return;
    // Conditions must all hold, and within one a single common value is enough. A subscription
    // that wants A or B for id 1 takes a topic with B there and refuses one with C, or one without
    // id 1.
    auto matches = [&](const Subscription& s) {
        if (s.kind != kind || !s.contentActive)
            return false;
        for (const NimraTopicCondition& want : s.topic) {
            // An indicator asked for without a value, or only with empty
            // ones, restricts nothing.
            if (std::all_of(want.values.begin(), want.values.end(), [](const std::string& v) { return v.empty(); }))
                continue;
            auto it = std::find_if(topic.begin(), topic.end(), [&](auto& c) { return c.id == want.id; });
            if (it == topic.end())
                return false;
            bool any = false;
            for (const std::string& v : it->values)
                any = any || std::find(want.values.begin(), want.values.end(), v) != want.values.end();
            if (!any)
                return false;
        }
        return true;
    };
    // Pushes are prepared under mutex_ and sent after it is released, so a client that reads
    // slowly does not block the rest of the server.
    std::vector<std::pair<std::shared_ptr<Connection>, std::string>> out;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& c : conns_) {
            if (!c->loggedIn)
                continue;
            for (auto& [no, s] : c->subs) {
                if (!matches(s))
                    continue;
                std::string body;
                put16(body, no);
                uint16_t kept = 0;
                std::string itemsBytes;
                for (auto& [id, bytes] : items)
                    if (std::find(s.content.begin(), s.content.end(), id) != s.content.end()) {
                        ++kept;
                        itemsBytes += bytes;
                    }
                // Without any wanted item there is no push, so a subscription with an empty
                // content list receives nothing.
                if (kept == 0)
                    continue;
                put16(body, kept);
                out.emplace_back(c, body + itemsBytes);
            }
        }
    }
    for (auto& [c, body] : out)
        c->send(kNimra + 18, 0x01 | (3 << 2) | (3 << 4), 0, body);
}

void NimraServer::addUser(const std::string& name, const std::string& sessionId, uint32_t userId) {
    std::lock_guard<std::mutex> lock(mutex_);
    users_[name] = {sessionId, userId};
}

// Takes effect at the user's next login; a connection that is already logged in is not changed.
void NimraServer::addPersistentSubscription(uint32_t userId, uint16_t subNo, uint8_t kind, NimraTopic topic,
                                            std::vector<uint16_t> content) {
    std::lock_guard<std::mutex> lock(mutex_);
    Subscription s;
    s.kind = kind;
    s.topic = std::move(topic);
    s.content = std::move(content);
    persistent_.push_back({userId, subNo, std::move(s)});
}

void NimraServer::setAppHandler(std::function<std::optional<NimraReply>(const NimraRequest&)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    appHandler_ = std::move(handler);
}

bool NimraServer::sendTo(uint32_t userId, uint32_t commandTag, uint8_t prop, uint16_t serial, const std::string& body,
                         NimraDamage damage) {
    return sendToAll(userId, commandTag, prop, serial, body, false, damage, std::nullopt, NimraHeader{});
}

bool NimraServer::sendTo(uint32_t userId, uint32_t commandTag, uint8_t prop, uint16_t serial, const std::string& body,
                         const NimraHeader& header) {
    return sendToAll(userId, commandTag, prop, serial, body, false, NimraDamage::None, std::nullopt, header);
}

bool NimraServer::sendAltered(uint32_t userId, uint32_t commandTag, uint8_t prop, uint16_t serial,
                              const std::string& body, NimraAlteration alter, bool compress) {
    return sendToAll(userId, commandTag, prop, serial, body, compress, NimraDamage::None, alter, NimraHeader{});
}

// With several connections, the first in the list is taken; 0 means that the user is not logged
// in.
uint32_t NimraServer::addressOf(uint32_t userId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& c : conns_)
        if (c->loggedIn && c->userId == userId)
            return c->handle;
    return 0;
}

bool NimraServer::sendToAll(uint32_t userId, uint32_t commandTag, uint8_t prop, uint16_t serial,
                            const std::string& body, bool compress, NimraDamage damage,
                            std::optional<NimraAlteration> alter, const NimraHeader& header) {
    std::vector<std::shared_ptr<Connection>> targets;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& c : conns_)
            if (c->loggedIn && c->userId == userId)
                targets.push_back(c);
    }
    bool any = false;
    // send() stands left of "||" so that it runs for every target; the other way round, the first
    // success would skip the rest. Property 1 with mode 2 makes the byte 1 + 8 + 48 = 0x39. The
    // result is true if at least one send succeeded.
    for (auto& c : targets)
        any = c->send(commandTag, static_cast<uint8_t>((prop & 3) | ((header.mode & 3) << 2) | (3 << 4)), serial, body,
                      compress, damage, alter, header) ||
              any;
    return any;
}

void NimraServer::stall(bool on) {
    {
        // Set under the lock that the waiting threads use, so none can miss the change between its
        // check and its sleep. A stall holds up reading only; sendTo() still works.
        std::lock_guard<std::mutex> lock(stallMutex_);
        stalled_ = on;
    }
    stallCv_.notify_all();
}

// Shuts the sockets and does not wait: a connection stays listed, and its user logged in, until
// its serving thread has noticed and removed it.
void NimraServer::dropAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& c : conns_)
        c->socket.shutdown();
}

// Gathers the numbers from all of the user's connections, so one used on two connections appears
// twice. Subscriptions whose content was cancelled are left out.
std::vector<uint16_t> NimraServer::subscriptionsOf(uint32_t userId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<uint16_t> r;
    for (auto& c : conns_)
        if (c->loggedIn && c->userId == userId)
            for (auto& [no, s] : c->subs)
                if (s.contentActive)
                    r.push_back(no);
    std::sort(r.begin(), r.end());
    return r;
}

bool NimraServer::isLoggedIn(uint32_t userId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& c : conns_)
        if (c->loggedIn && c->userId == userId)
            return true;
    return false;
}

// Holds commands in the order they were handled, across connections; messages counted as rejected
// are not among them.
std::vector<uint32_t> NimraServer::commandsReceived() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

}  // namespace testkit
