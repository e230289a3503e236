#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Trade dates: calendar dates as 32-bit integers yyyymmdd, and the trading
// days the quotes add-in's calendar knows, latest first.
namespace screener::secquery {

// Up to ACount trading days on or before today, latest first; empty when the
// calendar service is missing. Fetched afresh on every call.
std::vector<std::int32_t> GetTradeDateList(std::int32_t ACount);
// The entry at |AIndex| of the 10000-day list, the oldest one beyond it; 0
// when the calendar gives no day.
std::int32_t GetTradeDateByIndex(std::int32_t AIndex);
// The newest trading day whose data is complete (today's only from 15:30).
std::int32_t GetNewestTradeDate();
// year * 10000 + month * 100 + day of the date part; 0 when it cannot be decoded.
std::int32_t EncodeTradeDate(double ADateTime);
// The date of a trade date; an impossible date raises EConvertError.
double DecodeTradeDate(std::int32_t ATradeDate);

struct TTradeDateFound {
    bool Found = false;
    std::int32_t TradeDate = 0;
    std::int32_t Position = 0;
};
// The trading day AOffset trading days after (positive) or before
// (negative) the date, on the 10000-day list.
TTradeDateFound FindTradeDate(std::int32_t ADate, std::int32_t AOffset);
TTradeDateFound FindTradeDate(const std::vector<std::int32_t>& AList, std::int32_t ADate, std::int32_t AOffset);
// FindTradeDate's day; when none, 20991231 for a positive offset, else 18990101.
std::int32_t TradeDateOffset(std::int32_t ADate, std::int32_t AOffset);
// Trading days from first to last, both included; 0 when either is no trading day.
std::int32_t CountTradeDates(std::int32_t AFirst, std::int32_t ALast);
std::int32_t CountTradeDates(const std::vector<std::int32_t>& AList, std::int32_t AFirst, std::int32_t ALast);

// "yyyy-mm-dd": a '-' after the 4th and the 6th character of the decimal text.
std::string FormatTradeDate(std::int32_t ATradeDate);
std::string FormatDateText8(std::string_view AText);
// The first "_NHOONAMC" becomes "NewestTradeDate" unless an ASCII capital
// letter follows it (then it is part of another name).
std::string ReplaceNewestTradeDateToken(std::string_view AText);

}  // namespace screener::secquery
