/*
 * Converts variant values to text and to numbers for the writers, and keeps the two containers of
 * such values in shape. Both conversions dispatch on the type the variant holds, with one overload
 * per alternative. In the data set, each record is kept as long as the field list, whether the
 * field or the record was added first. The table stores its cells in one flat vector, reached
 * through a checked index.
 */
#include "export/writers/ExportDataSet.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"

namespace exportwriters {

std::string ValueText(const TExportValue& AValue) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(TNullValue) const { return {}; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return core::format::FloatToStr(d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(TDateValue d) const {
            // The fraction of the day is the time: 45000 gives "2023-03-15" and 45000.5 gives
            // "2023-03-15 12:00:00". A time of exactly midnight therefore shows as a date alone.
            const bool timeOfDay = d.Value != std::floor(d.Value);
            return core::format::FormatDateTime(timeOfDay ? "yyyy-mm-dd hh:nn:ss" : "yyyy-mm-dd", d.Value);
        }
    };
    return std::visit(Visitor{}, AValue);
}

std::optional<double> ValueNumber(const TExportValue& AValue) {
    struct Visitor {
        static std::optional<double> Finite(double d) {
            return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
        }
        std::optional<double> operator()(std::monostate) const { return std::nullopt; }
        std::optional<double> operator()(TNullValue) const { return std::nullopt; }
        std::optional<double> operator()(bool b) const { return b ? 1.0 : 0.0; }
        std::optional<double> operator()(std::int64_t i) const { return static_cast<double>(i); }
        std::optional<double> operator()(double d) const { return Finite(d); }
        std::optional<double> operator()(TDateValue d) const { return Finite(d.Value); }
        std::optional<double> operator()(const std::string& s) const {
            std::string_view t = platform::text::trim(s, " \t");
            // from_chars does not accept a leading plus sign, so it is taken off first: " +1.5 "
            // is read as 1.5.
            if (!t.empty() && t.front() == '+')
                t.remove_prefix(1);
            double v = 0;
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
            // The end check refuses text with anything left over, such as "12kg" or "1,5". The
            // finite check is needed because from_chars also reads "inf" and "nan", and "1e400"
            // fails with a range error.
            if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
                return std::nullopt;
            return v;
        }
    };
    return std::visit(Visitor{}, AValue);
}

int TExportDataSet::AddField(std::string AName, TFieldType ADataType, int ASize, int APrecision) {
    FFields.push_back(TExportField{std::move(AName), ADataType, ASize, APrecision, true});
    // Records already present get a null for the new field; otherwise Value and SetValue would
    // throw for that position in older records.
    for (auto& record : FRecords)
        record.emplace_back(TNullValue{});
    return FieldCount() - 1;
}

int TExportDataSet::FindField(std::string_view AName) const {
    for (int i = 0; i < FieldCount(); ++i)
        if (FFields[i].Name == AName)
            return i;
    return -1;
}

void TExportDataSet::AppendRecord(std::vector<TExportValue> AValues) {
    // This has to come before the resize, which would silently cut off the surplus values. With
    // three fields and two values the resize adds one null.
    if (AValues.size() > FFields.size())
        throw Exception("a record of " + std::to_string(AValues.size()) + " values for " +
                        std::to_string(FFields.size()) + " fields");
    AValues.resize(FFields.size(), TNullValue{});
    FRecords.push_back(std::move(AValues));
}

TExportTable::TExportTable(int ARowCount, int AColCount) : FRowCount(ARowCount), FColCount(AColCount) {
    // Checked before the casts below, which would turn a negative count into a huge size.
    if (ARowCount < 0 || AColCount < 0)
        throw Exception("a table of " + std::to_string(ARowCount) + " x " + std::to_string(AColCount));
    FCells.resize(static_cast<std::size_t>(ARowCount) * static_cast<std::size_t>(AColCount));
}

std::size_t TExportTable::Index(int ARow, int ACol) const {
    // Row and column are checked separately because a flat position can be valid for a wrong pair:
    // in a table of 4 columns, (0, 4) would land on cell (1, 0). The valid pair (1, 2) gives 1 * 4
    // + 2 = 6.
    if (ARow < 0 || ARow >= FRowCount || ACol < 0 || ACol >= FColCount)
        throw Exception("cell (" + std::to_string(ARow) + ", " + std::to_string(ACol) + ") of a table of " +
                        std::to_string(FRowCount) + " x " + std::to_string(FColCount));
    return static_cast<std::size_t>(ARow) * static_cast<std::size_t>(FColCount) + static_cast<std::size_t>(ACol);
}

}  // namespace exportwriters
