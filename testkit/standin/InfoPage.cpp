/*
 * Invents a company's facts from a seed and the security's code, and renders them as one HTML
 * page. shareFactsOf draws the figures; infoPageHtml lays out the page, adding the company
 * sections for shares that aren't indexes and recent prices wherever there are day bars. Page
 * collects the markup in call order and escapes the texts given to its methods. Nothing is kept
 * between calls, so the same arguments lead to the same facts.
 */
#include "testkit/standin/InfoPage.h"

#include "core/format/ZrFormat.h"
#include "core/xml/XmlHelpers.h"
#include "testkit/standin/CorporateActions.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

namespace testkit::standin {

namespace {

namespace fmt = core::format;

using Trade = CompanyTrade;
// Looked up by the end of a company's name, first match winning. The endings here all have two
// characters, so no name fits two rows. A longer ending that itself ends in one of these would
// have to stand before it.
const Trade kTrades[] = {
    {"银行", "银行", "吸收公众存款，发放短期、中期和长期贷款，办理结算、票据贴现及同业拆借，代理发行和兑付债券"},
    {"证券", "证券", "证券经纪、证券承销与保荐、证券自营、资产管理及融资融券业务"},
    {"保险", "保险", "人身保险、财产保险及再保险业务，保险资金运用"},
    {"科技", "计算机", "信息技术产品的研发、生产和销售，软件开发与系统集成服务"},
    {"软件", "计算机", "应用软件与行业解决方案的研发、销售及运维服务"},
    {"信息", "计算机", "信息系统集成、数据服务与信息安全产品"},
    {"网络", "计算机", "互联网平台运营、网络安全产品与云计算服务"},
    {"智能", "计算机", "智能终端、工业自动化系统与人工智能应用的研发和销售"},
    {"电子", "电子", "电子元器件、集成电路与消费电子产品的研发、制造和销售"},
    {"光电", "电子", "光电显示器件、LED芯片与光学元件的生产和销售"},
    {"通信", "通信", "通信设备、光纤光缆与网络工程服务"},
    {"医药", "医药生物", "化学药品、中成药的研发、生产和销售，医药流通"},
    {"制药", "医药生物", "化学原料药及制剂的研发、生产和销售"},
    {"生物", "医药生物", "生物制品、疫苗与诊断试剂的研发、生产和销售"},
    {"能源", "电力设备", "新能源发电设备、储能系统的制造与电站运营"},
    {"电力", "公用事业", "火电、水电及新能源发电，电力与热力的生产和供应"},
    {"电气", "电力设备", "输配电及控制设备、电线电缆的研发和制造"},
    {"燃气", "公用事业", "城市燃气的输配与销售，燃气工程安装"},
    {"水务", "公用事业", "自来水生产供应、污水处理与水务工程"},
    {"环保", "环保", "固废处理、大气治理与环保工程服务"},
    {"汽车", "汽车", "乘用车、商用车及汽车零部件的研发、制造和销售"},
    {"钢铁", "钢铁", "钢坯、板材、线材与特种钢材的冶炼、轧制和销售"},
    {"有色", "有色金属", "铜、铝、锌等有色金属的采选、冶炼与加工"},
    {"矿业", "有色金属", "金属矿产的勘探、开采与选矿"},
    {"煤业", "煤炭", "煤炭开采、洗选与销售，煤化工"},
    {"石化", "石油石化", "原油加工、石油化工产品的生产和销售"},
    {"化工", "基础化工", "基础化学品、精细化工产品的生产和销售"},
    {"材料", "基础化工", "新型功能材料与复合材料的研发、生产和销售"},
    {"新材", "基础化工", "高性能新材料的研发、生产和销售"},
    {"地产", "房地产", "房地产开发与销售、物业管理及商业地产运营"},
    {"建设", "建筑装饰", "房屋建筑、基础设施工程的施工与总承包"},
    {"食品", "食品饮料", "休闲食品、调味品与速冻食品的生产和销售"},
    {"酒业", "食品饮料", "白酒、葡萄酒的酿造与销售"},
    {"乳业", "食品饮料", "液态奶、奶粉与乳制品的生产和销售"},
    {"农业", "农林牧渔", "种子、种植、养殖与农产品加工"},
    {"传媒", "传媒", "影视制作与发行、出版、数字内容与广告营销"},
    {"物流", "交通运输", "综合物流、仓储与供应链管理服务"},
    {"航空", "交通运输", "国内、国际航空客货运输业务"},
    {"航运", "交通运输", "远洋与沿海干散货、集装箱运输"},
    {"港口", "交通运输", "港口装卸、仓储与港口物流服务"},
    {"机械", "机械设备", "工程机械、通用设备与专用设备的研发、制造和销售"},
    {"装备", "机械设备", "高端装备、成套设备的研发、制造和安装"},
    {"重工", "机械设备", "重型机械、起重运输设备与大型铸锻件的制造"},
    {"纺织", "纺织服饰", "纺织品、服装的设计、生产和销售"},
    {"家居", "轻工制造", "定制家具、家居用品的设计、生产和销售"},
    {"电器", "家用电器", "空调、冰箱、洗衣机与小家电的研发、生产和销售"},
};
// Its empty ending is never compared; tradeOf returns this row when the table has no match.
const Trade kGeneral = {"", "综合", "多元化经营：制造、贸易与投资业务"};

// Compares bytes, so names must be in the same encoding as the table. The size check comes first
// because the subtraction would wrap for a name shorter than the ending. The reference points into
// static data and stays valid.
const Trade& tradeOf(const std::string& name) {
    for (const Trade& t : kTrades)
        if (name.size() >= t.ending.size() &&
            name.compare(name.size() - t.ending.size(), t.ending.size(), t.ending) == 0)
            return t;
    return kGeneral;
}

// Entries are drawn by index, so adding to or reordering this list or the ones below can change
// the facts that a given seed yields.
const char* const kPlaces[] = {"上海市", "北京市", "深圳市", "广州市", "杭州市", "南京市", "苏州市", "成都市",
                               "武汉市", "重庆市", "天津市", "西安市", "长沙市", "合肥市", "济南市", "青岛市",
                               "厦门市", "福州市", "郑州市", "宁波市", "大连市", "沈阳市", "昆明市", "南昌市"};
const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                                 "徐", "孙", "马", "朱", "胡", "郭", "何", "高", "林", "罗"};
const char* const kGivenNames[] = {"建国", "海涛", "志强", "明辉", "文静", "国华", "晓东", "卫东", "永生", "立新",
                                   "伟",   "敏",   "军",   "红梅", "振华", "新民", "春生", "德明", "思远", "雪峰"};
// Holders every listed company has among its largest, then the kinds of
// the others.
const char* const kCommonHolders[] = {"香港中央结算有限公司", "中国证券金融股份有限公司",
                                      "中央汇金资产管理有限责任公司"};
const char* const kFundHouses[] = {"华夏", "易方达", "南方", "博时", "嘉实", "广发", "汇添富", "富国"};
const char* const kFundKinds[] = {"成长混合型证券投资基金", "价值精选混合型证券投资基金",
                                  "沪深300交易型开放式指数证券投资基金", "优势行业股票型证券投资基金",
                                  "稳健回报灵活配置混合型证券投资基金"};

template <class T, std::size_t N>
const T& pick(Rng& r, const T (&list)[N]) {
    return list[static_cast<std::size_t>(r.between(0, static_cast<int64_t>(N) - 1))];
}

// 20240105 splits into 2024, 1 and 5 and gives "2024-01-05".
std::string hyphenDate(int32_t d) { return fmt::Format("%.4d-%.2d-%.2d", {d / 10000, d / 100 % 100, d % 100}); }

// Ten thousands (万) with two decimals, or hundred millions (亿) from there on.
std::string bigNumber(double v) {
    // The size is judged without the sign, so losses change unit at the same point as profits:
    // 250000000 becomes 2.50亿 and 5000000 becomes 500.00万.
    if (std::fabs(v) >= 1e8)
        return fmt::FormatFixed(v / 1e8, 2) + "亿";
    return fmt::FormatFixed(v / 1e4, 2) + "万";
}

class Page {
public:
    void heading(const std::string& title) { html_ += "<h2>" + core::XmlEscapeText(title) + "</h2>"; }
    void fields(const std::vector<std::pair<std::string, std::string>>& rows) {
        html_ += "<table class=\"fields\">";
        for (const auto& [k, v] : rows)
            html_ += "<tr><th>" + core::XmlEscapeText(k) + "</th><td>" + core::XmlEscapeText(v) + "</td></tr>";
        html_ += "</table>";
    }
    void grid(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows) {
        html_ += "<table class=\"grid\"><tr>";
        for (const std::string& h : header)
            html_ += "<th>" + core::XmlEscapeText(h) + "</th>";
        html_ += "</tr>";
        for (const auto& row : rows) {
            html_ += "<tr>";
            for (const std::string& c : row)
                html_ += "<td>" + core::XmlEscapeText(c) + "</td>";
            html_ += "</tr>";
        }
        html_ += "</table>";
    }
    void paragraph(const std::string& text) { html_ += "<p>" + core::XmlEscapeText(text) + "</p>"; }
    // Gives direct access to the buffer for raw markup. Whatever is appended this way isn't
    // escaped, so the caller has to do it.
    std::string& html() { return html_; }

private:
    std::string html_;
};

// The report periods (quarter ends) whose reports are out by `today`,
// latest first: a quarter's report a month after it, the year's four.
std::vector<int32_t> reportPeriods(int32_t today, std::size_t n) {
    static const int32_t kEnds[] = {331, 630, 930, 1231};
    // Runs parallel to kEnds. The first-quarter report and the previous year's annual report come
    // out by the same day, 30 April.
    static const int32_t kOut[] = {430, 830, 1030, 430};  // out by this day of the next months
    std::vector<int32_t> out;
    // The year floor ends the search even when fewer than n periods are found.
    for (int32_t year = today / 10000; out.size() < n && year > 2000; --year)
        for (int q = 3; q >= 0 && out.size() < n; --q) {
            const int32_t end = year * 10000 + kEnds[q];
            // Only the annual report falls into the following year. For today = 20240429 the
            // latest period is 20230930; one day later 20240331 and 20231231 both appear.
            const int32_t published = (q == 3 ? year + 1 : year) * 10000 + kOut[q];
            if (published <= today)
                out.push_back(end);
        }
    return out;
}

void shareSections(Page& page, const Security& sec, uint64_t seed, const std::vector<quote::Bar>& days, int32_t today) {
    const ShareFacts f = shareFactsOf(sec, seed, days, today);
    const Trade& trade = tradeOf(sec.name);
    page.heading("公司概况");
    page.fields({{"公司名称", sec.name + "股份有限公司"},
                 {"英文名称", sec.english + " Co., Ltd."},
                 {"上市日期", hyphenDate(f.listed)},
                 {"注册地址", f.place},
                 {"所属行业", trade.industry.data()},
                 {"董事长", f.chairman},
                 {"总经理", f.manager},
                 {"员工人数", std::to_string(f.employees)}});

    page.heading("主营业务");
    page.paragraph(std::string(trade.business));

    page.heading("股本结构");
    page.fields({{"总股本(股)", fmt::FormatNumber(f.total, 0)},
                 {"流通A股(股)", fmt::FormatNumber(f.floating, 0)},
                 {"限售股份(股)", fmt::FormatNumber(f.total - f.floating, 0)},
                 {"流通比例", fmt::FormatFixed(100 * f.floating / f.total, 2) + "%"}});

    page.heading("十大股东");
    std::vector<std::vector<std::string>> holders;
    for (std::size_t i = 0; i < f.holders.size(); ++i)
        holders.push_back({std::to_string(i + 1), f.holders[i].name, fmt::FormatNumber(f.holders[i].held, 0),
                           fmt::FormatFixed(100 * f.holders[i].share, 2) + "%"});
    page.grid({"名次", "股东名称", "持股数(股)", "占总股本比例"}, holders);

    page.heading("分红送转");
    std::vector<std::vector<std::string>> payouts;
    const std::vector<Payout> list = payoutsOf(sec, seed, today);
    // Walked from the back, so the last payout in the list becomes the first row.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        payouts.push_back({std::to_string(it->year) + "年度", it->plan(), hyphenDate(it->exDate)});
    if (payouts.empty())
        page.paragraph("近年未分配");
    else
        page.grid({"报告期", "分配方案", "除权除息日"}, payouts);

    page.heading("财务摘要");
    std::vector<std::vector<std::string>> report;
    // The last column is earnings over equity per share. Earnings add up from January, so a
    // first-quarter ratio covers three months and isn't scaled to a year.
    for (const ShareFacts::Period& p : f.periods)
        report.push_back({hyphenDate(p.date), bigNumber(p.revenue), bigNumber(p.profit), fmt::FormatFixed(p.eps, 3),
                          fmt::FormatFixed(p.equity, 2), fmt::FormatFixed(100 * p.eps / p.equity, 2) + "%"});
    page.grid({"报告期", "营业收入(元)", "净利润(元)", "每股收益(元)", "每股净资产(元)", "净资产收益率"}, report);
}

// Any security: its latest figures from the day bars.
void tradingSection(Page& page, const std::vector<quote::Bar>& days) {
    if (days.empty())
        return;
    page.heading("近期行情");
    std::vector<std::vector<std::string>> rows;
    const std::size_t n = std::min<std::size_t>(days.size(), 5);
    // The test compares before it decrements, so k is a valid index inside the loop. With 8 bars
    // it visits 7 down to 3; with fewer than five it stops after index 0.
    for (std::size_t k = days.size(); k-- > days.size() - n;) {
        const quote::Bar& b = days[k];
        // Bar prices are whole hundredths: 1234 prints as 12.34.
        rows.push_back({hyphenDate(b.date), fmt::FormatFixed(double(b.open) / 100, 2),
                        fmt::FormatFixed(double(b.high) / 100, 2), fmt::FormatFixed(double(b.low) / 100, 2),
                        fmt::FormatFixed(double(b.close) / 100, 2), bigNumber(double(b.volume))});
    }
    page.grid({"日期", "开盘", "最高", "最低", "收盘", "成交量"}, rows);
}

}  // namespace

