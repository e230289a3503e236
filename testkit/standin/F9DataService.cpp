#include "testkit/standin/F9DataService.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>

#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"
#include "testkit/NumberTexts.h"
#include "testkit/ServerClock.h"
#include "testkit/standin/BondWorld.h"
#include "testkit/standin/InfoPage.h"
#include "testkit/standin/KovraService.h"
#include "testkit/standin/NewsService.h"

namespace testkit::standin {

namespace fs = std::filesystem;

namespace {

// --- The data XML, written by hand ---------------------------------------

std::string esc(const std::string& AText) { return core::XmlEscapeText(AText); }

// An amount in hundredths as text with two decimals ("-12.05").
std::string money(int64_t ACents) {
    const bool negative = ACents < 0;
    const uint64_t v = negative ? static_cast<uint64_t>(-ACents) : static_cast<uint64_t>(ACents);
    char b[32];
    std::snprintf(b, sizeof b, "%s%llu.%02llu", negative ? "-" : "", static_cast<unsigned long long>(v / 100),
                  static_cast<unsigned long long>(v % 100));
    return b;
}
// An amount of hundredths of ten thousand yuan in yuan, with two decimals.
std::string yuan(int64_t ACentsOfTenThousand) { return money(ACentsOfTenThousand * 10000); }
// A part of a whole in percent with two decimals.
std::string percent(int64_t APart, int64_t AWhole) {
    if (AWhole == 0)
        return "";
    const double p = static_cast<double>(APart) * 100.0 / static_cast<double>(AWhole);
    return money(static_cast<int64_t>(p * 100 + (p >= 0 ? 0.5 : -0.5)));
}
std::string dashed(int32_t AYyyymmdd) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", AYyyymmdd / 10000, AYyyymmdd / 100 % 100, AYyyymmdd % 100);
    return b;
}

struct Attr {
    std::string name, value;
};
std::string attrs(const std::vector<Attr>& AAttrs) {
    std::string out;
    for (const Attr& a : AAttrs)
        out += " " + a.name + "=\"" + esc(a.value) + "\"";
    return out;
}
std::string field(const std::string& AName, const std::string& AType, const std::string& AText,
                  const std::vector<Attr>& AMore = {}) {
    std::string out = "<字段 name=\"" + esc(AName) + "\"";
    if (!AType.empty())
        out += " type=\"" + AType + "\"";
    return out + attrs(AMore) + ">" + esc(AText) + "</字段>";
}
std::string record(const std::vector<Attr>& AAttrs, const std::string& ABody) {
    return "<记录" + attrs(AAttrs) + ">" + ABody + "</记录>\r\n";
}
// AType "three": each record holds its period's table, shown under it.
std::string table(const std::string& AName, const std::string& ABody, const std::string& ACurrency = "",
                  const std::string& AType = "") {
    return "<数据集 name=\"" + esc(AName) + "\"" + (ACurrency.empty() ? "" : " currency=\"" + ACurrency + "\"") +
           (AType.empty() ? "" : " type=\"" + AType + "\"") + ">\r\n" + ABody + "</数据集>";
}
std::string dataDocument(const std::string& AName, const std::string& ABody) {
    return platform::text::utf8ToCp936("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<主题 name=\"" + esc(AName) +
                                       "\" nameSpace=\"f9\">\r\n" + ABody + "\r\n</主题>\r\n");
}

// The Hong Kong variant: schemas once, fields by id.
struct HKField {
    std::string id, caption, type, unit;
};
std::string hkSchemas(const std::vector<HKField>& AFields) {
    std::string out = "<schemas>";
    for (const HKField& f : AFields) {
        out += "<schema id=\"" + f.id + "\" caption=\"" + esc(f.caption) + "\"";
        if (!f.type.empty())
            out += " type=\"" + f.type + "\"";
        if (!f.unit.empty())
            out += " unit=\"" + esc(f.unit) + "\"";
        out += "/>";
    }
    return out + "</schemas>\r\n";
}
std::string hkField(const std::string& AId, const std::string& AText, const std::vector<Attr>& AMore = {}) {
    return "<f id=\"" + AId + "\"" + attrs(AMore) + ">" + esc(AText) + "</f>";
}
std::string hkDocument(const std::string& AName, const std::string& ABody) {
    return platform::text::utf8ToCp936(
        "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<configuration><subject name=\"" + esc(AName) +
        "\" nameSpace=\"f9hk\">\r\n" + ABody + "</subject></configuration>\r\n");
}

// --- Periods and seeded figures ------------------------------------------

// The last AQuarters quarter ends before the day, newest first.
std::vector<int32_t> quarterEnds(int32_t AToday, int AQuarters) {
    static constexpr int32_t kEnds[] = {331, 630, 930, 1231};
    std::vector<int32_t> out;
    int year = AToday / 10000;
    int q = 3;
    while (year * 10000 + kEnds[q] >= AToday)
        if (--q < 0)
            q = 3, --year;
    for (int i = 0; i < AQuarters; ++i) {
        out.push_back(year * 10000 + kEnds[q]);
        if (--q < 0)
            q = 3, --year;
    }
    return out;
}

// A trading day AOffset days before the day (weekends skipped).
int32_t dayBefore(int32_t AToday, int AOffset) {
    std::chrono::sys_days d = dayOf(AToday);
    for (int n = 0; n < AOffset;) {
        d -= std::chrono::days(1);
        const unsigned wd = std::chrono::weekday(d).c_encoding();
        if (wd != 0 && wd != 6)
            ++n;
    }
    return dateOf(d);
}

// A company's figures for a report period, in hundredths of ten thousand
// yuan, cumulative from the start of the year as the statements give them.
struct Figures {
    int64_t revenue, cost, selling, admin, finance, operating, nonOperating, beforeTax, tax, net;
    int64_t currentAssets, nonCurrentAssets, assets, currentLiabilities, nonCurrentLiabilities, liabilities, equity;
    int64_t operatingCash, investingCash, financingCash, cashChange;
};

class Company {
public:
    Company(const Security& ASecurity, uint64_t ASeed) : FSec(ASecurity) {
        Rng rng(mix(ASeed, "f9:" + ASecurity.code));
        FAnnual = rng.between(20000, 4000000) * 100;  // ten thousand yuan, in hundredths
        // A trend of -3% to +12% a year, each year off it by up to 4% and
        // never flat: the anchor year's revenue compounded either way, so
        // no two years show the same figures and none runs away.
        const int64_t trend = rng.between(-30, 120);  // per mille
        double scale = 1.0;
        for (int y = kAnchorYear; y < kLastYear; ++y) {
            scale *= 1.0 + growthOf(ASeed, ASecurity.code, trend, y);
            FScale[static_cast<std::size_t>(y + 1 - kFirstYear)] = scale;
        }
        scale = 1.0;
        FScale[static_cast<std::size_t>(kAnchorYear - kFirstYear)] = scale;
        for (int y = kAnchorYear - 1; y >= kFirstYear; --y) {
            scale /= 1.0 + growthOf(ASeed, ASecurity.code, trend, y);
            FScale[static_cast<std::size_t>(y - kFirstYear)] = scale;
        }
        FCostPct = static_cast<int>(rng.between(45, 85));
        FSellPermille = static_cast<int>(rng.between(20, 90));
        FAdminPermille = static_cast<int>(rng.between(20, 70));
        FFinancePermille = static_cast<int>(rng.between(-5, 30));
        FAssetsTimes = static_cast<int>(rng.between(12, 40));
        FDebtPct = static_cast<int>(rng.between(25, 85));
        FFloat = ASecurity.floatShares > 0 ? ASecurity.floatShares : rng.between(100, 5000) * 1000000;
        FRestricted = FFloat / 100 * rng.between(0, 35);
        FListed = static_cast<int32_t>(rng.between(1991, 2020)) * 10000 +
                  static_cast<int32_t>(rng.between(1, 12)) * 100 + static_cast<int32_t>(rng.between(1, 28));
    }

