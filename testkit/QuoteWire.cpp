/*
 * Turns the binary frames of a quote client into request structs, and turns bars, trades, columns
 * and queues into the byte strings a server answers with. Each frame reader gets its body from
 * bodyOf, then moves one position through it field by field and gives up with no result at the
 * first failed read. The body writers append packed numbers in a fixed order, mostly as a first
 * value and running differences, and message() puts the type, the optional request id and the
 * framing around a finished body. No state is kept between calls. Since most fields carry no name
 * on the wire, the order of the appends is the format itself.
 */
#include "testkit/QuoteWire.h"

#include "testkit/QuoteServer.h"
#include "testkit/ServerClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace testkit::quote {
namespace {

// The market suffixes a client names by index (code form 127).
constexpr const char* kSuffixes[] = {"SH", "SZ", "HK",  "IB",  "DQ",  "OF",  "ZL",  "MI", "SI", "XI",
                                     "CI", "IL", "HI",  "GI",  "NM",  "US",  "SG",  "OV", "ZC", "CRB",
                                     "IR", "FX", "CZC", "DCE", "SHF", "IPE", "NYM", "ME", "CFF"};

// The code classes a client writes as class and offset: classes `first` to
// `last` start at `low`, each `step` above the one before.
struct ClassRun {
    // Both ends are inclusive, and a run of a single class has a step of 0 because the step is
    // then multiplied by nothing.
    int first, last;
    int32_t low, step;
    // The least width, filled with leading zeros; a longer number is written in full.
    int digits;
    const char* suffix;
};
// The runs do not overlap, so their order has no effect and at most one matches. Classes 0, 123
// and 127 are absent because readCode handles them before it looks here.
constexpr ClassRun kClassRuns[] = {
    {2, 2, 2000, 0, 6, "SZ"},       {3, 3, 0, 0, 6, "SH"},          {4, 4, 399000, 0, 6, "SZ"},
    {5, 5, 30000, 0, 6, "SZ"},      {6, 6, 38000, 0, 6, "SZ"},      {7, 7, 900900, 0, 6, "SH"},
    {16, 16, 160000, 0, 6, "SZ"},   {18, 18, 184000, 0, 6, "SZ"},   {19, 19, 150000, 0, 6, "SZ"},
    {20, 20, 200000, 0, 6, "SZ"},   {29, 29, 0, 0, 6, "OF"},        {30, 39, 0, 100, 6, "SZ"},
    {40, 49, 601000, 100, 6, "SH"}, {50, 50, 500000, 0, 6, "SH"},   {51, 51, 510000, 0, 6, "SH"},
    {58, 58, 580000, 0, 6, "SH"},   {59, 59, 580900, 0, 6, "SH"},   {60, 69, 600000, 100, 6, "SH"},
    {70, 79, 0, 100, 4, "HK"},      {80, 89, 1000, 100, 4, "HK"},   {90, 99, 3000, 100, 4, "HK"},
    {100, 100, 0, 0, 4, "HK"},      {111, 111, 800000, 0, 6, "SI"}, {112, 112, 800000, 0, 6, "CI"},
    {113, 113, 800000, 0, 6, "ZL"}, {114, 114, 800000, 0, 6, "XI"}, {115, 115, 130000, 0, 6, "MI"},
    {121, 121, 0, 0, 6, "SZ"},      {122, 122, 0, 0, 6, "SH"},
};

// A seven-bit text whose last byte carries the top bit; false at the end
// of the bytes or past `limit` characters.
bool readSevenBit(std::string_view bytes, size_t& pos, size_t limit, std::string& out) {
    // On failure `out` holds the part read so far and `pos` stays where reading stopped, so
    // callers must drop both.
    out.clear();
    while (pos < bytes.size() && out.size() < limit) {
        const auto b = static_cast<uint8_t>(bytes[pos++]);
        out.push_back(static_cast<char>(b & 0x7F));
        // Tested after the push, because the marked byte is itself the last character. A text of
        // exactly `limit` characters therefore passes if its last byte carries the mark.
        if (b & 0x80)
            return true;
    }
    return false;
}

// The writing side of readSevenBit: characters lose their top bit, and the last one gets it set as
// the end mark. "SH" becomes 0x53 0xC8, the second being 0x48 with 0x80 added.
void putSevenBit(std::string& out, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        out.push_back(static_cast<char>((text[i] & 0x7F) | (i + 1 == text.size() ? 0x80 : 0)));
}

// Reads n packed unsigned numbers; false when the bytes end first.
bool readNumbers(std::string_view bytes, size_t& pos, size_t n, std::vector<uint32_t>& out) {
    // Nothing is reserved for n, so a huge count from the wire fails when the bytes run out
    // instead of asking for memory first.
    out.clear();
    for (size_t i = 0; i < n; ++i) {
        uint32_t v = 0;
        if (!readPackedUInt(bytes, pos, v))
            return false;
        out.push_back(v);
    }
    return true;
}

// The body of a frame of the wanted type, read past its type.
std::optional<std::string_view> bodyOf(std::string_view frame, std::initializer_list<int> types, size_t& pos) {
    // The list of types lets one reader serve several related messages. `pos` is set only when the
    // type matches, and the result is a view, so the bytes of the frame must outlive it.
    const int t = frameType(frame);
    if (std::find(types.begin(), types.end(), t) == types.end())
        return std::nullopt;
    std::string_view body = frameBody(frame);
    uint32_t type = 0;
    pos = 0;
    // frameType has already judged the type; this read serves to move `pos` to the first field
    // after it.
    readPackedUInt(body, pos, type);
    return body;
}

// One half of a subscription message: the id list, the codes and one
// bitmap per code naming the listed ids it wants.
bool readSymbolSet(std::string_view body, size_t& pos, std::vector<SymbolRecord>& out) {
    // The wire order is id count, ids, code count, codes, bitmap length, then all the bitmaps
    // together. Records are appended to `out` only after every check has passed, so a failure adds
    // nothing.
    uint32_t j = 0, n = 0, bytes = 0;
    std::vector<uint32_t> ids;
    // Each code takes two bytes at least: a count beyond what is left is a lie.
    if (!readPackedUInt(body, pos, j) || j > 256 || !readNumbers(body, pos, j, ids) || !readPackedUInt(body, pos, n) ||
        n > (body.size() - pos) / 2)
        return false;
    // Sized only after n was held against the bytes left, which keeps a false count from causing a
    // large allocation.
    std::vector<std::string> codes(n);
    for (auto& c : codes)
        if (!readCode(body, pos, c))
            return false;
    // The bitmap length must be exactly the listed ids rounded up to whole bytes: 10 ids need 2.
    // The product is taken in 64 bits so that it cannot wrap, and this one check covers all the
    // indexing in the loop below.
    if (!readPackedUInt(body, pos, bytes) || bytes != (j + 7) / 8 || body.size() - pos < uint64_t(n) * bytes)
        return false;
    for (auto& c : codes) {
        SymbolRecord r{std::move(c), {}};
        // Bits count from the high end of each byte. The tenth id (i = 9) is in byte 1 under the
        // mask 0x40.
        for (uint32_t i = 0; i < j; ++i)
            if (static_cast<uint8_t>(body[pos + i / 8]) & (0x80 >> (i % 8)))
                r.ids.push_back(ids[i]);
        pos += bytes;
        // A code whose bitmap is all clear still gives a record, with an empty id list.
        out.push_back(std::move(r));
    }
    return true;
}

// Exactly one form is written: raw bytes win over text, and text over the number. Raw bytes go out
// unchanged, so a value that is already encoded can be placed among the others.
void putValue(std::string& out, const FieldValue& v) {
    if (v.raw)
        out += *v.raw;
    else if (v.text)
        out += text(*v.text);
    else
        out += packedInt64(v.number);
}

// Numbers as running differences, the first from zero.
void putDeltas(std::string& out, const std::vector<int64_t>& values) {
    // 100, 103, 101 goes out as 100, 3, -2, every number signed. An empty list writes nothing, so
    // the caller has to send the row count itself.
    int64_t last = 0;
    for (int64_t v : values) {
        out += packedInt64(v - last);
        last = v;
    }
}

// Clock numbers cannot be subtracted directly: 92959 to 93000 is one second, not 41. For example
// 93105 gives 9 * 3600 + 31 * 60 + 5 = 34265.
int64_t secondsOfDay(int32_t hhmmss) { return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100; }

// Low, then high, close and open above it, as the bar messages carry them.
void putPriceQuads(std::string& out, const std::vector<Bar>& bars) {
    // The first low is sent on its own as the base, so the first bar's own difference is 0. Lows
    // of 1000 and 1010 give 1000, then 0 and 10 at the head of their quads.
    int64_t base = bars.empty() ? 0 : bars.front().low;
    out += packedUInt(static_cast<uint32_t>(base));
    for (const Bar& b : bars) {
        out += packedInt64(b.low - base);
        base = b.low;
        // The three distances from the low are unsigned, so the low must not be above the high,
        // the close or the open.
        out += packedUInt(static_cast<uint32_t>(b.high - b.low));
        out += packedUInt(static_cast<uint32_t>(b.close - b.low));
        out += packedUInt(static_cast<uint32_t>(b.open - b.low));
    }
}

// Values are divided before any differences are taken, so rounding does not add up along the
// column: 150 and 250 by 100 become 1 and 2, and the reader's running sum stays equal to each
// divided value.
std::vector<int64_t> columnOf(const std::vector<Bar>& bars, int64_t Bar::*field, int64_t divisor = 1) {
    std::vector<int64_t> out;
    for (const Bar& b : bars)
        out.push_back(b.*field / divisor);
    return out;
}

}  // namespace

