// Quote value-list messages and the tables embedded in their values.
#include "tavro/CodeRules.h"
#include "tavro/Decoders.h"
#include "tavro/SecurityCode.h"
#include "tavro/Support.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tavro {
namespace {

// Each value needs at least a field id and one value byte.
constexpr uint64_t kMinValueBytes = 2;
// Each security needs at least a code (two bytes) and a value count.
constexpr uint64_t kMinSecurityBytes = 3;

// What the value rules need of one security.
struct Security {
    char code[kCodeFieldSize] = {};
    CodeScale scale;
    bool hk = false;

    // Reads the code; false for an empty or malformed code.
    bool read(CFrameReader& r) {
        code[0] = 0;
        if (!ReadCode(code, r) || !code[0])
            return false;
        if (std::strcmp(code, scale.code()) != 0)
            scale.Set(code);
        hk = scale.hk();
        return true;
    }
};

std::unique_ptr<CDataTable> newTable(const char* code, int32_t kind, int32_t period) {
    auto t = std::make_unique<CDataTable>();
    t->SetHeader(code, kind, period, 0, 0, 0, 0);
    return t;
}

// Checks a row count against the frame and the table limits, then makes the columns.
bool makeColumns(CDataTable& t, const int32_t* ids, int32_t count, uint32_t rows, CFrameReader& r) {
    if (!r.canHold(rows) || rows > static_cast<uint32_t>(kMaxTableRows)) {
        r.fail();
        return false;
    }
    if (!SetTableColumns(t, ids, count, static_cast<int32_t>(rows))) {
        r.fail();
        return false;
    }
    return true;
}

// Fields 89, 90 and 93 carry a table, then a count (and for 90 a value)
// that the list keeps as extra values behind the announced ones.
void readCountedField(CDecodedPacket& p, CValueList& list, int32_t index, const char* code, uint32_t id,
                      CFrameReader& r) {
    uint32_t count = 0;
    int64_t value90 = 0;
    CDataTable* t = DecodeCountedTable(list.values[index], code, id, r, &count, &value90);
    p.AppendTable(t);
    int32_t ids[2];
    int32_t types[2];
    int32_t n = 0;
    if (id == 89)
        ids[n++] = 328;
    else if (id == 90) {
        ids[n++] = 327;
        ids[n++] = 350;
    } else
        ids[n++] = 329;
    for (int32_t i = 0; i < n; ++i)
        types[i] = GetFieldType(static_cast<uint32_t>(ids[i]));
    int32_t first = list.count;
    if (!list.AppendFields(ids, types, n)) {
        r.fail();
        return;
    }
    SetFieldValue(list.values[first], static_cast<uint32_t>(ids[0]), count, 0);
    if (id == 90)
        SetFieldValue(list.values[first + 1], 350, value90, 0);
}

// One value of a type-64 message.
void readPushValue(CDecodedPacket& p, CValueList& list, int32_t i, const Security& s, uint32_t id, CFrameReader& r) {
    CFieldValue& v = list.values[i];
    switch (id) {
        case 2:
        case 127: {
            int64_t raw = s.scale.timeAsNumber() ? int64_t(ReadPackedUInt(r)) : ReadPackedTime(r);
            StoreScaledValue(v, s.scale, id, raw);
            return;
        }
        case 8:
        case 9:
        case 10:
        case 59:
        case 78:
        case 80:
        case 81:
        case 82:
            StoreScaledValue(v, s.scale, id, ReadPackedInt64(r));
            return;
        case 57:
        case 58:
            if (s.hk) {
                p.AppendTable(DecodeBrokerList(v, s.code, id, r));
                return;
            }
            break;
        case 89:
        case 90:
        case 93:
            readCountedField(p, list, i, s.code, id, r);
            return;
        case 91: {
            CL2OrderQueue* q = DecodeOrderQueue(v, s.code, r);
            p.AppendL2OrderQueue(q);
            return;
        }
        case 150:
            p.AppendTable(DecodeDividendTable(v, s.code, r));
            return;
        case 153:
            ReadDividendTextValue(v, id, r);
            return;
        case 155:
            ReadSignalRecords(p, r);
            StoreScaledValue(list.values[i], s.scale, id, 0);
            return;
        default:
            break;
    }
    if (GetFieldType(id) == fvText)
        ReadTextValue(list, i, id, r);
    else if (id <= 128)
        StoreScaledValue(v, s.scale, id, ReadPackedUInt(r));
    else
        StoreScaledValue(v, s.scale, id, ReadPackedInt64(r));
}

// One value of a type-24/25 message.
void readSubscribedValue(CDecodedPacket& p, CValueList& list, int32_t i, const Security& s, uint32_t id,
                         CFrameReader& r) {
    CFieldValue& v = list.values[i];
    switch (id) {
        case 57:
        case 58:
            if (s.hk) {
                p.AppendTable(DecodeBrokerList(v, s.code, id, r));
                return;
            }
            break;
        case 150:
            p.AppendTable(DecodeDividendTable(v, s.code, r));
            return;
        case 152:
        case 156: {
            CDataTable* t = DecodeDatedValueTable(v, s.code, id, r);
            if (t && t->code[0])
                p.AppendTable(t);
            else
                delete t;
            return;
        }
        case 153:
            ReadDividendTextValue(v, id, r);
            return;
        case 155:
            ReadSignalRecords(p, r);
            return;
        default:
            break;
    }
    if (GetFieldType(id) == fvText)
        ReadTextValue(list, i, id, r);
    else
        StoreScaledValue(v, s.scale, id, ReadPackedInt64(r));
}

// One value of a type-6 snapshot's lists (and a type-33 reply's, which
// has no tables).
void readSnapshotValue(CDecodedPacket& p, CValueList& list, int32_t i, const Security& s, uint32_t id,
                       CFrameReader& r) {
    CFieldValue& v = list.values[i];
    if ((id == 57 || id == 58) && s.hk) {
        p.AppendTable(DecodeBrokerList(v, s.code, id, r));
        return;
    }
    if (id == 150) {
        p.AppendTable(DecodeDividendTable(v, s.code, r));
        return;
    }
    if (GetFieldType(id) == fvText)
        ReadTextValue(list, i, id, r);
    else
        StoreScaledValue(v, s.scale, id, ReadPackedInt64(r));
}

using ValueRule = void (*)(CDecodedPacket&, CValueList&, int32_t, const Security&, uint32_t, CFrameReader&);

void readQuoteReplyValue(CDecodedPacket&, CValueList& list, int32_t i, const Security& s, uint32_t id,
                         CFrameReader& r) {
    if (GetFieldType(id) == fvText)
        ReadTextValue(list, i, id, r);
    else
        StoreScaledValue(list.values[i], s.scale, id, ReadPackedInt64(r));
}

// n securities of (code, m, m x (id, value)). Returns false at an empty code.
bool readLists(CDecodedPacket& p, uint32_t n, ValueRule rule, CFrameReader& r) {
    if (!r.canHold(n, kMinSecurityBytes))
        return false;
    Security s;
    CValueList* list = p.AddValueLists(static_cast<int32_t>(n));
    for (uint32_t k = 0; k < n && list; ++k, list = list->next) {
        if (!s.read(r))
            return false;
        list->SetCode(s.code);
        uint32_t m = ReadPackedUInt(r);
        if (!r.canHold(m, kMinValueBytes) || !list->Allocate(static_cast<int32_t>(m))) {
            r.fail();
            return false;
        }
        int32_t announced = static_cast<int32_t>(m);
        for (int32_t i = 0; i < announced && !r.failed; ++i) {
            uint32_t id = ReadPackedUInt(r);
            list->values[i].InitFromId(static_cast<uint16_t>(id));
            rule(p, *list, i, s, id, r);
        }
        if (r.failed)
            return false;
    }
    return true;
}

}  // namespace

