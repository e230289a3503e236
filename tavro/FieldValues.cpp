#include "tavro/FieldValues.h"

#include "tavro/CodeRules.h"
#include "tavro/DataArray.h"
#include "tavro/FraxelLoader.h"
#include "tavro/Support.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <unordered_map>

namespace tavro {
namespace {

TableCell* column(CDataTable& t, int32_t col) {
    return (col >= 0 && col < t.fieldCount && t.columns) ? t.columns[col] : nullptr;
}

// Rows fit the table and the frame holds at least `bytesPerRow` per row.
TableCell* columnFor(CDataTable& t, int32_t col, int32_t rows, CFrameReader& r, uint64_t bytesPerRow = 1) {
    TableCell* c = column(t, col);
    if (!c || rows <= 0)
        return nullptr;
    if (rows > t.rowCount) {
        r.fail();
        return nullptr;
    }
    if (!r.canHold(static_cast<uint64_t>(rows), bytesPerRow))
        return nullptr;
    return c;
}

// Running sums of deltas wrap like the 64-bit registers they came from;
// garbage deltas must not overflow a signed sum.
inline int64_t wrapAdd(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

}  // namespace

namespace {

// The rules of a code depend on the code alone, and a feed repeats its
// codes: what was worked out is kept process-wide under a lock, and each
// thread keeps its recent codes in front of that without one. Entries are
// never removed (past the limit further codes are worked out each time), so
// the threads' pointers to them stay good. No thread_local here has a
// destructor: one would keep the library mapped for as long as its dispatch
// thread lives, so unloading it could never stop that thread.
struct CodeRules {
    std::string typeName;
    int decimals = 0;
    uint8_t futures = 0;
    bool hk = false;
    bool timeAsNumber = false;
};

struct CodeRulesCache {
    // Looked up by the code as it stands in the frame, without a copy.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::mutex mutex;
    std::unordered_map<std::string, CodeRules, Hash, std::equal_to<>> entries;
};

CodeRulesCache codeRulesCache;
constexpr size_t kCodeCacheLimit = 8192;

struct RecentCode {
    char code[32];
    const CodeRules* rules;
};
constexpr size_t kRecentCodes = 64;
thread_local RecentCode recentCodes[kRecentCodes];

// Security types whose times of day travel as plain numbers.
bool typeTimeAsNumber(const std::string& t) {
    return OneOf(t,
                 {"fx", "gold", "FX", "GOLD", "sge", "SGE", "oversea_futures", "O", "A", "N", "L", "IB", "BCE", "bce"});
}

CodeRules workOutRules(const char* code) {
    CodeRules e;
    e.typeName = GetSecurityTypeName(code);
    e.decimals = GetCodeDecimals(code);
    if (e.typeName == "futures")
        e.futures = 1;
    else if (e.typeName == "SGE")
        e.futures = (ContainsUpper(code, "AU") || ContainsUpper(code, "PT")) ? 2 : ContainsUpper(code, "AG") ? 3 : 4;
    e.hk = e.typeName == "HK";
    e.timeAsNumber = typeTimeAsNumber(e.typeName);
    return e;
}

}  // namespace

void CodeScale::Set(std::string_view code) {
    code = code.substr(0, std::min<size_t>(code.size(), 31));
    std::memcpy(code_, code.data(), code.size());
    code_[code.size()] = 0;
    RecentCode& recent = recentCodes[CodeRulesCache::Hash{}(code) % kRecentCodes];
    const CodeRules* rules = recent.rules && std::strcmp(recent.code, code_) == 0 ? recent.rules : nullptr;
    CodeRules uncached;
    if (!rules) {
        std::lock_guard lock(codeRulesCache.mutex);
        auto& entries = codeRulesCache.entries;
        auto it = entries.find(code);
        if (it == entries.end() && entries.size() < kCodeCacheLimit)
            it = entries.emplace(std::string(code), workOutRules(code_)).first;
        if (it != entries.end()) {
            rules = &it->second;
            std::memcpy(recent.code, code_, sizeof recent.code);
            recent.rules = rules;
        }
    }
    if (!rules) {
        uncached = workOutRules(code_);
        rules = &uncached;
    }
    typeName_ = rules->typeName;
    decimals_ = rules->decimals;
    futures_ = rules->futures;
    hk_ = rules->hk;
    timeAsNumber_ = rules->timeAsNumber;
}

int CodeScale::FuturesUnit(uint32_t id, int unit) const {
    bool a = id == 8 || id == 10 || (id >= 31 && id <= 50) || id == 54 || id == 55;
    bool b = id == 9 || id == 59;
    if (a)
        return CombineUnits(unit, 2);
    if (b) {
        switch (futures_) {
            case 1:
                return CombineUnits(unit, 1);
            case 2:
                return CombineUnits(unit, 11);
            case 3:
                return CombineUnits(unit, 2);
            default:
                return unit;
        }
    }
    return unit;
}

void ReadScaledValue(CValueList& list, int32_t index, const CodeScale& code, uint32_t fieldId, CFrameReader& r) {
    int64_t raw = ReadPackedInt64(r);
    if (index >= 0 && index < list.count)
        StoreScaledValue(list.values[index], code, fieldId, raw);
}

char* WireTextToUtf8(const char* bytes, size_t n) {
    bool ascii = true;
    for (size_t i = 0; i < n && ascii; ++i)
        ascii = static_cast<unsigned char>(bytes[i]) < 0x80 && bytes[i] != 0;
    if (ascii) {
        char* s = static_cast<char*>(std::malloc(n + 1));
        if (s) {
            std::memcpy(s, bytes, n);
            s[n] = 0;
        }
        return s;
    }
    std::string_view raw(bytes, strnlen(bytes, n));
    std::string u = platform::text::cp936ToUtf8(raw);
    return DupCString(u.c_str());
}

bool WireTextToField(const char* bytes, size_t n, char* field, size_t fieldSize, size_t cp936Limit) {
    std::string_view raw(bytes, strnlen(bytes, n));
    bool fits = raw.size() < cp936Limit;
    std::string u = platform::text::cp936ToUtf8(raw);
    if (!fits)
        u = platform::text::truncateCp936(u, cp936Limit - 1);
    if (u.size() >= fieldSize) {
        u = platform::text::truncateCp936(u, cp936Limit - 1);
        fits = false;
    }
    CopyField(field, fieldSize, u.c_str());
    return fits;
}

void ReadTextValue(CValueList& list, int32_t index, uint32_t fieldId, CFrameReader& r) {
    size_t n = 0;
    char* raw = ReadStringNew(r, &n);
    if (index < 0 || index >= list.count) {
        std::free(raw);
        return;
    }
    CFieldValue& v = list.values[index];
    v.Free();
    v.id = static_cast<uint16_t>(fieldId);
    v.type = fvText;
    v.value.text = raw ? WireTextToUtf8(raw, n) : nullptr;
    std::free(raw);
}

bool SetTableColumns(CDataTable& t, const int32_t* ids, int32_t count, int32_t rows) {
    if (!t.Allocate(count, rows))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        t.fieldIds[i] = static_cast<uint16_t>(ids[i]);
        t.fieldTypes[i] = GetFieldType(static_cast<uint16_t>(ids[i]));
    }
    return true;
}

bool SetValueListFields(CValueList& list, const int32_t* ids, int32_t count) {
    if (!list.Allocate(count))
        return false;
    for (int32_t i = 0; i < list.count; ++i)
        list.values[i].InitFromId(static_cast<uint16_t>(ids[i]));
    return true;
}

int32_t SelectByBitmask(const int32_t* ids, int32_t count, const uint8_t* mask, int32_t* out) {
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i)
        if (mask[i / 8] & (0x80 >> (i % 8)))
            out[n++] = ids[i];
    return n;
}