// Writes the full text form, the one readCode takes for class 0; the shorter class and offset
// forms are read but not written here. The leading byte stands for that class.
std::string code(std::string_view code) {
    std::string out(1, '\x80');
    putSevenBit(out, code);
    return out;
}

// The class number picks the form: 0 is the whole code as text, 127 a suffix index and a number
// text, 123 a fund number, and the others go through kClassRuns. The result is valid only when
// true is returned.
bool readCode(std::string_view bytes, size_t& pos, std::string& out) {
    uint32_t cls = 0;
    if (!readPackedUInt(bytes, pos, cls))
        return false;
    if (cls == 0)
        return readSevenBit(bytes, pos, 24, out) && !out.empty();
    if (cls == 127) {
        if (pos >= bytes.size())
            return false;
        // The index is one plain byte, not a packed number. Index 2 with the text "00700" gives
        // "00700.HK"; an index past the table fails before the text is read.
        const auto index = static_cast<uint8_t>(bytes[pos++]);
        std::string number;
        if (index >= std::size(kSuffixes) || !readSevenBit(bytes, pos, 29, number))
            return false;
        out = number + "." + kSuffixes[index];
        return true;
    }
    uint32_t offset = 0;
    if (!readPackedUInt(bytes, pos, offset))
        return false;
    char text[32];
    // This class has letters between the number and the suffix, which a ClassRun cannot express:
    // offset 1234 gives "001234NV.OF".
    if (cls == 123) {
        std::snprintf(text, sizeof text, "%06uNV.OF", offset);
        out = text;
        return true;
    }
    for (const ClassRun& run : kClassRuns) {
        if (static_cast<int>(cls) < run.first || static_cast<int>(cls) > run.last)
            continue;
        // Class 63 with offset 19 falls in the run 60 to 69: 600000 + 100 * 3 + 19 gives
        // "600319.SH". The sum is made in 64 bits because the offset can be any 32-bit number.
        const int64_t number = int64_t(run.low) + int64_t(run.step) * (static_cast<int>(cls) - run.first) + offset;
        std::snprintf(text, sizeof text, "%0*lld.%s", run.digits, static_cast<long long>(number), run.suffix);
        out = text;
        return true;
    }
    // A class that belongs to no run is refused, and with it the whole message that holds the
    // code.
    return false;
}

