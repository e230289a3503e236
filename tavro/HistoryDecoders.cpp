// History and bar table messages (types 3, 5 and 21).
#include "tavro/CodeRules.h"
#include "tavro/Decoders.h"
#include "tavro/SecurityCode.h"
#include "tavro/Support.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tavro {
namespace {

// Checks the row count against the frame, then makes the typed columns.
bool makeColumns(CDataTable& t, const std::vector<int32_t>& ids, uint32_t rows, CFrameReader& r) {
    // Compared while still unsigned: a count of 2^31 or more would turn negative in the cast below
    // and slip under a signed limit.
    if (rows > static_cast<uint32_t>(kMaxTableRows) || !r.canHold(rows)) {
        r.fail();
        return false;
    }
    if (!SetTableColumns(t, ids.data(), static_cast<int32_t>(ids.size()), static_cast<int32_t>(rows))) {
        r.fail();
        return false;
    }
    return true;
}

const int32_t kQuad[4] = {1, 2, 3, 4};  // column indexes of 7, 6, 3, 5 behind column 0

// Reads the type-21 extra values into the table; true when an id is above 498.
bool readExtraValues(CDataTable* t, CFrameReader& r) {
    uint32_t n = ReadPackedUInt(r);
    // Three bytes per entry, because the id, the unit and the raw value each take at least one.
    if (!r.canHold(n, 3))
        return false;
    bool high = false;
    for (uint32_t i = 0; i < n && !r.failed; ++i) {
        uint32_t id = ReadPackedUInt(r);
        int unit = static_cast<int>(ReadPackedUInt(r));
        int64_t raw = ReadPackedInt64(r);
        // High ids are appended like the others; the flag only tells DecodeHistoryReply to publish
        // the extra values as a value list too.
        if (id > 498)
            high = true;
        if (t) {
            CFieldValue v;
            SetFieldValue(v, id, raw, unit);
            if (!t->AppendExtraValue(v)) {
                r.fail();
                return high;
            }
        }
    }
    return high;
}

// Reads one side of a type-21 order queue: a fixed head, then the price levels, each with its own
// list of orders. Errors go through r.fail(), and the queue already belongs to the packet, so
// nothing is freed here.
void readHistoryOrderQueue(CL2OrderQueue& q, const char* code, CFrameReader& r) {
    CopyField(q.code, sizeof q.code, code);
    q.stamp = static_cast<uint32_t>(ReadPackedInt64(r));
    q.side = static_cast<uint32_t>(ReadPackedInt64(r));
    int64_t image = ReadPackedInt64(r);
    q.imageStatus = static_cast<uint32_t>(image);
    // Three numbers are read and dropped to keep the reader in step; levels has loops of the same
    // kind further down.
    ReadPackedUInt(r);
    ReadPackedUInt(r);
    ReadPackedUInt(r);
    int64_t levels = ReadPackedInt64(r);
    // Stored before the checks below, so it can differ from the number of levels really read. Code
    // that walks the levels has to bound it, as BuildHostSummary does with 10.
    q.levelCount = static_cast<uint32_t>(levels);
    // Levels follow only when the image value is 1; with another value the queue keeps just its
    // head.
    if (levels <= 0 || image != 1)
        return;
    if (levels > CL2OrderQueue::kLevels) {
        r.fail();  // room for ten levels only
        return;
    }
    for (int64_t l = 0; l < levels && !r.failed; ++l) {
        CL2PriceLevel& level = q.levels[l];
        // The wire price is in thousandths: 12345 becomes 12.345.
        level.price = static_cast<double>(ReadPackedInt64(r)) * 0.001;
        level.levelValue = static_cast<int32_t>(ReadPackedInt64(r));
        uint32_t n = ReadPackedUInt(r);
        ReadPackedUInt(r);
        ReadPackedUInt(r);
        ReadPackedUInt(r);
        if (n == 0)
            continue;
        // Each order takes at least one byte, so this bounds the allocation by the bytes left in
        // the frame.
        if (!r.canHold(n))
            return;
        // The level takes over this array. calloc zeroes the members that the loop does not fill,
        // and orderCount is set only once the memory exists.
        level.orders = static_cast<L2Order*>(std::calloc(n, sizeof(L2Order)));
        if (!level.orders) {
            r.fail();
            return;
        }
        level.orderCount = static_cast<int32_t>(n);
        for (uint32_t k = 0; k < n; ++k) {
            int64_t v = ReadPackedInt64(r);
            // The first number is stored as it is and the later ones are multiplied by 100: 7, 3,
            // 5 gives 7, 300, 500.
            level.orders[k].main = static_cast<int32_t>(k == 0 ? v : v * 100);
        }
    }
}

// Reads one column: a head of id, coding and unit, then the cells in the form the coding selects.
// The table must already have its header and its cells, because the unit depends on t.code and the
// readers write straight into t.columns.
void readHistoryColumn(CDataTable& t, int32_t c, int32_t rows, CFrameReader& r) {
    uint32_t id = ReadPackedUInt(r);
    uint32_t coding = ReadPackedUInt(r);
    int unit = static_cast<int>(ReadPackedUInt(r));
    t.fieldIds[c] = static_cast<uint16_t>(id);
    uint16_t type = GetFieldType(static_cast<uint16_t>(id));
    switch (coding) {
        case 0:
        case 3:
            t.fieldTypes[c] = type;
            // The code can change the unit that came on the wire, so this has to run before either
            // price or integer reader uses it.
            unit = AdjustFuturesUnit(t.code, id, unit);
            if (type == fvDouble)
                ReadSignedPriceColumn(t, c, rows, unit, r);
            else if (type == fvInt64)
                ReadScaledInt64Column(t, c, rows, unit, r);
            break;
        case 2:
            // The coding wins over GetFieldType here: date cells are 64-bit integers whatever the
            // id says.
            t.fieldTypes[c] = fvInt64;
            ReadDateColumn(t, c, rows, r);
            break;
        case 4:
        case 7:
            t.fieldTypes[c] = fvText;
            if (!r.canHold(static_cast<uint64_t>(rows)))
                return;
            for (int32_t i = 0; i < rows && !r.failed; ++i) {
                if (coding == 4) {
                    t.columns[c][i].text = ReadTextUtf8(r);
                } else {
                    // Text that ReadStringTo cannot deliver into this buffer fails the whole
                    // frame.
                    char raw[256];
                    if (!ReadStringTo(r, raw, sizeof raw)) {
                        r.fail();
                        return;
                    }
                    // Expansion works on the text as it came from the wire, so the conversion to
                    // UTF-8 has to come second.
                    std::string expanded = ExpandDividendText(raw);
                    t.columns[c][i].text = WireTextToUtf8(expanded.data(), expanded.size());
                }
            }
            break;
        default:
            t.fieldTypes[c] = type;  // no data: the cells stay 0
            break;
    }
}

}  // namespace

