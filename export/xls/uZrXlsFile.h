#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/contracts/ZrTypes.h"
#include "export/xls/XlsChart.h"
#include "export/xls/XlsErrors.h"
#include "export/xls/XlsRowCol.h"
#include "export/xls/XlsStyles.h"

// The in-memory Excel 97 workbook: named sheets of sparse typed cells with
// shared styles, ranges (merged or named), page setup and window options,
// saved as an .xls file or into a stream. Rows and columns are 0-based.
// Texts are UTF-8.
//
// Cells, rows and columns are temporary until their first effective change
// (a value, a non-default style): an accessor that finds no stored item
// returns a temporary one and frees the previous temporary item of that
// list, so a reference to an untouched temporary item is good only until
// the next access of the same list.
//
// A workbook is built and saved on one thread; workbooks share nothing but
// constant tables and the screen units set once at start-up.
namespace xls {

class TWorkbook;
class TXLSFile;

// A currency amount in ten-thousandths.
struct TXlsCurrency {
    std::int64_t Value = 0;
    bool operator==(const TXlsCurrency&) const = default;
};
// A date and time (days since 1899-12-30).
struct TXlsDate {
    TDateTime Value = 0;
    bool operator==(const TXlsDate&) const = default;
};
// The database null: never accepted as a cell value.
struct TXlsNull {
    bool operator==(const TXlsNull&) const = default;
};

// A cell value: unassigned (monostate) or one of the accepted kinds. Null
// exists so that a caller's null is refused as a value, not lost.
using TVariant = std::variant<std::monostate, TXlsNull, std::int16_t, std::int32_t, float, double, TXlsCurrency,
                              TXlsDate, std::string, bool, std::uint8_t>;

class TCells;

class TCell : public TCustomXLSItem {
public:
    TCell(TCells* AOwner, int ARow, int ACol);

    const TVariant& Value() const { return FValue; }
    // Null and unassigned, and texts over 65535 bytes in code page 936 (or
    // over 65535 UTF-16 units), raise EXLS_BADCELLVALUE and change nothing.
    void SetValue(const TVariant& AValue);
    // The value as text through the cell's number format.
    std::string ValueAsString() const;
    // The web address the cell links to (empty: none). Moves and copies of
    // ranges carry values and styles, not links.
    const std::string& Hyperlink() const { return FHyperlink; }
    void SetHyperlink(std::string_view AUrl);
    int Row() const { return FRow; }
    int Col() const { return FCol; }
    // A stored cell leaves the sheet and is freed (with every reference to
    // it); a temporary cell is left alone.
    void Clear();
    void GetKey(std::string& AKey) const;

private:
    friend class TCells;
    TVariant FValue;
    std::string FHyperlink;
    std::uint16_t FRow;
    std::uint16_t FCol;
};

class TCells : public TXLSItemList<TCell> {
public:
    explicit TCells(TSheet* AOwner) : TXLSItemList(AOwner) {}

    // Rows 0..65535, columns 0..255, else EXLS_BADROWCOL.
    TCell& Item(int ARow, int ACol);
    // The stored cell or nullptr.
    TCell* Find(int ARow, int ACol) const;
    void ClearCellsRange(int ATopRow, int ABottomRow, int ALeftColumn, int ARightColumn);
    void CopyCellsRange(int ATopRow, int ABottomRow, int ALeftColumn, int ARightColumn, int ADestTopRow,
                        int ADestLeftColumn);
    void MoveCellsRange(int ATopRow, int ABottomRow, int ALeftColumn, int ARightColumn, int ADestTopRow,
                        int ADestLeftColumn);

private:
    friend class TCell;
    friend class TRows;
    friend class TColumns;
    void Carry(int ATopRow, int ABottomRow, int ALeftColumn, int ARightColumn, int ADestTopRow, int ADestLeftColumn,
               bool AMove);
    void Remove(const TCell& ACell) { RemoveStored(ACell); }
    void TakeRowAndColumnStyle(TCell& ACell);
};

struct TCellCoord {
    std::uint16_t Row = 0;
    std::uint8_t Column = 0;
    std::uint8_t RelativeFlags = 0;
};

class TCellCoords {
public:
    void Add(int ARow, int AColumn);
    void Remove(int AInd);
    void AddCellCoords(const TCellCoords& ACellCoords);
    int ItemsCount() const { return static_cast<int>(FItems.size()); }
    const TCellCoord& Items(int AIndex) const { return FItems.at(AIndex); }

private:
    std::vector<TCellCoord> FItems;
};

struct TRangeRect {
    std::uint16_t RowFrom = 0;
    std::uint16_t RowTo = 0;
    std::uint8_t ColumnFrom = 0;
    std::uint8_t ColumnTo = 0;
    std::uint8_t RelativeFlags = 0;
};

// Rectangles of cells; rows and columns outside the sheet raise EXLS_BADROWCOL.
class TRangeRects {
public:
    void AddRect(int ARowFrom, int ARowTo, int AColumnFrom, int AColumnTo);
    void AddRangeRects(const TRangeRects& ARects);
    void SetRect(int AInd, int ARowFrom, int ARowTo, int AColumnFrom, int AColumnTo);
    // A position outside the list does nothing.
    void DeleteRect(int AInd);
    int RectsCount() const { return static_cast<int>(FRects.size()); }
    const TRangeRect& Rects(int AIndex) const { return FRects.at(AIndex); }
    // The last rectangle holding the cell.
    bool FindRectContainingCellCoord(int ARow, int AColumn, TRangeRect& ARect) const;

protected:
    std::vector<TRangeRect> FRects;
};

// Rectangles of one sheet; the write-only properties apply to every cell of
// every rectangle.
class TRange : public TRangeRects {
public:
    explicit TRange(TSheet* ASheet) : FSheet(ASheet) {}