    Figures at(int32_t AEnd) const {
        const int year = std::clamp(AEnd / 10000, kFirstYear, kLastYear);
        const int quarter = AEnd / 100 % 100 / 3;
        const double scale = FScale[static_cast<std::size_t>(year - kFirstYear)];
        Figures f{};
        f.revenue = static_cast<int64_t>(static_cast<double>(FAnnual) * scale) * quarter / 4;
        f.cost = f.revenue * FCostPct / 100;
        f.selling = f.revenue * FSellPermille / 1000;
        f.admin = f.revenue * FAdminPermille / 1000;
        f.finance = f.revenue * FFinancePermille / 1000;
        f.operating = f.revenue - f.cost - f.selling - f.admin - f.finance;
        f.nonOperating = f.revenue / 200;
        f.beforeTax = f.operating + f.nonOperating;
        f.tax = f.beforeTax > 0 ? f.beforeTax / 4 : 0;
        f.net = f.beforeTax - f.tax;
        const int64_t yearRevenue = static_cast<int64_t>(static_cast<double>(FAnnual) * scale);
        f.assets = yearRevenue * FAssetsTimes / 10 + f.net;
        f.currentAssets = f.assets * 45 / 100;
        f.nonCurrentAssets = f.assets - f.currentAssets;
        f.liabilities = f.assets * FDebtPct / 100;
        f.currentLiabilities = f.liabilities * 60 / 100;
        f.nonCurrentLiabilities = f.liabilities - f.currentLiabilities;
        f.equity = f.assets - f.liabilities;
        f.operatingCash = f.net + f.revenue * 3 / 100;
        f.investingCash = -(f.revenue * 5 / 100);
        f.financingCash = f.revenue / 100 - f.net / 5;
        f.cashChange = f.operatingCash + f.investingCash + f.financingCash;
        return f;
    }
    int64_t totalShares() const { return FFloat + FRestricted; }
    int64_t floatShares() const { return FFloat; }
    int64_t restrictedShares() const { return FRestricted; }
    int32_t listed() const { return FListed; }
    const Security& security() const { return FSec; }

private:
    // The years with figures of their own; those before and after take the
    // first's and the last's.
    static constexpr int kFirstYear = 1990, kAnchorYear = 2015, kLastYear = 2060;
    // The growth from year AYear to the next.
    static double growthOf(uint64_t ASeed, const std::string& ACode, int64_t ATrend, int AYear) {
        Rng rng(mix(ASeed, "f9-growth:" + ACode + ":" + std::to_string(AYear)));
        const int64_t g = ATrend + rng.between(-40, 40);
        return static_cast<double>(g == 0 ? 5 : g) / 1000.0;
    }

