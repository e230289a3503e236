/*
 * Exercises the report loader on small XML files written to temporary install and user folders.
 * Field templates and the map from reports to files go first into tables that loaders can share.
 * Report definitions are then read over those templates, filtered by the user's rights, and merged
 * with the saved columns, order, sort and widths. A loader that has loaded a user file writes it
 * back when destroyed, so the inner scopes that end a loader are part of what is tested. The last
 * test covers the splitting of configuration values alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/contracts/ZrExceptions.h"
#include "quotedata/reports/uZrLoadReport.h"
#include "testkit/NumberTexts.h"
#include "testkit/TempDir.h"

using namespace quotedata::reports;

namespace {

// Only A and C have templates, so columns B and D of the report rest on their own attributes. The
// repeated A checks that the first template of a name is the one kept.
const char* kFields = R"xml(<fields>
  <field name="A" caption="Alpha" showstate="stShow" permission="R1,R2" align="center" divnum="0">
    <param name="p" type="ptZelmCode" value="v"/>
  </field>
  <field name="A" caption="second template of A is discarded"/>
  <!-- a comment -->
  <field name="C" caption="Gamma" showstate="stDefShow" textstyle="number" align="middle" width="40"/>
</fields>)xml";

// Report R covers inheriting from a template, overriding its permission and lacking a right. S and
// T cover the container types, which R leaves out so that it gets all of them.
const char* kReports = R"xml(<reports>
  <report name="R" caption="Rep" sortcolname="A" sorttype="sdDesc" lockcol="2" threesort="maybe">
    <col name="A"/>
    <col name="B" showstate="stNoShow"/>
    <col name="C" permission="none"/>
    <col name="D" permission="R9"/>
  </report>
  <report name="S" containertypes="none"/>
  <report name="T" containertypes="ctCCTV"/>
</reports>)xml";

// "Both" and "both" differ only in case and stand in two groups, which tests the lookup rule and
// the choice between duplicates at once.
const char* kFileMap = R"xml(<map>
  <group name="first.xml"><r name="r"/><r name="Both"/></group>
  <group name="second.xml"><r name="both"/></group>
</map>)xml";

struct LoadReport : ::testing::Test {
    testkit::TempDir install{"reportsetc"};
    testkit::TempDir user{"reportsuser"};
    // Each loader made by loader() gets this same object, so what one loads is seen by the next
    // unless a test replaces it.
    std::shared_ptr<TzrReportTables> tables = std::make_shared<TzrReportTables>();
    std::set<std::string> rights{"R2"};
    std::vector<std::unique_ptr<TZrReportInfo>> defs;

    // GoogleTest calls this before each test, so the three standard files exist before any loader
    // is made.
    void SetUp() override {
        install.write("SECTORANALYSIS/FieldCollection.XML", kFields);
        install.write("SECTORANALYSIS/Reports.xml", kReports);
        install.write("SECTORANALYSIS/ReportFile.XML", kFileMap);
    }
    std::unique_ptr<TzrLoadReport> loader() {
        // The callback looks at the fixture's rights when it is called, so a test can change the
        // rights of a loader that already exists.
        auto l = std::make_unique<TzrLoadReport>(tables, [this](const std::string& r) { return rights.count(r) > 0; });
        // The templates must be in the tables before a test reads report definitions, because the
        // definitions take their missing attributes from them.
        l->LoadFieldCollection(install / "SECTORANALYSIS", "FieldCollection.XML");
        l->LoadReportFileConfig(install / "SECTORANALYSIS", "ReportFile.XML");
        return l;
    }
    // Column names are single letters here, so one string comparison checks both which columns are
    // present and their order.
    static std::string names(const TZrReportInfo& info) {
        std::string s;
        for (const auto& f : info.FieldInfos)
            s += f->Name;
        return s;
    }
};

TEST_F(LoadReport, ReadsDefinitionsOverTemplates) {
    auto l = loader();
    l->LoadReportConfig(install / "SECTORANALYSIS", "Reports.xml", defs);
    ASSERT_EQ(defs.size(), 3u);
    const TZrReportInfo& r = *defs[0];
    EXPECT_EQ(r.Caption, "Rep");
    EXPECT_EQ(r.Lockcol, 2);
    // An unreadable threesort counts as false, unlike a column's issort, which raises an error in
    // a later test.
    EXPECT_FALSE(r.ThreeSort);
    EXPECT_EQ(r.Sorttype, hqcalc::sdDesc);
    EXPECT_EQ(r.ContainerTypes, kAllContainerTypes);
    // D needs a right the user lacks; C's template permission is cleared by "none".
    EXPECT_EQ(names(r), "ABC");
    const TZrReportFieldInfo& a = *r.FieldInfos[0];
    EXPECT_EQ(a.Caption, "Alpha");
    // "center" gives 1, while "middle" on column C gives 0.
    EXPECT_EQ(a.Align, 1u);
    // The template's divnum "0" comes out as a divisor of 1.
    EXPECT_DOUBLE_EQ(a.DivNum(), 1.0);
    ASSERT_EQ(a.ParamList.size(), 1u);
    EXPECT_EQ(a.ParamList[0].ParamType, ptZelmCode);
    const TZrReportFieldInfo& c = *r.FieldInfos[2];
    // The text style is stored in upper case, although the template has "number".
    EXPECT_EQ(c.TextStyle, "NUMBER");
    EXPECT_EQ(c.Align, 0u);
    // The report gives no width for C, so the 40 comes from its template.
    EXPECT_EQ(c.Width, 40);
    EXPECT_EQ(defs[1]->ContainerTypes, 0);
    // The container types are a bit mask: "none" leaves no bit set, and one named type sets the
    // bit at its number.
    EXPECT_EQ(defs[2]->ContainerTypes, 1u << ctCCTV);

    // Without either right A goes too.
    rights.clear();
    // Emptying the list makes defs[0] the definition from the second load.
    defs.clear();
    l->LoadReportConfig(install / "SECTORANALYSIS", "Reports.xml", defs);
    EXPECT_EQ(names(*defs[0]), "BC");
}

TEST_F(LoadReport, SharedTablesAndFileMap) {
    auto first = loader();
    // The lookup ignores case: the map holds "r" and "Both", and the tests ask for "R" and "BOTH".
    EXPECT_EQ(first->GetConfigFileName("R"), "first.xml");
    EXPECT_EQ(first->GetConfigFileName("BOTH"), "second.xml");  // the group read last
    EXPECT_EQ(first->GetConfigFileName("nope"), "");
    // A second loader naming other files keeps what the first loaded.
    TzrLoadReport second(tables, nullptr);
    // The missing files neither raise an error nor empty the shared tables.
    second.LoadReportFileConfig(install / "SECTORANALYSIS", "Missing.xml");
    second.LoadFieldCollection(install / "SECTORANALYSIS", "Missing.xml");
    EXPECT_EQ(second.GetConfigFileName("r"), "first.xml");
    EXPECT_EQ(tables->FieldCollection->size(), 2u);
    EXPECT_EQ(tables->FieldCollection->at("A")->Caption, "Alpha");
    // Without tables a loader can still be built, and its lookup gives an empty name.
    TzrLoadReport empty(nullptr, nullptr);
    EXPECT_EQ(empty.GetConfigFileName("r"), "");
}

TEST_F(LoadReport, BadAttributesRaiseTheirConversionError) {
    struct Case {
        const char* xml;
    };
    // The texts are well-formed XML, so the error comes from the value: a word as an integer, a
    // word as a boolean, a decimal comma, and a bad number on the report itself. The root and
    // column elements have other names than in kReports and are still read.
    for (const char* xml : {R"(<r><report name="X"><c name="A" width="wide"/></report></r>)",
                            R"(<r><report name="X"><c name="A" issort="perhaps"/></report></r>)",
                            R"(<r><report name="X"><c name="A" divnum="1,5"/></report></r>)",
                            R"(<r><report name="X" lockcol="x"/></r>)"}) {
        install.write("bad.xml", xml);
        auto l = loader();
        defs.clear();
        EXPECT_THROW(l->LoadReportConfig(install.path(), "bad.xml", defs), EConvertError) << xml;
    }
    auto l = loader();
    install.write("good.xml",
                  R"(<r><report name="X"><c name="A" issort="0" checknull="TRUE" divnum="2.5"/></report></r>)");
    // "0" reads as false and "TRUE" as true, and the divisor takes a decimal point.
    l->LoadReportConfig(install.path(), "good.xml", defs);
    EXPECT_FALSE(defs.back()->FieldInfos[0]->IsSort);
    EXPECT_TRUE(defs.back()->FieldInfos[0]->Checknull);
    EXPECT_DOUBLE_EQ(defs.back()->FieldInfos[0]->DivNum(), 2.5);
}

// A definition's numbers read as every reader of numbers does; a text that
// is none fails the file (an empty attribute is no attribute).
TEST_F(LoadReport, DivisorsReadAsTheSharedTableSays) {
    auto l = loader();
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        if (c.text.empty())
            continue;
        install.write("divnum.xml",
                      R"(<r><report name="X"><c name="A" divnum=")" + std::string(c.text) + R"("/></report></r>)");
        defs.clear();
        if (c.value) {
            l->LoadReportConfig(install.path(), "divnum.xml", defs);
            TZrReportFieldInfo expected;
            // The expected value goes through SetDivNum as well, so any adjustment made there
            // applies to both sides of the comparison.
            expected.SetDivNum(*c.value);
            ASSERT_FALSE(defs.empty());
            EXPECT_EQ(defs.back()->FieldInfos[0]->DivNum(), expected.DivNum()) << "'" << c.text << "'";
        } else {
            // Entries without a value mark texts that are not numbers; these must raise an error
            // instead of giving a default divisor.
            EXPECT_THROW(l->LoadReportConfig(install.path(), "divnum.xml", defs), EConvertError)
                << "'" << c.text << "'";
        }
    }
    // "+-5" is no integer either.
    install.write("width.xml", R"(<r><report name="X"><c name="A" width="+-5"/></report></r>)");
    EXPECT_THROW(l->LoadReportConfig(install.path(), "width.xml", defs), EConvertError);
}

TEST_F(LoadReport, MergesWithTheUsersChoices) {
    // A stShow, B stNoShow, C stDefShow; the definition sorts by A.
    install.write("abc.xml", R"(<r><report name="R" sortcolname="A" sorttype="sdDesc">
        <c name="A" showstate="stShow"/><c name="B" showstate="stNoShow"/><c name="C" showstate="stDefShow"/></report></r>)");
    auto l = loader();
    l->LoadCustomConfig(user.path(), "ReportColumnConfig.XML", "");
    l->LoadReportConfig(install.path(), "abc.xml", defs);
    const TZrReportInfo& def = *defs[0];
    std::unique_ptr<TzrMergeReportInfo> m;
    // Nothing is saved for this control yet, so the show states decide: A and C appear and B does
    // not, and the definition's sort applies.
    l->GetMergeReportInfo("ctl", "abc.xml", def, m);
    EXPECT_EQ(names(*m), "AC");
    EXPECT_EQ(m->SortcolName, "A");
    EXPECT_EQ(m->Sorttype, hqcalc::sdDesc);

    // Saving under "CTL" and "r" and merging with "ctl" and "ABC.XML" shows that control, report
    // and file names are matched without regard to case.
    l->UpdateCustomConfig("CTL", "abc.xml", "r", "showcolumns", "B,A");
    l->GetMergeReportInfo("ctl", "ABC.XML", def, m);
    // C has the state stDefShow and comes first although the saved list leaves it out. The saved
    // columns follow in saved order, and B appears despite stNoShow.
    EXPECT_EQ(names(*m), "CBA");

    l->UpdateCustomConfig("ctl", "abc.xml", "R", "showcolumns", "B");
    l->UpdateCustomConfig("ctl", "abc.xml", "R", "sortcolumn", "A:sdAsc");
    // X names no column of this report, and its entry is passed over without an error.
    l->UpdateCustomConfig("ctl", "abc.xml", "R", "columnwidths", "A:120,C:30,X:1");
    l->GetMergeReportInfo("ctl", "abc.xml", def, m);
    EXPECT_EQ(names(*m), "CB");
    EXPECT_EQ(m->SortcolName, "");           // A is not shown
    EXPECT_EQ(def.FieldInfos[0]->Width, 0);  // widths land on the columns taken
    // The saved 30 replaces the 40 that C had from its template. A is not among the shown columns,
    // so its saved 120 is not applied yet.
    EXPECT_EQ(def.FieldInfos[2]->Width, 30);
    // Showing A again brings its saved sort and width into effect; they were kept while the column
    // was hidden.
    l->UpdateCustomConfig("ctl", "abc.xml", "R", "showcolumns", "A");
    l->GetMergeReportInfo("ctl", "abc.xml", def, m);
    EXPECT_EQ(names(*m), "CA");
    EXPECT_EQ(m->SortcolName, "A");
    EXPECT_EQ(m->Sorttype, hqcalc::sdAsc);
    EXPECT_EQ(def.FieldInfos[0]->Width, 120);  // on the definition's own column, for later merges too
    std::unique_ptr<TzrMergeReportInfo> plain;
    // This control has no saved settings, yet it sees A at 120, because merged reports share the
    // column objects of the definition.
    l->GetMergeReportInfo("other", "abc.xml", def, plain);
    EXPECT_EQ(plain->FieldInfos[0]->Width, 120);
}

TEST_F(LoadReport, AMalformedSavedSettingIsIgnoredAlone) {
    // C is 40 px wide by its template; A has no width. Each row: the saved widths and what A and C get;
    // the shown columns and the sort saved beside them always apply.
    struct Case {
        const char* widths;
        std::int32_t a, c;
    };
    // A bad width affects only its own entry: in "A:120,C:wide" A gets 120 and C keeps 40. A
    // leading plus is accepted, while a minus, a space before the number, trailing text, an empty
    // value and a number too large for 32 bits are refused. An entry without a colon is skipped.
    const Case cases[] = {
        {"A:120,C:wide", 120, 40}, {"C:-5,A:7", 7, 40}, {"C:,A:9", 9, 40},        {"C:12px", 0, 40},
        {"C: 30", 0, 40},          {"A:+3,C:3", 3, 3},  {"C:99999999999", 0, 40}, {"wide,A:5", 5, 40},
    };
    install.write("abc.xml", R"(<r><report name="R" sortcolname="C" sorttype="sdDesc">
        <c name="A" showstate="stShow"/><c name="B" showstate="stNoShow"/><c name="C" showstate="stDefShow"/></report></r>)");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.widths);
        // The file is written directly, so the malformed text reaches the loader as it would from
        // disk.
        user.write("ReportColumnConfig.XML",
                   std::string(R"(<ReprotColumnConfig><ConfigFile controlid="ctl" name="abc.xml">
            <ConfigColumn report="R" showcolumns="B,A" sortcolumn="A:sdAsc" columnwidths=")") +
                       k.widths + R"(" /></ConfigFile></ReprotColumnConfig>)");
        defs.clear();
        // Merging writes widths into shared columns, so each case starts with new tables and
        // definitions; otherwise A could keep 120 from the first case. The tables must be replaced
        // before loader() hands them over.
        tables = std::make_shared<TzrReportTables>();
        // This loader ends with the loop pass and writes the user file then; the next pass
        // replaces that file before loading.
        auto l = loader();
        l->LoadCustomConfig(user.path(), "ReportColumnConfig.XML", "");
        l->LoadReportConfig(install.path(), "abc.xml", defs);
        std::unique_ptr<TzrMergeReportInfo> m;
        ASSERT_NO_THROW(l->GetMergeReportInfo("ctl", "abc.xml", *defs[0], m));
        EXPECT_EQ(names(*m), "CBA");
        EXPECT_EQ(m->SortcolName, "A");
        EXPECT_EQ(m->Sorttype, hqcalc::sdAsc);
        // In the order "CBA", A stands at index 2 and C at index 0.
        EXPECT_EQ(m->FieldInfos[2]->Width, k.a);
        EXPECT_EQ(m->FieldInfos[0]->Width, k.c);
    }
}

TEST_F(LoadReport, UserFileIsWrittenWholeAndReadBack) {
    // The comparison covers the whole text, with its indentation and attribute order. No
    // columnwidths attribute is expected, since no widths were set.
    const std::string expected = R"(<?xml version="1.0" encoding="utf-8"?>
<ReprotColumnConfig>
  <ConfigFile controlid="ctl" name="abc.xml">
    <ConfigColumn report="R" showcolumns="B,A" sortcolumn="A:sdAsc" />
  </ConfigFile>
</ReprotColumnConfig>
)";
    {
        // There is no explicit save: the loader's end at the closing brace writes the file, so the
        // checks must come after that scope.
        auto l = loader();
        l->LoadCustomConfig(user.path(), "ReportColumnConfig.XML", "");
        l->UpdateCustomConfig("ctl", "abc.xml", "R", "showcolumns", "B,A");
        l->UpdateCustomConfig("ctl", "abc.xml", "R", "sortcolumn", "A:sdAsc");
    }
    EXPECT_EQ(user.read("ReportColumnConfig.XML"), expected);
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(user / "ReportColumnConfig.XML.tmp"));
    {
        auto l = loader();
        l->LoadCustomConfig(user.path(), "ReportColumnConfig.XML", "");
    }
    EXPECT_EQ(user.read("ReportColumnConfig.XML"), expected);  // unchanged content, written again

    // A loader that never loaded a user file writes none.
    { auto l = loader(); }
    // The user folder must still hold one entry, the file written above.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user.path()), {}), 1);

    // Nor one given no folder: nothing lands in the folder the process runs in.
    {
        // A file name without a folder would resolve against the current directory, so the process
        // is moved into an empty one where a stray file would show.
        const std::filesystem::path was = std::filesystem::current_path(), cwd = user / "cwd";
        std::filesystem::create_directories(cwd);
        std::filesystem::current_path(cwd);
        {
            auto l = loader();
            l->LoadCustomConfig({}, "ReportColumnConfig.XML", "");
            l->UpdateCustomConfig("ctl", "abc.xml", "R", "showcolumns", "A");
        }
        // The old directory is restored before the check, because the setting belongs to the whole
        // process and would affect later tests.
        std::filesystem::current_path(was);
        EXPECT_TRUE(std::filesystem::is_empty(cwd));
    }

    // A folder where the file should be: the destructor swallows the failure.
    std::filesystem::create_directories(user / "blocked" / "ReportColumnConfig.XML");
    auto l = loader();
    l->LoadCustomConfig(user / "blocked", "ReportColumnConfig.XML", "");
    // Called directly, the save reports the failure to its caller; only the destructor keeps it to
    // itself, as an exception that leaves a destructor normally ends the process.
    EXPECT_THROW(l->SaveCustomConfig(), EWriteError);
    EXPECT_NO_THROW(l.reset());
}

TEST(SplitConfigValue, Pieces) {
    // Empty pieces at both ends are kept, so two separators give three pieces. Text of blanks
    // alone gives no pieces at all, while blanks around a piece stay part of it.
    EXPECT_EQ(SplitConfigValue(",a,", ','), (std::vector<std::string>{"", "a", ""}));
    EXPECT_TRUE(SplitConfigValue("  ", ',').empty());
    EXPECT_EQ(SplitConfigValue(" a ,b", ','), (std::vector<std::string>{" a ", "b"}));
}

}  // namespace
