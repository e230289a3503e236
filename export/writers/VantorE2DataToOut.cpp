#include "export/writers/VantorE2DataToOut.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "export/writers/ExportFiles.h"
#include "export/xls/XlsBytes.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;
using platform::text::trimControlsAndBlanks;

namespace exportwriters {
namespace {

using xls::bytes::Append16;
using xls::bytes::Append32;

// --- CSV ---------------------------------------------------------------------

void AppendCsvField(std::string& AOut, std::string_view AField) {
    if (AField.find_first_of(",\"\r\n") == std::string_view::npos) {
        AOut += AField;
        return;
    }
    AOut += '"';
    for (char c : AField) {
        if (c == '"')
            AOut += '"';
        AOut += c;
    }
    AOut += '"';
}

// --- DBF ---------------------------------------------------------------------

struct TDbfFieldDef {
    std::string Name;
    char Type = 'C';
    int Width = 0;
    int Decimals = 0;
};

constexpr int kDbfNameBytes = 10;
constexpr int kDbfMaxWidth = 254;
// The series layout's text fields: the one-byte length's whole range.
constexpr int kSeriesTextWidth = 255;
// The header's 16-bit sizes bound the number of fields and the record.
constexpr std::size_t kDbfMaxHeader = 0xFFFF;

// A text at exactly AWidth bytes of code page 936: cut without splitting a
// character, then padded with blanks on the right, or on the left when
// right-aligned.
std::string FixedCp936(std::string_view AText, int AWidth, bool ARightAlign) {
    std::string bytes = platform::text::utf8ToCp936(platform::text::truncateCp936(AText, AWidth));
    const std::string pad(static_cast<std::size_t>(AWidth) - bytes.size(), ' ');
    return ARightAlign ? pad + bytes : bytes + pad;
}

// A number's text at AWidth: right-aligned; when too wide, cut among its
// decimals. A number whose integer part alone is too wide has no faithful
// text and is written blank, like a missing value.
std::string NumberField(double AValue, int AWidth, int ADecimals) {
    std::string text = core::format::FormatFixed(AValue, ADecimals);
    if (static_cast<int>(text.size()) > AWidth) {
        const std::size_t point = text.find('.');
        if (point == std::string::npos || static_cast<int>(point) > AWidth)
            return std::string(AWidth, ' ');
        text.resize(AWidth);
        if (text.back() == '.')
            text.pop_back();
    }
    return std::string(AWidth - text.size(), ' ') + text;
}

// NumberField with four decimals, appended without the formatter's
// allocations. The formatter rounds the number's 15 significant digits half
// away from zero; the exact conversion rounds the number itself. The two
// agree unless the fifth decimal lies next to a half, where the slow path
// decides.
void AppendSeriesNumber(std::string& AOut, double AValue, int AWidth) {
    const double magnitude = std::fabs(AValue);
    if (!(magnitude >= 1e-4 && magnitude < 1e11)) {
        AOut += NumberField(AValue, AWidth, 4);
        return;
    }
    const double scaled = magnitude * 1e4;
    if (std::fabs(scaled - std::floor(scaled) - 0.5) < magnitude * 1e-9 + 1e-6) {
        AOut += NumberField(AValue, AWidth, 4);
        return;
    }
    char text[40];
    const char* end = std::to_chars(text, text + sizeof text, AValue, std::chars_format::fixed, 4).ptr;
    const int n = static_cast<int>(end - text);
    if (n > AWidth) {
        AOut += NumberField(AValue, AWidth, 4);
        return;
    }
    AOut.append(static_cast<std::size_t>(AWidth - n), ' ');
    AOut.append(text, static_cast<std::size_t>(n));
}

// "YYYYMMDD", or 8 blanks for no date (or one outside 0001-01-01 to
// 9999-12-31).
std::string DbfDate(std::optional<double> AValue) {
    if (!AValue || *AValue < -693593 || *AValue >= 2958466)
        return std::string(8, ' ');
    return core::format::FormatDateTime("yyyymmdd", *AValue);
}

// What a descriptor's bytes 12-13 hold: the field's offset in the record, or
// the series layout's 1 for the first field and its own length + 1 for the
// others (nothing reads them back; the layout keeps them byte for byte).
enum class TDbfFieldPos { Offset, SeriesLength };

std::string DbfHeader(const std::vector<TDbfFieldDef>& AFields, std::uint32_t ARecordCount, TDateTime AToday,
                      TDbfFieldPos APos = TDbfFieldPos::Offset) {
    std::size_t recordLength = 1;
    for (const TDbfFieldDef& f : AFields)
        recordLength += f.Width;
    const std::size_t headLength = 32 * AFields.size() + 33;
    if (headLength > kDbfMaxHeader || recordLength > kDbfMaxHeader)
        throw EWriteError("a dBASE table cannot hold " + std::to_string(AFields.size()) + " fields of " +
                          std::to_string(recordLength) + " bytes");
    int year, month, day;
    core::format::DecodeDate(AToday, year, month, day);
    std::string out;
    out.reserve(headLength);
    out += '\x03';
    // Years since 1900, as dBASE readers expect (2025 is 125).
    out += static_cast<char>(std::clamp(year - 1900, 0, 255));
    out += static_cast<char>(month);
    out += static_cast<char>(day);
    Append32(out, ARecordCount);
    Append16(out, static_cast<std::uint16_t>(headLength));
    Append16(out, static_cast<std::uint16_t>(recordLength));
    out.append(20, '\0');
    std::uint16_t position = 1;  // after the deletion flag
    for (const TDbfFieldDef& f : AFields) {
        std::string name = platform::text::utf8ToCp936(platform::text::truncateCp936(f.Name, kDbfNameBytes));
        name.resize(11, '\0');
        out += name;
        out += f.Type;
        if (APos == TDbfFieldPos::Offset)
            Append16(out, position);
        else
            Append16(out, static_cast<std::uint16_t>(&f == &AFields.front() ? 1 : f.Width + 1));
        Append16(out, 0);
        out += static_cast<char>(f.Width);
        out += static_cast<char>(f.Decimals);
        out.append(14, '\0');
        position = static_cast<std::uint16_t>(position + f.Width);
    }
    out += '\x0D';
    return out;
}

TDateTime LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return core::format::EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

fs::path WithExtension(fs::path AFile, const char* AExtension) {
    AFile.replace_extension(AExtension);
    return AFile;
}

// One dBase table written whole: the header, per record the deletion flag
// and each field's bytes as ACell appends them (exactly the field's width),
// the progress after each record, the end mark. Every table writer of this
// file differs only in its fields and cells.
using TDbfCellWriter = std::function<void(std::string& AOut, int ARecord, std::size_t AField)>;

void WriteDbfTable(const fs::path& AFile, const std::vector<TDbfFieldDef>& AFields, int ARecords, TDateTime AToday,
                   TDbfFieldPos APos, const TDbfCellWriter& ACell, const TProcessEvent& AProgress) {
    std::string out = DbfHeader(AFields, static_cast<std::uint32_t>(ARecords), AToday, APos);
    std::size_t recordLength = 1;
    for (const TDbfFieldDef& f : AFields)
        recordLength += static_cast<std::size_t>(f.Width);
    out.reserve(out.size() + static_cast<std::size_t>(ARecords) * recordLength + 1);
    for (int r = 0; r < ARecords; ++r) {
        out += ' ';
        for (std::size_t i = 0; i < AFields.size(); ++i)
            ACell(out, r, i);
        if (AProgress)
            AProgress(r + 1, ARecords);
    }
    out += '\x1A';
    WriteWholeFile(WithExtension(AFile, ".DBF"), out);
}

// --- worksheet -----------------------------------------------------------------

constexpr int kSheetMaxRows = 65535;
constexpr int kSheetMaxColumns = 254;
// A label's text: the format's limit, in bytes.
constexpr int kLabelMaxBytes = 255;

void SheetRecord(std::string& AOut, std::uint16_t AId, std::uint16_t ALength) {
    Append16(AOut, AId);
    Append16(AOut, ALength);
}

void Label(std::string& AOut, int ARow, int ACol, std::string_view AText) {
    const std::string bytes = platform::text::utf8ToCp936(platform::text::truncateCp936(AText, kLabelMaxBytes));
    SheetRecord(AOut, 0x0204, static_cast<std::uint16_t>(8 + bytes.size()));
    Append16(AOut, static_cast<std::uint16_t>(ARow));
    Append16(AOut, static_cast<std::uint16_t>(ACol));
    Append16(AOut, 0);
    Append16(AOut, static_cast<std::uint16_t>(bytes.size()));
    AOut += bytes;
}

void Number(std::string& AOut, int ARow, int ACol, double AValue) {
    SheetRecord(AOut, 0x0203, 14);
    Append16(AOut, static_cast<std::uint16_t>(ARow));
    Append16(AOut, static_cast<std::uint16_t>(ACol));
    Append16(AOut, 0);
    std::uint64_t bits;
    std::memcpy(&bits, &AValue, sizeof bits);
    Append32(AOut, static_cast<std::uint32_t>(bits));
    Append32(AOut, static_cast<std::uint32_t>(bits >> 32));
}

}  // namespace

bool TCSV::StartOut(const fs::path& AFileName, const TExportTable& AValues, std::string_view ANullType) {
    const int rows = AValues.RowCount();
    std::string text;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < AValues.ColCount(); ++c) {
            const TExportValue& v = AValues.At(r, c);
            std::string s = ValueText(v);
            if (s.empty() && !IsUnassigned(v))
                s = ANullType;
            AppendCsvField(text, trimControlsAndBlanks(s));
            text += ',';
        }
        text += "\r\n";
        if (OnProgress)
            OnProgress(r + 1, rows + 1);
    }
    WriteWholeFile(WithExtension(AFileName, ".CSV"), platform::text::utf8ToCp936(text));
    return true;
}

