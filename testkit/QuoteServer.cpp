/*
 * Plays a quote server over loopback TCP for tests. Each connection runs handle(), a loop that
 * carries out the test's waiting orders, writes queued bytes, then reads one frame, records it and
 * answers it. Pushes, drops, closes and the stop of reading only leave an order in the
 * connection's Link, so the socket is used by its handler alone. Where both locks are needed,
 * mutex_ is taken before a Link's mutex; keep that order, or two threads can deadlock.
 */
#include "testkit/QuoteServer.h"

#include <stdexcept>
#include <thread>

namespace testkit {

namespace quote {

// Takes as many 7-bit groups as the value needs and marks the last with 0x80: 300 is 2 * 128 + 44,
// so it becomes 02 AC.
std::string packedUInt(uint32_t v) {
    int n = v < (1u << 7) ? 1 : v < (1u << 14) ? 2 : v < (1u << 21) ? 3 : v < (1u << 28) ? 4 : 5;
    std::string out;
    for (int i = n - 1; i >= 0; --i) {
        uint8_t b = static_cast<uint8_t>((static_cast<uint64_t>(v) >> (7 * i)) & 0x7F);
        if (i == 0)
            b |= 0x80;
        out.push_back(static_cast<char>(b));
    }
    return out;
}

// The first group's top bit (0x40) is the sign, so n groups hold 7n - 1 bits besides it. -64 fits
// in one byte, C0, but 64 needs two, 00 C0, or it would read back as -64. Seven groups reach from
// -2^48 to 2^48 - 1; values must stay within that.
std::string packedInt64(int64_t v) {
    int n = 1;
    while (n < 7) {
        const int64_t limit = int64_t(1) << (7 * n - 1);
        if (v >= -limit && v < limit)
            break;
        ++n;
    }
    std::string out;
    for (int i = n - 1; i >= 0; --i) {
        uint8_t b = static_cast<uint8_t>((v >> (7 * i)) & 0x7F);
        if (i == 0)
            b |= 0x80;
        out.push_back(static_cast<char>(b));
    }
    return out;
}

std::string text(std::string_view bytes) {
    return packedUInt(static_cast<uint32_t>(bytes.size())) + std::string(bytes);
}

// The sum runs over the prefix as well as the body. For the body D0 the prefix is 81, the sum
// 0x151, and the last byte 0x51 | 0x80 = D1.
std::string frame(std::string_view body) {
    std::string out = packedUInt(static_cast<uint32_t>(body.size()));
    out += body;
    unsigned sum = 0;
    for (char c : out)
        sum += static_cast<uint8_t>(c);
    out.push_back(static_cast<char>((sum & 0xFF) | 0x80));
    return out;
}

// Fails when the bytes run out or when five groups pass without a marked one. `pos` and `value`
// may have changed by then, so a caller must not go on from them after false.
bool readPackedUInt(std::string_view bytes, size_t& pos, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 5; ++i) {
        if (pos >= bytes.size())
            return false;
        uint8_t b = static_cast<uint8_t>(bytes[pos++]);
        value = (value << 7) | (b & 0x7F);
        if (b & 0x80)
            return true;
    }
    return false;
}

bool readPackedInt64(std::string_view bytes, size_t& pos, int64_t& value) {
    if (pos >= bytes.size())
        return false;
    // Starting from all ones when the sign bit is set extends the sign as the groups shift in: C0
    // gives -64. `value` is written only on success.
    uint64_t v = (static_cast<uint8_t>(bytes[pos]) & 0x40) ? ~uint64_t(0) : 0;
    for (int i = 0; i < 7; ++i) {
        if (pos >= bytes.size())
            return false;
        uint8_t b = static_cast<uint8_t>(bytes[pos++]);
        v = (v << 7) | (b & 0x7F);
        if (b & 0x80) {
            value = static_cast<int64_t>(v);
            return true;
        }
    }
    return false;
}

// The result is a view into the caller's bytes and must not outlive them. It is empty when the
// prefix can't be read or promises more than is there, which frameType() then turns into -1.
std::string_view frameBody(std::string_view f) {
    size_t pos = 0;
    uint32_t length = 0;
    if (!readPackedUInt(f, pos, length) || pos + length > f.size())
        return {};
    return f.substr(pos, length);
}

int frameType(std::string_view f) {
    std::string_view body = frameBody(f);
    size_t pos = 0;
    uint32_t t = 0;
    if (!readPackedUInt(body, pos, t))
        return -1;
    return static_cast<int>(t);
}

uint32_t requestId(std::string_view f) {
    // Four id bytes, the checksum and at least one byte before them make 6. The id is put together
    // low byte first, whatever the host's byte order.
    if (f.size() < 6)
        return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(f.data() + f.size() - 5);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace quote

// What the test's threads and the connection's handler share, guarded by `mutex`. The number is
// set before the Link enters links_ and doesn't change afterwards, so push() may compare it
// without that lock.
struct QuoteServer::Link {
    size_t number = 0;
    std::mutex mutex;
    std::deque<std::string> outbox;
    bool drop = false;
    bool close = false;
    bool deaf = false;  // reads nothing, still writes
};

QuoteServer::QuoteServer() {
    server_ = std::make_unique<TcpServer>([this](TcpConnection& c) { handle(c); });
}

QuoteServer::~QuoteServer() {
    // Set before stop(), so that the handler loops end at their next turn instead of running on
    // until their clients leave.
    stopping_ = true;
    server_->stop();
}

std::string QuoteServer::address() const { return "127.0.0.1:" + std::to_string(port()); }

// Replaces an earlier script for the type. The script adds to a built-in answer and doesn't take
// its place.
void QuoteServer::scriptReply(int type, std::vector<std::string> frames) {
    std::lock_guard lock(mutex_);
    scripted_[type] = std::move(frames);
}

void QuoteServer::push(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    for (auto& l : links_) {
        std::lock_guard ll(l->mutex);
        l->outbox.emplace_back(bytes);
    }
}

bool QuoteServer::push(size_t connection, std::string_view bytes) {
    std::lock_guard lock(mutex_);
    for (auto& l : links_) {
        if (l->number != connection)
            continue;
        std::lock_guard ll(l->mutex);
        l->outbox.emplace_back(bytes);
        return true;
    }
    return false;
}

void QuoteServer::dropAll() {
    std::lock_guard lock(mutex_);
    for (auto& l : links_) {
        std::lock_guard ll(l->mutex);
        l->drop = true;
    }
}

void QuoteServer::stopReading() {
    std::lock_guard lock(mutex_);
    for (auto& l : links_) {
        std::lock_guard ll(l->mutex);
        l->deaf = true;
    }
}

void QuoteServer::closeAll() {
    std::lock_guard lock(mutex_);
    for (auto& l : links_) {
        std::lock_guard ll(l->mutex);
        l->close = true;
    }
}

std::vector<QuoteFrame> QuoteServer::frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

std::vector<QuoteFrame> QuoteServer::framesOfType(int type) const {
    std::lock_guard lock(mutex_);
    std::vector<QuoteFrame> out;
    for (const auto& f : frames_)
        if (f.type == type)
            out.push_back(f);
    return out;
}

size_t QuoteServer::countOfType(int type) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& f : frames_)
        n += f.type == type ? 1 : 0;
    return n;
}

