#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "hqcalc/uZrHQDataType.h"

// The local quote files of the data folder and the column/record forms of
// history data.
//
// The K-line cache (one security's day bars): the 6 bytes "ZELM10", then
// 72-byte TZrStockHistoryQuoteItem records, oldest first; bytes after the
// last whole record are ignored. The day-minute file (one security's minute
// line of one day): the 100-byte TZrRealTimeQuote of that day, then 40-byte
// TStockDayMinuteQuoteItem records. Both little-endian, no version, no
// checksum.
//
// Every write goes to a temporary file in the same folder and is renamed into
// place, so a failed write leaves the previous file whole. Readers take what
// the file holds and never read past its end; a file too large to be a cache
// (kMaxQuoteFileSize) reads as missing.
namespace hqcalc {

inline constexpr std::string_view HistoryQuoteFileMagic = "ZELM10";
inline constexpr std::size_t kMaxQuoteFileSize = std::size_t{64} << 20;

// --- file names and folders -------------------------------------------------

// A security code as one file name: '%', '/', '\\', NUL and the other control
// characters become "%XX", and the names "." and ".." become "%2E" and
// "%2E%2E", so no code leaves its folder; other codes keep their names
// ("600000.SH"). Empty for an empty code.
std::string CodeToFileName(std::string_view ACode);
// The inverse of CodeToFileName.
std::string FileNameToCode(std::string_view AFileName);
// "Day" for cycle type 1120 and every cycle but week (1121 "Week"), month
// (1122 "Month") and year (1123 "Year").
std::string_view CycleFolderName(int32_t ACycleType);
// <data>/HQ/<history folder>/<cycle folder>, "stock" when the stock type has
// no history folder. The history folder is taken as one name (escaped as
// CodeToFileName does), so it never leads outside HQ/.
std::filesystem::path HistoryQuoteFolder(const std::filesystem::path& ADataDir, std::string_view AHisDir,
                                         int32_t ACycleType);
// The day-bar cache file of the code under any history folder
// (<data>/HQ/*/Day/<code>), for a reader that does not know the code's stock
// type: the most recently written one when several folders hold the code;
// empty when none does.
std::filesystem::path FindDayHistoryQuoteFile(const std::filesystem::path& ADataDir, std::string_view ACode);
// The market folder of a stock-type text: "stock" for A, B, QZ, Z and any
// other; "HK" for XW and X; "INDEX" for S; "fund" for OF and J; "futures"
// for OC.
std::string_view MarketFolderOfStockType(std::string_view AStockType);
// <data>/HQ/<market folder>/Min/<yyyymmdd>.
std::filesystem::path DayMinuteFolder(const std::filesystem::path& ADataDir, std::string_view AStockType,
                                      int32_t ATradingDay);
// CodeToFileName(code) + ".min".
std::string DayMinuteFileName(std::string_view ACode);

// --- reading and writing ----------------------------------------------------

// The records of K-line cache bytes: false, and no records, for a wrong magic
// or fewer than 6 bytes.
bool ParseHistoryQuoteFile(std::string_view ABytes, TZrStockHistoryQuote& AItems);
// The header and records of day-minute bytes: false, with no records and the
// header untouched, when there are fewer than 100 bytes.
bool ParseDayMinuteFile(std::string_view ABytes, TStockDayMinuteQuote& AItems, TZrRealTimeQuote& AHeader);

// The whole K-line cache file; empty when it is missing, unreadable or has
// a wrong magic.
void ReadHistoryQuoteFile(const std::filesystem::path& AFileName, TZrStockHistoryQuote& AItems);
// The same for the file of the code in the folder.
void ReadHistoryQuoteFileIn(const std::filesystem::path& AFolder, std::string_view ACode, TZrStockHistoryQuote& AItems);
// Writes the magic and all items as the file of the code, creating the
// folder. Nothing happens for no items, an empty folder or an empty code.
// Throws std::system_error when the file cannot be written.
void WriteHistoryQuoteFile(const std::filesystem::path& AFolder, std::string_view ACode,
                           const TZrStockHistoryQuote& AItems);
// Merges the valid items (FilterValidQuoteItems) into the stored file: the
// stored bars before the first new date, the new bars, the stored bars after
// the last new date. The caller's last bar is today's unfinished one: it is
// left out when it ends the merged bars; stored bars are never dropped. With
// no stored bars all valid items are written. Throws as WriteHistoryQuoteFile.
void MergeHistoryQuoteFile(const std::filesystem::path& AFolder, std::string_view ACode,
                           const TZrStockHistoryQuote& AItems);

// The day-minute file: the records, and the header when the file has one (a
// missing or short file leaves the header untouched and gives no records).
void ReadDayMinuteFile(const std::filesystem::path& AFileName, TStockDayMinuteQuote& AItems, TZrRealTimeQuote& AHeader);
void ReadDayMinuteFileIn(const std::filesystem::path& AFolder, std::string_view AFileName, TStockDayMinuteQuote& AItems,
                         TZrRealTimeQuote& AHeader);
// Writes the header and all items, creating the folder. Nothing happens for
// no items or an empty folder. AFileName must be one file name
// (DayMinuteFileName): anything else throws std::invalid_argument. Throws
// std::system_error when the file cannot be written.
void WriteDayMinuteFile(const std::filesystem::path& AFolder, std::string_view AFileName,
                        const TStockDayMinuteQuote& AItems, const TZrRealTimeQuote& AHeader);

// --- records and columns ----------------------------------------------------

// Records to columns: records after the last one whose open, high, low,
// volume and amount are all positive are dropped (all are kept when none
// is); PrevClose is the previous close, the first open for the first bar.
// No records leave the columns as they were.
void QuoteItemsToHistoryData(const TZrStockHistoryQuote& AItems, TZrStockHistoryData& AData);
// Columns to records, one per DateTime entry (PrevClose is not stored);
// nothing changes when DateTime is empty.
void HistoryDataToQuoteItems(const TZrStockHistoryData& AData, TZrStockHistoryQuote& AItems);
// The records with a date and a close above 0, in their order.
void FilterValidQuoteItems(const TZrStockHistoryQuote& AItems, TZrStockHistoryQuote& AValid);
// All ten columns get n entries (new ones 0; n <= 0 empties them).
void SetHistoryDataLength(TZrStockHistoryData& AData, int32_t n);
// Sets the ten target columns to ACount entries, then replaces all but
// PrevClose with the source entries AStart .. AStart + ACount - 1 (as many
// of them as the source holds).
void CopyHistoryDataRange(const TZrStockHistoryData& ASource, TZrStockHistoryData& ATarget, int32_t AStart,
                          int32_t ACount);
void CopyHistoryData(const TZrStockHistoryData& ASource, TZrStockHistoryData& ATarget);
// Every value 0 but Flag.
void ClearRealTimeQuote(TZrRealTimeQuote& AQuote);
// The prices, amount and volumes 0; TradeDateTime, FuPrevClose, LastAmount
// and Flag kept.
void ClearRealTimeQuotePrices(TZrRealTimeQuote& AQuote);

}  // namespace hqcalc
