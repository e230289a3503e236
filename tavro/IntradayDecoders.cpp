// Intraday and tick table messages (types 17 and 18); the message names no
// field ids: the security type of the code fixes the tables and columns.
#include "tavro/IntradayDecoders.h"
#include "tavro/CodeRules.h"
#include "tavro/Decoders.h"
#include "tavro/SecurityCode.h"
#include "tavro/Support.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace tavro {
namespace {

// How a column is coded on the wire; readColumns picks the reader from it. dateTime is the one
// value that fills two table columns.
enum class Col { time, dateTime, price, integer, bits, int64, int64Values };

// One wire column: its field id, its reader and the unit, which only the price and integer readers
// use.
struct ColSpec {
    int32_t id;
    Col reader;
    int unit;
};

// What readHead learns from the code, shared by the table builders: d is the result of
// GetCodeDecimals and serves as the price unit.
struct Ctx {
    char code[kCodeFieldSize] = {};
    std::string type;
    int d = 0;
};

// Makes an empty table with the header and columns that cols describes, or marks the frame as
// failed and returns null. The cells must then be read in the same order as cols.
std::unique_ptr<CDataTable> makeTable(const Ctx& c, int32_t kind, int32_t period, std::initializer_list<ColSpec> cols,
                                      uint32_t n, CFrameReader& r) {
    auto t = std::make_unique<CDataTable>();
    t->SetHeader(c.code, kind, period, 0, 0, 0, 0);
    // Checked before the columns are made, so the row count cannot ask for more memory than the
    // frame could account for.
    if (n > static_cast<uint32_t>(kMaxTableRows) || !r.canHold(n)) {
        r.fail();
        return nullptr;
    }
    std::vector<int32_t> ids;
    for (const auto& s : cols) {
        ids.push_back(s.id);
        // A dateTime entry stands for two columns: its own id and then id 2. The list {DT(), P(d),
        // I(8, 0)} thus makes columns 1, 2, 3, 8.
        if (s.reader == Col::dateTime)
            ids.push_back(2);
    }
    if (!SetTableColumns(*t, ids.data(), static_cast<int32_t>(ids.size()), static_cast<int32_t>(n))) {
        r.fail();
        return nullptr;
    }
    return t;
}

// Fills the columns in wire order. cols must be the list that makeTable was given, because the
// column index is derived from it again here.
void readColumns(CDataTable& t, std::initializer_list<ColSpec> cols, int32_t rows, CFrameReader& r) {
    int32_t c = 0;
    for (const auto& s : cols) {
        switch (s.reader) {
            case Col::time:
                ReadTimeColumn(t, c, rows, r);
                break;
            case Col::dateTime:
                ReadDateTimeColumns(t, c, c + 1, rows, r);
                // Skips the second column of the pair, so after a leading dateTime the next entry
                // lands in column 2.
                ++c;
                break;
            case Col::price:
                ReadPriceColumn(t, c, rows, s.unit, r);
                break;
            case Col::integer:
                ReadScaledInt64Column(t, c, rows, s.unit, r);
                break;
            case Col::bits:
                ReadBitColumn(t, c, rows, r);
                break;
            case Col::int64:
                ReadInt64Column(t, c, rows, r);
                break;
            case Col::int64Values:
                ReadInt64ValuesColumn(t, c, rows, r);
                break;
        }
        ++c;
    }
}

// A minute table: appended even without rows.
void minuteTable(CDecodedPacket& p, const Ctx& c, std::initializer_list<ColSpec> cols, CFrameReader& r) {
    uint32_t n = ReadPackedUInt(r);
    // Kind 1 is what extraColumn79 searches for later, so this table has to be appended before
    // that call.
    auto t = makeTable(c, 1, 2, cols, n, r);
    if (!t)
        return;
    readColumns(*t, cols, static_cast<int32_t>(n), r);
    p.AppendTable(t.release());
}

// A tick table: none without rows.
void tickTable(CDecodedPacket& p, const Ctx& c, int32_t period, std::initializer_list<ColSpec> cols, CFrameReader& r) {
    uint32_t n = ReadPackedUInt(r);
    if (n == 0)
        return;
    auto t = makeTable(c, 3, period, cols, n, r);
    if (!t)
        return;
    readColumns(*t, cols, static_cast<int32_t>(n), r);
    p.AppendTable(t.release());
}

// Has its own reading sequence instead of tickTable because two numbers sit between the bit column
// and the last one. The price unit is passed in, since bonds do not use c.d in the intraday
// message.
void bondTick(CDecodedPacket& p, const Ctx& c, int u, int32_t period, CFrameReader& r) {
    uint32_t n = ReadPackedUInt(r);
    if (n == 0)
        return;
    auto cols = {ColSpec{2, Col::time, 0}, ColSpec{3, Col::price, u}, ColSpec{8, Col::integer, 0},
                 ColSpec{56, Col::bits, 0}, ColSpec{92, Col::int64, 0}};
    auto t = makeTable(c, 3, period, cols, n, r);
    if (!t)
        return;
    int32_t rows = static_cast<int32_t>(n);
    ReadTimeColumn(*t, 0, rows, r);
    ReadPriceColumn(*t, 1, rows, u, r);
    ReadScaledInt64Column(*t, 2, rows, 0, r);
    ReadBitColumn(*t, 3, rows, r);
    // Read and dropped; without these two calls the last column would start two numbers too early.
    ReadPackedUInt(r);
    ReadPackedUInt(r);
    ReadInt64Column(*t, 4, rows, r);
    p.AppendTable(t.release());
}

// Reads the tick table of stocks and funds, and also of bonds in DecodeTicks. The table belongs to
// the packet from the start, so the error paths only mark the frame as failed.
void stockTick(CDecodedPacket& p, const Ctx& c, int32_t period, CFrameReader& r) {
    // Added before it is read, so it stays (without columns) when n is 0.
    CDataTable* t = p.AddTables(1);
    if (!t) {
        r.fail();
        return;
    }
    t->SetHeader(c.code, 3, period, 0, 0, 0, 0);
    uint32_t n = ReadPackedUInt(r);
    if (n == 0)
        return;
    if (n > static_cast<uint32_t>(kMaxTableRows) || !r.canHold(n)) {
        r.fail();
        return;
    }
    static const int32_t ids[5] = {2, 3, 8, 56, 92};
    if (!SetTableColumns(*t, ids, 5, static_cast<int32_t>(n))) {
        r.fail();
        return;
    }
    int32_t rows = static_cast<int32_t>(n);
    ReadTimeColumn(*t, 0, rows, r);
    ReadPriceColumn(*t, 1, rows, c.d, r);
    ReadScaledInt64Column(*t, 2, rows, 0, r);
    ReadBitColumn(*t, 3, rows, r);
    uint32_t pv = ReadPackedUInt(r);
    ReadPackedUInt(r);  // q: not used
    // Column 92 is on the wire only when pv is not 0; otherwise its cells stay as SetTableColumns
    // made them. The value pv itself goes into a value list as field 71.
    if (pv > 0) {
        ReadInt64Column(*t, 4, rows, r);
        CValueList* list = p.AddValueLists(1);
        if (list && list->Allocate(1)) {
            list->SetCode(c.code);
            list->values[0].id = 71;
            list->values[0].type = fvInt64;
            list->values[0].value.i64 = pv;
        }
    }
}

// Like indexTick, except that column 59 comes with its own count. With n = 5 and m = 3 the first
// three rows are read and the last two keep their initial cells.
void indexTickOwnCount(CDecodedPacket& p, const Ctx& c, CFrameReader& r) {
    uint32_t n = ReadPackedUInt(r);
    if (n == 0)
        return;
    auto cols = {ColSpec{2, Col::time, 0}, ColSpec{3, Col::price, c.d}, ColSpec{8, Col::integer, 0},
                 ColSpec{59, Col::integer, 0}};
    auto t = makeTable(c, 3, 0, cols, n, r);
    if (!t)
        return;
    int32_t rows = static_cast<int32_t>(n);
    ReadTimeColumn(*t, 0, rows, r);
    ReadPriceColumn(*t, 1, rows, c.d, r);
    ReadScaledInt64Column(*t, 2, rows, 0, r);
    uint32_t m = ReadPackedUInt(r);
    if (m > n) {
        r.fail();  // more values than the table has rows
        return;
    }
    ReadScaledInt64Column(*t, 3, static_cast<int32_t>(m), 0, r);
    p.AppendTable(t.release());
}

// Adds column 79 to the minute table that was read earlier in the same message. The values come
// after the tick table on the wire, so they cannot be part of the minute table's own column list.
void extraColumn79(CDecodedPacket& p, const Ctx& c, CFrameReader& r) {
    // One step above the price unit, the same as the d + 1 that stocks use for column 79 inside
    // their minute table.
    int u = c.d + 1;
    uint32_t m = ReadPackedUInt(r);
    if (m == 0)
        return;
    CDataTable* minute = nullptr;
    for (CDataTable* t = p.tables.first; t; t = t->next)
        if (t->kind == 1) {
            minute = t;
            break;
        }
    if (!minute) {
        // Nowhere to put them: read past the values so the trailer stays in step.
        if (!r.canHold(m))
            return;
        // The skipped values have the form of a price column: the first is read as unsigned and
        // the other m - 1 as signed.
        ReadPackedUInt(r);
        for (uint32_t i = 1; i < m; ++i)
            ReadPackedInt64(r);
        return;
    }
    // Fewer values than rows are accepted; the rows past m are simply not written.
    if (m > static_cast<uint32_t>(minute->rowCount)) {
        r.fail();  // more values than the minute table has rows
        return;
    }
    int32_t id = 79, type = fvDouble;
    if (!minute->AddColumns(1, &id, &type)) {
        r.fail();
        return;
    }
    // AddColumns puts the new column last, so its index is the new field count minus one.
    ReadPriceColumn(*minute, minute->fieldCount - 1, static_cast<int32_t>(m), u, r);
}

// Returns false when the flag is 0 or the code is empty; the caller then hands back a packet
// without tables. The type and decimals come from the code, so it must be read first.
bool readHead(Ctx& c, CFrameReader& r) {
    uint32_t flag = ReadPackedUInt(r);
    if (flag == 0)
        return false;
    ReadCode(c.code, r);
    if (!c.code[0])
        return false;
    c.type = GetSecurityTypeName(c.code);
    c.d = GetCodeDecimals(c.code);
    return true;
}

ColSpec T() { return {2, Col::time, 0}; }
// Names only id 1; makeTable adds id 2 for the second half.
ColSpec DT() { return {1, Col::dateTime, 0}; }
ColSpec P(int u) { return {3, Col::price, u}; }
ColSpec I(int32_t id, int u) { return {id, Col::integer, u}; }

void marketTick(CDecodedPacket& p, const Ctx& c, int32_t period, CFrameReader& r) {
    tickTable(p, c, period, {T(), P(c.d), I(8, 0), {56, Col::bits, 0}}, r);
}
void indexTick(CDecodedPacket& p, const Ctx& c, int32_t period, CFrameReader& r) {
    tickTable(p, c, period, {T(), P(c.d), I(8, 0), I(59, 0)}, r);
}
void futuresTick(CDecodedPacket& p, const Ctx& c, int32_t period, CFrameReader& r) {
    // Column 8 uses unit 2 for futures, where the stock and index tables use 0. Column 78 has a
    // reader of its own, so it cannot go through I().
    tickTable(p, c, period, {T(), P(c.d), I(8, 2), {78, Col::int64Values, 0}, {56, Col::bits, 0}}, r);
}
void currencyTick(CDecodedPacket& p, const Ctx& c, int32_t period, CFrameReader& r) {
    tickTable(p, c, period, {DT(), P(c.d), I(8, c.type == "SGE" ? 2 : 0)}, r);
}

}  // namespace