bool TDBF::StartOutByArray(const fs::path& ATableName, const TExportTable& AValues) {
    if (ATableName.empty() || AValues.RowCount() == 0)
        return false;
    constexpr int kTextColumns = 3;
    std::vector<TDbfFieldDef> fields;
    for (int c = 0; c < AValues.ColCount(); ++c) {
        const std::string name = ValueText(AValues.At(0, c));
        fields.push_back(c < kTextColumns ? TDbfFieldDef{name, 'C', 10, 0} : TDbfFieldDef{name, 'N', 16, 4});
    }
    // Row 0 holds the names; records are the rows below it.
    const auto cell = [&](std::string& out, int r, std::size_t c) {
        const TExportValue& v = AValues.At(r + 1, static_cast<int>(c));
        const TDbfFieldDef& f = fields[c];
        if (f.Type == 'C')
            out += FixedCp936(ValueText(v), f.Width, false);
        else if (const auto number = ValueNumber(v))
            out += NumberField(*number, f.Width, f.Decimals);
        else
            out.append(f.Width, ' ');
    };
    WriteDbfTable(ATableName, fields, AValues.RowCount() - 1, Today ? Today() : LocalToday(), TDbfFieldPos::Offset,
                  cell, OnProcessEvent);
    return true;
}

namespace {

// The dBase field of an export field, none for a type dBase does not hold.
// A BCD field takes its own precision and scale, or the broker tables' fixed
// twenty digits with four decimals.
enum class TBcdWidth { FromField, Fixed };
std::optional<TDbfFieldDef> DbfFieldOf(const TExportField& field, TBcdWidth ABcd) {
    TDbfFieldDef def{field.Name, 'C', 0, 0};
    switch (field.DataType) {
        case ftString:
        case ftFixedChar:
        case ftWideString:
            def.Width = std::clamp(field.Size, 1, kDbfMaxWidth);
            break;
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
        case ftLargeint:
            def = {field.Name, 'N', 16, 0};
            break;
        case ftFloat:
        case ftCurrency:
            def = {field.Name, 'N', 16, 4};
            break;
        case ftBCD:
            if (ABcd == TBcdWidth::Fixed) {
                def = {field.Name, 'N', 20, 4};
            } else {
                def.Type = 'N';
                def.Width = std::clamp(field.Precision, 1, kDbfMaxWidth);
                def.Decimals = std::clamp(field.Size, 0, def.Width - 1);
            }
            break;
        case ftDate:
        case ftDateTime:
            def = {field.Name, 'D', 8, 0};
            break;
        default:
            return std::nullopt;
    }
    return def;
}

}  // namespace

