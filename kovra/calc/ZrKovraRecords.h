#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The fixed records of work-file series as they stand in memory and in work
// files and series files: packed, little-endian, text fields zero-terminated
// code page 936 bytes.
namespace kovra {

// The missing value a function reports: the quiet NaN 0xFFF8000000000000.
inline double KovraMissingValue() { return std::bit_cast<double>(std::uint64_t{0xFFF8000000000000}); }

#pragma pack(push, 1)

struct TZrKovraOneData {
    double Value;
    std::uint16_t VBeginDate;
    std::uint16_t VEndDate;
    std::uint8_t IsUserObs;
};

struct TKovraTreeNodeProps4 {
    std::uint8_t HasData;
    char Identity[31];
    std::uint16_t BeginDate;
    std::uint16_t EndDate;
    std::uint8_t TimeFrequency;
    char Country[31];
    char Source[41];
    char CurrencyType[11];
    char _Unit[41];
    std::uint8_t Decimals;
    std::uint8_t HasNote;
    std::uint8_t DataFormat;
    char Description[201];
    std::uint16_t UpdateDate;
};

struct TZrKovraSeriesInfo5 {
    char Description[201];
    std::uint8_t IsFolder;
    std::int64_t Id;
    std::uint8_t DBId;
    std::int64_t OwnerId;
    char TableName[51];
    char Formula[101];
    TKovraTreeNodeProps4 Props;
};

// A user observation (Action 0 set, 1 delete) and, in the same shape, an
// undo record (Kind 0 overwritten or added, 1 deleted).
struct TZrKovraUserObs {
    std::uint8_t Action;
    TZrKovraOneData Data;
};

struct TZrKovraGUID {
    std::uint32_t D1;
    std::uint16_t D2;
    std::uint16_t D3;
    std::uint8_t D4[8];
    bool operator==(const TZrKovraGUID& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// The earlier properties and information records that older layouts carry.
struct TKovraTreeNodeProps {
    std::uint8_t HasData;
    char Identity[11];
    std::uint16_t BeginDate;
    std::uint16_t EndDate;
    std::uint8_t TimeFrequency;
    char Country[31];
    char Source[41];
    char CurrencyType[11];
    char _Unit[41];
    std::uint8_t Decimals;
    std::uint8_t HasNote;
    std::uint8_t DataFormat;
};

struct TZrKovraSeriesInfoA {
    char Description[61];
    std::uint8_t IsFolder;
    std::int32_t Id;
    std::uint8_t DBId;
    char TableName[51];
    char Formula[101];
    TKovraTreeNodeProps Props;
};

struct TZrKovraSeriesInfoB {
    char Description[201];
    std::uint8_t IsFolder;
    std::int32_t Id;
    std::uint8_t DBId;
    char TableName[51];
    char Formula[101];
    TKovraTreeNodeProps Props;
};

struct TZrKovraSeriesInfoC {
    TZrKovraSeriesInfoB B;
    char PropsDescription[201];
};

struct TZrKovraSeriesInfoD {
    TZrKovraSeriesInfoC C;
    std::uint16_t PropsUpdateDate;
};

struct TZrKovraSeriesInfoE {
    char Description[201];
    std::uint8_t IsFolder;
    std::int32_t Id;
    std::uint8_t DBId;
    std::int32_t OwnerId;
    char TableName[51];
    char Formula[101];
    TKovraTreeNodeProps4 Props;
};

#pragma pack(pop)

static_assert(sizeof(TZrKovraOneData) == 13);
static_assert(sizeof(TKovraTreeNodeProps4) == 367);
static_assert(sizeof(TZrKovraSeriesInfo5) == 738);
static_assert(sizeof(TZrKovraUserObs) == 14);
static_assert(sizeof(TZrKovraGUID) == 16);
static_assert(sizeof(TKovraTreeNodeProps) == 144);
static_assert(sizeof(TZrKovraSeriesInfoA) == 363);
static_assert(sizeof(TZrKovraSeriesInfoB) == 503);
static_assert(sizeof(TZrKovraSeriesInfoC) == 704);
static_assert(sizeof(TZrKovraSeriesInfoD) == 706);
static_assert(sizeof(TZrKovraSeriesInfoE) == 730);

// Conversion methods and gap-filling methods of the parameters.
enum class TZrKovraTransformMethod : std::uint8_t {
    tmTotal,
    tmAverage,
    tmFirst,
    tmLast,
    tmNth,
    tmBiggest,
    tmSmallest,
    tmDistribute,
    tmReplicate,
    tmAscending
};
enum class TZrKovraFillGapMethod : std::uint8_t { fgmPrev, fgmLiner, fgmNext, fgmSpecify, fgmAscending };

// The 520 parameter bytes of a derived series. The operations read their
// fields through the accessors of their variant; every variant overlays the
// same bytes, so bytes a variant does not name keep their value.
class TZrKovraParamsData {
public:
    static constexpr std::size_t kSize = 520;
    std::uint8_t Bytes[kSize] = {};

    template <class T>
    T Get(std::size_t at) const {
        T v;
        std::memcpy(&v, Bytes + at, sizeof v);
        return v;
    }
    template <class T>
    void Set(std::size_t at, T v) {
        std::memcpy(Bytes + at, &v, sizeof v);
    }
    // The zero-terminated text of at most `size` bytes at `at` (the bytes up
    // to the first zero or the end of the field).
    std::string_view Text(std::size_t at, std::size_t size) const {
        const char* p = reinterpret_cast<const char*>(Bytes + at);
        const std::size_t n = ::strnlen(p, size);
        return {p, n};
    }
    // Writes at most size - 1 bytes and zero-fills the rest of the field.
    void SetText(std::size_t at, std::size_t size, std::string_view s) {
        std::memset(Bytes + at, 0, size);
        std::memcpy(Bytes + at, s.data(), std::min(s.size(), size - 1));
    }

    std::int32_t AMonth() const { return Get<std::int32_t>(0); }
    void SetAMonth(std::int32_t v) { Set(0, v); }
    std::int32_t ADay() const { return Get<std::int32_t>(4); }
    void SetADay(std::int32_t v) { Set(4, v); }

    // Frequency conversions (0..7).
    std::uint8_t AMethod() const { return Bytes[8]; }
    void SetAMethod(TZrKovraTransformMethod v) { Bytes[8] = static_cast<std::uint8_t>(v); }
    std::int32_t AObs() const { return Get<std::int32_t>(9); }
    void SetAObs(std::int32_t v) { Set(9, v); }
    bool AUseIncomplete() const { return Bytes[13] != 0; }
    void SetAUseIncomplete(bool v) { Bytes[13] = v; }
    bool AOverYear() const { return Bytes[14] != 0; }
    void SetAOverYear(bool v) { Bytes[14] = v; }

    // Changes (8..10).
    bool AIsOverAPeriod() const { return Bytes[8] != 0; }
    void SetAIsOverAPeriod(bool v) { Bytes[8] = v; }
    std::int32_t ANumberOfPeriods() const { return Get<std::int32_t>(9); }
    void SetANumberOfPeriods(std::int32_t v) { Set(9, v); }
    bool AIsAnnualRate() const { return Bytes[13] != 0; }
    void SetAIsAnnualRate(bool v) { Bytes[13] = v; }
    bool ALOY() const { return Bytes[14] != 0; }
    void SetALOY(bool v) { Bytes[14] = v; }
    std::int32_t ABaseType() const { return Get<std::int32_t>(15); }
    void SetABaseType(std::int32_t v) { Set(15, v); }

    // Moving sums and averages (11, 12, 15, 16).
    std::int32_t APeriods() const { return Get<std::int32_t>(8); }
    void SetAPeriods(std::int32_t v) { Set(8, v); }
    // Capitalize (14).
    double AInitialValue() const { return Get<double>(8); }
    void SetAInitialValue(double v) { Set(8, v); }
    double ARate() const { return Get<double>(16); }
    void SetARate(double v) { Set(16, v); }
    // Lag (26).
    std::int32_t ATerm() const { return Get<std::int32_t>(8); }
    void SetATerm(std::int32_t v) { Set(8, v); }
    // Exponential smoothing (17).
    double AAlpha() const { return Get<double>(8); }
    void SetAAlpha(double v) { Set(8, v); }
    // Index (19).
    double BeginDate() const { return Get<double>(8); }
    void SetBeginDate(double v) { Set(8, v); }
    std::int32_t BaseValue() const { return Get<std::int32_t>(16); }
    void SetBaseValue(std::int32_t v) { Set(16, v); }
    std::int32_t Periods() const { return Get<std::int32_t>(20); }
    void SetPeriods(std::int32_t v) { Set(20, v); }
    // Fill gaps (27).
    std::uint8_t AFillGapMethod() const { return Bytes[8]; }
    void SetAFillGapMethod(TZrKovraFillGapMethod v) { Bytes[8] = static_cast<std::uint8_t>(v); }
    bool AOmitWE() const { return Bytes[9] != 0; }
    void SetAOmitWE(bool v) { Bytes[9] = v; }
    // Replace (28).
    std::string_view AValue() const { return Text(8, 256); }
    void SetAValue(std::string_view s) { SetText(8, 256, s); }
    std::string_view AReplace() const { return Text(264, 256); }
    void SetAReplace(std::string_view s) { SetText(264, 256, s); }
    // Extract (29).
    double ABeginDate() const { return Get<double>(8); }
    void SetABeginDate(double v) { Set(8, v); }
    double AEndDate() const { return Get<double>(16); }
    void SetAEndDate(double v) { Set(16, v); }
    // Change sample (30).
    std::uint16_t ACSEndDate() const { return Get<std::uint16_t>(8); }
    void SetACSEndDate(std::uint16_t v) { Set(8, v); }
    std::uint8_t AFreqType() const { return Bytes[10]; }
    void SetAFreqType(std::uint8_t v) { Bytes[10] = v; }
    std::int32_t ACSTypeIndex() const { return Get<std::int32_t>(11); }
    void SetACSTypeIndex(std::int32_t v) { Set(11, v); }
    // Rounding (31).
    std::int32_t ADecimals() const { return Get<std::int32_t>(8); }
    void SetADecimals(std::int32_t v) { Set(8, v); }
    // Period to date (32).
    std::uint8_t AP2DFreqType() const { return Bytes[8]; }
    void SetAP2DFreqType(std::uint8_t v) { Bytes[8] = v; }
    std::int32_t ATypeIndex() const { return Get<std::int32_t>(9); }
    void SetATypeIndex(std::int32_t v) { Set(9, v); }
    // Accumulate, accumulated average (13, 50).
    bool ARSLOY() const { return Bytes[8] != 0; }
    void SetARSLOY(bool v) { Bytes[8] = v; }
    // Operand series (33, 34, 37..41).
    std::string_view AYSeriesIdentity() const { return Text(8, 11); }
    void SetAYSeriesIdentity(std::string_view s) { SetText(8, 11, s); }
    std::uint16_t AYSeriesObsFrom() const { return Get<std::uint16_t>(19); }
    void SetAYSeriesObsFrom(std::uint16_t v) { Set(19, v); }
    // Min-max (35).
    double AMinValue() const { return Get<double>(8); }
    void SetAMinValue(double v) { Set(8, v); }
    double AMaxValue() const { return Get<double>(16); }
    void SetAMaxValue(double v) { Set(16, v); }
    // Constant (42..46).
    double AKConstant() const { return Get<double>(8); }
    void SetAKConstant(double v) { Set(8, v); }
    // Selected series (48, 49).
    std::string_view SelectedSeries() const { return Text(8, 256); }
    void SetSelectedSeries(std::string_view s) { SetText(8, 256, s); }
    bool IsCalcNull() const { return Bytes[264] != 0; }
    void SetIsCalcNull(bool v) { Bytes[264] = v; }
    bool IsOmitNull() const { return Bytes[265] != 0; }
    void SetIsOmitNull(bool v) { Bytes[265] = v; }
};
static_assert(sizeof(TZrKovraParamsData) == 520);

// A fixed text field's bytes up to its terminator, and a setter that keeps
// at most the field size minus one bytes and zero-fills the rest.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
    return {field, ::strnlen(field, N)};
}
template <std::size_t N>
void SetFieldText(char (&field)[N], std::string_view s) {
    std::memset(field, 0, N);
    std::memcpy(field, s.data(), std::min(s.size(), N - 1));
}

}  // namespace kovra