// Sixteen bits, high byte first: four for the hour counted from 8, six for the minute and six for
// the second. 93105 gives 1 << 12 | 31 << 6 | 5 = 0x17C5. Hours 8 to 23 map to 0 to 15.
std::string packedTime(int32_t hhmmss) {
    const unsigned hour = static_cast<unsigned>(hhmmss / 10000), minute = static_cast<unsigned>(hhmmss / 100 % 100),
                   second = static_cast<unsigned>(hhmmss % 100);
    const unsigned d = ((hour - 8) & 15) << 12 | minute << 6 | second;
    return {static_cast<char>(d >> 8), static_cast<char>(d & 0xFF)};
}

std::string message(uint32_t type, std::string_view body, std::optional<uint32_t> requestId) {
    std::string all = packedUInt(type);
    all += body;
    // Without an id neither the marker nor the four bytes are written. The id goes low byte first,
    // so 0x01020304 is sent as 04 03 02 01.
    if (requestId) {
        all.push_back('\x01');
        for (int i = 0; i < 4; ++i)
            all.push_back(static_cast<char>((*requestId >> (8 * i)) & 0xFF));
    }
    return frame(all);
}

// The removed codes come before the added ones. The second set starts where the first left `pos`,
// so the two reads must stay in this order, and a failure in either discards both.
std::optional<Subscription> readSubscription(std::string_view frame) {
    size_t pos = 0;
    auto body = bodyOf(frame, {24, 25}, pos);
    Subscription s;
    if (!body || !readSymbolSet(*body, pos, s.removed) || !readSymbolSet(*body, pos, s.added))
        return std::nullopt;
    return s;
}

std::optional<std::vector<SymbolRecord>> readQuoteRequest(std::string_view frame) {
    size_t pos = 0;
    auto body = bodyOf(frame, {33}, pos);
    // The second number is read just to step over it; n alone sizes the list.
    uint32_t n = 0, again = 0;
    // Each entry takes three bytes at least (a code and its id count).
    if (!body || !readPackedUInt(*body, pos, n) || !readPackedUInt(*body, pos, again) || n > (body->size() - pos) / 3)
        return std::nullopt;
    // Unlike a subscription, each code here brings its own id list, so entries can differ in
    // length and have to be read strictly one after another.
    std::vector<SymbolRecord> out(n);
    for (auto& r : out) {
        uint32_t m = 0;
        if (!readCode(*body, pos, r.code) || !readPackedUInt(*body, pos, m) || m > body->size() ||
            !readNumbers(*body, pos, m, r.ids))
            return std::nullopt;
    }
    return out;
}

// Which fields are present depends on the type and the flag, so each part must be read before the
// position of the next is known.
std::optional<SectorRequest> readSectorRequest(std::string_view frame) {
    size_t pos = 0;
    auto body = bodyOf(frame, {9, 34}, pos);
    SectorRequest r;
    // Kept in the result because the two accepted types share this struct but differ in their
    // fields.
    r.type = static_cast<uint32_t>(frameType(frame));
    int64_t observer = 0;
    uint32_t one = 0, flag = 0, length = 0;
    // The body ends with the request id (a marker and four bytes) and the checksum.
    if (!body || !readPackedInt64(*body, pos, observer) || !readPackedUInt(*body, pos, one) ||
        !readPackedUInt(*body, pos, flag) || !readPackedUInt(*body, pos, length) || length > body->size() - pos)
        return std::nullopt;
    // The text is copied, so the result does not depend on the frame's bytes.
    r.sector.assign(body->substr(pos, length));
    pos += length;
    // The flag's low bits tell the member mode: 0 read-only, 3 (or 1 in the
    // last row of flags) sent members, else none.
    const uint32_t low = flag & 15;
    // Flag 0x10 has low bits 0 and gives 1, 0x13 gives 2, 0x31 gives 2 because its upper part is
    // 3, and 0x21 gives 0.
    r.memberMode = low == 0 ? 1 : (low == 3 || (flag >> 4 == 3 && low == 1)) ? 2 : 0;
    // The user id is left out only for a read-only request of type 34; type 9 carries it in every
    // mode.
    if (r.memberMode != 1 || r.type == 9) {
        if (!readPackedUInt(*body, pos, length) || length > body->size() - pos)
            return std::nullopt;
        r.userId.assign(body->substr(pos, length));
        pos += length;
    }
    if (r.memberMode == 2) {
        uint32_t n = 0;
        if (!readPackedUInt(*body, pos, n) || n > (body->size() - pos) / 2)
            return std::nullopt;
        // Resized after the check that n codes of at least two bytes each can fit in what is left.
        r.members.resize(n);
        for (auto& code : r.members)
            if (!readCode(*body, pos, code))
                return std::nullopt;
    }
    if (r.type == 34) {
        if (!readPackedUInt(*body, pos, r.sortId))
            return std::nullopt;
        // A direction stands before the request id's marker when sent.
        uint32_t direction = 0;
        // Read through a copy because the direction is optional: when it is not read, the request
        // is still returned, with the direction at its default.
        size_t at = pos;
        if (body->size() - pos > 5 && readPackedUInt(*body, at, direction))
            r.direction = static_cast<int32_t>(direction);
    }
    return r;
}

// All these types begin with the form; what follows depends on the type. Only type 21 carries a
// kind, so for the others that field keeps its default.
std::optional<HistoryRequest> readHistoryRequest(std::string_view frame) {
    size_t pos = 0;
    auto body = bodyOf(frame, {3, 5, 6, 17, 18, 21}, pos);
    if (!body)
        return std::nullopt;
    HistoryRequest r;
    r.type = static_cast<uint32_t>(frameType(frame));
    if (!readPackedUInt(*body, pos, r.form))
        return std::nullopt;
    bool ok = true;
    switch (r.type) {
        case 17:
        case 18:  // the start comes before the code
            ok = readNumbers(*body, pos, 1, r.args) && readCode(*body, pos, r.code);
            break;
        case 21:
            // Form 2 has four arguments, the others two. historyBody echoes the same number, so
            // the two rules must change together.
            ok = readCode(*body, pos, r.code) && readPackedUInt(*body, pos, r.kind) &&
                 readNumbers(*body, pos, r.form == 2 ? 4 : 2, r.args);
            break;
        default:
            // bodyOf lets only types 3, 5 and 6 reach this case, with two, three and one
            // arguments.
            ok = readCode(*body, pos, r.code) && readNumbers(*body, pos, r.type == 3 ? 2 : r.type == 5 ? 3 : 1, r.args);
            break;
    }
    if (!ok)
        return std::nullopt;
    return r;
}