    TSheet* Sheet() const { return FSheet; }
    const std::string& Name() const { return FName; }
    // A name with a space, or longer than 255 UTF-16 units, raises EXLS_INVALIDNAME.
    void SetName(std::string_view AName);
    bool Merged() const { return FMerged; }
    bool Empty() const { return FRects.empty(); }

    void MergeCells();
    void UnMergeCells();
    void Clear();
    void BordersOutline(TXLColorIndex AColorIndex, TXLBorderStyle AStyle);
    void BordersEdge(TXLColorIndex AColorIndex, TXLBorderStyle AStyle, TCellBorderIndex AEdge);
    void BordersOutlineRGB(TColorRGB AColorRGB, TXLBorderStyle AStyle);
    void BordersEdgeRGB(TColorRGB AColorRGB, TXLBorderStyle AStyle, TCellBorderIndex AEdge);

    void SetValue(const TVariant& AValue);
    void SetHyperlink(std::string_view) {}
    void SetFillPatternBGColorIndex(TXLColorIndex AValue);
    void SetFillPatternFGColorIndex(TXLColorIndex AValue);
    void SetFillPatternBGColorRGB(TColorRGB AValue);
    void SetFillPatternFGColorRGB(TColorRGB AValue);
    void SetFillPattern(TXLPattern AValue);
    void SetHAlign(TCellHAlignment AValue);
    void SetVAlign(TCellVAlignment AValue);
    void SetWrap(bool AValue);
    void SetRotation(std::uint8_t AValue);
    void SetIndent(int AValue);
    void SetFormatStringIndex(int AValue);
    void SetFontBold(bool AValue);
    void SetFontItalic(bool AValue);
    void SetFontUnderline(bool AValue);
    void SetFontStrikeOut(bool AValue);
    void SetFontUnderlineStyle(TXLFontUnderlineStyle AValue);
    void SetFontSSStyle(TXLFontSSStyle AValue);
    void SetFontName(std::string_view AValue);
    void SetFontColorIndex(TXLColorIndex AValue);
    void SetFontColorRGB(TColorRGB AValue);
    void SetFontHeight(std::uint16_t AValue);

private:
    friend void ShiftMergedRanges(TSheet& ASheet, bool ARows, int AFrom, int ATo, int ADest);
    // Every cell of every rectangle in order, each fetched through TCells.Item.
    void ForEachCell(const std::function<void(TCell&)>& AAction);
    void SetMergedOfCells(bool AValue);

