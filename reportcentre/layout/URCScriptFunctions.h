#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// The global routines that the layouts' scripts call (the report
// vocabulary's functions that need no control). Qt-free.
namespace reportcentre::layout {

// The chart colour of a series number, as 0x00BBGGRR; red for any number
// outside 0-11.
std::uint32_t GetChartColors(int AIndex);
// "yyyymmdd" as "yyyy-mm-dd"; a shorter text keeps what it has, the two
// dashes still put in.
std::string ConvertChar8DateToString(std::string_view AValue);
std::string ToPelmoStr(std::string_view AValue);
// The moment moved back to the Friday before on a Saturday or a Sunday, in
// the servers' time (UTC+8).
std::chrono::system_clock::time_point GetDefTradeDate(std::chrono::system_clock::time_point ANow);
// The date read from AStr at the places of "YYYY" (or "YY", plus 2000), "MM"
// and "DD" in AInputFormat, written with AOutputFormat ("YYYYMMDD" when
// empty); letter case of the formats ignored. Places beyond the text read
// as zero.
std::string FormatDateString(std::string_view AStr, std::string_view AInputFormat, std::string_view AOutputFormat = {});

}  // namespace reportcentre::layout
