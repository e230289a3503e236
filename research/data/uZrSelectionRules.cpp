#include "research/data/uZrSelectionRules.h"

#include "core/format/ZrFormat.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/text/Text.h"
#include "research/data/uZrOrvaneQuery.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace research {

namespace {

// Every AFrom becomes ATo in one pass.
std::string ReplaceEvery(std::string AText, std::string_view AFrom, std::string_view ATo) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t hit; (hit = AText.find(AFrom, at)) != std::string::npos; at = hit + AFrom.size())
        out.append(AText, at, hit - at).append(ATo);
    out.append(AText, at, std::string::npos);
    return out;
}

bool HasPart(std::string_view AText, std::string_view APart) { return AText.find(APart) != std::string_view::npos; }

std::string_view TextAfter(std::string_view AText, std::string_view AKey) {
    const auto at = AText.find(AKey);
    return at == std::string_view::npos ? AText : AText.substr(at + AKey.size());
}

bool IsDecimalId(std::string_view AText) {
    return !AText.empty() && std::all_of(AText.begin(), AText.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// ---- Institution filter ----

std::string WriterRawList(std::string_view AReply) {
    std::string_view text = AReply;
    if (HasPart(text, "list="))
        text = TextAfter(text, "list=");
    if (HasPart(text, "w="))
        text = TextAfter(text, "w=");
    return std::string(text);
}

std::vector<TWriterListItem> ParseWriterList(std::string_view ARaw, int AType) {
    std::vector<TWriterListItem> out;
    for (const std::string& entry : platform::text::splitDelimited(ARaw, ';')) {
        if (entry.empty())
            continue;
        const auto parts = platform::text::splitDelimited(entry, '|');
        if (parts.size() < 3)
            continue;
        if (!IsDecimalId(parts[1]) || parts[1].size() > 18) {
            OrvaneLog("institution skipped, its id is no number: " + parts[1]);
            continue;
        }
        TWriterListItem item;
        item.FWriterName = parts[0];
        item.FWriterID = parts[1];
        item.FLevelId = parts[2];
        item.FType = AType;
        out.push_back(std::move(item));
    }
    return out;
}

TWriterTree::TWriterTree(std::vector<TWriterListItem> AStudy, std::vector<TWriterListItem> ASec,
                         std::vector<TWriterListItem> AThird)
    : FStudy(std::move(AStudy)), FSec(std::move(ASec)), FThird(std::move(AThird)) {
    // Made in depth-first order: the selection text is written walking the
    // nodes as they stand.
    FRoots[0] = Add("研究机构", 0, 0, -1);
    for (int level = 5; level >= 1; --level) {
        const int group = Add(kStarGroups[5 - level], 0, 1, FRoots[0]);
        for (const TWriterListItem& w : FStudy)
            if (w.FLevelId == std::to_string(level))
                Add(w.FWriterName, std::strtoll(w.FWriterID.c_str(), nullptr, 10), 2, group);
    }
    FRoots[1] = Add("券商咨询", 0, 0, -1);
    for (const TWriterListItem& w : FSec)
        Add(w.FWriterName, std::strtoll(w.FWriterID.c_str(), nullptr, 10), 1, FRoots[1]);
    FRoots[2] = Add("第三方咨询", 0, 0, -1);
    for (const TWriterListItem& w : FThird)
        Add(w.FWriterName, std::strtoll(w.FWriterID.c_str(), nullptr, 10), 1, FRoots[2]);
}

int TWriterTree::Add(std::string AText, std::int64_t AID, int ALevel, int AParent) {
    TNode node;
    node.Text = std::move(AText);
    node.ID = AID;
    node.Level = ALevel;
    node.Parent = AParent;
    FNodes.push_back(std::move(node));
    const int index = static_cast<int>(FNodes.size()) - 1;
    if (AParent >= 0)
        FNodes[static_cast<std::size_t>(AParent)].Children.push_back(index);
    return index;
}

TTick TWriterTree::Aggregate(int ANode) const {
    const TNode& node = FNodes.at(static_cast<std::size_t>(ANode));
    if (node.Children.empty())
        return node.Tick;
    bool on = false, off = false;
    for (int child : node.Children) {
        const TTick t = FNodes[static_cast<std::size_t>(child)].Tick;
        on = on || t != tkOff;
        off = off || t != tkOn;
    }
    return on && off ? tkMixed : (on ? tkOn : tkOff);
}

void TWriterTree::Settle(int ANode) {
    for (int p = FNodes.at(static_cast<std::size_t>(ANode)).Parent; p >= 0;
         p = FNodes[static_cast<std::size_t>(p)].Parent)
        FNodes[static_cast<std::size_t>(p)].Tick = Aggregate(p);
}

void TWriterTree::SetTick(int ANode, bool AOn) {
    std::vector<int> todo{ANode};
    while (!todo.empty()) {
        const int n = todo.back();
        todo.pop_back();
        TNode& node = FNodes.at(static_cast<std::size_t>(n));
        node.Tick = AOn ? tkOn : tkOff;
        todo.insert(todo.end(), node.Children.begin(), node.Children.end());
    }
    Settle(ANode);
}

void TWriterTree::SetWriterList(const std::string& AText, int AShowList) {
    bool all = false, is1 = false, is2 = false, is3 = false;
    std::vector<std::string> detail;
    if (AText.empty()) {
        all = true;
    } else if (AText != "None") {
        all = AText == "1|;2|;3|";
        is1 = HasPart(AText, "1|;");
        is2 = HasPart(AText, "2|");
        is3 = HasPart(AText, "3|");
        if (HasPart(AText, "1|")) {
            std::string ids;
            if (!HasPart(AText, ";")) {
                ids = AText.size() > 2 ? AText.substr(2) : std::string();
                if (ids.empty())
                    is1 = true;
            } else if (AText.size() > 2) {
                ids = AText.substr(2, AText.find(';') >= 2 ? AText.find(';') - 2 : 0);
            }
            if (ids != ";")
                for (const std::string& id : platform::text::splitDelimited(ids, ','))
                    if (!id.empty())
                        detail.push_back(id);
        }
    }
    const auto selected = [&](std::int64_t AID) {
        return std::find(detail.begin(), detail.end(), std::to_string(AID)) != detail.end();
    };
    const bool sec = (AShowList == 0 || AShowList == 2) && (all || is2);
    const bool third = (AShowList == 0 || AShowList == 3) && (all || is3);
    for (TNode& node : FNodes) {
        if (node.Level == 2)
            node.Tick = all || is1 || selected(node.ID) ? tkOn : tkOff;
        else if (node.Level == 1 && node.Parent == FRoots[0])
            node.Tick = all || is1 ? tkOn : tkOff;
        else if (node.Level == 1)
            node.Tick = (node.Parent == FRoots[1] ? sec : third) ? tkOn : tkOff;
    }
    // A star group follows its institutions; the roots show as they are set.
    for (std::size_t i = 0; i < FNodes.size(); ++i)
        if (FNodes[i].Level == 1 && FNodes[i].Parent == FRoots[0])
            FNodes[i].Tick = Aggregate(static_cast<int>(i));
    FNodes[static_cast<std::size_t>(FRoots[0])].Tick = all || is1 ? tkOn : tkMixed;
    FNodes[static_cast<std::size_t>(FRoots[1])].Tick = sec ? tkOn : tkOff;
    FNodes[static_cast<std::size_t>(FRoots[2])].Tick = third ? tkOn : tkOff;
}

std::string TWriterTree::GetWriterList() const {
    std::string text;
    bool whole = false;
    for (const TNode& node : FNodes) {
        if (node.Level == 0) {
            const int root = static_cast<int>(&node - FNodes.data());
            whole = node.Tick == tkOn;
            if (node.Tick == tkOff)
                continue;
            const bool on = node.Tick == tkOn;
            if (root == FRoots[0])
                text += on ? "1|;" : "1|";
            else if (root == FRoots[1])
                text = text == "1|" ? std::string(on ? "2|;" : "2|") : text + (on ? ";2|;" : ";2|");
            else if (on)
                text = text == "1|" ? std::string("3|;") : text + ";3|;";
            else
                text += ";3|";
        } else if (node.Tick == tkOn && ((node.Level == 1 && node.ID != 0) || (node.Level == 2 && !whole))) {
            text += std::to_string(node.ID) + ",";
        }
    }
    text = ReplaceEvery(ReplaceEvery(text, ",;", ";"), ";;", ";");
    if (!text.empty() && text.back() == '|')
        text.pop_back();
    if (!text.empty() && text.back() == ';')
        text.pop_back();
    return text.empty() ? std::string("None") : text;
}

std::string TWriterTree::FindOrgName(std::string_view AOrgID) const {
    for (const auto* list : {&FStudy, &FSec, &FThird})
        for (const TWriterListItem& w : *list)
            if (w.FWriterID == AOrgID)
                return w.FWriterName;
    return {};
}

// ---- Rating selections ----

TRatingTicks RatingTicksOf(std::string_view AStored) {
    TRatingTicks ticks;
    ticks.Root = AStored.empty() || AStored == "1|2|3|4|5";
    for (std::size_t i = 0; i < ticks.Levels.size(); ++i)
        ticks.Levels[i] = AStored.empty() || HasPart(AStored, std::to_string(i + 1));
    return ticks;
}

std::string RatingSelection(const TRatingTicks& ATicks, const std::string& AEmpty) {
    if (ATicks.Root)
        return "1|2|3|4|5";
    std::string text;
    for (std::size_t i = 0; i < ATicks.Levels.size(); ++i)
        if (ATicks.Levels[i])
            text += (text.empty() ? "" : "|") + std::to_string(i + 1);
    return text.empty() ? AEmpty : text;
}

// ---- Radar ----

bool RadarOn(std::string_view AHisRadar, bool APlovan, bool ARight) { return AHisRadar == "0" && (APlovan || ARight); }

std::string RadarButtonCaption(bool AOn) { return std::string("机构观点雷达") + (AOn ? "已打开" : "已关闭"); }

TRadarHintLabels RadarHintLabels(const std::string& AZelmCode, const std::string& AName, const std::string& AMsg) {
    TRadarHintLabels out;
    const std::string shown = AName.empty() ? AZelmCode : AName;
    out.Stock = shown + " ( " + AZelmCode + " ) ";
    const auto lines = platform::text::splitLines(AMsg);
    if (lines.size() >= 2) {
        out.Time = lines[0];
        out.Stock = shown + " ：" + lines[1] + "  ";
    }
    if (lines.size() >= 4)
        out.Condition = "评级 ：" + lines[2] + "    目标价 ：" + lines[3];
    if (lines.size() >= 5)
        out.TimeKey = lines[4];
    if (lines.size() >= 6)
        out.OrgStr = lines[5];
    return out;
}

TRect32 RadarHintPlace(const TRect32& APage, std::int32_t AWidth, std::int32_t AHeight,
                       const std::optional<TRect32>& AStored) {
    if (AStored)
        return *AStored;
    return {APage.Left + APage.Width - 370, APage.Top + APage.Height - 170, AWidth, AHeight};
}

// ---- SMS monitoring list ----

std::string MobileEntryCode(std::string_view AEntry) {
    const auto at = AEntry.find('[');
    return at == std::string_view::npos ? std::string() : std::string(AEntry.substr(0, at));
}

std::vector<std::string> MonitoredCodes(std::string_view AReply) {
    std::vector<std::string> out;
    if (!HasPart(AReply, "list="))
        return out;
    for (const std::string& code : platform::text::splitDelimited(TextAfter(AReply, "list="), ';'))
        if (!code.empty())
            out.push_back(code);
    return out;
}

bool TMobileList::HasCode(std::string_view ACode) const {
    return std::any_of(FEntries.begin(), FEntries.end(),
                       [&](const std::string& e) { return MobileEntryCode(e) == ACode; });
}

TMobileList::TAdd TMobileList::Add(const std::string& AEntry) {
    if (AEntry.empty())
        return maEmpty;
    const std::string code = MobileEntryCode(AEntry);
    if (code.empty() ? std::find(FEntries.begin(), FEntries.end(), AEntry) != FEntries.end() : HasCode(code))
        return maHeld;
    if (FEntries.size() >= static_cast<std::size_t>(kMobileLimit))
        return maFull;
    FEntries.push_back(AEntry);
    return maAdded;
}

void TMobileList::RemoveAt(std::size_t AIndex) {
    if (AIndex < FEntries.size())
        FEntries.erase(FEntries.begin() + static_cast<std::ptrdiff_t>(AIndex));
}

std::string MobileLimitMessage() {
    return "您选择的股票超过了" + std::to_string(kMobileLimit) + "个，请删除后再次添加";
}

std::string MobileGroupCaption(std::size_t ACount) { return "已选股票 总数[" + std::to_string(ACount) + "]"; }

std::string MobileCodesToRemove(const std::vector<std::string>& AServer, const TMobileList& AList) {
    std::vector<std::string> out;
    for (const std::string& code : AServer)
        if (!AList.HasCode(code))
            out.push_back(code);
    return platform::text::joinDelimited(out, ';');
}

std::string MobileCodesToAdd(const std::vector<std::string>& AServer, const TMobileList& AList) {
    std::vector<std::string> out;
    for (const std::string& entry : AList.Entries()) {
        const std::string code = MobileEntryCode(entry);
        if (!code.empty() && std::find(AServer.begin(), AServer.end(), code) == AServer.end())
            out.push_back(code);
    }
    return platform::text::joinDelimited(out, ';');
}

// ---- Stock selection ----

const std::vector<TIndicator>& StockSelectIndicators() {
    static const std::vector<TIndicator> table = {
        {"评级指标", "一致看多", 1},
        {"评级指标", "一致看空", 2},
        {"评级指标", "观点分歧", 3},
        {"评级指标", "预测大幅上涨（激进）", 7},
        {"评级指标", "预测大幅上涨（保守）", 8},
        {"评级指标", "调高评级", 9},
        {"评级指标", "调低评级", 10},
        {"市场表现指标", "连续上涨", 13},
        {"市场表现指标", "连续下跌", 14},
        {"市场表现指标", "短线强势", 15},
        {"市场表现指标", "中线强势", 16},
        {"市场表现指标", "明显放量", 17},
        {"市场表现指标", "明显缩量", 18},
        {"市场表现指标", "短线向上突破", 19},
        {"市场表现指标", "中线向上突破", 20},
        {"市场表现指标", "短线向下突破", 21},
        {"市场表现指标", "中线向下突破", 22},
    };
    return table;
}

bool IsRatingIndicator(int AID) { return AID >= 1 && AID <= 12; }

std::string IndicatorExplanation(int AID) {
    static const std::vector<std::pair<int, const char*>> texts = {
        {1, "给定时间范围内，机构给出的最新评级均为\"看涨\"及以上评级的股票"},
        {2, "给定时间范围内，机构给出的最新评级均为\"看跌\"及以下评级的股票"},
        {3, "给定时间范围内，机构给出的最新评级同时有\"看涨\"或\"看涨\"以上和\"看跌\"或\"看跌\"以下评级的股票"},
        {4, "半年内，机构首次给予\"中性\"或\"看平\"以上评级的股票（时间范围选择无效）"},
        {5, "半年内，机构首次给予\"中性\"或\"看平\"以下评级的股票（时间范围选择无效）"},
        {6, "半年内，机构首次给予评级的股票（时间范围选择无效）"},
        {7, "给定时间范围内的各机构最新评级的最高目标价高于现价50%的股票"},
        {8, "给定时间范围内的各机构最新评级的最低目标价高于现价20%的股票"},
        {9, "给定时间范围内，有机构最新一次评级调高评级的股票"},
        {10, "给定时间范围内，有机构最新一次评级调低评级的股票"},
        {11, "给定时间范围内，有同一机构给出两次或两次以上\"中性\"或\"看平\"以上评级的股票"},
        {12, "给定时间范围内，研究报告或评级次数数量排名上升程度较大的股票"},
        {13, "连涨天数大于等于3的股票"},
        {14, "连跌天数大于等于3的股票"},
        {15, "5日、10日和20日均线两个以上支撑"},
        {16, "30日、60日和90日均线两个以上支撑"},
        {17, "5日量比大于2.5倍"},
        {18, "5日量比小于0.5倍"},
        {19, "向上有效突破5日、10日和20日均线中的两个以上"},
        {20, "向上有效突破30日、60日和90日均线中的两个以上"},
        {21, "向下有效突破5日、10日和20日均线中的两个以上"},
        {22, "向下有效突破30日、60日和90日均线中的两个以上"},
        {2003,
         "目标均价是3个月内各研究机构对当前个股给出的最新目标价的加权平均值，不同目标价的权重为给出该目标"
         "价的研究机构的影响力值（1—5分）。目标均价随时间、研究机构影响力的变化而变化，详情请参见《用户手册"
         "》。"},
    };
    for (const auto& [id, text] : texts)
        if (id == AID)
            return std::string("  ") + text;
    return {};
}

std::vector<std::string> ExplainLines(const std::string& AName, int AID) {
    return {" ", "【名称】", " ", "  " + AName, " ", " ", "【说明】", " ", "  " + IndicatorExplanation(AID)};
}

TRect32 ExplainPlace(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight,
                     std::int32_t AScreenWidth, std::int32_t AScreenHeight) {
    return {std::min(ALeft, AScreenWidth - AWidth), std::min(ATop, AScreenHeight - AHeight), AWidth, AHeight};
}

int PeriodDays(int AIndex) {
    static constexpr int days[] = {5, 10, 30, 60, 90};
    return AIndex >= 0 && AIndex < 5 ? days[AIndex] : 0;
}

bool PeriodFixed(const std::vector<int>& ATicked) {
    return !ATicked.empty() && std::none_of(ATicked.begin(), ATicked.end(), IsRatingIndicator);
}

std::string IndicatorIds(const std::vector<int>& ATicked) {
    std::string text;
    for (int id : ATicked) {
        if (!text.empty())
            text += '|';
        text += std::to_string(id);
    }
    return text;
}

std::vector<std::string> SelectionParams(int ADays, const std::string& AWriters, const std::string& AIds) {
    return {std::to_string(ADays), AWriters, AIds};
}

std::vector<quotedata::TZrStockSelectItem> ParseSelectionList(std::string_view AReply) {
    std::vector<quotedata::TZrStockSelectItem> out;
    if (!HasPart(AReply, "list="))
        return out;
    for (const std::string& entry : platform::text::splitDelimited(TextAfter(AReply, "list="), ';')) {
        auto p = platform::text::splitDelimited(entry, '|');
        if (p.size() < 11)
            continue;
        p.resize(13);
        out.push_back({p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12]});
    }
    return out;
}

std::string SelectFigure(std::string_view AText, bool APercent) {
    const std::string_view t = platform::text::trim(AText);
    if (t.empty() || t == "0")
        return "--";
    const std::optional<double> v = platform::text::parseDecimal(t);
    if (!v)
        return std::string(t);
    return core::format::FormatFixed(*v, 2) + (APercent ? "%" : "");
}

std::vector<std::string> StockSelectHeaders() {
    return {"序号",
            "代码",
            "个股简称",
            "评级家数",
            "评级家次",
            "看多家数",
            "看空家数",
            "调高评级家数",
            "调低评级家数",
            "区间最高目标价",
            "预测上涨空间（激进）",
            "区间最低目标价",
            "预测上涨空间（保守）",
            "收盘价",
            "区间涨跌幅"};
}

std::vector<std::string> StockSelectCells(const quotedata::TZrStockSelectItem& AItem, int ARow,
                                          const std::string& AStockCode, const std::string& AName) {
    return {std::to_string(ARow + 1),
            AStockCode,
            AName,
            AItem.FOpinionCount,
            AItem.FOpinionTime,
            AItem.FUpCount,
            AItem.FDownCount,
            AItem.FMakeUpCount,
            AItem.FMakeDownCount,
            SelectFigure(AItem.FMaxPrice, false),
            SelectFigure(AItem.FUpAreaFrast, true),
            SelectFigure(AItem.FMinPrice, false),
            SelectFigure(AItem.FUpAreaSlow, true),
            SelectFigure(AItem.FClosePrice, false),
            SelectFigure(AItem.FRingRate, true),
            AItem.FZelmCode};
}

std::vector<TRatingDetail> ParseRatingDetails(std::string_view AReply) {
    std::vector<TRatingDetail> out;
    if (!HasPart(AReply, "list="))
        return out;
    for (const std::string& entry : platform::text::splitDelimited(TextAfter(AReply, "list="), ';')) {
        auto p = platform::text::splitDelimited(entry, '|');
        if (p.empty() || (p.size() == 1 && p[0].empty()))
            continue;
        p.resize(5);
        out.push_back({core::FormatDateDash(p[0]), p[1], p[2], p[3], p[4]});
    }
    return out;
}

// ---- Report browser ----

bool TReportPaging::Query() {
    FPage = 1;
    FIsFirst = true;
    FIsEnd = false;
    return true;
}

bool TReportPaging::First() {
    if (FIsFirst)
        return false;
    return Query();
}

bool TReportPaging::Next() {
    if (FIsEnd)
        return false;
    ++FPage;
    FIsFirst = false;
    return true;
}

bool TReportPaging::Prev() {
    if (FPage - 1 >= 1) {
        --FPage;
        FIsFirst = FPage == 1;
        FIsEnd = false;
        return true;
    }
    FPage = 1;
    FIsFirst = true;
    return false;
}

void TReportPaging::Arrived(std::size_t ACount) { FIsEnd = ACount < static_cast<std::size_t>(kBrowserPageSize); }

int BrowserRowNumber(int ARowIndex, int APage) { return ARowIndex + kBrowserPageSize * (APage - 1) + 1; }

std::vector<std::string> BrowserParams(const std::string& AWriters, int APage, const std::string& ABegin,
                                       const std::string& AEnd, const std::string& ARatings) {
    return {AWriters, std::to_string(kBrowserPageSize), std::to_string(APage), "", ABegin, AEnd, ARatings};
}

std::string YmdOf(std::chrono::sys_days ADay) {
    const std::chrono::year_month_day ymd(ADay);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return buf;
}

std::optional<std::string> BeginDateError(std::chrono::sys_days ABegin, std::chrono::sys_days AToday) {
    if (ABegin > AToday)
        return std::string("起始日期不能超过今天。");
    return std::nullopt;
}

std::optional<std::string> BrowserQueryError(const std::string& ARatings, const std::string& AWriters) {
    if (ARatings.empty())
        return std::string("您必须选择浏览研报的评级！");
    if (AWriters.empty() || AWriters == "None")
        return std::string("您必须选择要浏览研报的发表机构！");
    return std::nullopt;
}

std::vector<std::string> BrowserHeaders() {
    return {"序号", "日期", "个股简称", "机构名称", "标题", "评级", "调整", "目标价", "机构类型", "机构影响力"};
}

std::vector<std::string> BrowserCells(const quotedata::TZrReportItem& AItem, int ARowIndex, int APage,
                                      const std::string& AName) {
    return {std::to_string(BrowserRowNumber(ARowIndex, APage)),
            core::FormatDateDash(AItem.FRPDate),
            AName.empty() ? AItem.FRPZelmCode : AName,
            AItem.FRPWriter,
            AItem.FRPTitle,
            AItem.FRPAssessStr,
            std::to_string(AItem.FRPAChange),
            AItem.FRPPrice,
            AItem.FRPType,
            AItem.FRPForce,
            AItem.FRPID,
            AItem.FRPZelmCode};
}

}  // namespace research
