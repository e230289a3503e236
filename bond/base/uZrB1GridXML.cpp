#include "bond/base/uZrB1GridXML.h"

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "core/xml/XmlHelpers.h"
#include "platform/gfx/ColorNames.h"
#include "platform/text/Text.h"

namespace bond::base {

namespace {

constexpr std::size_t kMaxDataFormatBytes = 26;

std::string attr(const pugi::xml_node& ANode, const char* AName) { return core::GetXMLDOMAttrText(ANode, AName); }

std::string upperName(const pugi::xml_node& ANode) { return platform::text::asciiUpper(ANode.name()); }

gfx::Color colourOr(const std::string& AText, gfx::Color ADefault) {
    return gfx::colorFromText(AText).value_or(ADefault);
}

// A whole number of at most nine digits and an optional sign.
std::optional<int> number(std::string_view AText) {
    AText = platform::text::trim(AText);
    if (AText.empty())
        return std::nullopt;
    std::size_t i = AText[0] == '-' || AText[0] == '+' ? 1 : 0;
    if (i == AText.size() || AText.size() - i > 9)
        return std::nullopt;
    int v = 0;
    for (; i < AText.size(); ++i) {
        if (AText[i] < '0' || AText[i] > '9')
            return std::nullopt;
        v = v * 10 + (AText[i] - '0');
    }
    return AText[0] == '-' ? -v : v;
}

TZrB1GridColumnLayout readColumn(const pugi::xml_node& AColumn, const TZrB1GridLayout& AGrid,
                                 const TZrB1GridLayoutLimits& ALimits, std::size_t& ARowTexts) {
    TZrB1GridColumnLayout c;
    c.Caption = attr(AColumn, "c");
    c.ColumnType = StrToB1GridColumnType(attr(AColumn, "t"));
    c.Name = attr(AColumn, "n");
    c.Fixed = attr(AColumn, "fixed") == "1";
    // The serial-number column is fixed and counts rows.
    if (attr(AColumn, "no") == "1") {
        c.Fixed = true;
        c.IsSerNo = true;
        c.DataType = b1dtInteger;
    }
    c.HintType = StrToB1HintType(attr(AColumn, "ht"));
    c.Alignment = StrToB1AlignType(attr(AColumn, "at"));
    if (AColumn.attribute("dt"))
        c.DataType = StrToB1DataType(attr(AColumn, "dt"));
    c.DataFormat =
        platform::text::truncateCp936(MakeB1FloatFormat(attr(AColumn, "df"), c.DataType), kMaxDataFormatBytes);
    c.BrushColor = colourOr(attr(AColumn, "bc"), kB1ButtonFace);
    c.FontColor = colourOr(attr(AColumn, "fc"), AGrid.FontColor);
    c.NodeBrushColor = colourOr(attr(AColumn, "nbc"), AGrid.Color);
    c.NodeFontColor = colourOr(attr(AColumn, "nfc"), AGrid.FontColor);
    // "v": 1 or no number shows it, any other number hides it.
    if (const std::optional<int> v = number(attr(AColumn, "v")))
        c.Visible = *v == 1;
    if (const std::optional<int> s = number(attr(AColumn, "s")); s && *s >= -1)
        c.Width = *s;
    for (pugi::xml_node row = AColumn.first_child(); row; row = row.next_sibling()) {
        if (++ARowTexts > ALimits.MaxRowTexts)
            throw EReadError("the grid configuration holds more than " + std::to_string(ALimits.MaxRowTexts) +
                             " row texts");
        if (row.type() == pugi::node_element && upperName(row) == "N")
            c.RowTexts.emplace_back(attr(row, "c"));
        else
            c.RowTexts.emplace_back(std::nullopt);
    }
    return c;
}

}  // namespace

TZrB1GridColumnType StrToB1GridColumnType(std::string_view AText) {
    const std::string t = platform::text::asciiUpper(AText);
    if (t == "CBP")
        return cctCBProgress;
    if (t == "CBBP")
        return cctCBBalanceP;
    if (t == "ZX")
        return cctZelmCode;
    if (t == "MEMO")
        return cctMemo;
    if (t == "CHECK")
        return cctCheckBox;
    if (t == "CEDIT")
        return cctEdit;
    if (t == "NEDIT")
        return cctNumberEdit;
    if (t == "SERNO")
        return cctSerNo;
    return cctNormal;
}

TZrB1AlignType StrToB1AlignType(std::string_view AText) {
    const std::string t = platform::text::asciiUpper(AText);
    if (t == "LEFT")
        return atLeft;
    if (t == "RIGHT")
        return atRight;
    if (t == "CENTER")
        return atCenter;
    return atNone;
}

TZrB1HintType StrToB1HintType(std::string_view AText) {
    return platform::text::asciiUpper(AText) == "BASE" ? chtBase : chtNone;
}

TZrB1GridLayout DecodeB1GridLayout(std::string_view AXml, const TZrB1GridLayoutLimits& ALimits) {
    pugi::xml_document doc;
    std::string error;
    if (!core::loadXmlText(doc, AXml, &error))
        throw EReadError("the grid configuration is no XML document: " + error);
    TZrB1GridLayout grid;
    const pugi::xml_node root = doc.document_element();
    if (!root)
        throw EReadError("the grid configuration has no root element");
    grid.FullFillClient = attr(root, "aw") == "true";
    grid.ReportName = attr(root, "c");
    grid.HeaderWrap = attr(root, "hw") == "1";
    grid.MultiSelect = attr(root, "ms") == "1";
    grid.AutoSorted = attr(root, "sort") != "0";
    grid.InterlaceColor = attr(root, "ic") != "0";
    grid.Color = colourOr(attr(root, "bc"), kB1ButtonFace);
    grid.FontColor = colourOr(attr(root, "fc"), kB1Black);
    if (const std::string sh = attr(root, "sh"); !sh.empty())
        grid.ShowHeader = sh == "1";
    if (const std::string sb = attr(root, "sb"); !sb.empty())
        grid.ShowBand = sb == "1";
    std::size_t columns = 0, rowTexts = 0;
    for (pugi::xml_node b = root.first_child(); b; b = b.next_sibling()) {
        if (b.type() != pugi::node_element || upperName(b) != "B")
            continue;
        if (grid.Bands.size() >= ALimits.MaxColumns)
            throw EReadError("the grid configuration holds more than " + std::to_string(ALimits.MaxColumns) + " bands");
        TZrB1GridBandLayout band;
        band.Caption = attr(b, "n");
        for (pugi::xml_node c = b.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || upperName(c) != "C")
                continue;
            if (++columns > ALimits.MaxColumns)
                throw EReadError("the grid configuration holds more than " + std::to_string(ALimits.MaxColumns) +
                                 " columns");
            band.Columns.push_back(readColumn(c, grid, ALimits, rowTexts));
            grid.HasSerNoColumn = grid.HasSerNoColumn || band.Columns.back().IsSerNo;
        }
        grid.Bands.push_back(std::move(band));
    }
    return grid;
}

}  // namespace bond::base
