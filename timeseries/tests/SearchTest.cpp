#include <gtest/gtest.h>

#include <algorithm>

#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraTree.h"
#include "outside/tools/Tools.h"
#include "testkit/TempDir.h"
#include "timeseries/core/ZrTimeSeriesSearch.h"

using namespace timeseries;

namespace {

// A root, two folders and their indicators, in catalogue order.
std::string catalogueFile() {
    kovra::TKovraTreeSerializer w;
    w.TreeNodes = {
        {"根", 1, 0, true},
        {"GDP growth", 2, 1, true},
        {"gdp growth rate", 10, 2, false},
        {"growth of GDP per head", 11, 2, false},
        {"GDP level", 12, 2, false},
        {"固定资产投资", 3, 1, true},
        {"固定资产投资:累计值", 20, 3, false},
        {"广东GDP", 21, 3, false},
        {"国内生产总值", 22, 3, false},
    };
    return w.Serialize(true, 45000.5);
}

std::vector<std::string> hitNames(const kovra::TKovraTree& ATree, const std::string& AText,
                                  const TTimeSeriesSearchOptions& AOptions) {
    std::vector<std::string> names;
    SearchCatalogue(ATree, SplitSearchWords(AText), AOptions, nullptr,
                    [&](TTimeSeriesSearchHit&& AHit) { names.push_back(AHit.Name); });
    return names;
}

}  // namespace

TEST(TimeSeriesSearchTest, WordsOfATextAllHaveToOccurInAName) {
    EXPECT_EQ(SplitSearchWords("gdp  growth "), (std::vector<std::string>{"gdp", "growth"}));
    EXPECT_TRUE(SplitSearchWords("   ").empty());
    const auto tree = LoadLocalCatalogueFromBytes(catalogueFile());
    ASSERT_TRUE(tree);
    TTimeSeriesSearchOptions all;
    using Names = std::vector<std::string>;
    // Both words in either order, letters of any case; the root never.
    EXPECT_EQ(hitNames(*tree, "gdp  growth", all), (Names{"GDP growth", "gdp growth rate", "growth of GDP per head"}));
    EXPECT_TRUE(hitNames(*tree, "根", all).empty());
    TTimeSeriesSearchOptions exact = all;
    exact.CaseSensitive = true;
    EXPECT_EQ(hitNames(*tree, "gdp growth", exact), (Names{"gdp growth rate"}));
    TTimeSeriesSearchOptions whole = all;
    whole.WholeWords = true;
    EXPECT_EQ(hitNames(*tree, "GDP", whole),
              (Names{"GDP growth", "gdp growth rate", "growth of GDP per head", "GDP level"}));
    EXPECT_TRUE(hitNames(*tree, "grow", whole).empty());
    // Indicators only: no folder among the hits; folders only: no indicator.
    TTimeSeriesSearchOptions series = all;
    series.Folders = false;
    EXPECT_EQ(hitNames(*tree, "growth", series), (Names{"gdp growth rate", "growth of GDP per head"}));
    TTimeSeriesSearchOptions folders = all;
    folders.Series = false;
    EXPECT_EQ(hitNames(*tree, "资产", folders), (Names{"固定资产投资"}));
    // Chinese words are found whole.
    EXPECT_EQ(hitNames(*tree, "资产 累计", all), (Names{"固定资产投资:累计值"}));
}

TEST(TimeSeriesSearchTest, AStoppedWalkEndsAtTheNextNode) {
    const auto tree = LoadLocalCatalogueFromBytes(catalogueFile());
    ASSERT_TRUE(tree);
    int asked = 0;
    const int hits = SearchCatalogue(
        *tree, {"g"}, {}, [&] { return ++asked <= 2; }, nullptr);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(hits, 2);
}

TEST(TimeSeriesSearchTest, TheCatalogueReadsZippedOrPlainAndOtherwiseGivesNoHits) {
    testkit::TempDir tmp;
    const std::string plain = catalogueFile();
    tmp.write("zipped.TLD", kovra::ZipStreamToStream(plain));
    tmp.write("plain.TLD", plain);
    tmp.write("broken.TLD", plain.substr(0, plain.size() / 2));
    tmp.write("empty.TLD", "");
    for (const char* name : {"zipped.TLD", "plain.TLD"}) {
        const auto tree = LoadLocalCatalogue(tmp / name);
        ASSERT_TRUE(tree) << name;
        EXPECT_EQ(tree->Nodes.size(), 9u) << name;
    }
    const tools::Paths saved = tools::CurrentPaths();
    tools::Configure({tmp / "inst", tmp / "user"});
    for (const char* name : {"broken.TLD", "empty.TLD", "missing.TLD"})
        EXPECT_FALSE(LoadLocalCatalogue(tmp / name)) << name;
    tools::Configure(saved);
}

TEST(TimeSeriesSearchTest, MatchPartsRunLeftToRightWithoutOverlap) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        bool whole;
        std::vector<TTimeSeriesMatchPart> parts;
    };
    const Case cases[] = {
        {"gdp growth gdp", {"gdp"}, false, {{0, 3}, {11, 3}}},
        {"growth of GDP", {"gdp", "growth"}, false, {{0, 6}, {10, 3}}},
        // One word inside another's match adds nothing; one reaching past it keeps its rest.
        {"abcdef", {"abcd", "bc"}, false, {{0, 4}}},
        {"abcdef", {"abc", "cdef"}, false, {{0, 6}}},
        {"gdpx gdp", {"gdp"}, true, {{5, 3}}},
        {"资产负债率", {"负债"}, false, {{6, 6}}},
        {"none here", {"gdp"}, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchParts(c.name, c.words, false, c.whole), c.parts) << c.name;
}

TEST(TimeSeriesSearchTest, PinyinKeysNarrowAndBackspaceSearchesAgain) {
    const auto tree = LoadLocalCatalogueFromBytes(catalogueFile());
    ASSERT_TRUE(tree);
    const TTimeSeriesPinyinIndex index(*tree, false);
    ASSERT_EQ(index.Entries().size(), 8u);
    const auto names = [&](const std::vector<std::size_t>& AList) {
        std::vector<std::string> out;
        for (std::size_t i : AList)
            out.push_back(index.Entries()[i].Name);
        return out;
    };
    using Names = std::vector<std::string>;
    // G: every name whose initials hold a g; then D narrows to "gd".
    std::vector<std::size_t> listed = index.FullSearch("G");
    EXPECT_EQ(listed.size(), 8u);
    index.Narrow(listed, "GD");
    const Names gd{"GDP growth",          "gdp growth rate", "growth of GDP per head", "GDP level", "固定资产投资",
                   "固定资产投资:累计值", "广东GDP"};
    EXPECT_EQ(names(listed), gd);
    EXPECT_EQ(names(index.FullSearch("gd")), gd);
    EXPECT_EQ(names(index.FullSearch("gnsc")), (Names{"国内生产总值"}));
    EXPECT_TRUE(index.FullSearch("  ").empty());
    EXPECT_TRUE(index.FullSearch("zzz").empty());
}