int32_t UnpackDate(int64_t packed) {
    uint32_t p = static_cast<uint32_t>(packed) & 0xFFFF;
    int32_t day = static_cast<int32_t>(p & 31);
    int32_t month = static_cast<int32_t>((p >> 5) & 15);
    int32_t year = 1949 + static_cast<int32_t>((p >> 9) & 127);
    return year * 10000 + month * 100 + day;
}

namespace {

// A delta-coded column: a running sum that starts with the first value
// (unsigned, when `absoluteFirst`) or at zero, each later value a signed
// delta; `store` writes each sum into its cell.
template <class Store>
void readRunningColumn(CDataTable& t, int32_t col, int32_t rows, bool absoluteFirst, CFrameReader& r, Store store) {
    TableCell* c = columnFor(t, col, rows, r);
    if (!c)
        return;
    int64_t run = 0;
    for (int32_t i = 0; i < rows; ++i) {
        run = i == 0 && absoluteFirst ? int64_t(ReadPackedUInt(r)) : wrapAdd(run, ReadPackedInt64(r));
        store(c[i], run);
    }
}

}  // namespace

void ReadPriceColumn(CDataTable& t, int32_t col, int32_t rows, int unit, CFrameReader& r) {
    readRunningColumn(t, col, rows, true, r, [unit](TableCell& cell, int64_t v) { cell.d = ScaleDouble(v, unit); });
}

void ReadSignedPriceColumn(CDataTable& t, int32_t col, int32_t rows, int unit, CFrameReader& r) {
    readRunningColumn(t, col, rows, false, r, [unit](TableCell& cell, int64_t v) { cell.d = ScaleDouble(v, unit); });
}