// --- Embedded tables ---------------------------------------------------------

CDataTable* DecodeBrokerList(CFieldValue& value, const char* code, uint32_t fieldId, CFrameReader& r) {
    uint32_t n = ReadPackedUInt(r);
    SetFieldValue(value, fieldId, n, 0);
    if (n == 0 || r.failed)
        return nullptr;
    auto t = newTable(code, 4, fieldId == 57 ? 1 : 0);
    int32_t id = static_cast<int32_t>(fieldId);
    if (!makeColumns(*t, &id, 1, n, r))
        return nullptr;
    ReadUIntColumn(*t, 0, static_cast<int32_t>(n), r);
    return t.release();
}

CDataTable* DecodeDividendTable(CFieldValue& value, const char* code, CFrameReader& r) {
    uint32_t n = ReadPackedUInt(r);
    SetFieldValue(value, 150, n, 0);
    if (n == 0 || r.failed)
        return nullptr;
    auto t = newTable(code, 8, 0);
    static const int32_t ids[3] = {1, 150, 153};
    if (!r.canHold(n, 3) || !makeColumns(*t, ids, 3, n, r))
        return nullptr;
    for (uint32_t i = 0; i < n && !r.failed; ++i) {
        uint32_t a = ReadPackedUInt(r);
        uint32_t b = ReadPackedUInt(r);
        char* text = ReadStringNew(r);
        t->columns[0][i].i64 = AddDaysToDate(19900101, a);
        t->columns[1][i].d = static_cast<double>(b) * 0.00001;
        if (text) {
            std::string expanded = ExpandDividendText(text);
            t->columns[2][i].text = WireTextToUtf8(expanded.data(), expanded.size());
        }
        std::free(text);
    }
    return t.release();
}