// The ids are listed once for all securities, and each security then says by bitmap which of them
// it has, in the layout that readSymbolSet reads. Values follow the order of `ids`, not that of
// the security's own list.
std::string subscribedBody(const std::vector<uint32_t>& ids, const std::vector<SecurityValues>& securities) {
    std::string out = packedUInt(static_cast<uint32_t>(ids.size()));
    for (uint32_t id : ids)
        out += packedUInt(id);
    out += packedUInt(static_cast<uint32_t>(securities.size()));
    for (const auto& s : securities) {
        out += code(s.code);
        // One bit per listed id, high bit first: with three ids of which the first and third have
        // values, the mask is 0xA0. The values are gathered apart because mask and count stand
        // before them.
        std::string mask((ids.size() + 7) / 8, '\0'), values;
        uint32_t count = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            // The first value with the id is taken, so a duplicate is ignored, and a value whose
            // id is not listed is not sent.
            auto v =
                std::find_if(s.values.begin(), s.values.end(), [&](const FieldValue& f) { return f.id == ids[i]; });
            if (v == s.values.end())
                continue;
            mask[i / 8] = static_cast<char>(mask[i / 8] | (0x80 >> (i % 8)));
            putValue(values, *v);
            ++count;
        }
        out += mask + packedUInt(count) + values;
    }
    return out;
}

// Here each value stands behind its own id, so no shared list or bitmap is needed, and numbers are
// signed whatever the id.
std::string quoteReplyBody(const std::vector<SecurityValues>& securities) {
    std::string out = packedUInt(static_cast<uint32_t>(securities.size()));
    for (const auto& s : securities) {
        out += code(s.code) + packedUInt(static_cast<uint32_t>(s.values.size()));
        for (const auto& v : s.values) {
            out += packedUInt(v.id);
            putValue(out, v);
        }
    }
    return out;
}

// Unlike the reply, the coding of a number depends on its id. The tests run from special to
// general: raw bytes, times, the signed ids, text, then the split at id 128.
std::string quotePushBody(const std::vector<SecurityValues>& securities) {
    std::string out = packedUInt(static_cast<uint32_t>(securities.size()));
    for (const auto& s : securities) {
        // Exchange rates push their time of day as a plain number.
        const bool plainTime = s.code.size() > 3 && s.code.compare(s.code.size() - 3, 3, ".FX") == 0;
        out += code(s.code) + packedUInt(static_cast<uint32_t>(s.values.size()));
        for (const auto& v : s.values) {
            out += packedUInt(v.id);
            if (v.raw) {
                out += *v.raw;
                continue;
            }
            // A `continue` in this switch goes on to the next value, while `break` leads to the
            // general rule below it.
            switch (v.id) {
                case 2:
                case 127:
                    // 93105 is sent as the two bytes 0x17 0xC5, or for a code ending in ".FX" as
                    // the packed number 93105.
                    out += plainTime ? packedUInt(static_cast<uint32_t>(v.number))
                                     : packedTime(static_cast<int32_t>(v.number));
                    continue;
                // These ids are below 128 but signed, so they must be caught before the general
                // rule would write them unsigned.
                case 8:
                case 9:
                case 10:
                case 59:
                case 78:
                case 80:
                case 81:
                case 82:
                    out += packedInt64(v.number);
                    continue;
                default:
                    // What remains is text if there is any; otherwise ids up to and including 128
                    // go out unsigned, so their numbers must not be negative, and higher ids go
                    // out signed.
                    break;
            }
            if (v.text)
                out += text(*v.text);
            else if (v.id <= 128)
                out += packedUInt(static_cast<uint32_t>(v.number));
            else
                out += packedInt64(v.number);
        }
    }
    return out;
}

std::optional<RangedRankRequest> readRangedRankRequest(std::string_view frame) {
    size_t pos = 0;
    auto body = bodyOf(frame, {46}, pos);
    RangedRankRequest r;
    uint32_t length = 0;
    if (!body || !readPackedUInt(*body, pos, r.observer) || !readPackedUInt(*body, pos, length) ||
        length > body->size() - pos)
        return std::nullopt;
    // The length was held against the bytes left just before, so the text is taken whole and the
    // next field starts right behind it.
    r.sector.assign(body->substr(pos, length));
    pos += length;
    if (!readPackedInt64(*body, pos, r.sortId) || !readPackedUInt(*body, pos, r.start) ||
        !readPackedUInt(*body, pos, r.end))
        return std::nullopt;
    return r;
}

std::string rangedRankListBody(uint32_t observer, const std::string& sector, const std::vector<uint32_t>& ids,
                               const std::vector<RangedRankRow>& rows) {
    // The list's own value and two numbers, unused by the client, then the
    // fields and the rows.
    std::string out = packedUInt(observer) + text(sector) + packedInt64(0) + packedUInt(0) + packedUInt(0) +
                      packedUInt(0) + packedUInt(static_cast<uint32_t>(ids.size()));
    for (uint32_t id : ids)
        out += packedUInt(id);
    out += packedUInt(static_cast<uint32_t>(rows.size()));
    for (const RangedRankRow& row : rows) {
        out += text(row.code);  // the code as plain text in this answer
        // Each row must have as many cells as there are ids, since no cell count is sent. A short
        // row is filled with zeros and surplus values are dropped.
        for (size_t i = 0; i < ids.size(); ++i)
            out += packedInt64(i < row.values.size() ? row.values[i] : 0);
    }
    return out;
}

