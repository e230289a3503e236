/*
 * Checks that the field dictionary and the expression table load from XML and resolve names to
 * field ids. A test writes its XML with Etc, or points at the shipped files, and builds a
 * TZrHQDictionaryImpl from it. Where expressions matter, a TZrHQExpressionsImpl is then built on
 * that dictionary, which supplies the field ids and the pool of compiled expressions. The
 * dictionary is therefore declared before the table and destroyed after it. Expected failures show
 * up as an item that is not valid, a null pointer, a log line or a recorded message box.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quotedata/tests/QuoteFixture.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "testkit/Paths.h"

namespace quotedata::test {
namespace {

// Mixes usable fields with ids that are text, empty, absent, negative, too large or repeated. The
// highest id accepted is 40, with a gap below it, and the tests on size and type rely on both.
constexpr const char* kDictionary = R"(<?xml version="1.0" encoding="UTF-8"?>
<dictionary>
  <!-- prices -->
  <item id="1" name="NewPrice" cname="最新价" caption="Price" type="double"/>
  <item id="2" name="BidPrice1" cname="买一价" type="double"/>
  <item id="3" name="StockName" cname="名称" type="string"/>
  <item id="4" name="Volume" cname="成交量" type="long"/>
  <item id="x" name="NotANumber" cname="坏"/>
  <item id="" name="NoId"/>
  <item id="5"/>
  <item id="-3" name="Negative"/>
  <item id="70000" name="TooLarge"/>
  <item id="40" name="Far" cname="远"/>
  <item id="2" name="BidPriceAgain" cname="买一价二"/>
</dictionary>)";

// A.SH ends up with four items: Spread, Double, Broken and Empties. The repeated Spread and the
// entry with an empty name add nothing to it. Market C holds a cycle of three and one expression
// that merely uses it.
constexpr const char* kExpressions = R"(<?xml version="1.0" encoding="UTF-8"?>
<expressions>
  <!-- the spread of the first bid -->
  <exp name="Spread" market="A.SH,B.SH" caption="价差">  Spread = BidPrice1 - NewPrice  </exp>
  <exp name="Double" market="A.SH">Double = Spread * 2 + Volume</exp>
  <exp name="Other" market="HK">Other = Double + NewPrice</exp>
  <exp name="Spread" market="A.SH">Spread = 0</exp>
  <exp name="Broken" market="A.SH">Broken = (</exp>
  <exp name="" market="A.SH">Nameless = 1</exp>
  <exp name="NoMarket">NoMarket = 1</exp>
  <exp name="Empties" market=",A.SH,,">Empties = NewPrice</exp>
  <exp name="CycA" market="C">CycA = CycB + NewPrice</exp>
  <exp name="CycB" market="C">CycB = CycC * 2</exp>
  <exp name="CycC" market="C">CycC = CycA - 1</exp>
  <exp name="UsesCycle" market="C">UsesCycle = CycA + BidPrice1</exp>
</expressions>)";

// Googletest makes a new fixture for each test, so the count in box starts at zero every time and
// a message from one test cannot show up in another.
class DictionaryTest : public QuoteDataTest {
protected:
    std::shared_ptr<const TEvalorLib> evalor = std::make_shared<TEvalorLib>(testkit::binDir());
    RecordingMessageBox box;
};

TEST_F(DictionaryTest, FieldsByNameAndId) {
    TZrHQDictionaryImpl dict(Etc("HQ/HQDictionary.xml", kDictionary), evalor, &box);
    EXPECT_TRUE(box.shown.empty());
    struct Case {
        const char* name;
        std::int32_t id;
    };
    // Lookup ignores case, and 0 is also the answer for a name that was not found. NotANumber and
    // Unknown therefore look alike here.
    for (const Case& c : std::initializer_list<Case>{{"bidprice1", 2},
                                                     {"BIDPRICE1", 2},
                                                     {"NewPrice", 1},
                                                     {"NotANumber", 0},  // an id that is no number counts as 0
                                                     {"Unknown", 0},
                                                     {"NoId", 0},
                                                     {"Negative", 0},
                                                     {"TooLarge", 0}})
        EXPECT_EQ(dict.GetIDByName(c.name), c.id) << c.name;
    // The item itself tells the two meanings of 0 apart: NotANumber really sits at index 0, while
    // a skipped element such as Negative has no item at all.
    EXPECT_EQ(dict.GetDictionaryItem(0)->FName, "NotANumber");
    EXPECT_EQ(dict.FindByName("Negative"), nullptr);

    // The code is 1 for a double, 2 for a string and 0 where there is no item: 39 falls in the gap
    // below 40, while -1 and 41 lie outside the table.
    EXPECT_EQ(dict.GetTypeByID(1), 1u);
    EXPECT_EQ(dict.GetTypeByID(3), 2u);
    EXPECT_EQ(dict.GetTypeByID(4), 1u);  // an unknown type text is a double
    EXPECT_EQ(dict.GetTypeByID(39), 0u);
    EXPECT_EQ(dict.GetTypeByID(-1), 0u);
    EXPECT_EQ(dict.GetTypeByID(41), 0u);

    // A later element of an id takes its place; both names stay.
    EXPECT_EQ(dict.GetNameByID(2), "买一价二");
    EXPECT_EQ(dict.GetIDByName("BidPriceAgain"), 2);
    EXPECT_EQ(dict.GetNameByID(40), "远");
    EXPECT_EQ(dict.GetNameByID(1000), "");

    // Ids out of range were skipped, logged, and sized nothing.
    EXPECT_EQ(dict.GetMaxIndex(), 40);
    // The length is the highest index plus one, because index 0 is a slot too.
    EXPECT_EQ(dict.GetLength(), 41);
    const std::string log = AppLogText();
    EXPECT_NE(log.find("\"Negative\" skipped"), std::string::npos) << log;
    EXPECT_NE(log.find("\"TooLarge\" skipped"), std::string::npos) << log;
}

TEST_F(DictionaryTest, AMissingFileIsEmptyAndABrokenOneSaysSoOnce) {
    // The path is put together without Etc, so no file is written there. A file that does not
    // exist counts as an empty dictionary and shows no message.
    TZrHQDictionaryImpl missing(dir / "install/etc/HQ/HQDictionary.xml", evalor, &box);
    EXPECT_EQ(missing.GetIDByName("NewPrice"), 0);
    EXPECT_EQ(missing.GetTypeByID(0), 0u);
    EXPECT_TRUE(box.shown.empty());

    // The elements are never closed, so the parse fails and not even A is kept. The same box
    // served the dictionary above, so a count of one also proves that one stayed silent.
    TZrHQDictionaryImpl broken(Etc("HQ/HQDictionary.xml", "<dictionary><item id=\"1\" name=\"A\">"), evalor, &box);
    EXPECT_EQ(broken.GetIDByName("A"), 0);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "读取 HQDictionary.xml 错误!");
    EXPECT_EQ(box.shown[0].caption, "发生错误");
    EXPECT_EQ(box.shown[0].icon, TMsgIcon::Error);
}

TEST_F(DictionaryTest, ExpressionsOfAMarketResolveTheirFieldsAndEvaluate) {
    TZrHQDictionaryImpl dict(Etc("HQ/HQDictionary.xml", kDictionary), evalor, &box);
    TZrHQExpressionsImpl table(Etc("HQ/HQExpressions.xml", kExpressions), dict);

    // Two markets of one element: an item each, one compiled expression.
    TZrHQExpDictionaryItem* a = table.GetExpItemByMarket("A.SH", "Spread");
    TZrHQExpDictionaryItem* b = table.GetExpItemByMarket("b.sh", "SPREAD");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->FExp, b->FExp);
    EXPECT_TRUE(a->FIsValid);
    EXPECT_EQ(a->FCaption, "价差");
    // The ids follow the order in which the text names the fields: BidPrice1 is 2, then NewPrice
    // is 1.
    EXPECT_EQ(a->m_aDataList, (std::vector<std::int32_t>{2, 1}));
    EXPECT_TRUE(a->FExpression.empty());  // the text is dropped once compiled

    // Through another expression of the market; another market's names do
    // not resolve.
    EXPECT_EQ(table.GetExpItemByMarket("A.SH", "Double")->m_aDataList, (std::vector<std::int32_t>{2, 1, 4}));
    EXPECT_EQ(table.GetExpItemByMarket("HK", "Other")->m_aDataList, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(table.GetExpItemByMarket("HK", "Spread"), nullptr);

    // An expression that does not compile keeps its item, so a caller has to look at FIsValid and
    // not just for null.
    EXPECT_FALSE(table.GetExpItemByMarket("A.SH", "Broken")->FIsValid);
    // The empty entries in ",A.SH,," are passed over and the one real market is kept.
    EXPECT_NE(table.GetExpItemByMarket("A.SH", "Empties"), nullptr);
    EXPECT_EQ(table.GetMarketExpressions("A.SH")->size(), 4u);  // Spread, Double, Broken, Empties
    EXPECT_EQ(table.GetMarketExpressions("ZZ"), nullptr);
    EXPECT_EQ(table.GetExpItemByMarket("A.SH", "Nameless"), nullptr);

    // The first Spread of A.SH stays; it runs through the expression library.
    TCHQExp* exp = a->FExp;
    // Two inputs give a count of 3, because inputs are numbered from 1 and the count is one past
    // the last of them.
    ASSERT_EQ(exp->GetVarCount(), 3);
    EXPECT_EQ(exp->m_strResult, "Spread");
    EXPECT_EQ(exp->GetVarName(1), "BidPrice1");
    exp->SetVariable(1, 10.5);
    exp->SetVariable(2, 10.25);
    ASSERT_TRUE(exp->Exec());
    EXPECT_DOUBLE_EQ(exp->m_dResult, 0.25);
    // The pool hands out one object per expression text, and the blanks around the text in the XML
    // make no difference. Variables set by one user are thus seen by the next, so set all of them
    // before each Exec.
    TCHQExp* pooled = dict.GetOrCreateExpressionObj("Spread = BidPrice1 - NewPrice");
    EXPECT_EQ(pooled, exp);
    EXPECT_EQ(dict.GetOrCreateExpressionObj("x = 1 +"), nullptr);

    TCHQExp* ratio = dict.GetOrCreateExpressionObj("Ratio = NewPrice / Volume");
    ASSERT_NE(ratio, nullptr);
    ratio->SetVariable(1, 1);
    ratio->SetVariable(2, 0);
    EXPECT_FALSE(ratio->Exec());  // a division by zero fails the run
}

TEST_F(DictionaryTest, ExpressionsThatReferToEachOtherInACycleAreNotValid) {
    TZrHQDictionaryImpl dict(Etc("HQ/HQDictionary.xml", kDictionary), evalor, &box);
    TZrHQExpressionsImpl table(Etc("HQ/HQExpressions.xml", kExpressions), dict);
    // CycA needs CycB, which needs CycC, which needs CycA again. Each member keeps an item that is
    // not valid and has the value 0, so the lookup still succeeds.
    for (const char* name : {"CycA", "CycB", "CycC"}) {
        const TZrHQExpDictionaryItem* item = table.GetExpItemByMarket("C", name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->FIsValid) << name;
        EXPECT_EQ(item->FValue, 0) << name;
    }
    // An expression that only uses the cycle is itself fine.
    const TZrHQExpDictionaryItem* uses = table.GetExpItemByMarket("C", "UsesCycle");
    EXPECT_TRUE(uses->FIsValid);
    // BidPrice1 is named last, so its id 2 closes the list; what CycA contributes before it is
    // left open here.
    EXPECT_EQ(uses->m_aDataList.back(), 2);
    EXPECT_NE(AppLogText().find("refer to each other in a cycle: CycA -> CycB -> CycC -> CycA"), std::string::npos)
        << AppLogText();
}

TEST_F(DictionaryTest, WithoutTheExpressionLibraryNothingCompiles) {
    // Without the library the fields still load and resolve by name. Expressions get their items
    // too, but none can be compiled, so they are not valid.
    TZrHQDictionaryImpl dict(Etc("HQ/HQDictionary.xml", kDictionary), nullptr, &box);
    TZrHQExpressionsImpl table(Etc("HQ/HQExpressions.xml", kExpressions), dict);
    EXPECT_FALSE(table.GetExpItemByMarket("A.SH", "Spread")->FIsValid);
    EXPECT_EQ(dict.GetIDByName("NewPrice"), 1);
    TZrHQExpressionsImpl none(dir / "install/etc/HQ/none.xml", dict);
    EXPECT_EQ(none.GetMarketExpressions("A.SH"), nullptr);
}

// The change in percent is not a field of the feed: the shipped expressions
// compute it, in percent, for the shipped "...ByPercent" formats to show.
TEST_F(DictionaryTest, TheShippedExpressionsGiveTheChangeRangeInPercent) {
    const std::filesystem::path etc = testkit::sourceDir() / "etc/HQ";
    TZrHQDictionaryImpl dict(etc / "HQDictionary.xml", evalor, &box);
    TZrHQExpressionsImpl table(etc / "HQExpressions.xml", dict);
    const std::map<std::string, double> quote = {
        {"NewPrice", 10.50}, {"PrevClose", 10.38}, {"TodayHigh", 10.60}, {"TodayLow", 10.29}};
    // Evaluates a shipped expression, its inputs from the quote or from
    // another shipped expression.
    std::function<double(const std::string&)> value = [&](const std::string& name) -> double {
        if (auto it = quote.find(name); it != quote.end())
            return it->second;
        TZrHQExpDictionaryItem* item = table.GetExpItemByMarket("A.SH", name);
        // NaN is near no number, so an expression that is absent or not valid fails the
        // EXPECT_NEAR below instead of passing as zero.
        if (!item || !item->FIsValid || !item->FExp)
            return std::nan("");
        // All inputs are worked out before the first SetVariable, so the nested runs are over by
        // the time this object's variables are filled.
        std::vector<double> inputs;
        for (std::int32_t v = 1; v < item->FExp->GetVarCount(); ++v)
            inputs.push_back(value(item->FExp->GetVarName(v)));
        for (std::size_t i = 0; i < inputs.size(); ++i)
            item->FExp->SetVariable(static_cast<std::int32_t>(i + 1), inputs[i]);
        return item->FExp->Exec() ? item->FExp->m_dResult : std::nan("");
    };
    // By hand: 10.50 - 10.38 = 0.12, then 0.12 / 10.38 * 100 = 1.156069, and (10.60 - 10.29) /
    // 10.38 * 100 = 2.986512.
    EXPECT_NEAR(value("Change"), 0.12, 1e-9);
    EXPECT_NEAR(value("ChangeRangeByPercent"), 1.156069, 1e-6);
    EXPECT_NEAR(value("FluctuationByPercent"), 2.986512, 1e-6);
}

}  // namespace
}  // namespace quotedata::test
