/*
 * Turns report items and summary replies into what a grid or detail pane shows, without keeping
 * state outside TZrRPDetailList. A summary reply goes through BuildReportDetail, may be kept in
 * the list, and is laid out by the two line functions. A list of report items goes through
 * AssessRows to pick rows, then AssessCells to make text; AssessHeaders and AssessColumns describe
 * the same layout, so the three must change together. The two compare functions take the text
 * order from the caller and return -1, 0 or 1.
 */
#include "research/data/uZrAssessRules.h"

#include "core/http/UHttpCommIntf.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace research {

namespace {

// Left-aligned in AWidth characters (a UTF-8 character counts once).
std::string PadToWidth(const std::string& AText, std::size_t AWidth) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "无" (three bytes) counts
    // as one and gets 13 spaces in a width of 14. Longer text is returned uncut.
    std::size_t chars = 0;
    for (unsigned char c : AText)
        if ((c & 0xC0) != 0x80)
            ++chars;
    return chars >= AWidth ? AText : AText + std::string(AWidth - chars, ' ');
}

void SetWhenGiven(std::string& ATarget, const std::string& AValue) {
    if (!AValue.empty())
        ATarget = AValue;
}

std::string OrNoneWord(const std::string& AText) { return AText.empty() ? std::string("无") : AText; }

// Text that does not parse reads as 0. AssessRows compares the result only with a date other than
// 0, so such text cannot match there.
std::int32_t WholeNumberOr0(std::string_view AText) {
    const auto v = platform::text::parseInt32(AText);
    return v ? *v : 0;
}

}  // namespace

TZrRPDetail BuildReportDetail(std::string_view AReply, const TZrReportItem& AItem) {
    std::string_view value;
    if (const auto at = AReply.find("report="); at != std::string_view::npos) {
        value = AReply.substr(at + 7);
    } else {
        // Only the search uses the lowered copy. ASCII lowering keeps byte positions, so the
        // offset found also fits AReply, whose letter case is kept in the abstract.
        const std::string lower = platform::text::asciiLower(AReply);
        if (const auto list = lower.find("list="); list != std::string::npos)
            value = AReply.substr(list + 5);
    }
    TZrRPDetail view;
    // Without a bar the abstract stays empty, and Find passes over such a view even when it is
    // held.
    if (const auto bar = value.find('|'); bar != std::string_view::npos) {
        view.RPDetail = std::string(value.substr(0, bar));
        // Fields count from 0 after the first bar: "text|a|b|12.5|买入|c" gives five, so 12.5 is the
        // previous price and 买入 the previous rating. With four or fewer both stay empty and read
        // "无" below.
        const auto fields = platform::text::splitDelimited(value.substr(bar + 1), '|');
        if (fields.size() > 4) {
            view.RPBeforePrice = fields[2];
            view.RPBeforeAssess = fields[3];
        }
    }
    SetWhenGiven(view.RPID, AItem.FRPID);
    SetWhenGiven(view.RPAssess, AItem.FRPAssessStr);
    SetWhenGiven(view.RPPrice, AItem.FRPPrice);
    SetWhenGiven(view.RPTitle, AItem.FRPTitle);
    // The institution and date are taken as a pair: when either is missing, both stay empty.
    if (!AItem.FRPWriter.empty() && !AItem.FRPDate.empty()) {
        view.RPOrgName = AItem.FRPWriter;
        view.RPDate = AItem.FRPDate;
    }
    view.RPAssess = OrNoneWord(view.RPAssess);
    view.RPPrice = OrNoneWord(view.RPPrice);
    view.RPBeforeAssess = OrNoneWord(view.RPBeforeAssess);
    view.RPBeforePrice = OrNoneWord(view.RPBeforePrice);
    return view;
}

std::string DetailOrgLine(const TZrRPDetail& AView) {
    return AView.RPOrgName + "  " + core::FormatDateDash(AView.RPDate);
}

std::string DetailAssessLine(const TZrRPDetail& AView) {
    return "【评级】 " + PadToWidth(AView.RPAssess, 14) + "【目标价】 " + PadToWidth(AView.RPPrice, 12) +
           "【上次评级】 " + PadToWidth(AView.RPBeforeAssess, 10) + "【上次目标价】 " +
           PadToWidth(AView.RPBeforePrice, 10);
}

// The pointer looks into the deque. Adding at the back leaves it valid; it dangles once Hold has
// pushed that view out.
const TZrRPDetail* TZrRPDetailList::Find(const std::string& AID) const {
    for (const TZrRPDetail& view : FList)
        if (view.RPID == AID && !view.RPDetail.empty())
            return &view;
    return nullptr;
}