CDataTable* DecodeDatedValueTable(CFieldValue& value, const char* code, uint32_t fieldId, CFrameReader& r) {
    uint32_t n = ReadPackedUInt(r);
    SetFieldValue(value, fieldId, n, 0);
    if (n == 0 || r.failed)
        return nullptr;
    auto t = newTable(code, 6, 0);
    static const int32_t ids[2] = {1, 152};
    if (!makeColumns(*t, ids, 2, n, r))
        return nullptr;
    if (fieldId == 152)
        ReadPackedDateColumn(*t, 0, static_cast<int32_t>(n), r);
    else
        ReadDateColumn(*t, 0, static_cast<int32_t>(n), r);
    ReadScaledInt64Column(*t, 1, static_cast<int32_t>(n), 0, r);
    return t.release();
}

CDataTable* DecodeCountedTable(CFieldValue& value, const char* code, uint32_t fieldId, CFrameReader& r, uint32_t* count,
                               int64_t* value90) {
    static const int32_t ids89[10] = {342, 334, 332, 333, 335, 336, 337, 338, 339, 348};
    static const int32_t ids90[5] = {330, 102, 331, 332, 333};
    static const int32_t ids93[6] = {331, 330, 332, 333, 102, 345};
    const int32_t* ids = fieldId == 89 ? ids89 : fieldId == 90 ? ids90 : ids93;
    int32_t cols = fieldId == 89 ? 10 : fieldId == 90 ? 5 : 6;
    auto t = newTable(code, fieldId == 89 ? 12 : fieldId == 90 ? 10 : 13, fieldId == 89 ? 0 : 1);
    uint32_t n = ReadPackedUInt(r);
    if (n > 0) {
        if (!makeColumns(*t, ids, cols, n, r))
            return nullptr;
        for (int32_t c = 0; c < cols; ++c) {
            if (ids[c] == 332)
                ReadPriceColumn(*t, c, static_cast<int32_t>(n), 3, r);
            else
                ReadInt64Column(*t, c, static_cast<int32_t>(n), r);
        }
    }
    *count = ReadPackedUInt(r);
    if (fieldId == 90)
        *value90 = ReadPackedInt64(r);
    // The field's own value holds the count, in the field's own type.
    value.Free();
    value.id = static_cast<uint16_t>(fieldId);
    value.type = GetFieldType(fieldId);
    if (value.type == fvDouble)
        value.value.d = static_cast<double>(*count);
    else
        value.value.i64 = *count;
    return t.release();
}

