/*
 * Turns one wire frame into a decoded object and builds the short summary of it that the host
 * receives. DecodeFrame checks the length prefix, reads the type, inflates a compressed body if
 * there is one, hands the body to the decoder for its type and then reads the request id behind
 * it. Objects travel as void pointers, so the type that DecodeFrame reports must go with them: the
 * free and summary functions choose their casts by it. IsPacketType and IsTableType hold the
 * groups that these casts rely on.
 */
#include "tavro/MessageDecoder.h"

#include "tavro/Decoders.h"
#include "tavro/ServiceRecords.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <limits>

namespace tavro {
namespace {

// An inner frame inflated from a type-54 body, in a buffer of its exact size.
struct InflatedFrame {
    uint8_t* data = nullptr;
    size_t size = 0;
    // The buffer goes when decodeFrame returns, while the decoded object lives on, so a decoder
    // must copy what it keeps.
    ~InflatedFrame() { std::free(data); }
};

// Inflates a type-54 body straight into the buffer the inner frame is decoded
// from: the frame's first bytes (its length prefix) give its size, so the
// buffer is made once at that size and the rest inflates into place, with
// no regrowth and no copy. Bytes the stream holds beyond the frame are
// inflated and dropped: the whole stream must still be sound and inflate to
// at most kMaxInflatedSize bytes. False on any failure.
bool inflateFrame(const uint8_t* src, size_t n, InflatedFrame& out) {
    z_stream z{};
    // avail_in is a uInt, so a longer input would be cut short without notice. The guard below is
    // made only after inflateInit succeeded, and so inflateEnd never sees an unprepared stream.
    if (n > std::numeric_limits<uInt>::max() || inflateInit(&z) != Z_OK)
        return false;
    struct End {
        z_stream& z;
        ~End() { inflateEnd(&z); }
    } end{z};
    z.next_in = const_cast<Bytef*>(src);
    z.avail_in = static_cast<uInt>(n);

    // Five bytes cover the longest length prefix accepted here; a very short stream may deliver
    // fewer, which is why got is counted.
    uint8_t head[5];
    z.next_out = head;
    z.avail_out = sizeof head;
    int rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END)
        return false;
    const size_t got = sizeof head - z.avail_out;
    const PackedLength prefix = DecodePackedUInt(head, got);
    if (prefix.size > 5 || prefix.value == 0)
        return false;
    // Prefix, body and the one byte after the body that decodeFrame asks for: a one-byte prefix
    // holding 20 gives 22. The sum is 64 bits wide so that a large length cannot wrap below the
    // limit.
    const uint64_t total = static_cast<uint64_t>(prefix.size) + prefix.value + 1;
    if (total > kMaxInflatedSize)
        return false;
    out.size = static_cast<size_t>(total);
    out.data = static_cast<uint8_t*>(std::malloc(out.size));
    if (!out.data)
        return false;
    // A tiny frame can be shorter than the head: with a total of 3 and five bytes inflated, three
    // are kept and two dropped.
    const size_t kept = got < out.size ? got : out.size;
    std::memcpy(out.data, head, kept);
    if (kept < out.size) {
        if (rc == Z_STREAM_END)
            return false;  // the stream ends inside the frame
        z.next_out = out.data + kept;
        z.avail_out = static_cast<uInt>(out.size - kept);
        rc = inflate(&z, Z_FINISH);
        // A full buffer is the real test. If the stream goes on behind the frame, inflate stops
        // for lack of room and does not report the end, so Z_OK and Z_BUF_ERROR are accepted
        // below.
        if (z.avail_out != 0)
            return false;  // short, or a broken stream
        if (rc != Z_STREAM_END && rc != Z_BUF_ERROR && rc != Z_OK)
            return false;
    }
    // Anything beyond the frame: checked, counted and dropped.
    uint8_t scratch[4096];
    // Runs until zlib reports the end of the stream, which it does only after its checksum
    // matched. If the frame used up the stream exactly, the loop is skipped.
    while (rc != Z_STREAM_END) {
        // Tested before each block, so a stream that expands without end is stopped at most one
        // scratch buffer past the limit.
        if (z.total_out > kMaxInflatedSize)
            return false;
        z.next_out = scratch;
        z.avail_out = sizeof scratch;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            return false;  // the stream ends before its end marker
        if (rc != Z_OK && rc != Z_STREAM_END)
            return false;
    }
    return z.total_out <= kMaxInflatedSize;
}

// Runs the decoder for the type and gives up ownership of the result to the caller. Bad data is
// reported through r.failed; status changes only for a type without a decoder.
void* decodeBody(int32_t type, CFrameReader& r, size_t bodyEnd, DecodeStatus& status) {
    switch (type) {
        case kTypeDailyBars:
            return DecodeDailyBars(r).release();
        case kTypeMinuteBars:
            return DecodeMinuteBars(r).release();
        case kTypeSnapshot:
            return DecodeSecuritySnapshot(r).release();
        case kTypeSectorTop8:
            return DecodeSectorTop8(r).release();
        case kTypeIntraday:
            return DecodeIntradaySnapshot(r).release();
        case kTypeTicks:
            return DecodeTicks(r).release();
        case kTypeHistory:
            return DecodeHistoryReply(r).release();
        case kTypeSubscribedQuotes:
        case kTypeResubscribedQuotes:
            return DecodeSubscribedQuotes(r).release();
        case kTypeWatchList:
            return DecodeWatchList(r).release();
        case kTypeQuoteReply:
            return DecodeQuoteReply(r).release();
        case kTypeRankList:
            return DecodeRankList(r).release();
        case kTypeRankPage:
            return DecodeRankPage(r).release();
        case kTypeRangedRankList:
            return DecodeRangedRankList(r).release();
        case kTypeText: {
            // The text takes the whole rest of the body, so no request id is left to read and it
            // comes out as 0. The memory is from malloc, and FreeDecoded has to release it with
            // free.
            size_t n = bodyEnd - r.position;
            char* text = static_cast<char*>(std::malloc(n + 1));
            if (!text) {
                r.fail();
                return nullptr;
            }
            std::memcpy(text, r.data + r.position, n);
            text[n] = 0;
            r.position = bodyEnd;
            return text;
        }
        case kTypeFilePush:
            return DecodeFileMessage(r).release();
        case kTypeHeartbeatReply:
            // No object, yet the status stays ok: a null result alone does not mean failure.
            return nullptr;
        case kTypePing:
            return DecodePingReply(r).release();
        case kTypeResponse:
            return DecodeCodeNotice(r).release();
        case kTypeQuotePush:
            return DecodeQuotePush(r).release();
        case kTypeLogin:
            return DecodeLoginReply(r).release();
        default:
            status = DecodeStatus::unknownType;
            return nullptr;
    }
}

void* decodeFrame(const uint8_t* frame, size_t size, int32_t* type, uint32_t* requestId, DecodeStatus& status,
                  bool allowCompressed) {
    // Bad until proven otherwise: each early return below reports failure without setting the
    // status again.
    status = DecodeStatus::bad;
    if (!frame || size == 0)
        return nullptr;
    PackedLength len = DecodePackedUInt(frame, size);
    if (len.size > 5 || len.value == 0)
        return nullptr;
    // The frame needs one more byte behind the body: a one-byte prefix holding 20 puts bodyEnd at
    // 21, so at least 22 bytes must be there. The reader is bounded by bodyEnd and never sees that
    // last byte.
    const size_t bodyEnd = static_cast<size_t>(len.size) + len.value;
    if (bodyEnd + 1 > size)
        return nullptr;  // the frame says it is longer than what arrived
    CFrameReader r(frame, bodyEnd, static_cast<size_t>(len.size));
    int32_t t = static_cast<int32_t>(ReadPackedUInt(r));
    if (r.failed)
        return nullptr;
    // Reported before the body is decoded, so the caller learns the type of a bad frame too. For a
    // compressed frame it is replaced by the inner type once that has decoded.
    if (type)
        *type = t;
    if (t == kTypeCompressed) {
        // One level of compression only: an inner frame of type 54 is refused.
        if (!allowCompressed)
            return nullptr;
        InflatedFrame inner;
        if (!inflateFrame(r.data + r.position, bodyEnd - r.position, inner))
            return nullptr;
        int32_t innerType = kTypeCompressed;
        uint32_t innerId = 0;
        // The inner call writes the status directly, so an unknown inner type reaches the caller
        // as such. Type and request id come from the inner frame, not from the outer one.
        void* obj = decodeFrame(inner.data, inner.size, &innerType, &innerId, status, false);
        if (status == DecodeStatus::bad) {
            FreeDecoded(obj, innerType);
            return nullptr;
        }
        if (type)
            *type = innerType;
        if (requestId)
            *requestId = innerId;
        return obj;
    }
    DecodeStatus s = DecodeStatus::ok;
    void* obj = decodeBody(t, r, bodyEnd, s);
    // Decoders may return a half-filled object after a failure; it is freed here and never handed
    // out.
    if (r.failed) {
        FreeDecoded(obj, t);
        return nullptr;
    }
    uint32_t id = 0;
    // The trailer is a marker byte and four bytes of id, lowest first: 2A 01 00 00 gives 298. With
    // the marker '~', or fewer than five bytes left, the id is 0.
    if (r.position + 5 <= bodyEnd) {
        const uint8_t* p = r.data + r.position;
        if (p[0] != '~')
            id = uint32_t(p[1]) | uint32_t(p[2]) << 8 | uint32_t(p[3]) << 16 | uint32_t(p[4]) << 24;
        r.position += 5;
    }
    if (requestId)
        *requestId = id;
    status = s;
    return obj;
}

void fillDesc(HisDataDesc& d, const CDataTable& t) {
    std::memcpy(d.code, t.code, sizeof d.code);
    d.code[sizeof d.code - 1] = 0;
    d.kind = static_cast<uint16_t>(t.kind);
    d.period = t.period;
    d.start = t.start;
    d.end = t.end;
    d.param3 = t.param3;
    d.param4 = t.param4;
    // The record has room for 32 ids; for a table with 40 columns the last eight are left out.
    d.idCount = t.fieldCount < 32 ? t.fieldCount : 32;
    for (int32_t i = 0; i < d.idCount; ++i)
        d.ids[i] = t.fieldIds[i];
}

}  // namespace

