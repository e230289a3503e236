/*
 * Walks comma-separated reference files and turns their text fields into numbers and look-up keys.
 * ReadRefRecords passes each record of the right width to the caller's handler, which can use the
 * conversions below: a strict one that throws costs only that record, a lenient one lets it
 * through with 0. No state is kept between calls.
 */
#include "quotes/addin/refdata/RefDataReader.h"

#include "core/containers/UCsvFile.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQUtils.h"

namespace quotes::addin::refdata {

TRefDataLog RefDataLogOrDefault(TRefDataLog ALog) {
    if (ALog)
        return ALog;
    return [](const std::string& AText) { quotedata::LogQuoteError(AText); };
}

bool ReadRefRecords(const std::filesystem::path& AFile, std::size_t AFieldCount, const TRefDataLog& ALog,
                    const std::function<void(const std::vector<std::string>& AFields)>& ARecord) {
    TCsvFile csv(255);
    if (!csv.OpenFile(AFile.string()))
        return false;
    std::vector<std::string> fields;
    for (std::size_t line = 1; csv.GetRecord(fields); ++line) {
        if (fields.size() != AFieldCount)
            continue;
        // Only EConvertError is caught; another exception from the handler ends the walk and
        // reaches the caller.
        try {
            ARecord(fields);
        } catch (const EConvertError& e) {
            if (ALog)
                ALog(AFile.filename().string() + " line " + std::to_string(line) + " skipped: " + e.what());
        }
    }
    csv.Close();
    return true;
}

std::int32_t StrictInt32(std::string_view AText) { return quotedata::StrToInt(AText); }

std::int64_t StrictInt64(std::string_view AText) {
    if (auto v = platform::text::parseInt64(AText))
        return *v;
    throw EConvertError("'" + std::string(AText) + "' is not a valid integer value");
}

double StrictFloat(std::string_view AText) { return quotedata::StrToFloat(AText); }

std::int32_t IntOrZero(std::string_view AText) { return platform::text::parseInt32(AText).value_or(0); }

double FloatOrZero(std::string_view AText) {
    try {
        return quotedata::StrToFloat(AText);
    } catch (const EConvertError&) {
        return 0;
    }
}

std::string RefKey(std::string_view ACode) { return platform::text::asciiUpper(ACode); }

}  // namespace quotes::addin::refdata
