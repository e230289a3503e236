/*
 * Keeps quote history and day-minute data in local files and converts bars between row and column
 * form. A history file is a magic followed by raw records; a day-minute file is a raw quote header
 * followed by raw records. Codes become file names by escaping, and the folder is built from
 * market and cycle or trading day. Saving history can merge new bars into the stored ones by date,
 * which relies on both lists being in ascending date order. Reads that find nothing usable give an
 * empty list instead of an error.
 */
#include "hqcalc/LocalQuoteFiles.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace hqcalc {

// Records are copied between memory and disk without any byte swapping.
static_assert(std::endian::native == std::endian::little, "the quote files are little-endian, as this machine");

namespace {

// Must equal the length of HistoryQuoteFileMagic: the parser compares this many bytes with it and
// starts the records right behind them.
constexpr std::size_t kMagicSize = 6;
// The struct's memory layout is the file format, so a change to its fields makes existing files
// unreadable or misread.
constexpr std::size_t kBarSize = sizeof(TZrStockHistoryQuoteItem);
constexpr std::size_t kMinuteSize = sizeof(TStockDayMinuteQuoteItem);
constexpr std::size_t kHeaderSize = sizeof(TZrRealTimeQuote);

template <class T>
std::string_view BytesOf(const std::vector<T>& v) {
    // The view borrows the vector's memory; the vector must outlive it and not be resized
    // meanwhile.
    return {reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T)};
}

template <class T>
void RecordsOf(std::string_view bytes, std::vector<T>& out) {
    // A trailing partial record is dropped: if a record took 72 bytes, 150 bytes would give two.
    out.resize(bytes.size() / sizeof(T));
    if (!out.empty())
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
}

// The percent sign is escaped too, otherwise a code that already contains something like %2F would
// decode to a different code.
bool NeedsEscape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '%' || c == '/' || c == '\\'; }

// Keeps the joined path inside its folder: a slash or a dot name would lead elsewhere, and a NUL
// would cut the name short.
bool IsOneFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// A bar worth keeping: it has a date and a close.
bool IsValidQuoteItem(const TZrStockHistoryQuoteItem& r) { return r.DateTime > 0 && r.TodayClose > 0; }

void EnsureFolder(const fs::path& folder) { fs::create_directories(folder); }

// Writes the magic and the record bytes as the file of the code; nothing
// without records, a folder or a code.
void WriteHistoryQuoteParts(const fs::path& AFolder, std::string_view ACode, std::string_view ARecords1,
                            std::string_view ARecords2 = {}, std::string_view ARecords3 = {}) {
    const std::string name = CodeToFileName(ACode);
    // With nothing to write, a file already there is left as it is.
    if (ARecords1.size() + ARecords2.size() + ARecords3.size() == 0 || AFolder.empty() || name.empty())
        return;
    EnsureFolder(AFolder);
    platform::file::writeFileAtomic(AFolder / name, {HistoryQuoteFileMagic, ARecords1, ARecords2, ARecords3});
}

}  // namespace