CL2OrderQueue* DecodeOrderQueue(CFieldValue& value, const char* code, CFrameReader& r) {
    auto q = std::make_unique<CL2OrderQueue>();
    CopyField(q->code, sizeof q->code, code);
    q->stamp = ReadPackedUInt(r);
    q->side = ReadPackedUInt(r);
    q->imageStatus = ReadPackedUInt(r);
    q->levelCount = ReadPackedUInt(r);
    SetFieldValue(value, 91, 91, 0);
    if (q->imageStatus != 1 && q->imageStatus != 2)
        return q.release();
    if (q->levelCount > static_cast<uint32_t>(CL2OrderQueue::kLevels)) {
        r.fail();  // room for ten levels only
        return nullptr;
    }
    for (uint32_t l = 0; l < q->levelCount && !r.failed; ++l) {
        CL2PriceLevel& level = q->levels[l];
        if (q->imageStatus == 2)
            level.orderCoding = static_cast<int32_t>(ReadPackedUInt(r));
        level.price = ReadPackedUInt(r) * 0.001;
        level.levelValue = static_cast<int32_t>(ReadPackedUInt(r));
        uint32_t n = ReadPackedUInt(r);
        if (n == 0)
            continue;
        if (!r.canHold(n))
            return nullptr;
        level.orders = static_cast<L2Order*>(std::calloc(n, sizeof(L2Order)));
        if (!level.orders) {
            r.fail();
            return nullptr;
        }
        level.orderCount = static_cast<int32_t>(n);
        if (q->imageStatus == 1) {
            for (uint32_t k = 0; k < n; ++k)
                level.orders[k].main = static_cast<int32_t>(ReadPackedUInt(r));
            continue;
        }
        switch (level.orderCoding) {
            case 1:
            case 3: {
                int64_t run = ReadPackedUInt(r);
                for (uint32_t k = 0; k < n; ++k) {
                    if (k > 0)
                        run = static_cast<int64_t>(static_cast<uint64_t>(run) +
                                                   static_cast<uint64_t>(ReadPackedInt64(r)));
                    (level.orderCoding == 1 ? level.orders[k].main : level.orders[k].second) =
                        static_cast<int32_t>(run);
                }
                break;
            }
            case 2:
                for (uint32_t k = 0; k < n; ++k) {
                    L2Order& o = level.orders[k];
                    o.kind = static_cast<int32_t>(ReadPackedUInt(r));
                    if (o.kind == 1)
                        o.main = static_cast<int32_t>(ReadPackedUInt(r));
                    else if (o.kind == 3)
                        o.second = static_cast<int32_t>(ReadPackedUInt(r));
                    else if (o.kind == 2) {
                        o.second = static_cast<int32_t>(ReadPackedUInt(r));
                        o.main = static_cast<int32_t>(ReadPackedUInt(r));
                    }
                }
                break;
            default:
                break;  // orders stay zero
        }
    }
    return q.release();
}

void ReadSignalRecords(CDecodedPacket& p, CFrameReader& r) {
    uint32_t n = ReadPackedUInt(r);
    if (n == 0 || !r.canHold(n, 7))
        return;
    SignalRecord* rec = p.AddSignalRecords(static_cast<int32_t>(n));
    for (uint32_t k = 0; k < n && rec && !r.failed; ++k, rec = rec->next) {
        rec->eventType = ReadPackedUInt(r);
        rec->eventId = ReadPackedUInt(r);
        rec->eventDate = ReadPackedUInt(r);
        rec->eventTime = ReadPackedUInt(r);
        if (!ReadStringTo(r, rec->code, sizeof rec->code)) {
            r.fail();  // a code longer than its field is refused
            return;
        }
        uint32_t m = ReadPackedUInt(r);
        if (!r.canHold(m, 2))
            return;
        if (m > 0) {
            rec->values = static_cast<SignalValue*>(std::calloc(m, sizeof(SignalValue)));
            if (!rec->values) {
                r.fail();
                return;
            }
            rec->fieldCount = static_cast<int32_t>(m);
        }
        int decimals = GetCodeDecimals(rec->code);
        for (uint32_t i = 0; i < m; ++i) {
            uint32_t id = ReadPackedUInt(r);
            int64_t raw = ReadPackedInt64(r);
            rec->values[i].id = static_cast<int32_t>(id);
            rec->values[i].value = ScaleDouble(raw, GetFieldDecimals(decimals, id));
        }
        uint32_t len = ReadPackedUInt(r);
        if (len > r.remaining()) {
            r.fail();
            return;
        }
        // The comment holds 39 bytes of code page 936; a longer one is cut.
        WireTextToField(reinterpret_cast<const char*>(r.data + r.position), len, rec->comment, sizeof rec->comment, 40);
        r.position += len;
    }
}

