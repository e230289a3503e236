/*
 * Decodes binary report streams into typed columns of raw bytes and offers reading, sorting and
 * text output on top of them. Loading reads the header, then the column definitions in the form
 * the version calls for, then the rows, and sets Active only when all of it was read. Cell values
 * keep their stream form until a reader converts them by the column's type, and each type's null
 * marker is recognised only then. Sorting converts a column to keys once and moves whole rows by
 * swapping values in the columns. Columns may hold fewer values than there are rows, so row access
 * is checked per column.
 */
#include "screener/broker/PelmoReport.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"

namespace screener::broker {

namespace {

// The null markers of report streams: the largest double and single in
// their 15-digit forms, taken in extended precision.
constexpr long double kMaxDouble = 1.79769313486232e308L;
// Compared with a relative tolerance of 1e-9 in IsNullSingle, because the 15 digits do not name
// the largest single exactly.
constexpr long double kMaxSingle = 3.40282346638529e38L;
// The date-time range the date formatter takes: 0001-01-01 to 9999-12-31.
constexpr double kMinDateTime = -693593.0;
// Exclusive: 2958466 is the day after 9999-12-31, so any time on that last day still passes.
constexpr double kMaxDateTime = 2958466.0;

// Reads from a byte view without ever passing its end: every count from the
// stream is checked against the bytes left before anything is allocated.
class Reader {
public:
    // The position is held by reference, so the caller's own variable moves with each read and,
    // after an exception, stands where reading stopped.
    Reader(std::string_view data, std::size_t& pos) : data_(data), pos_(pos) {}
    // A position past the end counts as nothing left; the plain subtraction would wrap to a huge
    // unsigned number.
    std::size_t left() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
    bool atEnd() const { return pos_ >= data_.size(); }
    // Compares n with the bytes left and never forms pos_ + n, which could overflow for a huge
    // count.
    void need(std::size_t n) const {
        if (n > left())
            throw TPelmoInvalidStreamException(kInvalidReportStream);
    }
    void read(void* out, std::size_t n) {
        need(n);
        std::memcpy(out, data_.data() + pos_, n);
        pos_ += n;
    }
    // Copies the bytes as they lie, in the machine's byte order and without needing alignment, so
    // T has to be a trivially copyable type.
    template <class T>
    T get() {
        T v{};
        read(&v, sizeof v);
        return v;
    }
    // Returns a view into the stream, not a copy; it is good only while the stream's bytes live.
    std::string_view take(std::size_t n) {
        need(n);
        std::string_view s = data_.substr(pos_, n);
        pos_ += n;
        return s;
    }

private:
    std::string_view data_;
    std::size_t& pos_;
};

// A bad length throws a plain Exception with its own message, unlike a stream that ends early,
// which throws TPelmoInvalidStreamException.
std::int32_t readTextLength(Reader& r) {
    const auto n = r.get<std::int32_t>();
    if (n < 0 || n > kPelmoMaxTextBytes)
        throw Exception(kInvalidStringFormat);
    return n;
}

// The zero-terminated bytes of a text block, up to the first zero.
std::string_view textOf(const TPelmoValue& v) {
    const std::size_t n = std::strlen(v.c_str());
    return std::string_view(v.data(), n);
}

// A day outside the range, or one that is not finite, gives an empty text and does not reach the
// formatter.
std::string dateText(double day, const char* pattern) {
    if (!std::isfinite(day) || day < kMinDateTime || day >= kMaxDateTime)
        return {};
    // The stores' and the grids' date, digit by digit: an import writes one
    // a row, and reading the pattern costs more than the date.
    if (std::string_view(pattern) == "yyyymmdd") {
        int y = 0, m = 0, d = 0;
        core::format::DecodeDate(day, y, m, d);
        std::string out(8, '0');
        // Fills the year from its last digit backwards. Day 40359 decodes to 2010, 6, 30 and comes
        // out as 20100630; the zeros set beforehand pad short years.
        for (int i = 3; i >= 0; --i, y /= 10)
            out[static_cast<std::size_t>(i)] = static_cast<char>('0' + y % 10);
        out[4] = static_cast<char>('0' + m / 10);
        out[5] = static_cast<char>('0' + m % 10);
        out[6] = static_cast<char>('0' + d / 10);
        out[7] = static_cast<char>('0' + d % 10);
        return out;
    }
    return core::format::FormatDateTime(pattern, day);
}

// Text for reading, where a null shows as a dash; RawValueToAnsiString gives an empty text for a
// null date instead. Text types are converted from code page 936 to UTF-8, and a memo shows only a
// placeholder.
std::string displayText(const TPelmoValue& v, TPelmoDataType t) {
    if (v.empty())
        return {};
    switch (t) {
        case qdtBool:
            return v[0] != 0 ? "true" : "false";
        case qdtString:
        case qdtMemoURL:
        case qdtCustom:
            return platform::text::cp936ToUtf8(textOf(v));
        case qdtByte: {
            // The markers of Byte, SmallInt and Int64 count as null only in this display;
            // RawValueToFloat returns them as ordinary numbers, and they sort as such.
            const auto x = PelmoRead<std::uint8_t>(v);
            return x == 255 ? "-" : std::to_string(x);
        }
        case qdtSmallInt: {
            const auto x = PelmoRead<std::int16_t>(v);
            return x == 32767 ? "-" : std::to_string(x);
        }
        case qdtWord: {
            const auto x = PelmoRead<std::uint16_t>(v);
            return IsNullWord(x) ? "-" : std::to_string(x);
        }
        case qdtInteger: {
            const auto x = PelmoRead<std::int32_t>(v);
            return IsNullInteger(x) ? "-" : std::to_string(x);
        }
        case qdtDWord: {
            const auto x = PelmoRead<std::uint32_t>(v);
            return x == 4294967295u ? "-" : std::to_string(x);
        }
        case qdtInt64: {
            const auto x = PelmoRead<std::int64_t>(v);
            return x == std::numeric_limits<std::int64_t>::max() ? "-" : std::to_string(x);
        }
        case qdtFloat: {
            const auto x = PelmoRead<float>(v);
            return IsNullSingle(x) ? "-" : core::format::FormatFloat("###,###,###,##0.0000", x);
        }
        case qdtDouble: {
            const auto x = PelmoRead<double>(v);
            return IsNullDouble(x) ? "-" : core::format::FormatFloat("###,###,###,##0.00", x);
        }
        case qdtChar8Date: {
            const auto x = PelmoRead<std::uint16_t>(v);
            return IsNullWord(x) ? "-" : dateText(x, "yyyymmdd");
        }
        case qdtMemo:
            return "<TMemo>";
        case qdtDateTime: {
            const auto x = PelmoRead<double>(v);
            return IsNullDouble(x) ? "-" : dateText(x, "yyyymmdd hh:mm:ss");
        }
        default:
            return {};
    }
}

// The upper bound matters because the loader casts any byte of the stream to TPelmoDataType, so a
// column can carry a value past the last type.
bool sortable(TPelmoDataType t) {
    return t != qdtMemo && t != qdtMemoURL && t != qdtCustom && t != qdtStop && t != qdtByteArray && t <= qdtByteArray;
}

// The order follows the process's collation locale; under the plain C locale it is byte order.
// Setting another locale changes how text columns sort.
int compareText(const std::string& a, const std::string& b) { return std::strcoll(a.c_str(), b.c_str()); }
// A NaN compares as equal to every number, so a scan in quickSort stops at it. Such keys have no
// defined place in the result.
int compareKey(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }
int compareKey(const std::string& a, const std::string& b) { return compareText(a, b); }

// Hoare quick sort over keys kept in step with the caller's rows. It
// recurses into the smaller part and loops over the larger, so a sorted or
// hostile column cannot exhaust the stack; the partitions and swaps are those
// of sorting both parts recursively.
template <class Key, class Swap>
void quickSort(std::vector<Key>& keys, int L, int R, TPelmoSortMode mode, const Swap& swap) {
    while (L < R) {
        int I = L, J = R;
        // A copy, not a reference: the swaps below may move the pivot's element while it is still
        // compared against.
        const Key P = keys[static_cast<std::size_t>((L + R) / 2)];
        do {
            if (mode == smAsc) {
                while (compareKey(keys[static_cast<std::size_t>(I)], P) < 0)
                    ++I;
                while (compareKey(keys[static_cast<std::size_t>(J)], P) > 0)
                    --J;
            } else {
                while (compareKey(keys[static_cast<std::size_t>(I)], P) > 0)
                    ++I;
                while (compareKey(keys[static_cast<std::size_t>(J)], P) < 0)
                    --J;
            }
            if (I <= J) {
                if (I != J) {
                    std::swap(keys[static_cast<std::size_t>(I)], keys[static_cast<std::size_t>(J)]);
                }
                // Called for I == J too, so the callback must accept two equal indexes. It has to
                // exchange exactly this pair, or rows and keys fall out of step. Keys 3, 1, 2
                // ascending take pivot 1 and swap 0 with 1, then pivot 3 and swap 1 with 2, giving
                // 1, 2, 3.
                swap(I, J);
                ++I;
                --J;
            }
        } while (I <= J);
        // The part recursed into is never the larger one, which keeps the depth near log2 of the
        // row count: about 20 for a million rows.
        if (J - L < R - I) {
            if (L < J)
                quickSort(keys, L, J, mode, swap);
            L = I;
        } else {
            if (I < R)
                quickSort(keys, I, R, mode, swap);
            R = J;
        }
    }
}

template <class Swap>
void sortValues(const TPelmoValues& values, TPelmoDataType t, TPelmoSortMode mode, const Swap& swap) {
    // Keys are computed once per row before any swap. The comparisons then need no decoding, and
    // the callback may rearrange the very list the keys came from.
    const int n = static_cast<int>(values.size());
    if (t == qdtString) {
        std::vector<std::string> keys;
        keys.reserve(values.size());
        for (const TPelmoValue& v : values)
            keys.push_back(platform::text::cp936ToUtf8(RawValueToAnsiString(v, t)));
        quickSort(keys, 0, n - 1, mode, swap);
    } else {
        std::vector<double> keys;
        keys.reserve(values.size());
        for (const TPelmoValue& v : values)
            keys.push_back(RawValueToFloat(v, t));
        quickSort(keys, 0, n - 1, mode, swap);
    }
}

}  // namespace

// Zero means the type has no fixed size: text types, which carry a length in the stream, and types
// for which the loader stores no value at all.
std::size_t PelmoFixedSize(TPelmoDataType t) {
    switch (t) {
        case qdtBool:
        case qdtByte:
            return 1;
        case qdtSmallInt:
        case qdtWord:
        case qdtChar8Date:
            return 2;
        case qdtInteger:
        case qdtDWord:
        case qdtFloat:
            return 4;
        case qdtInt64:
        case qdtDouble:
        case qdtDateTime:
            return 8;
        default:
            return 0;
    }
}

// In the stream each of these is a 32-bit length followed by that many bytes.
bool PelmoIsText(TPelmoDataType t) { return t == qdtString || t == qdtMemo || t == qdtMemoURL || t == qdtCustom; }

// --- null tests ----------------------------------------------------------------

bool IsNullDouble(double x) {
    // The marker lies just above the largest double and would turn into infinity as one, hence
    // long double. The largest double differs from it by far less than 1e-9 and counts as null,
    // whatever its sign. Infinity and NaN do not.
    const long double m = kMaxDouble;
    // Far below the marker (every real value): no long-double arithmetic.
    if (std::fabs(x) < 1.7e308)
        return false;
    return std::fabs((std::fabs(static_cast<long double>(x)) - m) / m) < 1e-9L;
}
// Only the positive marker counts: a negative single returns false at the first test, and a NaN
// fails the last comparison.
bool IsNullSingle(float x) {
    const long double m = kMaxSingle;
    if (x < 3.4e38f)
        return false;
    return std::fabs((static_cast<long double>(x) - m) / m) < 1e-9L;
}
bool IsNullInteger(std::int32_t x) { return x == 2147483647; }
bool IsNullWord(std::uint16_t x) { return x == 65535; }

// --- free readers -----------------------------------------------------------------

double RawValueToFloat(const TPelmoValue& v, TPelmoDataType t) {
    const std::size_t size = PelmoFixedSize(t);
    if (size == 0 || v.size() < size)
        return std::numeric_limits<double>::quiet_NaN();
    switch (t) {
        case qdtBool:
            return v[0] != 0 ? 1.0 : 0.0;
        case qdtByte:
            return PelmoRead<std::uint8_t>(v);
        case qdtSmallInt:
            return PelmoRead<std::int16_t>(v);
        case qdtInt64:
            return static_cast<double>(PelmoRead<std::int64_t>(v));
        case qdtWord:
        case qdtChar8Date: {
            const auto x = PelmoRead<std::uint16_t>(v);
            return IsNullWord(x) ? kPelmoNullFloat : x;
        }
        case qdtInteger: {
            const auto x = PelmoRead<std::int32_t>(v);
            return IsNullInteger(x) ? kPelmoNullFloat : x;
        }
        case qdtDWord: {
            const auto x = PelmoRead<std::uint32_t>(v);
            return x == 4294967295u ? kPelmoNullFloat : x;
        }
        case qdtFloat: {
            const auto x = PelmoRead<float>(v);
            return IsNullSingle(x) ? kPelmoNullFloat : x;
        }
        case qdtDouble:
        case qdtDateTime: {
            const auto x = PelmoRead<double>(v);
            return IsNullDouble(x) ? kPelmoNullFloat : x;
        }
        default:
            return std::numeric_limits<double>::quiet_NaN();
    }
}

double ColumnValueToFloat(const TPelmoReportColumn& c, int row) {
    // Checked against this column's own values, which may be fewer than the report's rows.
    if (row < 0 || static_cast<std::size_t>(row) >= c.DataValues.size())
        return std::numeric_limits<double>::quiet_NaN();
    return RawValueToFloat(c.DataValues[static_cast<std::size_t>(row)], c.DataType);
}

// Text comes back in its stream encoding, not UTF-8, so callers convert it as sortValues does.
// Types other than strings and Char8Date give an empty text.
std::string RawValueToAnsiString(const TPelmoValue& v, TPelmoDataType t) {
    if (v.empty())
        return {};
    if (t == qdtString)
        return std::string(textOf(v));
    if (t == qdtChar8Date && v.size() >= 2) {
        const auto x = PelmoRead<std::uint16_t>(v);
        return IsNullWord(x) ? std::string() : dateText(x, "yyyymmdd");
    }
    return {};
}

std::string ColumnValueToAnsiString(const TPelmoReportColumn& c, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= c.DataValues.size())
        return {};
    return RawValueToAnsiString(c.DataValues[static_cast<std::size_t>(row)], c.DataType);
}

