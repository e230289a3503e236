/*
 * Turns a BusMessage into bytes and back, and carries those bytes over named events. A sender goes
 * through encodeBusMessage() and signalEvent(); a listener decodes the payloads of its NamedEvent
 * and skips what does not decode. They meet because busName() gives the same event name for the
 * same folder. Encoder and decoder share limits and field order, so a change to one needs the same
 * change in the other.
 */
#include "platform/ipc/Bus.h"

#include <system_error>

namespace fs = std::filesystem;

namespace platform::ipc {
namespace {

// Layout: magic, u16 name length, name, i64 wParam, i64 lParam, u32 text
// length, text; integers little-endian. Nothing may follow.
constexpr std::string_view kMagic = "TKB1";

void putUInt(std::string& out, std::uint64_t v, int bytes) {
    // Lowest byte first: 0x0102 in two bytes goes out as 02 01.
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool take(std::size_t n, std::string_view& out) {
        // pos_ never passes the end, so the subtraction cannot wrap, while pos_ + n could for a
        // huge n. A failed take() leaves the position where it was.
        if (bytes_.size() - pos_ < n)
            return false;
        out = bytes_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    bool uint(int n, std::uint64_t& out) {
        std::string_view b;
        if (!take(static_cast<std::size_t>(n), b))
            return false;
        out = 0;
        for (int i = n - 1; i >= 0; --i)
            out = (out << 8) | static_cast<unsigned char>(b[static_cast<std::size_t>(i)]);
        return true;
    }
    bool atEnd() const { return pos_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

std::optional<BusMessage> fail(std::string* error, const char* why) {
    if (error)
        *error = why;
    return std::nullopt;
}

}  // namespace

std::string busName(const fs::path& AInstallRoot) {
    std::error_code ec;
    // Different spellings of a folder must give one bus: without links, /opt/tarsk/bin/.. and
    // /opt/tarsk both become bus:/opt/tarsk. A path that cannot be resolved is used as given.
    fs::path root = fs::weakly_canonical(AInstallRoot, ec);
    return "bus:" + (ec ? AInstallRoot : root).string();
}

std::string encodeBusMessage(const BusMessage& AMessage) {
    if (AMessage.name.empty() || AMessage.name.size() > kMaxBusName)
        throw IpcError("bus message name empty or too long");
    if (AMessage.text.size() > kMaxBusText)
        throw IpcError("bus message text too long");
    std::string out(kMagic);
    putUInt(out, AMessage.name.size(), 2);
    out += AMessage.name;
    // The cast keeps the bits: -1 becomes eight FF bytes, and the cast in decodeBusMessage() gives
    // -1 again.
    putUInt(out, static_cast<std::uint64_t>(AMessage.wParam), 8);
    putUInt(out, static_cast<std::uint64_t>(AMessage.lParam), 8);
    putUInt(out, AMessage.text.size(), 4);
    out += AMessage.text;
    return out;
}

std::optional<BusMessage> decodeBusMessage(std::string_view ABytes, std::string* AError) {
    Reader r(ABytes);
    std::string_view magic, name, text;
    std::uint64_t nameLen = 0, w = 0, l = 0, textLen = 0;
    if (!r.take(kMagic.size(), magic) || magic != kMagic)
        return fail(AError, "not a bus message");
    if (!r.uint(2, nameLen) || nameLen == 0 || nameLen > kMaxBusName || !r.take(nameLen, name))
        return fail(AError, "bad message name");
    if (!r.uint(8, w) || !r.uint(8, l))
        return fail(AError, "truncated message");
    if (!r.uint(4, textLen) || textLen > kMaxBusText || !r.take(textLen, text))
        return fail(AError, "bad message text");
    if (!r.atEnd())
        return fail(AError, "bytes after the message");
    BusMessage m;
    m.name = std::string(name);
    m.wParam = static_cast<std::int64_t>(w);
    m.lParam = static_cast<std::int64_t>(l);
    m.text = std::string(text);
    return m;
}

int broadcast(std::string_view ABus, const BusMessage& AMessage) {
    return signalEvent(ABus, encodeBusMessage(AMessage));
}

BusListener::BusListener(std::string_view ABus, Report AReport) : event_(ABus), report_(std::move(AReport)) {
    // The callback holds this, which stays valid because a BusListener, through its NamedEvent
    // member, can be neither copied nor moved.
    event_.setDropReport([this](const std::string& reason) {
        if (report_)
            report_(reason);
    });
}

std::optional<BusMessage> BusListener::receive(std::chrono::milliseconds ATimeout) {
    // One deadline covers the whole call, so skipped messages do not restart the wait.
    const auto deadline = std::chrono::steady_clock::now() + ATimeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        std::optional<std::string> bytes = event_.receive(left.count() > 0 ? left : std::chrono::milliseconds(0));
        if (!bytes)
            return std::nullopt;
        std::string why;
        if (std::optional<BusMessage> m = decodeBusMessage(*bytes, &why))
            return m;
        if (report_)
            report_("bus message skipped: " + why);
    }
}

}  // namespace platform::ipc