    const Security& FSec;
    int64_t FAnnual;                                          // the anchor year's revenue
    std::array<double, kLastYear - kFirstYear + 1> FScale{};  // revenue over the anchor year's
    int FCostPct, FSellPermille, FAdminPermille, FFinancePermille, FAssetsTimes, FDebtPct;
    int64_t FFloat, FRestricted;
    int32_t FListed;
};

// The report period of a quarter end as the files write it: "2024.4".
std::string period(int32_t AEnd) { return std::to_string(AEnd / 10000) + "." + std::to_string(AEnd / 100 % 100 / 3); }

const char* kIndustries[] = {"银行", "非银金融", "医药生物", "电子", "计算机",   "食品饮料",
                             "汽车", "电力设备", "机械设备", "化工", "有色金属", "房地产"};
const char* kHolderNames[] = {"中央汇金投资有限责任公司",       "香港中央结算有限公司",
                              "全国社保基金一零一组合",         "中国证券金融股份有限公司",
                              "华夏上证50交易型开放式指数基金", "易方达沪深300ETF",
                              "中国人寿保险股份有限公司-传统",  "招商银行股份有限公司-兴全合润混合",
                              "大成基金管理有限公司",           "南方中证500ETF"};

struct Context {
    const Security& sec;
    const std::vector<int32_t>& quarters;  // newest first
    int32_t today;
    uint64_t seed;
    const std::vector<Security>& shares;
};

// One record per quarter with the statement items: the value and its
// growth on the same period a year before ("CV"), and its share of a whole
// ("MP" of revenue or "AP" of assets). The amounts are currency cells in
// yuan, which the page shows in the unit and currency the user picks.
using Items = std::vector<std::pair<std::string, int64_t Figures::*>>;
std::string statement(const Context& c, const std::string& AName, const Items& AItems, int64_t Figures::*AWhole,
                      const char* AShareAttr) {
    const Company company(c.sec, c.seed);
    std::string rows;
    for (int32_t end : c.quarters) {
        const Figures f = company.at(end), before = company.at(end - 10000);
        std::string body;
        for (const auto& [name, member] : AItems) {
            std::vector<Attr> more = {{"unit", "元"}, {"CV", percent(f.*member - before.*member, before.*member)}};
            if (AWhole)
                more.push_back({AShareAttr, percent(f.*member, f.*AWhole)});
            body += field(name, "currency", yuan(f.*member), more);
        }
        rows += record({{"报告期", period(end)}, {"标题", "合并报表"}}, body);
    }
    return dataDocument(AName, table(AName, rows, "CNY"));
}

std::string stockIncome(const Context& c) {
    return statement(c, "利润表",
                     {{"营业收入", &Figures::revenue},
                      {"营业成本", &Figures::cost},
                      {"销售费用", &Figures::selling},
                      {"管理费用", &Figures::admin},
                      {"财务费用", &Figures::finance},
                      {"营业利润", &Figures::operating},
                      {"营业外收支净额", &Figures::nonOperating},
                      {"利润总额", &Figures::beforeTax},
                      {"所得税", &Figures::tax},
                      {"净利润", &Figures::net}},
                     &Figures::revenue, "MP");
}
std::string stockBalance(const Context& c) {
    return statement(c, "资产负债表",
                     {{"流动资产", &Figures::currentAssets},
                      {"非流动资产", &Figures::nonCurrentAssets},
                      {"资产总计", &Figures::assets},
                      {"流动负债", &Figures::currentLiabilities},
                      {"非流动负债", &Figures::nonCurrentLiabilities},
                      {"负债合计", &Figures::liabilities},
                      {"所有者权益合计", &Figures::equity}},
                     &Figures::assets, "AP");
}
std::string stockCashflow(const Context& c) {
    return statement(c, "现金流量表",
                     {{"经营活动现金流量净额", &Figures::operatingCash},
                      {"投资活动现金流量净额", &Figures::investingCash},
                      {"筹资活动现金流量净额", &Figures::financingCash},
                      {"现金及现金等价物净增加额", &Figures::cashChange}},
                     nullptr, "");
}

std::string stockMainFigures(const Context& c) {
    const Company company(c.sec, c.seed);
    std::string rows;
    for (int32_t end : c.quarters) {
        const Figures f = company.at(end), before = company.at(end - 10000);
        // Hundredths of ten thousand yuan over shares: yuan a share.
        const double eps = static_cast<double>(f.net) * 100.0 / static_cast<double>(company.totalShares());
        const double bps = static_cast<double>(f.equity) * 100.0 / static_cast<double>(company.totalShares());
        const std::string epsText = testkit::fixedC(eps, 4);
        const std::string bpsText = testkit::fixedC(bps, 4);
        rows += record({{"报告期", period(end)}},
                       field("基本每股收益", "float", epsText, {{"unit", "元"}}) +
                           field("每股净资产", "float", bpsText, {{"unit", "元"}}) +
                           field("净资产收益率", "float", percent(f.net, f.equity), {{"unit", "%"}}) +
                           field("销售毛利率", "float", percent(f.revenue - f.cost, f.revenue), {{"unit", "%"}}) +
                           field("营业收入", "currency", yuan(f.revenue),
                                 {{"unit", "元"}, {"CV", percent(f.revenue - before.revenue, before.revenue)}}) +
                           field("净利润", "currency", yuan(f.net),
                                 {{"unit", "元"}, {"CV", percent(f.net - before.net, before.net)}}) +
                           field("总股本", "integer", std::to_string(company.totalShares()), {{"unit", "股"}}));
    }
    return dataDocument("主要指标", table("主要指标", rows, "CNY"));
}

std::string stockProfile(const Context& c) {
    const Company company(c.sec, c.seed);
    Rng rng(mix(c.seed, "profile:" + c.sec.code));
    // The same trade the F10 page gives the company, by its name.
    const CompanyTrade& trade = companyTradeOf(c.sec.name);
    const std::string industry(trade.industry);
    const std::string body =
        field("公司名称", "", c.sec.name + "股份有限公司") + field("英文名称", "", c.sec.english + " Co., Ltd.") +
        field("证券代码", "", c.sec.code) + field("证券简称", "", c.sec.name) +
        field("上市日期", "date", dashed(company.listed())) + field("所属行业", "", industry) +
        field("总股本", "integer", std::to_string(company.totalShares()), {{"unit", "股"}}) +
        field("流通股本", "integer", std::to_string(company.floatShares()), {{"unit", "股"}}) +
        field("注册地址", "", "上海市浦东新区世纪大道" + std::to_string(rng.between(1, 999)) + "号") +
        field("董事长", "", std::string(kHolderNames[0]).substr(0, 6) + "先生") +
        field("主营业务", "", std::string(trade.business));
    return dataDocument("公司概况", table("公司概况", record({}, body)));
}

std::string stockShares(const Context& c) {
    const Company company(c.sec, c.seed);
    std::string rows;
    const char* reasons[] = {"定期报告", "限售股份上市流通", "首次公开发行"};
    for (int i = 0; i < 3; ++i) {
        const int64_t restricted = company.restrictedShares() * (3 - i) / 3;
        rows +=
            record({{"时间", dashed(c.quarters[static_cast<std::size_t>(i) * 2])}},
                   field("总股本", "integer", std::to_string(company.floatShares() + restricted), {{"unit", "股"}}) +
                       field("流通股", "integer", std::to_string(company.floatShares()), {{"unit", "股"}}) +
                       field("限售股", "integer", std::to_string(restricted), {{"unit", "股"}}) +
                       field("变动原因", "", reasons[i]));
    }
    return dataDocument("股本结构", table("股本结构", rows));
}

// Each of the four latest periods holds its top ten holders as a table of
// its own, shown under the period (the first field of the record).
std::string stockHolders(const Context& c) {
    const Company company(c.sec, c.seed);
    Rng rng(mix(c.seed, "holders:" + c.sec.code));
    std::string rows;
    for (std::size_t q = 0; q < 4 && q < c.quarters.size(); ++q) {
        std::string holders;
        int64_t left = company.totalShares() * 70 / 100;
        for (int n = 0; n < 10; ++n) {
            const int64_t held = left * rng.between(15, 40) / 100;
            left -= held;
            holders +=
                record({}, field("名次", "integer", std::to_string(n + 1)) + field("股东名称", "", kHolderNames[n]) +
                               field("持股数量", "integer", std::to_string(held), {{"unit", "股"}}) +
                               field("持股比例", "float", percent(held, company.totalShares()), {{"unit", "%"}}) +
                               field("股份性质", "", n % 3 == 2 ? "限售流通股" : "流通A股"));
        }
        rows += record(
            {{"报告期", period(c.quarters[q])}},
            table("十大股东", holders) + field("股东户数", "integer", std::to_string(rng.between(20000, 900000))));
    }
    return dataDocument("十大股东", table("十大股东", rows, "", "three"));
}

std::string stockDividends(const Context& c) {
    const Company company(c.sec, c.seed);
    std::string rows;
    const int lastYear = c.today / 10000 - 1;
    for (int y = lastYear; y > lastYear - 4; --y) {
        const Figures f = company.at(y * 10000 + 1231);
        // A third of the profit paid out, per ten shares in yuan.
        // Hundredths of ten thousand yuan are yuan times 100; in hundredths of a yuan per ten shares.
        const int64_t perTen = std::max<int64_t>(0, f.net * 10000 / 3 / (company.totalShares() / 10));
        const std::string perTenText = money(perTen);
        rows += record(
            {{"报告期", std::to_string(y) + ".4"}},
            field("分红方案", "", perTen > 0 ? "10派" + perTenText + "元(含税)" : "不分配不转增") +
                field("每股派息", "float", money(perTen / 10)) +
                field("股权登记日", "date", dashed((y + 1) * 10000 + 612)) +
                field("除权除息日", "date", dashed((y + 1) * 10000 + 613)) +
                field("派息总额", "decimal", money(perTen * (company.totalShares() / 10) / 10000), {{"unit", "万元"}}));
    }
    return dataDocument("分红送配", table("分红送配", rows, "CNY"));
}

// The folder of an announcement's full text under the news server's
// "/ZelmNET/", and its file: the code, the day and the number.
std::string noticeLink(const std::string& ACode, int32_t ADay, int ANumber) {
    return "F9Notice\\" + ACode + "\\" + std::to_string(ADay) + "-" + std::to_string(ANumber) + ".pdf.zip";
}

std::string stockAnnouncements(const Context& c) {
    const char* kinds[] = {"定期报告", "股东大会", "董事会决议", "分红派息", "重大事项"};
    std::string rows;
    for (int i = 0; i < 12; ++i) {
        const std::string kind = kinds[i % 5];
        const int32_t day = dayBefore(c.today, 1 + i * 6);
        const std::string title = c.sec.name + ":" + kind + "公告";
        // The text itself as a table of one row: the page opens it as text.
        const std::string text =
            table("公告正文",
                  record({}, field("标题", "", title) +
                                 field("内容", "",
                                       c.sec.name + "（" + c.sec.code + "）董事会于" + dashed(day) + "发布" + kind +
                                           "公告。本公司及董事会全体成员保证公告内容的真实、准确和完整。")));
        rows += record({{"时间", dashed(day)}, {"标题", title}},
                       field("公告类型", "", kind) + field("摘要", "", "公司" + kind + "相关事项\\n\\r详见公告全文") +
                           field("全文", "pdf", "pdf", {{"link", noticeLink(c.sec.code, day, i + 1)}}) + text);
    }
    return dataDocument("最新公告", table("最新公告", rows));
}

// A one-page PDF document with a line of text (Latin letters only, in a
// standard font every reader has).
std::string pdfDocument(const std::string& ALine) {
    std::string text;
    for (char ch : ALine)
        if (ch >= 0x20 && ch < 0x7F && ch != '(' && ch != ')' && ch != '\\')
            text += ch;
    const std::string stream = "BT /F1 14 Tf 72 720 Td (" + text + ") Tj ET";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> "
        ">>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char b[24];
        std::snprintf(b, sizeof b, "%010zu 00000 n \n", offset);
        out += b;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// --- Other kinds ---------------------------------------------------------

std::string indexProfile(const Context& c) {
    const std::string body =
        field("指数名称", "", c.sec.name) + field("指数代码", "", c.sec.code) + field("基日", "date", "2004-12-31") +
        field("基点", "float", "1000") +
        field("成分股数量", "integer", std::to_string(std::min<std::size_t>(30, c.shares.size()))) +
        field("加权方式", "", "自由流通市值加权");
    return dataDocument("指数概况", table("指数概况", record({}, body)));
}

// Up to 30 shares of the universe chosen by the index's code, weights in
// ten-thousandths that add up to 100%.
std::vector<std::pair<const Security*, int64_t>> members(const Context& c) {
    std::vector<std::pair<const Security*, int64_t>> out;
    if (c.shares.empty())
        return out;
    Rng rng(mix(c.seed, "members:" + c.sec.code));
    const std::size_t n = std::min<std::size_t>(30, c.shares.size());
    const std::size_t start = static_cast<std::size_t>(rng.between(0, static_cast<int64_t>(c.shares.size() - 1)));
    int64_t left = 1000000;
    for (std::size_t i = 0; i < n; ++i) {
        const int64_t w = i + 1 == n ? left : left * rng.between(3, 12) / 100;
        left -= w;
        out.push_back({&c.shares[(start + i * 7) % c.shares.size()], w});
    }
    return out;
}

std::string weight(int64_t ATenThousandths) {
    char b[32];
    std::snprintf(b, sizeof b, "%lld.%04lld", static_cast<long long>(ATenThousandths / 10000),
                  static_cast<long long>(ATenThousandths % 10000));
    return b;
}

std::string indexConstituents(const Context& c) {
    std::string rows;
    for (const auto& [sec, w] : members(c))
        // A member's code links its own pages ("F9\<code>.XML").
        rows += record({}, field("代码", "", sec->code, {{"link", "F9\\" + sec->code + ".XML"}}) +
                               field("名称", "", sec->name) + field("权重", "float", weight(w), {{"unit", "%"}}) +
                               field("流通股本", "integer", std::to_string(sec->floatShares), {{"unit", "股"}}));
    return dataDocument("成分股", table("成分股", rows));
}

std::string indexIndustries(const Context& c) {
    std::map<std::string, std::pair<int, int64_t>> byIndustry;
    for (const auto& [sec, w] : members(c)) {
        Rng rng(mix(c.seed, "profile:" + sec->code));
        auto& e = byIndustry[kIndustries[rng.between(0, 11)]];
        ++e.first;
        e.second += w;
    }
    std::string rows;
    for (const auto& [industry, e] : byIndustry)
        rows += record({}, field("行业", "", industry) + field("成分股数量", "integer", std::to_string(e.first)) +
                               field("权重", "float", weight(e.second), {{"unit", "%"}}));
    return dataDocument("行业分布", table("行业分布", rows));
}

std::string fundProfile(const Context& c) {
    Rng rng(mix(c.seed, "fund:" + c.sec.code));
    const std::string body =
        field("基金名称", "", c.sec.name) + field("基金代码", "", c.sec.code) +
        field("基金类型", "", rng.between(0, 1) ? "股票型" : "混合型") +
        field("成立日期", "date", dashed(static_cast<int32_t>(rng.between(2005, 2020)) * 10000 + 318)) +
        field("基金管理人", "", "华夏基金管理有限公司") + field("基金托管人", "", "中国工商银行") +
        field("基金规模", "float", money(rng.between(100, 50000)), {{"unit", "亿份"}});
    return dataDocument("基金概况", table("基金概况", record({}, body)));
}

std::string fundNav(const Context& c) {
    Rng rng(mix(c.seed, "nav:" + c.sec.code));
    int64_t nav = rng.between(5000, 30000);  // ten-thousandths of a yuan
    const int64_t dividends = rng.between(0, 5000);
    std::string rows;
    for (int d = 0; d < 20; ++d) {
        const int64_t change = rng.between(-150, 160);
        const int64_t before = nav;
        nav = std::max<int64_t>(1000, nav - change);  // walking back in time
        rows +=
            record({{"时间", dashed(dayBefore(c.today, d + 1))}},
                   field("单位净值", "float", weight(before)) + field("累计净值", "float", weight(before + dividends)) +
                       field("日增长率", "float", percent(before - nav, nav), {{"unit", "%"}}));
    }
    return dataDocument("基金净值", table("基金净值", rows));
}

std::string fundAllocation(const Context& c) {
    Rng rng(mix(c.seed, "allocation:" + c.sec.code));
    std::string rows;
    for (std::size_t q = 0; q < 4 && q < c.quarters.size(); ++q) {
        const int64_t total = rng.between(100000, 9000000);  // hundredths of ten thousand yuan
        const int64_t stocks = total * rng.between(50, 90) / 100, bonds = (total - stocks) * rng.between(20, 80) / 100;
        const int64_t cash = total - stocks - bonds;
        rows += record(
            {{"报告期", period(c.quarters[q])}},
            field("资产总值", "decimal", money(total), {{"unit", "万元"}}) +
                field("股票投资", "decimal", money(stocks), {{"unit", "万元"}, {"AP", percent(stocks, total)}}) +
                field("债券投资", "decimal", money(bonds), {{"unit", "万元"}, {"AP", percent(bonds, total)}}) +
                field("银行存款及现金", "decimal", money(cash), {{"unit", "万元"}, {"AP", percent(cash, total)}}));
    }
    return dataDocument("资产配置", table("资产配置", rows, "CNY"));
}

std::string fundHoldings(const Context& c) {
    Rng rng(mix(c.seed, "holdings:" + c.sec.code));
    const auto picks = members(c);
    std::string rows;
    for (std::size_t q = 0; q < 2 && q < c.quarters.size(); ++q) {
        std::string held;
        for (std::size_t i = 0; i < 10 && i < picks.size(); ++i) {
            const int64_t value = rng.between(1000, 200000) * 100;
            held += record({}, field("代码", "", picks[i].first->code) + field("名称", "", picks[i].first->name) +
                                   field("持股数量", "integer", std::to_string(rng.between(10, 5000) * 10000)) +
                                   field("持股市值", "decimal", money(value), {{"unit", "万元"}}) +
                                   field("占净值比例", "float", money(rng.between(100, 1000)), {{"unit", "%"}}));
        }
        rows +=
            record({{"报告期", period(c.quarters[q])}}, field("持股只数", "integer", "10") + table("重仓股票", held));
    }
    return dataDocument("重仓股票", table("重仓股票", rows));
}

std::string fundDividends(const Context& c) {
    Rng rng(mix(c.seed, "fund-dividends:" + c.sec.code));
    std::string rows;
    for (int i = 0; i < 4; ++i) {
        const int32_t day = dayBefore(c.today, 60 + i * 90);
        rows +=
            record({{"时间", dashed(day)}}, field("每份分红", "float", weight(rng.between(50, 1500))) +
                                                field("权益登记日", "date", dashed(day)) +
                                                field("红利发放日", "date", dashed(dayBefore(c.today, 58 + i * 90))));
    }
    return dataDocument("基金分红", table("基金分红", rows));
}

// A bond's profile is the bond world's record of it, as on every bond page
// (its coupons, maturity and rating); it was issued whole years before its
// maturity, long enough ago to cover what is left of it (a convertible's
// six years).
struct Bond {
    int32_t issued, matures;
    int years;
    WorldBond world;
    // A coupon in percent as hundredths.
    static int64_t hundredths(double APercent) { return static_cast<int64_t>(std::lround(APercent * 100)); }
    // The coupon paid in the year AYear of its life (from 1).
    int64_t couponOfYear(int AYear) const { return hundredths(world.CouponBefore(years - AYear)); }
};
// A day so many months after another, on the month's last day where the
// month is shorter.
int32_t monthsAfter(int32_t AYyyymmdd, int AMonths) {
    const std::chrono::year_month_day d{dayOf(AYyyymmdd)};
    const std::chrono::year_month_day later = d + std::chrono::months{AMonths};
    return dateOf(later.ok() ? std::chrono::sys_days{later}
                             : std::chrono::sys_days{later.year() / later.month() / std::chrono::last});
}
Bond bondOf(const Context& c) {
    Rng rng(mix(c.seed, "bond:" + c.sec.code));
    Bond b{};
    const std::chrono::sys_days epoch{std::chrono::year{1899} / 12 / 30};
    if (const std::optional<WorldBond> w = BondWorld::RecordOf(c.sec, c.seed)) {
        b.world = *w;
    } else {  // no bond: a five-year one at 3%
        b.world.coupon = 3;
        b.world.maturity = static_cast<int>((dayOf(c.today) - epoch).count()) + 5 * 365;
        b.world.rating = "AAA";
    }
    const std::chrono::sys_days maturity = epoch + std::chrono::days{b.world.maturity};
    const int left = std::max(1, static_cast<int>(std::ceil((maturity - dayOf(c.today)).count() / 365.0)));
    b.years = b.world.schedule.empty() ? left + static_cast<int>(rng.between(0, 4))
                                       : std::max(left, static_cast<int>(b.world.schedule.size()));
    b.matures = dateOf(maturity);
    b.issued = monthsAfter(b.matures, -12 * b.years);
    return b;
}

std::string bondProfile(const Context& c) {
    const Bond b = bondOf(c);
    Rng rng(mix(c.seed, "issuer:" + c.sec.code));
    const std::string body =
        field("债券名称", "", c.sec.name) + field("债券代码", "", c.sec.code) +
        field("发行人", "", c.sec.name.substr(0, std::min<std::size_t>(6, c.sec.name.size())) + "发行人") +
        field("发行日期", "date", dashed(b.issued)) + field("起息日", "date", dashed(b.issued)) +
        field("到期日", "date", dashed(b.matures)) +
        field("期限", "integer", std::to_string(b.years), {{"unit", "年"}}) +
        field("票面利率", "float", money(Bond::hundredths(b.world.coupon)), {{"unit", "%"}}) +
        field("发行规模", "float", money(rng.between(1000, 50000)), {{"unit", "亿元"}}) +
        field("付息频率", "", "每年付息一次");
    return dataDocument("债券概况", table("债券概况", record({}, body)));
}

std::string bondPayments(const Context& c) {
    const Bond b = bondOf(c);
    std::string rows;
    for (int y = 1; y <= b.years; ++y) {
        const int32_t day = monthsAfter(b.matures, -12 * (b.years - y));
        rows += record({{"时间", dashed(day)}},
                       field("每百元付息", "float", money(b.couponOfYear(y)), {{"unit", "元"}}) +
                           field("每百元兑付本金", "float", y == b.years ? "100.00" : "0.00", {{"unit", "元"}}) +
                           field("状态", "", day < c.today ? "已兑付" : "未到期"));
    }
    return dataDocument("付息兑付", table("付息兑付", rows));
}

// Each agency rates the bond and its issuer as the quote pages show it.
std::string bondRatings(const Context& c) {
    const char* agencies[] = {"中诚信国际", "联合资信", "大公国际"};
    const std::string rating = bondOf(c).world.rating;
    std::string rows;
    for (int i = 0; i < 3; ++i)
        rows += record({{"时间", dashed(dayBefore(c.today, 40 + i * 120))}},
                       field("评级机构", "", agencies[i]) + field("债项评级", "", rating) +
                           field("主体评级", "", rating) + field("评级展望", "", "稳定"));
    return dataDocument("信用评级", table("信用评级", rows));
}

std::string cbondProfile(const Context& c) {
    const Bond b = bondOf(c);
    const std::string body = field("转债名称", "", c.sec.name) + field("转债代码", "", c.sec.code) +
                             field("发行日期", "date", dashed(b.issued)) + field("到期日", "date", dashed(b.matures)) +
                             field("票面利率", "float", money(Bond::hundredths(b.world.coupon)), {{"unit", "%"}}) +
                             field("转股起始日", "date", dashed(monthsAfter(b.issued, 6))) +
                             field("信用评级", "", b.world.rating);
    return dataDocument("转债概况", table("转债概况", record({}, body)));
}

std::string cbondConversion(const Context& c) {
    Rng rng(mix(c.seed, "conversion:" + c.sec.code));
    int64_t price = rng.between(500, 4000);  // hundredths of a yuan
    const char* reasons[] = {"派息调整", "送股调整", "向下修正", "初始转股价"};
    std::string rows;
    for (int i = 0; i < 4; ++i) {
        rows += record({{"时间", dashed(dayBefore(c.today, 30 + i * 200))}},
                       field("转股价格", "float", money(price), {{"unit", "元"}}) + field("调整原因", "", reasons[i]));
        price += rng.between(5, 80);
    }
    return dataDocument("转股价格", table("转股价格", rows));
}

std::string warrantProfile(const Context& c) {
    Rng rng(mix(c.seed, "warrant:" + c.sec.code));
    const Security* underlying =
        c.shares.empty()
            ? nullptr
            : &c.shares[static_cast<std::size_t>(rng.between(0, static_cast<int64_t>(c.shares.size()) - 1))];
    const std::string body = field("权证名称", "", c.sec.name) + field("权证代码", "", c.sec.code) +
                             field("标的证券", "", underlying ? underlying->code + " " + underlying->name : "") +
                             field("权证类型", "", rng.between(0, 1) ? "认购" : "认沽") +
                             field("行权价格", "float", money(rng.between(300, 3000)), {{"unit", "元"}}) +
                             field("行权比例", "float", "1.00") +
                             field("存续起始日", "date", dashed(dayBefore(c.today, 200))) +
                             field("存续终止日", "date", dashed(c.today + 10000)) + field("行权方式", "", "欧式");
    return dataDocument("权证概况", table("权证概况", record({}, body)));
}

std::string warrantExercise(const Context& c) {
    Rng rng(mix(c.seed, "exercise:" + c.sec.code));
    std::string rows;
    for (int i = 0; i < 3; ++i)
        rows += record({{"时间", dashed(dayBefore(c.today, 10 + i * 30))}},
                       field("行权数量", "integer", std::to_string(rng.between(0, 100000) * 100), {{"unit", "份"}}) +
                           field("注销数量", "integer", std::to_string(rng.between(0, 1000) * 100), {{"unit", "份"}}));
    return dataDocument("行权信息", table("行权信息", rows));
}

std::string futuresContract(const Context& c) {
    const bool index = c.sec.code.find("IF") != std::string::npos;
    const std::string exchange = c.sec.code.substr(c.sec.code.find('.') + 1);
    const std::string body = field("合约代码", "", c.sec.code) + field("交易品种", "", c.sec.name) +
                             field("交易单位", "", index ? "每点300元" : "10吨/手") +
                             field("报价单位", "", index ? "指数点" : "元(人民币)/吨") +
                             field("最小变动价位", "float", index ? "0.2" : "1") +
                             field("涨跌停板幅度", "float", index ? "10" : "5", {{"unit", "%"}}) +
                             field("最后交易日", "date", dashed(dayBefore(c.today, 0) / 100 * 100 + 15)) +
                             field("交易所", "", exchange == "CFE" ? "中国金融期货交易所" : exchange);
    return dataDocument("合约规格", table("合约规格", record({}, body)));
}

// Members' positions: the long and the short side hold the same total.
std::string futuresPositions(const Context& c) {
    const char* brokers[] = {"中信期货", "国泰君安", "海通期货", "永安期货", "银河期货",
                             "华泰期货", "东证期货", "光大期货", "申银万国", "方正中期"};
    Rng rng(mix(c.seed, "positions:" + c.sec.code));
    std::vector<int64_t> longs(10), shorts(10);
    for (int i = 0; i < 10; ++i)
        longs[static_cast<std::size_t>(i)] = rng.between(1000, 30000);
    int64_t total = 0;
    for (int64_t v : longs)
        total += v;
    int64_t left = total;
    for (int i = 0; i < 10; ++i) {
        shorts[static_cast<std::size_t>(i)] = i == 9 ? left : left * rng.between(5, 20) / 100;
        left -= shorts[static_cast<std::size_t>(i)];
    }
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += record({{"时间", dashed(dayBefore(c.today, 1))}},
                       field("名次", "integer", std::to_string(i + 1)) + field("会员简称", "", brokers[i]) +
                           field("成交量", "integer", std::to_string(rng.between(1000, 90000))) +
                           field("持买单量", "integer", std::to_string(longs[static_cast<std::size_t>(i)])) +
                           field("持卖单量", "integer", std::to_string(shorts[static_cast<std::size_t>(i)])));
    return dataDocument("持仓排名", table("持仓排名", rows));
}

// --- Hong Kong -----------------------------------------------------------

std::string hkProfile(const Context& c) {
    const Company company(c.sec, c.seed);
    const std::vector<HKField> fields = {{"1", "公司名称", "", ""},
                                         {"2", "英文名称", "", ""},
                                         {"3", "上市日期", "date", ""},
                                         {"4", "已发行股本", "integer", "股"},
                                         {"5", "主要业务", "", ""}};
    const std::string r = "<r>" + hkField("1", c.sec.name + "有限公司") + hkField("2", c.sec.english + " Limited") +
                          hkField("3", dashed(company.listed())) + hkField("4", std::to_string(company.totalShares())) +
                          hkField("5", "投资控股及相关业务") + "</r>\r\n";
    return hkDocument("公司概况", hkSchemas(fields) + "<data name=\"公司概况\">" + r + "</data>\r\n");
}

// Half years: interim (0630) and annual (1231) reports.
std::vector<int32_t> halfYears(const Context& c) {
    std::vector<int32_t> out;
    for (int32_t end : c.quarters)
        if (end % 10000 == 630 || end % 10000 == 1231)
            out.push_back(end);
    return out;
}

std::string hkIncome(const Context& c) {
    const Company company(c.sec, c.seed);
    const std::vector<HKField> fields = {{"1", "营业额", "decimal", "百万港元"},
                                         {"2", "销售成本", "decimal", "百万港元"},
                                         {"3", "毛利", "decimal", "百万港元"},
                                         {"4", "经营溢利", "decimal", "百万港元"},
                                         {"5", "除税前溢利", "decimal", "百万港元"},
                                         {"6", "税项", "decimal", "百万港元"},
                                         {"7", "股东应占溢利", "decimal", "百万港元"},
                                         {"8", "报告类型", "", ""},
                                         {"9", "分部资料", "", ""},
                                         {"10", "地区", "", ""},
                                         {"11", "营业额占比", "float", "%"}};
    std::string rows;
    for (int32_t end : halfYears(c)) {
        const Figures f = company.at(end), before = company.at(end - 10000);
        const int64_t gross = f.revenue - f.cost;
        // Each report's segments, as a subject of their own in the field.
        const int64_t hongKong = f.revenue * 60 / 100;
        const std::string segments = "<subject><data name=\"分部资料\"><r>" + hkField("10", "香港") +
                                     hkField("11", percent(hongKong, f.revenue)) + "</r><r>" +
                                     hkField("10", "中国内地") +
                                     hkField("11", percent(f.revenue - hongKong, f.revenue)) + "</r></data></subject>";
        // Announced in the March after the year, or in the August of an interim.
        const int32_t announced = end % 10000 == 1231 ? end - 1231 + 10320 : end - 630 + 830;
        rows += "<r reportDate=\"" + std::to_string(end) + "\" date=\"" + dashed(announced) + "\">" +
                hkField("1", money(f.revenue), {{"CV", percent(f.revenue - before.revenue, before.revenue)}}) +
                hkField("2", money(f.cost)) + hkField("3", money(gross)) + hkField("4", money(f.operating)) +
                hkField("5", money(f.beforeTax)) + hkField("6", money(f.tax)) + hkField("7", money(f.net)) +
                hkField("8", end % 10000 == 1231 ? "年报" : "中报") + "<f id=\"9\">分部" + segments + "</f></r>\r\n";
    }
    return hkDocument("综合损益表",
                      hkSchemas(fields) + "<data name=\"综合损益表\" currency=\"HKD\">" + rows + "</data>\r\n");
}

std::string hkBalance(const Context& c) {
    const Company company(c.sec, c.seed);
    const std::vector<HKField> fields = {{"1", "总资产", "decimal", "百万港元"},
                                         {"2", "总负债", "decimal", "百万港元"},
                                         {"3", "股东权益", "decimal", "百万港元"},
                                         {"4", "报告类型", "", ""}};
    std::string rows;
    for (int32_t end : halfYears(c)) {
        const Figures f = company.at(end);
        rows += "<r reportDate=\"" + std::to_string(end) + "\">" + hkField("1", money(f.assets)) +
                hkField("2", money(f.liabilities)) + hkField("3", money(f.equity)) +
                hkField("4", end % 10000 == 1231 ? "年报" : "中报") + "</r>\r\n";
    }
    return hkDocument("资产负债表",
                      hkSchemas(fields) + "<data name=\"资产负债表\" currency=\"HKD\">" + rows + "</data>\r\n");
}

std::string hkDividends(const Context& c) {
    Rng rng(mix(c.seed, "hk-dividends:" + c.sec.code));
    const std::vector<HKField> fields = {
        {"1", "类别", "", ""}, {"2", "每股股息", "float", "港元"}, {"3", "派息日", "date", ""}};
    std::string rows;
    for (int32_t end : halfYears(c)) {
        const int32_t paid = end % 10000 == 1231 ? end + 10000 - 1231 + 520 : end + 300;
        rows += "<r date=\"" + dashed(paid) + "\">" + hkField("1", end % 10000 == 1231 ? "末期股息" : "中期股息") +
                hkField("2", money(rng.between(5, 300))) + hkField("3", dashed(paid)) + "</r>\r\n";
    }
    return hkDocument("派息记录",
                      hkSchemas(fields) + "<data name=\"派息记录\" currency=\"HKD\">" + rows + "</data>\r\n");
}

using Generator = std::string (*)(const Context&);
const std::map<std::string, Generator>& generators() {
    static const std::map<std::string, Generator> g = {
        {"stock/profile", stockProfile},
        {"stock/mainfigures", stockMainFigures},
        {"stock/income", stockIncome},
        {"stock/balance", stockBalance},
        {"stock/cashflow", stockCashflow},
        {"stock/holders", stockHolders},
        {"stock/shares", stockShares},
        {"stock/dividends", stockDividends},
        {"stock/announcements", stockAnnouncements},
        {"index/profile", indexProfile},
        {"index/constituents", indexConstituents},
        {"index/industries", indexIndustries},
        {"fund/profile", fundProfile},
        {"fund/nav", fundNav},
        {"fund/allocation", fundAllocation},
        {"fund/holdings", fundHoldings},
        {"fund/dividends", fundDividends},
        {"bond/profile", bondProfile},
        {"bond/payments", bondPayments},
        {"bond/ratings", bondRatings},
        {"cbond/profile", cbondProfile},
        {"cbond/conversion", cbondConversion},
        {"warrant/profile", warrantProfile},
        {"warrant/exercise", warrantExercise},
        {"futures/contract", futuresContract},
        {"futures/positions", futuresPositions},
        {"indexfutures/contract", futuresContract},
        {"indexfutures/positions", futuresPositions},
        {"hk/profile", hkProfile},
        {"hk/income", hkIncome},
        {"hk/balance", hkBalance},
        {"hk/dividends", hkDividends},
    };
    return g;
}

// AES-128-CBC with PKCS#7 padding, a random IV first.
std::string encipher(const std::string& APlain, const std::array<uint8_t, 16>& AKey) {
    unsigned char iv[16];
    if (RAND_bytes(iv, sizeof iv) != 1)
        throw std::runtime_error("no random bytes");
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    std::string out(reinterpret_cast<const char*>(iv), sizeof iv);
    out.resize(16 + APlain.size() + 16);
    int n = 0, tail = 0;
    auto* dest = reinterpret_cast<unsigned char*>(out.data() + 16);
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, AKey.data(), iv) != 1 ||
        EVP_EncryptUpdate(ctx.get(), dest, &n, reinterpret_cast<const unsigned char*>(APlain.data()),
                          static_cast<int>(APlain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), dest + n, &tail) != 1)
        throw std::runtime_error("cannot encipher");
    out.resize(16 + static_cast<std::size_t>(n + tail));
    return out;
}

