/*
 * Turns line groups into bytes and back. WriteLineFile appends each number low byte first through
 * put16, put32 and put64, and ParseLineFile takes them in the same order through a Reader that
 * moves along the bytes. The two functions must change together, and kLineRecordSize with them,
 * because nothing in the bytes tells one layout from another.
 */
#include "quotes/charts/lines/UserLineFile.h"

#include <bit>
#include <cstring>
#include <limits>

namespace quotes::charts::lines {

namespace {

// Doubles are stored as their 64-bit patterns through bit_cast, so another size or format would
// change what the file means.
static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);

// A cursor over the bytes, which must outlive it. A read that lacks bytes returns false and leaves
// both the position and the output as they were.
class Reader {
public:
    explicit Reader(std::string_view b) : b_(b) {}
    std::size_t left() const { return b_.size() - pos_; }
    bool u32(std::uint32_t& v) {
        if (left() < 4)
            return false;
        v = 0;
        // The highest byte goes in first: 01 02 00 00 gives 2, then 2 * 256 + 1 = 513. The cast to
        // unsigned char keeps bytes from 0x80 up from being sign-extended over the others.
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(b_[pos_ + i]);
        pos_ += 4;
        return true;
    }
    bool u16(char16_t& v) {
        if (left() < 2)
            return false;
        v = static_cast<char16_t>(static_cast<unsigned char>(b_[pos_]) |
                                  (static_cast<unsigned char>(b_[pos_ + 1]) << 8));
        pos_ += 2;
        return true;
    }
    bool f64(double& v) {
        if (left() < 8)
            return false;
        std::uint64_t u = 0;
        for (int i = 7; i >= 0; --i)
            u = (u << 8) | static_cast<unsigned char>(b_[pos_ + i]);
        v = std::bit_cast<double>(u);
        pos_ += 8;
        return true;
    }

private:
    std::string_view b_;
    std::size_t pos_ = 0;
};

void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void put16(std::string& s, char16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put64(std::string& s, double d) {
    const auto v = std::bit_cast<std::uint64_t>(d);
    for (int i = 0; i < 8; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

bool ParseLineFile(std::string_view bytes, std::vector<LineGroup>& groups) {
    groups.clear();
    if (bytes.size() > kMaxLineFileSize)
        return false;
    Reader r(bytes);
    std::uint32_t G = 0;
    if (!r.u32(G))
        return false;
    for (std::uint32_t g = 0; g < G; ++g) {
        std::uint32_t N = 0;
        std::uint32_t L = 0;
        // Counts are checked against what is left before anything is made of them.
        if (!r.u32(N) || !r.u32(L) || L > r.left() / 2)
            return false;
        LineGroup group;
        group.key.resize(L);
        for (char16_t& c : group.key)
            r.u16(c);
        // Dividing avoids an overflow of N * 126; with 300 bytes left N may be 2 at most. One
        // record takes 4 + 5 * 16 + 21 * 2 = 126 bytes, so the reads below cannot run short and
        // their results are not tested.
        if (N > r.left() / kLineRecordSize)
            return false;
        group.records.resize(N);
        for (LineRecord& rec : group.records) {
            std::uint32_t kind = 0;
            r.u32(kind);
            rec.kind = static_cast<std::int32_t>(kind);
            for (widgets::TFPoint& p : rec.points) {
                r.f64(p.X);
                r.f64(p.Y);
            }
            for (char16_t& c : rec.text)
                r.u16(c);
        }
        groups.push_back(std::move(group));
    }
    return true;
}

std::string WriteLineFile(const std::vector<LineGroup>& groups) {
    std::string out;
    // No groups gives four zero bytes; one group with an 8-unit key and one record gives 4 + 8 +
    // 16 + 126 = 154 bytes.
    put32(out, static_cast<std::uint32_t>(groups.size()));
    for (const LineGroup& g : groups) {
        put32(out, static_cast<std::uint32_t>(g.records.size()));
        put32(out, static_cast<std::uint32_t>(g.key.size()));
        for (char16_t c : g.key)
            put16(out, c);
        for (const LineRecord& rec : g.records) {
            put32(out, static_cast<std::uint32_t>(rec.kind));
            for (const widgets::TFPoint& p : rec.points) {
                put64(out, p.X);
                put64(out, p.Y);
            }
            for (char16_t c : rec.text)
                put16(out, c);
        }
    }
    return out;
}

}  // namespace quotes::charts::lines
