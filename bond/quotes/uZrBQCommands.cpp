#include "bond/quotes/uZrBQCommands.h"

#include <chrono>

#include "bond/base/uZrB1CommandText.h"
#include "platform/text/Text.h"

namespace bond::quotes {

namespace {

std::string trimmed(std::string_view AText) { return std::string(platform::text::trim(AText)); }

std::string creditParts(const std::string& ARating, const std::string& AZTRating) {
    std::string text;
    if (!ARating.empty())
        text += " bondCredit=" + ARating;
    if (!AZTRating.empty())
        text += " companyCredit=" + AZTRating;
    return text;
}

std::string codePart(const char* AKey, std::string_view ACode, std::size_t AMinLength) {
    return IsBQCodeSent(ACode, AMinLength) ? std::string(" ") + AKey + "=" + trimmed(ACode) : std::string();
}

}  // namespace

bool IsBQCodeSent(std::string_view ACode, std::size_t AMinLength) {
    const std::string code = trimmed(ACode);
    return code.size() >= AMinLength && base::IsSafeB1CommandValue(code);
}

std::string BQColumnsPart(const std::vector<TBQRequestBand>& ABands) {
    std::string text;
    for (const TBQRequestBand& band : ABands) {
        if (!band.HasInfo)
            continue;
        text += band.Field.empty() ? " other=" : " " + band.Field + "=";
        for (std::size_t i = 0; i < band.Columns.size(); ++i) {
            if (!band.Columns[i].HasInfo)
                continue;
            text += band.Columns[i].Field;
            if (i + 1 < band.Columns.size())
                text += ",";
        }
    }
    return text;
}

std::string BestQuoteMainCMD(std::string_view AGridName, const std::vector<TBQRequestBand>& ABands,
                             const TBQMainFilter& F) {
    const char* report = AGridName == kBestQuoteMainGrid        ? "BestQuoteReport3"
                         : AGridName == kBilateralQuoteMainGrid ? "DoubleQuote3"
                                                                : "";
    std::string text = std::string("report name=") + report + " ";
    text += BQColumnsPart(ABands);
    text += " bondtype=" + F.BondType + " couponType=" + F.CouponType + " priority=" + std::to_string(F.Priority);
    text += codePart("zelmcode", F.Code, 2);
    text += creditParts(F.Rating, F.ZTRating);
    text += F.FilterText + F.Extra + " CreditVer=1";
    return text;
}

std::string TodayHQMainCMD(bool ADetail, const TBQMainFilter& F) {
    std::string text = ADetail ? "report name=BondHQdetailReport2" : "report name=BondHQAll";
    text += " bondtype=" + F.BondType + " couponType=" + F.CouponType;
    text += codePart("zelmcode", F.Code, 2);
    text += creditParts(F.Rating, F.ZTRating);
    text += F.FilterText + " CreditVer=1";
    return text;
}

std::string OrganizationPart(std::string_view AOrganization) {
    const std::string org = trimmed(AOrganization);
    if (org.empty() || !base::IsSafeB1CommandValue(AOrganization))
        return {};
    return " organization=" + std::string(AOrganization);
}

TBQGridRequest BestQuoteDetailRequest(int ATab, std::string_view ACode) {
    struct TRow {
        const char* Head;
        std::uint8_t Source;
        bool BandTime;
    };
    static constexpr TRow kTabs[] = {
        {"report name=BestQuotedDetail zelmCode=", 0, true},
        {"report name=BondTodayHQ zelmCode=", 1, true},
        {"report name=BondHQDetailForBestAndDOuble2 zelmcode=", 1, true},
        {"report name=B1.BQ.Recent1MonthDoubleQuote zelmCode=", 0, false},
        {"report name=B1.BQ.Recent1MonthBondHQ zelmCode=", 0, false},
        {"report name=B1.BQ.Recent1MonthBondHQHistoryDetail2 version=1 zelmCode=", 0, false},
    };
    if (ATab < 0 || ATab >= 6 || ACode.empty() || !base::IsSafeB1CommandValue(ACode))
        return {};
    const TRow& row = kTabs[ATab];
    return {row.Head + std::string(ACode), row.Source, row.BandTime, false};
}

std::string HistoryTradeCMD(bool ADeals, const TBQHistoryFilter& F) {
    std::string text =
        ADeals ? "report2 name=B1.BQ.BondAndRepoHistoryDetail2 date=" : "report name=B1.BQ.BondHistoryTrade beginDate=";
    text += F.From + " endDate=" + F.To + " isShowZDBond=" + (F.ShowOptionBonds ? "True" : "False");
    text += " bondType=" + F.BondType + " couponType=" + F.CouponType;
    text += creditParts(F.Rating, F.ZTRating);
    text += codePart("zelmcode", F.Code, 1);
    text += F.FilterText + " CreditVer=1";
    return text;
}

std::string HistoryQuoteCMD(const std::vector<TBQRequestBand>& ABands, const TBQHistoryFilter& F, int APriority,
                            std::string_view AOrganization) {
    std::string text = "report2 name=B1.BQ.BilateralBidHistoryTrade";
    for (const TBQRequestBand& band : ABands) {
        if (!band.HasInfo || band.Columns.empty())
            continue;
        text += band.Field.empty() ? " other=" : " " + band.Field + "=";
        bool first = true;
        for (const TBQRequestColumn& column : band.Columns) {
            if (!column.HasInfo)
                continue;
            text += (first ? "" : ",") + column.Field;
            first = false;
        }
    }
    text += " bondtype=" + F.BondType + " couponType=" + F.CouponType + " priority=" + std::to_string(APriority);
    text += codePart("zelmcode", F.Code, 2);
    text += creditParts(F.Rating, F.ZTRating);
    text += " bidPart=" + (base::IsSafeB1CommandValue(AOrganization) ? std::string(AOrganization) : std::string());
    text += " beginDate=" + F.From + " endDate=" + F.To;
    text += F.FilterText + " CreditVer=1";
    return text;
}

std::string LendingCode(std::string_view ACode) {
    return ACode.find(".IB") != std::string_view::npos ? std::string(ACode) : std::string(ACode) + ".IB";
}

std::int32_t BQMonthBefore(std::int32_t AYmd) {
    using namespace std::chrono;
    int y = AYmd / 10000;
    int m = AYmd / 100 % 100 - 1;
    if (m < 1) {
        m = 12;
        --y;
    }
    const unsigned last =
        static_cast<unsigned>(year_month_day_last(year{y}, month_day_last{month{static_cast<unsigned>(m)}}).day());
    const int d = std::min<int>(AYmd % 100, static_cast<int>(last));
    return y * 10000 + m * 100 + d;
}

TBQGridRequest QuoteDetailRequest(TBQDetailKind AKind, int AIndex, std::string_view ACode, std::int32_t ANowYmd) {
    if (!base::IsSafeB1CommandValue(ACode))
        return {};
    const std::string code(ACode);
    const std::string range =
        " beginDate=" + std::to_string(BQMonthBefore(ANowYmd)) + " endDate=" + std::to_string(ANowYmd);
    switch (AKind) {
        case TBQDetailKind::Bond: {
            if (code.empty())
                return {};
            // The bond form asks today's quote detail as a grid (source 1).
            TBQGridRequest request = BestQuoteDetailRequest(AIndex, code);
            if (AIndex == 0) {
                request.DataSource = 1;
                request.HasBandTime = false;
            }
            return request;
        }
        case TBQDetailKind::BuyoutRepo:
            if (AIndex == 0)
                return {"report name=BORepoDeal repoCode=" + code, 1, true, true};
            if (AIndex == 1)
                return {"report name=BoRepoDealHQDetailReport2 repoCode=" + code, 1, true, true};
            if (AIndex == 2)
                return {"report name=B1.BQ.BORepoHistoryTrade" + range + " tradeCode=" + code, 0, false, false};
            return {};
        case TBQDetailKind::Lending:
            if (AIndex == 1)
                return {"report name=IBOTodayTradeDetail2 zelmCode=" + LendingCode(code), 1, true, true};
            if (AIndex == 2)
                return {"report name=B1.BQ.IBOHistoryTrade" + range + " zelmCode=" + LendingCode(code), 0, false,
                        false};
            return {};
        case TBQDetailKind::PledgeRepo:
            if (AIndex == 0)
                return {
                    "report name=RepoTodayTrade cols=_repoCode,_oQprice,_highestPri,_lowestPric,_newestPric,"
                    "_tradeAmoun,_aRPrice,_cQpriceY,_aRPriceY repoCode=" +
                        code,
                    1, true, true};
            if (AIndex == 1)
                return {"report name=RepoHQDetailReport2 repoCode=" + code, 1, true, true};
            if (AIndex == 2)
                return {"report name=B1.BQ.RepoHistoryTrade" + range + " tradeCode=" + code, 0, false, false};
            return {};
    }
    return {};
}

}  // namespace bond::quotes
