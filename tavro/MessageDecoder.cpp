#include "tavro/MessageDecoder.h"

#include "tavro/Decoders.h"
#include "tavro/ServiceRecords.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace tavro {
namespace {

bool isPacketType(int32_t type) {
    switch (type) {
        case 3:
        case 5:
        case 6:
        case 17:
        case 18:
        case 21:
        case 24:
        case 25:
        case 33:
        case 64:
            return true;
        default:
            return false;
    }
}

// Inflated bytes, grown by doubling without clearing.
struct InflateBuffer {
    uint8_t* data = nullptr;
    size_t size = 0;
    ~InflateBuffer() { std::free(data); }
    bool grow(size_t n) {
        void* p = std::realloc(data, n);
        if (!p)
            return false;
        data = static_cast<uint8_t*>(p);
        size = n;
        return true;
    }
};

// Inflates a zlib stream into at most kMaxInflatedSize bytes; false for a
// bad or truncated stream or one that inflates beyond the limit.
bool inflateBody(const uint8_t* src, size_t n, InflateBuffer& out, size_t& produced) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    size_t start = n * 4;
    if (start < 256)
        start = 256;
    if (start > kMaxInflatedSize)
        start = kMaxInflatedSize;
    produced = 0;
    int rc = Z_OK;
    if (!out.grow(start)) {
        inflateEnd(&z);
        return false;
    }
    z.next_in = const_cast<Bytef*>(src);
    z.avail_in = static_cast<uInt>(n);
    while (true) {
        if (produced == out.size) {
            if (out.size >= kMaxInflatedSize) {
                rc = Z_BUF_ERROR;  // beyond the limit
                break;
            }
            size_t want = out.size * 2 > kMaxInflatedSize ? kMaxInflatedSize : out.size * 2;
            if (!out.grow(want)) {
                rc = Z_MEM_ERROR;
                break;
            }
        }
        z.next_out = out.data + produced;
        z.avail_out = static_cast<uInt>(out.size - produced);
        rc = inflate(&z, Z_NO_FLUSH);
        produced = out.size - z.avail_out;
        if (rc == Z_STREAM_END)
            break;
        if (rc != Z_OK && !(rc == Z_BUF_ERROR && z.avail_out == 0))
            break;
        if (z.avail_in == 0 && z.avail_out != 0) {
            rc = Z_DATA_ERROR;  // the stream ends before its end marker
            break;
        }
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

void* decodeBody(int32_t type, CFrameReader& r, size_t bodyEnd, DecodeStatus& status) {
    switch (type) {
        case 3:
            return DecodeDailyBars(r).release();
        case 5:
            return DecodeMinuteBars(r).release();
        case 6:
            return DecodeSecuritySnapshot(r).release();
        case 9:
            return DecodeSectorTop8(r).release();
        case 17:
            return DecodeIntradaySnapshot(r).release();
        case 18:
            return DecodeTicks(r).release();
        case 21:
            return DecodeHistoryReply(r).release();
        case 24:
        case 25:
            return DecodeSubscribedQuotes(r).release();
        case 26:
            return DecodeWatchList(r).release();
        case 33:
            return DecodeQuoteReply(r).release();
        case 34:
            return DecodeRankList(r).release();
        case 40:
            return DecodeRankPage(r).release();
        case 46:
            return DecodeRangedRankList(r).release();
        case 48: {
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
        case 57:
            return DecodeFileMessage(r).release();
        case 58:
            return nullptr;
        case 59:
            return DecodePingReply(r).release();
        case 61:
            return DecodeCodeNotice(r).release();
        case 64:
            return DecodeQuotePush(r).release();
        case 80:
            return DecodeLoginReply(r).release();
        default:
            status = DecodeStatus::unknownType;
            return nullptr;
    }
}

void* decodeFrame(const uint8_t* frame, size_t size, int32_t* type, uint32_t* requestId, DecodeStatus& status,
                  bool allowCompressed) {
    status = DecodeStatus::bad;
    if (!frame || size == 0)
        return nullptr;
    PackedLength len = DecodePackedUInt(frame, size);
    if (len.size > 5 || len.value == 0)
        return nullptr;
    const size_t bodyEnd = static_cast<size_t>(len.size) + len.value;
    if (bodyEnd + 1 > size)
        return nullptr;  // the frame says it is longer than what arrived
    CFrameReader r(frame, bodyEnd, static_cast<size_t>(len.size));
    int32_t t = static_cast<int32_t>(ReadPackedUInt(r));
    if (r.failed)
        return nullptr;
    if (type)
        *type = t;
    if (t == 54) {
        // One level of compression only: an inner frame of type 54 is refused.
        if (!allowCompressed)
            return nullptr;
        InflateBuffer inner;
        size_t innerSize = 0;
        if (!inflateBody(r.data + r.position, bodyEnd - r.position, inner, innerSize))
            return nullptr;
        int32_t innerType = 54;
        uint32_t innerId = 0;
        void* obj = decodeFrame(inner.data, innerSize, &innerType, &innerId, status, false);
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
    if (r.failed) {
        FreeDecoded(obj, t);
        return nullptr;
    }
    uint32_t id = 0;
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

void FreeDecoded(void* object, int32_t type) {
    if (!object)
        return;
    if (isPacketType(type)) {
        delete static_cast<CDecodedPacket*>(object);
        return;
    }
    switch (type) {
        case 9:
            delete static_cast<CSectorTop8*>(object);
            break;
        case 26:
            delete static_cast<CSymbolArray*>(object);
            break;
        case 34:
            delete static_cast<CRankList*>(object);
            break;
        case 40:
            delete static_cast<CRankPage*>(object);
            break;
        case 46:
            delete static_cast<CRangedRankList*>(object);
            break;
        case 48:
            std::free(object);
            break;
        case 57:
            delete static_cast<CFileMessage*>(object);
            break;
        case 59:
            delete static_cast<CPingReply*>(object);
            break;
        case 61:
            delete static_cast<CCodeNotice*>(object);
            break;
        case 80:
            delete static_cast<CLoginReply*>(object);
            break;
        default:
            break;
    }
}

void* BuildHostSummary(void* object, int32_t type, uint32_t requestId) {
    if (!object)
        return nullptr;
    auto* p = static_cast<CDecodedPacket*>(object);
    switch (type) {
        case 3:
        case 5:
        case 17:
        case 18:
        case 21: {
            auto a = std::make_unique<HisDataDescArray>();
            a->requestId = requestId;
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
                    d.start = static_cast<int32_t>(q->stamp);
                    d.end = 0;
                    d.param3 = static_cast<int32_t>(q->side);
                    d.param4 = static_cast<int32_t>(q->imageStatus);
                    uint32_t levels = q->levelCount < 10 ? q->levelCount : 10;
                    d.idCount = static_cast<int32_t>(levels);
                    for (uint32_t l = 0; l < levels; ++l)
                        d.ids[l] = static_cast<uint16_t>(static_cast<int64_t>(q->levels[l].price * 100));
                }
            } else {
                return nullptr;
            }
            return a.release();
        }
        case 6: {
            if (!p->tables.first)
                return nullptr;
            auto a = std::make_unique<HisDataDescArray>();
            if (!a->SetCount(1))
                return nullptr;
            a->requestId = requestId;
            fillDesc(a->records[0], *p->tables.first);
            a->records[0].kind = 6;
            return a.release();
        }
        case 24:
        case 25:
        case 33:
        case 64: {
            auto a = std::make_unique<CSymbolArray>();
            if (!a->SetCount(p->valueLists.count))
                return nullptr;
            a->requestId = requestId;
            int32_t i = 0;
            for (CValueList* l = p->valueLists.first; l && i < a->count; l = l->next, ++i) {
                SymbolRecord& s = a->records[i];
                std::memcpy(s.code, l->code, sizeof l->code);
                s.code[sizeof l->code - 1] = 0;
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
    switch (type) {
        case 3:
        case 5:
        case 6:
        case 17:
        case 18:
        case 21:
            delete static_cast<HisDataDescArray*>(summary);
            break;
        case 24:
        case 25:
        case 33:
        case 64:
            delete static_cast<CSymbolArray*>(summary);
            break;
        default:
            break;
    }
}

}  // namespace tavro
