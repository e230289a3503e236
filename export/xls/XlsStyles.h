#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/xls/XlsErrors.h"
#include "export/xls/XlsHash.h"

// Styles of the workbook model: number formats, fonts and XF (cell format)
// entries in shared de-duplicating tables, the colour palette, the screen
// units, and the style properties every cell, row and column item has.
namespace xls {

class TSheet;

enum TCellHAlignment : std::uint8_t {
    xlHAlignGeneral,
    xlHAlignLeft,
    xlHAlignCenter,
    xlHAlignRight,
    xlHAlignFill,
    xlHAlignJustify,
    xlHAlignCenterAcrossSelection,
};
enum TCellVAlignment : std::uint8_t { xlVAlignTop, xlVAlignCenter, xlVAlignBottom, xlVAlignJustify };
enum TXLPattern : std::uint8_t {
    xlPatternNone,
    xlPatternSolid,
    xlPatternGray50,
    xlPatternGray75,
    xlPatternGray25,
    xlPatternHorizontal,
    xlPatternVertical,
    xlPatternDown,
    xlPatternUp,
    xlPatternCrissCross,
    xlPatternChecker,
    xlPatternLightHorizontal,
    xlPatternLightVertical,
    xlPatternLightDown,
    xlPatternLightUp,
    xlPatternGrid,
    xlPatternSemiGray75,
    xlPatternGray16,
    xlPatternGray8,
};
enum TXLBorderStyle : std::uint8_t {
    bsNone,
    bsThin,
    bsMedium,
    bsDashed,
    bsDotted,
    bsThick,
    bsDouble,
    bsHair,
    bsMediumDashed,
    bsDashDot,
    bsMediumDashDot,
    bsDashDotDot,
    bsMediumDashDotDot,
    bsSlantedDashDot,
};
enum TXLFontUnderlineStyle : std::uint8_t {
    xlFontUnderlineNone,
    xlFontUnderlineSingle,
    xlFontUnderlineDouble,
    xlFontUnderlineSingleAcc,
    xlFontUnderlineDoubleAcc,
};
enum TXLFontSSStyle : std::uint8_t { xlFontSSNone, xlFontSSSuper, xlFontSSSub };
enum TCellBorderIndex : std::uint8_t { xlBorderLeft, xlBorderRight, xlBorderTop, xlBorderBottom, xlBorderAll };

// 1..56: the file format's default palette in order (its indices 8..63);
// 57: the system's window text colour, 58: its window background. In the
// file every index is written as the value + 7.
using TXLColorIndex = std::uint8_t;
constexpr TXLColorIndex kColorWindowText = 57;
constexpr TXLColorIndex kColorWindowBackground = 58;

// A colour as the platform gives it: red in the low byte, then green, then blue.
using TColorRGB = std::int32_t;
// The palette colour of an index (black for 57 and 58).
TColorRGB XLColorToRGB(TXLColorIndex AIndex);
// The nearest palette index 1..58 by rounded Euclidean distance; the lower
// index on equal distances.
TXLColorIndex RGBToXLColor(TColorRGB AColor);

// --- screen units ------------------------------------------------------------

// What the host tells once at start-up, from its screens and font list,
// before any workbook is made (tests set it too).
struct TXlsScreenInfo {
    int DotsPerInch = 96;
    bool SongTiInstalled = false;  // "宋体" is an installed screen font
};
void SetXlsScreenInfo(const TXlsScreenInfo& AInfo);
const TXlsScreenInfo& XlsScreenInfo();

// The sizes that follow from the screen: at 96 dpi a character is 7 pixels
// wide, a pixel 0.75 points, a column 64 pixels and a row 17; else 9, 0.6,
// 80 and 22.
struct TXlsUnits {
    int CharWidthPx;
    double PointsPerPixel;
    int DefaultColumnWidthPx;
    int DefaultRowHeightPx;
};
TXlsUnits XlsUnits();

// --- number formats ----------------------------------------------------------

struct TNumberFormat {
    std::uint16_t ifmt = 0;
    std::string FormatString;
};

// The workbook's number formats; items refer to one by its position here.
class TFormatStrings {
public:
    // The 36 built-in formats.
    TFormatStrings();