bool TDBF::StartOut(const fs::path& ATableName, const TExportDataSet* ADataSet,
                    const std::vector<std::string>& AFieldList) {
    if (!ADataSet || ATableName.empty() || AFieldList.empty())
        return false;
    std::vector<TDbfFieldDef> fields;
    std::vector<int> source;
    for (const std::string& name : AFieldList) {
        const int k = ADataSet->FindField(name);
        if (k < 0 || !ADataSet->Fields(k).Visible)
            continue;
        const TExportField& field = ADataSet->Fields(k);
        const std::optional<TDbfFieldDef> def = DbfFieldOf(field, TBcdWidth::FromField);
        if (!def)
            continue;
        fields.push_back(*def);
        source.push_back(k);
    }
    if (fields.empty())
        return false;
    const auto cell = [&](std::string& out, int r, std::size_t i) {
        const TDbfFieldDef& f = fields[i];
        const TExportValue& v = ADataSet->Value(r, source[i]);
        if (f.Type == 'C') {
            out += FixedCp936(trimControlsAndBlanks(ValueText(v)), f.Width, false);
            return;
        }
        const auto number = ValueNumber(v);
        if (f.Type == 'N')
            out += number ? NumberField(*number, f.Width, f.Decimals) : std::string(f.Width, ' ');
        else
            out += DbfDate(number);
    };
    WriteDbfTable(ATableName, fields, ADataSet->RecordCount(), Today ? Today() : LocalToday(), TDbfFieldPos::Offset,
                  cell, OnProcessEvent);
    return true;
}