PacketUPtr DecodeDailyBars(CFrameReader& r) {
    auto p = std::make_unique<CDecodedPacket>();
    char code[kCodeFieldSize] = {};
    ReadCode(code, r);
    std::string type = GetSecurityTypeName(code);
    auto t = std::make_unique<CDataTable>();
    int unit = static_cast<int>(ReadPackedUInt(r));
    int32_t p4 = 1, p3 = 1;
    // The packed pair is on the wire only when unit is not 0; otherwise both values stay 1. The
    // low four bits give p4 and the next three p3, so 37 (binary 010 0101) gives p4 = 5 and p3 =
    // 2.
    if (unit != 0) {
        uint32_t x = ReadPackedUInt(r);
        p4 = static_cast<int32_t>(x & 15);
        p3 = static_cast<int32_t>((x >> 4) & 7);
    }
    t->SetHeader(code, 2, 10, 0, 0, p4, p3);
    uint32_t n = ReadPackedUInt(r);
    // No rows means a packet without a table. When the reader has failed, the packet returned here
    // is freed by decodeFrame, so the decoders can leave early without cleaning up.
    if (n == 0 || r.failed)
        return p;
    // A huge n may wrap in this cast, but rows is first used after makeColumns has checked n.
    const int32_t rows = static_cast<int32_t>(n);
    if (OneOf(type, {"open_fund", "XT", "xt"})) {
        if (!makeColumns(*t, {1, 230}, n, r))
            return p;
        ReadDateColumn(*t, 0, rows, r);
        ReadPriceColumn(*t, 1, rows, unit, r);
        p->AppendTable(t.release());
        return p;
    }
    bool futures = OneOf(type, {"futures", "oversea_futures"});
    // This order fixes the column indexes used below: the date at 0, the four prices at 1 to 4
    // (kQuad), 8 at 5, 59 at 6, and for futures 74 at 7 and 76 at 8.
    std::vector<int32_t> ids = {1, 7, 6, 3, 5, 8, 59};
    if (futures) {
        ids.push_back(74);
        ids.push_back(76);
    }
    if (!makeColumns(*t, ids, n, r))
        return p;
    // The units of columns 8 and 59 are not on the wire; they follow from the security type and,
    // in places, from the code itself.
    int unit8 = 0, unit59 = 13;
    if (futures) {
        unit59 = std::strstr(code, ".BCE") ? 0 : 14;
    } else if (type == "HK") {
        unit59 = 14;
    } else if (OneOf(type, {"O", "A", "N", "L", "SG", "TW", "HI"})) {
        unit59 = 13;
    } else {
        // Types not named above keep 13 for column 59. For column 8 they use 12, except that a
        // code with "SGE" in it uses 3, or 0 when it also contains "AG".
        unit8 = std::strstr(code, "SGE") ? (ContainsUpper(code, "AG") ? 0 : 3) : 12;
    }
    // Each reader goes on where the one before stopped, so these calls must stay in wire order.
    ReadDateColumn(*t, 0, rows, r);
    ReadPriceQuadColumns(*t, kQuad, rows, unit, r);
    ReadScaledInt64Column(*t, 5, rows, unit8, r);
    ReadScaledInt64Column(*t, 6, rows, unit59, r);
    if (futures) {
        ReadPriceColumn(*t, 7, rows, unit, r);
        ReadInt64Column(*t, 8, rows, r);
    }
    p->AppendTable(t.release());
    return p;
}