// Counts from the server's start, not from this call: to wait for a new frame, ask for one more
// than countOfType() gives now. With recording off the count stands still.
bool QuoteServer::waitForType(int type, size_t count, std::chrono::milliseconds timeout) const {
    return waitFor([&] { return countOfType(type) >= count; }, timeout);
}

// Writes the built-in answer first, then the scripted frames, then the responder's. A `break` in
// the switch skips only the built-in part.
void QuoteServer::answer(Link&, TcpConnection& conn, const QuoteFrame& f) {
    using namespace quote;
    // The end of a built-in login or ping reply: the request's id bytes are copied unconverted, so
    // the client finds its own id again. A frame too short to have one gets zeros.
    const std::string id =
        std::string("\x01", 1) + (f.bytes.size() >= 6 ? f.bytes.substr(f.bytes.size() - 5, 4) : std::string(4, '\0'));
    switch (f.type) {
        case 58:
            if (echoHeartbeat_)
                conn.write(kHeartbeat);
            break;
        case 80:
            if (answerLogin_) {
                // Each empty text and each zero is the single byte 80, so the body is 1 + 1 + 7 +
                // 2 + 5 = 16 bytes and the whole frame 18.
                std::string body = type(80) + text("");
                for (int i = 0; i < 7; ++i)
                    body += packedInt64(0);
                body += text("") + text("") + id;
                conn.write(frame(body));
            }
            break;
        case 59: {
            std::string_view body = frameBody(f.bytes);
            size_t pos = 0;
            uint32_t t = 0, first = 0, size = 0, last = 0;
            int64_t sendTime = 0;
            // `first` and `last` are read only to get past them. A ping that can't be read, or
            // that asks for more than 65536 padding bytes, gets no built-in reply.
            if (!readPackedUInt(body, pos, t) || !readPackedUInt(body, pos, first) ||
                !readPackedInt64(body, pos, sendTime) || !readPackedUInt(body, pos, size) ||
                !readPackedUInt(body, pos, last) || size > 65536)
                break;
            // No lock is held during the sleep, so other connections go on, but pushes and later
            // frames on this one wait.
            if (pingDelayMs_ > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pingDelayMs_.load()));
            std::string reply = type(59) + packedUInt(static_cast<uint32_t>(load_.load())) + packedInt64(sendTime) +
                                packedInt64(0) + packedUInt(0) + packedUInt(size) + std::string(size, '\0') + id;
            conn.write(frame(reply));
            break;
        }
        default:
            break;
    }
    std::vector<std::string> scripted;
    {
        // Copied out so that the writes happen without the lock; a slow client would otherwise
        // hold up every test call that needs mutex_.
        std::lock_guard lock(mutex_);
        if (auto it = scripted_.find(f.type); it != scripted_.end())
            scripted = it->second;
    }
    for (const auto& s : scripted)
        conn.write(s);
    if (responder_)
        for (const auto& s : responder_(f))
            conn.write(s);
}

