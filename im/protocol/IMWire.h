#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "msgframe/MemoryStream.h"
#include "msgframe/uSerialize.h"

// The field walkers of the instant-messaging bodies. A layout is written
// once, as a function template over a walker `v` that calls v(field) for
// every field in wire order and v.list(vector, element layout) for every
// counted array; the same layout then writes a request, reads a reply and
// measures the fewest bytes an element takes. Wire forms: big-endian
// integers, uint64 as two uint32 (high half first), texts as a uint16 byte
// count and UTF-8 bytes, arrays as a uint16 count and their elements.
namespace im::wire {

// Writes over a serializer; a text or array that its 16-bit count cannot
// hold fails the whole body (nothing cut).
class Writer {
public:
    explicit Writer(msgframe::TStreamSerializer& ASerializer) : s_(ASerializer) {}

    bool ok() const { return ok_; }
    std::uint8_t version = 16;

    void operator()(std::uint8_t v) { s_.ByteToStream(v); }
    void operator()(std::uint16_t v) { s_.WordToStream(v); }
    void operator()(std::uint32_t v) { s_.LongWordToStream(v); }
    void operator()(std::uint64_t v) {
        s_.LongWordToStream(static_cast<std::uint32_t>(v >> 32));
        s_.LongWordToStream(static_cast<std::uint32_t>(v));
    }
    void operator()(const std::string& v) {
        if (v.size() > 0xFFFF) {
            ok_ = false;
            return;
        }
        s_.AnsiStringToStream(v);
    }
    template <class T, class F>
    void list(const std::vector<T>& xs, F each) {
        if (xs.size() > 0xFFFF) {
            ok_ = false;
            return;
        }
        s_.WordToStream(static_cast<std::uint16_t>(xs.size()));
        for (const T& x : xs)
            each(*this, x);
    }

private:
    msgframe::TStreamSerializer& s_;
    bool ok_ = true;
};

// The fewest bytes a layout takes at a version: every text and array empty.
class MinSize {
public:
    explicit MinSize(std::uint8_t AVersion) : version(AVersion) {}
    std::uint8_t version;
    std::size_t bytes = 0;

    void operator()(std::uint8_t&) { bytes += 1; }
    void operator()(std::uint16_t&) { bytes += 2; }
    void operator()(std::uint32_t&) { bytes += 4; }
    void operator()(std::uint64_t&) { bytes += 8; }
    void operator()(std::string&) { bytes += 2; }
    template <class T, class F>
    void list(std::vector<T>&, F) {
        bytes += 2;
    }
};

// Reads over a serializer positioned in a body. Any short field fails the
// whole body and stops every later read; an array whose count promises more
// elements than the remaining bytes can hold fails before it is allocated.
class Reader {
public:
    Reader(msgframe::TStreamSerializer& ASerializer, std::uint8_t AVersion) : version(AVersion), s_(ASerializer) {}

    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    std::uint8_t version;
    std::int64_t remaining() const { return s_.Buffer() ? s_.Buffer()->Remaining() : 0; }

    void operator()(std::uint8_t& v) { ok_ = ok_ && s_.StreamToByte(v); }
    void operator()(std::uint16_t& v) { ok_ = ok_ && s_.StreamToWord(v); }
    void operator()(std::uint32_t& v) { ok_ = ok_ && s_.StreamToLongWord(v); }
    void operator()(std::uint64_t& v) {
        std::uint32_t hi = 0, lo = 0;
        ok_ = ok_ && s_.StreamToLongWord(hi) && s_.StreamToLongWord(lo);
        if (ok_)
            v = std::uint64_t{hi} << 32 | lo;
    }
    void operator()(std::string& v) { ok_ = ok_ && s_.StreamToAnsiString(v); }

    // A count, checked against the bytes left for elements of at least
    // AMinElement bytes each.
    bool count(std::uint16_t& n, std::size_t AMinElement) {
        (*this)(n);
        if (ok_ && AMinElement > 0 && std::int64_t{n} * static_cast<std::int64_t>(AMinElement) > remaining())
            ok_ = false;
        return ok_;
    }

    template <class T, class F>
    void list(std::vector<T>& xs, F each) {
        T probe{};
        MinSize min(version);
        each(min, probe);
        std::uint16_t n = 0;
        if (!count(n, min.bytes))
            return;
        xs.assign(n, T{});
        for (T& x : xs) {
            each(*this, x);
            if (!ok_)
                return;
        }
    }

private:
    msgframe::TStreamSerializer& s_;
    bool ok_ = true;
};

}  // namespace im::wire
