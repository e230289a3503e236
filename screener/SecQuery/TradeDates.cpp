/*
 * Reads the trading calendar through the data-cube add-in and answers date questions on its list,
 * whose newest day is at index 0. Without the service the list is empty, and the callers fall back
 * to 0, today's date or a not-found result. The search in FindTradeDate carries the offset and
 * counting functions; their forms without a list fetch 10000 days first.
 */
#include "screener/SecQuery/TradeDates.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ITradeDate.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "screener/SecQuery/QEShared.h"

namespace screener::secquery {

namespace {

constexpr std::int32_t kTradeDateListLength = 10000;
constexpr std::int32_t kNotFoundPosition = 999999;
// Today's data is complete from 15:30 (servers' time).
constexpr double kDayCompleteTime = (15 * 60 + 30) / 1440.0;

ZrPtr<ITradeDate> tradeDateService() {
    const ZrPtr<TZrUserAddInBase> addIn = GetDataCubeAddIn();
    if (!addIn || !addIn->Context())
        return nullptr;
    const ZrPtr<IZrCache> cache = addIn->Context()->GetCache();
    return zrCacheGet<ITradeDate>(cache.get(), "ITradeDate");
}

}  // namespace

std::vector<std::int32_t> GetTradeDateList(std::int32_t ACount) {
    std::vector<std::int32_t> list;
    if (const ZrPtr<ITradeDate> service = tradeDateService())
        service->GetDatePeriod(EncodeTradeDate(ScreenerNow()), ACount, list);
    return list;
}

std::int32_t GetTradeDateByIndex(std::int32_t AIndex) {
    const std::vector<std::int32_t> list = GetTradeDateList(kTradeDateListLength);
    if (list.empty())
        return 0;
    // Widened first, since the absolute value of the lowest 32-bit integer does not fit in 32
    // bits.
    const auto i = static_cast<std::size_t>(std::abs(static_cast<std::int64_t>(AIndex)));
    return i < list.size() ? list[i] : list.back();
}

std::int32_t GetNewestTradeDate() {
    const double now = ScreenerNow();
    const std::vector<std::int32_t> list = GetTradeDateList(10);
    if (list.empty())
        return EncodeTradeDate(now);
    if (list.size() == 1)
        return list[0];
    const double time = std::fabs(now - std::trunc(now));
    // The fraction of the day is compared with 930 / 1440 = 0.6458: at 14:00 (0.5833) today's
    // entry is passed over for the one before.
    if (time < kDayCompleteTime && list[0] == EncodeTradeDate(now))
        return list[1];
    return list[0];
}

std::int32_t EncodeTradeDate(double ADateTime) {
    // Written as a negation so that NaN, for which the comparison is false, also gives 0.
    if (!(std::fabs(ADateTime) < 3e6))
        return 0;
    int y = 0, m = 0, d = 0;
    core::format::DecodeDate(ADateTime, y, m, d);
    if (!core::format::IsValidDate(y, m, d))
        return 0;
    return y * 10000 + m * 100 + d;
}

double DecodeTradeDate(std::int32_t ATradeDate) {
    return core::format::EncodeDate(ATradeDate / 10000, ATradeDate % 10000 / 100, ATradeDate % 100);
}

TTradeDateFound FindTradeDate(const std::vector<std::int32_t>& L, std::int32_t ADate, std::int32_t AOffset) {
    TTradeDateFound r;
    const auto n = static_cast<std::int64_t>(L.size());
    if (n == 0)
        return r;
    // A date after the newest trading day counts as that day.
    std::int32_t date = ADate > L[0] ? L[0] : ADate;
    r.TradeDate = L[0];
    auto at = [&](std::int64_t p) {
        r.Found = true;
        r.Position = static_cast<std::int32_t>(p);
        r.TradeDate = L[static_cast<std::size_t>(p)];
        return r;
    };
    for (std::int64_t i = 0; i < n; ++i) {
        // A later day has a smaller index, so the target lies at i minus the offset. A target past
        // the oldest day becomes the oldest.
        const std::int64_t j = i - AOffset;
        if (j < 0)
            continue;
        if (j > n - 1)
            return at(n - 1);
        const std::int32_t day = L[static_cast<std::size_t>(i)];
        if (day > date)
            continue;
        if (day == date)
            return at(j);
        // The date is no trading day: step from the next older one.
        if (AOffset == 0) {
            r.Position = kNotFoundPosition;
            return r;
        }
        // Day i is the first one older than the date, so it is itself step -1 and day i - 1 is
        // step +1: for 20240630 in {20240701, 20240628, 20240627}, i is 1, +1 gives 20240701 and
        // -1 gives 20240628.
        return at(AOffset > 0 ? i - AOffset : std::min(i - AOffset - 1, n - 1));
    }
    // Found stays false here while TradeDate still holds L[0], so callers must test Found.
    return r;
}

TTradeDateFound FindTradeDate(std::int32_t ADate, std::int32_t AOffset) {
    return FindTradeDate(GetTradeDateList(kTradeDateListLength), ADate, AOffset);
}

std::int32_t TradeDateOffset(std::int32_t ADate, std::int32_t AOffset) {
    const TTradeDateFound f = FindTradeDate(ADate, AOffset);
    if (f.Found)
        return f.TradeDate;
    return AOffset > 0 ? 20991231 : 18990101;
}

std::int32_t CountTradeDates(const std::vector<std::int32_t>& AList, std::int32_t AFirst, std::int32_t ALast) {
    const TTradeDateFound first = FindTradeDate(AList, AFirst, 0), last = FindTradeDate(AList, ALast, 0);
    if (!first.Found || !last.Found)
        return 0;
    // The list runs newest first, so the first date has the larger position: 5 and 3 make 3 days.
    // An ALast after the newest day counts as the newest.
    return first.Position - last.Position + 1;
}

std::int32_t CountTradeDates(std::int32_t AFirst, std::int32_t ALast) {
    return CountTradeDates(GetTradeDateList(kTradeDateListLength), AFirst, ALast);
}

std::string FormatDateText8(std::string_view AText) {
    std::string s(AText);
    s.insert(std::min<std::size_t>(4, s.size()), "-");
    // Position 7 counts the dash just inserted: "20240630", then "2024-0630", then "2024-06-30".
    s.insert(std::min<std::size_t>(7, s.size()), "-");
    return s;
}

std::string FormatTradeDate(std::int32_t ATradeDate) { return FormatDateText8(std::to_string(ATradeDate)); }

std::string ReplaceNewestTradeDateToken(std::string_view AText) {
    static constexpr std::string_view kToken = "_NHOONAMC";
    const std::size_t p = AText.find(kToken);
    if (p == std::string_view::npos)
        return std::string(AText);
    const std::size_t after = p + kToken.size();
    if (after < AText.size() && AText[after] >= 'A' && AText[after] <= 'Z')
        return std::string(AText);
    std::string s(AText);
    s.replace(p, kToken.size(), "NewestTradeDate");
    return s;
}

}  // namespace screener::secquery