// The two dot names are legal characters but mean folders, so they are escaped whole. An empty
// code gives an empty name, which callers take as no file.
std::string CodeToFileName(std::string_view ACode) {
    if (ACode == ".")
        return "%2E";
    if (ACode == "..")
        return "%2E%2E";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(ACode.size());
    for (char ch : ACode) {
        const auto c = static_cast<unsigned char>(ch);
        if (NeedsEscape(c)) {
            // A slash, 0x2F, becomes %2F: the high four bits pick the 2, the low four the F.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// Reverses CodeToFileName. A percent sign without two hex digits behind it is kept as an ordinary
// character, so 100% stays 100%.
std::string FileNameToCode(std::string_view AFileName) {
    std::string out;
    out.reserve(AFileName.size());
    for (std::size_t i = 0; i < AFileName.size(); ++i) {
        int hi, lo;
        // The length test comes first so that both digits exist before they are read; hi and lo
        // are set only along this chain.
        if (AFileName[i] == '%' && i + 2 < AFileName.size() &&
            (hi = platform::text::hexDigitValue(AFileName[i + 1])) >= 0 &&
            (lo = platform::text::hexDigitValue(AFileName[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += AFileName[i];
        }
    }
    return out;
}

std::string_view CycleFolderName(int32_t ACycleType) {
    switch (ACycleType) {
        case 1121:
            return "Week";
        case 1122:
            return "Month";
        case 1123:
            return "Year";
        default:
            return "Day";
    }
}

// Escaping the market folder keeps it a single path level. HK with cycle 1121 gives HQ/HK/Week
// under the data folder.
fs::path HistoryQuoteFolder(const fs::path& ADataDir, std::string_view AHisDir, int32_t ACycleType) {
    const std::string folder = AHisDir.empty() ? std::string("stock") : CodeToFileName(AHisDir);
    return ADataDir / "HQ" / folder / CycleFolderName(ACycleType);
}

// Tries every folder under HQ, as the same code may be stored for several markets, and returns the
// file written last. Equal times keep the one met first; no match gives an empty path.
fs::path FindDayHistoryQuoteFile(const fs::path& ADataDir, std::string_view ACode) {
    const std::string name = CodeToFileName(ACode);
    if (name.empty())
        return {};
    fs::path found;
    fs::file_time_type newest{};
    std::error_code ec;
    for (fs::directory_iterator it(ADataDir / "HQ", ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path file = it->path() / CycleFolderName(1120) / name;
        // Has its own error code, so one unreadable file is passed over without ending the scan
        // that ec controls.
        std::error_code fileEc;
        if (!fs::is_regular_file(file, fileEc))
            continue;
        const auto written = fs::last_write_time(file, fileEc);
        if (!fileEc && (found.empty() || written > newest)) {
            found = file;
            newest = written;
        }
    }
    return found;
}

// The match is exact and case-sensitive; every other type, an empty one included, lands in stock.
std::string_view MarketFolderOfStockType(std::string_view AStockType) {
    if (AStockType == "XW" || AStockType == "X")
        return "HK";
    if (AStockType == "S")
        return "INDEX";
    if (AStockType == "OF" || AStockType == "J")
        return "fund";
    if (AStockType == "OC")
        return "futures";
    return "stock";
}

fs::path DayMinuteFolder(const fs::path& ADataDir, std::string_view AStockType, int32_t ATradingDay) {
    return ADataDir / "HQ" / MarketFolderOfStockType(AStockType) / "Min" / std::to_string(ATradingDay);
}

// The escaped name holds no slash or NUL, so the result passes IsOneFileName.
std::string DayMinuteFileName(std::string_view ACode) { return CodeToFileName(ACode) + ".min"; }

// The list is cleared before the check, so a failure never leaves old bars behind. A magic without
// records is a valid, empty history.
bool ParseHistoryQuoteFile(std::string_view ABytes, TZrStockHistoryQuote& AItems) {
    AItems.clear();
    if (ABytes.size() < kMagicSize || ABytes.substr(0, kMagicSize) != HistoryQuoteFileMagic)
        return false;
    RecordsOf(ABytes.substr(kMagicSize), AItems);
    return true;
}

// There is no magic here, so length is the only test. AHeader is written only on success.
bool ParseDayMinuteFile(std::string_view ABytes, TStockDayMinuteQuote& AItems, TZrRealTimeQuote& AHeader) {
    AItems.clear();
    if (ABytes.size() < kHeaderSize)
        return false;
    std::memcpy(&AHeader, ABytes.data(), kHeaderSize);
    RecordsOf(ABytes.substr(kHeaderSize), AItems);
    return true;
}

// The parser's result is not passed on: a wrong magic looks to the caller like a history without
// bars.
void ReadHistoryQuoteFile(const fs::path& AFileName, TZrStockHistoryQuote& AItems) {
    AItems.clear();
    if (auto bytes = platform::file::readFile(AFileName, kMaxQuoteFileSize))
        ParseHistoryQuoteFile(*bytes, AItems);
}

void ReadHistoryQuoteFileIn(const fs::path& AFolder, std::string_view ACode, TZrStockHistoryQuote& AItems) {
    AItems.clear();
    const std::string name = CodeToFileName(ACode);
    // An empty name would make the path the folder itself.
    if (!name.empty())
        ReadHistoryQuoteFile(AFolder / name, AItems);
}

void WriteHistoryQuoteFile(const fs::path& AFolder, std::string_view ACode, const TZrStockHistoryQuote& AItems) {
    WriteHistoryQuoteParts(AFolder, ACode, BytesOf(AItems));
}

void MergeHistoryQuoteFile(const fs::path& AFolder, std::string_view ACode, const TZrStockHistoryQuote& AItems) {
    TZrStockHistoryQuote valid;
    FilterValidQuoteItems(AItems, valid);
    if (valid.empty())
        return;
    TZrStockHistoryQuote stored;
    ReadHistoryQuoteFileIn(AFolder, ACode, stored);
    if (stored.empty()) {
        // A first save stores all valid bars, the last one included.
        WriteHistoryQuoteFile(AFolder, ACode, valid);
        return;
    }
    // The stored bars before the first new date, the new bars, then the
    // stored bars after the last new date; written as they lie.
    const double first = valid.front().DateTime;
    const double last = valid.back().DateTime;
    std::size_t head = 0;
    // Stored bars from the first new date up to the last are replaced as a block, even on dates
    // the new bars lack.
    while (head < stored.size() && stored[head].DateTime < first)
        ++head;
    TZrStockHistoryQuote tail;
    for (std::size_t i = head; i < stored.size(); ++i)
        if (stored[i].DateTime > last)
            tail.push_back(stored[i]);
    // The caller's last bar is the trading day under way: it is not kept
    // while it ends the history. A stored bar, or a finished one of the
    // caller's, is never dropped.
    const bool lastIsCallers = IsValidQuoteItem(AItems.back());
    // Stored days 1 to 5 merged with new days 4 to 6: head is 3, tail is empty, and 4 and 5 are
    // written without 6. Had day 7 been stored, 6 would stay.
    const std::size_t newCount = tail.empty() && lastIsCallers ? valid.size() - 1 : valid.size();
    // The byte views point into stored, valid and tail, which live until the write returns.
    WriteHistoryQuoteParts(AFolder, ACode, BytesOf(stored).substr(0, head * kBarSize),
                           BytesOf(valid).substr(0, newCount * kBarSize), BytesOf(tail));
}

// When nothing can be read, AItems is empty but AHeader keeps the caller's values.
void ReadDayMinuteFile(const fs::path& AFileName, TStockDayMinuteQuote& AItems, TZrRealTimeQuote& AHeader) {
    AItems.clear();
    if (auto bytes = platform::file::readFile(AFileName, kMaxQuoteFileSize))
        ParseDayMinuteFile(*bytes, AItems, AHeader);
}

void ReadDayMinuteFileIn(const fs::path& AFolder, std::string_view AFileName, TStockDayMinuteQuote& AItems,
                         TZrRealTimeQuote& AHeader) {
    AItems.clear();
    if (IsOneFileName(AFileName))
        ReadDayMinuteFile(AFolder / AFileName, AItems, AHeader);
}

void WriteDayMinuteFile(const fs::path& AFolder, std::string_view AFileName, const TStockDayMinuteQuote& AItems,
                        const TZrRealTimeQuote& AHeader) {
    // Without minutes there is no file, not even for the header, and the name is not checked.
    if (AItems.empty() || AFolder.empty())
        return;
    if (!IsOneFileName(AFileName))
        throw std::invalid_argument("'" + std::string(AFileName) + "' is not a day-minute file name");
    EnsureFolder(AFolder);
    // The header goes first because ParseDayMinuteFile expects it at offset 0.
    platform::file::writeFileAtomic(
        AFolder / AFileName, {std::string_view(reinterpret_cast<const char*>(&AHeader), kHeaderSize), BytesOf(AItems)});
}

void QuoteItemsToHistoryData(const TZrStockHistoryQuote& AItems, TZrStockHistoryData& AData) {
    if (AItems.empty())
        return;
    std::size_t n = AItems.size();
    // Drops bars at the end that lack a price, volume or amount, stopping at the first complete
    // one; gaps further back remain. Five bars whose last two have no volume give n = 3.
    while (n > 0) {
        const auto& r = AItems[n - 1];
        if (r.TodayOpen > 0 && r.TodayHigh > 0 && r.TodayLow > 0 && r.Volume > 0 && r.Amount > 0)
            break;
        --n;
    }
    // When no bar is complete, all are kept, as for a series that carries no volume.
    if (n == 0)
        n = AItems.size();
    SetHistoryDataLength(AData, static_cast<int32_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const auto& r = AItems[i];
        AData.DateTime[i] = r.DateTime;
        AData.TodayOpen[i] = r.TodayOpen;
        AData.TodayHigh[i] = r.TodayHigh;
        AData.TodayLow[i] = r.TodayLow;
        AData.TodayClose[i] = r.TodayClose;
        AData.Amount[i] = r.Amount;
        AData.Volume[i] = r.Volume;
        AData.Settle[i] = r.Settle;
        AData.Position[i] = r.Position;
        // The records hold no previous close, so it comes from the bar before; the first bar uses
        // its own open.
        AData.PrevClose[i] = i == 0 ? r.TodayOpen : AItems[i - 1].TodayClose;
    }
}

void HistoryDataToQuoteItems(const TZrStockHistoryData& AData, TZrStockHistoryQuote& AItems) {
    const std::size_t n = AData.DateTime.size();
    if (n == 0)
        return;
    // A shorter column gives 0 where it has no entry.
    auto at = [](const TDoubleDynArray& c, std::size_t i) { return i < c.size() ? c[i] : 0.0; };
    // The date column sets the number of rows. Without dates the function has already returned,
    // leaving AItems as it was.
    AItems.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        AItems[i] = {AData.DateTime[i],     at(AData.TodayOpen, i),  at(AData.TodayHigh, i),
                     at(AData.TodayLow, i), at(AData.TodayClose, i), at(AData.Amount, i),
                     at(AData.Volume, i),   at(AData.Settle, i),     at(AData.Position, i)};
}

void FilterValidQuoteItems(const TZrStockHistoryQuote& AItems, TZrStockHistoryQuote& AValid) {
    // AValid must be a different list from AItems, which this would otherwise empty.
    AValid.clear();
    AValid.reserve(AItems.size());
    for (const auto& r : AItems)
        if (IsValidQuoteItem(r))
            AValid.push_back(r);
}

void SetHistoryDataLength(TZrStockHistoryData& AData, int32_t n) {
    // A negative length counts as 0. Growing a column keeps its values and adds zeros.
    const std::size_t len = n > 0 ? static_cast<std::size_t>(n) : 0;
    for (TDoubleDynArray* c : {&AData.DateTime, &AData.PrevClose, &AData.TodayOpen, &AData.TodayHigh, &AData.TodayLow,
                               &AData.TodayClose, &AData.Amount, &AData.Volume, &AData.Settle, &AData.Position})
        c->resize(len);
}

void CopyHistoryDataRange(const TZrStockHistoryData& ASource, TZrStockHistoryData& ATarget, int32_t AStart,
                          int32_t ACount) {
    // The target is resized before the source is read, so the two must be different objects.
    SetHistoryDataLength(ATarget, ACount);
    auto copy = [&](const TDoubleDynArray& from, TDoubleDynArray& to) {
        // The start is clamped first so that size minus start cannot wrap around. From 10 entries,
        // start 8 and count 5 copy entries 8 and 9, and that column ends up 2 long.
        const std::size_t start = std::min<std::size_t>(AStart > 0 ? AStart : 0, from.size());
        const std::size_t count = std::min<std::size_t>(ACount > 0 ? ACount : 0, from.size() - start);
        to.assign(from.begin() + static_cast<std::ptrdiff_t>(start),
                  from.begin() + static_cast<std::ptrdiff_t>(start + count));
    };
    copy(ASource.DateTime, ATarget.DateTime);
    copy(ASource.TodayOpen, ATarget.TodayOpen);
    copy(ASource.TodayHigh, ATarget.TodayHigh);
    copy(ASource.TodayLow, ATarget.TodayLow);
    copy(ASource.TodayClose, ATarget.TodayClose);
    copy(ASource.Amount, ATarget.Amount);
    copy(ASource.Volume, ATarget.Volume);
    copy(ASource.Settle, ATarget.Settle);
    copy(ASource.Position, ATarget.Position);
}

void CopyHistoryData(const TZrStockHistoryData& ASource, TZrStockHistoryData& ATarget) {
    CopyHistoryDataRange(ASource, ATarget, 0, static_cast<int32_t>(ASource.DateTime.size()));
}

void ClearRealTimeQuote(TZrRealTimeQuote& AQuote) {
    // Flag is the one field that survives the reset, so it is saved around it.
    const int32_t flag = AQuote.Flag;
    AQuote = {};
    AQuote.Flag = flag;
}

// Fields not listed here keep their values, unlike in ClearRealTimeQuote.
void ClearRealTimeQuotePrices(TZrRealTimeQuote& AQuote) {
    AQuote.PrevClose = 0;
    AQuote.TodayOpen = 0;
    AQuote.NowPrice = 0;
    AQuote.TodayHigh = 0;
    AQuote.TodayLow = 0;
    AQuote.Amount = 0;
    AQuote.Volume = 0;
    AQuote.LastVolume = 0;
    AQuote.avgprice = 0;
}

}  // namespace hqcalc