// Moves nothing itself: swapProc must exchange items i and j of the list, since the keys have
// already been exchanged. Lists of fewer than two items and types without an order return
// untouched.
void SortPelmoValues(TPelmoValues* list, TPelmoDataType t, TPelmoSortMode mode, const TPelmoSwapProc& swapProc) {
    if (!list || list->size() < 2 || !sortable(t) || !swapProc)
        return;
    sortValues(*list, t, mode, [&](int i, int j) { swapProc(*list, i, j); });
}

// --- the report ----------------------------------------------------------------------

void TPelmoReport::LoadFromStream(std::string_view stream) {
    std::size_t pos = 0;
    LoadFromStream(stream, pos);
}

// Starts at pos and leaves it after the last byte used, so something following the report can be
// read next. When it throws, Active stays false and the columns hold whatever was read up to then.
void TPelmoReport::LoadFromStream(std::string_view stream, std::size_t& pos) {
    Active = false;
    if (stream.size() < 8)
        throw TPelmoInvalidStreamException(kInvalidReportStream);
    Reader r(stream, pos);
    FHeader.Version = r.get<std::int32_t>();
    FHeader.RecCount = r.get<std::int32_t>();
    // Checked before the old rows and columns are cleared, so a bad version or count leaves them
    // in place, though inactive and with the new header numbers.
    if (FHeader.Version < 1 || FHeader.Version > 4 || FHeader.RecCount < 0)
        throw TPelmoInvalidStreamException(kInvalidReportStream);
    ClearRowInfos();
    ClearColumns();
    // An empty report ends after these 8 bytes: no column definitions are read, and Columns stays
    // empty.
    if (FHeader.RecCount == 0) {
        Active = true;
        return;
    }
    const int version = FHeader.Version;
    if (version == 2 || version == 4) {
        // Copied as one block, so the layout of HeaderPart must match the stream byte for byte.
        // Only versions 2 and 4 carry it.
        r.read(&FHeader.HeaderPart, sizeof FHeader.HeaderPart);
        if (FHeader.HeaderPart.HasPrivilegeInfos != 0) {
            const auto n = r.get<std::int32_t>();
            if (n > 0) {
                const std::string_view bytes = r.take(static_cast<std::size_t>(n));
                FIndicaRights.assign(bytes.begin(), bytes.end());
            }
            const auto m = r.get<std::int32_t>();
            if (m > 0) {
                const std::string_view bytes = r.take(static_cast<std::size_t>(m));
                FZelmcodeRights.assign(bytes.begin(), bytes.end());
            }
        }
    }
    // Versions 1 and 2 list bare type bytes up to qdtStop, so their columns get no name here.
    // Should the bytes run out first, the loop ends and the row loop then throws, as RecCount is
    // above zero.
    if (version == 1 || version == 2) {
        auto type = r.get<std::uint8_t>();
        while (type != qdtStop && !r.atEnd()) {
            auto column = std::make_unique<TPelmoReportColumn>();
            column->DataType = static_cast<TPelmoDataType>(type);
            Columns.push_back(std::move(column));
            type = r.get<std::uint8_t>();
        }
    } else {
        const auto c = r.get<std::int32_t>();
        // Nothing is reserved from the announced count. Each column needs at least 5 bytes, a
        // length and a type, so a count that is too high soon runs into the end of the stream.
        for (std::int32_t i = 0; i < c; ++i) {
            const auto k = r.get<std::int32_t>();
            if (k < 0)
                throw TPelmoInvalidStreamException(kInvalidReportStream);
            const std::string_view name = r.take(static_cast<std::size_t>(k));
            auto column = std::make_unique<TPelmoReportColumn>();
            column->ColumnName = platform::text::cp936ToUtf8(name);
            column->DataType = static_cast<TPelmoDataType>(r.get<std::uint8_t>());
            Columns.push_back(std::move(column));
        }
        // One more byte follows the named columns. It is read and dropped so that the rows start
        // at the right position.
        r.get<std::uint8_t>();
    }
    // A row whose columns occupy no bytes reads nothing, so only the bytes
    // left can bound how many rows such a stream may announce.
    std::size_t rowBytes = 0;  // the least bytes one row occupies
    // A text counts with its 4-byte length alone, since it may be empty. Integer, String and
    // Double make 4 + 4 + 8 = 16, so 160 bytes left reserve room for at most 10 rows.
    for (const auto& c : Columns)
        rowBytes += PelmoIsText(c->DataType) ? sizeof(std::int32_t) : PelmoFixedSize(c->DataType);
    if (rowBytes == 0 && static_cast<std::size_t>(FHeader.RecCount) > r.left())
        throw TPelmoInvalidStreamException(kInvalidReportStream);
    // Room for the rows the bytes left can hold at most, never for more.
    const std::size_t expected =
        std::min(static_cast<std::size_t>(FHeader.RecCount), rowBytes == 0 ? r.left() : r.left() / rowBytes);
    RowInfos.reserve(expected);
    for (const auto& c : Columns)
        if (PelmoIsText(c->DataType) || PelmoFixedSize(c->DataType) > 0)
            c->DataValues.reserve(expected);
    for (std::int32_t row = 0; row < FHeader.RecCount; ++row) {
        if (r.atEnd())
            throw TPelmoInvalidStreamException(kInvalidReportStream);
        // The second number is the row's place in the stream. QuickSort swaps column values only
        // and leaves RowInfos as it is.
        RowInfos.push_back(TPelmoRowInfo{0, row});
        for (const auto& c : Columns) {
            const TPelmoDataType t = c->DataType;
            if (PelmoIsText(t)) {
                const std::int32_t n = readTextLength(r);
                const std::string_view bytes = r.take(static_cast<std::size_t>(n));
                TPelmoValue v;
                v.reserve(bytes.size() + 1);
                v.append(bytes);
                // The added zero ends the text for textOf, which looks for it with strlen.
                v.push_back('\0');
                c->DataValues.push_back(std::move(v));
            } else if (const std::size_t size = PelmoFixedSize(t); size > 0) {
                // A type of size 0 stores nothing, so its column stays empty while RowInfos grows;
                // code that indexes a column must check its length.
                c->DataValues.emplace_back(r.take(size));
            }
        }
    }
    Active = true;
}

