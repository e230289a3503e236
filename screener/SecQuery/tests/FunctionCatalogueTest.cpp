/*
 * Checks how TQEFunctionManager loads indicator definitions from an XML catalogue, a user file and
 * a binary cache, and how it writes them back. Loading upper-cases names, turns braced references
 * in bodies into internal names and enters the functions in one table for the whole tree. Saving a
 * user definition reverses the body conversion, so a file holds the readable form and memory the
 * internal one. Several tests therefore load, save and load again with a second manager. Bad
 * catalogues must raise Exception, and cut cache data EReadError.
 */
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEFunctionManager.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace screener::secquery;

namespace {

// The uneven blanks, tabs and line breaks are deliberate input: the tests below compare the
// cleaned text character by character, so reindenting this literal changes their results.
const char* const kFunctionsCatalogue = R"(<?xml version="1.0" encoding="gb2312"?>
<functionGroup name="root" displayName="全部">
  <!-- a comment adds no node -->
  <functionGroup name="Zelm函数库" expand="true" qeStock="true">
    <function name="close" resultType="Float" displayName="收盘价" indivFund="true" daySet="日">
      <params>
        <param name="date" type="TradeDate" displayName="日期"/>
        <param name="Days" type="Integer" default="5" lookupTable="dayTable"/>
      </params>
      <var>x: Integer</var>
      <body>	  result := {ma}(date)
    + 1;</body>
      <summary>  收盘价
说明
        <param name="days">天数</param>
        <returns>价格</returns>
      </summary>
    </function>
    <function name="ma" reFunc="X" scriptType="PLAN"><params/><body>result := 0;</body></function>
    <function name="ma" link="true"><body>x</body></function>
  </functionGroup>
  <function name="最新" visible="0"><body>result := {close}(1) + {CLOSE}(2);</body></function>
</functionGroup>
)";

// Encodes the text as its XML header declares; written as UTF-8, the Chinese names would be
// misread.
std::filesystem::path FunctionCatalogueWriteGb2312(const testkit::TempDir& dir, std::string_view name,
                                                   std::string_view utf8) {
    return dir.write(name, platform::text::utf8ToCp936(utf8));
}

// The XML catalogue is the one file written here. The cache and the user file are just paths, in
// the order cache, XML, user file.
TQECatalogueFiles FilesIn(const testkit::TempDir& dir) {
    return {dir / "FuncDefine.dat", FunctionCatalogueWriteGb2312(dir, "funcDefine.xml", kFunctionsCatalogue),
            dir / "user/funcDefine_user.xml"};
}

}  // namespace

TEST(FunctionCatalogue, InternalNames) {
    // Each byte of the upper-cased name gives two letters, one per half byte, with A for 0: 'A' is
    // 0x41 and becomes "EB". The underscore in front makes the result an identifier a script can
    // use.
    EXPECT_EQ(FunctionNameToInternalName("abc"), "_EBECED");
    // Chinese text is encoded from its code page 936 bytes: D7 EE D0 C2 gives NH OO NA MC.
    EXPECT_EQ(FunctionNameToInternalName("最新"), "_NHOONAMC");
    EXPECT_EQ(InternalNameToFunctionName(FunctionNameToInternalName("CLOSE_5")), "CLOSE_5");
    // The way back works for plain ASCII names; a Chinese name does not return as it was, so the
    // internal name cannot replace the stored one.
    EXPECT_NE(InternalNameToFunctionName(FunctionNameToInternalName("最新")), "最新");
    EXPECT_EQ(JPFunctionNameToInternalName("abc"), "_EBECED");
}

