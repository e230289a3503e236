// The content layout model: macros, value texts, colours, fonts and the
// row and cell layout.

#include "platform/gfx/RecordingCanvas.h"
#include "quotes/content/ContentLayout.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>

namespace quotes::content {
namespace {

// Values for the layout without a real security. A name missing from `numbers` reads 0, which is
// how the tests produce zero values.
struct FakeValues : IContentValues {
    std::map<std::string, double> numbers;
    bool item = true;
    int year = 2025;
    std::string StockCode() const override { return "600000.SH"; }
    std::string StockName() const override { return "浦发银行"; }
    bool HasItem() const override { return item; }
    bool HasIntraday() const override { return true; }
    double Number(const std::string& name) const override {
        const auto it = numbers.find(name);
        return it == numbers.end() ? 0.0 : it->second;
    }
    std::optional<std::string> ColumnFormat(const std::string& name, double v) const override {
        // Only this exact name has a column format; the "P" shows that the text came from here,
        // and other fields take the plain number path.
        if (name != "NewPrice")
            return std::nullopt;
        return "P" + std::to_string(static_cast<int>(v));
    }
    std::string FundCompany(int id) const override { return "fund" + std::to_string(id); }
    int CurrentYear() const override { return year; }
};

// EXPECT is used because ASSERT needs a void function. Nodes taken from the document are valid
// only while it lives, so callers keep it in a local variable.
pugi::xml_document Doc(const char* xml) {
    pugi::xml_document d;
    EXPECT_TRUE(d.load_string(xml));
    return d;
}

// Repeated macros are listed once for each occurrence, a macro without its closing brace is
// dropped, and a closing brace ahead of the first macro does not disturb the search.
TEST(ContentText, MacrosAreCollectedInOrderAndUnterminatedOnesStayLiteral) {
    struct Case {
        const char* text;
        std::vector<std::string> vars;
    } cases[] = {
        {"a{$X}b{$Y}", {"X", "Y"}}, {"{$X} and {$X}", {"X", "X"}}, {"{$X} then {$open", {"X"}}, {"no macro", {}},
        {"}{$A}", {"A"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> vars, exps;
        ParseMacros(c.text, vars, exps);
        EXPECT_EQ(vars, c.vars) << c.text;
        // An assertion, because the loop indexes `exps` by the size of `vars`.
        ASSERT_EQ(exps.size(), vars.size());
        for (std::size_t i = 0; i < vars.size(); ++i)
            EXPECT_EQ(exps[i], "{$" + vars[i] + "}");
    }
    EXPECT_EQ(GetMacroName("x{$Close}y"), "Close");
    // A text without a macro comes back whole, which lets "compareto" hold a plain "0".
    EXPECT_EQ(GetMacroName("0"), "0");
}

TEST(ContentText, ValueTextsFollowZeroFlagsFormatsAndColumnFormats) {
    FakeValues sec;
    sec.numbers = {{"NewPrice", 12}, {"High", 3.5}, {"Fund", 7.6}};
    TGPContentText t;
    t.SetText("{$SCODE} {$sname} {$NewPrice}/{$newprice} {$High} {$Low}#13{$MANAGEMENTCOMPANY}");
    // Both spellings of NewPrice count, so the list has seven entries.
    ASSERT_EQ(t.FVarList.size(), 7u);
    // Set after SetText: numbers are read when the text is calculated, not when it is parsed. The
    // 7.6 becomes company id 8, and "#13" in the text becomes a carriage return.
    sec.numbers["MANAGEMENTCOMPANY"] = 7.6;
    // Both "{$NewPrice}" macros are replaced (case ignored) by the first pass.
    EXPECT_EQ(t.CalcText(&sec), "600000.SH 浦发银行 P12/P12 3.5 0\rfund8");

    t.SetText("[{$Low}]");
    // A zero has three outcomes: "0" by default, nothing when zeros are hidden, and "-" when zero
    // counts as null.
    t.FShowZero = false;
    EXPECT_EQ(t.CalcText(&sec), "[]");
    t.FShowZero = true, t.FZeroIsNull = true;
    EXPECT_EQ(t.CalcText(&sec), "[-]");
    // High still holds 3.5 in the map, so the "-" proves that the missing item decides.
    sec.item = false;  // no real-time item: every number reads 0
    t.SetText("{$High}");
    EXPECT_EQ(t.CalcText(&sec), "-");
}

// A format is applied only if it has a single floating conversion; "%%" does not count as one.
// Passing a double to "%s", "%d" or "%n" would be undefined in printf, so those formats give the
// plain value, as do texts with no conversion or with two.
TEST(ContentText, FormatTextsTakeExactlyOneFloatingConversion) {
    FakeValues sec;
    sec.numbers = {{"High", 3.456}};
    TGPContentText t;
    t.SetText("{$High}");
    const struct {
        const char* format;
        const char* shown;
    } cases[] = {
        {"%.2f", "3.46"},      {"x%.1f%%", "x3.5%"},  {"%s", "3.456"},    {"%d", "3.456"},
        {"%.2f%.2f", "3.456"}, {"%n%n%n%s", "3.456"}, {"plain", "3.456"}, {"%", "3.456"},
    };
    for (const auto& c : cases) {
        t.FFormatText = c.format;
        EXPECT_EQ(t.CalcText(&sec), c.shown) << c.format;
    }
}

// Parameter "0" gives a year with "A", "1" the year after it with "E", and others give an empty
// label. The current year matters as well: the value 24 is labelled 24A in 2025 but 25A in 2027.
TEST(ContentText, PeYearLabels) {
    const struct {
        const char* param;
        double v;
        int year;
        const char* label;
    } cases[] = {
        {"0", 24, 2025, "24A"}, {"1", 24, 2025, "25E"}, {"0", 24, 2027, "25A"},
        {"1", 24, 2027, "26E"}, {"2", 24, 2025, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPEYear(c.param, c.v, c.year), c.label) << c.param << " " << c.year;

    FakeValues sec;
    sec.numbers = {{"PEY", 24}};
    sec.year = 2027;
    TGPContentText t;
    t.SetText("{$PEY}");
    // This format is a command and not a number format: it takes the label with parameter 1 and
    // the year from CurrentYear, here 25 + 1 = 26.
    t.FFormatText = "[GETPEYEAR:1]";
    EXPECT_EQ(t.CalcText(&sec), "26E");
}

// The style has to be one known word, in either case. "bold italic" matches none and leaves a
// normal font.
TEST(ContentText, StyleFontsAndFlags) {
    const struct {
        const char* word;
        int weight;
        bool italic, underline;
    } cases[] = {
        {"Bold", 700, false, false},  {"BOLD", 700, false, false},     {"bold italic", 400, false, false},
        {"italic", 400, true, false}, {"Underline", 400, false, true}, {"normal", 400, false, false},
    };
    for (const auto& c : cases) {
        const gfx::Font f = StyleFont("宋体", 11, c.word);
        EXPECT_EQ(f.weight, c.weight) << c.word;
        EXPECT_EQ(f.italic, c.italic) << c.word;
        EXPECT_EQ(f.underline, c.underline) << c.word;
        // 11 * 96 / 72 = 14.67, rounded to 15; the minus sign asks for character height instead of
        // cell height.
        EXPECT_EQ(f.height, -15);  // 11 pt at 96 dpi
    }
    EXPECT_TRUE(ReadFlag("TRUE", false));
    // A word that is not a true value reads false even if the default is true; the default applies
    // only to an empty text.
    EXPECT_FALSE(ReadFlag("yes", true));
    EXPECT_TRUE(ReadFlag("", true));
    EXPECT_FALSE(ReadFlag("", false));
}

// One document for all layout cases: flags written as "true" and "1", a colour name with blanks
// round it, an unknown colour name, style tags in both cases, a cell without a type, and an
// unknown child element. Changing an indent or a width here changes the pixel sums worked out
// below.
const char* kLayout = R"(<quote type="SelfRequst" zelmcode="000001.SH">
  <VirtualLayout lindent="4" rindent="6" tindent="2" colindent="3" leftborder="true" bottomborder="1">
    <row>
      <c type="text" width="50"><STYLE style="Bold" gtcolor=" up " ltcolor="down" eqcolor="same" compareto="{$Change}">{$NewPrice}</STYLE></c>
      <c type="draw" width="1" align="right"><STYLE eqcolor="nosuch">{$Ratio}</STYLE></c>
      <c type="gradient" width="3" align="center" BkgndColor="up"><style>{$Pct}</style><hint>tip {$SNAME}</hint></c>
    </row>
    <row><c width="20"><STYLE compareto="0" gtcolor="up" eqcolor="same">x</STYLE><Other/></c></row>
  </VirtualLayout>
</quote>)";

// The small canvas only measures text, so its size does not limit the layout.
struct Layout : ::testing::Test {
    widgets::TColorMgrEx cm;
    FakeValues sec;
    gfx::RecordingCanvas measure{10, 10};
};

TEST_F(Layout, ReadsTheDocumentAndResolvesColours) {
    auto doc = Doc(kLayout);
    TGPContentLayout l(doc.document_element(), &cm);
    EXPECT_EQ(l.ContentType(), "SelfRequst");
    EXPECT_EQ(l.Zelmcode(), "000001.SH");
    // Left is 1 and bottom is 8, together 9.
    EXPECT_EQ(l.BorderType(), 1 | 8);
    EXPECT_EQ(l.Padding(), 3);
    ASSERT_EQ(l.FRows.size(), 2u);
    ASSERT_EQ(l.FRows[0].FCells.size(), 3u);
    const TGPContentStyle& price = l.FRows[0].FCells[0].FStyles[0];
    // The compared field is requested too.
    EXPECT_EQ(price.FVarList, (std::vector<std::string>{"NewPrice", "Change"}));
    // The macro's braces are removed here, and the blanks round the colour name in the next check.
    EXPECT_EQ(price.FCompareText, "Change");
    EXPECT_EQ(price.FColorTextGT, "up");
    EXPECT_EQ(price.FFont.weight, 700);
    // The cell background is resolved while the layout is built, before GetColorFromCache is
    // called.
    EXPECT_EQ(l.FRows[0].FCells[2].FBrushBkgnd, cm.GetColor("up"));
    EXPECT_TRUE(l.FRows[0].FCells[2].FHint.has_value());

    sec.numbers = {{"NewPrice", 9}, {"Change", -1}};
    // Style colours have to be resolved before OnDataUpdate, which picks one of them for each
    // style.
    l.GetColorFromCache(cm);
    l.OnDataUpdate(&sec, measure);
    // The price 9 is positive, but the compared field is -1, so the falling colour wins.
    EXPECT_EQ(l.FRows[0].FCells[0].FStyles[0].FColor, cm.GetColor("down"));
    // New data alone switches the colour; the cached colours stay valid.
    sec.numbers["Change"] = 0.5;
    l.OnDataUpdate(&sec, measure);
    EXPECT_EQ(l.FRows[0].FCells[0].FStyles[0].FColor, cm.GetColor("up"));
    // "compareto" "0" always takes the equal colour.
    EXPECT_EQ(l.FRows[1].FCells[0].FStyles[0].FColor, cm.GetColor("same"));
    // Unknown names give black, empty ones white.
    EXPECT_EQ(l.FRows[0].FCells[1].FStyles[0].FColorEQ, 0u);
    EXPECT_EQ(l.FRows[0].FCells[1].FStyles[0].FColorGT, 0xFFFFFFu);

    const auto& rows = l.Rows();
    EXPECT_EQ(rows[0].Cells[2].HintCaption, "tip 浦发银行");
    EXPECT_TRUE(rows[0].Cells[2].HasBrush);
}

TEST_F(Layout, ALayoutWithoutVirtualLayoutBuildsNothing) {
    // The row stands directly under the root and not inside a VirtualLayout, so it is not read.
    auto doc = Doc(R"(<quote type="x"><row/></quote>)");
    TGPContentLayout l(doc.document_element(), &cm);
    EXPECT_TRUE(l.FRows.empty());
    // Sizing a layout with no rows must work and leave the output empty.
    l.OnSizeChanged({0, 0, 100, 100});
    EXPECT_TRUE(l.Rows().empty());
}

TEST_F(Layout, RowsShareTheWidthLeftByWeightAndAlignTheOutput) {
    auto doc = Doc(kLayout);
    TGPContentLayout l(doc.document_element(), &cm);
    sec.numbers = {{"NewPrice", 9}, {"Ratio", 0.5}, {"Pct", 50}};
    // Data comes before the size, because bar and marker positions are worked out from the
    // captions.
    l.OnDataUpdate(&sec, measure);
    // Width 300: 300 - 4 - 6 - 2 * 3 * 2 = 278; the text cell takes 50, the
    // weights 1 and 3 share 228: 57 and 171.
    l.OnSizeChanged({0, 0, 300, 100});
    const auto& cells = l.FRows[0].FCells;
    // Each cell has the padding of 3 on both sides: 4 + 3 = 7 for the first, 57 + 6 = 63 for the
    // second and 120 + 6 = 126 for the third.
    EXPECT_EQ(cells[0].FLeft, 7);
    EXPECT_EQ(cells[0].FRight, 57);
    EXPECT_EQ(cells[1].FLeft, 63);
    EXPECT_EQ(cells[1].FRight, 120);
    EXPECT_EQ(cells[2].FLeft, 126);
    EXPECT_EQ(cells[2].FRight, 297);
    // The bar: round(0.5 * 57 * 0.9) = round(25.65) = 26, right-aligned.
    EXPECT_EQ(cells[1].FOutputStart, 120 - 26);
    EXPECT_EQ(cells[1].FOutputEnd, 120);
    // The gradient marker at 50 %: round(50 * (171 - 16) / 100) = round(77.5) = 78 (halves to even).
    EXPECT_EQ(cells[2].FTextWidth, 78);
    EXPECT_TRUE(cells[2].FHasMarker);
    // Centred: 126 + round((171 - 78) / 2) = 126 + round(46.5) = 172.
    EXPECT_EQ(cells[2].FOutputStart, 172);
    // Rows start below the previous row's bottom plus the top indent again.
    EXPECT_EQ(cells[0].FTop, 2);
    // The height depends on the measured font, so the second row is checked relative to it.
    const int h = l.FRows[0].FHeight;
    EXPECT_GT(h, 0);
    EXPECT_EQ(l.FRows[1].FCells[0].FTop, 2 + h + 2);
    // All-text rows ignore the total width.
    EXPECT_EQ(l.FRows[1].FCells[0].FRight - l.FRows[1].FCells[0].FLeft, 20);
}

TEST_F(Layout, BarsAndMarkersOfCaptionsThatAreNoNumber) {
    auto doc = Doc(kLayout);
    TGPContentLayout l(doc.document_element(), &cm);
    sec.numbers = {{"NewPrice", 9}, {"Pct", 250}};
    // Plain text replaces the ratio macro, so the bar cell gets a caption that cannot be read as a
    // number.
    for (auto& s : l.FRows[0].FCells[1].FStyles)
        s.SetText("abc");
    l.OnDataUpdate(&sec, measure);
    l.OnSizeChanged({0, 0, 300, 100});
    // A reference into the layout, so the style changes below act on the model itself.
    auto& cells = l.FRows[0].FCells;
    EXPECT_EQ(cells[1].FOutputStart, cells[1].FOutputEnd);  // no bar, no throw
    // 250 is cut to 100 %, which puts the marker at the full 171 - 16 = 155.
    EXPECT_EQ(cells[2].FTextWidth, 171 - 16);               // clamped to 100 %
    cells[2].FStyles[0].SetText("n/a");
    l.OnDataUpdate(&sec, measure);
    l.OnSizeChanged({0, 0, 300, 100});
    // Without a number there is no marker, and the flag set by the earlier 250 has to be cleared.
    EXPECT_FALSE(cells[2].FHasMarker);
    // The same layout twice gives the same marker.
    cells[2].FStyles[0].SetText("40");
    l.OnDataUpdate(&sec, measure);
    l.OnSizeChanged({0, 0, 300, 100});
    // 40 % of 155 is 62, and centring adds round(54.5) = 54 to 126, giving 180. A second pass that
    // built on the first result would drift away from it.
    const int first = cells[2].FOutputStart;
    l.OnSizeChanged({0, 0, 300, 100});
    EXPECT_EQ(cells[2].FOutputStart, first);
}

// A clone carries the parsed document but no results, so it needs its own colours, data and size
// before it can be painted.
TEST_F(Layout, CloneCopiesTheModelButNotTheResolvedColours) {
    auto doc = Doc(kLayout);
    TGPContentLayout l(doc.document_element(), &cm);
    l.GetColorFromCache(cm);
    sec.numbers = {{"NewPrice", 9}};
    l.OnDataUpdate(&sec, measure);
    l.OnSizeChanged({0, 0, 300, 100});
    auto copy = l.Clone();
    auto& c = static_cast<TGPContentLayout&>(*copy);
    EXPECT_EQ(c.BorderType(), 9);
    // The source has been laid out by now, so a height of 0 shows that row heights are not copied.
    EXPECT_EQ(c.FRows[0].FHeight, 0);
    // White is the value of a style colour that has not been resolved yet.
    EXPECT_EQ(c.FRows[0].FCells[0].FStyles[0].FColorGT, 0xFFFFFFu);
    EXPECT_EQ(c.FRows[0].FCells[0].FStyles[0].FVarList, l.FRows[0].FCells[0].FStyles[0].FVarList);
    // The cell background does get copied, since it is set at reading and not by
    // GetColorFromCache.
    EXPECT_EQ(c.FRows[0].FCells[2].FBrushBkgnd, l.FRows[0].FCells[2].FBrushBkgnd);
}

}  // namespace
}  // namespace quotes::content