    int FormatsCount() const { return static_cast<int>(FFormats.size()); }
    // Raises ERangeError outside 0..FormatsCount-1.
    TNumberFormat Formats(int AIndex) const;
    // A new entry with the code FMaxIfmt + 1, at least 164; its position.
    int AddFormat(std::string_view AFmt);
    // The position of the first entry of that text, added when there is none.
    int IndexOfOrAdd(std::string_view AFmt);
    // Replaces the text of the entry with code AIfmt, else appends (AIfmt, AFmt).
    int AddFormatAndIfmt(std::string_view AFmt, std::uint16_t AIfmt);
    std::uint16_t MaxIfmt() const { return FMaxIfmt; }

private:
    std::vector<TNumberFormat> FFormats;
    std::uint16_t FMaxIfmt = 49;
};

// --- font and XF records -----------------------------------------------------

// Font names hold up to this many UTF-16 units; longer ones are cut.
constexpr std::size_t kMaxFontNameUnits = 99;

struct TFontData {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TXLFontUnderlineStyle UnderlineStyle = xlFontUnderlineNone;
    TXLFontSSStyle SSStyle = xlFontSSNone;
    TXLColorIndex ColorIndex = kColorWindowText;
    std::uint16_t Height = 10;  // points
    std::u16string Name;
};
// The default font: "宋体" when the host reported it installed, else "Arial".
TFontData DefaultFontData();
std::string FontDataKey(const TFontData& AFont);
TFontData FontDataFromKey(std::string_view AKey);

struct TXFData {
    std::uint16_t FontIndex = 0;    // font-table position
    std::uint16_t FormatIndex = 0;  // format-list position
    TCellHAlignment HAlign = xlHAlignGeneral;
    TCellVAlignment VAlign = xlVAlignBottom;
    std::uint8_t Rotation = 0;
    bool Wrap = false;
    TXLPattern FillPattern = xlPatternNone;
    TXLColorIndex FgColor = kColorWindowText;
    TXLColorIndex BgColor = kColorWindowBackground;
    bool Merge = false;
    std::uint8_t Indent = 0;                          // 0..15
    TXLColorIndex BorderColor[4] = {58, 58, 58, 58};  // left, right, top, bottom
    TXLBorderStyle BorderStyle[4] = {bsNone, bsNone, bsNone, bsNone};
    bool StyleXF = false;
};
std::string XFDataKey(const TXFData& AXF);
TXFData XFDataFromKey(std::string_view AKey);

// A de-duplicating table of records with a working buffer: load an entry,
// change the buffer, save it back to find or add the entry it now equals.
template <class TRecord>
class TVirtualRecordTable {
public:
    TVirtualRecordTable(TRecord ADefault, std::string (*AKeyOf)(const TRecord&), TRecord (*AFromKey)(std::string_view))
        : FDefault(std::move(ADefault)), FKeyOf(AKeyOf), FFromKey(AFromKey) {
        FTable.AddItem(FKeyOf(FDefault));
        ClearBuffer();
    }

    // Copies the entry into the buffer and remembers its text; a position
    // outside the table loads the default record.
    TRecord& LoadToBuffer(int AIndex) {
        if (AIndex >= 0 && AIndex < Count()) {
            FBufferText = FTable[AIndex];
            FBuffer = FFromKey(FBufferText);
        } else {
            ClearBuffer();
        }
        return FBuffer;
    }
    void ClearBuffer() {
        FBuffer = FDefault;
        FBufferText.clear();
    }
    // The remembered entry replaced by the buffer: the position of an equal
    // entry or of a new one.
    int SaveChangedBuffer() { return FTable.ChangeItem(FBufferText, FKeyOf(FBuffer)); }
    int SaveChangedBufferWithDuplicates() { return FTable.AddItemWithDuplicates(FKeyOf(FBuffer)); }
    void UseIndex(int AIndex) { FTable.IncItemRefCount(AIndex); }
    void FreeIndex(int AIndex) { FTable.DecItemRefCount(AIndex); }
    int UseCount(int AIndex) const { return FTable.RefCount(AIndex); }
    // Empties the table (the default entry is not added again).
    void Clear() {
        FTable.Clear();
        ClearBuffer();
    }
    int Count() const { return FTable.Count(); }
    // The entry at a position (the default record outside the table).
    TRecord Entry(int AIndex) const { return AIndex >= 0 && AIndex < Count() ? FFromKey(FTable[AIndex]) : FDefault; }
    TRecord& Buffer() { return FBuffer; }

private:
    TVirtualDataTable FTable;
    TRecord FDefault;
    std::string (*FKeyOf)(const TRecord&);
    TRecord (*FFromKey)(std::string_view);
    TRecord FBuffer;
    std::string FBufferText;
};

class TVirtualFontTable : public TVirtualRecordTable<TFontData> {
public:
    TVirtualFontTable() : TVirtualRecordTable(DefaultFontData(), &FontDataKey, &FontDataFromKey) {}
    TFontData& LoadFontToBuffer(int AIndex) { return LoadToBuffer(AIndex); }
};

class TVirtualXFTable : public TVirtualRecordTable<TXFData> {
public:
    TVirtualXFTable() : TVirtualRecordTable(TXFData{}, &XFDataKey, &XFDataFromKey) {}
    TXFData& LoadXFToBuffer(int AIndex) { return LoadToBuffer(AIndex); }
};

// The workbook's three tables, shared by every item.
struct TCommonWorkbookCellData {
    TVirtualFontTable* FontTable = nullptr;
    TVirtualXFTable* XFTable = nullptr;
    TFormatStrings* FormatStringsTable = nullptr;
};

// --- items -------------------------------------------------------------------

class TCustomXLSItems;

// A cell, row or column: its style is the position of an XF entry. An item
// is temporary (made by an accessor, not part of the sheet) until its first
// effective change tells its owner, which stores it.
class TCustomXLSItem {
public:
    explicit TCustomXLSItem(TCustomXLSItems* AOwner);
    virtual ~TCustomXLSItem();
    TCustomXLSItem(const TCustomXLSItem&) = delete;
    TCustomXLSItem& operator=(const TCustomXLSItem&) = delete;