// Codes go out in the order given; the ranking is the caller's work.
std::string rankListBody(const std::vector<std::string>& codes) {
    std::string out = packedUInt(0) + packedUInt(static_cast<uint32_t>(codes.size()));
    for (const auto& c : codes)
        out += code(c);
    return out;
}

// The row count is sent once and holds for all groups. It is taken from the first group, so that
// group decides how many rows the others show.
std::string top8Body(const std::vector<Top8Group>& groups) {
    const size_t rows = groups.empty() ? 0 : groups.front().rows.size();
    std::string out = packedUInt(0) + text("") + packedUInt(static_cast<uint32_t>(rows));
    if (rows == 0)
        return out;
    for (const Top8Group& g : groups) {
        out += packedUInt(g.fieldId);
        for (size_t i = 0; i < rows; ++i) {
            // A group with fewer rows than the first is filled with default rows, so that the
            // reader stays in step; extra rows are not sent.
            const Top8Row row = i < g.rows.size() ? g.rows[i] : Top8Row{};
            out += code(row.code) + packedInt64(row.price) + packedInt64(row.change) + packedInt64(row.value);
        }
    }
    return out;
}

std::string historyBody(const HistoryRequest& request, uint32_t periodCode, const std::vector<HistoryColumn>& columns) {
    // No extras still leaves a count of 0 at the end of the body.
    return historyBody(request, periodCode, columns, {});
}

// Both flags are always sent, as 1 or 0, in the form historyBody takes for its extras.
std::vector<ExtraValue> historyStatus(bool newest, bool oldest) {
    return {{121, newest ? 1 : 0}, {122, oldest ? 1 : 0}};
}

// The answer repeats the request's form, code, kind and arguments, then gives the table and the
// extras. Each column names its id, coding and unit.
std::string historyBody(const HistoryRequest& request, uint32_t periodCode, const std::vector<HistoryColumn>& columns,
                        const std::vector<ExtraValue>& extras) {
    std::string out = packedUInt(request.form) + code(request.code) + packedUInt(request.kind);
    // Missing arguments are echoed as 0, so requests that brought fewer still get a body of the
    // expected shape.
    const size_t echoed = request.form == 2 ? 4 : 2;
    for (size_t i = 0; i < echoed; ++i)
        out += packedUInt(i < request.args.size() ? request.args[i] : 0);
    // The first column sets the row count for the whole table, so all columns must be of that
    // length.
    const size_t rows = columns.empty() ? 0 : columns.front().values.size();
    out += packedUInt(static_cast<uint32_t>(rows)) + packedUInt(periodCode);
    out += packedUInt(rows ? static_cast<uint32_t>(columns.size()) : 0);
    // With no rows the column count is 0 and no column is written, to agree with it. This also
    // keeps front() below from meeting an empty column.
    for (const auto& c : rows ? columns : std::vector<HistoryColumn>{}) {
        out += packedUInt(c.id) + packedUInt(c.coding) + packedUInt(c.unit);
        // Coding 2 is for dates: the first is sent whole, the rest as steps in calendar days.
        // 20240229, 20240301, 20240301 gives 20240229, 1, 0. Steps are unsigned, so dates must not
        // go backwards.
        if (c.coding == 2) {
            out += packedUInt(static_cast<uint32_t>(c.values.front()));
            for (size_t i = 1; i < c.values.size(); ++i)
                out += packedUInt(static_cast<uint32_t>(
                    daysBetween(static_cast<int32_t>(c.values[i - 1]), static_cast<int32_t>(c.values[i]))));
        } else {
            putDeltas(out, c.values);
        }
    }
    // The extras follow even when the table is empty, so status flags still reach the client.
    out += packedUInt(static_cast<uint32_t>(extras.size()));
    for (const ExtraValue& e : extras)
        out += packedUInt(e.id) + packedUInt(0) + packedInt64(e.value);
    return out;
}

std::string dailyBarsBody(std::string_view securityCode, int32_t decimals, const std::vector<Bar>& bars) {
    std::string out = code(securityCode) + packedUInt(static_cast<uint32_t>(decimals));
    // With 0 decimals this number is left out altogether, so the reader has to know the decimals
    // before it reads on.
    if (decimals != 0)
        out += packedUInt(0x11);  // both adjustment parameters 1
    out += packedUInt(static_cast<uint32_t>(bars.size()));
    if (bars.empty())
        return out;
    // The first date is whole and the others are day steps, so bars must be in rising order of
    // date.
    out += packedUInt(static_cast<uint32_t>(bars.front().date));
    for (size_t i = 1; i < bars.size(); ++i)
        out += packedUInt(static_cast<uint32_t>(daysBetween(bars[i - 1].date, bars[i].date)));
    putPriceQuads(out, bars);
    // Volumes go out in hundreds and amounts in thousands, with the remainder cut off: a volume of
    // 12345 is sent as 123.
    putDeltas(out, columnOf(bars, &Bar::volume, 100));
    putDeltas(out, columnOf(bars, &Bar::amount, 1000));
    return out;
}

std::string minuteBarsBody(std::string_view securityCode, uint32_t periodCode, int32_t decimals,
                           const std::vector<Bar>& bars) {
    std::string out = code(securityCode) + packedUInt(periodCode) + packedUInt(static_cast<uint32_t>(decimals));
    out += packedUInt(static_cast<uint32_t>(bars.size()));
    if (bars.empty())
        return out;
    out += packedUInt(static_cast<uint32_t>(bars.front().date)) + packedUInt(static_cast<uint32_t>(bars.front().time));
    for (size_t i = 1; i < bars.size(); ++i) {
        // The step includes the days between, so it works across a night: 20240102 145900 to
        // 20240103 93100 is 86400 + 34260 - 53940 = 66720 seconds. It is sent unsigned, so bars
        // must be in time order.
        const int64_t seconds = daysBetween(bars[i - 1].date, bars[i].date) * 86400 + secondsOfDay(bars[i].time) -
                                secondsOfDay(bars[i - 1].time);
        out += packedUInt(static_cast<uint32_t>(seconds));
    }
    putPriceQuads(out, bars);
    // Volume and amount are sent undivided here, in contrast to the daily bars.
    putDeltas(out, columnOf(bars, &Bar::volume));
    putDeltas(out, columnOf(bars, &Bar::amount));
    return out;
}