// A file that cannot be opened returns without an error and leaves the report, Active included, as
// it was.
void TPelmoReport::LoadFromFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LoadFromStream(data);
}

void TPelmoReport::ClearColumns() { Columns.clear(); }
void TPelmoReport::ClearRowInfos() { RowInfos.clear(); }

// Keeps the column definitions and drops the values, unlike loading a report of zero records,
// which leaves no columns.
void TPelmoReport::CreateEmptyReport() {
    for (auto& c : Columns)
        c->DataValues.clear();
    ClearRowInfos();
    FHeader.RecCount = 0;
    Active = true;
}

// Exact, case-sensitive match on the UTF-8 name; the first of equal names wins. The pointer stays
// owned by the report and dies when the columns are cleared or loaded again.
TPelmoReportColumn* TPelmoReport::GetColumnByName(std::string_view name) {
    for (auto& c : Columns)
        if (c->ColumnName == name)
            return c.get();
    return nullptr;
}

// Counts the values actually held, taking the longest column, and can differ from
// FHeader.RecCount.
int TPelmoReport::RecCount() const {
    std::size_t n = 0;
    for (const auto& c : Columns)
        n = std::max(n, c->DataValues.size());
    return static_cast<int>(n);
}

// Rows are checked against RowInfos, so a report built in memory needs its row infos filled before
// its cells can be read.
void TPelmoReport::CheckCell(int col, int row) const {
    if (col < 0 || static_cast<std::size_t>(col) >= Columns.size() || row < 0 ||
        static_cast<std::size_t>(row) >= RowInfos.size())
        throw EPelmoPrecondition("Report cell out of range");
}

