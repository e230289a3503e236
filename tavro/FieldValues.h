#pragma once

#include "tavro/DecodedPacket.h"
#include "tavro/FieldTables.h"
#include "tavro/FrameReader.h"
#include "tavro/FraxelFactors.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

// Typed field values: the type of every field id, unit scaling of raw
// integers, and the column readers that fill a data table from
// delta-coded sequences.
namespace tavro {

// Scaling of unit codes: 1..5 divide by 10^1..10^5, 11..15 multiply.
inline double ScaleDouble(int64_t raw, int unit) {
    return static_cast<double>(raw) * (static_cast<unsigned>(unit) < 16u ? kUnitFactor[unit] : 1.0);
}
inline int64_t ScaleInt64(int64_t raw, int unit) {
    if (unit >= 1 && unit <= 5)
        return raw / kPow10[unit];
    if (unit >= 11 && unit <= 15)
        return static_cast<int64_t>(static_cast<uint64_t>(raw) * static_cast<uint64_t>(kPow10[unit - 10]));
    return raw;
}

// Writes id, its type and the raw value scaled by `unit` (types 1..3).
inline void SetFieldValue(CFieldValue& v, uint32_t fieldId, int64_t raw, int unit) {
    if (v.type == fvText)
        std::free(v.value.text);
    v.id = static_cast<uint16_t>(fieldId);
    v.type = GetFieldType(fieldId);
    if (v.type == fvDouble)
        v.value.d = ScaleDouble(raw, unit);
    else if (v.type == fvInt64)
        v.value.i64 = ScaleInt64(raw, unit);
    else
        v.value.i64 = 0;  // a text field gets no number
}

// What the decimal rules need of one security code, worked out once per
// code so that scaling a field is a table look-up.
class CodeScale {
public:
    CodeScale() = default;
    explicit CodeScale(std::string_view code) { Set(code); }
    void Set(std::string_view code);

    const char* code() const { return code_; }
    const std::string& typeName() const { return typeName_; }
    int decimals() const { return decimals_; }
    // A Hong Kong security (its broker queues come as tables).
    bool hk() const { return hk_; }
    // A security whose times of day travel as plain numbers.
    bool timeAsNumber() const { return timeAsNumber_; }
    // The built-in unit of a field: decimals, field rule, futures correction.
    int BuiltinUnit(uint32_t fieldId) const {
        int unit = FieldUnit(decimals_, fieldId);
        return futures_ == 0 ? unit : FuturesUnit(fieldId, unit);
    }
    // The outside library's factor when it is active, else the built-in unit.
    int Unit(uint32_t fieldId) const {
        if (FraxelFactorsActive())
            return FraxelGetFactor(code_, static_cast<uint16_t>(fieldId));
        return BuiltinUnit(fieldId);
    }

private:
    int FuturesUnit(uint32_t fieldId, int unit) const;

    char code_[32] = {};
    std::string typeName_;
    int decimals_ = 0;
    // 0 none, 1 futures, 2 precious metal (AU/PT), 3 precious metal (AG), 4 other SGE
    uint8_t futures_ = 0;
    bool hk_ = false;
    bool timeAsNumber_ = false;
};

inline void StoreScaledValue(CFieldValue& v, const CodeScale& code, uint32_t fieldId, int64_t raw) {
    SetFieldValue(v, fieldId, raw, code.Unit(fieldId));
}
void ReadScaledValue(CValueList& list, int32_t index, const CodeScale& code, uint32_t fieldId, CFrameReader& r);
// A length-prefixed text (code page 936 on the wire) as a UTF-8 type-4 value.
void ReadTextValue(CValueList& list, int32_t index, uint32_t fieldId, CFrameReader& r);

// Wire text (code page 936) as a malloc'ed UTF-8 copy.
char* WireTextToUtf8(const char* bytes, size_t n);
// Wire text into a fixed UTF-8 field sized for `cp936Limit` wire bytes with
// the terminator; false (and the field cut) when the text is longer.
bool WireTextToField(const char* bytes, size_t n, char* field, size_t fieldSize, size_t cp936Limit);

bool SetTableColumns(CDataTable& t, const int32_t* ids, int32_t count, int32_t rows);
bool SetValueListFields(CValueList& list, const int32_t* ids, int32_t count);
int32_t SelectByBitmask(const int32_t* ids, int32_t count, const uint8_t* mask, int32_t* out);
int32_t UnpackDate(int64_t packed);

// Column readers: fill `rows` cells of column `col` from the reader. Each
// first checks that the frame holds the rows (one byte per row at least),
// and marks the reader failed when it does not.
void ReadPriceColumn(CDataTable& t, int32_t col, int32_t rows, int unit, CFrameReader& r);
void ReadSignedPriceColumn(CDataTable& t, int32_t col, int32_t rows, int unit, CFrameReader& r);
void ReadScaledInt64Column(CDataTable& t, int32_t col, int32_t rows, int unit, CFrameReader& r);
void ReadInt64Column(CDataTable& t, int32_t col, int32_t rows, CFrameReader& r);
void ReadInt64ValuesColumn(CDataTable& t, int32_t col, int32_t rows, CFrameReader& r);
void ReadUIntColumn(CDataTable& t, int32_t col, int32_t rows, CFrameReader& r);
void ReadTimeColumn(CDataTable& t, int32_t col, int32_t rows, CFrameReader& r);
void ReadDateColumn(CDataTable& t, int32_t col, int32_t rows, CFrameReader& r);
void ReadPackedDateColumn(CDataTable& t, int32_t col, int32_t rows, CFrameReader& r);
void ReadBitColumn(CDataTable& t, int32_t col, int32_t rows, CFrameReader& r);
void ReadDateTimeColumns(CDataTable& t, int32_t dateCol, int32_t timeCol, int32_t rows, CFrameReader& r);
void ReadPriceQuadColumns(CDataTable& t, const int32_t cols[4], int32_t rows, int unit, CFrameReader& r);

}  // namespace tavro