void* DecodeFrame(const uint8_t* frame, size_t size, int32_t* type, uint32_t* requestId, DecodeStatus* status) {
    DecodeStatus s;
    void* obj = decodeFrame(frame, size, type, requestId, s, true);
    if (status)
        *status = s;
    return obj;
}

// Needs the type that DecodeFrame reported, which for a compressed frame is the inner one. A
// different type would delete the object through the wrong class.
void FreeDecoded(void* object, int32_t type) {
    if (!object)
        return;
    if (IsPacketType(type)) {
        delete static_cast<CDecodedPacket*>(object);
        return;
    }
    switch (type) {
        case kTypeSectorTop8:
            delete static_cast<CSectorTop8*>(object);
            break;
        case kTypeWatchList:
            delete static_cast<CSymbolArray*>(object);
            break;
        case kTypeRankList:
            delete static_cast<CRankList*>(object);
            break;
        case kTypeRankPage:
            delete static_cast<CRankPage*>(object);
            break;
        case kTypeRangedRankList:
            delete static_cast<CRangedRankList*>(object);
            break;
        case kTypeText:
            // The only object made with malloc, so delete must not be used on it.
            std::free(object);
            break;
        case kTypeFilePush:
            delete static_cast<CFileMessage*>(object);
            break;
        case kTypePing:
            delete static_cast<CPingReply*>(object);
            break;
        case kTypeResponse:
            delete static_cast<CCodeNotice*>(object);
            break;
        case kTypeLogin:
            delete static_cast<CLoginReply*>(object);
            break;
        default:
            break;
    }
}

