/*
 * Runs the sector helpers against the fake cache: listing members, drawing trees, classing sectors
 * by name or content, and turning free text into security codes. The list and tree targets record
 * what the helpers deliver, so a test compares plain strings. The cache must be filled before a
 * helper is called, since the answers depend on which securities and sectors it knows. The closing
 * test leaves the helpers and checks the thread rule of the memory sector.
 */
#include <gtest/gtest.h>

#include "testkit/AffinityProbe.h"

#include <thread>

#include "core/sector/ZrMemorySector.h"
#include "core/sector/tests/SectorFakes.h"
#include "core/sector/uZrToolsSector.h"

using namespace core;

namespace {

using T = TZrSectorTools;

// Records each delivered text with its security. The pointers are borrowed from the cache, so they
// are good only while it lives.
struct List : TZrSectorListTarget {
    void AddItem(const std::string& c, IZrSecurity* o) override {
        items.push_back(c);
        objects.push_back(o);
    }
    std::vector<std::string> items;
    std::vector<IZrSecurity*> objects;
};

// Records the tree as "parent/child" paths.
struct Tree : TZrSectorTreeTarget {
    // The strings in store are kept, so nodes handed out before a clear still point at live
    // memory.
    void Clear() override {
        paths.clear();
        ++clears;
    }
    Node AddChild(Node parent, const std::string& caption) override {
        // A node is the address of its stored path, and a null parent means the top level. A child
        // "b" under a node holding "a" gets "a/b".
        std::string path = parent ? *static_cast<std::string*>(parent) + "/" + caption : caption;
        // Each string is allocated separately because growing the vector would move strings stored
        // directly in it and leave earlier nodes dangling.
        store.push_back(std::make_unique<std::string>(path));
        paths.push_back(path);
        return store.back().get();
    }
    std::vector<std::string> paths;
    std::vector<std::unique_ptr<std::string>> store;
    int clears = 0;
};

TEST(SectorTools, FillMembersKeepsMembersTheCacheDoesNotKnow) {
    fakes::Cache cache;
    cache.security("600000.SH", "浦发银行", "A");
    cache.security("000001.SZ", "平安银行", "A");
    fakes::Sector* s = cache.sector("我的自选股", {"600000.SH", "999999.XX", "000001.SZ"});
    List list;
    list.items.push_back("kept");  // the list is not cleared first
    T::FillMembers(&cache, s, list);
    // 999999.XX is unknown to the cache and gets no line, while the other two keep their order as
    // code[name].
    EXPECT_EQ(list.items, (std::vector<std::string>{"kept", "600000.SH[浦发银行]", "000001.SZ[平安银行]"}));
    // Only items was filled beforehand, so objects[0] belongs to items[1].
    EXPECT_EQ(list.objects[0]->GetZelmCode(), "600000.SH");
    // The user's watch list is never shortened by a cache that lacks a code.
    EXPECT_EQ(s->GetElementAll(), (TStringList{"600000.SH", "999999.XX", "000001.SZ"}));
}

TEST(SectorTools, Trees) {
    fakes::Cache cache;
    fakes::Sector* a = cache.sector("沪深股票");
    // add() returns the child, so the second call puts Sub under 上证A股 and not under the top
    // sector.
    a->add(ZrPtr<fakes::Sector>(new fakes::Sector("上证A股")))->add(ZrPtr<fakes::Sector>(new fakes::Sector("Sub")));
    a->add(ZrPtr<fakes::Sector>(new fakes::Sector("深证A股")));
    cache.sector("开放式基金");
    cache.sector("封闭式基金");
    ZrPtr<fakes::Sector> user(new fakes::Sector("root"));
    user->add(ZrPtr<fakes::Sector>(new fakes::Sector("我的自选股")));
    cache.userRoot = user;

    Tree tree;
    std::vector<std::string> events;
    auto ev = [&](TZrSectorTreeTarget::Node, IZrSector* s) { events.push_back(s->GetSectorName()); };
    // Must be gone after the first fill, which shows that the helper clears the target itself.
    tree.paths.push_back("stale");
    T::FillSystemSectorTree(&cache, tree, SectorCategoryBit(bscEquity), true, ev);
    EXPECT_EQ(tree.paths,
              (std::vector<std::string>{"沪深股票", "沪深股票/上证A股", "沪深股票/上证A股/Sub", "沪深股票/深证A股"}));
    // One call for each node, the top one included.
    EXPECT_EQ(events.size(), 4u);
    // With false the category's own sector is left out and its children move to the top level.
    T::FillSystemSectorTree(&cache, tree, SectorCategoryBit(bscEquity), false);
    EXPECT_EQ(tree.paths, (std::vector<std::string>{"上证A股", "上证A股/Sub", "深证A股"}));
    T::FillSystemSectorTree(&cache, tree, SectorCategoryBit(bscFund) | SectorCategoryBit(bscUserDefined), true);
    // Two bits give both fund sectors followed by the user's sectors. The user root itself is not
    // shown, even with the flag set to true.
    EXPECT_EQ(tree.paths, (std::vector<std::string>{"开放式基金", "封闭式基金", "我的自选股"}));
    T::FillUserSectorTree(user.get(), tree);
    EXPECT_EQ(tree.paths, (std::vector<std::string>{"我的自选股"}));
    // The cast picks the overload that starts from a sector and takes no cache.
    T::FillSystemSectorTree(static_cast<IZrSector*>(a), tree);
    EXPECT_EQ(tree.paths, (std::vector<std::string>{"上证A股", "上证A股/Sub", "深证A股"}));
    // With nothing to read from, the target is left alone: the three paths of the fill before are
    // still there.
    T::FillSectorTree(nullptr, nullptr, tree, true);
    EXPECT_EQ(tree.paths.size(), 3u);
}

TEST(SectorTools, ByName) {
    EXPECT_TRUE(T::IsIndexSector("指数"));
    // The trailing blank is enough to fail; names are not trimmed.
    EXPECT_FALSE(T::IsIndexSector("指数 "));
    EXPECT_TRUE(T::IsFxSector("人民币外汇牌价"));
    // Lower-case lme is accepted here, whereas lower-case nyse is refused by IsOverseaSector
    // below.
    EXPECT_TRUE(T::IsFuturesSector("lme金属"));
    EXPECT_FALSE(T::IsNimraFuturesSector("LME金属"));
    EXPECT_TRUE(T::IsNimraFuturesSector("棕榈油"));
    EXPECT_TRUE(T::IsGoldSector("上海黄金交易所"));
    EXPECT_TRUE(T::IsInterbankSector("银行间债券"));
    EXPECT_TRUE(T::IsOpenFundSector("基金净值"));
    EXPECT_TRUE(T::IsOverseaSector("NYSE股票"));
    EXPECT_FALSE(T::IsOverseaSector("nyse"));
    EXPECT_TRUE(T::IsStaticIndexSector("道琼斯指数"));
    EXPECT_TRUE(T::IsSWIndexSector("申万行业"));
    EXPECT_TRUE(T::IsNimraIndexFuturesSector("沪深300仿真期货"));
    // Each name carries a character that is not allowed in a sector name. The name is printed on
    // failure to tell which one slipped through.
    for (const char* bad : {"a/b", "50%", "x*", "a&b", "a:b", "a>b", "a?b", "it's", "\"q\"", "a\\b"})
        EXPECT_FALSE(T::IsSectorNameValid(bad)) << bad;
    EXPECT_TRUE(T::IsSectorNameValid("我的自选股"));
    // Each asterisk is replaced by its full-width form, not just the first.
    EXPECT_EQ(T::GetCorrectSectorFileName("a*b*"), "a＊b＊");
}

TEST(SectorTools, CategoriesAndTexts) {
    fakes::Cache cache;
    cache.security("600000.SH", "浦发银行", "A");
    cache.security("900901.SH", "云赛B股", "B");
    cache.security("580001.SH", "权证1", "QZ");
    cache.security("000001.OF", "基金1", "J");
    cache.security("150001.SZ", "基金2", "J");
    cache.security("NV.150001", "净值", "J");
    cache.security("0001.HK", "长和", "X");
    cache.security("1234.HK", "窝轮", "XW");
    cache.security("USDCNY.FX", "美元", "fx");
    cache.security("T1.ZL", "K", "K");
    cache.security("000300.SH", "沪深300", "S");
    cache.security("R007.IB", "回购", "IR");
    cache.security("010001.SH", "国债", "Z");

    // Each row gives a sector and the two answers expected for it. Category and text are not one
    // to one: B股 and A股2 are both bscEquity but read "eb" and "eq", and 道琼斯 is bscEquity by
    // category but "si" by text. Level matters too: of two read-only sectors with the same member,
    // the one at level 2 is bscOther and the one at level 3 is bscEquity.
    const struct {
        const char* name;
        TStringList members;
        bool readOnly;
        int level;
        TZrBaseSectorCategory category;
        const char* text;
    } rows[] = {
        {"上海黄金", {"600000.SH"}, false, 3, bscNimraGold, "00"},
        {"棕榈油", {}, false, 3, bscNimraFutures, "00"},
        {"外汇牌价", {"USDCNY.FX"}, false, 3, bscNimraFx, "00"},
        {"三板市场", {"600000.SH"}, false, 3, bscOTC, "ot"},
        {"LME金属", {}, false, 3, bscStaticStock, "ss"},
        // Containing a futures name is not being one: the members decide.
        {"铜业股票", {"600000.SH"}, false, 3, bscEquity, "eq"},
        {"银行间债券", {}, false, 3, bscBond, "ib"},
        {"可转债", {}, false, 3, bscConvertibleBond, "cb"},
        {"权证板块", {"600000.SH", "580001.SH"}, false, 3, bscWarrant, "wr"},
        {"港股通", {"600000.SH"}, false, 3, bscHongKong, "hk"},
        {"自选港", {"0001.HK"}, false, 3, bscHongKong, "hk"},
        {"窝轮", {"1234.HK"}, false, 3, bscHongKongWarrant, "hw"},
        {"系统板块", {"600000.SH"}, true, 2, bscOther, "00"},
        {"B股", {"900901.SH", "600000.SH"}, false, 3, bscEquity, "eb"},
        {"A股", {"999999.XX", "600000.SH"}, false, 3, bscOther, "00"},  // first member unknown
        {"A股2", {"600000.SH"}, true, 3, bscEquity, "eq"},
        {"开放基金", {"000001.OF"}, false, 3, bscFundNetValue, "nv"},
        {"净值类", {"NV.150001"}, false, 3, bscFundNetValue, "nv"},
        {"分级", {"150001.SZ"}, false, 3, bscFund, "fd"},
        {"其他", {"T1.ZL"}, false, 3, bscOther, "00"},
        {"指数类", {"000300.SH"}, false, 3, bscIndex, "ix"},
        {"利率类", {"R007.IB"}, false, 3, bscInterest, "ir"},
        {"国债类", {"010001.SH"}, false, 3, bscBond, "bd"},
        {"空板块", {}, false, 3, bscOther, "00"},
        {"道琼斯", {"600000.SH"}, false, 3, bscEquity, "si"},
    };
    // Sector names must differ between rows, because the cache keeps one sector per name and a
    // later row would replace an earlier one.
    for (const auto& r : rows)
        cache.sector(r.name, r.members, r.readOnly, r.level);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(T::GetSectorCategory(&cache, r.name), r.category);
        EXPECT_EQ(T::GetSectorCategoryString(&cache, r.name), r.text);
    }
    // An unknown sector and a null cache both fall back to bscOther.
    EXPECT_EQ(T::GetSectorCategory(&cache, "unknown"), bscOther);
    EXPECT_EQ(T::GetSectorCategory(nullptr, "B股"), bscOther);
    EXPECT_FALSE(T::IsWarrantSector(&cache, "B股"));
    EXPECT_TRUE(T::IsNimraHQSector(&cache, "外汇牌价"));
    EXPECT_FALSE(T::IsNimraHQSector(&cache, "B股"));