std::string intradayBody(std::string_view securityCode, IntradayForm form, const std::vector<Minute>& minutes) {
    std::string out = packedUInt(1) + code(securityCode) + packedUInt(static_cast<uint32_t>(minutes.size()));
    // An empty answer still ends with the counts its form expects: ticks alone, or ticks and
    // averages for the Average form.
    if (minutes.empty())
        return out + packedUInt(0) + (form == IntradayForm::Average ? packedUInt(0) : std::string());
    out += packedUInt(static_cast<uint32_t>(minutes.front().time));
    // Seconds from the minute before, so a midday break is just a larger step: 113000 to 130100 is
    // 5460.
    for (size_t i = 1; i < minutes.size(); ++i)
        out += packedInt64(secondsOfDay(minutes[i].time) - secondsOfDay(minutes[i - 1].time));
    out += packedUInt(static_cast<uint32_t>(minutes.front().price));
    for (size_t i = 1; i < minutes.size(); ++i)
        out += packedInt64(minutes[i].price - minutes[i - 1].price);
    std::vector<int64_t> volumes, amounts, averages;
    for (const auto& m : minutes) {
        volumes.push_back(m.volume);
        amounts.push_back(m.amount);
        averages.push_back(m.average);
    }
    putDeltas(out, volumes);
    // The average: the first unsigned, then running differences.
    const auto putAverages = [&] {
        // front() relies on the early return above, which leaves at least one minute here.
        out += packedUInt(static_cast<uint32_t>(averages.front()));
        for (size_t i = 1; i < averages.size(); ++i)
            out += packedInt64(averages[i] - averages[i - 1]);
    };
    // All forms share the columns up to the volumes and differ from here on. Index sends amounts,
    // Share sends averages before the tick count, and Average sends them after it with a count of
    // their own.
    switch (form) {
        case IntradayForm::Index:
            putDeltas(out, amounts);
            return out + packedUInt(0);  // no ticks
        case IntradayForm::Share:
            putAverages();
            return out + packedUInt(0);  // no ticks
        case IntradayForm::Average:
            out += packedUInt(0);  // no ticks
            out += packedUInt(static_cast<uint32_t>(averages.size()));
            putAverages();
            return out;
    }
    return out;
}

namespace {

// A column as the embedded tables and tick tables read most numbers: the
// first unsigned, then signed running differences.
void putUnsignedFirst(std::string& out, const std::vector<int64_t>& values) {
    // Differs from putDeltas only in the first number, which is packed unsigned here and signed
    // there. A reader must know which one a column uses.
    for (size_t i = 0; i < values.size(); ++i)
        out += i == 0 ? packedUInt(static_cast<uint32_t>(values[0])) : packedInt64(values[i] - values[i - 1]);
}

// Turns a list of structs into one column by calling `field` on each row, since the tables are
// sent column by column.
template <class Row, class Field>
std::vector<int64_t> valuesOf(const std::vector<Row>& rows, Field field) {
    std::vector<int64_t> out;
    for (const Row& r : rows)
        out.push_back(static_cast<int64_t>(field(r)));
    return out;
}

// Coding 0 makes historyBody write the column as signed running differences; the unit is passed on
// as given.
template <class Row, class Field>
HistoryColumn numbers(uint32_t id, uint32_t unit, const std::vector<Row>& rows, Field field) {
    return {id, 0, unit, valuesOf(rows, field)};
}

// The column numbers follow kRestoreIds, column 0 being id 342 and column 9 id 348, so a change to
// one order needs the same change in the other.
std::vector<int64_t> restoreField(const std::vector<Restore>& records, int column) {
    return valuesOf(records, [column](const Restore& r) -> int64_t {
        switch (column) {
            case 0:
                return r.index;
            case 1:
                return r.side;
            case 2:
                return r.price;
            case 3:
                return r.volume;
            case 4:
                return r.bidIndex;
            case 5:
                return r.bidVolume;
            case 6:
                return r.offerIndex;
            case 7:
                return r.offerVolume;
            case 8:
                return r.buyFlag;
            default:
                return r.sellFlag;
        }
    });
}

// The restore record fields in the order of their columns.
constexpr uint32_t kRestoreIds[10] = {342, 334, 332, 333, 335, 336, 337, 338, 339, 348};

// Writes whole unsigned numbers without differences. The number of levels is not written here; the
// caller sends it first.
void putQueueLevels(std::string& out, const std::vector<QueueLevel>& levels) {
    for (const QueueLevel& l : levels) {
        out += packedUInt(static_cast<uint32_t>(l.price)) + packedUInt(static_cast<uint32_t>(l.orders)) +
               packedUInt(static_cast<uint32_t>(l.sizes.size()));
        for (int64_t size : l.sizes)
            out += packedUInt(static_cast<uint32_t>(size));
    }
}

// One side of a kind-11 answer (its code is the answer's): stamp, side and
// image status 1 signed, three unused numbers, the level count signed, then
// the levels.
void putHistoryQueue(std::string& out, int32_t stamp, int32_t side, const std::vector<QueueLevel>& levels) {
    out += packedInt64(stamp) + packedInt64(side) + packedInt64(1) + packedUInt(0) + packedUInt(0) + packedUInt(0);
    out += packedInt64(static_cast<int64_t>(levels.size()));
    for (const QueueLevel& l : levels) {
        out += packedInt64(l.price) + packedInt64(l.orders) + packedUInt(static_cast<uint32_t>(l.sizes.size()));
        out += packedUInt(0) + packedUInt(0) + packedUInt(0);
        // The first size goes out whole and the later ones in hundreds: 500, 1200, 300 becomes
        // 500, 12, 3.
        for (size_t k = 0; k < l.sizes.size(); ++k)
            out += packedInt64(k == 0 ? l.sizes[k] : l.sizes[k] / 100);
    }
}

}  // namespace