    bool Stored() const { return FStored; }
    TCustomXLSItems* Owner() const { return FOwner; }

    TXLColorIndex FillPatternBGColorIndex() const { return XF().BgColor; }
    TXLColorIndex FillPatternFGColorIndex() const { return XF().FgColor; }
    TColorRGB FillPatternBGColorRGB() const { return XLColorToRGB(XF().BgColor); }
    TColorRGB FillPatternFGColorRGB() const { return XLColorToRGB(XF().FgColor); }
    TXLPattern FillPattern() const { return XF().FillPattern; }
    TCellHAlignment HAlign() const { return XF().HAlign; }
    TCellVAlignment VAlign() const { return XF().VAlign; }
    bool Merged() const { return XF().Merge; }
    bool Wrap() const { return XF().Wrap; }
    std::uint8_t Rotation() const { return XF().Rotation; }
    std::uint8_t Indent() const { return XF().Indent; }
    // 58 and bsNone for xlBorderAll.
    TXLColorIndex BorderColorIndex(TCellBorderIndex AEdge) const;
    TColorRGB BorderColorRGB(TCellBorderIndex AEdge) const { return XLColorToRGB(BorderColorIndex(AEdge)); }
    TXLBorderStyle BorderStyle(TCellBorderIndex AEdge) const;
    int FormatStringIndex() const { return XF().FormatIndex; }
    bool FontBold() const { return Font().Bold; }
    bool FontItalic() const { return Font().Italic; }
    bool FontUnderline() const { return Font().Underline; }
    bool FontStrikeOut() const { return Font().StrikeOut; }
    TXLFontUnderlineStyle FontUnderlineStyle() const { return Font().UnderlineStyle; }
    TXLFontSSStyle FontSSStyle() const { return Font().SSStyle; }
    std::string FontName() const;
    TXLColorIndex FontColorIndex() const { return Font().ColorIndex; }
    TColorRGB FontColorRGB() const { return XLColorToRGB(Font().ColorIndex); }
    std::uint16_t FontHeight() const { return Font().Height; }
    int FontTableIndex() const { return XF().FontIndex; }
    int XFTableIndex() const { return FXFTableIndex; }

