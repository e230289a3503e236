// The calculator grid configuration: root switches, column and cell
// defaults by kind, formats, drop-down data, and the limits of an untrusted
// document.
#include <gtest/gtest.h>

#include "bond/calc/uZrBCGridXML.h"
#include "core/contracts/ZrExceptions.h"

namespace {

using namespace bond::calc;
namespace b = bond::base;

TEST(BCGridXML, RootSwitches) {
    struct Case {
        const char* root;
        bool autoRequest;
        TZrBCGridRadioType radio;
    };
    // An absent or empty "ard" keeps auto request on, and of the values tried here only '0' turns
    // it off. An "rt" outside the known kinds, such as 9, falls back to rtNormal instead of being
    // cast into the enumeration.
    for (const Case& c : std::initializer_list<Case>{{"<g/>", true, rtNormal},
                                                     {"<g ard='0' rt='2'/>", false, rtDouble},
                                                     {"<g ard='1' rt='1'/>", true, rtAll},
                                                     {"<g ard='' rt='9'/>", true, rtNormal}}) {
        const TZrBCGridLayout l = DecodeBCGridLayout(c.root);
        EXPECT_EQ(l.AutoRequestData, c.autoRequest) << c.root;
        EXPECT_EQ(l.RadioType, c.radio) << c.root;
    }
    const TZrBCGridLayout l = DecodeBCGridLayout("<g c='BC2' qg='A,B' rg='C' aw='true' sort='1' sh='0' bc='clRed'/>");
    EXPECT_EQ(l.ReportName, "BC2");
    EXPECT_EQ(l.RequireGridList, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(l.RequestGridList, (std::vector<std::string>{"C"}));
    EXPECT_TRUE(l.FullFillClient && l.AutoSorted);
    EXPECT_EQ(l.ShowHeader, false);
    // An optional switch the root doesn't give stays unset, so a caller can tell "not said" from
    // "off".
    EXPECT_FALSE(l.ShowBand.has_value());
    // Colours keep red in the low byte: clRed is 0x0000FF, and "$000080" in the next test is a
    // dark red, not a blue.
    EXPECT_EQ(l.Color, 0x0000FFu);
}

TEST(BCGridXML, ColumnAndCellDefaultsByKind) {
    const TZrBCGridLayout l = DecodeBCGridLayout(
        "<g fc='$000080'><B n='Band'>"
        "<C c='Plain' n='p' s='30'><N n='a'/><N n='b' ct='COMBO' dl='x,y' cc='d1,d2' cs='src'/><X/>"
        "<N n='c' ct='DATE'/><N n='d' ct='combo' dt='INTEGER'/><N n='e' r='0' dt='double' df='2'/>"
        "<N n='f' dt='float'/><N n='g' r='1' ct='SPIN' v='shown' radio='1' checked='1' he='1' calc='1'/></C>"
        "<C c='Date' t='DATE' u='1' no='1' s='x'/><C c='F' t='SPIN' dt='DOUBLE' df='0'/></B></g>");
    ASSERT_EQ(l.Bands.size(), 1u);
    const auto& cols = l.Bands[0].Columns;
    ASSERT_EQ(cols.size(), 3u);
    EXPECT_EQ(cols[0].Name, "p");
    EXPECT_TRUE(cols[0].ReadOnly);  // plain kind without "r"
    EXPECT_EQ(cols[0].DataType, b::b1dtBool);
    EXPECT_EQ(cols[0].Width, 30);
    // The column has no colour of its own and takes the root's "fc"; its last cell below gets the
    // same value.
    EXPECT_EQ(cols[0].FontColor, 0x000080u);
    EXPECT_EQ(cols[1].DataType, b::b1dtChar8Date);
    EXPECT_FALSE(cols[1].ReadOnly);
    EXPECT_TRUE(cols[1].IsListColumn && cols[1].isSerNo);
    // A width that is no number (s='x') is left unset; it neither raises an error nor becomes 0.
    EXPECT_FALSE(cols[1].Width.has_value());
    // The digits after the point come from "df": '0' leaves none and '2' gives ".00". Cell "f"
    // below has no "df" and gets four.
    EXPECT_EQ(cols[2].DataFormat, "###,###,###,##0");
    const auto& cells = cols[0].Cells;
    // The column has eight child elements but seven cells, because X makes none. It still takes a
    // row, so N 'c' is cells[2] while its RowIndex is 3.
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_TRUE(cells[0].ReadOnly);
    EXPECT_EQ(cells[0].DataType, b::b1dtString);
    EXPECT_FALSE(cells[1].ReadOnly);  // a combo without "r" is editable
    ASSERT_TRUE(cells[1].Combo);
    EXPECT_EQ(cells[1].Combo->DisplayList, "x,y");
    EXPECT_EQ(cells[1].Combo->SourceCell, "src");
    // Rows count every child element, names or not.
    EXPECT_EQ(cells[2].RowIndex, 3);
    EXPECT_EQ(cells[2].DataType, b::b1dtChar8Date);
    // An explicit "dt" decides the data type even on a combo. Cell "c" gives no "dt" and gets its
    // date type from its kind.
    EXPECT_EQ(cells[3].DataType, b::b1dtInteger);
    // A plain cell is read-only by default, as cells[0] shows; r='0' is what opens this one.
    EXPECT_FALSE(cells[4].ReadOnly);
    EXPECT_EQ(cells[4].DataFormat, "###,###,###,##0.00");
    EXPECT_EQ(cells[5].DataFormat, "###,###,###,##0.0000");
    EXPECT_TRUE(cells[6].ReadOnly && cells[6].Radio && cells[6].Checked && cells[6].HideOnEmpty && cells[6].Calc);
    EXPECT_EQ(cells[6].Text, "shown");
    EXPECT_EQ(cells[6].FontColor, 0x000080u);
}

TEST(BCGridXML, UntrustedDocumentsAreHeldToTheirLimits) {
    EXPECT_THROW(DecodeBCGridLayout("<g><B>"), EReadError);
    EXPECT_THROW(DecodeBCGridLayout(""), EReadError);
    // Names and formats keep whole characters within their sizes.
    const std::string longName(30, 'x');
    // Both results fit a size of 50 when a Chinese character counts as two: 30 + 10 x 2 = 50 keeps
    // ten of the eleven characters, while 49 + 2 = 51 drops the cell's last one whole.
    const TZrBCGridLayout names = DecodeBCGridLayout("<g><B><C n='" + longName + "中文字符很长的名字还有'><N n='" +
                                                     std::string(49, 'y') + "中'/></C></B></g>");
    EXPECT_EQ(names.Bands[0].Columns[0].Name, longName + "中文字符很长的名字还");
    EXPECT_EQ(names.Bands[0].Columns[0].Cells[0].Name, std::string(49, 'y'));
    TZrBCGridLayoutLimits limits;
    limits.MaxColumns = 2;
    const TZrBCGridLayout l = DecodeBCGridLayout("<g><B><C n='a'/><C n='b'/><C n='c'/></B></g>", limits);
    // Going over a limit doesn't throw: the first two columns stay usable, the third is dropped,
    // and Error tells the caller that the layout is cut.
    EXPECT_EQ(l.Bands[0].Columns.size(), 2u);
    EXPECT_FALSE(l.Error.empty());
}

}  // namespace