    TSheet* FSheet;
    std::string FName;
    bool FMerged = false;
};

class TRanges {
public:
    explicit TRanges(TSheet* ASheet) : FSheet(ASheet) {}
    TRange& Add();
    int RangesCount() const { return static_cast<int>(FItems.size()); }
    TRange& Items(int AIndex) const;

private:
    TSheet* FSheet;
    std::vector<std::unique_ptr<TRange>> FItems;
};

enum TXLPaperSize : std::uint8_t {
    xlPaperDefault,
    xlPaperLetter,
    xlPaperLetterSmall,
    xlPaperTabloid,
    xlPaperLedger,
    xlPaperLegal,
    xlPaperStatement,
    xlPaperExecutive,
    xlPaperA3,
    xlPaperA4,
    xlPaperA4Small,
    xlPaperA5,
    xlPaperB4,
    xlPaperB5,
    xlPaperFolio,
    xlPaperQuarto,
    xlPaper10x14,
    xlPaper11x17,
    xlPaperNote,
    xlPaperEnvelope9,
    xlPaperEnvelope10,
    xlPaperEnvelope11,
    xlPaperEnvelope12,
    xlPaperEnvelope14,
    xlPaperCsheet,
    xlPaperDsheet,
    xlPaperEsheet,
    xlPaperEnvelopeDL,
    xlPaperEnvelopeC5,
    xlPaperEnvelopeC3,
    xlPaperEnvelopeC4,
    xlPaperEnvelopeC6,
    xlPaperEnvelopeC65,
    xlPaperEnvelopeB4,
    xlPaperEnvelopeB5,
    xlPaperEnvelopeB6,
    xlPaperEnvelopeItaly,
    xlPaperEnvelopeMonarch,
    xlPaperEnvelopePersonal,
    xlPaperFanfoldUS,
    xlPaperFanfoldStdGerman,
    xlPaperFanfoldLegalGerman,
};
enum TXLSPrintOrder : std::uint8_t { xlDownOver, xlOverDown };
enum TXLSPageOrientation : std::uint8_t { xlLandscape, xlPortrait };

struct TPageSetup {
    explicit TPageSetup(TSheet* ASheet) : PrintArea(ASheet) {}

    // Rows (over all columns) and columns (over all rows) printed on every
    // page; a pair is inactive while either value is -1.
    void PrintTitleRows(int RowFrom, int RowTo);
    void PrintTitleColumns(int ColumnFrom, int ColumnTo);

    TRange PrintArea;
    int PrintRowsOnEachPageFrom = -1;
    int PrintRowsOnEachPageTo = -1;
    int PrintColumnsOnEachPageFrom = -1;
    int PrintColumnsOnEachPageTo = -1;
    TXLPaperSize PaperSize = xlPaperDefault;
    bool Zoom = true;  // print at Scale; else fit to pages
    std::uint16_t Scale = 100;
    std::uint16_t StartPageNum = 0xFFFF;  // automatic
    std::uint16_t FitPagesWidth = 1;
    std::uint16_t FitPagesHeight = 1;
    TXLSPrintOrder PrintPagesOrder = xlDownOver;
    TXLSPageOrientation Orientation = xlPortrait;
    double HeaderMargin = 0.5;  // inches
    double FooterMargin = 0.5;
    double TopMargin = 1.0;
    double BottomMargin = 1.0;
    double LeftMargin = 0.8;
    double RightMargin = 0.8;
    bool BlackAndWhite = false;
    bool Draft = false;
    bool PrintGrid = false;
    bool PrintRowColLabels = false;
    bool CenterHorizontally = false;
    bool CenterVertically = false;
    std::string HeaderText, HeaderTextLeft, HeaderTextRight;
    std::string FooterText, FooterTextLeft, FooterTextRight;
    bool RowGroupAtTop = false;
    bool ColumnGroupAtLeft = false;
};

struct TSheetWindowOptions {
    bool DisplayGrids = true;
    bool DisplayRowColHeaders = true;
    bool DisplayZero = true;
    TCellCoord FreezePoint;  // (0, 0): no frozen panes
};

class TSheet {
public:
    TSheet(TWorkbook* AWorkbook, std::string AName);
    ~TSheet();
    TSheet(const TSheet&) = delete;
    TSheet& operator=(const TSheet&) = delete;