double TPelmoReport::GetValueAsFloat(int col, int row) const {
    CheckCell(col, row);
    const TPelmoReportColumn& c = *Columns[static_cast<std::size_t>(col)];
    const std::size_t size = PelmoFixedSize(c.DataType);
    if (size == 0)
        throw Exception("Column value cann't convert to double!");
    // Row infos and values may disagree in a report built in memory.
    if (static_cast<std::size_t>(row) >= c.DataValues.size() ||
        c.DataValues[static_cast<std::size_t>(row)].size() < size)
        throw EPelmoPrecondition("Report cell has no value");
    const TPelmoValue& v = c.DataValues[static_cast<std::size_t>(row)];
    // Null markers are not translated: a null Integer comes back as 2147483647. The default case
    // covers the two 8-byte floating types, since types of size 0 have thrown above.
    switch (c.DataType) {
        case qdtBool:
            return v[0] != 0 ? 1.0 : 0.0;
        case qdtByte:
            return PelmoRead<std::uint8_t>(v);
        case qdtSmallInt:
            return PelmoRead<std::int16_t>(v);
        case qdtWord:
        case qdtChar8Date:
            return PelmoRead<std::uint16_t>(v);
        case qdtInteger:
            return PelmoRead<std::int32_t>(v);
        case qdtDWord:
            return PelmoRead<std::uint32_t>(v);
        case qdtInt64:
            return static_cast<double>(PelmoRead<std::int64_t>(v));
        case qdtFloat:
            return PelmoRead<float>(v);
        default:
            return PelmoRead<double>(v);
    }
}