    // Colour indices outside 1..58, format positions outside the format
    // list, XF positions outside the XF table, enumeration values out of
    // their range and font heights outside 1..3276 points raise
    // EXLS_BADCELLPROPERTY and change nothing.
    void SetFillPatternBGColorIndex(TXLColorIndex AValue);
    void SetFillPatternFGColorIndex(TXLColorIndex AValue);
    void SetFillPatternBGColorRGB(TColorRGB AValue) { SetFillPatternBGColorIndex(RGBToXLColor(AValue)); }
    void SetFillPatternFGColorRGB(TColorRGB AValue) { SetFillPatternFGColorIndex(RGBToXLColor(AValue)); }
    void SetFillPattern(TXLPattern AValue);
    void SetHAlign(TCellHAlignment AValue);
    void SetVAlign(TCellVAlignment AValue);
    void SetMerged(bool AValue);
    void SetWrap(bool AValue);
    void SetRotation(std::uint8_t AValue);
    // Values above 15 are stored as 15.
    void SetIndent(int AValue);
    void SetBorderColorIndex(TCellBorderIndex AEdge, TXLColorIndex AValue);
    void SetBorderColorRGB(TCellBorderIndex AEdge, TColorRGB AValue) {
        SetBorderColorIndex(AEdge, RGBToXLColor(AValue));
    }
    void SetBorderStyle(TCellBorderIndex AEdge, TXLBorderStyle AValue);
    void SetFormatStringIndex(int AValue);
    void SetFontBold(bool AValue);
    void SetFontItalic(bool AValue);
    void SetFontUnderline(bool AValue);
    void SetFontStrikeOut(bool AValue);
    void SetFontUnderlineStyle(TXLFontUnderlineStyle AValue);
    void SetFontSSStyle(TXLFontSSStyle AValue);
    // UTF-8; cut at 99 UTF-16 units, never inside a surrogate pair.
    void SetFontName(std::string_view AValue);
    void SetFontColorIndex(TXLColorIndex AValue);
    void SetFontColorRGB(TColorRGB AValue) { SetFontColorIndex(RGBToXLColor(AValue)); }
    void SetFontHeight(std::uint16_t AValue);
    void SetXFTableIndex(int AValue);

protected:
    using TStyleChange = std::function<void(TCustomXLSItem&)>;
    // Applies a style change to this item; rows and columns pass it on to
    // the stored cells of their row or column.
    virtual void ApplyStyle(const TStyleChange& AChange) { AChange(*this); }
    const TCommonWorkbookCellData& CellData() const;
    // Moves the item to another XF position, keeping the use counts.
    void AssignXF(int AIndex);

private:
    friend class TCustomXLSItems;
    template <class F>
    void ChangeXF(F AEdit, bool ATellOwner);
    template <class F>
    void ChangeFont(F AEdit);
    template <class T>
    void ChangeBorder(TCellBorderIndex AEdge, T AValue, T (TXFData::*AField)[4]);
    TXFData XF() const;
    TFontData Font() const;
    void TellOwner();

    bool FStored = false;
    int FXFTableIndex = 0;
    TCustomXLSItems* FOwner;
};

// The stored items of a sheet (cells, rows or columns) and the one
// temporary item.
class TCustomXLSItems {
public:
    explicit TCustomXLSItems(TSheet* AOwner) : FOwner(AOwner) {}
    virtual ~TCustomXLSItems() = default;

    // Stores the item when it is not stored yet.
    virtual void ItemChanged(TCustomXLSItem* AItem) = 0;
    virtual int Count() const = 0;
    TSheet* Sheet() const { return FOwner; }
    const TCommonWorkbookCellData& CellData() const;

protected:
    static void MarkStored(TCustomXLSItem& AItem) { AItem.FStored = true; }
    [[noreturn]] static void ListIndexError(int AIndex);

private:
    TSheet* FOwner;
};

// Stored items in a hashed list keyed by the item's place, in order of
// storing, beside one temporary item.
template <class T>
class TXLSItemList : public TCustomXLSItems {
public:
    explicit TXLSItemList(TSheet* AOwner)
        : TCustomXLSItems(AOwner),
          FItems(16383, haDefault, [](const std::unique_ptr<T>& AItem, std::string& AKey) { AItem->GetKey(AKey); }) {}
    ~TXLSItemList() override {
        // Items give back their table uses while the tables still exist.
        FTmpItem.reset();
        FItems.RemoveIf([](const std::unique_ptr<T>&) { return true; });
    }

    void ItemChanged(TCustomXLSItem* AItem) override {
        if (AItem->Stored())
            return;
        if (AItem == FTmpItem.get()) {
            MarkStored(*FTmpItem);
            FItems.Add(std::move(FTmpItem));
        }
    }
    int Count() const override { return FItems.Count(); }
    // The stored item at a position; ERangeError outside 0..Count-1.
    T& Items(int AIndex) const {
        if (AIndex < 0 || AIndex >= Count())
            ListIndexError(AIndex);
        return *FItems[AIndex];
    }
    // The item's position in the stored list, -1 when it is not stored there.
    int IndexOfItem(const T& AItem) const {
        std::string key;
        AItem.GetKey(key);
        const int p = FItems.IndexByKey(key);
        return p >= 0 && FItems[p].get() == &AItem ? p : -1;
    }

protected:
    T* FindStored(std::string_view AKey) const {
        const int p = FItems.IndexByKey(AKey);
        return p < 0 ? nullptr : FItems[p].get();
    }
    // Frees the previous temporary item and makes AItem the temporary one.
    T& SetTemporary(std::unique_ptr<T> AItem) {
        FTmpItem = std::move(AItem);
        return *FTmpItem;
    }
    void RemoveStored(const T& AItem) {
        std::string key;
        AItem.GetKey(key);
        FItems.RemoveItemByKey(key);
    }
    template <class Pred>
    void RemoveStoredIf(Pred APred) {
        FItems.RemoveIf([&](const std::unique_ptr<T>& AItem) { return APred(*AItem); });
    }

private:
    THashedList<std::unique_ptr<T>> FItems;
    std::unique_ptr<T> FTmpItem;
};

}  // namespace xls
