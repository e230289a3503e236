#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrExceptions.h"

// The typed table the data broker answers with. Cells are kept as raw value
// blocks in the stream's own form (texts as code page 936 bytes plus a zero
// byte), so every module reads them the same way. Qt-free.
namespace screener::broker {

// A report stream that is cut off or malformed.
class TPelmoInvalidStreamException : public Exception {
public:
    using Exception::Exception;
};

// A cell asked for outside the report, or a precondition of a call unmet.
class EPelmoPrecondition : public Exception {
public:
    using Exception::Exception;
};

enum TPelmoDataType : std::uint8_t {
    qdtBool,
    qdtString,
    qdtByte,
    qdtSmallInt,
    qdtWord,
    qdtInteger,
    qdtDWord,
    qdtInt64,
    qdtFloat,
    qdtDouble,
    qdtChar8Date,
    qdtMemo,
    qdtMemoURL,
    qdtCustom,
    qdtDateTime,
    qdtStop,
    qdtByteArray,
};

enum TPelmoSortMode { smAsc, smDesc };

// The longest text a stream may hold, in bytes.
inline constexpr std::int32_t kPelmoMaxTextBytes = 2097152;
// What the lenient readers answer for a missing value.
inline constexpr double kPelmoNullFloat = -1e-9;

inline constexpr const char* kInvalidReportStream = "Invalid input stream for pelmo report!";
inline constexpr const char* kInvalidStringFormat = "Invalid string format!";

#pragma pack(push, 1)
struct TPelmoReportHeaderPart {
    std::int32_t TotalCount = 0;
    std::uint8_t HasPrivilegeInfos = 0;
    std::int32_t Reserve1 = 0;
    std::int32_t Reserve2 = 0;
    std::int32_t Reserve3 = 0;
    std::int32_t Reserve4 = 0;
};
struct TPelmoReportHeader2 {
    std::int32_t Version = 0;
    std::int32_t RecCount = 0;
    TPelmoReportHeaderPart HeaderPart;
};
struct TPelmoRowInfo {
    std::uint8_t Flag = 0;
    std::int32_t Row = 0;
};
#pragma pack(pop)
static_assert(sizeof(TPelmoReportHeaderPart) == 21);
static_assert(sizeof(TPelmoReportHeader2) == 29);
static_assert(sizeof(TPelmoRowInfo) == 5);

// One value block: the value's bytes in the stream's form; a text block ends
// with one zero byte. An empty block is a missing value (a nil pointer).
using TPelmoValue = std::string;
using TPelmoValues = std::vector<TPelmoValue>;

// The bytes a value of the type occupies on the stream and in its block; 0
// for texts (variable), qdtStop and qdtByteArray.
std::size_t PelmoFixedSize(TPelmoDataType AType);
bool PelmoIsText(TPelmoDataType AType);

class TPelmoReportColumn {
public:
    TPelmoDataType DataType = qdtBool;
    TPelmoValues DataValues;
    std::string ColumnName;  // UTF-8; empty for report versions 1 and 2
};

class TPelmoReport {
public:
    TPelmoReport() = default;
    TPelmoReport(const TPelmoReport&) = delete;
    TPelmoReport& operator=(const TPelmoReport&) = delete;

    // Reads a report stream from APos on (APos ends behind what was read).
    // Throws TPelmoInvalidStreamException on a cut-off or malformed stream
    // and Exception "Invalid string format!" on an out-of-range text length.
    void LoadFromStream(std::string_view AStream, std::size_t& APos);
    void LoadFromStream(std::string_view AStream);
    // A missing file changes nothing.
    void LoadFromFile(const std::string& AFileName);

    void ClearColumns();
    void ClearRowInfos();
    void CreateEmptyReport();

    TPelmoReportColumn* GetColumnByName(std::string_view AName);
    // The largest number of values any column holds.
    int RecCount() const;

    // Strict: no null test; throws EPelmoPrecondition for a cell outside the
    // columns or row infos, Exception for a type without a number.
    double GetValueAsFloat(int ACol, int ARow) const;
    // The text of a qdtString or qdtMemo cell, UTF-8.
    std::string GetValueAsString(int ACol, int ARow) const;

    void QuickSort(int ACol, TPelmoSortMode AMode);
    std::string Report2String() const;

    bool Active = false;
    std::vector<std::unique_ptr<TPelmoReportColumn>> Columns;
    std::vector<TPelmoRowInfo> RowInfos;
    const TPelmoReportHeader2& Header() const { return FHeader; }
    TPelmoReportHeader2& HeaderRef() { return FHeader; }
    // Right bytes per column and per row; loading never empties them.
    std::vector<std::uint8_t> FIndicaRights;
    std::vector<std::uint8_t> FZelmcodeRights;

private:
    void CheckCell(int ACol, int ARow) const;
    TPelmoReportHeader2 FHeader;
};

// --- free routines -----------------------------------------------------------

bool IsNullDouble(double AValue);
bool IsNullSingle(float AValue);
bool IsNullInteger(std::int32_t AValue);
bool IsNullWord(std::uint16_t AValue);

// Lenient: NaN for no value or a type without a number, kPelmoNullFloat for
// a null value.
double ColumnValueToFloat(const TPelmoReportColumn& AColumn, int ARow);
double RawValueToFloat(const TPelmoValue& AValue, TPelmoDataType AType);
// Code page 936 bytes: the text of a qdtString, "yyyymmdd" of a qdtChar8Date.
std::string ColumnValueToAnsiString(const TPelmoReportColumn& AColumn, int ARow);
std::string RawValueToAnsiString(const TPelmoValue& AValue, TPelmoDataType AType);

using TPelmoSwapProc = std::function<void(TPelmoValues& AList, int I, int J)>;
void SortPelmoValues(TPelmoValues* AList, TPelmoDataType AType, TPelmoSortMode AMode, const TPelmoSwapProc& ASwap);

// Typed reads of a value block of the right size (checked by the callers).
template <class T>
T PelmoRead(const TPelmoValue& AValue) {
    T v{};
    if (AValue.size() >= sizeof(T))
        std::memcpy(&v, AValue.data(), sizeof(T));
    return v;
}

}  // namespace screener::broker