// Columns come in the order time, price, volume, open interest for futures, side bits, then the
// day's count and the trade numbers. An empty list ends the body right after the row count.
std::string ticksBody(std::string_view securityCode, const std::vector<Trade>& trades, uint32_t count, bool futures) {
    std::string out = packedUInt(1) + code(securityCode) + packedUInt(static_cast<uint32_t>(trades.size()));
    if (trades.empty())
        return out;
    for (size_t i = 0; i < trades.size(); ++i)
        out += i == 0 ? packedUInt(static_cast<uint32_t>(trades[0].time))
                      : packedInt64(secondsOfDay(trades[i].time) - secondsOfDay(trades[i - 1].time));
    putUnsignedFirst(out, valuesOf(trades, [](const Trade& t) { return t.price; }));
    putDeltas(out, valuesOf(trades, [](const Trade& t) { return t.volume; }));
    if (futures)  // the open interest after each trade, whole numbers
        for (const Trade& t : trades)
            out += packedInt64(t.openInterest);
    // One bit per trade, high bit first; a clear bit reads as 1 (seller-initiated).
    std::string bits((trades.size() + 7) / 8, '\0');
    // Sides 0, 1, 0 set the first and third bits, giving 0xA0.
    for (size_t i = 0; i < trades.size(); ++i)
        if (trades[i].side == 0)
            bits[i / 8] = static_cast<char>(bits[i / 8] | (0x80 >> (i % 8)));
    out += bits + packedUInt(count) + packedUInt(0);
    // A count of 0 leaves the trade numbers out altogether.
    if (count > 0) {
        // The running trade number of each row, the last being the day's count.
        std::vector<int64_t> numbers;
        // With a count of 500 and three trades the rows are numbered 498, 499, 500. The count must
        // be at least the number of trades, as the first number is packed unsigned.
        for (size_t i = 0; i < trades.size(); ++i)
            numbers.push_back(int64_t(count) - int64_t(trades.size()) + int64_t(i) + 1);
        putUnsignedFirst(out, numbers);
    }
    return out;
}

namespace {

// One dated table of an exchange rate: the row count, the first row's date
// and time, unsigned second steps, the prices (the first unsigned, then
// signed differences) and the volumes (running differences).
template <class Row>
void putCurrencyTable(std::string& out, int32_t date, const std::vector<Row>& rows) {
    out += packedUInt(static_cast<uint32_t>(rows.size()));
    // An empty table is just its zero count, so another table can follow directly.
    if (rows.empty())
        return;
    out += packedUInt(static_cast<uint32_t>(date)) + packedUInt(static_cast<uint32_t>(rows.front().time));
    // Steps are unsigned here, so a row that is earlier than the one before is sent with a step of
    // 0 rather than wrapping to a huge number.
    for (size_t i = 1; i < rows.size(); ++i)
        out += packedUInt(
            static_cast<uint32_t>(std::max<int64_t>(0, secondsOfDay(rows[i].time) - secondsOfDay(rows[i - 1].time))));
    putUnsignedFirst(out, valuesOf(rows, [](const Row& r) { return r.price; }));
    putDeltas(out, valuesOf(rows, [](const Row& r) { return r.volume; }));
}

}  // namespace

// Two tables back to back, the minutes and then the single trades. Each starts with its own row
// count, which is how the reader finds the second.
std::string currencyIntradayBody(std::string_view securityCode, int32_t date, const std::vector<Minute>& minutes,
                                 const std::vector<Trade>& trades) {
    std::string out = packedUInt(1) + code(securityCode);
    putCurrencyTable(out, date, minutes);
    putCurrencyTable(out, date, trades);
    return out;
}

std::string currencyTicksBody(std::string_view securityCode, int32_t date, const std::vector<Trade>& trades) {
    std::string out = packedUInt(1) + code(securityCode);
    putCurrencyTable(out, date, trades);
    return out;
}

// The columns are made for historyBody. The date is repeated for each trade and has coding 2, so
// it goes out once, followed by steps of 0.
std::vector<HistoryColumn> tradeColumns(int32_t date, const std::vector<Trade>& trades, bool counts) {
    std::vector<HistoryColumn> out = {{1, 2, 0, std::vector<int64_t>(trades.size(), date)},
                                      numbers(2, 0, trades, [](const Trade& t) { return t.time; }),
                                      numbers(3, 2, trades, [](const Trade& t) { return t.price; }),
                                      numbers(10, 0, trades, [](const Trade& t) { return t.volume; }),
                                      numbers(56, 0, trades, [](const Trade& t) { return t.side; })};
    if (counts)
        out.push_back(numbers(92, 0, trades, [](const Trade& t) { return t.count; }));
    return out;
}

// The date is an ordinary number column here, not one of coding 2; being constant, its differences
// are 0 either way. orderTradesValue also uses this list and depends on its order.
std::vector<HistoryColumn> orderTradeColumns(int32_t date, const std::vector<OrderTrade>& trades) {
    return {numbers(330, 0, trades, [date](const OrderTrade&) { return date; }),
            numbers(102, 0, trades, [](const OrderTrade& t) { return t.time; }),
            numbers(331, 0, trades, [](const OrderTrade& t) { return t.number; }),
            numbers(332, 3, trades, [](const OrderTrade& t) { return t.price; }),
            numbers(333, 0, trades, [](const OrderTrade& t) { return t.volume; }),
            numbers(334, 0, trades, [](const OrderTrade& t) { return t.flag; })};
}

// No date column, and the flag goes out under id 345 where orderTradeColumns uses 334.
std::vector<HistoryColumn> orderColumns(const std::vector<OrderTrade>& orders) {
    return {numbers(102, 0, orders, [](const OrderTrade& t) { return t.time; }),
            numbers(331, 0, orders, [](const OrderTrade& t) { return t.number; }),
            numbers(332, 3, orders, [](const OrderTrade& t) { return t.price; }),
            numbers(333, 0, orders, [](const OrderTrade& t) { return t.volume; }),
            numbers(345, 0, orders, [](const OrderTrade& t) { return t.flag; })};
}