    TWorkbook* Workbook() const { return FWorkbook; }
    TCells& Cells() { return FCells; }
    const TCells& Cells() const { return FCells; }
    TRows& Rows() { return FRows; }
    const TRows& Rows() const { return FRows; }
    TColumns& Columns() { return FColumns; }
    const TColumns& Columns() const { return FColumns; }
    TRanges& Ranges() { return FRanges; }
    const TRanges& Ranges() const { return FRanges; }
    int Index() const { return FIndex; }
    const std::string& Name() const { return FName; }
    // Checked as on TSheets::Add; the sheet's own name counts as used.
    void SetName(std::string_view AName);
    TPageSetup& PageSetup() { return FPageSetup; }
    const TPageSetup& PageSetup() const { return FPageSetup; }
    TCellCoords& PageBreaks() { return FPageBreaks; }
    const TCellCoords& PageBreaks() const { return FPageBreaks; }
    TSheetWindowOptions& WindowOptions() { return FWindowOptions; }
    const TSheetWindowOptions& WindowOptions() const { return FWindowOptions; }
    // The smallest rectangle holding every stored cell; false without any.
    bool GetUsedRect(TRangeRect& ARect) const;
    // Rows above ARow and columns left of AColumn stay in view.
    void Freeze(int ARow, int AColumn);
    // The charts drawn on the sheet; their references name sheets by their
    // position when the workbook is saved.
    std::vector<TChart>& Charts() { return FCharts; }
    const std::vector<TChart>& Charts() const { return FCharts; }
    void UnFreeze() { FWindowOptions.FreezePoint = {}; }

private:
    friend class TSheets;
    TWorkbook* FWorkbook;
    int FIndex = 0;
    std::string FName;
    TSheetWindowOptions FWindowOptions;
    TCellCoords FPageBreaks;
    std::vector<TChart> FCharts;
    TRanges FRanges;
    TPageSetup FPageSetup;
    TColumns FColumns;
    TRows FRows;
    TCells FCells;
};

class TSheets {
public:
    explicit TSheets(TWorkbook* AWorkbook) : FWorkbook(AWorkbook) {}
    ~TSheets();

    // The name is checked (EXLS_BADSHEETNAMELENGTH, EXLS_BADSHEETNAME).
    TSheet& Add(std::string_view ASheetName);
    // ERangeError outside 0..Count-1.
    TSheet& Items(int AIndex) const;
    int Count() const { return static_cast<int>(FItems.size()); }
    // ERangeError outside 0..Count-1.
    void Delete(int AInd);
    void DeleteByName(std::string_view ASheetName);
    void Clear();

    // Raises when the name may not be given to a sheet now.
    void CheckSheetName(std::string_view AName) const;

private:
    TWorkbook* FWorkbook;
    std::vector<std::unique_ptr<TSheet>> FItems;
};

class TWorkbook {
public:
    // Sheets named "Sheet1" .. "Sheet<ASheetCount>".
    explicit TWorkbook(int ASheetCount);
    ~TWorkbook();
    TWorkbook(const TWorkbook&) = delete;
    TWorkbook& operator=(const TWorkbook&) = delete;

    TSheets& Sheets() { return FSheets; }
    const TSheets& Sheets() const { return FSheets; }
    TFormatStrings& FormatStrings() { return *FFormatStrings; }
    const TFormatStrings& FormatStrings() const { return *FFormatStrings; }
    TVirtualFontTable& FontTable() { return *FFontTable; }
    const TVirtualFontTable& FontTable() const { return *FFontTable; }
    TVirtualXFTable& XFTable() { return *FXFTable; }
    const TVirtualXFTable& XFTable() const { return *FXFTable; }
    const TCommonWorkbookCellData& CellData() const { return FCellData; }
    // The first sheet of exactly that name, nullptr when none.
    TSheet* SheetByName(std::string_view ASheetName) const;
    // No sheets; a new format list and font table (the XF table stays).
    void Clear();

private:
    std::unique_ptr<TFormatStrings> FFormatStrings;
    std::unique_ptr<TVirtualFontTable> FFontTable;
    std::unique_ptr<TVirtualXFTable> FXFTable;
    TCommonWorkbookCellData FCellData;
    TSheets FSheets;
};

using TProgressEvent = std::function<void(double ProgressRate)>;

class TXLSFile {
public:
    // One sheet, "Sheet1".
    TXLSFile();

    TWorkbook& Workbook() { return FWorkbook; }
    const TWorkbook& Workbook() const { return FWorkbook; }
    TProgressEvent OnProgress;
    bool DataFromFile() const { return false; }

    // Writes the file through a temporary file beside it that replaces the
    // target only when complete: a failed save leaves an existing file whole.
    void SaveAs(const std::filesystem::path& AFileName) const;
    // Writes the file's bytes into the stream at its current position.
    void SaveToStream(std::ostream& AStream) const;
    void Clear() { FWorkbook.Clear(); }

private:
    TWorkbook FWorkbook;
};

// After a move of rows (ARows) or columns from AFrom..ATo to ADest: the
// merged ranges are unmerged, their rectangles shifted, and merged again.
void ShiftMergedRanges(TSheet& ASheet, bool ARows, int AFrom, int ATo, int ADest);

}  // namespace xls