// A query value whose name matches in any letter case.
std::string queryValue(const HttpRequest& ARequest, std::string_view AName) {
    for (const auto& [name, value] : ARequest.query)
        if (platform::text::asciiEqualNoCase(name, AName))
            return value;
    return {};
}

}  // namespace

const std::vector<std::string>& F9DataService::paths() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        for (const auto& [path, generator] : generators())
            out.push_back(path);
        return out;
    }();
    return all;
}

F9DataService::F9DataService(const std::vector<Security>& AUniverse, uint64_t ASeed, fs::path AWork, fs::path AJournal,
                             std::array<uint8_t, 16> AKey, int32_t AToday)
    : FSeed(ASeed), FWork(std::move(AWork)), FJournal(std::move(AJournal)), FKey(AKey), FToday(AToday) {
    for (const Security& s : AUniverse) {
        FByCode.emplace(s.code, s);
        if (kindOf(s) == Kind::Share)
            FShares.push_back(s);
    }
    fs::create_directories(FWork);
}

std::string F9DataService::document(const std::string& APath, const std::string& ACode) const {
    const std::string path = platform::text::asciiLower(APath);
    const bool hongKong = path.rfind("hk/", 0) == 0;
    const auto generator = generators().find(path);
    const auto sec = FByCode.find(ACode);
    if (generator == generators().end() || sec == FByCode.end())
        return hongKong ? hkDocument("", "") : dataDocument("", "");
    const std::vector<int32_t> quarters = quarterEnds(FToday, 8);
    const Context c{sec->second, quarters, FToday, FSeed, FShares};
    return generator->second(c);
}