PacketUPtr DecodeMinuteBars(CFrameReader& r) {
    auto p = std::make_unique<CDecodedPacket>();
    char code[kCodeFieldSize] = {};
    ReadCode(code, r);
    uint32_t pc = ReadPackedUInt(r);
    std::string type = GetSecurityTypeName(code);
    int unit = static_cast<int>(ReadPackedUInt(r));
    uint32_t n = ReadPackedUInt(r);
    if (n == 0 || r.failed)
        return p;
    const int32_t rows = static_cast<int32_t>(n);
    // Unlike the daily bars, oversea_futures does not get the two extra columns here.
    bool futures = type == "futures";
    std::vector<int32_t> ids = {1, 2, 7, 6, 3, 5, 8, 59};
    if (futures) {
        ids.push_back(74);
        ids.push_back(76);
    }
    auto t = std::make_unique<CDataTable>();
    if (!makeColumns(*t, ids, n, r))
        return p;
    static const int32_t quad[4] = {2, 3, 4, 5};
    // One call fills columns 0 and 1, which is why the price quad starts at 2.
    ReadDateTimeColumns(*t, 0, 1, rows, r);
    ReadPriceQuadColumns(*t, quad, rows, unit, r);
    ReadScaledInt64Column(*t, 6, rows, futures || type == "SGE" ? 2 : 0, r);
    ReadScaledInt64Column(*t, 7, rows, futures ? 1 : 0, r);
    if (futures) {
        ReadPriceColumn(*t, 8, rows, unit, r);
        ReadInt64Column(*t, 9, rows, r);
    }
    // Values 0 to 4 map to periods 2 to 6 and everything above to 7: pc 3 gives 5, pc 9 gives 7.
    int32_t period = pc <= 4 ? static_cast<int32_t>(pc) + 2 : 7;
    // Only the header is set here: the columns stay.
    CopyField(t->code, sizeof t->code, code);
    t->kind = 2;
    t->period = period;
    t->param4 = 1;
    t->param3 = 1;
    p->AppendTable(t.release());
    return p;
}

