#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the reference-data readers share: the log they report bad records to
// and the walk over a comma-separated file of code page 936 lines.
namespace quotes::addin::refdata {

// Where a reader reports what it skipped; empty means the application log.
using TRefDataLog = std::function<void(const std::string& AText)>;

// The sink itself, or the application log when it is empty.
TRefDataLog RefDataLogOrDefault(TRefDataLog ALog);

// Hands every record of exactly AFieldCount fields to ARecord, in file order.
// Records of another count are skipped. A record whose handler throws
// EConvertError (a malformed strict number) is skipped and logged with the
// file and line, and reading goes on: one bad line must not cost the rest.
// False when the file does not exist or cannot be opened.
bool ReadRefRecords(const std::filesystem::path& AFile, std::size_t AFieldCount, const TRefDataLog& ALog,
                    const std::function<void(const std::vector<std::string>& AFields)>& ARecord);

// Strict conversions: EConvertError for any text that is not that number.
std::int32_t StrictInt32(std::string_view AText);
std::int64_t StrictInt64(std::string_view AText);
double StrictFloat(std::string_view AText);
// Lenient ones: 0 for a text that is not a number.
std::int32_t IntOrZero(std::string_view AText);
double FloatOrZero(std::string_view AText);

// The look-up key of a code: ASCII upper case.
std::string RefKey(std::string_view ACode);

}  // namespace quotes::addin::refdata
