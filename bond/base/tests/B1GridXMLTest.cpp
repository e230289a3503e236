// The grid configurations: every attribute's rule, fixed row texts, and
// documents that are refused.
#include <gtest/gtest.h>

#include "bond/base/uZrB1GridXML.h"
#include "core/contracts/ZrExceptions.h"

namespace {

using namespace bond::base;

// Decodes a grid of one band and one column carrying the given attributes, and returns that
// column. The root's own fc and bc differ from button face, so a test can tell a colour inherited
// from the grid from the fixed default. The size checks are EXPECT because ASSERT cannot be used
// in a function that returns a value.
TZrB1GridColumnLayout column(const std::string& AAttributes, const std::string& AChildren = "") {
    const TZrB1GridLayout grid = DecodeB1GridLayout("<g fc=\"clNavy\" bc=\"255\"><B n=\"b\"><C " + AAttributes + ">" +
                                                    AChildren + "</C></B></g>");
    EXPECT_EQ(grid.Bands.size(), 1u);
    EXPECT_EQ(grid.Bands[0].Columns.size(), 1u);
    return grid.Bands[0].Columns.at(0);
}

TEST(B1GridXML, RootOptions) {
    // Missing attributes leave the first three flags off and sorting and interlacing on. In the
    // last row unusable values keep those defaults: "yes" and "2" switch nothing on, "x" and ""
    // switch nothing off.
    const struct {
        const char* root;
        bool fill, wrap, multi, sorted, interlace;
        std::optional<bool> header, band;
    } cases[] = {
        {"<g/>", false, false, false, true, true, std::nullopt, std::nullopt},
        // The comparison of "aw" is exact.
        {"<g aw=\"TRUE\"/>", false, false, false, true, true, std::nullopt, std::nullopt},
        {"<g aw=\"true\" hw=\"1\" ms=\"1\" sort=\"0\" ic=\"0\" sh=\"0\" sb=\"1\"/>", true, true, true, false, false,
         false, true},
        {"<g hw=\"yes\" ms=\"2\" sort=\"x\" ic=\"\" sh=\"\" sb=\"x\"/>", false, false, false, true, true, std::nullopt,
         false},
    };
    for (const auto& c : cases) {
        const TZrB1GridLayout g = DecodeB1GridLayout(c.root);
        EXPECT_EQ(g.FullFillClient, c.fill) << c.root;
        EXPECT_EQ(g.HeaderWrap, c.wrap) << c.root;
        EXPECT_EQ(g.MultiSelect, c.multi) << c.root;
        EXPECT_EQ(g.AutoSorted, c.sorted) << c.root;
        EXPECT_EQ(g.InterlaceColor, c.interlace) << c.root;
        // Header and band are optionals, so unset differs from false: an empty "sh" stays unset,
        // while "x" in "sb" counts as false.
        EXPECT_EQ(g.ShowHeader, c.header) << c.root;
        EXPECT_EQ(g.ShowBand, c.band) << c.root;
    }
    // The root may be spelled "grid" as well as "g". Colours are read as names or as $ hexadecimal
    // here, and as decimal in the helper's bc="255".
    const TZrB1GridLayout g = DecodeB1GridLayout("<grid c=\"CBA.Progress\" bc=\"clWhite\" fc=\"$000080\"/>");
    EXPECT_EQ(g.ReportName, "CBA.Progress");
    EXPECT_EQ(g.Color, 0xFFFFFFu);
    EXPECT_EQ(g.FontColor, 0x000080u);
    // A colour that cannot be read falls back to button face instead of refusing the document.
    EXPECT_EQ(DecodeB1GridLayout("<g bc=\"no colour\"/>").Color, kB1ButtonFace);
}

TEST(B1GridXML, ColumnAttributes) {
    TZrB1GridColumnLayout c = column("c=\"收盘\" n=\"close\" dt=\"DOUBLE\" df=\"2\" at=\"right\" ht=\"base\" t=\"zx\"");
    EXPECT_EQ(c.Caption, "收盘");
    EXPECT_EQ(c.Name, "close");
    EXPECT_EQ(c.DataType, b1dtDouble);
    EXPECT_EQ(c.DataFormat, "###,###,###,##0.00");
    EXPECT_EQ(c.Alignment, atRight);
    EXPECT_EQ(c.HintType, chtBase);
    EXPECT_EQ(c.ColumnType, cctZelmCode);
    EXPECT_TRUE(c.Visible);
    // Width is an optional: this checks that none was given, not that it is zero.
    EXPECT_FALSE(c.Width);
    // Colours: the header's fall back to button face and the grid's font,
    // the cells' to the grid's colour and font.
    EXPECT_EQ(c.BrushColor, kB1ButtonFace);
    // clNavy is 0x800000 because these colours hold blue in the high byte and red in the low one.
    EXPECT_EQ(c.FontColor, 0x800000u);
    EXPECT_EQ(c.NodeBrushColor, 0x0000FFu);
    EXPECT_EQ(c.NodeFontColor, 0x800000u);
    // With all four colours given, none may fall back; decimal 16711680 is 0xFF0000, pure blue.
    c = column("bc=\"clRed\" fc=\"clWhite\" nbc=\"clSilver\" nfc=\"16711680\"");
    EXPECT_EQ(c.BrushColor, 0x0000FFu);
    EXPECT_EQ(c.FontColor, 0xFFFFFFu);
    EXPECT_EQ(c.NodeBrushColor, 0xC0C0C0u);
    EXPECT_EQ(c.NodeFontColor, 0xFF0000u);

    // For numbers "df" is a count of decimals: 2 gave "0.00" above, 0 drops the point too, and
    // text that is no number gives four. A date column keeps its text as the format.
    EXPECT_EQ(column("dt=\"DOUBLE\" df=\"0\"").DataFormat, "###,###,###,##0");
    EXPECT_EQ(column("dt=\"FLOAT\" df=\"x\"").DataFormat, "###,###,###,##0.0000");
    EXPECT_EQ(column("dt=\"CHAR8DATE\" df=\"yyyy/mm/dd\"").DataFormat, "yyyy/mm/dd");
    // The format is held to 26 code page 936 bytes, never splitting a character.
    EXPECT_EQ(column("df=\"yyyyy年mm月dd日hh时nn分ss秒\"").DataFormat, "yyyyy年mm月dd日hh时nn分ss");
    EXPECT_EQ(column("").DataType, b1dtBool);

    // "v": 1 or anything but a number shows it; "s": a width of -1 or more.
    EXPECT_FALSE(column("v=\"0\"").Visible);
    EXPECT_TRUE(column("v=\"x\"").Visible);
    EXPECT_FALSE(column("v=\"2\"").Visible);
    EXPECT_EQ(column("s=\"15\"").Width, 15);
    // -1 is kept as a width of its own; from -2 down, or for text, the width stays unset.
    EXPECT_EQ(column("s=\"-1\"").Width, -1);
    EXPECT_FALSE(column("s=\"-2\"").Width);
    EXPECT_FALSE(column("s=\"wide\"").Width);

    // A text that names no known type gives a normal column, not an error.
    const std::pair<const char*, TZrB1GridColumnType> kinds[] = {
        {"CBP", cctCBProgress}, {"cbbp", cctCBBalanceP},  {"MEMO", cctMemo},   {"check", cctCheckBox},
        {"CEDIT", cctEdit},     {"NEDIT", cctNumberEdit}, {"SERNO", cctSerNo}, {"other", cctNormal},
    };
    for (const auto& [t, kind] : kinds)
        EXPECT_EQ(column(std::string("t=\"") + t + "\"").ColumnType, kind) << t;
}

// no="1" also fixes the column without a "fixed" attribute, and makes it an integer only when "dt"
// is absent.
TEST(B1GridXML, TheSerialNumberColumnKeepsAGivenType) {
    TZrB1GridColumnLayout c = column("no=\"1\"");
    EXPECT_TRUE(c.IsSerNo);
    EXPECT_TRUE(c.Fixed);
    EXPECT_EQ(c.DataType, b1dtInteger);
    c = column("no=\"1\" dt=\"DOUBLE\"");
    EXPECT_TRUE(c.IsSerNo);
    EXPECT_EQ(c.DataType, b1dtDouble);
    // The flag covers the whole grid, so a serial number column in the second band is enough; a
    // column that is merely fixed does not set it.
    EXPECT_TRUE(DecodeB1GridLayout("<g><B><C/></B><B><C no=\"1\"/></B></g>").HasSerNoColumn);
    EXPECT_FALSE(DecodeB1GridLayout("<g><B><C fixed=\"1\"/></B></g>").HasSerNoColumn);
}

TEST(B1GridXML, BandsColumnsAndRowTextsInOrder) {
    // Element names are taken in either case, and the unknown x and D are skipped without taking a
    // place among bands or columns.
    const TZrB1GridLayout g = DecodeB1GridLayout(
        "<g><x/><b n=\"one\"><C c=\"a\"><N c=\"r0\"/><M c=\"skipped\"/><n c=\"r2\"/></C><D/><c c=\"b\"/></b>"
        "<B n=\"two\"/></g>");
    ASSERT_EQ(g.Bands.size(), 2u);
    EXPECT_EQ(g.Bands[0].Caption, "one");
    ASSERT_EQ(g.Bands[0].Columns.size(), 2u);
    EXPECT_EQ(g.Bands[0].Columns[1].Caption, "b");
    // Row texts go by position: the M at index 1 leaves an empty entry, so "r2" stays at index 2
    // instead of moving up to row 1.
    EXPECT_EQ(g.Bands[0].Columns[0].RowTexts, (std::vector<std::optional<std::string>>{"r0", std::nullopt, "r2"}));
    EXPECT_TRUE(g.Bands[1].Columns.empty());
}

TEST(B1GridXML, DocumentsThatAreRefusedWhole) {
    for (const char* bad : {"", "not xml", "<g><B>", "<?xml version=\"1.0\"?>"})
        EXPECT_THROW(DecodeB1GridLayout(bad), EReadError) << bad;
    TZrB1GridLayoutLimits limits;
    // The limit is inclusive and counts columns over all bands: two in one band pass, but 2 + 1 in
    // two bands are refused.
    limits.MaxColumns = 2;
    EXPECT_NO_THROW(DecodeB1GridLayout("<g><B><C/><C/></B></g>", limits));
    EXPECT_THROW(DecodeB1GridLayout("<g><B><C/><C/></B><B><C/></B></g>", limits), EReadError);
    // One column is within the column limit still set, so only its second row text can cause this
    // refusal.
    limits.MaxRowTexts = 1;
    EXPECT_THROW(DecodeB1GridLayout("<g><B><C><N/><N/></C></B></g>", limits), EReadError);
}

}  // namespace
