/*
 * Builds a synthetic market from a seed and a month, and then the tree of sectors that lists it.
 * Every random choice in makeUniverse comes from one generator, so a draw that is added, moved or
 * dropped changes everything drawn after it. A code's number and suffix carry meaning:
 * priceDecimals, kindOf and stockTypeOf read them by ranges, and the ranges drawn from must agree
 * with those. makeSectors draws nothing; it sorts the finished list into rows by predicates built
 * on the same functions. Names taken so far are kept in one set, which most of the drawn
 * securities are checked against.
 */
#include "testkit/standin/Universe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

namespace testkit::standin {

// The state itself only grows by a fixed odd step, wrapping at 64 bits; the multiplications and
// shifts work on a copy. Two generators with equal states therefore go on with equal numbers, and
// the state can't get stuck at a value such as zero.
uint64_t Rng::next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Approximates a normal variable by a sum of uniforms: the mean of six is 3, which is taken off,
// and the factor is the square root of 2, which brings the variance to 1. The result stays within
// about 4.24 of zero, so the prices made from it have no extreme outliers. One call spends six
// draws.
double Rng::normal() {
    double sum = 0;
    for (int i = 0; i < 6; ++i)
        sum += unit();
    return (sum - 3.0) * 1.4142135623730951;  // six uniforms have variance 1/2
}

// Gives a text a fixed pseudo-random number without touching any running generator. makeSectors
// uses it to choose a share of the bonds by code, so a choice depends on the code and salt alone
// and not on the order of the list.
uint64_t mix(uint64_t seed, const std::string& text) {
    uint64_t h = 0xCBF29CE484222325ull ^ seed;  // FNV-1a over the text
    // The unsigned type matters: a byte of 0x80 or more in a signed char would be sign-extended
    // and change the upper bits of the hash.
    for (unsigned char c : text)
        h = (h ^ c) * 0x100000001B3ull;
    // The extra round spreads the low bits. In plain FNV-1a the lowest bit is just the parity of
    // the lowest bits of the input and the start value, which would make a remainder by 4 uneven.
    return Rng(h).next();
}

namespace {

bool contains(std::string_view s, std::string_view t) { return s.find(t) != std::string_view::npos; }
// Both ends count as inside, so neighbouring ranges must not share a bound.
bool in(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// The code's number and suffix ("600000", "SH"); a number of -1 when the
// part before the point is no decimal number.
std::pair<int64_t, std::string_view> split(std::string_view code) {
    // Without a point, find gives npos, the whole code is the number part and the suffix is empty.
    // The suffix is a view into the caller's text and is valid only as long as that text is.
    const size_t dot = code.find('.');
    const std::string_view number = code.substr(0, dot), suffix = dot == code.npos ? "" : code.substr(dot + 1);
    // Nine digits at most keep the number far from overflow. An empty part, a longer one or one
    // with letters gives -1 but still the suffix: "IF2601.CFE" becomes -1 and "CFE".
    if (number.empty() || number.size() > 9)
        return {-1, suffix};
    int64_t v = 0;
    for (char c : number) {
        if (c < '0' || c > '9')
            return {-1, suffix};
        v = v * 10 + (c - '0');
    }
    // Leading zeros are lost, so "000001.SH" and "000001.SZ" both give 1; where the exchange
    // matters, the suffix has to be tested as well.
    return {v, suffix};
}

}  // namespace

// The first rule that fits decides, from suffixes to narrow number ranges to broad ones. kindOf
// takes three decimals as the mark of a bond once its other kinds are ruled out, so a changed
// range here can also change a security's kind. Examples: "600000.SH" gives 2, "510050.SH" gives 3
// and "019500.SH" gives 3.
int priceDecimals(std::string_view code) {
    const auto [v, suffix] = split(code);
    // Has to come before the number is used: the letters make the number part of such a code -1,
    // and the rule for that below would answer 2.
    if (contains(code, "NV.SH") || contains(code, "NV.SZ"))
        return 4;
    if (suffix == "HK")
        return 3;
    if (suffix == "HI" || suffix == "CFE" || suffix == "SHF" || suffix == "DCE" || suffix == "CZC")
        return 2;
    if (suffix == "OF" || suffix == "FX" || suffix == "IB")
        return 4;
    // Codes with letters, and numbers of more than nine digits, end here; the ranges below are
    // meant for real numbers only.
    if (v < 0)
        return 2;
    const bool sh = suffix == "SH", sz = suffix == "SZ";
    if (!sh && !sz)
        return 2;
    // These ranges are tested without regard to the exchange, unlike the ones further down that
    // ask for sh or sz.
    if (in(v, 30001, 39999) || in(v, 580001, 580999) || in(v, 900901, 900999) || in(v, 200001, 200999))
        return 3;
    if (sz && in(v, 399001, 399999))
        return 2;
    if (in(v, 150001, 150999) || in(v, 184600, 184799) || in(v, 500001, 500099) || in(v, 159001, 159999) ||
        in(v, 510001, 510999) || in(v, 160000, 169999))
        return 3;
    if (sz && (in(v, 9900, 19999) || in(v, 100000, 109999)))
        return 3;
    if (in(v, 111000, 112999) || in(v, 115000, 115999) || in(v, 120000, 129999))
        return 3;
    if (sh && (in(v, 9900, 29999) || in(v, 110000, 129999)))
        return 3;
    if (in(v, 131800, 131999) || in(v, 202001, 204999))
        return 3;
    // Fills the gaps the narrower ranges leave on both exchanges: 50000, say, fits none of the
    // tests above and gets its three decimals here.
    if (in(v, 9900, 126999))
        return 3;
    return 2;
}

// A kind set on the security wins; the code is read only when it is Unknown. The order of the
// tests carries meaning, since funds, repos and convertibles have three decimals too and must be
// recognised before the bond rule near the end. What fits nothing is a share.
Kind kindOf(const Security& s) {
    if (s.kind != Kind::Unknown)
        return s.kind;
    const auto [v, suffix] = split(s.code);
    if (suffix == "HK")
        return Kind::HKShare;
    if (suffix == "HI")
        return Kind::HKIndex;
    if (suffix == "CFE")
        return Kind::IndexFuture;
    if (suffix == "SHF" || suffix == "DCE" || suffix == "CZC")
        return Kind::CommodityFuture;
    if (suffix == "OF")
        return Kind::OpenFund;
    if (suffix == "FX")
        return Kind::Forex;
    if (suffix == "IB")
        return Kind::InterbankBond;
    // The flag is needed because numbers alone don't tell: "000001.SH" is an index, but its number
    // 1 fits no range below and would end as a share.
    if (s.index)
        return Kind::Index;
    if (in(v, 30001, 39999) || in(v, 580001, 580999))
        return Kind::Warrant;
    if (in(v, 900901, 900999) || in(v, 200001, 200999))
        return Kind::BShare;
    if (in(v, 150001, 150999) || in(v, 184600, 184799) || in(v, 500001, 500099) || in(v, 159001, 159999) ||
        in(v, 510001, 510999) || in(v, 160000, 169999))
        return Kind::Fund;
    if (in(v, 131800, 131999) || in(v, 202001, 204999))
        return Kind::Repo;
    // The exchange is part of the rule. "123001.SZ" is a convertible, while the same number with
    // "SH" passes on and becomes a bond by its three decimals.
    if ((suffix == "SH" && (in(v, 110000, 111999) || in(v, 113000, 113999))) ||
        (suffix == "SZ" && (in(v, 123000, 123999) || in(v, 127000, 128999))))
        return Kind::Convertible;
    // Only bonds should be left with three decimals at this point: "019500.SH" and "122001.SH"
    // arrive here, "600000.SH" has two and falls through.
    if (priceDecimals(s.code) == 3)
        return Kind::Bond;
    return Kind::Share;
}

// A type set on the security wins over the one derived from its kind. That is how the inter-bank
// bonds get theirs, since their kind alone can't tell a treasury from a short-term note.
std::string stockTypeOf(const Security& s) {
    if (!s.stockType.empty())
        return s.stockType;
    switch (kindOf(s)) {
        case Kind::BShare:
            return "B";
        case Kind::Index:
        case Kind::HKIndex:
            return "S";
        case Kind::Fund:
        case Kind::OpenFund:
            return "J";
        case Kind::Bond: {
            // Government bonds and repos "Z", corporate bonds "Q".
            const auto [v, suffix] = split(s.code);
            // "019500.SH" is below 100000 and gives "Z", "122001.SH" gives "Q"; in Shenzhen
            // "101800" gives "Z" and "112001" gives "Q". The ranges from which makeUniverse draws
            // its bonds rely on this split.
            return (suffix == "SH" && v < 100000) || (suffix == "SZ" && in(v, 100000, 109999)) ? "Z" : "Q";
        }
        case Kind::Repo: {
            // The fee rules' repo types: pledge-style "G", outright "M".
            const auto [v, suffix] = split(s.code);
            // "202001.SH" gives "M", while "204001.SH" and "131810.SZ" give "G".
            return suffix == "SH" && in(v, 202000, 202999) ? "M" : "G";
        }
        case Kind::Convertible:
            return "K";
        case Kind::Warrant:
            return "QZ";
        case Kind::IndexFuture:
        case Kind::CommodityFuture:
            return "FU";
        case Kind::HKShare:
            return "X";
        case Kind::Forex:
            return "FX";
        // Ordinary shares get their letter here. An inter-bank bond or repo without a stockType
        // would get it too, which is why makeUniverse has to fill that field for both.
        default:
            return "A";
    }
}

// The number of decimal digits held in the integer prices of a kind, not the number shown: 1000 on
// a share is 10.00, and 71850 on an exchange rate is 7.1850. The price tables and draws must keep
// to it.
int priceUnit(Kind kind) { return kind == Kind::Forex ? 4 : 2; }

// Each pair is a start and an end as hours times 100 plus minutes, in ascending order. Differences
// are not minutes: 930 to 1130 is 120 minutes, not 200. The reference is to a static table and
// stays valid for the whole run.
const std::vector<std::pair<int32_t, int32_t>>& tradingPeriods(Kind kind) {
    static const std::vector<std::pair<int32_t, int32_t>> kExchange = {{930, 1130}, {1300, 1500}};
    // The interbank market's day: exchange rates move from the morning fixing
    // to late at night.
    static const std::vector<std::pair<int32_t, int32_t>> kForex = {{900, 2330}};
    static const std::vector<std::pair<int32_t, int32_t>> kHongKong = {{930, 1200}, {1300, 1600}};
    static const std::vector<std::pair<int32_t, int32_t>> kCommodity = {{900, 1015}, {1030, 1130}, {1330, 1500}};
    // The inter-bank bond market's day.
    static const std::vector<std::pair<int32_t, int32_t>> kInterbank = {{900, 1200}, {1330, 1630}};
    // Open-end funds have no session, so a caller must expect an empty list and not read a first
    // or last period without looking.
    static const std::vector<std::pair<int32_t, int32_t>> kNone;
    switch (kind) {
        case Kind::HKShare:
        case Kind::HKIndex:
            return kHongKong;
        case Kind::CommodityFuture:
            return kCommodity;
        case Kind::OpenFund:
            return kNone;
        case Kind::Forex:
            return kForex;
        case Kind::InterbankBond:
        case Kind::InterbankRepo:
            return kInterbank;
        default:
            return kExchange;
    }
}

namespace {

// One row of the fixed tables. The texts are literals, so the pointers stay valid; prices follow
// priceUnit, which makes the exchange rates ten-thousandths.
struct Named {
    const char* code;
    const char* name;
    const char* english;
    int64_t price;  // hundredths
};

// Values are points times 100, so 320000 is 3200.00. A code placed between the bounds of
// kSectorIndexRanges also joins the industry indices in makeSectors, and one listed in kCsiIndices
// leaves the Shanghai row.
const Named kIndices[] = {
    {"000001.SH", "上证指数", "SSE Composite", 320000},    {"000002.SH", "A股指数", "SSE A Share", 335000},
    {"000003.SH", "B股指数", "SSE B Share", 26000},        {"000009.SH", "上证380", "SSE 380", 520000},
    {"000010.SH", "上证180", "SSE 180", 860000},           {"000011.SH", "基金指数", "SSE Fund", 640000},
    {"000012.SH", "国债指数", "SSE Treasury", 20500},      {"000013.SH", "企债指数", "SSE Corporate Bond", 27000},
    {"000015.SH", "红利指数", "SSE Dividend", 310000},     {"000016.SH", "上证50", "SSE 50", 260000},
    {"000032.SH", "上证能源", "SSE Energy", 210000},       {"000033.SH", "上证材料", "SSE Materials", 260000},
    {"000034.SH", "上证工业", "SSE Industrials", 240000},  {"000035.SH", "上证可选", "SSE Discretionary", 560000},
    {"000036.SH", "上证消费", "SSE Staples", 1850000},     {"000037.SH", "上证医药", "SSE Health Care", 700000},
    {"000038.SH", "上证金融", "SSE Financials", 470000},   {"000039.SH", "上证信息", "SSE IT", 390000},
    {"000040.SH", "上证电信", "SSE Telecom", 190000},      {"000041.SH", "上证公用", "SSE Utilities", 270000},
    {"000300.SH", "沪深300", "CSI 300", 380000},           {"000688.SH", "科创50", "STAR 50", 95000},
    {"000852.SH", "中证1000", "CSI 1000", 600000},         {"000903.SH", "中证100", "CSI 100", 370000},
    {"000905.SH", "中证500", "CSI 500", 560000},           {"000906.SH", "中证800", "CSI 800", 410000},
    {"399001.SZ", "深证成指", "SZSE Component", 1000000},  {"399002.SZ", "深成指R", "SZSE Component R", 1250000},
    {"399003.SZ", "成份B指", "SZSE B Component", 620000},  {"399004.SZ", "深证100R", "SZSE 100 R", 560000},
    {"399005.SZ", "中小100", "SME 100", 620000},           {"399006.SZ", "创业板指", "ChiNext", 200000},
    {"399101.SZ", "中小综指", "SME Composite", 1100000},   {"399102.SZ", "创业板综", "ChiNext Composite", 260000},
    {"399106.SZ", "深证综指", "SZSE Composite", 190000},   {"399107.SZ", "深证A指", "SZSE A Share", 200000},
    {"399108.SZ", "深证B指", "SZSE B Share", 110000},      {"399303.SZ", "国证2000", "CNI 2000", 740000},
    {"399305.SZ", "深证基金", "SZSE Fund", 640000},        {"399330.SZ", "深证100", "SZSE 100", 460000},
    {"399613.SZ", "深证能源", "SZSE Energy", 210000},      {"399614.SZ", "深证材料", "SZSE Materials", 250000},
    {"399615.SZ", "深证工业", "SZSE Industrials", 280000}, {"399616.SZ", "深证可选", "SZSE Discretionary", 520000},
    {"399617.SZ", "深证消费", "SZSE Staples", 1430000},    {"399618.SZ", "深证医药", "SZSE Health Care", 820000},
    {"399619.SZ", "深证金融", "SZSE Financials", 330000},  {"399620.SZ", "深证信息", "SZSE IT", 240000},
    {"399621.SZ", "深证电信", "SZSE Telecom", 140000},     {"399622.SZ", "深证公用", "SZSE Utilities", 250000},
    {"399673.SZ", "创业板50", "ChiNext 50", 210000},
};
// The industry indices, by their first code of each exchange's ten.
constexpr const char* kSectorIndexRanges[][2] = {{"000032.SH", "000041.SH"}, {"399613.SZ", "399622.SZ"}};
// These carry the suffix "SH" like Shanghai's own indices, so the suffix can't tell them apart and
// they have to be listed. Each must also be a row of kIndices to appear in a sector.
constexpr const char* kCsiIndices[] = {"000300.SH", "000852.SH", "000903.SH", "000905.SH", "000906.SH"};

// These rows go in before anything is drawn. Their numbers and names are reserved, so no drawn
// share repeats them; "兴业银行", for one, could also come out of the word lists. Each row spends one
// draw on its float, so a new row shifts all that follows.
const Named kKnownShares[] = {
    {"600000.SH", "浦发银行", "SPD Bank", 1000},
    {"600028.SH", "中国石化", "Sinopec", 620},
    {"600030.SH", "中信证券", "CITIC Securities", 2600},
    {"600036.SH", "招商银行", "China Merchants Bank", 3300},
    {"600276.SH", "恒瑞医药", "Hengrui Medicine", 4600},
    {"600519.SH", "贵州茅台", "Kweichow Moutai", 170000},
    {"600887.SH", "伊利股份", "Yili", 2800},
    {"600900.SH", "长江电力", "Yangtze Power", 2900},
    {"601012.SH", "隆基绿能", "LONGi", 1900},
    {"601166.SH", "兴业银行", "Industrial Bank", 2100},
    {"601288.SH", "农业银行", "Agricultural Bank", 520},
    {"601318.SH", "中国平安", "Ping An Insurance", 4800},
    {"601398.SH", "工商银行", "ICBC", 700},
    {"601857.SH", "中国石油", "PetroChina", 850},
    {"601939.SH", "建设银行", "CCB", 850},
    {"601988.SH", "中国银行", "Bank of China", 530},
    {"688111.SH", "金山办公", "Kingsoft Office", 29000},
    {"688981.SH", "中芯国际", "SMIC", 8800},
    {"000001.SZ", "平安银行", "Ping An Bank", 1100},
    {"000002.SZ", "万科A", "China Vanke", 900},
    {"000333.SZ", "美的集团", "Midea", 7200},
    {"000651.SZ", "格力电器", "Gree", 4100},
    {"000725.SZ", "京东方A", "BOE", 420},
    {"000858.SZ", "五粮液", "Wuliangye", 14000},
    {"002415.SZ", "海康威视", "Hikvision", 2900},
    {"002475.SZ", "立讯精密", "Luxshare", 3900},
    {"002594.SZ", "比亚迪", "BYD", 26000},
    {"300015.SZ", "爱尔眼科", "Aier Eye", 1300},
    {"300059.SZ", "东方财富", "East Money", 2300},
    {"300750.SZ", "宁德时代", "CATL", 19000},
};

// Codes have four digits here, not six. The main board is set for all rows at first; makeUniverse
// then moves some of them to other boards by their codes.
const Named kKnownHongKong[] = {
    {"0001.HK", "长和", "CK Hutchison", 4200},
    {"0002.HK", "中电控股", "CLP", 6500},
    {"0003.HK", "香港中华煤气", "HK and China Gas", 650},
    {"0005.HK", "汇丰控股", "HSBC", 8500},
    {"0006.HK", "电能实业", "Power Assets", 4700},
    {"0011.HK", "恒生银行", "Hang Seng Bank", 10500},
    {"0012.HK", "恒基地产", "Henderson Land", 2500},
    {"0016.HK", "新鸿基地产", "SHK Properties", 8000},
    {"0027.HK", "银河娱乐", "Galaxy Entertainment", 3600},
    {"0388.HK", "香港交易所", "HKEX", 34000},
    {"0700.HK", "腾讯控股", "Tencent", 42000},
    {"0883.HK", "中国海洋石油", "CNOOC", 1900},
    {"0939.HK", "建设银行", "CCB", 620},
    {"0941.HK", "中国移动", "China Mobile", 7800},
    {"1299.HK", "友邦保险", "AIA", 6000},
    {"1398.HK", "工商银行", "ICBC", 520},
    {"1810.HK", "小米集团-W", "Xiaomi", 4200},
    {"2318.HK", "中国平安", "Ping An", 5000},
    {"3690.HK", "美团-W", "Meituan", 13000},
    {"3988.HK", "中国银行", "Bank of China", 420},
};
// The dollar's main exchange rates and its index, in ten-thousandths (see
// priceUnit): the euro, the pound and the Australian dollar in dollars, the
// others per dollar, as the cross-rate table (etc/HQ/FXC.xml) reads them.
const Named kExchangeRates[] = {
    {"USDCNY.FX", "美元人民币", "USD/CNY", 71850},       {"EURUSD.FX", "欧元美元", "EUR/USD", 10860},
    {"USDJPY.FX", "美元日元", "USD/JPY", 1496500},       {"GBPUSD.FX", "英镑美元", "GBP/USD", 12690},
    {"USDHKD.FX", "美元港元", "USD/HKD", 78120},         {"AUDUSD.FX", "澳元美元", "AUD/USD", 6570},
    {"USDCAD.FX", "美元加元", "USD/CAD", 13640},         {"USDCHF.FX", "美元瑞郎", "USD/CHF", 8830},
    {"USDX.FX", "美元指数", "US Dollar Index", 1038000},
};

// The letters in these codes give split a number of -1, so only the suffix or the kind set by
// makeUniverse identifies them.
const Named kHongKongIndices[] = {
    {"HSI.HI", "恒生指数", "Hang Seng Index", 2000000},
    {"HSCEI.HI", "国企指数", "HS China Enterprises", 700000},
    {"HSCCI.HI", "红筹指数", "HS China Affiliated", 380000},
    {"HSTECH.HI", "恒生科技指数", "Hang Seng TECH", 450000},
    // The premium of the A shares over the H shares of the dual-listed
    // companies, the base 100 (the K-line's AH premium pane reads it).
    {"HSAHP.HI", "恒生AH股溢价指数", "HS AH Premium", 13500},
};

struct Word {
    const char* chinese;
    const char* english;
};

// Each Chinese word is two characters, six bytes in UTF-8. The code that shortens issuers' names
// and the one that renames H shares cut at byte positions and depend on this; a longer or shorter
// word would be cut in the wrong place.
const Word kFirst[] = {
    {"华夏", "Huaxia"},    {"东方", "Dongfang"}, {"长江", "Changjiang"}, {"中信", "Zhongxin"},
    {"金山", "Jinshan"},   {"天和", "Tianhe"},   {"新元", "Xinyuan"},    {"远航", "Yuanhang"},
    {"恒通", "Hengtong"},  {"国泰", "Guotai"},   {"宏达", "Hongda"},     {"瑞丰", "Ruifeng"},
    {"安信", "Anxin"},     {"海诚", "Haicheng"}, {"鼎盛", "Dingsheng"},  {"嘉禾", "Jiahe"},
    {"永安", "Yongan"},    {"正泰", "Zhengtai"}, {"光明", "Guangming"},  {"明德", "Mingde"},
    {"博远", "Boyuan"},    {"信达", "Xinda"},    {"汇通", "Huitong"},    {"力源", "Liyuan"},
    {"万丰", "Wanfeng"},   {"华联", "Hualian"},  {"天润", "Tianrun"},    {"中鼎", "Zhongding"},
    {"北辰", "Beichen"},   {"南方", "Nanfang"},  {"西部", "Xibu"},       {"海峡", "Haixia"},
    {"黄河", "Huanghe"},   {"泰山", "Taishan"},  {"昆仑", "Kunlun"},     {"长城", "Changcheng"},
    {"神州", "Shenzhou"},  {"华光", "Huaguang"}, {"联创", "Lianchuang"}, {"新华", "Xinhua"},
    {"亚太", "Yatai"},     {"凯盛", "Kaisheng"}, {"盛达", "Shengda"},    {"金鹰", "Jinying"},
    {"银河", "Yinhe"},     {"星辰", "Xingchen"}, {"宝利", "Baoli"},      {"通达", "Tongda"},
    {"恒瑞", "Hengrui"},   {"润丰", "Runfeng"},  {"和顺", "Heshun"},     {"富华", "Fuhua"},
    {"祥云", "Xiangyun"},  {"鸿基", "Hongji"},   {"中孚", "Zhongfu"},    {"金龙", "Jinlong"},
    {"国联", "Guolian"},   {"华宇", "Huayu"},    {"双星", "Shuangxing"}, {"三元", "Sanyuan"},
    {"天成", "Tiancheng"}, {"汉唐", "Hantang"},  {"丰源", "Fengyuan"},   {"德润", "Derun"},
    {"中原", "Zhongyuan"}, {"江南", "Jiangnan"}, {"湖光", "Huguang"},    {"巨力", "Juli"},
    {"同方", "Tongfang"},  {"兴业", "Xingye"},   {"春晖", "Chunhui"},    {"顺发", "Shunfa"},
    {"华安", "Huaan"},     {"康达", "Kangda"},   {"鑫源", "Xinyuan"},    {"卓越", "Zhuoyue"},
    {"创新", "Chuangxin"}, {"精工", "Jinggong"}, {"天地", "Tiandi"},     {"华润", "Huarun"},
};

// With the 80 first words these 50 make 4000 share names, against at most 3740 shares drawn. Even
// after the names of the well-known shares are passed over, the numbered names of a second round
// aren't needed; shorter lists or larger draws would bring them in.
const Word kSecond[] = {
    {"银行", "Bank"},          {"科技", "Technology"},      {"电子", "Electronics"},  {"医药", "Pharmaceutical"},
    {"能源", "Energy"},        {"汽车", "Automobile"},      {"钢铁", "Steel"},        {"地产", "Property"},
    {"食品", "Foods"},         {"化工", "Chemical"},        {"材料", "Materials"},    {"传媒", "Media"},
    {"证券", "Securities"},    {"电力", "Power"},           {"机械", "Machinery"},    {"通信", "Telecom"},
    {"环保", "Environmental"}, {"物流", "Logistics"},       {"农业", "Agriculture"},  {"软件", "Software"},
    {"股份", "Holdings"},      {"实业", "Industrial"},      {"控股", "Group"},        {"集团", "Corporation"},
    {"智能", "Intelligent"},   {"新材", "New Materials"},   {"生物", "Biotech"},      {"制药", "Pharma"},
    {"电气", "Electric"},      {"光电", "Optoelectronics"}, {"信息", "Information"},  {"网络", "Network"},
    {"装备", "Equipment"},     {"重工", "Heavy Industry"},  {"建设", "Construction"}, {"水务", "Water"},
    {"燃气", "Gas"},           {"航空", "Aviation"},        {"航运", "Shipping"},     {"港口", "Port"},
    {"酒业", "Spirits"},       {"乳业", "Dairy"},           {"纺织", "Textile"},      {"家居", "Home"},
    {"电器", "Appliances"},    {"矿业", "Mining"},          {"有色", "Nonferrous"},   {"煤业", "Coal"},
    {"石化", "Petrochemical"}, {"保险", "Insurance"},
};

// Hong Kong companies' names end otherwise.
const Word kHongKongSecond[] = {
    {"控股", "Holdings"},       {"集团", "Group"},      {"国际", "International"}, {"实业", "Industries"},
    {"地产", "Properties"},     {"科技", "Technology"}, {"能源", "Energy"},        {"医药", "Pharmaceutical"},
    {"发展", "Development"},    {"置业", "Land"},       {"电讯", "Telecom"},       {"资源", "Resources"},
    {"基建", "Infrastructure"}, {"金融", "Financial"},  {"环球", "Global"},        {"零售", "Retail"},
};

// A fund company and the themes of its funds.
const Word kFundCompanies[] = {
    {"华夏", "ChinaAMC"}, {"易方达", "E Fund"},          {"南方", "Southern"}, {"博时", "Bosera"}, {"嘉实", "Harvest"},
    {"广发", "GF"},       {"汇添富", "China Universal"}, {"富国", "Fullgoal"}, {"招商", "CMF"},    {"国泰", "Guotai"},
    {"华安", "Huaan"},    {"工银", "ICBC CS"},           {"鹏华", "Penghua"},  {"银华", "Yinhua"}, {"天弘", "Tianhong"},
};
// Twenty themes are few for the funds drawn, so names run into each other often. Fewer words here
// mean more funds dropped as duplicates and so a shorter list.
const Word kFundThemes[] = {
    {"上证50", "SSE 50"},  {"沪深300", "CSI 300"}, {"中证500", "CSI 500"}, {"创业板", "ChiNext"},
    {"科创50", "STAR 50"}, {"证券", "Securities"}, {"医药", "Healthcare"}, {"消费", "Consumer"},
    {"红利", "Dividend"},  {"黄金", "Gold"},       {"芯片", "Chips"},      {"新能源", "New Energy"},
    {"军工", "Defence"},   {"银行", "Banks"},      {"传媒", "Media"},      {"半导体", "Semiconductor"},
    {"煤炭", "Coal"},      {"有色", "Metals"},     {"5G", "5G"},           {"恒生", "Hang Seng"},
};
const Word kOpenFundStyles[] = {
    {"混合", "Mixed"},     {"成长", "Growth"}, {"价值", "Value"},  {"债券A", "Bond A"},
    {"纯债", "Pure Bond"}, {"精选", "Select"}, {"稳健", "Stable"}, {"优势", "Advantage"},
};

// A futures product: code stem, name and price in hundredths.
struct Product {
    // A contract's code is the stem, the digits of year and month, a point and the suffix; "00" in
    // place of the month marks the main contract.
    const char* stem;
    const char* name;
    const char* english;
    const char* suffix;
    int64_t price;
};
const Product kIndexFutures[] = {
    {"IF", "沪深300期指", "CSI 300 Index Futures", "CFE", 380000},
    {"IH", "上证50期指", "SSE 50 Index Futures", "CFE", 260000},
    {"IC", "中证500期指", "CSI 500 Index Futures", "CFE", 560000},
    {"IM", "中证1000期指", "CSI 1000 Index Futures", "CFE", 600000},
};
// Prices are hundredths whatever the product's usual unit: 7800000 is 78000.00 and 60000 is
// 600.00.
const Product kCommodityFutures[] = {
    {"CU", "沪铜", "Copper", "SHF", 7800000},     {"AL", "沪铝", "Aluminium", "SHF", 2000000},
    {"ZN", "沪锌", "Zinc", "SHF", 2400000},       {"AU", "沪金", "Gold", "SHF", 60000},
    {"AG", "沪银", "Silver", "SHF", 750000},      {"RB", "螺纹钢", "Rebar", "SHF", 350000},
    {"RU", "橡胶", "Rubber", "SHF", 1500000},     {"FU", "燃油", "Fuel Oil", "SHF", 300000},
    {"M", "豆粕", "Soybean Meal", "DCE", 300000}, {"Y", "豆油", "Soybean Oil", "DCE", 800000},
    {"C", "玉米", "Corn", "DCE", 230000},         {"A", "豆一", "Soybean No.1", "DCE", 420000},
    {"P", "棕榈油", "Palm Oil", "DCE", 750000},   {"I", "铁矿石", "Iron Ore", "DCE", 80000},
    {"SR", "白糖", "Sugar", "CZC", 600000},       {"CF", "棉花", "Cotton", "CZC", 1500000},
    {"TA", "PTA", "PTA", "CZC", 560000},          {"OI", "菜油", "Rapeseed Oil", "CZC", 900000},
    {"MA", "甲醇", "Methanol", "CZC", 250000},
};

struct Repo {
    const char* code;
    const char* name;
};
// The prefixes count: makeSectors finds the pledged repos by "204" in Shanghai and "1318" in
// Shenzhen, so a code outside them would be missing from the repo markets' rows.
const Repo kRepos[] = {
    {"204001.SH", "GC001"}, {"204002.SH", "GC002"}, {"204003.SH", "GC003"}, {"204004.SH", "GC004"},
    {"204007.SH", "GC007"}, {"204014.SH", "GC014"}, {"204028.SH", "GC028"}, {"204091.SH", "GC091"},
    {"204182.SH", "GC182"}, {"131810.SZ", "R-001"}, {"131811.SZ", "R-002"}, {"131800.SZ", "R-003"},
    {"131809.SZ", "R-004"}, {"131801.SZ", "R-007"}, {"131802.SZ", "R-014"}, {"131803.SZ", "R-028"},
    {"131805.SZ", "R-091"}, {"131806.SZ", "R-182"},
};

// Ranges of numbers and how many to draw from each.
struct Range {
    // Both ends belong to the range.
    int64_t first, last;
    // An upper limit: draw gives fewer when the range has fewer free numbers.
    size_t count;
};

// `count` distinct numbers of the range, drawn by the generator, ascending.
std::vector<int64_t> draw(Rng& rng, const Range& r, const std::set<int64_t>& taken = {}) {
    // Taken numbers are left out before the drawing, so the loop below needs no retries and its
    // number of draws is known beforehand.
    std::vector<int64_t> all;
    for (int64_t v = r.first; v <= r.last; ++v)
        if (!taken.count(v))
            all.push_back(v);
    const size_t n = std::min(r.count, all.size());
    // A shuffle stopped after n steps: step i swaps a number from position i or later into place
    // i, so no number comes twice. It takes n calls of the generator, which means that a changed
    // count also shifts every later draw.
    for (size_t i = 0; i < n; ++i)
        std::swap(all[i],
                  all[static_cast<size_t>(rng.between(static_cast<int64_t>(i), static_cast<int64_t>(all.size()) - 1))]);
    all.resize(n);
    // Sorting only orders the result and spends no draws. Callers create securities in ascending
    // order of number, and the names and prices they draw go to the codes in that order.
    std::sort(all.begin(), all.end());
    return all;
}

// Pads to six digits, so 1 with "SZ" is "000001.SZ". Equal lengths also make the order of the
// texts the order of the numbers, which the final sort and the index ranges use.
std::string code6(int64_t number, const char* suffix) {
    char text[24];
    std::snprintf(text, sizeof text, "%06lld.%s", static_cast<long long>(number), suffix);
    return text;
}

// Names made of two word lists, each pairing once, in an order the seed fixes.
class NameMaker {
public:
    // The array sizes are deduced from the word lists, so a longer list needs no other change
    // here. It does alter the number of pairs and with it the draws spent on the shuffle.
    template <size_t A, size_t B>
    NameMaker(Rng& rng, const Word (&first)[A], const Word (&second)[B]) {
        for (size_t a = 0; a < A; ++a)
            for (size_t b = 0; b < B; ++b)
                pairs_.push_back({std::string(first[a].chinese) + second[b].chinese,
                                  std::string(first[a].english) + " " + second[b].english});
        // A full shuffle from the end: place i - 1 gets one of the first i pairs. For 4000 pairs
        // this takes 3999 draws, all spent in the constructor, so creating a maker earlier or
        // later moves the other draws.
        for (size_t i = pairs_.size(); i > 1; --i)
            std::swap(pairs_[i - 1], pairs_[static_cast<size_t>(rng.between(0, static_cast<int64_t>(i) - 1))]);
    }
    // The next name not yet taken (wraps, adding a number, when all are).
    std::pair<std::string, std::string> next(std::set<std::string>& taken) {
        // Ends in every case: once the pairs are used up, each further round adds a higher number
        // and so makes new names.
        for (;;) {
            // The binding is to a copy, so the number appended below doesn't stay in the stored
            // pair.
            auto [chinese, english] = pairs_[next_ % pairs_.size()];
            // With 4000 pairs, calls 0 to 3999 are round 0 and leave names as they are; call 4000
            // starts round 1, where the number 2 is added.
            const size_t round = next_++ / pairs_.size();
            if (round > 0) {
                chinese += std::to_string(round + 1);
                english += " " + std::to_string(round + 1);
            }
            // Tests and reserves the name in one step. Only the Chinese name is compared, so
            // English names may repeat: "新元" and "鑫源" are both "Xinyuan".
            if (taken.insert(chinese).second)
                return {chinese, english};
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    // Counts all calls over all rounds, skipped names included; it is not reduced to the list's
    // size, as the round is worked out from it.
    size_t next_ = 0;
};

// A share's price in hundredths: mostly between 3 and 60 yuan, a few far above.
int64_t sharePrice(Rng& rng) {
    // A log-normal price around 12 yuan. With normal() bounded, the value lies between about 0.50
    // and 289 yuan before the clamp, which raises the low end to 1.50.
    const double yuan = std::exp(std::log(12.0) + 0.75 * rng.normal());
    return std::clamp<int64_t>(std::llround(yuan * 100), 150, 250000);
}

// Shares in free float: from 30 million to 10 billion, spread evenly on a log scale.
int64_t floatOf(Rng& rng) {
    // Equal steps of unit() multiply the float by equal factors, so 0.5 gives about 548 million
    // and not the middle of the range. Dividing by 100 before rounding and multiplying after keeps
    // whole hundreds.
    return std::llround(std::exp(std::log(3e7) + rng.unit() * std::log(10e9 / 3e7)) / 100) * 100;
}

// Contract months: this month, the next, and the two quarter months after.
std::vector<int32_t> indexFutureMonths(int32_t yyyymm) {
    // Works on months counted from zero, so that division and remainder carry the year: 202512
    // plus 1 gives 11 + 1 = 12, hence one more year and month 1, or 202601.
    auto add = [](int32_t ym, int months) {
        const int32_t m = ym % 100 - 1 + months;
        return (ym / 100 + m / 12) * 100 + m % 12 + 1;
    };
    std::vector<int32_t> out = {yyyymm, add(yyyymm, 1)};
    // The search starts two months ahead, so a quarter month already listed as this or the next
    // month isn't listed again. 202601 gives 202601, 202602, 202603 and 202606; 202602 gives
    // 202602, 202603, 202606 and 202609. There are four in any month, so the number of draws for
    // their prices stays the same.
    int32_t q = add(yyyymm, 2);
    while (out.size() < 4) {
        if ((q % 100) % 3 == 0)
            out.push_back(q);
        q = add(q, 1);
    }
    return out;
}

std::vector<int32_t> commodityMonths(int32_t yyyymm) {
    std::vector<int32_t> out;
    // Months one, three and five ahead, with the year carried as above: 202611 gives 202612,
    // 202702 and 202704. The current month is left out.
    for (int k : {1, 3, 5}) {
        const int32_t m = yyyymm % 100 - 1 + k;
        out.push_back((yyyymm / 100 + m / 12) * 100 + m % 12 + 1);
    }
    return out;
}

// Product i of a style has the code firstCode + i and the issuer at i. makeUniverse creates the
// products and makeSectors lists them, each working the codes out for itself, so both must keep to
// this rule.
struct WealthStyle {
    const char* name;
    int64_t firstCode;
    // Both loops over the products run to a fixed 6, so another number of issuers needs a change
    // in both.
    const char* issuers[6];
    const char* tail;
    const char* english;
};
struct WealthFamily {
    const char* name;
    std::vector<WealthStyle> styles;
};

// Codes 900001 and above: no open-end fund is drawn there.
const std::vector<WealthFamily>& wealthFamilies() {
    // First codes are ten apart within a family, which leaves room for the six products of a
    // style. All are above 900000, the bound by which isWealthProduct knows them.
    static const std::vector<WealthFamily> families = {
        {"券商集合理财类",
         {{"集合理财股票型", 900001, {"东岳", "华信", "中泰", "广源", "招远", "国鼎"}, "先锋集合", "Broker Equity"},
          {"集合理财债券型", 900011, {"东岳", "华信", "中泰", "广源", "招远", "国鼎"}, "稳盈集合", "Broker Bond"}}},
        {"阳光私募类",
         {{"阳光私募股票型", 910001, {"淡水", "重阳", "星石", "朱雀", "景林", "从容"}, "精选", "Sunshine Equity"},
          {"阳光私募混合型", 910011, {"淡水", "重阳", "星石", "朱雀", "景林", "从容"}, "平衡", "Sunshine Mixed"}}},
        {"信托产品类",
         {{"证券投资信托", 920001, {"华宸", "中融", "平安", "外贸", "新华", "北国"}, "证券信托", "Securities Trust"},
          {"集合资金信托", 920011, {"华宸", "中融", "平安", "外贸", "新华", "北国"}, "集合信托", "Collective Trust"}}},
    };
    return families;
}

// The kind has to be tested too, since B shares such as "900901.SH" have numbers above the bound
// as well.
bool isWealthProduct(const Security& s) { return kindOf(s) == Kind::OpenFund && split(s.code).first >= 900000; }

// The index flag follows from the kind, so the two can't disagree. The stock type is left empty,
// which makes stockTypeOf derive it; callers that need another one set it afterwards.
Security make(std::string code, std::string name, std::string english, Kind kind, int64_t price,
              Board board = Board::None, int64_t floatShares = 0) {
    Security s;
    s.code = std::move(code);
    s.name = std::move(name);
    s.english = std::move(english);
    s.index = kind == Kind::Index || kind == Kind::HKIndex;
    s.basePrice = price;
    s.kind = kind;
    s.board = board;
    s.floatShares = floatShares;
    return s;
}

// Meant for A shares only: whatever else is passed in gets a main board. "688111.SH" is Star,
// "002415.SZ" is Sme, "300750.SZ" is ChiNext and "000001.SZ" is ShenzhenMain.
Board boardOf(const std::string& code) {
    const auto [v, suffix] = split(code);
    if (suffix == "SH")
        return in(v, 688000, 689999) ? Board::Star : Board::ShanghaiMain;
    if (in(v, 2000, 4999))
        return Board::Sme;
    if (in(v, 300000, 309999))
        return Board::ChiNext;
    return Board::ShenzhenMain;
}

}  // namespace

// Returns the indices first and then everything else, each part in ascending order of code. The
// month affects only the futures contracts: their number is the same in every month, so the draws
// for all the rest don't move.
std::vector<Security> makeUniverse(uint64_t seed, int32_t yyyymm) {
    // A month that can't be one, such as 0 or 202613, is replaced by a fixed one, so the
    // arithmetic on contract months starts from a valid value.
    if (yyyymm < 190001 || yyyymm % 100 < 1 || yyyymm % 100 > 12)
        yyyymm = 202601;
    Rng rng(seed);
    std::vector<Security> indices, others;
    std::set<std::string> names;  // Chinese names taken, for unique short names
    for (const auto& n : kIndices)
        indices.push_back(make(n.code, n.name, n.english, Kind::Index, n.price));
    for (const auto& n : kHongKongIndices)
        indices.push_back(make(n.code, n.name, n.english, Kind::HKIndex, n.price));

    // A shares: the well-known ones, then every board drawn from its range.
    std::set<int64_t> takenSh, takenSz;
    // Goes first so that the numbers and names are reserved by the time the boards are drawn. The
    // two exchanges need separate sets, since the same number may exist on both.
    for (const auto& n : kKnownShares) {
        others.push_back(make(n.code, n.name, n.english, Kind::Share, n.price, boardOf(n.code), floatOf(rng)));
        names.insert(n.name);
        (split(n.code).second == "SH" ? takenSh : takenSz).insert(split(n.code).first);
    }
    // Made after the well-known shares; names reserved by them are passed over in next().
    NameMaker shareNames(rng, kFirst, kSecond);
    // Limits and counts of the five boards. boardOf works out the board again from the number, so
    // a range here must lie within the one it tests.
    const struct {
        Range range;
        const char* suffix;
    } boards[] = {
        {{600001, 605999, 1380}, "SH"}, {{688001, 689009, 440}, "SH"}, {{1, 1999, 560}, "SZ"},
        {{2001, 2999, 680}, "SZ"},      {{300001, 301999, 680}, "SZ"},
    };
    std::vector<size_t> shares;  // indexes into `others`
    for (const auto& b : boards)
        for (int64_t number : draw(rng, b.range, b.suffix[1] == 'H' ? takenSh : takenSz)) {
            // next() has entered the name in the set already, so nothing more has to be inserted
            // for this share.
            auto [name, english] = shareNames.next(names);
            const std::string code = code6(number, b.suffix);
            others.push_back(make(code, name, english, Kind::Share, sharePrice(rng), boardOf(code), floatOf(rng)));
        }
    // At this point `others` holds nothing but A shares. Taken later, the list would let bonds and
    // warrants be issued by funds or B shares. Positions are kept and not pointers because the
    // vector still grows.
    for (size_t i = 0; i < others.size(); ++i)
        shares.push_back(i);

    // B shares: their own names ("...B股" in Shanghai, "...B" in Shenzhen).
    for (const auto& [range, suffix] : {std::pair{Range{900901, 900999, 45}, "SH"}, {Range{200002, 200999, 45}, "SZ"}})
        for (int64_t number : draw(rng, range)) {
            const Word& w = kFirst[static_cast<size_t>(rng.between(0, std::size(kFirst) - 1))];
            std::string name = std::string(w.chinese) + (suffix[1] == 'H' ? "B股" : "B");
            // A B share isn't dropped when its name is taken: the last two digits of its number go
            // in, so that "900945" with the word "华夏" would become "华夏45B".
            if (!names.insert(name).second)
                name = std::string(w.chinese) + std::to_string(number % 100) + "B";
            names.insert(name);
            // In hundredths, so Shanghai's run from 0.20 to 1.50 and Shenzhen's from 1.50 to
            // 12.00.
            others.push_back(make(code6(number, suffix), name, std::string(w.english) + " B", Kind::BShare,
                                  suffix[1] == 'H' ? rng.between(20, 150) : rng.between(150, 1200)));
        }

    // Exchange-traded funds: ETFs (even codes in Shanghai: an odd one is an
    // ETF's value), LOFs, closed-end and structured funds.
    auto fundName = [&](const Word& company, const Word& theme, const char* tail) {
        // Tries the short form first, theme and tail, then the one with the company in front. When
        // both are taken the pair comes back empty and the caller drops the fund, so the list can
        // hold fewer funds than were drawn.
        std::string name = std::string(theme.chinese) + tail;
        if (!names.insert(name).second) {
            name = std::string(company.chinese) + theme.chinese + tail;
            if (!names.insert(name).second)
                return std::pair<std::string, std::string>{};
        }
        return std::pair<std::string, std::string>{name,
                                                   std::string(company.english) + " " + theme.english + " " + tail};
    };
    // Log-normal around 1.00, held between 0.40 and 9.00. Both limits do act: without them the
    // values could run from about 0.08 to 12.7.
    auto fundPrice = [&] { return std::clamp<int64_t>(std::llround(100 * std::exp(0.6 * rng.normal())), 40, 900); };
    const struct {
        Range range;
        const char* suffix;
        const char* tail;
    } funds[] = {
        {{5, 499, 110}, "SH", "ETF"},  // 510010 to 510998 (doubled below)
        {{159001, 159999, 110}, "SZ", "ETF"},
        {{160001, 169999, 140}, "SZ", "LOF"},
    };
    for (const auto& f : funds)
        for (int64_t number : draw(rng, f.range)) {
            // Doubling makes Shanghai's codes even: 5 gives 510010 and 499 gives 510998.
            // Shenzhen's numbers are used as drawn.
            const int64_t code = f.suffix[1] == 'H' ? 510000 + number * 2 : number;
            if (code > 510998)
                continue;
            // Company and theme are drawn before the name is checked, so a dropped fund has still
            // spent those two draws, but none for a price.
            const Word& company = kFundCompanies[static_cast<size_t>(rng.between(0, std::size(kFundCompanies) - 1))];
            const Word& theme = kFundThemes[static_cast<size_t>(rng.between(0, std::size(kFundThemes) - 1))];
            auto [name, english] = fundName(company, theme, f.tail);
            if (name.empty())
                continue;
            others.push_back(make(code6(code, f.suffix), name, english, Kind::Fund, fundPrice()));
        }
    for (const auto& [range, suffix] : {std::pair{Range{500001, 500099, 20}, "SH"}, {Range{184600, 184799, 20}, "SZ"}})
        for (int64_t number : draw(rng, range)) {
            const Word& w = kFirst[static_cast<size_t>(rng.between(0, std::size(kFirst) - 1))];
            std::string name = std::string("基金") + w.chinese;
            // Both exchanges draw from the same words, so a word used in Shanghai drops its
            // Shenzhen namesake.
            if (!names.insert(name).second)
                continue;
            others.push_back(
                make(code6(number, suffix), name, std::string(w.english) + " Fund", Kind::Fund, fundPrice()));
        }
    // Structured funds in pairs: the A share on an odd code, the B after it.
    for (int64_t number : draw(rng, {0, 498, 20})) {
        // Drawn once outside the inner loop, so both parts of a pair follow the same theme.
        const Word& theme = kFundThemes[static_cast<size_t>(rng.between(0, std::size(kFundThemes) - 1))];
        for (const char* part : {"A", "B"}) {
            // Number 0 gives 150001 for A and 150002 for B, number 498 gives 150997 and 150998;
            // all lie in the range that kindOf and the structured-fund sector expect.
            const int64_t code = 150001 + number * 2 + (part[0] == 'B');
            std::string name = std::string(theme.chinese) + "分级" + part;
            // Both parts must exist, so a taken name is replaced and not dropped: 150021 would
            // become the theme followed by "21A".
            if (!names.insert(name).second)
                name = std::string(theme.chinese) + std::to_string(code % 1000) + part;
            names.insert(name);
            others.push_back(make(code6(code, "SZ"), name, std::string(theme.english) + " Structured " + part,
                                  Kind::Fund, fundPrice()));
        }
    }
    // Open-end funds: a net value with four decimals, quoted once a day.
    std::set<std::string> fundCodes;
    // Stays below 900000, where the wealth products begin. The numbers overlap those of Shenzhen
    // shares, and only the suffix "OF" keeps the codes apart.
    for (int64_t number : draw(rng, {1, 19999, 150})) {
        const Word& company = kFundCompanies[static_cast<size_t>(rng.between(0, std::size(kFundCompanies) - 1))];
        const Word& style = kOpenFundStyles[static_cast<size_t>(rng.between(0, std::size(kOpenFundStyles) - 1))];
        const Word& theme = kFundThemes[static_cast<size_t>(rng.between(0, std::size(kFundThemes) - 1))];
        std::string name = std::string(company.chinese) + theme.chinese + style.chinese;
        if (!names.insert(name).second)
            continue;
        // Also held in hundredths, from 0.80 to 4.20, since priceUnit makes no exception for
        // funds.
        others.push_back(make(code6(number, "OF"), name,
                              std::string(company.english) + " " + theme.english + " " + style.english, Kind::OpenFund,
                              rng.between(80, 420)));
    }

    // Bonds: government bonds of both exchanges, corporate bonds named after
    // their issuers, convertibles of listed shares, and the repos.
    int serial = 0;
    for (int64_t number : draw(rng, {19500, 19799, 60})) {
        // The year changes fastest: serial 0 gives year 18 issue 1, serial 7 gives year 25 issue
        // 1, and serial 8 is year 18 again with issue 2.
        const int year = 18 + serial % 8, issue = 1 + serial / 8 % 28;
        ++serial;
        char name[32];
        std::snprintf(name, sizeof name, "%02d国债%02d", year, issue);
        if (!names.insert(name).second)
            continue;
        // Around the face value of 100: from 98.00 to 104.00.
        others.push_back(make(code6(number, "SH"), name,
                              "Treasury " + std::to_string(year) + "-" + std::to_string(issue), Kind::Bond,
                              rng.between(9800, 10400)));
    }
    for (int64_t number : draw(rng, {101800, 102999, 30})) {
        // The serial runs on from the Shanghai bonds. After their 60 the first one here has 18 +
        // 60 % 8 = 22 and 1 + 7 = 8, which makes "国债2208".
        const int year = 18 + serial % 8, issue = 1 + serial / 8 % 28;
        ++serial;
        char name[32];
        std::snprintf(name, sizeof name, "国债%02d%02d", year, issue);
        if (!names.insert(name).second)
            continue;
        others.push_back(make(code6(number, "SZ"), name,
                              "Treasury " + std::to_string(year) + "-" + std::to_string(issue) + " SZ", Kind::Bond,
                              rng.between(9800, 10400)));
    }
    // The issuers: a share of the exchange drawn at random.
    auto issuer = [&](Board board) -> const Security* {
        // Draws until a share of the right board turns up, so the number of draws varies with luck
        // and with the mix of boards. After 1000 misses it gives up with null, which callers must
        // test. The pointer goes into `others` and is invalid once something is added there, so
        // each bond or warrant asks for its own.
        for (int tries = 0; tries < 1000; ++tries) {
            const Security& s =
                others[shares[static_cast<size_t>(rng.between(0, static_cast<int64_t>(shares.size()) - 1))]];
            // A request for Shenzhen's main board also takes Sme and ChiNext shares; a request for
            // Shanghai's doesn't take Star shares.
            if (s.board == board ||
                (board == Board::ShenzhenMain && (s.board == Board::Sme || s.board == Board::ChiNext)))
                return &s;
        }
        return nullptr;
    };
    // An issuer's short name: its first and third characters ("华夏银行":
    // "华银"), as bond and warrant names shorten a company's.
    auto firstTwo = [](const std::string& name) {
        // Counts bytes, three to a Chinese character: bytes 0 to 2 are the first and 6 to 8 the
        // third. "五粮液" has just nine bytes and gives "五液"; "万科A" has seven and gives its first
        // six, "万科".
        return name.size() >= 9 ? name.substr(0, 3) + name.substr(6, 3)
                                : name.substr(0, std::min<size_t>(name.size(), 6));
    };
    // The numbers must suit the readers of codes: the corporate bonds lie where stockTypeOf
    // answers "Q", and the convertibles where kindOf would find a convertible by the code alone.
    const struct {
        Range range;
        const char* suffix;
        Kind kind;
        Board issuers;
    } bonds[] = {
        {{122001, 122999, 80}, "SH", Kind::Bond, Board::ShanghaiMain},
        {{112001, 112999, 60}, "SZ", Kind::Bond, Board::ShenzhenMain},
        {{110030, 110099, 35}, "SH", Kind::Convertible, Board::ShanghaiMain},
        {{113001, 113699, 45}, "SH", Kind::Convertible, Board::ShanghaiMain},
        {{123001, 123199, 40}, "SZ", Kind::Convertible, Board::ShenzhenMain},
        {{127001, 128149, 40}, "SZ", Kind::Convertible, Board::ShenzhenMain},
    };
    for (const auto& b : bonds)
        for (int64_t number : draw(rng, b.range)) {
            const Security* from = issuer(b.issuers);
            if (!from)
                continue;
            std::string name;
            if (b.kind == Kind::Convertible) {
                // There is no number in the name, so an issuer gets one convertible, and a second
                // one with the same short name is dropped below.
                name = firstTwo(from->name) + "转债";
            } else {
                char tail[16];
                std::snprintf(tail, sizeof tail, "%02d", static_cast<int>(1 + number % 5));
                // For 122001 and "华夏银行" the year is 18 + 1 = 19 and the issue 1 + 1 = 2, which
                // makes "19华银02".
                name = std::to_string(18 + number % 8) + firstTwo(from->name) + tail;
            }
            if (!names.insert(name).second)
                continue;
            // Convertibles spread log-normally around 120.00 and are raised to at least 90.00;
            // corporate bonds lie evenly between 96.00 and 106.00.
            const int64_t price =
                b.kind == Kind::Convertible
                    ? std::clamp<int64_t>(std::llround(12000 * std::exp(0.18 * rng.normal())), 9000, 40000)
                    : rng.between(9600, 10600);
            others.push_back(make(code6(number, b.suffix), name,
                                  from->english + (b.kind == Kind::Convertible ? " Convertible" : " Bond"), b.kind,
                                  price));
        }
    for (const auto& r : kRepos) {
        // The fixed codes need no draw; only the rate does, 1.40 to 3.20 percent in hundredths.
        names.insert(r.name);
        others.push_back(make(r.code, r.name, std::string("Repo ") + r.name, Kind::Repo, rng.between(140, 320)));
    }

    // Warrants on listed shares: calls and puts.
    for (const auto& [range, suffix] : {std::pair{Range{580001, 580999, 30}, "SH"}, {Range{30001, 39999, 30}, "SZ"}})
        for (int64_t number : draw(rng, range)) {
            const Security* from = issuer(suffix[1] == 'H' ? Board::ShanghaiMain : Board::ShenzhenMain);
            if (!from)
                continue;
            // Every third number is a put. With the digit below, calls end in "CWB2" or "CWB3" and
            // puts in "P1", so one short name can carry three warrants at most; further ones are
            // dropped.
            const bool call = number % 3 != 0;
            const std::string name = firstTwo(from->name) + (call ? "CWB" : "P") + std::to_string(1 + number % 3);
            if (!names.insert(name).second)
                continue;
            others.push_back(make(code6(number, suffix), name, from->english + (call ? " Call" : " Put"), Kind::Warrant,
                                  rng.between(40, 600)));
        }

    // Futures: every product's contracts and its main contract ("...00").
    for (const Product& p : kIndexFutures) {
        // The main contract has the product's price itself, and the monthly ones lie within two
        // percent of it. Names of futures aren't entered in the set.
        const std::string stem = p.stem;
        others.push_back(make(stem + "00." + p.suffix, std::string(p.name) + "主力", std::string(p.english) + " Main",
                              Kind::IndexFuture, p.price));
        for (int32_t month : indexFutureMonths(yyyymm)) {
            // 202601 becomes "2601", so the code is "IF2601.CFE".
            const std::string ym = std::to_string(month % 10000);
            others.push_back(make(stem + ym + "." + p.suffix, std::string(p.name) + ym,
                                  std::string(p.english) + " " + ym, Kind::IndexFuture,
                                  p.price * rng.between(98, 102) / 100));
        }
    }
    for (const Product& p : kCommodityFutures) {
        const std::string stem = p.stem;
        others.push_back(make(stem + "00." + p.suffix, std::string(p.name) + "主力", std::string(p.english) + " Main",
                              Kind::CommodityFuture, p.price));
        for (int32_t month : commodityMonths(yyyymm)) {
            // Zhengzhou writes a contract's year with one digit.
            const std::string ym = std::to_string(std::string_view(p.suffix) == "CZC" ? month % 1000 : month % 10000);
            // Commodity contracts may stray four percent from the main one, against two for the
            // index futures. The product is formed before the division, so nothing is lost to
            // rounding until the end.
            others.push_back(make(stem + ym + "." + p.suffix, std::string(p.name) + ym,
                                  std::string(p.english) + " " + ym, Kind::CommodityFuture,
                                  p.price * rng.between(96, 104) / 100));
        }
    }

    // Hong Kong: the well-known, then main-board companies, some of them
    // mainland companies (H shares) and their affiliates (red chips); codes
    // of four digits, as the market-data client writes them.
    std::set<int64_t> takenHk;
    // The numbers are reserved so that the draw below leaves them out.
    for (const auto& n : kKnownHongKong) {
        others.push_back(make(n.code, n.name, n.english, Kind::HKShare, n.price, Board::HKMain, floatOf(rng)));
        takenHk.insert(split(n.code).first);
    }
    // Needs the well-known shares in the list already, and runs before the drawn ones, which get
    // their boards when they are made.
    for (Security& s : others)
        if (s.code == "0939.HK" || s.code == "1398.HK" || s.code == "2318.HK" || s.code == "3988.HK")
            s.board = Board::HShare;
        else if (s.code == "0941.HK" || s.code == "0883.HK")
            s.board = Board::RedChip;
    NameMaker hongKongNames(rng, kFirst, kHongKongSecond);
    for (int64_t number : draw(rng, {1, 3999, 220}, takenHk)) {
        // The name returned stays reserved even when the H-share form replaces it below.
        auto [name, english] = hongKongNames.next(names);
        char code[16];
        // Four digits, so code6 won't do here: 5 becomes "0005.HK".
        std::snprintf(code, sizeof code, "%04lld.HK", static_cast<long long>(number));
        const int64_t draw3 = rng.between(0, 9);
        // Of ten values two make an H share, one a red chip and seven a plain main-board share. An
        // H share called "华夏控股" is then renamed "华夏股份": the first six bytes are the two characters
        // of the first word.
        const Board board = draw3 < 2 ? Board::HShare : draw3 < 3 ? Board::RedChip : Board::HKMain;
        // A mainland company's shares are "...股份" where the name is free.
        if (board == Board::HShare && names.insert(name.substr(0, 6) + "股份").second)
            name = name.substr(0, 6) + "股份";
        // Spreads more widely than the A shares: around 8.00, from about 0.11 to 557 before the
        // clamp.
        others.push_back(make(code, name, english, Kind::HKShare,
                              std::clamp<int64_t>(std::llround(800 * std::exp(1.0 * rng.normal())), 10, 60000), board,
                              floatOf(rng)));
    }

    // The exchange rates, last so that every draw above stays as it was.
    for (const auto& n : kExchangeRates) {
        // Fixed values with no draw, and prices in ten-thousandths, as priceUnit says for this
        // kind.
        names.insert(n.name);
        others.push_back(make(n.code, n.name, n.english, Kind::Forex, n.price));
    }

    // The inter-bank bonds (without a market in the bond service's answers,
    // ".IB" here) with their stock types: treasuries "Z", policy-bank bonds
    // "F", central-bank bills "P" (as the fee rows read them), short-term
    // notes "DQ", medium-term notes "T"; and the convertible the bond pages
    // open on. Last, after every draw.
    const struct {
        const char* code;
        const char* name;
        const char* english;
        const char* type;
        int64_t price;
    } interbank[] = {
        {"010107.IB", "01国债07", "Treasury 2001-07", "Z", 10215},
        {"080005.IB", "08国债05", "Treasury 2008-05", "Z", 10132},
        {"100015.IB", "10附息国债15", "Treasury 2010-15", "Z", 9978},
        {"040201.IB", "04进出01", "Export Bank 2004-01", "F", 10054},
        {"050220.IB", "05国开20", "Development Bank 2005-20", "F", 10087},
        {"070309.IB", "07农发09", "Agricultural Bank 2007-09", "F", 9996},
        {"120208.IB", "12国开08", "Development Bank 2012-08", "F", 10163},
        {"020005.IB", "02央票05", "Central Bank Bill 2002-05", "P", 9990},
        {"060001.IB", "06短融01", "Commercial Paper 2006-01", "DQ", 10001},
        {"101451.IB", "14中票01", "Medium-Term Note 2014-01", "T", 10108},
        // The bond-pricing pages' own: floating-rate, with options, references.
        {"060202.IB", "06国开02", "Development Bank 2006-02 Floating", "F", 10012},
        {"050228.IB", "05国开28", "Development Bank 2005-28 Floating", "F", 9985},
        {"061201.IB", "06进出12", "Export Bank 2006-12 Callable", "F", 10036},
        {"050602.IB", "05农发02", "Agricultural Bank 2005-02", "F", 10021},
        // The bond calculators' first bonds: fixed, floating and with an option.
        {"080025.IB", "08附息国债25", "Treasury 2008-25", "Z", 10243},
        {"050224.IB", "05国开24浮动", "Development Bank 2005-24 Floating", "F", 10005},
        {"080225.IB", "08国开25含权", "Development Bank 2008-25 Callable", "F", 10061},
    };
    // Each of these codes also has to stand in the fixed-rate or the floating-rate list of
    // makeSectors; a bond added only here would be missing from both.
    for (const auto& b : interbank) {
        names.insert(b.name);
        Security s = make(b.code, b.name, b.english, Kind::InterbankBond, b.price);
        // Needed because stockTypeOf has no case for this kind and would answer "A".
        s.stockType = b.type;
        others.push_back(std::move(s));
    }
    names.insert("岭泰转债");
    // The number lies outside the range 110030 to 110099 drawn above, so no drawn convertible can
    // have this code. makeSectors names the code too, to keep it out of the detachable ones.
    others.push_back(make("110003.SH", "岭泰转债", "Lingtai Convertible", Kind::Convertible, 13250));

    // The repo calculators' contracts beside the exchanges' pledged repos:
    // the inter-bank market's pledged (R, type "G") and outright (OR, "M")
    // repos, its lending (IBO, "CJ") and the Shanghai outright repos (RB),
    // rates in hundredths of a percent.
    const struct {
        const char* code;
        const char* name;
        Kind kind;
        int64_t rate;
    } repoContracts[] = {
        {"R001.IB", "R001", Kind::InterbankRepo, 182},     {"R007.IB", "R007", Kind::InterbankRepo, 215},
        {"R014.IB", "R014", Kind::InterbankRepo, 232},     {"R021.IB", "R021", Kind::InterbankRepo, 241},
        {"R1M.IB", "R1M", Kind::InterbankRepo, 256},       {"R3M.IB", "R3M", Kind::InterbankRepo, 279},
        {"OR001.IB", "OR001", Kind::InterbankRepo, 191},   {"OR007.IB", "OR007", Kind::InterbankRepo, 228},
        {"OR014.IB", "OR014", Kind::InterbankRepo, 246},   {"OR021.IB", "OR021", Kind::InterbankRepo, 255},
        {"OR1M.IB", "OR1M", Kind::InterbankRepo, 271},     {"202001.SH", "RB001", Kind::Repo, 205},
        {"202003.SH", "RB003", Kind::Repo, 219},           {"202007.SH", "RB007", Kind::Repo, 238},
        {"IBO001.IB", "IBO001", Kind::InterbankRepo, 176}, {"IBO007.IB", "IBO007", Kind::InterbankRepo, 209},
        {"IBO014.IB", "IBO014", Kind::InterbankRepo, 226}, {"IBO021.IB", "IBO021", Kind::InterbankRepo, 236},
        {"IBO1M.IB", "IBO1M", Kind::InterbankRepo, 251},   {"IBO2M.IB", "IBO2M", Kind::InterbankRepo, 262},
        {"IBO3M.IB", "IBO3M", Kind::InterbankRepo, 274},   {"IBO4M.IB", "IBO4M", Kind::InterbankRepo, 281},
        {"IBO6M.IB", "IBO6M", Kind::InterbankRepo, 293},   {"IBO9M.IB", "IBO9M", Kind::InterbankRepo, 305},
        {"IBO1Y.IB", "IBO1Y", Kind::InterbankRepo, 318},
    };
    for (const auto& r : repoContracts) {
        names.insert(r.name);
        Security s = make(r.code, r.name, std::string("Repo ") + r.name, r.kind, r.rate);
        // The prefix decides: "IBO001" gets "CJ", "OR001" gets "M" and "R001" gets "G". The
        // Shanghai contracts keep an empty type, and stockTypeOf finds "M" from their 202 numbers.
        if (r.kind == Kind::InterbankRepo)
            s.stockType = s.code.starts_with("IBO") ? "CJ" : s.code.starts_with("OR") ? "M" : "G";
        others.push_back(std::move(s));
    }

    // The wealth products the fund comparison's families list: broker
    // collective products, private sunshine funds and trust products, each
    // family in two styles of six, valued once a day as open-end funds are.
    for (const WealthFamily& family : wealthFamilies())
        for (const WealthStyle& style : family.styles)
            for (int i = 0; i < 6; ++i) {
                const int64_t number = style.firstCode + i;
                // An issuer, the style's tail and a number from 1, such as "东岳先锋集合1号".
                const std::string name = std::string(style.issuers[i]) + style.tail + std::to_string(i + 1) + "号";
                names.insert(name);
                // The value is worked out from the code and not drawn: 900001 * 37 leaves 37 when
                // divided by 90, so the product is worth 1.37. All values lie between 1.00 and
                // 1.89.
                others.push_back(make(code6(number, "OF"), name,
                                      std::string(style.english) + " " + std::to_string(i + 1), Kind::OpenFund,
                                      100 + (number * 37) % 90));
            }

    // Compares texts, so digits come before letters and a number shared by several markets is
    // ordered by suffix.
    auto byCode = [](const Security& x, const Security& y) { return x.code < y.code; };
    std::sort(indices.begin(), indices.end(), byCode);
    // Must wait until every security is added: the positions in `shares` refer to the unsorted
    // list and mean nothing afterwards.
    std::sort(others.begin(), others.end(), byCode);
    indices.insert(indices.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
    return indices;
}

// Rows come in the order of display, a parent before its children, and name their parent by id,
// with "0" for the top. A security may be listed in several rows. Codes within a row filled by a
// predicate keep the order of the universe.
std::vector<SectorRow> makeSectors(const std::vector<Security>& universe) {
    namespace t = sector_type;
    std::vector<SectorRow> rows;
    // Groups are numbered in thousands and their rows count on from there: 1000, 1001, 1002, then
    // 2000, 2001. An added row changes the ids after it in its own group only, provided that a
    // group has fewer than 1000 rows.
    int nextGroup = 0, nextSector = 0;
    auto group = [&](const char* name, int32_t type) {
        nextGroup += 1000;
        nextSector = nextGroup;
        rows.push_back({std::to_string(nextGroup), "0", name, type, {}});
        return rows.size() - 1;
    };
    // Attaches the row to the group opened last, so the calls must follow their group() call. A
    // row that nothing fits is still added, with no codes.
    auto sector = [&](const char* name, int32_t type, const std::function<bool(const Security&)>& member) {
        SectorRow row{std::to_string(++nextSector), std::to_string(nextGroup), name, type, {}};
        for (const Security& s : universe)
            if (member(s))
                row.codes.push_back(s.code);
        rows.push_back(std::move(row));
    };
    // Copies k into the predicate, since the predicate is used after this call has returned.
    auto kind = [](Kind k) { return [k](const Security& s) { return kindOf(s) == k; }; };
    // A view into the security's own code, to be used only while that security exists.
    auto suffix = [](const Security& s) { return split(s.code).second; };

    // Index samples: the largest shares by free-float value.
    auto largest = [&](size_t n, const std::function<bool(const Security&)>& from, size_t skip = 0) {
        // Pointers into the universe save copying the securities; the list doesn't change while
        // they are used.
        std::vector<const Security*> pool;
        for (const Security& s : universe)
            if (kindOf(s) == Kind::Share && from(s))
                pool.push_back(&s);
        // Price times float in 64 bits: the largest possible product, 250000 * 10 billion, is
        // 2.5e15 and fits. The stable sort leaves equal values in the order of the list, so the
        // choice at the cut is settled.
        std::stable_sort(pool.begin(), pool.end(), [](const Security* a, const Security* b) {
            return a->basePrice * a->floatShares > b->basePrice * b->floatShares;
        });
        std::set<std::string> out;
        // The bound also covers a small pool: with fewer shares than skip the loop doesn't run,
        // and with fewer than skip + n it stops at the last one.
        for (size_t i = skip; i < std::min(pool.size(), skip + n); ++i)
            out.insert(pool[i]->code);
        return out;
    };
    auto any = [](const Security&) { return true; };
    const std::set<std::string> sse50 = largest(50, [&](const Security& s) { return suffix(s) == "SH"; });
    // Skipping the first 300 makes the second sample the ranks 301 to 800, so no share is in both.
    const std::set<std::string> csi300 = largest(300, any), csi500 = largest(500, any, 300);

    group("沪深股票", t::kAShares);
    sector("全部A股", t::kAShares, kind(Kind::Share));
    sector("上证A股", t::kAShares, [&](const Security& s) { return kindOf(s) == Kind::Share && suffix(s) == "SH"; });
    sector("深证A股", t::kAShares, [&](const Security& s) { return kindOf(s) == Kind::Share && suffix(s) == "SZ"; });
    sector("中小企业板", t::kAShares,
           [&](const Security& s) { return kindOf(s) == Kind::Share && s.board == Board::Sme; });
    sector("创业板", t::kAShares,
           [&](const Security& s) { return kindOf(s) == Kind::Share && s.board == Board::ChiNext; });
    sector("科创板", t::kAShares,
           [&](const Security& s) { return kindOf(s) == Kind::Share && s.board == Board::Star; });
    // Membership was settled once above, so these rows only look codes up and don't rank the
    // shares again for each security.
    sector("沪深300", t::kAShares, [&](const Security& s) { return csi300.count(s.code) > 0; });
    sector("上证50", t::kAShares, [&](const Security& s) { return sse50.count(s.code) > 0; });
    sector("中证500", t::kAShares, [&](const Security& s) { return csi500.count(s.code) > 0; });
    sector("沪深B股", t::kBShares, kind(Kind::BShare));
    sector("上证B股", t::kBShares, [&](const Security& s) { return kindOf(s) == Kind::BShare && suffix(s) == "SH"; });
    sector("深证B股", t::kBShares, [&](const Security& s) { return kindOf(s) == Kind::BShare && suffix(s) == "SZ"; });

    auto sectorIndex = [&](const Security& s) {
        if (kindOf(s) != Kind::Index)
            return false;
        // Compares codes as texts, which agrees with the order of numbers because all have six
        // digits. The kind was tested first, so a share whose code falls between the bounds isn't
        // taken for an index.
        for (const auto& [from, to] : kSectorIndexRanges)
            if (s.code >= from && s.code <= to)
                return true;
        return false;
    };
    auto csiIndex = [](const Security& s) {
        // Compares the whole code with its suffix, so a Shenzhen share with the same number, such
        // as "000905.SZ", doesn't fit and the kind needn't be tested.
        return std::find(std::begin(kCsiIndices), std::end(kCsiIndices), s.code) != std::end(kCsiIndices);
    };
    group("指数", t::kIndices);
    // The market's statistics (.ZL) are no index a user lists.
    sector("沪深指数", t::kIndices, [&](const Security& s) { return kindOf(s) == Kind::Index && suffix(s) != "ZL"; });
    // The CSI indices are taken out here and have their own row below; the row of all indices
    // above still contains them.
    sector("上证指数", t::kIndices,
           [&](const Security& s) { return kindOf(s) == Kind::Index && suffix(s) == "SH" && !csiIndex(s); });
    sector("深证指数", t::kIndices, [&](const Security& s) { return kindOf(s) == Kind::Index && suffix(s) == "SZ"; });
    sector("中证指数", t::kIndices, csiIndex);
    sector("行业指数", t::kIndices, sectorIndex);

    auto fundIn = [&](int64_t lo, int64_t hi) {
        // The bounds are copied in because the predicate outlives the call that makes it.
        return [&, lo, hi](const Security& s) { return kindOf(s) == Kind::Fund && in(split(s.code).first, lo, hi); };
    };
    group("基金", t::kFunds);
    sector("ETF基金", t::kFunds, [&](const Security& s) {
        const int64_t v = split(s.code).first;
        return kindOf(s) == Kind::Fund && (in(v, 510001, 510999) || in(v, 159001, 159999));
    });
    sector("LOF基金", t::kFunds, fundIn(160000, 169999));
    sector("封闭式基金", t::kFunds, [&](const Security& s) {
        const int64_t v = split(s.code).first;
        return kindOf(s) == Kind::Fund && (in(v, 500001, 500099) || in(v, 184600, 184799));
    });
    sector("分级基金", t::kFunds, fundIn(150001, 150999));
    // Wealth products are of the same kind, so they must be excluded here; they are listed under
    // their families below.
    sector("开放式基金", t::kOpenFunds,
           [&](const Security& s) { return kindOf(s) == Kind::OpenFund && !isWealthProduct(s); });
    // The comparison's families below 基金, each with its styles' products.
    const std::string funds = std::to_string(nextGroup);
    for (const WealthFamily& family : wealthFamilies()) {
        // The family lists all its products, each style its own.
        const std::string id = std::to_string(++nextSector);
        // A third level: the family hangs below the group and its styles below the family, by this
        // id.
        rows.push_back({id, funds, family.name, t::kFunds, {}});
        // A position and not a reference, because adding the style rows can move the vector's
        // contents.
        const std::size_t at = rows.size() - 1;
        for (const WealthStyle& style : family.styles) {
            SectorRow row{std::to_string(++nextSector), id, style.name, t::kFunds, {}};
            // Codes are worked out from the first one and not looked up, so they are listed
            // whether or not the universe passed in contains them.
            for (int i = 0; i < 6; ++i)
                row.codes.push_back(code6(style.firstCode + i, "OF"));
            // The family gathers the codes of its styles as they are made, twelve in the end.
            rows[at].codes.insert(rows[at].codes.end(), row.codes.begin(), row.codes.end());
            rows.push_back(std::move(row));
        }
    }

    group("债券", t::kGovernmentBonds);
    // Treasury and corporate bonds have the same kind; only the stock type, read from the number,
    // separates them.
    sector("国债", t::kGovernmentBonds,
           [&](const Security& s) { return kindOf(s) == Kind::Bond && stockTypeOf(s) == "Z"; });
    sector("企业债", t::kCorporateBonds,
           [&](const Security& s) { return kindOf(s) == Kind::Bond && stockTypeOf(s) == "Q"; });
    // The fee rules' exchange groups, each a share of the corporate bonds
    // (the convertibles' for the detachable ones).
    auto share = [&](Kind AKind, const char* ASalt, std::uint64_t AOf) {
        // Picks about one in AOf by a hash of the code and salt. The same code always gets the
        // same answer, and another salt gives an unrelated choice. Bonds must also be corporate
        // ones; for other kinds the type isn't asked.
        return [&, AKind, ASalt, AOf](const Security& s) {
            return kindOf(s) == AKind && (AKind != Kind::Bond || stockTypeOf(s) == "Q") &&
                   mix(0, s.code + ASalt) % AOf == 0;
        };
    };
    sector("公司债", t::kCorporateBonds, share(Kind::Bond, "corporate", 3));
    sector("地方政府债", t::kCorporateBonds, [&](const Security& s) {
        // The two salts choose independently and would overlap, so bonds already in the row above
        // are taken out. About 1/3 * 2/3, or two ninths of the corporate bonds, remain.
        return share(Kind::Bond, "local", 3)(s) && !share(Kind::Bond, "corporate", 3)(s);
    });
    sector("可分离转债存债", t::kCorporateBonds,
           [&](const Security& s) { return share(Kind::Convertible, "detachable", 4)(s) && s.code != "110003.SH"; });
    // The line that sets the fixed id changes the row added last, so it must follow this call
    // directly. The counter has moved on as usual, and the ids of later rows are not affected.
    sector("可转债", t::kConvertibles, kind(Kind::Convertible));
    // The bond pages find the convertibles by this id.
    rows.back().id = "a101020600000000";
    sector("国债回购", t::kRepos, kind(Kind::Repo));
    sector("银行间债券", t::kGovernmentBonds, kind(Kind::InterbankBond));
    // The pricing pages choose a bond's kind by these; the option bond is
    // also a fixed-rate one (the option sector is asked first).
    auto among = [](std::initializer_list<const char*> ACodes) {
        // Copies the codes into strings of its own: the array behind an initializer list is gone
        // once the sector() call that uses it is over.
        const std::set<std::string> codes(ACodes.begin(), ACodes.end());
        return [codes](const Security& s) { return codes.count(s.code) > 0; };
    };
    // With the floating-rate row this covers all the inter-bank bonds of makeUniverse, 14 codes
    // here and 3 there. The two with an option are listed both here and in the option row.
    sector("固定利率债券", t::kGovernmentBonds,
           among({"010107.IB", "080005.IB", "100015.IB", "040201.IB", "050220.IB", "070309.IB", "120208.IB",
                  "020005.IB", "060001.IB", "101451.IB", "061201.IB", "050602.IB", "080025.IB", "080225.IB"}));
    sector("浮动利率债券", t::kGovernmentBonds, among({"060202.IB", "050228.IB", "050224.IB"}));
    sector("所有含权债券", t::kGovernmentBonds, among({"061201.IB", "080225.IB"}));
    // The repo calculators' trees: each market holds its kinds of repo,
    // and only those hold contracts.
    using Member = std::function<bool(const Security&)>;
    auto repoMarket = [&](const char* AName, std::initializer_list<std::pair<const char*, Member>> AKinds) {
        // The id is kept because the counter moves on with each kind added below, and the kinds
        // need it as their parent.
        const std::string id = std::to_string(++nextSector);
        rows.push_back({id, std::to_string(nextGroup), AName, t::kRepos, {}});
        for (const auto& [name, member] : AKinds) {
            SectorRow row{std::to_string(++nextSector), id, name, t::kRepos, {}};
            // The market's own row is left without codes; contracts are gathered in the rows of
            // its kinds only.
            for (const Security& s : universe)
                if (member(s))
                    row.codes.push_back(s.code);
            rows.push_back(std::move(row));
        }
    };
    // Kind, suffix and prefix must all fit. The prefix counts from the first character, so "R"
    // doesn't take in "OR001".
    auto repoOf = [&](Kind AKind, const char* ASuffix, const char* APrefix) -> Member {
        return [&, AKind, ASuffix, APrefix](const Security& s) {
            return kindOf(s) == AKind && suffix(s) == ASuffix && s.code.starts_with(APrefix);
        };
    };
    // The lending contracts begin with "IBO", fit neither prefix and so appear in neither row.
    repoMarket("银行间回购", {{"银行间质押式回购", repoOf(Kind::InterbankRepo, "IB", "R")},
                              {"银行间买断式回购", repoOf(Kind::InterbankRepo, "IB", "OR")}});
    // Both sorts have the same kind and suffix, and the first three digits alone tell pledged from
    // outright.
    repoMarket("上交所回购", {{"上交所质押式回购", repoOf(Kind::Repo, "SH", "204")},
                              {"上交所买断式回购", repoOf(Kind::Repo, "SH", "202")}});
    repoMarket("深交所回购", {{"深交所质押式回购", repoOf(Kind::Repo, "SZ", "1318")}});

    group("权证", t::kWarrants);
    sector("上证权证", t::kWarrants,
           [&](const Security& s) { return kindOf(s) == Kind::Warrant && suffix(s) == "SH"; });
    sector("深证权证", t::kWarrants,
           [&](const Security& s) { return kindOf(s) == Kind::Warrant && suffix(s) == "SZ"; });

    group("期货", t::kFutures);
    sector("股指期货", t::kFutures, kind(Kind::IndexFuture));
    // Commodity futures are divided by exchange, so the suffix is enough and the kind isn't
    // tested; index futures have a suffix of their own, "CFE".
    sector("上海期货", t::kFutures, [&](const Security& s) { return suffix(s) == "SHF"; });
    sector("大连商品", t::kFutures, [&](const Security& s) { return suffix(s) == "DCE"; });
    sector("郑州商品", t::kFutures, [&](const Security& s) { return suffix(s) == "CZC"; });

    group("港股", t::kHongKong);
    // Takes in H shares and red chips as well, so the two rows below are parts of this one.
    sector("港股主板", t::kHongKong, kind(Kind::HKShare));
    // The board alone is enough, since makeUniverse gives this one and the red chips' to Hong Kong
    // shares only.
    sector("H股", t::kHongKong, [](const Security& s) { return s.board == Board::HShare; });
    sector("红筹股", t::kHongKong, [](const Security& s) { return s.board == Board::RedChip; });
    // The row's type is that of the indices although it stands in the Hong Kong group; a row's
    // type need not be its group's.
    sector("港股指数", t::kIndices, kind(Kind::HKIndex));

    group("外汇", t::kForex);
    sector("外汇行情", t::kForex, kind(Kind::Forex));

    // Bank wealth products come from the data broker's query; the group
    // names where the comparison looks for them.
    group("理财产品", t::kFunds);
    // The predicate refuses everything, so the row exists under its name and holds no codes.
    sector("银行理财产品", t::kFunds, [](const Security&) { return false; });
    return rows;
}

}  // namespace testkit::standin