void ReadScaledInt64Column(CDataTable& t, int32_t col, int32_t rows, int unit, CFrameReader& r) {
    readRunningColumn(t, col, rows, false, r, [unit](TableCell& cell, int64_t v) { cell.i64 = ScaleInt64(v, unit); });
}

void ReadInt64Column(CDataTable& t, int32_t col, int32_t rows, CFrameReader& r) {
    readRunningColumn(t, col, rows, true, r, [](TableCell& cell, int64_t v) { cell.i64 = v; });
}

void ReadInt64ValuesColumn(CDataTable& t, int32_t col, int32_t rows, CFrameReader& r) {
    TableCell* c = columnFor(t, col, rows, r);
    if (!c)
        return;
    for (int32_t i = 0; i < rows; ++i)
        c[i].i64 = ReadPackedInt64(r);
}

void ReadUIntColumn(CDataTable& t, int32_t col, int32_t rows, CFrameReader& r) {
    TableCell* c = columnFor(t, col, rows, r);
    if (!c)
        return;
    for (int32_t i = 0; i < rows; ++i)
        c[i].i64 = static_cast<int32_t>(ReadPackedUInt(r));
}

void ReadTimeColumn(CDataTable& t, int32_t col, int32_t rows, CFrameReader& r) {
    TableCell* c = columnFor(t, col, rows, r);
    if (!c)
        return;
    int32_t time = static_cast<int32_t>(ReadPackedUInt(r));
    c[0].i64 = time;
    for (int32_t i = 1; i < rows; ++i) {
        time = AddSeconds(time, ReadPackedInt64(r), nullptr);
        c[i].i64 = time;
    }
}

void ReadDateColumn(CDataTable& t, int32_t col, int32_t rows, CFrameReader& r) {
    TableCell* c = columnFor(t, col, rows, r);
    if (!c)
        return;
    int32_t date = static_cast<int32_t>(ReadPackedUInt(r));
    c[0].i64 = date;
    for (int32_t i = 1; i < rows; ++i) {
        date = AddDaysToDate(date, ReadPackedUInt(r));
        c[i].i64 = date;
    }
}

void ReadPackedDateColumn(CDataTable& t, int32_t col, int32_t rows, CFrameReader& r) {
    TableCell* c = columnFor(t, col, rows, r);
    if (!c)
        return;
    int64_t run = 0;
    for (int32_t i = 0; i < rows; ++i) {
        run = wrapAdd(run, ReadPackedInt64(r));
        c[i].i64 = UnpackDate(run);
    }
}

void ReadBitColumn(CDataTable& t, int32_t col, int32_t rows, CFrameReader& r) {
    TableCell* c = column(t, col);
    if (!c || rows <= 0)
        return;
    if (rows > t.rowCount) {
        r.fail();
        return;
    }
    size_t bytes = (static_cast<size_t>(rows) + 7) / 8;
    if (!r.canHold(bytes))
        return;
    const uint8_t* bits = r.data + r.position;
    r.position += bytes;
    for (int32_t i = 0; i < rows; ++i)
        c[i].i64 = (bits[i / 8] & (0x80 >> (i % 8))) ? 0 : 1;
}

void ReadDateTimeColumns(CDataTable& t, int32_t dateCol, int32_t timeCol, int32_t rows, CFrameReader& r) {
    TableCell* d = columnFor(t, dateCol, rows, r);
    TableCell* tm = d ? columnFor(t, timeCol, rows, r) : nullptr;
    if (!d || !tm)
        return;
    int32_t date = static_cast<int32_t>(ReadPackedUInt(r));
    int32_t time = static_cast<int32_t>(ReadPackedUInt(r));
    d[0].i64 = date;
    tm[0].i64 = time;
    for (int32_t i = 1; i < rows; ++i) {
        AddSecondsToDateTime(date, time, ReadPackedUInt(r), &date, &time);
        d[i].i64 = date;
        tm[i].i64 = time;
    }
}

void ReadPriceQuadColumns(CDataTable& t, const int32_t cols[4], int32_t rows, int unit, CFrameReader& r) {
    TableCell* c[4];
    for (int k = 0; k < 4; ++k)
        if (!(c[k] = column(t, cols[k])))
            return;
    if (rows <= 0)
        return;
    if (rows > t.rowCount) {
        r.fail();
        return;
    }
    if (!r.canHold(static_cast<uint64_t>(rows), 4))
        return;
    uint32_t base = ReadPackedUInt(r);
    for (int32_t i = 0; i < rows; ++i) {
        base += static_cast<uint32_t>(ReadPackedInt64(r));
        int64_t b = static_cast<int32_t>(base);
        c[0][i].d = ScaleDouble(b, unit);
        for (int k = 1; k < 4; ++k)
            c[k][i].d = ScaleDouble(b + ReadPackedUInt(r), unit);
    }
}

}  // namespace tavro