std::vector<HistoryColumn> restoreColumns(const std::vector<Restore>& records) {
    std::vector<HistoryColumn> out;
    // The same index picks the id and the field, which keeps the two matched.
    for (int c = 0; c < 10; ++c)
        out.push_back({kRestoreIds[c], 0, 0, restoreField(records, c)});
    return out;
}

// Each signal has its own date, so the signals must be in order of date for the unsigned day
// steps.
std::vector<HistoryColumn> signalColumns(const std::vector<Signal>& signals) {
    return {{1, 2, 0, valuesOf(signals, [](const Signal& s) { return s.date; })},
            numbers(2, 0, signals, [](const Signal& s) { return s.time; }),
            numbers(3, 2, signals, [](const Signal& s) { return s.price; }),
            numbers(155, 0, signals, [](const Signal& s) { return s.kind; })};
}

std::string orderQueueHistoryBody(const HistoryRequest& request, int32_t stamp, const std::vector<QueueLevel>& bids,
                                  const std::vector<QueueLevel>& asks) {
    // The kind is written as 11 whatever the request holds, because the queue layout below belongs
    // to that kind.
    std::string out = packedUInt(request.form) + code(request.code) + packedUInt(11);
    const size_t echoed = request.form == 2 ? 4 : 2;
    for (size_t i = 0; i < echoed; ++i)
        out += packedUInt(i < request.args.size() ? request.args[i] : 0);
    // Rows, unit and columns: a row count of 0 would read as an empty table.
    out += packedUInt(1) + packedUInt(0) + packedUInt(0);
    // Both sides are written even when one has no levels; its level count is then 0.
    putHistoryQueue(out, stamp, 1, bids);
    putHistoryQueue(out, stamp, 2, asks);
    return out + packedUInt(0);  // no extra values
}

// Gives the finished bytes of a single value, for use as a raw value, which putValue copies as it
// is. The same queue in a history answer has another layout; see putHistoryQueue.
std::string orderQueueValue(int32_t stamp, int32_t side, const std::vector<QueueLevel>& levels) {
    std::string out = packedUInt(static_cast<uint32_t>(stamp)) + packedUInt(static_cast<uint32_t>(side)) +
                      packedUInt(1) + packedUInt(static_cast<uint32_t>(levels.size()));
    putQueueLevels(out, levels);
    return out;
}

// Broker numbers are sent whole and in the given order, without differences.
std::string brokerValue(const std::vector<int32_t>& brokers) {
    std::string out = packedUInt(static_cast<uint32_t>(brokers.size()));
    for (int32_t b : brokers)
        out += packedUInt(static_cast<uint32_t>(b));
    return out;
}

std::string exRightsValue(const std::vector<ExRights>& records) {
    std::string out = packedUInt(static_cast<uint32_t>(records.size()));
    // The date becomes days from 19900101, so 19900111 is 10, and the factor is scaled by 100000,
    // so 1.25 is 125000. Rounding matters because many decimal factors sit slightly below their
    // exact value as a double and a plain cast would lose one. The memo's length is in bytes.
    for (const ExRights& r : records)
        out += packedUInt(static_cast<uint32_t>(daysBetween(19900101, r.date))) +
               packedUInt(static_cast<uint32_t>(std::llround(r.factor * 100000))) +
               packedUInt(static_cast<uint32_t>(r.memo.size())) + r.memo;
    return out;
}

// Takes the history columns but writes the values alone, without id, coding or unit, so their
// order is all the reader has. The first value of each column is unsigned here and signed in
// historyBody.
std::string orderTradesValue(int32_t date, const std::vector<OrderTrade>& trades, uint32_t count) {
    std::string out = packedUInt(static_cast<uint32_t>(trades.size()));
    if (!trades.empty())
        for (const HistoryColumn& c : orderTradeColumns(date, trades))
            if (c.id != 334)  // the push carries no side
                putUnsignedFirst(out, c.values);
    return out + packedUInt(count) + packedInt64(0);
}

// The push has a column order of its own, different from orderColumns, so the columns are written
// one by one. The fixed date goes out once, followed by differences of 0.
std::string ordersValue(int32_t date, const std::vector<OrderTrade>& orders, uint32_t count) {
    std::string out = packedUInt(static_cast<uint32_t>(orders.size()));
    if (!orders.empty()) {
        // 331 number, 330 date, 332 price, 333 volume, 102 time, 345 kind.
        putUnsignedFirst(out, valuesOf(orders, [](const OrderTrade& o) { return o.number; }));
        putUnsignedFirst(out, std::vector<int64_t>(orders.size(), date));
        putUnsignedFirst(out, valuesOf(orders, [](const OrderTrade& o) { return o.price; }));
        putUnsignedFirst(out, valuesOf(orders, [](const OrderTrade& o) { return o.volume; }));
        putUnsignedFirst(out, valuesOf(orders, [](const OrderTrade& o) { return o.time; }));
        putUnsignedFirst(out, valuesOf(orders, [](const OrderTrade& o) { return o.flag; }));
    }
    return out + packedUInt(count);
}

// The ten columns go out in the order of kRestoreIds, without the ids. With no records only the
// row count of 0 and the final count remain.
std::string restoreValue(const std::vector<Restore>& records, uint32_t count) {
    std::string out = packedUInt(static_cast<uint32_t>(records.size()));
    if (!records.empty())
        for (int c = 0; c < 10; ++c)
            putUnsignedFirst(out, restoreField(records, c));
    return out + packedUInt(count);
}

// Counts real calendar days: 20231231 to 20240101 is 1, where subtracting the numbers would give
// 8870. The result is negative when `to` is the earlier date, so callers that pack it unsigned
// need dates in order.
int64_t daysBetween(int32_t from, int32_t to) { return (dayOf(to) - dayOf(from)).count(); }

}  // namespace testkit::quote
