/*
 * Converts single cell values between the export variant and the workbook's by visiting whichever
 * alternative is held, and wraps renaming a sheet and saving a workbook. The two conversions are
 * not exact inverses: the workbook's narrower integers all come back as 64 bits, and a currency or
 * an integer that went out as a double comes back as a double.
 */
#include "export/writers/XlsValues.h"

#include <limits>

#include "core/contracts/ZrExceptions.h"
#include "export/xls/XlsErrors.h"

namespace exportwriters {

xls::TVariant ToXlsValue(const TExportValue& AValue) {
    struct Visitor {
        xls::TVariant operator()(std::monostate) const { return std::monostate{}; }
        xls::TVariant operator()(TNullValue) const { return xls::TXlsNull{}; }
        xls::TVariant operator()(bool b) const { return b; }
        xls::TVariant operator()(std::int64_t i) const {
            // 2147483647 still goes out as an integer; 2147483648 becomes the double 2147483648.0.
            if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(i);
            // Whole numbers are exact in a double up to 2^53; beyond that the nearest one it can
            // hold is written.
            return static_cast<double>(i);
        }
        xls::TVariant operator()(double d) const { return d; }
        xls::TVariant operator()(const std::string& s) const { return s; }
        xls::TVariant operator()(TDateValue d) const { return xls::TXlsDate{d.Value}; }
    };
    return std::visit(Visitor{}, AValue);
}

TExportValue FromXlsValue(const xls::TVariant& AValue) {
    struct Visitor {
        TExportValue operator()(std::monostate) const { return std::monostate{}; }
        TExportValue operator()(xls::TXlsNull) const { return TNullValue{}; }
        TExportValue operator()(std::int16_t i) const { return std::int64_t{i}; }
        TExportValue operator()(std::int32_t i) const { return std::int64_t{i}; }
        TExportValue operator()(std::uint8_t i) const { return std::int64_t{i}; }
        TExportValue operator()(float f) const { return static_cast<double>(f); }
        TExportValue operator()(double d) const { return d; }
        // The value counts ten-thousandths, so 12345 becomes 1.2345.
        TExportValue operator()(xls::TXlsCurrency c) const { return static_cast<double>(c.Value) / 10000; }
        TExportValue operator()(xls::TXlsDate d) const { return TDateValue{d.Value}; }
        TExportValue operator()(const std::string& s) const { return s; }
        TExportValue operator()(bool b) const { return b; }
    };
    return std::visit(Visitor{}, AValue);
}

void NameSheet(xls::TSheet& ASheet, std::string_view AName) {
    if (ASheet.Name() != AName)
        ASheet.SetName(AName);
}

void SaveWorkbook(const xls::TXLSFile& AXls, const std::filesystem::path& AFileName) {
    // Only the container's file error is translated to EWriteError; other exceptions pass through
    // unchanged.
    try {
        AXls.SaveAs(AFileName);
    } catch (const xls::ECFileError& e) {
        // The container's texts do not say which file.
        throw EWriteError(std::string(e.what()) + ": " + AFileName.string());
    }
}

}  // namespace exportwriters