// Reads the head, then takes one of three forms: no rows (a table with only a header and extra
// values), kind 11 (two order queues), or a table whose columns describe themselves.
PacketUPtr DecodeHistoryReply(CFrameReader& r) {
    auto p = std::make_unique<CDecodedPacket>();
    uint32_t f = ReadPackedUInt(r);
    char code[kCodeFieldSize] = {};
    ReadCode(code, r);
    if (!code[0])
        return p;
    int32_t kind = static_cast<int32_t>(ReadPackedUInt(r));
    int32_t a = static_cast<int32_t>(ReadPackedUInt(r));
    int32_t b = static_cast<int32_t>(ReadPackedUInt(r));
    int32_t c = 0, d = 0;
    // Only form 2 carries this second pair. It is not stored in the table and matters only for the
    // test at the end.
    if (f == 2) {
        c = static_cast<int32_t>(ReadPackedUInt(r));
        d = static_cast<int32_t>(ReadPackedUInt(r));
    }
    uint32_t rows = ReadPackedUInt(r);
    uint32_t u = ReadPackedUInt(r);
    uint32_t columns = ReadPackedUInt(r);
    if (r.failed)
        return p;
    int32_t period = u <= 1 ? 10 : u <= 3 ? 2 : u == 4 ? 1 : 0;
    // Widened so that b - 1 cannot overflow when b is the smallest 32-bit value. For kind 2, b = 0
    // to 3 gives periods 10 to 13, and b = 4 gives 2.
    const int64_t wideB = b;
    if (kind == 2)
        period = static_cast<int32_t>(wideB < 4 ? wideB + 10 : wideB - 2);
    else if (kind == 4)
        period = static_cast<int32_t>(wideB - 1);

    CDataTable* table = nullptr;
    if (rows == 0) {
        table = p->AddTables(1);
        if (!table) {
            r.fail();
            return p;
        }
        table->SetHeader(code, kind, period, a, b, 0, 0);
        readExtraValues(table, r);
    } else if (kind == 11) {
        CL2OrderQueue* q = p->AddL2OrderQueues(2);
        for (int i = 0; i < 2 && q && !r.failed; ++i, q = q->next)
            readHistoryOrderQueue(*q, code, r);
        // One more number follows the two queues; reading it leaves the reader at the trailer that
        // decodeFrame looks at next.
        ReadPackedUInt(r);
        return p;
    } else {
        // Every cell of a column takes at least one byte on the wire, so a
        // table may not announce more cells than the frame has bytes left.
        if (columns > static_cast<uint32_t>(kMaxTableFields) || !r.canHold(columns, 3) ||
            rows > static_cast<uint32_t>(kMaxTableRows) || !r.canHold(uint64_t(rows) * columns)) {
            r.fail();
            return p;
        }
        auto t = std::make_unique<CDataTable>();
        // The header comes before the columns because readHistoryColumn uses the table's code to
        // adjust units.
        t->SetHeader(code, kind, period, a, b, 0, 0);
        if (!t->Allocate(static_cast<int32_t>(columns), static_cast<int32_t>(rows))) {
            r.fail();
            return p;
        }
        for (int32_t col = 0; col < static_cast<int32_t>(columns) && !r.failed; ++col)
            readHistoryColumn(*t, col, static_cast<int32_t>(rows), r);
        // The packet owns the table from here on; table is only a borrowed pointer for the steps
        // below.
        table = t.release();
        p->AppendTable(table);
        // One id above 498 is enough to copy all the extra values, not just the high ones, into a
        // value list under the same code.
        if (readExtraValues(table, r) && !r.failed) {
            CValueList* list = p->AddValueLists(1);
            if (list) {
                list->SetCode(code);
                if (table->extraCount > 0 && list->Allocate(table->extraCount))
                    for (int32_t i = 0; i < table->extraCount; ++i)
                        list->values[i].Copy(table->extraValues[i]);
            }
        }
    }
    // A kind 3 reply with all four numbers 0, or kind 10 with a and b 0, gets an extra value with
    // id 103. It is added after the copy above, so the value list does not contain it.
    if (table && ((kind == 3 && a == 0 && b == 0 && c == 0 && d == 0) || (kind == 10 && a == 0 && b == 0))) {
        CFieldValue v;
        SetFieldValue(v, 103, kind == 3 ? 2100301 : 2101001, 0);
        if (!table->AppendExtraValue(v))
            r.fail();
    }
    return p;
}

}  // namespace tavro
