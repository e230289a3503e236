/*
 * Feeds small XML files from a temporary directory to the lookup table manager and checks what its
 * constructor makes of them. One test loads a good file and reads attributes, defaults, items and
 * lookups in both directions through the manager's tables. The other expects construction itself
 * to throw, with a message that tells the cause. Each test owns its directory, so neither sees the
 * other's files.
 */
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QELookupTables.h"
#include "testkit/TempDir.h"

using namespace screener::secquery;

namespace {

// Written as the installation ships it: declared gb2312, bytes in code page 936.
std::filesystem::path WriteGb2312(const testkit::TempDir& dir, std::string_view name, std::string_view utf8) {
    return dir.write(name, platform::text::utf8ToCp936(utf8));
}

// Four table elements give three tables, because two of the names differ only in case.
const char* const kTables = R"(<?xml version="1.0" encoding="gb2312"?>
<lookupTables>
  <lookupTable name="Units" unitMacro="TRUE" displayMode="FuncItem" dataType="Integer" defaultItem="万">
    <item name="元" value="1" country="CN"/>
    <item name="万" value="10000" enEame="TenK"/>
  </lookupTable>
  <!-- a comment is skipped -->
  <lookupTable name="modes" displayMode="funcitem" displayName="模式">
    <item name="甲" value="a"/>
  </lookupTable>
  <lookupTable name="plain" displayMode="1"/>
  <lookupTable name="MODES" displayName="后来者"/>
</lookupTables>
)";

}  // namespace

TEST(LookupTables, LoadsAttributesDefaultsAndReplacesSameName) {
    testkit::TempDir dir;
    TQELookupTableManager manager(WriteGb2312(dir, "LookUpTables.xml", kTables));
    TQELookupTables& tables = manager.LookupTables();
    ASSERT_EQ(tables.Count(), 3);

    TQELookupTable& units = tables.CheckGet("units");
    EXPECT_EQ(units.DisplayName, "Units");
    EXPECT_EQ(units.DisplayMode, ltdFuncItem);
    EXPECT_TRUE(units.IsUnitMacro);
    EXPECT_EQ(units.DataType, ftInteger);
    EXPECT_EQ(units.DefaultItem, "万");
    ASSERT_EQ(units.Count(), 2);
    EXPECT_EQ(units.IndexOf(0)->Country, "CN");
    // The second item gives no country, so its own name stands in for it.
    EXPECT_EQ(units.IndexOf(1)->Country, "万");
    EXPECT_EQ(units.IndexOf(1)->EnName, "TenK");
    // Two items fill indexes 0 and 1; one past the end gives null and does not throw.
    EXPECT_EQ(units.IndexOf(2), nullptr);

    // Name -> value and value -> name (the names read backwards).
    EXPECT_EQ(screener::engine::ToInt64(units.NameOfValue("万")), 10000);
    EXPECT_EQ(units.NameOfValue("亿").toUtf8(), "");
    EXPECT_EQ(units.ValueOfName(Variant(10000)), "万");
    EXPECT_EQ(units.ValueOfName(Variant(7)), "");

    // The later "MODES" replaced "modes"; case-different "funcitem" is ltdItem.
    EXPECT_EQ(tables.CheckGet("modes").DisplayName, "后来者");
    EXPECT_EQ(tables.CheckGet("Modes").DisplayMode, ltdItem);
    // The displayMode text "1" reads as ltdItem, and the missing dataType gives ftString.
    EXPECT_EQ(tables.CheckGet("plain").DisplayMode, ltdItem);
    EXPECT_EQ(tables.CheckGet("plain").DataType, ftString);
    EXPECT_EQ(tables.Get("none"), nullptr);
}

TEST(LookupTables, BadFilesFailWithTheirReason) {
    testkit::TempDir dir;
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    } cases[] = {
        {"missing.xml", nullptr, "Config file is bad: "},
        {"broken.xml", "<lookupTables><lookupTable>", "Config file is bad: "},
        {"otherroot.xml", "<tables/>", "Config file is bad: "},
        {"badtype.xml", R"(<lookupTables><lookupTable name="t" dataType="Money"/></lookupTables>)",
         "bad FuncType name:Money"},
        {"novalue.xml",
         R"(<lookupTables><lookupTable name="t" dataType="Integer"><item name="x"/></lookupTable></lookupTables>)",
         "is not a valid integer"},
    };
    for (const Case& c : cases) {
        // A null text means that nothing is written, so the constructor gets the path of an absent
        // file.
        const auto path = c.text ? dir.write(c.name, c.text) : dir / c.name;
        try {
            TQELookupTableManager manager(path);
            // Reached only when the constructor accepts a bad file; without it such a case would
            // pass unnoticed.
            ADD_FAILURE() << c.name;
        } catch (const Exception& e) {
            // The expected text is a fragment and may stand anywhere in the message.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
        }
    }
}