// An id held twice stays twice, and Find gives the older one with an abstract. The returned
// reference lasts until the 51st later call of Hold removes its view.
const TZrRPDetail& TZrRPDetailList::Hold(TZrRPDetail AView) {
    if (FList.size() >= kHeld)
        FList.pop_front();
    FList.push_back(std::move(AView));
    return FList.back();
}

std::optional<std::string> AssessCaption(TQVDataType AMode) {
    switch (AMode) {
        case quotedata::dtAssess:
        case quotedata::dtQuote:
            return std::string("OrvaneBrevant数据 ：：最新机构观点");
        case quotedata::dtTargetPrice:
            return std::string("OrvaneBrevant数据 ：：目标价分布");
        default:
            return std::nullopt;
    }
}

std::optional<std::chrono::sys_days> ParseYmd(std::string_view AText) {
    if (AText.size() != 8 || !std::all_of(AText.begin(), AText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto part = [&](std::size_t AAt, std::size_t ALength) {
        return platform::text::parseInt32(AText.substr(AAt, ALength)).value_or(0);
    };
    const int y = part(0, 4);
    const unsigned m = static_cast<unsigned>(part(4, 2)), d = static_cast<unsigned>(part(6, 2));
    const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
    // Eight digits are not yet a date: "20240230" passes the digit test and is refused here.
    if (!ymd.ok())
        return std::nullopt;
    return std::chrono::sys_days(ymd);
}

bool IsOlderThan90Days(std::string_view AYmd, std::chrono::system_clock::time_point ANow) {
    const auto day = ParseYmd(AYmd);
    if (!day)
        return false;
    // Counted from midnight UTC of the day, and exactly 90 days is not older: 20240101 still
    // counts at 20240331 00:00 UTC and is too old just after.
    return ANow - std::chrono::system_clock::time_point(*day) > std::chrono::days(90);
}

TAssessRows AssessRows(const std::vector<TZrReportItem>& AList, TQVDataType AMode, std::int32_t ACurrentDate,
                       const std::string& ASecurityID, const std::string& AOrgStr,
                       std::chrono::system_clock::time_point ANow) {
    TAssessRows out;
    if (AMode == quotedata::dtQuote) {
        for (auto it = AList.rbegin(); it != AList.rend(); ++it) {
            out.Rows.push_back(*it);
            const int row = static_cast<int>(out.Rows.size()) - 1;
            // Without a date row 0 is chosen first and each later match of the security replaces
            // it. With a date the first match stays, because Chosen is then no longer negative.
            if (ACurrentDate == 0) {
                if (row == 0 || (!ASecurityID.empty() && it->FRPZelmCode == ASecurityID))
                    out.Chosen = row;
            } else if (out.Chosen < 0 && !it->FRPTime.empty() && WholeNumberOr0(it->FRPTime) == ACurrentDate) {
                out.Chosen = row;
            }
        }
        return out;
    }
    std::set<std::string> seen;
    for (const TZrReportItem& item : AList) {
        if (AMode == quotedata::dtTargetPrice) {
            // A view that is too old is skipped before its institution is noted, so it does not
            // block a later, recent view of the same institution.
            if (seen.count(item.FRPWriter) != 0 || IsOlderThan90Days(item.FRPDate, ANow))
                continue;
            seen.insert(item.FRPWriter);
        }
        out.Rows.push_back(item);
        const int row = static_cast<int>(out.Rows.size()) - 1;
        // With a date that no row carries, Chosen stays -1.
        if (ACurrentDate == 0) {
            if (row == 0)
                out.Chosen = 0;
        } else if (WholeNumberOr0(item.FRPDate) == ACurrentDate) {
            // An institution narrows the choice of one security's views: the
            // last of its views of the date wins.
            if (AMode == quotedata::dtAssess && !AOrgStr.empty()) {
                if (item.FRPWriter == AOrgStr)
                    out.Chosen = row;
            } else if (out.Chosen < 0) {
                out.Chosen = row;
            }
        }
    }
    return out;
}

TAssessColumns AssessColumns(TQVDataType AMode) {
    // The values follow the order of the struct's fields, and -1 marks a column the mode lacks. ID
    // equals Count in both modes (10 or 9), so the id sits just past the columns that have
    // headers, and in the radar's mode the code follows it at 11.
    if (AMode == quotedata::dtQuote)
        return {-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 10};
    return {1, -1, -1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 9};
}

std::vector<std::string> AssessHeaders(TQVDataType AMode) {
    if (AMode == quotedata::dtQuote)
        return {"", "时间", "个股简称", "机构名称", "标题", "评级", "调整", "目标价", "机构类型", "机构影响力"};
    return {"", "日期", "机构名称", "标题", "评级", "调整", "目标价", "机构类型", "机构影响力"};
}

std::vector<std::string> AssessCells(const TZrReportItem& AItem, TQVDataType AMode,
                                     const std::function<std::string(const std::string&)>& ANameOf) {
    const std::string change = std::to_string(AItem.FRPAChange);
    if (AMode == quotedata::dtQuote) {
        // "093512" becomes "09:35"; a time shorter than four characters leaves the cell empty.
        std::string time;
        if (AItem.FRPTime.size() >= 4)
            time = AItem.FRPTime.substr(0, 2) + ":" + AItem.FRPTime.substr(2, 2);
        // A missing name source or an empty name falls back to the code.
        std::string name = ANameOf ? ANameOf(AItem.FRPZelmCode) : std::string();
        if (name.empty())
            name = AItem.FRPZelmCode;
        return {"",     time,           name,           AItem.FRPWriter, AItem.FRPTitle, AItem.FRPAssessStr,
                change, AItem.FRPPrice, AItem.FRPForce, AItem.FRPForce,  AItem.FRPID,    AItem.FRPZelmCode};
    }
    return {"",
            core::FormatDateDash(AItem.FRPDate),
            AItem.FRPWriter,
            AItem.FRPTitle,
            AItem.FRPAssessStr,
            change,
            AItem.FRPPrice,
            AItem.FRPForce,
            AItem.FRPForce,
            AItem.FRPID};
}

TCellMark ChangeMark(std::string_view AText, bool AAssessGrid) {
    if (AText == "1")
        return {"▲", kMarkRed, std::nullopt};
    if (AText == "-1")
        return {"▼", kMarkGreen, std::nullopt};
    // Tested before the catch-all marks below, which would otherwise paint something in an empty
    // cell.
    if (AText.empty())
        return {};
    if (AText == "0" || !AAssessGrid)
        return {"■", kMarkOrange, std::nullopt};
    return {"？", kMarkWhite, kMarkBlue};
}

std::string InfluenceStars(std::string_view AText) {
    const std::int32_t n = WholeNumberOr0(AText);
    if (n == -1)
        return std::string(10, '*');
    std::string out;
    // "3" gives three stars and "25" ten; 0, text that is no number and values below -1 give none.
    for (std::int32_t i = 0; i < std::min<std::int32_t>(n, 10); ++i)
        out += "★";
    return out;
}

int CompareAssessCells(std::string_view A, std::string_view B, bool APriceColumn, TTextOrder AOrder, bool ADescending) {
    if (APriceColumn) {
        const std::optional<double> a = platform::text::parseDecimal(A), b = platform::text::parseDecimal(B);
        if (a && b)
            return (*a > *b) - (*a < *b);
        if (a || b) {
            // For a price against "无" this is -1. A descending grid gets 1, reverses it to -1 and
            // still puts the price first. Two cells without a number go on to the text order.
            const int priceFirst = a ? -1 : 1;
            return ADescending ? -priceFirst : priceFirst;
        }
    }
    const int c = AOrder(A, B);
    return (c > 0) - (c < 0);
}

namespace {

enum TCellNumberKind { nkText, nkNumber, nkPercent };

// Sorts a cell by its characters and leaves in ANumber the part to parse, a view into AText:
// "+3.5%" is nkPercent with "+3.5", "12" is nkNumber, "--" and "1a" are nkText. The test is loose
// ("1-2" passes), so the caller still has to parse.
TCellNumberKind NumberKindOf(std::string_view AText, std::string_view& ANumber) {
    ANumber = AText;
    TCellNumberKind kind = nkNumber;
    if (!ANumber.empty() && ANumber.back() == '%') {
        ANumber.remove_suffix(1);
        kind = nkPercent;
    }
    int signs = 0, digits = 0;
    for (char c : ANumber) {
        if (c == '+' || c == '-')
            ++signs;
        else if (c >= '0' && c <= '9')
            ++digits;
        else if (c != '.')
            return nkText;
    }
    if (signs > 1 || digits == 0)
        return nkText;
    return kind;
}

std::optional<double> WholeDouble(std::string_view AText) { return platform::text::parseDecimal(AText); }

}  // namespace

int CompareNumberCells(std::string_view A, std::string_view B, TTextOrder AOrder) {
    std::string_view na, nb;
    const TCellNumberKind ka = NumberKindOf(A, na), kb = NumberKindOf(B, nb);
    // Kinds are not mixed: "9%" against "12%" compares 9 with 12, while "9%" against "12" goes to
    // the text order, as does a pair where either number fails to parse.
    if (ka == kb && ka != nkText) {
        const auto va = WholeDouble(na), vb = WholeDouble(nb);
        if (va && vb)
            return (*va > *vb) - (*va < *vb);
    }
    return CompareAssessCells(A, B, false, AOrder);
}

}  // namespace research