void ReadDividendTextValue(CFieldValue& value, uint32_t fieldId, CFrameReader& r) {
    char raw[256];
    bool whole = ReadStringTo(r, raw, sizeof raw);
    if (!whole) {
        r.fail();  // at most 255 bytes
        return;
    }
    std::string expanded = ExpandDividendText(raw);
    value.Free();
    value.id = static_cast<uint16_t>(fieldId);
    value.type = fvText;
    value.value.text = WireTextToUtf8(expanded.data(), expanded.size());
}

// --- Messages ----------------------------------------------------------------

PacketUPtr DecodeQuoteReply(CFrameReader& r) {
    auto p = std::make_unique<CDecodedPacket>();
    uint32_t n = ReadPackedUInt(r);
    if (!readLists(*p, n, readQuoteReplyValue, r))
        p->Clear();
    return p;
}

PacketUPtr DecodeQuotePush(CFrameReader& r) {
    auto p = std::make_unique<CDecodedPacket>();
    uint32_t n = ReadPackedUInt(r);
    if (n == 0) {
        p->SetStatus(static_cast<int32_t>(ReadPackedUInt(r)));
        return p;
    }
    if (!readLists(*p, n, readPushValue, r))
        p->Clear();
    return p;
}

PacketUPtr DecodeSubscribedQuotes(CFrameReader& r) {
    auto p = std::make_unique<CDecodedPacket>();
    uint32_t k = ReadPackedUInt(r);
    if (k == 0 || k >= 250)
        return p;
    if (!r.canHold(k))
        return nullptr;
    int32_t ids[249];
    for (uint32_t i = 0; i < k; ++i)
        ids[i] = static_cast<int32_t>(ReadPackedUInt(r));
    uint32_t n = ReadPackedUInt(r);
    const uint32_t maskBytes = (k + 7) / 8;
    if (n == 0 || r.failed || !r.canHold(n, 2 + maskBytes + 1))
        return nullptr;
    Security s;
    int32_t selected[249];
    CValueList* list = p->AddValueLists(static_cast<int32_t>(n));
    for (uint32_t j = 0; j < n && list; ++j, list = list->next) {
        if (!s.read(r))
            return nullptr;
        list->SetCode(s.code);
        uint8_t mask[32];
        ReadBytes(r, mask, maskBytes);
        int32_t sel = SelectByBitmask(ids, static_cast<int32_t>(k), mask, selected);
        uint32_t b = ReadPackedUInt(r);
        // More values than the mask selects would have no field ids.
        if (b > static_cast<uint32_t>(sel) || !r.canHold(b) || !list->Allocate(static_cast<int32_t>(b))) {
            r.fail();
            return nullptr;
        }
        for (int32_t i = 0; i < static_cast<int32_t>(b) && !r.failed; ++i) {
            uint32_t id = static_cast<uint32_t>(selected[i]);
            // Each value starts as zero with its id and type.
            list->values[i].InitFromId(static_cast<uint16_t>(id));
            readSubscribedValue(*p, *list, i, s, id, r);
        }
        if (r.failed)
            return nullptr;
    }
    return p;
}

PacketUPtr DecodeSecuritySnapshot(CFrameReader& r) {
    auto p = std::make_unique<CDecodedPacket>();
    uint32_t f = ReadPackedUInt(r);
    if (f == 0)
        return p;
    char code[kCodeFieldSize] = {};
    ReadCode(code, r);
    uint32_t s = ReadPackedUInt(r);
    uint32_t b = ReadPackedUInt(r);
    uint32_t c = ReadPackedUInt(r);
    if (b != 1 || c != 6)
        return p;
    uint32_t n = ReadPackedUInt(r);
    if (n == 0) {
        p->SetStatus(static_cast<int32_t>(ReadPackedUInt(r)));
    } else if (!readLists(*p, n, readSnapshotValue, r)) {
        return p;  // an empty code stops here, keeping what was read
    }
    ReadPackedUInt(r);
    ReadPackedUInt(r);
    PacketUPtr intraday = DecodeIntradaySnapshot(r);
    if (intraday)
        p->Merge(intraday.release());
    if (p->tables.first)
        p->tables.first->start = static_cast<int32_t>(s);
    return p;
}

}  // namespace tavro
