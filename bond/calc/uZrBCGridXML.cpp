/*
 * Turns a grid's XML configuration text into a plain layout value by walking the tree once: root,
 * bands, columns, cells. Values flow downward, as colours read at the root become the defaults of
 * the columns, and the columns' node colours those of their cells, so each level has to be filled
 * before its children are visited. The small helpers settle what a missing or odd attribute means.
 * Text that cannot be parsed raises, while a column, row or cell count past its limit returns
 * normally with the reason in Error.
 */
#include "bond/calc/uZrBCGridXML.h"

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "core/xml/XmlHelpers.h"
#include "platform/gfx/ColorNames.h"
#include "platform/text/Text.h"

namespace bond::calc {

namespace {

std::string attr(const pugi::xml_node& ANode, const char* AName) { return core::GetXMLDOMAttrText(ANode, AName); }

// The element's name is put in capitals before the comparison, so AName must be given in capitals;
// "b" and "B" then both match.
bool named(const pugi::xml_node& ANode, std::string_view AName) {
    return ANode.type() == pugi::node_element && platform::text::asciiUpper(ANode.name()) == AName;
}

gfx::Color colourOr(const std::string& AText, gfx::Color ADefault) {
    return gfx::colorFromText(AText).value_or(ADefault);
}

// "1" true, other non-empty texts false, missing: true for a plain kind.
bool readOnly(const pugi::xml_node& ANode, TZrBCEditKind AKind) {
    if (!ANode.attribute("r") || attr(ANode, "r").empty())
        return AKind == bekNormal;
    return attr(ANode, "r") == "1";
}

// The cut comes after the format is made, so the byte limit holds for the finished text.
std::string format(const std::string& AText, TZrB1DataType AType) {
    return platform::text::truncateCp936(base::MakeB1FloatFormat(AText, AType), kBCFormatBytes);
}

// Names past AMax are dropped silently; unlike the column and cell limits, this leaves Error empty
// and decoding goes on.
std::vector<std::string> nameList(const std::string& AText, std::size_t AMax) {
    std::vector<std::string> names = SplitBCCommaText(AText);
    if (names.size() > AMax)
        names.resize(AMax);
    return names;
}

}  // namespace

TZrBCEditKind StrToB1EditType(std::string_view AText) {
    const std::string t = platform::text::asciiUpper(AText);
    if (t == "COMBO")
        return bekCombo;
    if (t == "DATE")
        return bekDate;
    if (t == "SPIN")
        return bekSpin;
    if (t == "MEMO")
        return bekMemo;
    return bekNormal;
}

// Empty items are kept: "a,,b" gives three and "a," gives "a" and an empty one, but an empty text
// gives no items. Blanks are not trimmed.
std::vector<std::string> SplitBCCommaText(std::string_view AText) {
    std::vector<std::string> out;
    if (AText.empty())
        return out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = AText.find(',', start);
        out.emplace_back(AText.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return out;
}

TZrBCGridLayout DecodeBCGridLayout(std::string_view AXml, const TZrBCGridLayoutLimits& ALimits) {
    pugi::xml_document doc;
    std::string error;
    if (!core::loadXmlText(doc, AXml, &error))
        throw EReadError("the grid configuration is no XML document: " + error);
    const pugi::xml_node root = doc.document_element();
    if (!root)
        throw EReadError("the grid configuration has no root element");
    TZrBCGridLayout grid;
    grid.FullFillClient = attr(root, "aw") == "true";
    grid.ReportName = attr(root, "c");
    grid.AutoSorted = attr(root, "sort") == "1";
    grid.RequireGridList = nameList(attr(root, "qg"), ALimits.MaxListItems);
    grid.RequestGridList = nameList(attr(root, "rg"), ALimits.MaxListItems);
    grid.Color = colourOr(attr(root, "bc"), kBCButtonFace);
    grid.FontColor = colourOr(attr(root, "fc"), kBCBlack);
    // Left unset when missing or empty, so the reader of the layout can tell "not given" from
    // "off".
    if (const std::string sh = attr(root, "sh"); !sh.empty())
        grid.ShowHeader = sh == "1";
    if (const std::string sb = attr(root, "sb"); !sb.empty())
        grid.ShowBand = sb == "1";
    grid.AutoRequestData = attr(root, "ard") != "0";
    const std::string rt = attr(root, "rt");
    grid.RadioType = rt == "1" ? rtAll : rt == "2" ? rtDouble : rtNormal;
    std::size_t columns = 0, cells = 0;
    for (pugi::xml_node b = root.first_child(); b; b = b.next_sibling()) {
        if (!named(b, "B"))
            continue;
        TZrBCBandLayout& band = grid.Bands.emplace_back();
        band.Caption = attr(b, "n");
        for (pugi::xml_node c = b.first_child(); c; c = c.next_sibling()) {
            if (!named(c, "C"))
                continue;
            // The count runs across all bands, not per band. With a limit of 1024, the 1025th
            // column ends decoding before it is added, and its band stays with the columns it
            // already has.
            if (++columns > ALimits.MaxColumns) {
                grid.Error =
                    "the grid configuration holds more than " + std::to_string(ALimits.MaxColumns) + " columns";
                return grid;
            }
            TZrBCColumnLayout& col = band.Columns.emplace_back();
            col.Caption = attr(c, "c");
            col.ColumnType = StrToB1EditType(attr(c, "t"));
            if (const std::string n = attr(c, "n"); !n.empty())
                col.Name = platform::text::truncateCp936(n, kBCNameBytes);
            col.isSerNo = attr(c, "no") == "1";
            col.ReadOnly = readOnly(c, col.ColumnType);
            col.Calc = attr(c, "calc") == "1";
            col.IsListColumn = attr(c, "u") == "1";
            // Presence decides here, not content: an empty "dt" still goes to the converter, and
            // only a missing one takes its type from the editor kind.
            if (c.attribute("dt"))
                col.DataType = base::StrToB1DataType(attr(c, "dt"));
            else
                col.DataType = col.ColumnType == bekDate ? base::b1dtChar8Date : base::b1dtBool;
            col.DataFormat = format(attr(c, "df"), col.DataType);
            // The column's own brush does not fall back to the grid's colour; the node brush below
            // does.
            col.BrushColor = colourOr(attr(c, "bc"), kBCButtonFace);
            col.FontColor = colourOr(attr(c, "fc"), grid.FontColor);
            col.NodeBrushColor = colourOr(attr(c, "nbc"), grid.Color);
            col.NodeFontColor = colourOr(attr(c, "nfc"), grid.FontColor);
            if (const std::optional<std::int32_t> s = platform::text::parseInt32(attr(c, "s")); s && *s >= 0)
                col.Width = *s;
            int index = -1;
            for (pugi::xml_node n = c.first_child(); n; n = n.next_sibling()) {
                if (n.type() != pugi::node_element)
                    continue;
                // Counted before the name test, so an element of another name still takes up a
                // row: children N, X, N give rows 0 and 2. Text and XML comments take none.
                ++index;
                if (!named(n, "N"))
                    continue;
                // Rows are limited per column and cells over the whole grid. The row test comes
                // first, so a refused row is not counted as a cell.
                if (static_cast<std::size_t>(index) >= ALimits.MaxRows || ++cells > ALimits.MaxCells) {
                    grid.Error = "the grid configuration holds too many rows";
                    return grid;
                }
                TZrBCCellLayout& cell = col.Cells.emplace_back();
                cell.RowIndex = index;
                cell.Name = platform::text::truncateCp936(attr(n, "n"), kBCNameBytes);
                cell.CellType = StrToB1EditType(attr(n, "ct"));
                // These defaults differ from the column's: a combo cell without "dt" is a string,
                // where a combo column without one is a bool.
                if (!n.attribute("dt") && cell.CellType == bekDate)
                    cell.DataType = base::b1dtChar8Date;
                else if (!n.attribute("dt") && cell.CellType == bekCombo)
                    cell.DataType = base::b1dtString;
                else
                    cell.DataType = base::StrToB1DataType(attr(n, "dt"));
                cell.DataFormat = format(attr(n, "df"), cell.DataType);
                if (cell.CellType == bekCombo)
                    cell.Combo = TZrBCComboLayout{attr(n, "dl"), attr(n, "cc"),
                                                  platform::text::truncateCp936(attr(n, "cs"), kBCNameBytes)};
                if (std::string v = attr(n, "v"); !v.empty())
                    cell.Text = std::move(v);
                // The column's flag is not inherited: without "r", a combo cell is editable even
                // in a read-only column.
                cell.ReadOnly = readOnly(n, cell.CellType);
                cell.Calc = attr(n, "calc") == "1";
                cell.Radio = attr(n, "radio") == "1";
                cell.Checked = attr(n, "checked") == "1";
                cell.HideOnEmpty = attr(n, "he") == "1";
                cell.BrushColor = colourOr(attr(n, "bc"), col.NodeBrushColor);
                cell.FontColor = colourOr(attr(n, "fc"), col.NodeFontColor);
            }
        }
    }
    return grid;
}

}  // namespace bond::calc