    cache.sector("混合", {"0001.HK", "999999.XX"});
    cache.sector("纯港", {"0001.HK"});
    cache.sector("HK混合", {"0001.HK", "600000.SH"});
    EXPECT_TRUE(T::IsHKMixedSector(&cache, "混合"));  // codes from the sector alone, known or not
    EXPECT_FALSE(T::IsHKMixedSector(&cache, "纯港"));
    // Also a mix of Hong Kong and other codes, yet the answer is false; of these three sectors it
    // is the only one with HK in its name.
    EXPECT_FALSE(T::IsHKMixedSector(&cache, "HK混合"));
    EXPECT_FALSE(T::IsHKMixedSector(&cache, "nothing"));
}

TEST(SectorTools, CodesFromFreeText) {
    // Full-width commas and brackets separate tokens just as blanks, tabs, semicolons and slashes
    // do. Runs of separators give no empty tokens, and ASCII letters come out in upper case.
    EXPECT_EQ(T::SplitSecurityTokens("  600000，浦发银行（sh）\t000001;a/b  "),
              (TStringList{"600000", "浦发银行", "SH", "000001", "A", "B"}));
    // The leading G and the trailing A become full width, and the digits between them stay as they
    // are.
    EXPECT_EQ(T::NormalizeSecurityName("g123a"), "Ｇ123Ａ");
    EXPECT_EQ(T::NormalizeSecurityName("STABc"), "STABc");
    EXPECT_EQ(T::NormalizeSecurityName("G1A"), "G1A");  // under 4 characters

    fakes::Cache cache;
    cache.security("000001.SZ", "平安银行", "A");
    cache.security("000001.SH", "上证指数", "S");
    cache.security("600000.SH", "浦发银行", "A");
    cache.security("0005.HK", "汇丰控股", "X");
    // A decoy: it would turn up in the result if a four-character code were tried with .SZ.
    cache.security("0005.SZ", "never", "A");
    cache.security("110001.OF", "易方达", "J");
    // Stored with full-width end letters, so the typed "globala" can match only after its name has
    // been normalized.
    cache.security("C1.ZL", "ＧLOBALＡ", "A");
    // 000001 exists with both suffixes and must resolve to .SZ. The second line names one security
    // twice, by name and by code. 110001 is known only as .OF, and "unknown" adds nothing.
    TStringList lines{"000001 0005", "浦发银行,600000.SH", "110001 globala", "unknown"};
    auto ids = T::GetSecurityIdListFromSource(&cache, &lines);
    // ASSERT and not EXPECT, because the result is dereferenced next and the test must stop here
    // if it is empty.
    ASSERT_TRUE(ids);
    // A six-digit code tries .SZ first; four characters try only .HK; the
    // same security twice is listed once.
    EXPECT_EQ(*ids, (TStringList{"000001.SZ", "0005.HK", "600000.SH", "110001.OF", "C1.ZL"}));
    EXPECT_FALSE(T::GetSecurityIdListFromSource(&cache, nullptr));
}

#ifndef NDEBUG
// A sector tree lives on the main thread: debug builds stop at a call from
// another.
TEST(SectorToolsDeathTest, MemorySectorOffTheMainThreadStops) {
    // Created on the main thread, so that the call from the second thread below is the one out of
    // place.
    ZrPtr<TZrMemorySector> root = zrMake<TZrMemorySector>("root", "root", 0);
    const testkit::WithoutAffinityReport bare;
    // root is captured by reference, so the second thread makes no counted copy of it and the call
    // to AddElements is what meets the check.
    EXPECT_DEATH(std::thread([&] { root->AddElements({"600000.SH"}); }).join(), "owns this object");
}
#endif

}  // namespace
