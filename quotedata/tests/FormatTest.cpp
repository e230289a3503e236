/*
 * Checks how numbers become the text and colour of a cell, first on single format items and then
 * through the manager that loads them from XML. TZrHQFormatItem reads its format text and formats
 * a value with CalcAndFormat. TZrHQFormatManager finds the item for a market and a field, using
 * the stock type map to turn a type id into a market name and the dictionary to turn a field id
 * into a field name. The last tests load the shipped configuration, so editing those files can
 * make them fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "outside/cache/ZrCache.h"
#include "quotedata/QuoteDataErrors.h"
#include "quotedata/tests/QuoteFixture.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotedata/uZrHQStockTypeMapImpl.h"
#include "testkit/Paths.h"

#include <pugixml.hpp>

namespace quotedata::test {
namespace {

// A format item of the format text alone.
TZrHQFormatItem Item(const std::string& format, IZrCache* cache = nullptr) {
    // The colour names stay empty and the cache is null by default, so a kind of format that needs
    // a service finds none.
    return TZrHQFormatItem("NewPrice", format, "", "", "", "", "", cache);
}

TEST(FormatItem, EveryKindOfFormat) {
    // CALCUNIT takes operand, decimals, operator and unit. Operators 1 to 4 add, subtract,
    // multiply and divide: "10:1:1:3" turns 1.25 into 11.25, shown as 11.3, and "1:0:2:3" turns 5
    // into 4. Unit 3 adds nothing, 6 adds a percent sign, and 4 scales by ten thousand, so 12345
    // reads 1.23万. An unknown operator or unit gives an empty text, not an error.
    struct Case {
        const char* format;
        double value;
        const char* want;
    };
    // ROUNDUNITE takes a limit, the decimals from the limit up and the decimals below it: with
    // "1000000:1:2", 1234567 gives 1.2M and 12340 gives 12.34K. ROUNDUNIT takes a limit, a unit
    // and the decimals below the limit, with none from the limit up: "100000000:1:2" gives 0.50亿
    // for 50000000 and 3亿 for 2.6e8.
    for (const Case& c : std::initializer_list<Case>{
             {"", 1.5, "1.5"},
             {"", 0.1, "0.1"},
             {"0.00", 3.14159, "3.14"},
             {"#,##0.0", 12345.67, "12,345.7"},
             {"[UNKNOWN:1]", 2, "[UNKNOWN:1]"},  // an unknown kind: the text is the pattern
             {"[CALCUNIT:100:2:3:6]", 0.1234, "12.34%"},
             {"[calcunit:100:2:3:6]", 0.1234, "12.34%"},
             {"[CALCUNIT:10:1:1:3]", 1.25, "11.3"},
             {"[CALCUNIT:1:0:2:3]", 5, "4"},
             {"[CALCUNIT:10000:2:4:3]", 12345, "1.23"},
             {"[CALCUNIT:1:2:3:4]", 12345, "1.23万"},
             {"[CALCUNIT:1:2:3:5]", 123456789, "1.23亿"},
             {"[CALCUNIT:1:1:3:1]", 1234567, "1.2M"},
             {"[CALCUNIT:1:2:3:2]", 98765, "9.88万"},
             {"[CALCUNIT:1:2:3:9]", 1, ""},  // no such unit
             {"[CALCUNIT:1:2:7:3]", 1, ""},  // no such operator
             {"[ROUNDUNITC:2]", 123456789, "1.23亿"},
             {"[ROUNDUNITC:2]", 98765, "9.88万"},
             {"[ROUNDUNITC:2]", 9876, "9876"},
             {"[ROUNDUNITC:2]", -123456789, "-1.23亿"},
             {"[ROUNDUNITC:2]", 1.5e12, "1.50万亿"},
             {"[ROUNDUNITS:2]", 123456789, "1.23亿"},
             {"[ROUNDUNITS:2]", 98765, "10万"},  // below a hundred million: no decimals
             {"[ROUNDUNITE:1000000:1:2]", 1234567, "1.2M"},
             {"[ROUNDUNITE:1000000:1:2]", 12340, "12.34K"},
             {"[ROUNDUNITE:1000000:1:2]", 999, "999.00"},
             {"[ROUNDUNITE:0:1:1]", 2.5e9, "2.5G"},
             {"[ROUNDUNITE:0:1:1]", -3e12, "-3.0T"},
             {"[ROUNDUNIT:100000000:1:2]", 50000000, "0.50亿"},
             {"[ROUNDUNIT:100000000:1:2]", 2.6e8, "3亿"},
             {"[ROUNDUNIT:10000:0:2]", 123.456, "123.46"},
             {"[ROUNDUNIT:10000:0:2]", 12345.6, "12346"},
             {"[ROUNDUNIT:10000:3:1]", 123.456, "123"},
             {"[ROUNDUNIT:10000:3:1]", 2.6e8, "2.6亿"},
             {"[ROUNDUNIT:10000:5:1]", 1, ""},
             {"[ROUNDUNITPLUS:2]", 1.5, "+1.50"},
             {"[ROUNDUNITPLUS:2]", -1.5, "-1.50"},
             {"[ROUNDUNITPLUS:0:0]", 0, ""},
             {"[ROUNDUNITPLUS:0:1]", 0, "0"},
             {"[ROUNDUNITPLUS:2:0]", 0, "0.00"},
             {"[FORMATDATE:]", 20100104, "2010-01-04"},
             {"[FORMATDATE]", 20100104, "2010-01-04"},
             {"[FORMATDATE:]", 2010014, ""},
             {"[LFADDZERO:6]", 123, "000123"},
             {"[LFADDZERO:2]", 123, "123"},
             {"[LFADDZERO:x]", 7, "7"},
             {"[FORMATSTRING:TradePhase]", 2.9, "连续竞价阶段"},
             {"[FORMATSTRING:TradePhase]", 0, "开市前"},
             {"[FORMATSTRING:TradePhase]", 7, "闭市"},
             {"[FORMATSTRING:TradePhase]", 8, ""},
             {"[FORMATSTRING:HISHIGHDAYS]", 0, "历史新高"},
             {"[FORMATSTRING:HISHIGHDAYS]", 12, "12"},
             {"[FORMATSTRING:DAYFOLLOWED]", 1, "New"},
             {"[FORMATSTRING:DAYFOLLOWED]", 3, "3"},
             {"[FORMATSTRING:HISHIGHDAYS]", -1, ""},  // -1 is empty for every field kind
             {"[FORMATSTRING:DAYFOLLOWED]", -1, ""},
             {"[FORMATSTRING:tradephase]", 2, ""},  // field kinds count their case
             // 'H' 'A' 'W' 'O' is 0x4841574F (the value is a hundredth of it,
             // plus half of one so it truncates back); W counts only for
             // these kinds.
             {"[FORMATSTRING:PRENAME]", (0x4841574F + 0.5) / 100, "HAWO"},
             {"[FORMATSTRING:PRENAMEQZ]", (0x4841574F + 0.5) / 100, "HAO"},
             {"[FORMATSTRING:PRENAME]", (0x5A2E2E41 + 0.5) / 100, "..A"},  // Z is no first letter
             {"[MANAGEMENTCOMPANY]", 12, ""},                              // no fund-company service
         }) {
        // Some rows pin down edges. ROUNDUNITPLUS blanks a zero only if its text is exactly "0",
        // so "2:0" still shows 0.00. FORMATDATE needs eight digits and gives nothing for seven.
        // LFADDZERO pads but never cuts, so width 2 leaves 123 whole. FORMATSTRING drops the
        // fraction, so 2.9 counts as phase 2.
        EXPECT_EQ(Item(c.format).CalcAndFormat(c.value), c.want) << c.format << " " << c.value;
    }
}

TEST(FormatItem, MalformedParametersFailEachFormatting) {
    // A parameter that is there but is not a number raises EConvertError. These kinds are stricter
    // than LFADDZERO, which takes "x" as no width at all.
    for (const char* format : {"[CALCUNIT:x:2:3:6]", "[CALCUNIT:1:two:3:6]", "[ROUNDUNIT:big:1:2]",
                               "[ROUNDUNITE:1:a:2]", "[ROUNDUNITC:two]", "[ROUNDUNITPLUS:x]"})
        EXPECT_THROW(Item(format).CalcAndFormat(1), EConvertError) << format;
    // Too few parameters raise EListError instead, so the two kinds of mistake can be told apart.
    for (const char* format : {"[CALCUNIT:100:2:3]", "[ROUNDUNIT:1:1]", "[ROUNDUNITE]", "[ROUNDUNITPLUS]"})
        EXPECT_THROW(Item(format).CalcAndFormat(1), EListError) << format;
    // The blank-zero flag is read only for a zero text.
    EXPECT_EQ(Item("[ROUNDUNITPLUS:0]").CalcAndFormat(2), "+2");
    // The text of 0 is "0", so the flag is now needed, and reading the second parameter of a list
    // of one fails.
    EXPECT_THROW(Item("[ROUNDUNITPLUS:0]").CalcAndFormat(0), EListError);
}

TEST(FormatItem, TimesDatesAndColours) {
    const TZrHQFormatItem plain = Item("0.00");
    struct Case {
        double time;
        const char* want;
    };
    // A double as second argument selects the time form, and the first argument, 99, leaves no
    // trace in the text. The time is read as hours, minutes and seconds: 93000 gives 09:30. Five
    // or six digits are accepted; 930 and 1234567 have three and seven and give an empty text.
    for (const Case& c : std::initializer_list<Case>{{93000, "09:30"}, {153000, "15:30"}, {930, ""}, {1234567, ""}})
        EXPECT_EQ(plain.CalcAndFormat(99, c.time), c.want) << c.time;
    EXPECT_EQ(Item("NeedYear").CalcAndFormat(20100104, false), "2010-01-04");
    // A bool as second argument selects the date form, and true gives month and day alone. The
    // next line passes 201001, which has six digits and no day, so nothing is shown.
    EXPECT_EQ(plain.CalcAndFormat(20100104, true), "01/04");
    EXPECT_EQ(plain.CalcAndFormat(201001, false), "");

    // The four names after the compared field are for higher, lower, equal and default. No colour
    // manager is involved here, so the numbers are filled in by hand.
    TZrHQFormatItem item("NewPrice", "0.00", "PrevClose", "UP", "DOWN", "EQ", "DEF", nullptr);
    item.FHtColor = 1;
    item.FLtColor = 2;
    item.FEqColor = 3;
    item.FDefColor = 4;
    // A difference of 0.000000001 counts as equal, so rounding noise in a price does not colour it
    // as a rise.
    EXPECT_EQ(item.GetColor(10.000000001, 10, false), 3u);
    EXPECT_EQ(item.GetColor(10.1, 10, false), 1u);
    EXPECT_EQ(item.GetColor(9.9, 10, false), 2u);
    // The flag forces the default colour even though 9.9 is below 10.
    EXPECT_EQ(item.GetColor(9.9, 10, true), 4u);
    // NaN is neither above, below nor equal to the other value, so it takes the default colour.
    EXPECT_EQ(item.GetColor(std::nan(""), 10, false), 4u);
    EXPECT_EQ(item.GetCompareString(), "PrevClose");
}

// Looks colour names up in a map that a test can change, to play a switch of colour scheme. A name
// that is not in the map gives 0; EQ is left out to show that case.
class FakeColors : public IQuoteColorManager {
public:
    std::uint32_t GetColor(const std::string& AKey) override {
        ++calls;
        auto it = scheme.find(AKey);
        return it == scheme.end() ? 0 : it->second;
    }
    std::map<std::string, std::uint32_t> scheme{{"UP", 0x0000FF}, {"DOWN", 0x00FF00}};
    int calls = 0;
};

// Puts the id into the answer, so the text shows both that the service was reached and which id it
// was given.
class FundCompanies : public TZrRefCounted, public IFundManagementCompany {
public:
    std::string GetFundCompany(std::int32_t AId) override { return "fund " + std::to_string(AId); }
};

// The first group serves two markets and has blanks around their names, which have to be trimmed.
// HSI has a price column and no other, which brings out the fallback for its volume. The group
// with an empty name must not be found.
constexpr const char* kFormats = R"(<?xml version="1.0" encoding="UTF-8"?>
<formats>
  <!-- prices of the mainland -->
  <group name=" A.SH , B.SH ">
    <column name="NewPrice" format="0.00" compareto="PrevClose" gtcolor="UP" ltcolor="DOWN" eqcolor="EQ"/>
    <column name="Volume" format="[ROUNDUNITC:2]"/>
    <column name="Fund" format="[MANAGEMENTCOMPANY]"/>
  </group>
  <group name="HSI">
    <column name="NewPrice" format="0.000"/>
  </group>
  <group name="">
    <column name="NewPrice" format="0.0"/>
  </group>
</formats>)";

class FormatManagerTest : public QuoteDataTest {};

TEST_F(FormatManagerTest, GroupsByMarketTypeAndFieldName) {
    ZrPtr<cachelib::TZrCache> cache(new cachelib::TZrCache);
    // Format items find the fund company service by this name in the cache, so the key has to
    // match exactly.
    cache->SetObject("IFundManagementCompany", ZrPtr<IZrUnknown>(new FundCompanies));
    ZrPtr<TZrHQStockTypeManagerImpl> types(
        new TZrHQStockTypeManagerImpl(std::make_shared<ManualQuoteClock>(40000, 8), cache));
    // Type 1 leads to A.SH, 3 to HSI and 7 to FX, which has no group in the formats. The lookups
    // by type id below rest on these three.
    types->LoadStockTypeMap(Etc("HQ/StockTypeMap.xml", R"(<m><StockTypeMap>
        <t id="1" StockType="A" Suffix=".SH">A.SH</t><t id="3" StockType="S" Suffix=".HK">HSI</t>
        <t id="7" StockType="F" Suffix=".FX">FX</t></StockTypeMap></m>)"));
    // The dictionary spells volume in lower case while the column is named Volume, so a lookup by
    // id works only if case is ignored. Amount has an id but no column.
    TZrHQDictionaryImpl dict(Etc("HQ/HQDictionary.xml", R"(<d><f id="1" name="NewPrice"/><f id="8" name="volume"/>
        <f id="9" name="Amount"/></d>)"),
                             nullptr, nullptr);
    FakeColors colors;
    TZrHQFormatManager formats(Etc("HQ/FormatColumns.xml", kFormats), &colors, types, &dict, cache);

    TZrHQFormatItem* price = formats.GetDataFormatObjByName(1, "newprice");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->GetIndexName(), "NewPrice");
    EXPECT_EQ(price->CalcAndFormat(10), "10.00");
    EXPECT_EQ(price->FHtColor, 0x0000FFu);
    EXPECT_EQ(price->FLtColor, 0x00FF00u);
    EXPECT_EQ(price->FEqColor, 0u);  // the scheme lacks it
    // Type 3 is HSI, whose own pattern has three decimals, where A.SH shows two.
    EXPECT_EQ(formats.GetDataFormatObjByName(3, "NewPrice")->CalcAndFormat(10), "10.000");
    EXPECT_EQ(formats.GetDataFormatObjByName(7, "NewPrice"), nullptr);  // no group for FX
    EXPECT_EQ(formats.GetDataFormatObjByName(3, "Volume"), nullptr);
    // The value is cut to a whole id, 12, before the service is asked.
    EXPECT_EQ(formats.GetDataFormatObjByName(1, "Fund")->CalcAndFormat(12.4), "fund 12");

    // By field id: the market's group or A.SH's, the field's item or NewPrice's.
    EXPECT_EQ(formats.GetDataFormatObjByID(1, 8)->CalcAndFormat(98765), "9.88万");
    // FX has no group, so the Volume column of A.SH steps in.
    EXPECT_EQ(formats.GetDataFormatObjByID(7, 8)->CalcAndFormat(98765), "9.88万");
    // HSI has a group but no Volume column, so its own NewPrice item is used and 1 becomes 1.000.
    // The fallback to A.SH applies only where the whole group is absent.
    EXPECT_EQ(formats.GetDataFormatObjByID(3, 8)->CalcAndFormat(1), "1.000");
    EXPECT_EQ(formats.GetDataFormatObjByID(1, 9)->GetIndexName(), "NewPrice");
    // Id 500 is not even in the dictionary, yet it ends at NewPrice just like Amount, which is
    // there without a column.
    EXPECT_EQ(formats.GetDataFormatObjByID(1, 500)->GetIndexName(), "NewPrice");

    // By the market type's name, as a frame knows it from the security.
    EXPECT_EQ(formats.GetDataFormatObjByHQType("b.sh", "NEWPRICE"), price);
    EXPECT_EQ(formats.GetDataFormatObjByHQType("HSI", "NewPrice")->CalcAndFormat(10), "10.000");
    // Lookups by name do not fall back as those by id do, so a caller has to be ready for null.
    EXPECT_EQ(formats.GetDataFormatObjByHQType("FX", "NewPrice"), nullptr);
    EXPECT_EQ(formats.GetDataFormatObjByHQType("", "NewPrice"), nullptr);

    // A new scheme shows at the next look.
    colors.scheme["UP"] = 0x123456;
    // Items keep colour numbers, not just names, so a changed scheme has no effect until
    // ReLoadColor looks the names up again. It updates the items in place, and price stays a valid
    // pointer.
    EXPECT_EQ(formats.ReLoadColor(), 0);
    EXPECT_EQ(price->FHtColor, 0x123456u);

    // Made before the application's services exist (the frame factory's
    // manager): by name only, until the services come.
    TZrHQFormatManager early(Etc("HQ/FormatColumns.xml", kFormats), &colors, nullptr, nullptr, nullptr);
    // A type id cannot be turned into a market name without the stock type manager, so this gives
    // null even though the formats are loaded.
    EXPECT_EQ(early.GetDataFormatObjByName(1, "NewPrice"), nullptr);
    EXPECT_NE(early.GetDataFormatObjByHQType("A.SH", "NewPrice"), nullptr);
    // The services take effect on formats that are already loaded, with no second read of the
    // file. The Fund column below shows that the cache reaches existing items as well.
    early.SetServices(types, &dict, cache);
    ASSERT_NE(early.GetDataFormatObjByName(1, "NewPrice"), nullptr);
    EXPECT_EQ(early.GetDataFormatObjByName(3, "NewPrice")->CalcAndFormat(10), "10.000");
    EXPECT_EQ(early.GetDataFormatObjByID(1, 8)->CalcAndFormat(98765), "9.88万");
    EXPECT_EQ(early.GetDataFormatObjByName(1, "Fund")->CalcAndFormat(12.4), "fund 12");

    TZrHQFormatManager none(dir / "install/etc/HQ/missing.xml", &colors, types, &dict, cache);
    EXPECT_EQ(none.GetDataFormatObjByName(1, "NewPrice"), nullptr);
    // With no groups at all, the fallback to A.SH and NewPrice has nothing to return either.
    EXPECT_EQ(none.GetDataFormatObjByID(1, 1), nullptr);
}

// Fields named "...ByPercent" arrive in percent, other ratios as fractions;
// volumes in lists take the volume colour.
TEST_F(FormatManagerTest, TheShippedColumnsShowPercentsAndFractionsAlike) {
    const std::filesystem::path etc = testkit::sourceDir() / "etc/HQ";
    ZrPtr<cachelib::TZrCache> cache(new cachelib::TZrCache);
    ZrPtr<TZrHQStockTypeManagerImpl> types(
        new TZrHQStockTypeManagerImpl(std::make_shared<ManualQuoteClock>(40000, 8), cache));
    types->LoadStockTypeMap(etc / "StockTypeMap.xml");
    TZrHQDictionaryImpl dict(etc / "HQDictionary.xml", nullptr, nullptr);
    FakeColors colors;
    // The key gets a value other than 0, so the check on ReportVolume can tell a resolved colour
    // from an unknown name.
    colors.scheme["VOLUMEVALUE"] = 0x15BFFF;
    TZrHQFormatManager formats(etc / "FormatColumns.xml", &colors, types, &dict, cache);
    // Returns a marker text for a column that is not there, so the comparison fails with a
    // readable message instead of a null access.
    const auto text = [&](const char* column, double v) {
        TZrHQFormatItem* item = formats.GetDataFormatObjByHQType("A.SH", column);
        return item ? item->CalcAndFormat(v) : std::string("(none)");
    };
    EXPECT_EQ(text("ChangeRangeByPercent", 1.156), "1.16%");
    EXPECT_EQ(text("ChangeRangeByPercent", -0.5), "-0.50%");
    EXPECT_EQ(text("FluctuationByPercent", 2.9865), "2.99%");
    // This field arrives as a fraction: 0.0116 is multiplied by 100 and shown as 1.16, without a
    // percent sign. The fields above are already in percent and are just rounded.
    EXPECT_EQ(text("MinuteChangeRange", 0.0116), "1.16");
    ASSERT_NE(formats.GetDataFormatObjByHQType("A.SH", "ReportVolume"), nullptr);
    EXPECT_EQ(formats.GetDataFormatObjByHQType("A.SH", "ReportVolume")->FDefColor, 0x15BFFFu);
}

// Every figure a shipped board shows has a colour in every market: a
// format without one paints its cells black on the boards' black.
TEST_F(FormatManagerTest, EveryShippedBoardColumnHasAColourInEveryMarket) {
    const std::filesystem::path etc = testkit::sourceDir() / "etc";
    ZrPtr<cachelib::TZrCache> cache(new cachelib::TZrCache);
    ZrPtr<TZrHQStockTypeManagerImpl> types(
        new TZrHQStockTypeManagerImpl(std::make_shared<ManualQuoteClock>(40000, 8), cache));
    types->LoadStockTypeMap(etc / "HQ/StockTypeMap.xml");
    TZrHQDictionaryImpl dict(etc / "HQ/HQDictionary.xml", nullptr, nullptr);
    FakeColors colors;
    TZrHQFormatManager formats(etc / "HQ/FormatColumns.xml", &colors, types, &dict, cache);
    // The files are also read directly, because the test has to walk every group and field, while
    // the manager only answers for a name it is given.
    pugi::xml_document fields, groups;
    ASSERT_TRUE(fields.load_file((etc / "SECTORANALYSIS/FieldCollection.XML").c_str()));
    ASSERT_TRUE(groups.load_file((etc / "HQ/FormatColumns.xml").c_str()));
    int checked = 0;
    for (const pugi::xml_node group : groups.child("formats").children("group")) {
        const std::string type = group.attribute("name").as_string();
        // One name is enough, as all markets of a group share its items: "A.SH,B.SH" gives A.SH.
        // Without a comma, find returns npos and substr keeps the whole text.
        const std::string first = type.substr(0, type.find(','));
        for (const pugi::xml_node field : fields.child("FieldCollection").children("field")) {
            const std::string format = field.attribute("format").as_string();
            const TZrHQFormatItem* item = format.empty() ? nullptr : formats.GetDataFormatObjByHQType(first, format);
            // A field without a format, or with one that this market has no column for, has no
            // item to check.
            if (!item)
                continue;
            ++checked;
            // The colour names are tested, not the numbers, because FakeColors knows few names and
            // gives 0 for the rest. Either a default colour or one for higher values will do.
            EXPECT_TRUE(!item->sDefColor.empty() || !item->sHColor.empty()) << first << " " << format;
        }
    }
    // pugixml returns an empty node for a child that does not exist, so a renamed element would
    // make the loops run zero times. This count keeps the test from passing without having checked
    // anything.
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace quotedata::test