ShareFacts shareFactsOf(const Security& sec, uint64_t seed, const std::vector<quote::Bar>& days, int32_t today) {
    // One generator for every figure, drawn in a fixed order, so that the
    // page and the file server's tables read the same numbers.
    Rng r(mix(seed ^ 0x9E3779B97F4A7C15ull, sec.code));
    ShareFacts f;
    // The last bar's close is the current price, so the bars must be in ascending date order.
    // Without bars the security's base price stands in.
    const double price = days.empty() ? double(sec.basePrice) / 100 : double(days.back().close) / 100;
    f.floating = double(sec.floatShares > 0 ? sec.floatShares : 500'000'000);
    // Total shares are the floating ones plus up to 60 percent, rounded to ten thousands. A draw
    // of 0.5 on 500 million gives 650 million.
    f.total = std::round(f.floating * (1 + 0.6 * r.unit()) / 1e4) * 1e4;
    // Days stop at 28, so the date exists in every month.
    f.listed = int32_t(r.between(1993, 2014)) * 10000 + int32_t(r.between(1, 12)) * 100 + int32_t(r.between(1, 28));
    f.place = pick(r, kPlaces);
    f.chairman = std::string(pick(r, kSurnames)) + pick(r, kGivenNames);
    f.manager = std::string(pick(r, kSurnames)) + pick(r, kGivenNames);
    f.employees = r.between(800, 60000);

    // The largest holder a parent company, then the market's common
    // holders and funds, each smaller than the one before.
    double share = 0.2 + 0.35 * r.unit();
    for (int i = 0; i < 10; ++i) {
        std::string name;
        // Six bytes are two Chinese characters in UTF-8; a shorter name is used whole.
        if (i == 0)
            name = sec.name.substr(0, std::min<std::size_t>(sec.name.size(), 6)) + "集团有限公司";
        else if (i <= 3)
            name = kCommonHolders[i - 1];
        else
            name = std::string(pick(r, kFundHouses)) + "基金管理有限公司－" + pick(r, kFundKinds);
        // The holding is rounded to whole hundreds of shares, while the ratio is kept unrounded
        // for the next step.
        f.holders.push_back({name, std::round(f.total * share / 100) * 100, share});
        // The factor lies between 0.25 and 0.8, which makes the holders come out in descending
        // order without sorting. From 0.30, a draw of 0.5 gives 0.30 * 0.525 = 0.1575.
        share *= 0.25 + 0.55 * r.unit();
    }

    // A year's profit near the market value over a price-earnings ratio of
    // its own, growing year on year; each quarter's report adds up the year
    // so far.
    const double pe = 8 + 50 * r.unit(), margin = 0.04 + 0.26 * r.unit(), growth = -0.05 + 0.25 * r.unit();
    const double equityPerShare = price / (0.8 + 4 * r.unit());
    // This is the profit for the whole year of today. At a price of 10, 650 million shares and a
    // ratio of 20 it comes to 325 million.
    const double latestProfit = price * f.total / pe;
    for (int32_t period : reportPeriods(today, 8)) {
        // Integer division turns 331, 630, 930 and 1231 into 1, 2, 3 and 4.
        const int32_t year = period / 10000, quarter = (period % 10000) / 300;  // 1 to 4
        // The exponent is 0 for the current year and -1 for the last one, so with growth of 0.1
        // last year's profit is this year's divided by 1.1.
        const double yearProfit = latestProfit * std::pow(1 + growth, double(year - today / 10000));
        const double sofar =
            double(quarter) / 4 * (0.92 + 0.16 * Rng(mix(seed, sec.code + std::to_string(period))).unit());
        const double profit = yearProfit * sofar, revenue = profit / margin;
        f.periods.push_back({period, revenue, profit, profit / f.total,
                             equityPerShare * std::pow(1 + growth, double(year - today / 10000))});
    }
    return f;
}