TEST(FunctionCatalogue, LoadsTreeTableAndScript) {
    testkit::TempDir dir;
    TQEFunctionManager m(FilesIn(dir));
    TQEFunctionDefine& root = m.RootGroup();
    ASSERT_EQ(root.Count(), 2);  // the comment made no node
    // With true as second argument a missing name throws; without it the result is null, as the
    // checks further down show.
    TQEFunctionDefine* close = m.GetFunctionDefine("CLOSE", true);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->Name(), "CLOSE");
    EXPECT_EQ(close->DisplayName, "收盘价");
    EXPECT_EQ(close->FuncDisplays, FuncDisplayBit(indivFund));
    EXPECT_EQ(close->DaySet, mdDay);
    EXPECT_EQ(close->ResultType, ftFloat);
    ASSERT_EQ(close->ParamDefines().Count(), 2);
    const TQEParamDefine& date = close->ParamDefines()[0];
    EXPECT_TRUE(date.DefaultValue.isNull());
    // The XML names no macro table for this parameter; loading fills one in for the trade date
    // type.
    EXPECT_EQ(date.MacroTable, "defaultTradeDateMacro");
    // The remark comes from the param element inside the summary, matched by name in any letter
    // case: "days" there, "Days" in the parameter list.
    EXPECT_EQ(close->ParamDefines()[1].Remark, "天数");
    // The addresses are compared, so the result must be the parameter in the list itself and not a
    // copy.
    EXPECT_EQ(close->TimeParamDefine(), &close->ParamDefines()[0]);
    // The outer blanks are trimmed, and each further line starts with a tab after CR LF.
    EXPECT_EQ(close->Summary, "收盘价\r\n\t说明");
    ASSERT_EQ(close->Returns.size(), 1u);

    // Braced references become internal names, lines get two blanks.
    const std::string ma = FunctionNameToInternalName("ma");
    EXPECT_EQ(close->Body, "  result := " + ma + "(date)\r\n  + 1;");
    // Usings keeps the reference as it was written, in lower case and without checking it: the
    // table has no entry MA.
    EXPECT_EQ(close->Usings, std::vector<std::string>{"ma"});
    EXPECT_EQ(close->Script(), "//CLOSE\r\nfunction " + close->InternalName +
                                   "(DATE, DAYS);\r\nvar x: Integer;\r\nbegin\r\n" + close->Body + "\r\nend;\r\n\r\n");

    // reFunc makes the key; links are not entered; lower and upper case references agree.
    EXPECT_NE(m.GetFunctionDefine("MAX"), nullptr);
    EXPECT_EQ(m.GetFunctionDefine("MAX")->ScriptType, stPlan);
    // The name MA with reFunc "X" is entered as MAX, and the second ma is a link, so nothing is
    // left under plain MA.
    EXPECT_EQ(m.GetFunctionDefine("MA"), nullptr);
    TQEFunctionDefine* latest = m.GetFunctionDefine("最新");
    ASSERT_NE(latest, nullptr);
    EXPECT_FALSE(latest->Visible);
    EXPECT_EQ(latest->Body, "result := " + close->InternalName + "(1) + " + close->InternalName + "(2);");
    EXPECT_EQ(root.LeftCount(), 3);  // CLOSE, MA and its link; 最新 is hidden
    try {
        m.GetFunctionDefine("NONE", true);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "FunctionTableItem is null - NONE");
    }
}

TEST(FunctionCatalogue, ReformatCases) {
    // Leading blanks of a line shrink to two, empty lines vanish, and CR, LF or both become CR LF.
    // A first line with no indent gets none, while later lines are always indented.
    TQEFunctionDefine d;
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {" \t a;", "  a;"},
        {"a\n\n    b", "a\r\n  b"},
        {"a\r\n\tb\rc", "a\r\n  b\r\n  c"},
        {"x{ab", "x_EBEC"},  // an unclosed reference takes the rest
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.Reformat(c.in), c.out) << c.in;
    // The summary form differs from the body form: the first line loses its indent, later ones get
    // a tab, and a final line break is dropped.
    EXPECT_EQ(TQEFunctionDefine::ReformatText("  a\r\nb\n"), "a\r\n\tb");

    // Longest first: the internal name of "AB" lies inside that of "ABC".
    d.Reformat("{ab}+{abc}");
    // "_EBEC" starts "_EBECED", so replacing the shorter name first would leave "{ab}ED". The
    // lower case cannot come from the internal names, which encode upper case; it depends on the
    // references d recorded in Reformat.
    EXPECT_EQ(d.ReverseFormat(d.Reformat("{ab}+{abc}")), "{ab}+{abc}");
}