namespace {

// Four decimals with '.', right-aligned. A number too wide loses decimals;
// one whose integer part alone is too wide has no faithful text and fills
// the field with '*', as dBASE shows an overflow.
std::string PelmoNumberField(double AValue, int AWidth, bool& AOverflow) {
    AOverflow = false;
    for (int decimals = 4; decimals >= 0; --decimals) {
        const std::string text = core::format::FormatFixed(AValue, decimals);
        if (static_cast<int>(text.size()) <= AWidth)
            return std::string(AWidth - text.size(), ' ') + text;
    }
    AOverflow = true;
    return std::string(AWidth, '*');
}

// Field names as the table stores them: at most 10 bytes, and unique, a cut
// name that another already has ending in "~1", "~2" ...
std::vector<std::string> UniqueDbfNames(const std::vector<std::string>& ANames) {
    std::vector<std::string> out;
    for (const std::string& name : ANames) {
        std::string cut = platform::text::truncateCp936(name, kDbfNameBytes);
        auto taken = [&](const std::string& n) { return std::find(out.begin(), out.end(), n) != out.end(); };
        for (int n = 1; taken(cut); ++n) {
            const std::string suffix = "~" + std::to_string(n);
            cut = platform::text::truncateCp936(name, kDbfNameBytes - static_cast<int>(suffix.size())) + suffix;
        }
        out.push_back(cut);
    }
    return out;
}

}  // namespace

bool TPelmoDBF::StartOut(const std::string& ATableName, const TExportDataSet* ADataSet) {
    if (!ADataSet || ATableName.empty() || ADataSet->FieldCount() == 0)
        return false;
    std::vector<TDbfFieldDef> fields;
    std::vector<int> source;
    std::vector<std::string> names;
    for (int k = 0; k < ADataSet->FieldCount(); ++k) {
        const TExportField& field = ADataSet->Fields(k);
        const std::optional<TDbfFieldDef> def = DbfFieldOf(field, TBcdWidth::Fixed);
        if (!def)
            continue;
        fields.push_back(*def);
        source.push_back(k);
        names.push_back(field.Name);
    }
    const std::vector<std::string> unique = UniqueDbfNames(names);
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i].Name = unique[i];
    const auto cell = [&](std::string& out, int r, std::size_t i) {
        const TDbfFieldDef& f = fields[i];
        const TExportValue& v = ADataSet->Value(r, source[i]);
        if (f.Type == 'C') {
            out += IsNull(v) || IsUnassigned(v) ? std::string(f.Width, ' ') : FixedCp936(ValueText(v), f.Width, false);
            return;
        }
        const auto number = ValueNumber(v);
        if (f.Type == 'D') {
            out += DbfDate(number);
        } else if (!number) {
            out.append(f.Width, ' ');
        } else {
            bool overflow = false;
            out += PelmoNumberField(*number, f.Width, overflow);
            if (overflow && OnLog)
                OnLog("DBF: the number " + core::format::FloatToStr(*number) + " of field " + names[i] + ", record " +
                      std::to_string(r + 1) + " is too wide for its " + std::to_string(f.Width) + " bytes");
        }
    };
    WriteDbfTable(fs::path(ATableName), fields, ADataSet->RecordCount(), Today ? Today() : LocalToday(),
                  TDbfFieldPos::Offset, cell, OnProcess);
    return true;
}