// Builds a new object that the caller releases with FreeHostSummary, and leaves the decoded one
// untouched. Null means that there is nothing to summarise or that memory ran out.
void* BuildHostSummary(void* object, int32_t type, uint32_t requestId) {
    if (!object)
        return nullptr;
    // Correct only for packet types; for the others p is not used and the switch returns null.
    auto* p = static_cast<CDecodedPacket*>(object);
    switch (type) {
        case kTypeDailyBars:
        case kTypeMinuteBars:
        case kTypeIntraday:
        case kTypeTicks:
        case kTypeHistory: {
            auto a = std::make_unique<HisDataDescArray>();
            a->requestId = requestId;
            // Tables come first: the order queues are described only when the packet holds no
            // table.
            if (p->tables.count > 0) {
                if (!a->SetCount(p->tables.count))
                    return nullptr;
                int32_t i = 0;
                for (CDataTable* t = p->tables.first; t && i < a->count; t = t->next)
                    fillDesc(a->records[i++], *t);
            } else if (p->queues.count > 0) {
                if (!a->SetCount(p->queues.count))
                    return nullptr;
                int32_t i = 0;
                for (CL2OrderQueue* q = p->queues.first; q && i < a->count; q = q->next) {
                    HisDataDesc& d = a->records[i++];
                    std::memcpy(d.code, q->code, sizeof d.code);
                    d.code[sizeof d.code - 1] = 0;
                    d.kind = 11;
                    // Queues have no range or parameters, so these members are reused: start holds
                    // the stamp, param3 the side and param4 the image status.
                    d.start = static_cast<int32_t>(q->stamp);
                    d.end = 0;
                    d.param3 = static_cast<int32_t>(q->side);
                    d.param4 = static_cast<int32_t>(q->imageStatus);
                    // levelCount is taken from the wire as it came, so it is limited to the ten
                    // levels the queue has.
                    uint32_t levels = q->levelCount < 10 ? q->levelCount : 10;
                    d.idCount = static_cast<int32_t>(levels);
                    // The id slots carry prices here, multiplied by 100 and cut to 16 bits: 12.5
                    // becomes 1250.
                    for (uint32_t l = 0; l < levels; ++l)
                        d.ids[l] = static_cast<uint16_t>(static_cast<int64_t>(q->levels[l].price * 100));
                }
            } else {
                return nullptr;
            }
            return a.release();
        }
        case kTypeSnapshot: {
            if (!p->tables.first)
                return nullptr;
            auto a = std::make_unique<HisDataDescArray>();
            if (!a->SetCount(1))
                return nullptr;
            a->requestId = requestId;
            fillDesc(a->records[0], *p->tables.first);
            // The host gets kind 6 for a snapshot, whatever kind the table itself has.
            a->records[0].kind = 6;
            return a.release();
        }
        case kTypeSubscribedQuotes:
        case kTypeResubscribedQuotes:
        case kTypeQuoteReply:
        case kTypeQuotePush: {
            auto a = std::make_unique<CSymbolArray>();
            if (!a->SetCount(p->valueLists.count))
                return nullptr;
            a->requestId = requestId;
            int32_t i = 0;
            for (CValueList* l = p->valueLists.first; l && i < a->count; l = l->next, ++i) {
                SymbolRecord& s = a->records[i];
                std::memcpy(s.code, l->code, sizeof l->code);
                s.code[sizeof l->code - 1] = 0;
                // SetIds gets no source and only makes room; the ids are copied afterwards. If it
                // fails, the record keeps its code and the summary is still returned.
                if (l->count > 0 && s.SetIds(nullptr, l->count))
                    for (int32_t k = 0; k < l->count; ++k)
                        s.ids[k] = l->values[k].id;
            }
            return a.release();
        }
        default:
            return nullptr;
    }
}