const CompanyTrade& companyTradeOf(const std::string& name) { return tradeOf(name); }

std::string infoPageHtml(const Security& sec, uint64_t seed, const std::vector<quote::Bar>& days, int32_t today) {
    // Escaped here because the title is joined straight into the markup below, not passed through
    // a Page method.
    const std::string title = core::XmlEscapeText(sec.code + " " + sec.name + " 个股资料");
    Page page;
    std::string& html = page.html();
    // This assignment replaces the whole buffer, so it has to come before the first section is
    // added.
    html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title><style>body{font-family:sans-serif;font-size:13px}h2{font-size:15px;border-bottom:1px solid "
           "#1F4E8C;color:#1F4E8C}table{border-collapse:collapse}th,td{padding:2px 8px;border:1px solid #ccc}"
           "</style></head><body>";
    html += "<h1>" + core::XmlEscapeText(sec.name) + " (" + core::XmlEscapeText(sec.code) + ")</h1>";
    page.fields(
        {{"证券代码", sec.code}, {"证券简称", sec.name}, {"英文名称", sec.english}, {"证券类别", stockTypeOf(sec)}});
    // Indexes and other kinds get no company sections, just the floating share count when there is
    // one.
    if (kindOf(sec) == Kind::Share && !sec.index)
        shareSections(page, sec, seed, days, today);
    else if (sec.floatShares > 0)
        page.fields({{"流通股本(股)", fmt::FormatNumber(double(sec.floatShares), 0)}});
    tradingSection(page, days);
    html += "</body></html>";
    // html refers to the local page's buffer, so the text is copied out before page is destroyed.
    return html;
}

}  // namespace testkit::standin
