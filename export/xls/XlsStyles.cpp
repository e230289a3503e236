/*
 * Keeps the styles that cells, rows and columns share. An item holds the position of an XF entry,
 * which in turn names a font position and a format position; fonts and XF entries lie in their
 * tables as byte keys. A setter typically checks its value, then runs a small edit through
 * ApplyStyle: the entry is loaded into the table's buffer, changed and saved back, and the item
 * takes the position that results. The owner may then be told, which stores an item that was still
 * temporary.
 */
#include "export/xls/XlsStyles.h"

#include <algorithm>
#include <cmath>

#include "export/xls/XlsBytes.h"
#include "platform/text/Text.h"

namespace xls {

namespace {

// XlsUnits reads this on each call, while a font table copies its default font once, when it is
// built; a later change would reach the one and not the other.
TXlsScreenInfo gScreenInfo;

// The file format's default palette, its indices 8..63, as 0xRRGGBB.
constexpr std::uint32_t kPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

struct TBuiltInFormat {
    std::uint16_t ifmt;
    const char* text;
};
constexpr TBuiltInFormat kBuiltInFormats[36] = {
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {5, "($#,##0_);($#,##0)"},
    {6, "($#,##0_);[Red]($#,##0)"},
    {7, "($#,##0.00_);($#,##0.00)"},
    {8, "($#,##0.00_);[Red]($#,##0.00)"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?\?/?\?"},
    {14, "mm/dd/yy"},
    {15, "dd-mmm-yy"},
    {16, "dd-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "mm/dd/yy h:mm"},
    {42, "_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)"},
    {41, "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
    {44, "_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"?\?_);_(@_)"},
    {43, "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"?\?_);_(@_)"},
    {4, "#,##0.00"},
    {37, "(#,##0_);(#,##0)"},
    {38, "(#,##0_);[Red](#,##0)"},
    {39, "(#,##0.00_);(#,##0.00)"},
    {40, "(#,##0.00_);[Red](#,##0.00)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mm:ss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
};

// Both the comparison and the store use the field's own type. The result tells ChangeXF and
// ChangeFont whether there is anything to save, so an edit that changes nothing leaves the tables
// and the owner alone.
template <class T, class V>
bool Assign(T& AField, V AValue) {
    if (AField == static_cast<T>(AValue))
        return false;
    AField = static_cast<T>(AValue);
    return true;
}

void CheckColor(TXLColorIndex AValue) {
    if (AValue < 1 || AValue > kColorWindowBackground)
        throw EXLSError(EXLS_BADCELLPROPERTY);
}

}  // namespace

// --- palette -----------------------------------------------------------------

TColorRGB XLColorToRGB(TXLColorIndex AIndex) {
    if (AIndex < 1 || AIndex > 56)
        return 0;
    const std::uint32_t rgb = kPalette[AIndex - 1];
    // Swaps red and blue: index 46, 0xFF6600 in the table, comes out as 0x0066FF.
    return static_cast<TColorRGB>((rgb >> 16) | (rgb & 0x00FF00) | (rgb & 0xFF) << 16);
}

TXLColorIndex RGBToXLColor(TColorRGB AColor) {
    const int r = AColor & 0xFF, g = AColor >> 8 & 0xFF, b = AColor >> 16 & 0xFF;
    long best = 0xFFFFFF;
    TXLColorIndex found = 1;
    for (int i = 1; i <= kColorWindowBackground; ++i) {
        const TColorRGB c = XLColorToRGB(static_cast<TXLColorIndex>(i));
        const int dr = r - (c & 0xFF), dg = g - (c >> 8 & 0xFF), db = b - (c >> 16 & 0xFF);
        const long d = std::lround(std::sqrt(static_cast<double>(dr * dr + dg * dg + db * db)));
        // The strict test keeps the lower index: navy stands at both 11 and 25 and gives 11, and
        // 57 and 58, black here, never win over index 1.
        if (d < best) {
            best = d;
            found = static_cast<TXLColorIndex>(i);
        }
    }
    return found;
}

// --- screen ------------------------------------------------------------------

void SetXlsScreenInfo(const TXlsScreenInfo& AInfo) { gScreenInfo = AInfo; }
const TXlsScreenInfo& XlsScreenInfo() { return gScreenInfo; }

TXlsUnits XlsUnits() {
    if (gScreenInfo.DotsPerInch == 96)
        return {7, 0.75, 64, 17};
    return {9, 0.6, 80, 22};
}

// --- formats -----------------------------------------------------------------

TFormatStrings::TFormatStrings() {
    for (const auto& f : kBuiltInFormats)
        FFormats.push_back({f.ifmt, f.text});
}

TNumberFormat TFormatStrings::Formats(int AIndex) const {
    if (AIndex < 0 || AIndex >= FormatsCount())
        throw ERangeError("List index (" + std::to_string(AIndex) + ") out of bounds");
    return FFormats[AIndex];
}

int TFormatStrings::AddFormat(std::string_view AFmt) {
    // Codes are 16-bit: once the last one is taken no format can be added.
    if (FMaxIfmt == 0xFFFF)
        throw EXLSError(EXLS_BADCELLPROPERTY);
    // The first added format gets max(50, 164) = 164, the next one 165. No search for an equal
    // text is made here; IndexOfOrAdd does that.
    FMaxIfmt = std::max<std::uint16_t>(FMaxIfmt + 1, 164);
    FFormats.push_back({FMaxIfmt, std::string(AFmt)});
    return FormatsCount() - 1;
}

int TFormatStrings::IndexOfOrAdd(std::string_view AFmt) {
    for (int i = 0; i < FormatsCount(); ++i)
        if (FFormats[i].FormatString == AFmt)
            return i;
    return AddFormat(AFmt);
}

int TFormatStrings::AddFormatAndIfmt(std::string_view AFmt, std::uint16_t AIfmt) {
    for (int i = 0; i < FormatsCount(); ++i) {
        if (FFormats[i].ifmt == AIfmt) {
            // The position stays, so XF entries that refer to it take on the new text.
            FFormats[i].FormatString = AFmt;
            return i;
        }
    }
    FFormats.push_back({AIfmt, std::string(AFmt)});
    // Keeps later codes from clashing: after code 200 is added here, AddFormat goes on with 201.
    FMaxIfmt = std::max(FMaxIfmt, AIfmt);
    return FormatsCount() - 1;
}

// --- records -----------------------------------------------------------------

TFontData DefaultFontData() {
    TFontData f;
    f.Name = gScreenInfo.SongTiInstalled ? u"宋体" : u"Arial";
    return f;
}

// The table takes two fonts as equal when these bytes are equal, so every field has to be in the
// key. Seven single bytes come first, the height is at 7 and the name starts at 9 with two bytes a
// unit: Arial takes 19 bytes in all. FontDataFromKey reads the same places.
std::string FontDataKey(const TFontData& AFont) {
    std::string key;
    key.reserve(9 + 2 * AFont.Name.size());
    key.push_back(AFont.Bold);
    key.push_back(AFont.Italic);
    key.push_back(AFont.Underline);
    key.push_back(AFont.StrikeOut);
    key.push_back(static_cast<char>(AFont.UnderlineStyle));
    key.push_back(static_cast<char>(AFont.SSStyle));
    key.push_back(static_cast<char>(AFont.ColorIndex));
    bytes::Append16(key, AFont.Height);
    for (const char16_t u : AFont.Name)
        bytes::Append16(key, u);
    return key;
}

TFontData FontDataFromKey(std::string_view AKey) {
    TFontData f;
    if (AKey.size() < 9)
        return f;
    f.Bold = AKey[0];
    f.Italic = AKey[1];
    f.Underline = AKey[2];
    f.StrikeOut = AKey[3];
    f.UnderlineStyle = static_cast<TXLFontUnderlineStyle>(AKey[4]);
    f.SSStyle = static_cast<TXLFontSSStyle>(AKey[5]);
    f.ColorIndex = static_cast<TXLColorIndex>(AKey[6]);
    f.Height = bytes::Get16(AKey, 7);
    // The key holds no name length: the name runs to the end, and an odd last byte is ignored.
    for (std::size_t at = 9; at + 1 < AKey.size(); at += 2)
        f.Name.push_back(static_cast<char16_t>(bytes::Get16(AKey, at)));
    return f;
}

// Gives 22 bytes: two 16-bit positions, nine single bytes at 4..12, border colours at 13..16,
// border styles at 17..20 and StyleXF at 21. A new field must be added here, in XFDataFromKey and
// to its length test, or two different formats would share one entry.
std::string XFDataKey(const TXFData& AXF) {
    std::string key;
    key.reserve(22);
    bytes::Append16(key, AXF.FontIndex);
    bytes::Append16(key, AXF.FormatIndex);
    for (const std::uint8_t b :
         {std::uint8_t(AXF.HAlign), std::uint8_t(AXF.VAlign), AXF.Rotation, std::uint8_t(AXF.Wrap),
          std::uint8_t(AXF.FillPattern), AXF.FgColor, AXF.BgColor, std::uint8_t(AXF.Merge), AXF.Indent})
        key.push_back(static_cast<char>(b));
    for (int e = 0; e < 4; ++e)
        key.push_back(static_cast<char>(AXF.BorderColor[e]));
    for (int e = 0; e < 4; ++e)
        key.push_back(static_cast<char>(AXF.BorderStyle[e]));
    key.push_back(AXF.StyleXF);
    return key;
}

TXFData XFDataFromKey(std::string_view AKey) {
    TXFData x;
    if (AKey.size() != 22)
        return x;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(AKey[i]); };
    x.FontIndex = bytes::Get16(AKey, 0);
    x.FormatIndex = bytes::Get16(AKey, 2);
    x.HAlign = static_cast<TCellHAlignment>(byte(4));
    x.VAlign = static_cast<TCellVAlignment>(byte(5));
    x.Rotation = byte(6);
    x.Wrap = byte(7);
    x.FillPattern = static_cast<TXLPattern>(byte(8));
    x.FgColor = byte(9);
    x.BgColor = byte(10);
    x.Merge = byte(11);
    x.Indent = byte(12);
    for (int e = 0; e < 4; ++e) {
        x.BorderColor[e] = byte(13 + e);
        x.BorderStyle[e] = static_cast<TXLBorderStyle>(byte(17 + e));
    }
    x.StyleXF = byte(21);
    return x;
}

// --- items -------------------------------------------------------------------

TCustomXLSItem::TCustomXLSItem(TCustomXLSItems* AOwner) : FOwner(AOwner) {
    // An item starts on entry 0 of both tables and takes a use of the font as well as of the XF:
    // font uses are counted per item, not per XF entry.
    const auto& d = CellData();
    d.FontTable->UseIndex(0);
    d.XFTable->UseIndex(0);
}

TCustomXLSItem::~TCustomXLSItem() {
    const auto& d = CellData();
    // The font goes first, as its position is read through the XF entry that the next line gives
    // back. The tables must still exist here, which is why the item list frees its items in its
    // own destructor.
    d.FontTable->FreeIndex(XF().FontIndex);
    d.XFTable->FreeIndex(FXFTableIndex);
}

const TCommonWorkbookCellData& TCustomXLSItem::CellData() const { return FOwner->CellData(); }

TXFData TCustomXLSItem::XF() const { return CellData().XFTable->Entry(FXFTableIndex); }

TFontData TCustomXLSItem::Font() const { return CellData().FontTable->Entry(XF().FontIndex); }

std::string TCustomXLSItem::FontName() const { return platform::text::utf16ToUtf8(Font().Name); }

TXLColorIndex TCustomXLSItem::BorderColorIndex(TCellBorderIndex AEdge) const {
    return AEdge < xlBorderAll ? XF().BorderColor[AEdge] : kColorWindowBackground;
}

TXLBorderStyle TCustomXLSItem::BorderStyle(TCellBorderIndex AEdge) const {
    return AEdge < xlBorderAll ? XF().BorderStyle[AEdge] : bsNone;
}

void TCustomXLSItem::TellOwner() { FOwner->ItemChanged(this); }

// Does not tell the owner: SetXFTableIndex does so itself, Carry stores its destination, and Reset
// works on items already stored.
void TCustomXLSItem::AssignXF(int AIndex) {
    if (AIndex == FXFTableIndex)
        return;
    const auto& d = CellData();
    // Both old uses are given back while FXFTableIndex still names the old entry; after the switch
    // XF() would give the new font and the wrong use would be freed.
    d.FontTable->FreeIndex(XF().FontIndex);
    d.XFTable->FreeIndex(FXFTableIndex);
    FXFTableIndex = AIndex;
    d.XFTable->UseIndex(FXFTableIndex);
    d.FontTable->UseIndex(XF().FontIndex);
}

template <class F>
void TCustomXLSItem::ChangeXF(F AEdit, bool ATellOwner) {
    // The buffer is one per table and shared by all items, so load, edit and save must follow each
    // other with no other load between.
    TVirtualXFTable& table = *CellData().XFTable;
    if (!AEdit(table.LoadXFToBuffer(FXFTableIndex)))
        return;
    FXFTableIndex = table.SaveChangedBuffer();
    // With ATellOwner false the style changes but a temporary item stays temporary; several
    // setters pass false for the default value.
    if (ATellOwner)
        TellOwner();
}

template <class F>
void TCustomXLSItem::ChangeFont(F AEdit) {
    const auto& d = CellData();
    // Font first, XF second: the new font's position must be known before the XF entry can point
    // to it.
    const int font = d.XFTable->LoadXFToBuffer(FXFTableIndex).FontIndex;
    if (!AEdit(d.FontTable->LoadFontToBuffer(font)))
        return;
    const int changed = d.FontTable->SaveChangedBuffer();
    ChangeXF([changed](TXFData& x) { return Assign(x.FontIndex, changed); }, false);
    // Called here and not through ChangeXF, so the owner hears of the change even when the font's
    // position came out the same and the XF needed no edit.
    TellOwner();
}

void TCustomXLSItem::SetFillPatternBGColorIndex(TXLColorIndex AValue) {
    // Checked before ApplyStyle, so a bad value raises before the item or a cell of its row or
    // column is touched. Setting 58, the default, does not store a temporary item.
    CheckColor(AValue);
    ApplyStyle([AValue](TCustomXLSItem& i) {
        i.ChangeXF([AValue](TXFData& x) { return Assign(x.BgColor, AValue); }, AValue != kColorWindowBackground);
    });
}

void TCustomXLSItem::SetFillPatternFGColorIndex(TXLColorIndex AValue) {
    CheckColor(AValue);
    ApplyStyle([AValue](TCustomXLSItem& i) {
        i.ChangeXF([AValue](TXFData& x) { return Assign(x.FgColor, AValue); }, AValue != kColorWindowText);
    });
}

void TCustomXLSItem::SetFillPattern(TXLPattern AValue) {
    if (AValue > xlPatternGray8)
        throw EXLSError(EXLS_BADCELLPROPERTY);
    ApplyStyle([AValue](TCustomXLSItem& i) {
        i.ChangeXF([AValue](TXFData& x) { return Assign(x.FillPattern, AValue); }, AValue != xlPatternNone);
    });
}

void TCustomXLSItem::SetHAlign(TCellHAlignment AValue) {
    if (AValue > xlHAlignCenterAcrossSelection)
        throw EXLSError(EXLS_BADCELLPROPERTY);
    ApplyStyle([AValue](TCustomXLSItem& i) {
        i.ChangeXF([AValue](TXFData& x) { return Assign(x.HAlign, AValue); }, AValue != xlHAlignGeneral);
    });
}

void TCustomXLSItem::SetVAlign(TCellVAlignment AValue) {
    if (AValue > xlVAlignJustify)
        throw EXLSError(EXLS_BADCELLPROPERTY);
    // The default is bottom, so every change, top included, is kept:
    // counting top (0) as the default would drop it on a new item.
    ApplyStyle(
        [AValue](TCustomXLSItem& i) { i.ChangeXF([AValue](TXFData& x) { return Assign(x.VAlign, AValue); }, true); });
}

void TCustomXLSItem::SetMerged(bool AValue) {
    // Skips ApplyStyle, so marking a row or column as merged does not reach its cells.
    ChangeXF([AValue](TXFData& x) { return Assign(x.Merge, AValue); }, AValue);
}

void TCustomXLSItem::SetWrap(bool AValue) {
    ApplyStyle(
        [AValue](TCustomXLSItem& i) { i.ChangeXF([AValue](TXFData& x) { return Assign(x.Wrap, AValue); }, AValue); });
}

void TCustomXLSItem::SetRotation(std::uint8_t AValue) {
    ApplyStyle([AValue](TCustomXLSItem& i) {
        i.ChangeXF([AValue](TXFData& x) { return Assign(x.Rotation, AValue); }, AValue != 0);
    });
}

void TCustomXLSItem::SetIndent(int AValue) {
    if (AValue < 0)
        throw EXLSError(EXLS_BADCELLPROPERTY);
    const std::uint8_t stored = static_cast<std::uint8_t>(std::min(AValue, 15));
    ApplyStyle([AValue, stored](TCustomXLSItem& i) {
        i.ChangeXF([stored](TXFData& x) { return Assign(x.Indent, stored); }, AValue != 0);
    });
}

template <class T>
void TCustomXLSItem::ChangeBorder(TCellBorderIndex AEdge, T AValue, T (TXFData::*AField)[4]) {
    ApplyStyle([=](TCustomXLSItem& i) {
        i.ChangeXF(
            [=](TXFData& x) {
                // Collected with |= because each chosen edge has to be assigned; a short-circuit
                // || would stop at the first edge that changed.
                bool changed = false;
                for (int e = 0; e < 4; ++e)
                    if (AEdge == xlBorderAll || AEdge == e)
                        changed |= Assign((x.*AField)[e], AValue);
                return changed;
            },
            true);
    });
}

void TCustomXLSItem::SetBorderColorIndex(TCellBorderIndex AEdge, TXLColorIndex AValue) {
    CheckColor(AValue);
    if (AEdge > xlBorderAll)
        throw EXLSError(EXLS_BADCELLPROPERTY);
    ChangeBorder(AEdge, AValue, &TXFData::BorderColor);
}

void TCustomXLSItem::SetBorderStyle(TCellBorderIndex AEdge, TXLBorderStyle AValue) {
    if (AEdge > xlBorderAll || AValue > bsSlantedDashDot)
        throw EXLSError(EXLS_BADCELLPROPERTY);
    ChangeBorder(AEdge, AValue, &TXFData::BorderStyle);
}

void TCustomXLSItem::SetFormatStringIndex(int AValue) {
    // AValue is a position in the format list, such as AddFormat returns, not a format code.
    if (AValue < 0 || AValue >= CellData().FormatStringsTable->FormatsCount())
        throw EXLSError(EXLS_BADCELLPROPERTY);
    ApplyStyle([AValue](TCustomXLSItem& i) {
        i.ChangeXF([AValue](TXFData& x) { return Assign(x.FormatIndex, AValue); }, true);
    });
}

void TCustomXLSItem::SetFontBold(bool AValue) {
    // Each item reached edits its own font, so a row whose cells have different font heights turns
    // bold and keeps them.
    ApplyStyle(
        [AValue](TCustomXLSItem& i) { i.ChangeFont([AValue](TFontData& f) { return Assign(f.Bold, AValue); }); });
}

void TCustomXLSItem::SetFontItalic(bool AValue) {
    ApplyStyle(
        [AValue](TCustomXLSItem& i) { i.ChangeFont([AValue](TFontData& f) { return Assign(f.Italic, AValue); }); });
}

void TCustomXLSItem::SetFontUnderline(bool AValue) {
    ApplyStyle(
        [AValue](TCustomXLSItem& i) { i.ChangeFont([AValue](TFontData& f) { return Assign(f.Underline, AValue); }); });
}

void TCustomXLSItem::SetFontStrikeOut(bool AValue) {
    ApplyStyle(
        [AValue](TCustomXLSItem& i) { i.ChangeFont([AValue](TFontData& f) { return Assign(f.StrikeOut, AValue); }); });
}

void TCustomXLSItem::SetFontUnderlineStyle(TXLFontUnderlineStyle AValue) {
    if (AValue > xlFontUnderlineDoubleAcc)
        throw EXLSError(EXLS_BADCELLPROPERTY);
    ApplyStyle([AValue](TCustomXLSItem& i) {
        i.ChangeFont([AValue](TFontData& f) { return Assign(f.UnderlineStyle, AValue); });
    });
}

void TCustomXLSItem::SetFontSSStyle(TXLFontSSStyle AValue) {
    if (AValue > xlFontSSSub)
        throw EXLSError(EXLS_BADCELLPROPERTY);
    ApplyStyle(
        [AValue](TCustomXLSItem& i) { i.ChangeFont([AValue](TFontData& f) { return Assign(f.SSStyle, AValue); }); });
}

void TCustomXLSItem::SetFontName(std::string_view AValue) {
    std::u16string name = platform::text::utf8ToUtf16(AValue);
    if (name.size() > kMaxFontNameUnits) {
        std::size_t cut = kMaxFontNameUnits;
        // When the 99th unit is the first half of a surrogate pair, the name is cut to 98 units so
        // that no lone half remains.
        if (name[cut - 1] >= 0xD800 && name[cut - 1] <= 0xDBFF)
            --cut;
        name.resize(cut);
    }
    ApplyStyle([name](TCustomXLSItem& i) { i.ChangeFont([&name](TFontData& f) { return Assign(f.Name, name); }); });
}

void TCustomXLSItem::SetFontColorIndex(TXLColorIndex AValue) {
    CheckColor(AValue);
    ApplyStyle(
        [AValue](TCustomXLSItem& i) { i.ChangeFont([AValue](TFontData& f) { return Assign(f.ColorIndex, AValue); }); });
}

// 3276 points make 65520 twips, which fit; 3277 would make 65540.
void TCustomXLSItem::SetFontHeight(std::uint16_t AValue) {
    // The file holds the height in twips in 16 bits.
    if (AValue == 0 || AValue > 0xFFFF / 20)
        throw EXLSError(EXLS_BADCELLPROPERTY);
    ApplyStyle(
        [AValue](TCustomXLSItem& i) { i.ChangeFont([AValue](TFontData& f) { return Assign(f.Height, AValue); }); });
}

void TCustomXLSItem::SetXFTableIndex(int AValue) {
    if (AValue < 0 || AValue >= CellData().XFTable->Count())
        throw EXLSError(EXLS_BADCELLPROPERTY);
    if (AValue == FXFTableIndex)
        return;
    // AssignXF moves the uses of both the XF and its font. Like SetMerged this goes past
    // ApplyStyle, so the cells of a row or column keep their own style.
    AssignXF(AValue);
    TellOwner();
}

// --- item lists ----------------------------------------------------------------

void TCustomXLSItems::ListIndexError(int AIndex) {
    throw ERangeError("List index (" + std::to_string(AIndex) + ") out of bounds");
}

}  // namespace xls