// Each case must fail in the constructor, so no half-loaded manager exists afterwards. A null text
// means the file is not written at all.
TEST(FunctionCatalogue, LoadErrors) {
    testkit::TempDir dir;
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    } cases[] = {
        {"missing.xml", nullptr, "Config file is bad: "},
        {"broken.xml", "<functionGroup name='a'>", "Config file is bad: "},
        {"noname.xml", "<functionGroup><function name=''/></functionGroup>", "name is null, loading ScriptConfig"},
        {"script.xml", "<functionGroup name='a'><function name='f' scriptType='x'/></functionGroup>",
         "bad ScriptType name:x"},
        {"notype.xml",
         "<functionGroup name='a'><function name='f'><params><param name='p'/></params></function></functionGroup>",
         "bad FuncType name:"},
        {"commentparam.xml",
         "<functionGroup name='a'><function name='f'><params><!-- c --></params></function></functionGroup>",
         "bad FuncType name:"},
        {"dup.xml",
         "<functionGroup name='a'><function name='f'/><functionGroup name='g'><function "
         "name='F'/></functionGroup></functionGroup>",
         "配置文件指标名称重复:F"},
    };
    for (const Case& c : cases) {
        TQECatalogueFiles files{{}, c.text ? dir.write(c.name, c.text) : dir / c.name, {}};
        try {
            TQEFunctionManager m(files);
            ADD_FAILURE() << c.name;
        } catch (const Exception& e) {
            // The expected text may stand anywhere in the message, since some messages carry more
            // than the fixed part.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(FunctionCatalogue, UserFileRoundTrips) {
    testkit::TempDir dir;
    const TQECatalogueFiles files = FilesIn(dir);
    std::string reference;
    {
        TQEFunctionManager m(files);
        TQEFunctionDefine* f = m.NewUserFunctionDefine(FuncDisplayBit(qeStock));
        ASSERT_NE(f, nullptr);
        // The user group hangs below the catalogue's own "Zelm函数库" group, found here in another
        // letter case.
        EXPECT_EQ(m.UserGroup()->Parent(), m.RootGroup().FindGroup("zelm函数库"));
        // These characters have a meaning in XML, so they come back unchanged only if saving
        // escapes them.
        f->DisplayName = "a<b & \"c\"";
        f->Body = f->Reformat("result := {close}(1);");
        // The manager chose the name itself, so it is kept as a string for finding the definition
        // after this manager is gone.
        reference = f->Name();
        m.SaveUserFunctionDefine();
    }
    const std::string text = platform::text::cp936ToUtf8(dir.read("user/funcDefine_user.xml"));
    // Two searches for CR LF cut out the first two lines. The comparison is exact, down to the
    // double blank before qeStock.
    EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2),
              "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n"
              "<functionGroup name=\"MyFunctionDefine\" versionMajor=\"2\" versionMinor=\"0\" displayName=\"我的指标\" "
              "enName=\" Customized Data \" expand=\"true\" visible=\"true\" dbStock=\"true\" dbHStock=\"true\"  "
              "qeStock=\"true\" dbFund=\"true\" qeFund=\"true\" dbBond=\"true\" qeBond=\"true\" dbFuture=\"true\" "
              "qeFuture=\"true\" >\r\n");
    // The file holds the braced reference although Body held the internal name, so saving has to
    // reverse the conversion.
    EXPECT_NE(text.find("    result := {close}(1);\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" scalarDefault=\"\"  qeStock = \"true\" >\r\n"), std::string::npos) << text;

    TQEFunctionManager again(files);
    TQEFunctionDefine* f = again.GetFunctionDefine(reference, true);
    EXPECT_EQ(f->DisplayName, "a<b & \"c\"");
    EXPECT_EQ(f->Body, "result := " + again.GetFunctionDefine("CLOSE")->InternalName + "(1);");
    EXPECT_EQ(f->FuncDisplays, FuncDisplayBit(qeStock));
    EXPECT_TRUE(again.UserGroup()->FuncDisplays & FuncDisplayBit(dbHStock));

    again.DeleteUserFunctionDefine(f);
    EXPECT_EQ(again.GetFunctionDefine(reference), nullptr);
    // No save is called after the deletion, yet a new manager finds the group empty: deleting
    // writes the user file itself.
    TQEFunctionManager third(files);
    EXPECT_EQ(third.UserGroup()->Count(), 0);
}

TEST(FunctionCatalogue, NoUserGroupWithoutItsHolder) {
    testkit::TempDir dir;
    TQECatalogueFiles files{
        {},
        dir.write("f.xml", "<functionGroup name='a'><function name='f'/></functionGroup>"),
        dir.write("u.xml", "<functionGroup name='MyFunctionDefine'><function name='g'/></functionGroup>")};
    // The user file exists and holds a function, but the main catalogue lacks the group that would
    // hold it. Its contents are skipped without an error, and creating a definition returns null,
    // which callers must check.
    TQEFunctionManager m(files);
    EXPECT_EQ(m.UserGroup(), nullptr);
    EXPECT_EQ(m.GetFunctionDefine("G"), nullptr);
    EXPECT_EQ(m.NewUserFunctionDefine(0), nullptr);
}

