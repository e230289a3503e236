#include "testkit/standin/Universe.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace testkit::standin {

uint64_t Rng::next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::normal() {
    double sum = 0;
    for (int i = 0; i < 6; ++i)
        sum += unit();
    return (sum - 3.0) * 1.4142135623730951;  // six uniforms have variance 1/2
}

uint64_t mix(uint64_t seed, const std::string& text) {
    uint64_t h = 0xCBF29CE484222325ull ^ seed;  // FNV-1a over the text
    for (unsigned char c : text)
        h = (h ^ c) * 0x100000001B3ull;
    return Rng(h).next();
}

namespace {

struct Named {
    const char* code;
    const char* name;
    const char* english;
    int64_t price;  // hundredths
};

const Named kIndices[] = {
    {"000001.SH", "上证指数", "SSE Composite", 320000},  {"000016.SH", "上证50", "SSE 50", 260000},
    {"000300.SH", "沪深300", "CSI 300", 380000},         {"000688.SH", "科创50", "STAR 50", 95000},
    {"000905.SH", "中证500", "CSI 500", 560000},         {"399001.SZ", "深证成指", "SZSE Component", 1000000},
    {"399005.SZ", "中小100", "SME 100", 620000},         {"399006.SZ", "创业板指", "ChiNext", 200000},
    {"399106.SZ", "深证综指", "SZSE Composite", 190000}, {"399330.SZ", "深证100", "SZSE 100", 460000},
};

const Named kKnownShares[] = {
    {"600000.SH", "浦发银行", "SPD Bank", 1000},          {"600036.SH", "招商银行", "China Merchants Bank", 3300},
    {"600519.SH", "贵州茅台", "Kweichow Moutai", 170000}, {"601318.SH", "中国平安", "Ping An Insurance", 4800},
    {"000001.SZ", "平安银行", "Ping An Bank", 1100},      {"000002.SZ", "万科A", "China Vanke", 900},
    {"000858.SZ", "五粮液", "Wuliangye", 14000},          {"300750.SZ", "宁德时代", "CATL", 19000},
};

struct Word {
    const char* chinese;
    const char* english;
};

const Word kFirst[] = {
    {"华夏", "Huaxia"}, {"东方", "Dongfang"}, {"长江", "Changjiang"}, {"中信", "Zhongxin"},  {"金山", "Jinshan"},
    {"天和", "Tianhe"}, {"新元", "Xinyuan"},  {"远航", "Yuanhang"},   {"恒通", "Hengtong"},  {"国泰", "Guotai"},
    {"宏达", "Hongda"}, {"瑞丰", "Ruifeng"},  {"安信", "Anxin"},      {"海诚", "Haicheng"},  {"鼎盛", "Dingsheng"},
    {"嘉禾", "Jiahe"},  {"永安", "Yongan"},   {"正泰", "Zhengtai"},   {"光明", "Guangming"}, {"明德", "Mingde"},
    {"博远", "Boyuan"}, {"信达", "Xinda"},    {"汇通", "Huitong"},    {"力源", "Liyuan"},
};

const Word kSecond[] = {
    {"银行", "Bank"},          {"科技", "Technology"}, {"电子", "Electronics"}, {"医药", "Pharmaceutical"},
    {"能源", "Energy"},        {"汽车", "Automobile"}, {"钢铁", "Steel"},       {"地产", "Property"},
    {"食品", "Foods"},         {"化工", "Chemical"},   {"材料", "Materials"},   {"传媒", "Media"},
    {"证券", "Securities"},    {"电力", "Power"},      {"机械", "Machinery"},   {"通信", "Telecom"},
    {"环保", "Environmental"}, {"物流", "Logistics"},  {"农业", "Agriculture"}, {"软件", "Software"},
};

// Ranges of share numbers and how many to draw from each.
struct Board {
    int first, last, count;
    const char* suffix;
};
const Board kBoards[] = {
    {600001, 603999, 120, "SH"}, {688001, 688999, 20, "SH"}, {3, 999, 60, "SZ"},
    {2001, 2999, 40, "SZ"},      {300001, 300999, 42, "SZ"},
};

Security named(const Named& n, bool index) { return {n.code, n.name, n.english, index, n.price}; }

}  // namespace

std::vector<Security> makeUniverse(uint64_t seed) {
    Rng rng(seed);
    std::vector<Security> indices, shares;
    for (const auto& n : kIndices)
        indices.push_back(named(n, true));
    std::set<std::string> taken;
    for (const auto& n : kKnownShares) {
        shares.push_back(named(n, false));
        taken.insert(n.code);
    }

    // Every pairing of the two name halves once, in an order the seed fixes.
    std::vector<std::pair<size_t, size_t>> names;
    for (size_t a = 0; a < std::size(kFirst); ++a)
        for (size_t b = 0; b < std::size(kSecond); ++b)
            names.emplace_back(a, b);
    for (size_t i = names.size(); i > 1; --i)
        std::swap(names[i - 1], names[static_cast<size_t>(rng.between(0, static_cast<int64_t>(i) - 1))]);

    size_t nextName = 0;
    for (const Board& board : kBoards) {
        for (int drawn = 0; drawn < board.count;) {
            char code[16];
            std::snprintf(code, sizeof code, "%06d.%s", static_cast<int>(rng.between(board.first, board.last)),
                          board.suffix);
            if (!taken.insert(code).second)
                continue;
            const auto [a, b] = names[nextName++];
            shares.push_back({code, std::string(kFirst[a].chinese) + kSecond[b].chinese,
                              std::string(kFirst[a].english) + " " + kSecond[b].english, false,
                              rng.between(300, 8000)});
            ++drawn;
        }
    }
    auto byCode = [](const Security& x, const Security& y) { return x.code < y.code; };
    std::sort(indices.begin(), indices.end(), byCode);
    std::sort(shares.begin(), shares.end(), byCode);
    indices.insert(indices.end(), shares.begin(), shares.end());
    return indices;
}

}  // namespace testkit::standin