void FreeHostSummary(void* summary, int32_t type) {
    if (!summary)
        return;
    // The table test must come first. IsPacketType is true for table types as well, so in the
    // other order a HisDataDescArray would be deleted as a CSymbolArray.
    if (IsTableType(type))
        delete static_cast<HisDataDescArray*>(summary);
    else if (IsPacketType(type))
        delete static_cast<CSymbolArray*>(summary);
}

// True for the types whose decoded object is a CDecodedPacket. A new type that decodes to one has
// to be added here or in IsTableType, or FreeDecoded will not release it.
bool IsPacketType(int32_t type) {
    switch (type) {
        case kTypeSubscribedQuotes:
        case kTypeResubscribedQuotes:
        case kTypeQuoteReply:
        case kTypeQuotePush:
            return true;
        default:
            return IsTableType(type);
    }
}

// The types that BuildHostSummary describes with a HisDataDescArray; the two lists must stay the
// same, since FreeHostSummary picks its cast from this one.
bool IsTableType(int32_t type) {
    switch (type) {
        case kTypeDailyBars:
        case kTypeMinuteBars:
        case kTypeSnapshot:
        case kTypeIntraday:
        case kTypeTicks:
        case kTypeHistory:
            return true;
        default:
            return false;
    }
}

}  // namespace tavro