void QuoteServer::handle(TcpConnection& conn) {
    auto link = std::make_shared<Link>();
    const size_t number = nextConnection_++;
    link->number = number;
    {
        std::lock_guard lock(mutex_);
        links_.push_back(link);
    }
    // Raised after the Link is listed, so a connection counted in openConnections() can already be
    // reached by push().
    ++open_;
    // Runs on every way out of handle(), exceptions included. onClosed_ is called last and without
    // a lock, so it may call the server again, but it must not throw: an exception leaving a
    // destructor ends the process.
    struct Leave {
        QuoteServer* self;
        std::shared_ptr<Link> link;
        ~Leave() {
            --self->open_;
            {
                std::lock_guard lock(self->mutex_);
                std::erase(self->links_, link);
            }
            if (self->onClosed_)
                self->onClosed_(link->number);
        }
    } leave{this, link};

    constexpr auto kTick = std::chrono::milliseconds(5);
    try {
        // Not server_->stopping(): a client may connect before the
        // constructor has stored server_.
        while (!stopping_) {
            std::deque<std::string> out;
            bool deaf;
            {
                std::lock_guard lock(link->mutex);
                deaf = link->deaf;
                // Both orders come before the outbox is taken, so bytes still queued are thrown
                // away. If both are set, the reset wins.
                if (link->drop) {
                    conn.reset();
                    return;
                }
                if (link->close) {
                    conn.close();
                    return;
                }
                if (!stalled_)
                    out.swap(link->outbox);
            }
            if (stalled_) {
                if (conn.stall(kTick))
                    return;  // the client went away
                continue;
            }
            // Written from the local copy with the Link's mutex free, so push() doesn't wait for
            // the client.
            for (const auto& bytes : out)
                conn.write(bytes);
            // Checked after the writes, which is what lets pushes still go out on a connection
            // that no longer reads.
            if (deaf) {
                if (conn.stall(kTick))
                    return;  // the client went away
                continue;
            }
            // A quiet client sends the loop round again after one tick to look for new orders; the
            // zero-length stall only asks whether the client is gone.
            if (!conn.waitForBytes(1, kTick)) {
                if (conn.stall(std::chrono::milliseconds(0)))
                    return;
                continue;
            }
            // One frame: packed length, then the body and the checksum byte.
            std::string bytes;
            uint32_t length = 0;
            bool done = false;
            for (int i = 0; i < 5 && !done; ++i) {
                std::string b = conn.readExactly(1);
                bytes += b;
                length = (length << 7) | (static_cast<uint8_t>(b[0]) & 0x7F);
                done = (static_cast<uint8_t>(b[0]) & 0x80) != 0;
            }
            // Checked before the body is read, so a bad prefix can't make the server wait for
            // gigabytes. The limit is 16 MiB.
            if (!done || length == 0 || length > (1u << 24)) {
                conn.reset();  // not the frame format: hang up
                return;
            }
            bytes += conn.readExactly(length + 1);
            QuoteFrame f{number, bytes == quote::kHeartbeat ? 58 : quote::frameType(bytes), bytes};
            // Recorded before it is answered: once the client has a reply, the test finds the
            // request in frames().
            if (recording_) {
                std::lock_guard lock(mutex_);
                frames_.push_back(f);
            }
            answer(*link, conn, f);
        }
    } catch (const std::exception&) {
        // The client closed or reset the connection: nothing to report.
    }
}

}  // namespace testkit
