#pragma once

// The research service's replies: decoding (marker, length, zip archive of
// the text enciphered with the request's time key) and the parsers of the
// assessment lists, the rating-change markers, the target prices and the
// radar's views. Pure functions of their input: workers run them and hand
// the result to the main thread.

#include "quotedata/IOrvaneManager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace research {

using quotedata::TZrOrvaneLightDataItem;
using quotedata::TZrOrvaneTargetPriceItem;
using quotedata::TZrReportItem;

// The reply's text (UTF-8); empty for a reply without marker, with a length
// past its end, a damaged archive or any other fault.
std::string DecodeOrvaneReply(std::string_view ABody, std::string_view ATimeKey);

// Records of the text after "list=": blanks become ",", records end at ";"
// and fields at "|", by the research lists' splitting rule.
std::vector<std::vector<std::string>> OrvaneListRecords(std::string_view AText);

// What one reply brings.
struct TOrvaneParsed {
    enum TKind { pkNone, pkAssess, pkLight, pkPrice };
    TKind Kind = pkNone;
    bool Flag = false;  // "flag=1": the reply carried data
    std::vector<TZrReportItem> Reports;
    std::vector<TZrOrvaneLightDataItem> Lights;
    std::optional<TZrOrvaneTargetPriceItem> Band;
};

// An assessment list ("type=3" or "type=42"): records of exactly twelve
// fields; without "u=1" a "Plovan" user's prices read "****".
TOrvaneParsed ParseAssessList(std::string_view AText, bool APlovan);
// Rating-change markers ("type=6"/"type=46") or a target-price band
// ("type=8"/"type=48"); anything else is left unparsed.
TOrvaneParsed ParseLightOrPrice(std::string_view AText);
// The parser a request id's reply goes to.
TOrvaneParsed ParseOrvaneReply(std::uint32_t ARequestID, const std::string& AText, bool APlovan);

// A radar reply. Lists holds the records taken, per list part in order.
struct TOrvaneRadarReply {
    bool Flag = false;
    std::optional<std::string> LastTime;
    std::vector<std::vector<TZrReportItem>> Lists;
};
// Records of at least 13 fields with a code; with a window (yyyymmdd, both
// ends included) a record whose date is outside it, or no number, is
// skipped.
TOrvaneRadarReply ParseRadarReply(std::string_view AText, std::optional<std::pair<std::int32_t, std::int32_t>> AWindow);
// The hint of one radar view.
std::string RadarHintText(const TZrReportItem& AItem);

// Whole-text integer, or the fallback.
std::int32_t OrvaneInt(std::string_view AText, std::int32_t AFallback);

}  // namespace research