std::string TPelmoReport::GetValueAsString(int col, int row) const {
    CheckCell(col, row);
    const TPelmoReportColumn& c = *Columns[static_cast<std::size_t>(col)];
    // Stricter than the display text: MemoURL and Custom columns throw here although Report2String
    // shows them.
    if (c.DataType != qdtString && c.DataType != qdtMemo)
        throw Exception("Column value cann't convert to string!");
    if (static_cast<std::size_t>(row) >= c.DataValues.size())
        throw EPelmoPrecondition("Report cell has no value");
    return platform::text::cp936ToUtf8(textOf(c.DataValues[static_cast<std::size_t>(row)]));
}

void TPelmoReport::QuickSort(int col, TPelmoSortMode mode) {
    if (!Active || col < 0 || static_cast<std::size_t>(col) >= Columns.size())
        return;
    const TPelmoReportColumn& sortColumn = *Columns[static_cast<std::size_t>(col)];
    if (!sortable(sortColumn.DataType) || sortColumn.DataValues.size() < 2)
        return;
    // The sort column is among those swapped, while the sort itself looks only at its own copy of
    // the keys. Equal keys may change their order.
    sortValues(sortColumn.DataValues, sortColumn.DataType, mode, [this](int i, int j) {
        for (auto& c : Columns) {
            // Columns shorter than the sort column keep what they have.
            if (static_cast<std::size_t>(std::max(i, j)) < c->DataValues.size())
                std::swap(c->DataValues[static_cast<std::size_t>(i)], c->DataValues[static_cast<std::size_t>(j)]);
        }
    });
}

std::string TPelmoReport::Report2String() const {
    // Goes by the header alone, so a report whose header says 0 gives this text even if its
    // columns hold values.
    if (FHeader.RecCount == 0)
        return "No records returned!";
    // Rows past every column's values would be empty lines; a header that
    // announces more rows than were read never makes the text outgrow them.
    const std::size_t rows = std::min(static_cast<std::size_t>(std::max(FHeader.RecCount, 0)),
                                      std::max(RowInfos.size(), static_cast<std::size_t>(RecCount())));
    std::string out;
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t i = 0; i < Columns.size(); ++i) {
            // The tab is written even when this column has no value for the row, so later fields
            // keep their position. With 5 rows announced, 2 row infos and a longest column of 3
            // values, min(5, max(2, 3)) gives 3 lines.
            if (i > 0)
                out += '\t';
            const TPelmoReportColumn& c = *Columns[i];
            if (row < c.DataValues.size())
                out += displayText(c.DataValues[row], c.DataType);
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace screener::broker