TEST(FunctionCatalogue, BinaryCacheReadsBackEqualAndRefusesShortInput) {
    testkit::TempDir dir;
    TQECatalogueFiles files = FilesIn(dir);
    // With no cache path, this manager has to read the XML, which gives the reference for the
    // comparison below.
    files.BinFile.clear();
    TQEFunctionManager fromXml(files);
    TQEFunctionDefine& close = *fromXml.GetFunctionDefine("CLOSE");
    // These values are set by hand to send a real number and an integer too large for 16 bits
    // through the cache.
    close.ParamDefines()[1].DefaultValue = Variant(2.5);
    close.ParamDefines()[0].Value = Variant(100000);
    const std::filesystem::path bin = dir / "FuncDefine.dat";
    fromXml.SaveBin(fromXml.RootGroup(), bin);

    files.BinFile = bin;
    // Pointing the XML path at a missing file proves that the definitions below come from the
    // cache; reading the XML would throw.
    files.XmlFile = dir / "absent.xml";  // the cache is read instead
    TQEFunctionManager fromBin(files);
    EXPECT_EQ(fromBin.RootGroup().XmlText(), fromXml.RootGroup().XmlText());
    TQEFunctionDefine& back = *fromBin.GetFunctionDefine("CLOSE");
    EXPECT_EQ(back.Script(), close.Script());
    EXPECT_EQ(back.Summary, close.Summary);
    EXPECT_EQ(back.Returns, close.Returns);
    EXPECT_EQ(back.FuncDisplays, close.FuncDisplays);
    EXPECT_EQ(back.DaySet, close.DaySet);
    EXPECT_EQ(back.InternalName, close.InternalName);
    EXPECT_DOUBLE_EQ(screener::engine::ToDouble(back.ParamDefines()[1].DefaultValue), 2.5);
    EXPECT_EQ(screener::engine::ToInt64(back.ParamDefines()[0].Value), 100000);
    EXPECT_EQ(fromBin.GetFunctionDefine("最新")->Body, fromXml.GetFunctionDefine("最新")->Body);

    // Every cut of the stream fails as a read error, never reads past it.
    const std::string bytes = dir.read("FuncDefine.dat");
    // Lengths from 0 to one byte short of the whole are tried, with a new definition each time so
    // that no partly read state carries over.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        TQEFunctionDefine d;
        EXPECT_THROW(TQEFunctionDefineReader(std::string_view(bytes).substr(0, n)).ReadFunctionDefine(d), EReadError)
            << n;
    }
    TQEFunctionDefine d;
    std::string unknown = bytes;
    // The replacement has the same length, so the stream's layout stays intact and just the
    // property name is unknown.
    unknown.replace(unknown.find("IsGroup"), 7, "IsGruop");
    EXPECT_THROW(TQEFunctionDefineReader(unknown).ReadFunctionDefine(d), EReadError);
}

// The fuzz corpus of the binary cache holds every kind of value record (the
// four text forms, the integer widths, extended reals, dates, Booleans,
// identifiers, sets, string lists, collections, nested groups): each seed
// reads whole and writes back to bytes that read the same.
TEST(FunctionCatalogue, EverySeedOfTheFuzzCorpusReads) {
    const std::filesystem::path corpus = testkit::sourceDir() / "fuzz/corpus/screener_funcdefine_bin";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        ++seeds;
        // Binary mode keeps the bytes as stored; text mode would translate line ends on Windows.
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        TQEFunctionDefine d;
        ASSERT_NO_THROW(TQEFunctionDefineReader(bytes).ReadFunctionDefine(d)) << entry.path();
        const std::string again = TQEFunctionDefineWriter().WriteFunctionDefine(d);
        TQEFunctionDefine back;
        ASSERT_NO_THROW(TQEFunctionDefineReader(again).ReadFunctionDefine(back)) << entry.path();
        // The second writing is compared with the first and not with the seed, because the writer
        // may choose another form for a value than the seed used.
        EXPECT_EQ(TQEFunctionDefineWriter().WriteFunctionDefine(back), again) << entry.path();
    }
    // Fails when the corpus directory is empty, as the loop would then check nothing.
    EXPECT_GT(seeds, 0);
}
