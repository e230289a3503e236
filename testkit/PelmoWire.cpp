/*
 * Builds the broker's answers as byte strings, each field appended in the order a decoder reads
 * it. The two report encoders write the counts and their version's header part, then share one
 * routine for columns and cells; the answer functions put the fixed header in front. Numbers are
 * copied in the host's byte order, and sizes and counts are narrowed to 32 bits.
 */
#include "testkit/PelmoWire.h"

namespace testkit::pelmo {

namespace {

std::string i32(std::int32_t v) { return raw(v); }
std::string text(const std::string& s) { return i32(static_cast<std::int32_t>(s.size())) + s; }

// These cells get a length prefix. Any other cell goes in as it is, so the caller must pass
// exactly the type's width, as raw() does.
bool isText(Type t) { return t == String || t == Memo || t == MemoURL || t == Custom; }

std::string header(int success, std::int32_t size) {
    std::string h;
    h += '\1';
    h += '\0';
    h += '\0';  // format: a report
    h += '\0';  // not compressed
    h += static_cast<char>(success);
    h += '\0';
    return h + i32(size);
}

// The report's columns and rows after its header.
std::string columnsAndRows(int AVersion, const std::vector<Column>& AColumns,
                           const std::vector<std::vector<std::string>>& ARows) {
    std::string s;
    // Version 2 has neither count nor names, so Stop alone ends its list. The other layout has
    // both and still ends with Stop: one String column "a" takes 4 + 4 + 1 + 1 + 1 = 11 bytes.
    if (AVersion == 2) {
        for (const Column& c : AColumns)
            s += static_cast<char>(c.type);
        s += static_cast<char>(Stop);
    } else {
        s += i32(static_cast<std::int32_t>(AColumns.size()));
        for (const Column& c : AColumns)
            s += text(c.name) + static_cast<char>(c.type);
        s += static_cast<char>(Stop);
    }
    for (const auto& row : ARows)
        for (std::size_t i = 0; i < AColumns.size(); ++i) {
            // A short row is filled up with empty cells. That is a zero length for a text but no
            // bytes at all for a fixed type, so rows must supply their fixed cells.
            const std::string& cell = i < row.size() ? row[i] : std::string();
            s += isText(AColumns[i].type) ? text(cell) : cell;
        }
    return s;
}

}  // namespace

std::string encodeReport(int AVersion, const std::vector<Column>& AColumns,
                         const std::vector<std::vector<std::string>>& ARows) {
    std::string s = i32(AVersion) + i32(static_cast<std::int32_t>(ARows.size()));
    // Without rows the report ends here, after 8 bytes: not even the columns follow.
    if (ARows.empty())
        return s;
    if (AVersion == 2)
        s.append(21, '\0');  // the header part: no rights
    return s + columnsAndRows(AVersion, AColumns, ARows);
}

std::string encodeRightsReport(const std::vector<Column>& AColumns, const std::vector<std::vector<std::string>>& ARows,
                               const std::vector<std::uint8_t>& AColumnRights,
                               const std::vector<std::uint8_t>& ARowRights) {
    std::string s = i32(4) + i32(static_cast<std::int32_t>(ARows.size()));
    if (ARows.empty())
        return s;
    // One non-empty list is enough to write both, the empty one as a zero count.
    const bool rights = !AColumnRights.empty() || !ARowRights.empty();
    // The header part: the total count, the rights flag, four reserved words.
    s += i32(static_cast<std::int32_t>(ARows.size()));
    s += static_cast<char>(rights ? 1 : 0);
    s.append(16, '\0');
    if (rights) {
        s += i32(static_cast<std::int32_t>(AColumnRights.size()));
        s.append(AColumnRights.begin(), AColumnRights.end());
        s += i32(static_cast<std::int32_t>(ARowRights.size()));
        s.append(ARowRights.begin(), ARowRights.end());
    }
    return s + columnsAndRows(4, AColumns, ARows);
}

std::string encodeTextReport(const std::vector<std::string>& AColumns,
                             const std::vector<std::vector<std::string>>& ARows) {
    std::vector<Column> columns;
    for (const std::string& name : AColumns)
        columns.push_back({name, String});
    return encodeReport(3, columns, ARows);
}

std::string reportAnswer(const std::string& AReport) {
    return header(1, static_cast<std::int32_t>(AReport.size())) + AReport;
}

// The header's size stays 0 here, as the message brings its own length: "no" makes 10 + 4 + 2 = 16
// bytes.
std::string errorAnswer(const std::string& AMessage) { return header(0, 0) + text(AMessage); }

}  // namespace testkit::pelmo
