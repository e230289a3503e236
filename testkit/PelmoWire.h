#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The test kit's own encoder of the data broker's answers: reports of any
// column type, versions 2 (types by position), 3 (named columns) and 4
// (named columns with rights), and the
// 10-byte answer header around a report or an error text. It shares no code
// with the decoders it feeds.
namespace testkit::pelmo {

// The stream's type numbers.
enum Type : std::uint8_t {
    Bool,
    String,
    Byte,
    SmallInt,
    Word,
    Integer,
    DWord,
    Int64,
    Float,
    Double,
    Char8Date,
    Memo,
    MemoURL,
    Custom,
    DateTime,
    Stop,
};

struct Column {
    std::string name;  // code page 936 bytes; unused in version 2
    Type type = String;
};

// A cell's bytes: the value's own bytes for fixed types (see raw), the text
// bytes (code page 936) for texts.
template <class T>
std::string raw(T AValue) {
    std::string s(sizeof(T), '\0');
    std::memcpy(s.data(), &AValue, sizeof(T));
    return s;
}

// A version 2 or 3 report. A version 2 report carries its header part
// (no rights); rows hold one cell per column.
std::string encodeReport(int AVersion, const std::vector<Column>& AColumns,
                         const std::vector<std::vector<std::string>>& ARows);
// A version 4 report: version 3's named columns after the rights part, one
// byte a column and one a row (a value whose column right times row right
// is 0 is not the user's to see); both lists empty: no rights part.
std::string encodeRightsReport(const std::vector<Column>& AColumns, const std::vector<std::vector<std::string>>& ARows,
                               const std::vector<std::uint8_t>& AColumnRights,
                               const std::vector<std::uint8_t>& ARowRights);
// A version 3 report of text columns.
std::string encodeTextReport(const std::vector<std::string>& AColumns,
                             const std::vector<std::vector<std::string>>& ARows);
// A successful answer around a plain report body.
std::string reportAnswer(const std::string& AReport);
// A failed answer with its message (code page 936 bytes).
std::string errorAnswer(const std::string& AMessage);

}  // namespace testkit::pelmo