// Picks the tables by security type and reads them in wire order: minute table, tick table and,
// for some types, column 79. A type found in no branch gives an empty packet.
PacketUPtr DecodeIntradaySnapshot(CFrameReader& r) {
    auto p = std::make_unique<CDecodedPacket>();
    Ctx c;
    if (!readHead(c, r))
        return p;
    const std::string& t = c.type;
    const int d = c.d;
    if (OneOf(t, {"bond_sh", "bond_sz"})) {
        // Bond prices take their unit from this test, not from the decimals in c.d, and both
        // tables must use the same one.
        int u = IsBondRateCode(c.code) ? 4 : 3;
        minuteTable(*p, c, {T(), P(u), I(8, 0), I(59, 0)}, r);
        bondTick(*p, c, u, 0, r);
    } else if (OneOf(t, {"HK", "TW", "O", "A", "N", "L", "SG"})) {
        minuteTable(*p, c, {T(), P(d), I(8, 0)}, r);
        marketTick(*p, c, 0, r);
        extraColumn79(*p, c, r);
    } else if (OneOf(t, {"index_sh", "index_sz"})) {
        minuteTable(*p, c, {T(), P(d), I(8, 0), I(59, 0)}, r);
        indexTickOwnCount(*p, c, r);
    } else if (OneOf(t, {"HI", "ZL", "CSI", "GI"})) {
        minuteTable(*p, c, {T(), P(d), I(8, 0), I(59, 0)}, r);
        // Codes containing ".HI" send ticks without column 8, so only time, price and 59 are read.
        if (std::strstr(c.code, ".HI"))
            tickTable(*p, c, 0, {T(), P(d), I(59, 0)}, r);
        else
            indexTick(*p, c, 0, r);
    } else if (OneOf(t, {"stock_a", "warrant", "stock_b", "close_fund", "bond_r"}) ||
               (OneOf(t, {"etf", "lof"}) && !IsEtfValueCode(c.code))) {
        minuteTable(*p, c, {T(), P(d), I(8, 0), {79, Col::price, d + 1}}, r);
        stockTick(*p, c, 0, r);
    } else if (OneOf(t, {"etf", "lof"})) {
        minuteTable(*p, c, {T(), P(d)}, r);
    } else if (t == "futures") {
        minuteTable(*p, c, {T(), P(d), I(8, 2)}, r);
        futuresTick(*p, c, 0, r);
        extraColumn79(*p, c, r);
    } else if (OneOf(t, {"fx", "FX", "ex", "EX", "fx_ons", "SGE"})) {
        minuteTable(*p, c, {DT(), P(d), I(8, t == "SGE" ? 2 : 0)}, r);
        currencyTick(*p, c, 0, r);
    } else if (t == "oversea_futures") {
        // Both tables carry date and time, unlike those of domestic futures, and there is no
        // column 79 at the end.
        minuteTable(*p, c, {DT(), P(d), I(8, 0)}, r);
        tickTable(*p, c, 0, {DT(), P(d), I(8, 0)}, r);
    }
    return p;
}