std::string F9DataService::packed(const std::string& ABytes) {
    int n;
    {
        std::lock_guard lock(FLock);
        n = ++FAnswers;
    }
    const fs::path file = FWork / ("answer" + std::to_string(n) + ".zip");
    std::string zipped = zipOfOne(file, "data.xml", ABytes);
    std::error_code ec;
    fs::remove(file, ec);
    return encipher(zipped, FKey);
}

HttpAnswer F9DataService::answer(const HttpRequest& ARequest) {
    // The page sends the subject path in code page 936.
    const std::string mid = platform::text::cp936ToUtf8(queryValue(ARequest, "mid"));
    const std::string code = queryValue(ARequest, "w");
    {
        std::lock_guard lock(FLock);
        std::ofstream(FJournal, std::ios::app) << mid << ' ' << code << '\n';
    }
    return httpAnswer(200, packed(document(mid, code)), "application/octet-stream");
}

HttpAnswer F9DataService::attachment(const HttpRequest& ARequest) {
    // "/ZelmNET/F9Notice/<code>/<day>-<n>.pdf.zip", in any letter case.
    const std::string path = platform::text::asciiLower(ARequest.path);
    const std::string prefix = platform::text::asciiLower(std::string(kF9AttachmentPath)) + "f9notice/";
    {
        std::lock_guard lock(FLock);
        std::ofstream(FJournal, std::ios::app) << "attachment " << ARequest.path << '\n';
    }
    if (path.rfind(prefix, 0) != 0 || !path.ends_with(".pdf.zip"))
        return httpAnswer(404, "no such attachment");
    const std::string rest = ARequest.path.substr(prefix.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos)
        return httpAnswer(404, "no such attachment");
    const std::string code = platform::text::asciiUpper(rest.substr(0, slash));
    std::string file = rest.substr(slash + 1);
    file.resize(file.size() - std::min<std::size_t>(file.size(), 4));  // the ".zip"
    if (FByCode.find(code) == FByCode.end())
        return httpAnswer(404, "no such attachment");
    return httpAnswer(200, storedZip(file, pdfDocument("Announcement " + code + " " + file)),
                      "application/octet-stream");
}

void F9DataService::serveAttachmentsOn(HttpServer& AServer) {
    AServer.on("GET", std::string(kF9AttachmentPath) + "*", [this](const HttpRequest& r) { return attachment(r); });
}

void F9DataService::serveOn(HttpServer& AServer) {
    const std::string path = kF9DataPath;
    for (const std::string& p : {path, platform::text::asciiUpper(path), std::string("/Pelmo/getf9file.aspx")})
        AServer.on("GET", p, [this](const HttpRequest& r) { return answer(r); });
    AServer.on("GET", kF9FactSheetPath, [this](const HttpRequest& r) {
        const auto sec = FByCode.find(r.queryValue("code"));
        if (sec == FByCode.end())
            return httpAnswer(404, "<html><body>没有该基金的资料</body></html>", "text/html; charset=utf-8");
        const std::string name = core::XmlEscapeText(sec->second.name), code = core::XmlEscapeText(sec->second.code);
        return httpAnswer(200,
                          "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + name +
                              " 基金概览</title></head><body><h1>" + name + " (" + code +
                              ")</h1><p>基金概览：投资目标、业绩表现与资产配置。</p></body></html>",
                          "text/html; charset=utf-8");
    });
}

}  // namespace testkit::standin
