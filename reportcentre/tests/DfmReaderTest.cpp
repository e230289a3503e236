/*
 * Runs layout text through the reader and checks the object tree, the preparation step, the faults
 * and the class list. PrepareLayoutText works on raw text and returns an optional text, which
 * ReadDfmText then parses into nested objects with properties and children. CheckLayoutClasses
 * walks a parsed tree afterwards. Parse and class faults both arrive as EDfmError, whose Line()
 * counts from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reportcentre/layout/DfmReader.h"

namespace reportcentre::layout {
namespace {

constexpr const char* kFixtureLayout = R"(object frmBeta: TfrmBeta
  Left = 0
  Top = -8
  Width = 320
  Caption = 'Beta '#35745#31639' ('#39'x'#39')'
  Font.Name = 'Tahoma'
  Color = $00FFEEDD
  Ratio = 1.5
  Anchors = [akLeft, akTop]
  Visible = True
  OnClick = btnClick
  Hint = 'first' +
    'second'
  object pnlTop: TPanel [1]
    Align = alTop
    Items.Strings = (
      'one'
      'two')
    Glyph.Data = {
      0A0B0C
      0D}
    object btnGo: TButton
      Caption = 'Go'
        onclick = stays
    end
  end
  object gridData: TZrURCF9Grid
    Columns = <
      item
        Caption = 'Code'
        Width = 80
      end
      item
        Caption = 'Name'
      end>
  end
end
)";

TEST(DfmReader, ReadsObjectsPropertiesAndEveryValueKind) {
    const TDfmObject root = ReadDfmText(kFixtureLayout);
    EXPECT_EQ(root.Name, "frmBeta");
    EXPECT_EQ(root.ClassName, "TfrmBeta");
    ASSERT_EQ(root.Children.size(), 2u);
    // The layout spells it Top; the look-up ignores letter case.
    EXPECT_EQ(root.FindProp("top")->Value.Int, -8);
    // '#35745#31639' are two UTF-16 codes; '' inside quotes is one quote.
    EXPECT_EQ(root.FindProp("Caption")->Value.Text, "Beta 计算 ('x')");
    EXPECT_EQ(root.FindProp("Font.Name")->Value.Text, "Tahoma");
    EXPECT_EQ(root.FindProp("Color")->Value.Int, 0x00FFEEDD);
    EXPECT_DOUBLE_EQ(root.FindProp("Ratio")->Value.Float, 1.5);
    EXPECT_EQ(root.FindProp("Anchors")->Value.Set, (std::vector<std::string>{"akLeft", "akTop"}));
    EXPECT_EQ(root.FindProp("Visible")->Value.Text, "True");
    EXPECT_EQ(root.FindProp("Hint")->Value.Text, "firstsecond");
    EXPECT_EQ(root.FindProp("Hint")->Line, 12);

    const TDfmObject& panel = root.Children[0];
    EXPECT_EQ(panel.Index, 1);
    const TDfmValue& list = panel.FindProp("Items.Strings")->Value;
    ASSERT_EQ(list.FKind, TDfmValue::Kind::List);
    ASSERT_EQ(list.Items.size(), 2u);
    EXPECT_EQ(list.Items[1].Text, "two");
    // Hex digits run on across line breaks: 0A0B0C and then 0D give four bytes.
    EXPECT_EQ(panel.FindProp("Glyph.Data")->Value.Text, std::string("\x0A\x0B\x0C\x0D"));
    ASSERT_NE(root.FindObject("btngo"), nullptr);
    EXPECT_EQ(root.FindObject("btnGo")->FindProp("onclick")->Value.Text, "stays");

    const TDfmValue& columns = root.Children[1].FindProp("Columns")->Value;
    ASSERT_EQ(columns.Collection.size(), 2u);
    // Props keep the order of the text, so in the first item index 0 is Caption and index 1 is
    // Width.
    EXPECT_EQ(columns.Collection[0].Props[1].Value.Int, 80);
    EXPECT_EQ(columns.Collection[1].Props[0].Value.Text, "Name");
}

TEST(DfmReader, PreparingReplacesTheRootClassAndDropsEventLines) {
    const auto text = PrepareLayoutText(kFixtureLayout);
    ASSERT_TRUE(text);
    const TDfmObject root = ReadDfmText(*text);
    EXPECT_EQ(root.Name, "frmBeta");
    EXPECT_EQ(root.ClassName, "TFrame");
    EXPECT_EQ(root.FindProp("OnClick"), nullptr);
    // Only "On" with that letter case starts an event line.
    EXPECT_NE(root.FindObject("btnGo")->FindProp("onclick"), nullptr);

    // Leading spaces and tabs don't hide an event line. Options stays because it starts with "Op",
    // and onclick because its letters are lower case.
    std::vector<std::string> lines{"  OnClick = a", "Options = [x]", "onclick = b", "\tOnEnter = c"};
    RemoveEventProperties(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"Options = [x]", "onclick = b"}));

    // Text that can't be prepared gives an empty optional and no exception. The second header has
    // no space after its colon, unlike the headers accepted elsewhere here.
    EXPECT_FALSE(PrepareLayoutText(""));
    EXPECT_FALSE(PrepareLayoutText("object frmFoo:TfrmFoo\nend\n"));
    // A byte-order mark says UTF-8; otherwise the bytes are code page 936.
    EXPECT_EQ(
        ReadDfmText(*PrepareLayoutText("object a: T\n Caption = '\xC6\xD6'\nend")).FindProp("Caption")->Value.Text,
        "浦");
    EXPECT_EQ(ReadDfmText(*PrepareLayoutText("\xEF\xBB\xBFobject a: T\n Caption = '浦'\nend"))
                  .FindProp("Caption")
                  ->Value.Text,
              "浦");
}

TEST(DfmReader, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"object a: TPanel\n  Left 5\nend", 2},
        {"object a: TPanel\n  Caption = 'open\nend", 2},
        {"object a: TPanel\n  Left = 5\n", 1},
        {"object a: TPanel\n  Data = {0A0\n  }\nend", 3},
        {"object a: TPanel\n  Items = <\n    item\n      A = 1\n  >\nend", 5},
        {"object a: TPanel\nend\nobject b: TPanel\nend", 3},
        {"thing a: TPanel\nend", 1},
        {"object a: TPanel\n  X = [a b]\nend", 2},
        {"object a: TPanel\n  X = #\nend", 2},
        {"object a: TPanel\n  X = 99999999999999999999\nend", 2},
        {"object a: TPanel\n  X = 1e999\nend", 2},
        {"object a: TPanel\n  X = 1.5.5\nend", 2},
    };
    for (const Case& c : cases) {
        try {
            ReadDfmText(c.text);
            // A missing exception is recorded without ending the loop, so the remaining cases
            // still run.
            ADD_FAILURE() << c.text;
        } catch (const EDfmError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.text << " -> " << e.what();
            // rfind from position 0 can match only at the start, which makes this a prefix test on
            // the message.
            EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << e.what();
        }
    }
}

TEST(DfmReader, DepthAndSizeAreCapped) {
    std::string deep;
    for (int i = 0; i < 100; ++i)
        deep += "object a: TPanel\n";
    for (int i = 0; i < 100; ++i)
        deep += "end\n";
    // The text is well formed, with 100 headers and 100 ends, so only the default nesting limit
    // can refuse it.
    EXPECT_THROW(ReadDfmText(deep), EDfmError);
    TDfmLimits small;
    small.MaxTextBytes = 10;
    // The text has 20 bytes against a limit of 10; with the default limits the same object would
    // be read.
    EXPECT_THROW(ReadDfmText("object a: TPanel\nend", small), EDfmError);
}

TEST(DfmReader, TheLayoutClassesAreFixed) {
    const auto names = LayoutClassNames();
    // Both the count and the sampled positions are pinned, so inserting a class early in the list
    // fails here even if the names stay.
    ASSERT_EQ(names.size(), 53u);
    EXPECT_STREQ(names[0], "TForm");
    EXPECT_STREQ(names[29], "TFrame");
    EXPECT_STREQ(names[32], "TURCScript");
    EXPECT_STREQ(names[42], "TZMChart");
    EXPECT_STREQ(names[46], "TZrURCF9Grid");
    EXPECT_STREQ(names[52], "TRzButtonEdit");
    EXPECT_TRUE(IsLayoutClass("tpanel"));
    EXPECT_NO_THROW(CheckLayoutClasses(ReadDfmText(kFixtureLayout)));
    try {
        // The unlisted class sits two levels below the root, so the check has to descend, and its
        // fault carries the line of that object's header.
        CheckLayoutClasses(
            ReadDfmText("object f: TFrame\n object x: TPanel\n  object y: TShellExec\n  end\n end\nend"));
        ADD_FAILURE();
    } catch (const EDfmError& e) {
        EXPECT_EQ(e.Line(), 3);
    }
}

}  // namespace
}  // namespace reportcentre::layout