// Reads a single tick table with period 1, where the intraday message uses 0. The types are
// grouped differently there, so a change to one chain does not carry over to the other.
PacketUPtr DecodeTicks(CFrameReader& r) {
    auto p = std::make_unique<CDecodedPacket>();
    Ctx c;
    if (!readHead(c, r))
        return p;
    const std::string& t = c.type;
    // Bonds go through stockTick here and so use c.d as the price unit, not the 3 or 4 of the
    // intraday message.
    if (OneOf(t, {"bond_sh", "bond_sz", "stock_a", "warrant", "stock_b", "close_fund", "bond_r", "etf", "lof"}))
        stockTick(*p, c, 1, r);
    else if (OneOf(t, {"HK", "SG", "TW", "O", "A", "N", "L"}))
        marketTick(*p, c, 1, r);
    else if (OneOf(t, {"index_sh", "index_sz"}))
        indexTick(*p, c, 1, r);
    else if (OneOf(t, {"futures", "oversea_futures"}))
        futuresTick(*p, c, 1, r);
    else if (OneOf(t, {"fx", "FX", "sge", "SGE"}))
        currencyTick(*p, c, 1, r);
    return p;
}

// Gives the column layout of a stored series. The lists differ in places from the tables decoded
// above, in order and in ids, so match columns by id and not by position. The period counts only
// for kind 2.
std::vector<int32_t> GetSeriesFieldIds(std::string_view code, int32_t kind, int32_t period) {
    const std::string t = GetSecurityTypeName(code);
    switch (kind) {
        case 1:
            if (OneOf(t, {"index_sh", "index_sz", "ZL", "CSI", "GI", "HI"}))
                return {2, 3, 8, 59};
            if (t == "futures")
                return {2, 3, 79, 8, 76};
            if (OneOf(t, {"bond_sh", "bond_sz", "stock_a", "stock_b", "HK", "TW", "warrant", "close_fund", "bond_r",
                          "etf", "lof"}))
                return {2, 3, 8, 79};
            if (OneOf(t, {"SG", "O", "A", "N", "L"}))
                return {2, 3, 8};
            if (OneOf(t, {"SGE", "oversea_futures"}))
                return {1, 2, 3, 8};
            if (OneOf(t, {"fx_ons", "FX", "EX"}))
                return {1, 2, 3};
            // An unknown type gives an empty list for kinds 1 and 3, whereas kinds 2 and 5 fall
            // back to a general one.
            return {};
        case 2:
            // Periods below 10 have a time column (2) behind the date. DecodeDailyBars marks its
            // tables with period 10 and has the date alone.
            if (period < 10)
                return t == "futures" ? std::vector<int32_t>{1, 2, 5, 6, 7, 3, 8, 59, 74, 76}
                                      : std::vector<int32_t>{1, 2, 5, 6, 7, 3, 8, 59};
            if (OneOf(t, {"futures", "oversea_futures"}))
                return {1, 5, 6, 7, 3, 8, 59, 74, 76};
            if (t == "fx_ons")
                return {1, 5, 6, 7, 3};
            return {1, 7, 6, 3, 5, 8, 59};
        // Ticks are stored with 10 where the decoded tick tables have 8, and index ticks with 9.
        case 3:
            if (OneOf(t, {"bond_sh", "bond_sz", "stock_a", "stock_b", "warrant", "close_fund", "bond_r", "etf", "lof"}))
                return {2, 3, 10, 56, 92};
            if (OneOf(t, {"HK", "TW", "SG", "O", "A", "N", "L"}))
                return {2, 3, 10, 56};
            if (OneOf(t, {"index_sh", "index_sz", "ZL", "CSI", "GI", "HI"}))
                return {2, 3, 9};
            if (t == "futures")
                return {2, 3, 10, 56, 78};
            if (t == "SGE")
                return {1, 2, 3, 10, 56};
            if (t == "oversea_futures")
                return {1, 2, 3, 10};
            if (OneOf(t, {"fx_ons", "FX", "EX"}))
                return {1, 2, 3};
            return {};
        // The same ids in the same order as the table DecodeMinuteBars makes.
        case 5:
            return t == "futures" ? std::vector<int32_t>{1, 2, 7, 6, 3, 5, 8, 59, 74, 76}
                                  : std::vector<int32_t>{1, 2, 7, 6, 3, 5, 8, 59};
        // From here on the list depends on the kind alone; neither the type nor the period is
        // looked at.
        case 10:
            return {330, 102, 331, 332, 333};
        case 12:
            return {342, 334, 332, 333, 335, 336, 337, 338, 339, 348};
        case 15:
            return {99, 349};
        case 16:
            return {1, 373};
        case 17:
            return {99, 359, 360, 361, 362};
        case 18:
            return {1, 379, 380, 381, 382};
        case 19:
            return {99, 363, 364, 365, 366, 367, 368, 369, 370};
        case 20:
            return {99, 340, 341};
        case 21:
            return {99, 188};
        case 22:
            return {99, 76};
        case 24:
            return {1, 377, 378};
        case 25:
            return {1, 376, 375};
        case 26:
            return {1, 205, 181};
        case 27:
            return {99, 214, 215};
        case 29:
            return {99, 388};
        case 30:
            return {1, 2, 156, 157, 130, 3, 81, 187, 387};
        case 40:
            return {99, 209};
        default:
            return {};
    }
}

}  // namespace tavro