bool TDBF::StartOutSeries(const fs::path& ATableName, const TExportDataSet* ADataSet) {
    if (!ADataSet || ATableName.empty() || ADataSet->FieldCount() == 0)
        return false;
    std::vector<TDbfFieldDef> fields;
    std::vector<int> source;
    for (int k = 0; k < ADataSet->FieldCount(); ++k) {
        std::optional<TDbfFieldDef> def = DbfFieldOf(ADataSet->Fields(k), TBcdWidth::Fixed);
        if (!def)
            continue;
        // A text field takes its declared size up to the one-byte length.
        if (def->Type == 'C')
            def->Width = std::clamp(ADataSet->Fields(k).Size, 1, kSeriesTextWidth);
        fields.push_back(*def);
        source.push_back(k);
    }
    const auto cell = [&](std::string& out, int r, std::size_t i) {
        const TDbfFieldDef& f = fields[i];
        const TExportValue& v = ADataSet->Value(r, source[i]);
        if (f.Type == 'C') {
            out += FixedCp936(ValueText(v), f.Width, false);
            return;
        }
        const auto number = ValueNumber(v);
        if (f.Type == 'D')
            // A null date is day 0 of the date scale, 1899-12-30.
            out += DbfDate(number.value_or(0.0));
        else if (number)
            AppendSeriesNumber(out, *number, f.Width);
        else
            out.append(f.Width, ' ');
    };
    WriteDbfTable(ATableName, fields, ADataSet->RecordCount(), Today ? Today() : LocalToday(),
                  TDbfFieldPos::SeriesLength, cell, OnProcessEvent);
    return true;
}

TExcelOut::TExcelOut(fs::path AFileName, int ARIndexR, int ACIndexC, std::string ANullType)
    : Host(&ExportHost()),
      FFileName(std::move(AFileName)),
      FAIndexR(ARIndexR),
      FAindexC(ACIndexC),
      FNullType(std::move(ANullType)) {}

bool TExcelOut::ExportDataSetToExcel() {
    const int rowCount = FArrayValue.RowCount();
    const int colCount = FArrayValue.ColCount();
    const auto ask = [&](const char* AText) {
        return Host->MessageBox(AText, "", TMsgIcon::Question, TMsgButtons::YesNo) == TMsgResult::Yes;
    };
    if (rowCount >= kSheetMaxRows && !ask("导出的记录数超过了Excel所能够允许的最大长度，是否要继续?"))
        return false;
    if (colCount >= kSheetMaxColumns && !ask("导出的记录数超过了Excel所能够允许的最大宽度，是否要继续?"))
        return false;
    const int rows = std::min(rowCount, kSheetMaxRows);
    const int cols = std::min(colCount, kSheetMaxColumns);
    std::string out;
    SheetRecord(out, 0x0809, 8);
    Append16(out, 0x0000);
    Append16(out, 0x0010);  // a worksheet
    Append16(out, 0x0000);
    Append16(out, 0x0000);
    // The labels' code page, named so that readers on any system decode them
    // (without it each reader guesses its own).
    SheetRecord(out, 0x0042, 2);
    Append16(out, 936);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const TExportValue& v = FArrayValue.At(r, c);
            const std::string s = ValueText(v);
            if (c < FAindexC || r <= FAIndexR) {
                Label(out, r, c, s);
            } else if (IsUnassigned(v)) {
                Label(out, r, c, "");
            } else if (s.empty()) {
                if (FNullType == "N/A" || FNullType == "--")
                    Label(out, r, c, FNullType);
                else if (FNullType == "0")
                    Number(out, r, c, 0);
                else
                    Label(out, r, c, "");
            } else if (s == "N/A" || s == "--") {
                Label(out, r, c, s);
            } else if (s == "空") {
                Label(out, r, c, "");
            } else if (const auto number = ValueNumber(v)) {
                Number(out, r, c, *number);
            } else {
                throw EConvertError("'" + s + "' is not a valid floating point value (row " + std::to_string(r) +
                                    ", column " + std::to_string(c) + ")");
            }
        }
    }
    SheetRecord(out, 0x000A, 0);
    WriteWholeFile(FFileName, out);
    return true;
}

}  // namespace exportwriters
