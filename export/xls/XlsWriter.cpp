/*
 * Turns a workbook model into a BIFF8 record stream, stored as "Workbook" inside a compound file
 * on disk or in memory. WriteDocument checks the input, places the charts, gathers the shared
 * strings, then writes the workbook globals and after them one block of records per sheet. Each
 * record is collected in FRecord between Begin and End, and End keeps FBytesWrote equal to the
 * stream position of the next record. The order matters: the globals fill the font, string and
 * sheet offset tables that the sheets look up, and each sheet patches its start back into the
 * globals.
 */
#include "export/xls/XlsWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "export/xls/CFile.h"
#include "export/xls/XlsBytes.h"
#include "platform/text/Text.h"

namespace xls {

namespace {

// Record identifiers of the BIFF format. End writes the one given to Begin into the first two
// bytes of the record header.
enum TRecordId : std::uint16_t {
    rtDimensions = 0x0200,
    rtBlank = 0x0201,
    rtNumber = 0x0203,
    rtBoolErr = 0x0205,
    rtRow = 0x0208,
    rtIndex = 0x020B,
    rtDefaultRowHeight = 0x0225,
    rtWindow2 = 0x023E,
    rtStyle = 0x0293,
    rtBof = 0x0809,
    rtEof = 0x000A,
    rtHeader = 0x0014,
    rtFooter = 0x0015,
    rtExternSheet = 0x0017,
    rtName = 0x0018,
    rtWindowProtect = 0x0019,
    rtVerticalPageBreaks = 0x001A,
    rtHorizontalPageBreaks = 0x001B,
    rtDateMode = 0x0022,
    rtLeftMargin = 0x0026,
    rtRightMargin = 0x0027,
    rtTopMargin = 0x0028,
    rtBottomMargin = 0x0029,
    rtPrintHeaders = 0x002A,
    rtPrintGridLines = 0x002B,
    rtFont = 0x0031,
    rtContinue = 0x003C,
    rtWindow1 = 0x003D,
    rtPane = 0x0041,
    rtProtect = 0x0012,
    rtColInfo = 0x007D,
    rtGuts = 0x0080,
    rtWsBool = 0x0081,
    rtHCenter = 0x0083,
    rtVCenter = 0x0084,
    rtBoundSheet = 0x0085,
    rtHideObj = 0x008D,
    rtSetup = 0x00A1,
    rtMms = 0x00C1,
    rtXF = 0x00E0,
    rtInterfaceHdr = 0x00E1,
    rtInterfaceEnd = 0x00E2,
    rtMergedCells = 0x00E5,
    rtMsoDrawingGroup = 0x00EB,
    rtHyperlink = 0x01B8,
    rtSST = 0x00FC,
    rtLabelSST = 0x00FD,
    rtExtSST = 0x00FF,
    rtTabId = 0x013D,
    rtDsf = 0x0161,
    rtSupBook = 0x01AE,
    rtExcel9File = 0x01C0,
    rtFormat = 0x041E,
};

// Counts the data alone, without the 4-byte header. End does not split anything, so a method with
// unbounded content has to keep to this limit itself, as WriteSST does with CONTINUE records.
constexpr std::size_t kMaxRecordData = 8224;
// A merged area takes 8 bytes after a 2-byte count, so a full record holds 2 + 1024 * 8 = 8194
// bytes, within kMaxRecordData.
constexpr std::size_t kMaxMergedPerRecord = 1024;
constexpr std::size_t kStreamUnit = 512;
// Texts a record counts in one byte or that the file format caps.
constexpr std::size_t kMaxShortText = 255;

// The fixed XF records: 15 style XFs, the default cell XF, and the style
// XFs of the built-in currency, percent and comma styles.
constexpr unsigned char kStyleXF[20] = {0x00, 0x00, 0x00, 0x00, 0xF5, 0xFF, 0x20, 0x00, 0x00, 0x00,
                                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x20};
// Differs from kStyleXF in bytes 4 and 5: 0x0001 marks a cell format and 0xFFF5 a style format.
// WriteGlobals writes the same two values for the workbook's own XFs.
constexpr unsigned char kCellXF[20] = {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x20, 0x00, 0x00, 0x00,
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x20};
// A template: WriteGlobals overwrites byte 2, the low byte of the number format, with an entry of
// kBuiltInStyleFormats.
constexpr unsigned char kBuiltInStyleXF[20] = {0x01, 0x00, 0x00, 0x00, 0xF5, 0xFF, 0x20, 0x00, 0x00, 0xF8,
                                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x20};
// The order counts. These become XF records 16 to 20, and kStyles refers to them by those numbers.
constexpr std::uint8_t kBuiltInStyleFormats[5] = {0x2C, 0x2A, 0x09, 0x2B, 0x29};

struct TBuiltInStyle {
    std::uint16_t XF;
    std::uint8_t Style;
};
// XF is the position of an XF record in the file. WriteGlobals writes 15 style XFs (0 to 14), the
// default cell XF (15) and the five built-in ones (16 to 20), so adding or moving a record there
// means renumbering here.
constexpr TBuiltInStyle kStyles[6] = {{16, 4}, {17, 7}, {0, 0}, {18, 5}, {19, 3}, {20, 6}};

// Indexed by UnderlineStyle; WriteFont limits the index to 4, so a larger value takes the last
// entry.
constexpr std::uint8_t kUnderline[5] = {0x00, 0x01, 0x02, 0x21, 0x22};

// Cut at AMax units, never inside a surrogate pair.
std::u16string CutUtf16(std::u16string AText, std::size_t AMax) {
    if (AText.size() > AMax) {
        // When the last unit kept is a high surrogate, its partner lies beyond the cut, so both
        // go: with AMax 255 the text may end up 254 units long. AMax must be at least 1, because
        // the unit before the cut is read.
        std::size_t cut = AMax;
        if (AText[cut - 1] >= 0xD800 && AText[cut - 1] <= 0xDBFF)
            --cut;
        AText.resize(cut);
    }
    return AText;
}

// Colours in the file start 7 above the model's index, so index 1 is written as 8. The mask keeps
// the result within the seven bits an XF record has for a colour.
std::uint8_t FileColor(TXLColorIndex AIndex) { return static_cast<std::uint8_t>((AIndex + 7) & 0x7F); }

// The 1900 date system counts 29 February 1900, which never was.
double DateSerial(TDateTime AValue) { return AValue < 61 ? AValue - 1 : AValue; }

// A value of -1 means that no title is set and passes unchecked. The two ends are checked one by
// one and not against each other. WriteNames later narrows rows to 16 bits and columns to 8, which
// is why the range is tested beforehand.
void CheckPrintTitle(int AFrom, int ATo, int AMax) {
    for (const int v : {AFrom, ATo})
        if (v != -1)
            CheckRowCol(v, AMax);
}

}  // namespace

TXLSWriter::TXLSWriter(const TXLSFile& AXLSFile)
    : FXLSFile(AXLSFile), FWorkbook(AXLSFile.Workbook()), FSST(4095, haDefault) {}

void TXLSWriter::SaveAs(const std::filesystem::path& AFileName) {
    TCFile file(cfCreateNew, AFileName);
    WriteDocument(file);
    // Commit comes last, so it is not reached when WriteDocument throws.
    file.Root().Commit();
}

void TXLSWriter::SaveToStream(std::ostream& AStream) {
    // The compound file is built completely in memory first. AStream therefore receives nothing if
    // WriteDocument throws.
    TCFile file(cfCreateNewInMemory);
    WriteDocument(file);
    file.SaveLockBytesToStream(AStream);
}

void TXLSWriter::WriteDocument(TCFile& AFile) {
    // The stream belongs to AFile, so the record methods may run only while AFile is alive.
    FCurrentStream = &AFile.Root().AddNewStream("Workbook");
    Progress(0);
    const TSheets& sheets = FWorkbook.Sheets();
    if (sheets.Count() == 0)
        throw EXLSError(EXLS_NOSHEETS);
    // Print titles are checked for all sheets before the first record is written.
    for (int i = 0; i < sheets.Count(); ++i) {
        const TPageSetup& p = sheets.Items(i).PageSetup();
        CheckPrintTitle(p.PrintRowsOnEachPageFrom, p.PrintRowsOnEachPageTo, kMaxRow);
        CheckPrintTitle(p.PrintColumnsOnEachPageFrom, p.PrintColumnsOnEachPageTo, kMaxColumn);
    }
    // Each sheet with charts is a drawing of its own: its group shape and
    // one shape per chart.
    FChartPlaces.assign(static_cast<std::size_t>(sheets.Count()), {});
    // Drawing ids start at 1 and skip sheets without charts. Sheets with 2, 0 and 3 charts give
    // the first id 1 with 3 shapes and the third id 2 with 4 shapes, while the second keeps its
    // default entry.
    std::uint32_t drawings = 0;
    for (int i = 0; i < sheets.Count(); ++i) {
        const std::vector<TChart>& charts = sheets.Items(i).Charts();
        for (const TChart& chart : charts)
            CheckChart(FWorkbook, chart);
        if (!charts.empty())
            FChartPlaces[static_cast<std::size_t>(i)] = {++drawings, static_cast<std::uint32_t>(charts.size() + 1)};
    }
    // Has to run before WriteGlobals, which writes the string table, and before WriteSheet, whose
    // text cells store positions in it.
    BuildSST();
    Progress(0.05);
    WriteGlobals();
    Progress(0.1);
    std::size_t cells = 0;
    for (int i = 0; i < sheets.Count(); ++i)
        cells += static_cast<std::size_t>(sheets.Items(i).Cells().Count());
    // The cells share the progress from 0.1 to 0.9 evenly: 1000 cells advance it by 0.0008 each. A
    // workbook without cells gets a step of 0, which avoids dividing by zero.
    FProgressForOneCell = cells ? (0.9 - 0.1) / static_cast<double>(cells) : 0;
    for (int i = 0; i < sheets.Count(); ++i)
        WriteSheet(i);
    Progress(1.0);
    // Fills the stream up to a multiple of 512 bytes. At 1300 bytes the remainder is 276 and the
    // padding 236; at 1536 the outer modulo turns 512 into 0.
    const std::size_t pad = (kStreamUnit - FBytesWrote % kStreamUnit) % kStreamUnit;
    const std::string zeros(pad, '\0');
    FCurrentStream->WriteBytes(zeros.data(), pad);
}

void TXLSWriter::Progress(double ARate) {
    // The rate is stored unclamped because WriteSheet adds its step per cell to it; the callback
    // sees a value from 0 to 1.
    FProgressRate = ARate;
    if (OnProgress)
        OnProgress(std::clamp(ARate, 0.0, 1.0));
}

// --- records -----------------------------------------------------------------

void TXLSWriter::Begin(std::uint16_t AId) {
    // Starts a record. The W methods append to FRecord until End writes it out. There is one
    // buffer, so records cannot be nested, and whatever a record held without End is dropped here.
    FRecordId = AId;
    FRecord.clear();
}

void TXLSWriter::W16(std::uint16_t AValue) { bytes::Append16(FRecord, AValue); }

void TXLSWriter::W32(std::uint32_t AValue) { bytes::Append32(FRecord, AValue); }

void TXLSWriter::WDouble(double AValue) {
    // The bits are copied unchanged and written with the low half first: 1.0 gives the words
    // 0x00000000 and 0x3FF00000.
    std::uint64_t bits;
    std::memcpy(&bits, &AValue, sizeof bits);
    W32(static_cast<std::uint32_t>(bits));
    W32(static_cast<std::uint32_t>(bits >> 32));
}

void TXLSWriter::WUtf16(std::u16string_view AText) {
    // Writes neither a count nor a terminator; the caller adds whichever its record needs.
    for (const char16_t u : AText)
        W16(u);
}

void TXLSWriter::End() {
    // The header holds the id and the data length, each as two bytes with the low byte first. The
    // length is known only now, which is why the data is buffered. FRecord must stay below 65536
    // bytes for the length to be right.
    unsigned char header[4] = {static_cast<unsigned char>(FRecordId), static_cast<unsigned char>(FRecordId >> 8),
                               static_cast<unsigned char>(FRecord.size()),
                               static_cast<unsigned char>(FRecord.size() >> 8)};
    FCurrentStream->WriteBytes(header, 4);
    FCurrentStream->WriteBytes(FRecord.data(), FRecord.size());
    // Includes the header, so FBytesWrote is the offset at which the next record begins. The sheet
    // offsets are taken from it.
    FBytesWrote += static_cast<std::int64_t>(4 + FRecord.size());
}

// --- shared strings ------------------------------------------------------------

void TXLSWriter::BuildSST() {
    const TSheets& sheets = FWorkbook.Sheets();
    FSSTIndex.assign(static_cast<std::size_t>(sheets.Count()), {});
    std::string key;
    for (int s = 0; s < sheets.Count(); ++s) {
        const TCells& cells = sheets.Items(s).Cells();
        // Runs parallel to the sheet's cells, one entry per cell, so that WriteSheet can use the
        // same index for both.
        std::vector<std::uint32_t>& index = FSSTIndex[static_cast<std::size_t>(s)];
        index.reserve(static_cast<std::size_t>(cells.Count()));
        for (int i = 0; i < cells.Count(); ++i) {
            const auto* text = std::get_if<std::string>(&cells.Items(i).Value());
            if (!text) {
                // A placeholder that keeps the two lists aligned; WriteCell does not read it for a
                // cell without text.
                index.push_back(0);
                continue;
            }
            const std::u16string units = platform::text::utf8ToUtf16(*text);
            key.clear();
            // The key is the string exactly as the file stores it: the length in units as two
            // bytes, the option byte 0x01 for 16-bit characters, then the units. "Hi" becomes 02
            // 00 01 48 00 69 00. WriteSST can thus copy keys without converting them again.
            key.push_back(static_cast<char>(units.size() & 0xFF));
            key.push_back(static_cast<char>(units.size() >> 8));
            key.push_back(0x01);
            for (const char16_t u : units) {
                key.push_back(static_cast<char>(u & 0xFF));
                key.push_back(static_cast<char>(u >> 8));
            }
            // Equal texts share one entry: a negative result means the key is new, and Add returns
            // its position.
            int at = FSST.IndexByKey(key);
            if (at < 0)
                at = FSST.Add(key);
            index.push_back(static_cast<std::uint32_t>(at));
        }
    }
}

// A string never splits inside a character: a piece of UTF-16 text ends on
// an even offset from the text's start (3 bytes into its key), and the
// record that continues a string starts with its option byte.
void TXLSWriter::WriteSST() {
    Begin(rtSST);
    W32(static_cast<std::uint32_t>(FSST.Count()));
    W32(static_cast<std::uint32_t>(FSST.Count()));
    for (int i = 0; i < FSST.Count(); ++i) {
        const std::string& key = FSST[i];
        std::size_t off = 0;
        while (off < key.size()) {
            // Four free bytes are enough for the 3-byte head of a string, so length and option
            // byte are never separated. With less room the rest of the record is left unused.
            if (kMaxRecordData - FRecord.size() < 4) {
                End();
                Begin(rtContinue);
                // Needed only in the middle of a string. One that begins with the new record
                // brings its own option byte in its key.
                if (off > 0)
                    W8(0x01);
            }
            std::size_t piece = std::min(kMaxRecordData - FRecord.size(), key.size() - off);
            // With 10 bytes free and a key of 23 bytes, the piece of 10 would end 7 bytes into the
            // text, inside a unit. It shrinks to 9: the head and three units. The one byte left
            // then makes the next pass open a CONTINUE record. The last piece needs no such care,
            // as a key is 3 bytes plus an even number.
            if (off + piece < key.size() && off + piece > 3 && (off + piece - 3) % 2 == 1)
                --piece;
            FRecord.append(key, off, piece);
            off += piece;
        }
    }
    End();
}

// --- workbook globals --------------------------------------------------------------

void TXLSWriter::WriteFont(const TFontData& f) {
    // The length goes into a single byte further down, so the name is cut first and counted
    // afterwards.
    const std::u16string name = CutUtf16(f.Name, kMaxFontNameUnits);
    Begin(rtFont);
    // Font heights are stored in twentieths of a point: 10 becomes 200.
    W16(static_cast<std::uint16_t>(f.Height * 20));
    W16(static_cast<std::uint16_t>((f.Italic ? 0x02 : 0) | (f.StrikeOut ? 0x08 : 0)));
    W16(FileColor(f.ColorIndex));
    W16(f.Bold ? 700 : 400);
    W16(f.SSStyle);
    // UnderlineStyle takes precedence. The plain Underline flag matters only while the style is
    // none, and then means a single underline.
    W8(f.UnderlineStyle == xlFontUnderlineNone && f.Underline ? 0x01 : kUnderline[std::min<int>(f.UnderlineStyle, 4)]);
    W8(0);
    W8(1);
    W8(0);
    W8(static_cast<std::uint8_t>(name.size()));
    W8(0x01);
    WUtf16(name);
    End();
}

void TXLSWriter::WriteGlobals() {
    const TSheets& sheets = FWorkbook.Sheets();
    // The type 0x0005 marks the workbook globals; WriteSheet uses 0x0010 for a worksheet. Later
    // records refer to fonts, XFs and sheets by position, so the order within each of these groups
    // is part of the format.
    Begin(rtBof);
    W16(bytes::kBiff8Version);
    W16(0x0005);
    W16(bytes::kBiff8Build);
    W16(0);
    End();
    Begin(rtInterfaceHdr);
    W16(0x04B0);
    End();
    Begin(rtMms);
    W16(0);
    End();
    Begin(rtInterfaceEnd);
    End();
    Begin(rtExcel9File);
    End();
    Begin(rtDsf);
    W16(0);
    End();
    Begin(rtTabId);
    for (int i = 0; i < sheets.Count(); ++i)
        W16(static_cast<std::uint16_t>(i));
    End();
    Begin(rtWindow1);
    for (const std::uint16_t v : {360, 15, 11340, 6795, 0x0038, 0, 0, 1, 600})
        W16(v);
    End();
    // Zero switches each of these off. For the date mode it selects the 1900 system, which
    // DateSerial relies on.
    for (const std::uint16_t id : {rtHideObj, rtDateMode, rtWindowProtect, rtProtect}) {
        Begin(id);
        W16(0);
        End();
    }

    const TVirtualFontTable& fonts = FWorkbook.FontTable();
    for (int i = 0; i < fonts.Count(); ++i)
        WriteFont(fonts.Entry(i));
    // The charts' texts in the workbook's first font, one record a size.
    FChartFonts.clear();
    // Counts the FONT records written so far, which gives the index of the next one. Since index 4
    // is skipped, the record after three others gets 3, the one after four gets 5 and the one
    // after five gets 6.
    int fontRecords = fonts.Count();
    for (int i = 0; i < sheets.Count(); ++i)
        for (const TChart& chart : sheets.Items(i).Charts())
            for (const std::uint16_t size : ChartFontSizes(chart)) {
                // Charts share a font record per size, whichever sheet they are on.
                if (FChartFonts.contains(size))
                    continue;
                // Name and colour come from the workbook's first font, or from the default font if
                // the table is empty; bold, italic, underline and strikeout are cleared below.
                TFontData f = fonts.Count() > 0 ? fonts.Entry(0) : DefaultFontData();
                f.Height = size;
                f.Bold = f.Italic = f.Underline = f.StrikeOut = false;
                f.UnderlineStyle = xlFontUnderlineNone;
                WriteFont(f);
                // The file has no font 4.
                FChartFonts[size] = static_cast<std::uint16_t>(fontRecords < 4 ? fontRecords : fontRecords + 1);
                ++fontRecords;
            }

    // Formats 0..35 are the ones every reader knows. Their texts count in
    // UTF-16 units, as the file stores them.
    const TFormatStrings& formats = FWorkbook.FormatStrings();
    for (int i = 36; i < formats.FormatsCount(); ++i) {
        const TNumberFormat f = formats.Formats(i);
        const std::u16string text = CutUtf16(platform::text::utf8ToUtf16(f.FormatString), kMaxShortText);
        Begin(rtFormat);
        // A format is known by its own number, not by its place in the list. The XF records below
        // look up the same ifmt through FormatIndex.
        W16(f.ifmt);
        W16(static_cast<std::uint16_t>(text.size()));
        W8(0x01);
        WUtf16(text);
        End();
    }

    for (int i = 0; i < 15; ++i) {
        Begin(rtXF);
        FRecord.append(reinterpret_cast<const char*>(kStyleXF), sizeof kStyleXF);
        End();
    }
    // This is XF 15, after the 15 style XFs, and the loop below adds 16 to 20. That puts 21
    // records before the workbook's own, and kDefaultXFCount, which cells, rows and columns add to
    // their index, has to agree with it.
    Begin(rtXF);
    FRecord.append(reinterpret_cast<const char*>(kCellXF), sizeof kCellXF);
    End();
    for (const std::uint8_t format : kBuiltInStyleFormats) {
        Begin(rtXF);
        FRecord.append(reinterpret_cast<const char*>(kBuiltInStyleXF), sizeof kBuiltInStyleXF);
        FRecord[2] = static_cast<char>(format);
        End();
    }
    const TVirtualXFTable& xfs = FWorkbook.XFTable();
    for (int i = 0; i < xfs.Count(); ++i) {
        const TXFData x = xfs.Entry(i);
        // A stale position (the font table or format list was replaced by
        // Clear) falls back to the default font and format.
        int font = x.FontIndex < fonts.Count() ? x.FontIndex : 0;
        if (font > 3)
            ++font;  // the file has no font 4
        const std::uint16_t format = x.FormatIndex < formats.FormatsCount() ? formats.Formats(x.FormatIndex).ifmt : 0;
        // An edge without a line gets colour 0, whatever colour the model holds for it.
        const auto borderColor = [&](int AEdge) -> std::uint32_t {
            return x.BorderStyle[AEdge] == bsNone ? 0 : FileColor(x.BorderColor[AEdge]);
        };
        Begin(rtXF);
        W16(static_cast<std::uint16_t>(font));
        W16(format);
        W16(x.StyleXF ? 0xFFF5 : 0x0001);
        // Horizontal alignment takes bits 0 to 2, wrapping bit 3 and vertical alignment bits 4 to
        // 6. Values 2, wrapped and 1 give 0x02 | 0x08 | 0x10 = 0x1A.
        W8(static_cast<std::uint8_t>((x.HAlign & 0x07) | (x.Wrap ? 0x08 : 0) | (x.VAlign & 0x07) << 4));
        W8(x.Rotation);
        W16(static_cast<std::uint16_t>((x.Indent & 0x0F) | (x.Merge ? 0x20 : 0) | 0x0400));
        // The low 16 bits hold four line styles of 4 bits each, in the order left, right, top,
        // bottom. The left colour follows at bit 16 and the right one at bit 23, seven bits each.
        W32((x.BorderStyle[xlBorderLeft] & 0x0F) | (x.BorderStyle[xlBorderRight] & 0x0F) << 4 |
            (x.BorderStyle[xlBorderTop] & 0x0F) << 8 | (x.BorderStyle[xlBorderBottom] & 0x0F) << 12 |
            borderColor(xlBorderLeft) << 16 | borderColor(xlBorderRight) << 23);
        // The top colour starts at bit 0, the bottom one at bit 7, and the fill pattern takes the
        // upper six bits, so pattern 1 adds 0x04000000.
        W32(borderColor(xlBorderTop) | borderColor(xlBorderBottom) << 7 |
            static_cast<std::uint32_t>(x.FillPattern & 0x3F) << 26);
        // The solid pattern shows its pattern colour: the background colour
        // the caller chose goes there.
        const bool solid = x.FillPattern == xlPatternSolid;
        W16(static_cast<std::uint16_t>(FileColor(solid ? x.BgColor : x.FgColor) |
                                       FileColor(solid ? x.FgColor : x.BgColor) << 7));
        End();
    }

    for (const TBuiltInStyle& s : kStyles) {
        Begin(rtStyle);
        // The high bit marks a built-in style, so XF 16 is written as 0x8010.
        W16(static_cast<std::uint16_t>(s.XF | 0x8000));
        W8(s.Style);
        W8(0xFF);
        End();
    }

    FSheetsOffsets.clear();
    for (int i = 0; i < sheets.Count(); ++i) {
        const std::u16string name = platform::text::utf8ToUtf16(sheets.Items(i).Name());
        Begin(rtBoundSheet);
        // Remembers where the record's first field will lie: the 4-byte header comes first, and
        // End has not yet moved FBytesWrote. The zero written there is replaced by WriteSheet once
        // the sheet's start is known.
        FSheetsOffsets.push_back(FBytesWrote + 4);
        W32(0);
        W16(0);
        // The length is a single byte, so a sheet name must not exceed 255 units.
        W8(static_cast<std::uint8_t>(name.size()));
        W8(0x01);
        WUtf16(name);
        End();
    }

    // Declares the workbook itself as the source of references. The EXTERNSHEET record after it
    // has entry i cover just sheet i, which lets AreaFormula use a sheet's index directly as its
    // reference index.
    Begin(rtSupBook);
    W16(static_cast<std::uint16_t>(sheets.Count()));
    W16(0x0401);
    End();
    Begin(rtExternSheet);
    W16(static_cast<std::uint16_t>(sheets.Count()));
    for (int i = 0; i < sheets.Count(); ++i) {
        W16(0);
        W16(static_cast<std::uint16_t>(i));
        W16(static_cast<std::uint16_t>(i));
    }
    End();

    WriteNames();
    std::vector<TChartDrawingPlace> drawings;
    for (const TChartDrawingPlace& p : FChartPlaces)
        if (p.DrawingId)
            drawings.push_back(p);
    if (!drawings.empty()) {
        // Begin sets the id and clears FRecord, so the finished data has to be assigned after it.
        Begin(rtMsoDrawingGroup);
        FRecord = ChartDrawingGroup(drawings);
        End();
    }
    WriteSST();
    Begin(rtExtSST);
    W16(0);
    End();
    Begin(rtEof);
    End();
}

namespace {

// The formula of a defined name: one absolute area, or their union.
std::string AreaFormula(int ASheet, const std::vector<TRangeRect>& ARects) {
    std::string f;
    const auto w16 = [&](int v) { bytes::Append16(f, static_cast<std::uint16_t>(v)); };
    const auto area = [&](const TRangeRect& r) {
        // One area reference takes 11 bytes: the token and five 16-bit values. The column values
        // carry no relative flags, which makes the reference absolute.
        f.push_back(0x3B);
        w16(ASheet);
        w16(r.RowFrom);
        w16(r.RowTo);
        w16(r.ColumnFrom);
        w16(r.ColumnTo);
    };
    if (ARects.size() == 1) {
        area(ARects[0]);
        return f;
    }
    // Several areas are wrapped in a token that states the length of what follows: 11 bytes per
    // area and one union operator between neighbours, so three areas give 33 + 2 = 35. ARects must
    // not be empty; WriteNames calls this only with at least one area.
    f.push_back(0x29);
    w16(static_cast<int>(ARects.size() * 11 + ARects.size() - 1));
    for (std::size_t i = 0; i < ARects.size(); ++i) {
        area(ARects[i]);
        // The operator follows its operands, so three areas are written as first, second, union,
        // third, union.
        if (i > 0)
            f.push_back(0x10);
    }
    return f;
}

std::vector<TRangeRect> RectsOf(const TRangeRects& ARects) {
    std::vector<TRangeRect> out;
    for (int i = 0; i < ARects.RectsCount(); ++i)
        out.push_back(ARects.Rects(i));
    return out;
}

}  // namespace

void TXLSWriter::WriteNames() {
    const TSheets& sheets = FWorkbook.Sheets();
    const auto name = [&](int ASheet, bool ABuiltIn, const std::u16string& AName, std::uint8_t ABuiltInCode,
                          const std::vector<TRangeRect>& ARects) {
        const std::string formula = AreaFormula(ASheet, ARects);
        Begin(rtName);
        // A built-in name has flag 0x0020 and a one-character name, its code; other names are
        // stored as UTF-16 text.
        W16(ABuiltIn ? 0x0020 : 0);
        W8(0);
        W8(static_cast<std::uint8_t>(ABuiltIn ? 1 : AName.size()));
        W16(static_cast<std::uint16_t>(formula.size()));
        W16(0);
        // Counts from 1, as 0 would make the name valid for the whole workbook. Each name is local
        // to its sheet, so two sheets can use the same one.
        W16(static_cast<std::uint16_t>(ASheet + 1));
        W32(0);
        if (ABuiltIn) {
            W8(0x00);
            W8(ABuiltInCode);
        } else {
            W8(0x01);
            WUtf16(AName);
        }
        FRecord += formula;
        End();
    };
    for (int s = 0; s < sheets.Count(); ++s) {
        const TPageSetup& p = sheets.Items(s).PageSetup();
        if (!p.PrintArea.Empty())
            name(s, true, {}, 0x06, RectsOf(p.PrintArea));
        // Repeated rows span the full width and repeated columns the full height. With both set
        // the name refers to their union, a formula of 3 + 23 = 26 bytes. A pair with one end at
        // -1 is left out.
        std::vector<TRangeRect> titles;
        if (p.PrintRowsOnEachPageFrom != -1 && p.PrintRowsOnEachPageTo != -1)
            titles.push_back({static_cast<std::uint16_t>(p.PrintRowsOnEachPageFrom),
                              static_cast<std::uint16_t>(p.PrintRowsOnEachPageTo), 0, kMaxColumn, 0});
        if (p.PrintColumnsOnEachPageFrom != -1 && p.PrintColumnsOnEachPageTo != -1)
            titles.push_back({0, kMaxRow, static_cast<std::uint8_t>(p.PrintColumnsOnEachPageFrom),
                              static_cast<std::uint8_t>(p.PrintColumnsOnEachPageTo), 0});
        if (!titles.empty())
            name(s, true, {}, 0x07, titles);
    }
    // A name without any rectangle would have no formula to refer to.
    for (int s = 0; s < sheets.Count(); ++s) {
        const TRanges& ranges = sheets.Items(s).Ranges();
        for (int i = 0; i < ranges.RangesCount(); ++i) {
            const TRange& r = ranges.Items(i);
            if (!r.Name().empty() && !r.Empty())
                name(s, false, platform::text::utf8ToUtf16(r.Name()), 0, RectsOf(r));
        }
    }
}

// --- worksheets ------------------------------------------------------------------------

void TXLSWriter::WriteHeaderFooter(std::uint16_t AId, const std::string& ALeft, const std::string& ACenter,
                                   const std::string& ARight) {
    std::string text;
    // The codes &L, &C and &R open the left, centre and right sections of one text, so a centred
    // "Page" becomes "&CPage". Empty sections are omitted, and without any text there is no
    // record. Since the right section comes last, it is the first to lose characters when the text
    // is cut.
    if (!ALeft.empty())
        text += "&L" + ALeft;
    if (!ACenter.empty())
        text += "&C" + ACenter;
    if (!ARight.empty())
        text += "&R" + ARight;
    if (text.empty())
        return;
    // Counted in UTF-16 units like the text it describes; the file format
    // holds at most 255 of them.
    const std::u16string units = CutUtf16(platform::text::utf8ToUtf16(text), kMaxShortText);
    Begin(AId);
    W16(static_cast<std::uint16_t>(units.size()));
    W8(0x01);
    WUtf16(units);
    End();
}

void TXLSWriter::WriteCell(const TCell& ACell, std::uint32_t ASSTIndex) {
    const std::uint16_t xf = static_cast<std::uint16_t>(kDefaultXFCount + ACell.XFTableIndex());
    // The common start of the cell records: row, column and format. The branches below add the
    // value, and End after the visit closes whichever record was begun.
    const auto start = [&](std::uint16_t AId) {
        Begin(AId);
        W16(static_cast<std::uint16_t>(ACell.Row()));
        W16(static_cast<std::uint16_t>(ACell.Col()));
        W16(xf);
    };
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                start(rtLabelSST);
                W32(ASSTIndex);
            } else if constexpr (std::is_same_v<V, bool>) {
                // Has to be tested before the arithmetic branch, because bool is an arithmetic
                // type and would be written as a number.
                start(rtBoolErr);
                W8(v ? 1 : 0);
                W8(0);
            } else if constexpr (std::is_same_v<V, TXlsDate>) {
                start(rtNumber);
                // A date is a plain number in the file and looks like a date through its format.
                // DateSerial writes 60 as 59 and leaves 61 as it is.
                WDouble(DateSerial(v.Value));
            } else if constexpr (std::is_same_v<V, TXlsCurrency>) {
                start(rtNumber);
                // Currency is held in ten-thousandths: 125000 is written as 12.5.
                WDouble(static_cast<double>(v.Value) / 10000);
            } else if constexpr (std::is_arithmetic_v<V>) {
                start(rtNumber);
                WDouble(static_cast<double>(v));
            } else {
                // A cell without a value still gets a record, which preserves its format.
                start(rtBlank);
            }
        },
        ACell.Value());
    End();
}

void TXLSWriter::WriteSheet(int AIndex) {
    const TSheet& sheet = FWorkbook.Sheets().Items(AIndex);
    const TPageSetup& p = sheet.PageSetup();

    // The sheet's place goes into its BOUNDSHEET record.
    FCurrentStream->SetPosition(FSheetsOffsets[static_cast<std::size_t>(AIndex)]);
    // FBytesWrote is where this sheet's first record will begin. WriteDWord does not go through
    // End, so overwriting the placeholder leaves the count unchanged.
    FCurrentStream->WriteDWord(static_cast<std::uint32_t>(FBytesWrote));
    // Back to the end of the stream; otherwise the sheet's records would overwrite the globals.
    FCurrentStream->SetPosition(FBytesWrote);

    Begin(rtBof);
    W16(bytes::kBiff8Version);
    W16(0x0010);
    W16(bytes::kBiff8Build);
    W16(0);
    End();
    Begin(rtIndex);
    W32(0);
    W32(0);
    W32(0xFFFF);
    W32(0);
    End();

    // Each break coordinate is used twice: its row for a horizontal break across all columns and
    // its column for a vertical break across all rows.
    const TCellCoords& breaks = sheet.PageBreaks();
    Begin(rtHorizontalPageBreaks);
    W16(static_cast<std::uint16_t>(breaks.ItemsCount()));
    for (int i = 0; i < breaks.ItemsCount(); ++i) {
        W16(breaks.Items(i).Row);
        W16(0);
        W16(kMaxColumn);
    }
    End();
    Begin(rtVerticalPageBreaks);
    W16(static_cast<std::uint16_t>(breaks.ItemsCount()));
    for (int i = 0; i < breaks.ItemsCount(); ++i) {
        W16(breaks.Items(i).Column);
        W16(0);
        W16(kMaxRow);
    }
    End();

    Begin(rtSetup);
    W16(p.PaperSize);
    W16(p.Scale);
    W16(p.StartPageNum);
    // The page counts matter only when Zoom is off. The WSBOOL record below then sets 0x0100,
    // which makes the sheet fit these counts instead of using Scale.
    W16(p.Zoom ? 1 : p.FitPagesWidth);
    W16(p.Zoom ? 1 : p.FitPagesHeight);
    // A StartPageNum of 0xFFFF means automatic numbering; for other values bit 0x80 says that the
    // number written above is to be used.
    W16(static_cast<std::uint16_t>((p.PrintPagesOrder == xlOverDown ? 0x01 : 0) |
                                   (p.Orientation == xlPortrait ? 0x02 : 0) | (p.BlackAndWhite ? 0x08 : 0) |
                                   (p.Draft ? 0x10 : 0) | (p.StartPageNum != 0xFFFF ? 0x80 : 0)));
    W16(0);
    W16(0);
    WDouble(p.HeaderMargin);
    WDouble(p.FooterMargin);
    W16(0);
    End();
    Begin(rtWsBool);
    W16(static_cast<std::uint16_t>((p.RowGroupAtTop ? 0 : 0x0040) | (p.ColumnGroupAtLeft ? 0 : 0x0080) | 0x0400 |
                                   (p.Zoom ? 0 : 0x0100)));
    End();
    Begin(rtPrintHeaders);
    W16(p.PrintRowColLabels ? 1 : 0);
    End();
    Begin(rtPrintGridLines);
    W16(p.PrintGrid ? 1 : 0);
    End();

    int rowLevel = 0, columnLevel = 0;
    for (int i = 0; i < sheet.Rows().Count(); ++i)
        rowLevel = std::max<int>(rowLevel, sheet.Rows().Items(i).OutlineLevel());
    for (int i = 0; i < sheet.Columns().Count(); ++i)
        columnLevel = std::max<int>(columnLevel, sheet.Columns().Items(i).OutlineLevel());
    // Size of the outline margins: 29 per level, and one button more than there are levels. A
    // deepest row level of 2 gives 58 and 3; without grouping both are 0.
    Begin(rtGuts);
    W16(static_cast<std::uint16_t>(29 * rowLevel));
    W16(static_cast<std::uint16_t>(29 * columnLevel));
    W16(static_cast<std::uint16_t>(rowLevel ? rowLevel + 1 : 0));
    W16(static_cast<std::uint16_t>(columnLevel ? columnLevel + 1 : 0));
    End();

    for (const auto& [id, margin] : {std::pair<std::uint16_t, double>{rtTopMargin, p.TopMargin},
                                     {rtBottomMargin, p.BottomMargin},
                                     {rtLeftMargin, p.LeftMargin},
                                     {rtRightMargin, p.RightMargin}}) {
        Begin(id);
        WDouble(margin);
        End();
    }
    Begin(rtHCenter);
    W16(p.CenterHorizontally ? 1 : 0);
    End();
    Begin(rtVCenter);
    W16(p.CenterVertically ? 1 : 0);
    End();
    WriteHeaderFooter(rtHeader, p.HeaderTextLeft, p.HeaderText, p.HeaderTextRight);
    WriteHeaderFooter(rtFooter, p.FooterTextLeft, p.FooterText, p.FooterTextRight);

    // Five pixels of padding are added to the text width before it is converted back to
    // characters. With a character 7 pixels wide, a width of 10 gives 75 / 7 * 256, rounded to
    // 2743.
    const double w = XlsUnits().CharWidthPx;
    for (int i = 0; i < sheet.Columns().Count(); ++i) {
        const TColumn& c = sheet.Columns().Items(i);
        Begin(rtColInfo);
        W16(static_cast<std::uint16_t>(c.Index()));
        W16(static_cast<std::uint16_t>(c.Index()));
        // In 1/256 of a character; halves go to even.
        W16(static_cast<std::uint16_t>(std::nearbyint((w * c.Width() + 5) / w * 256)));
        W16(static_cast<std::uint16_t>(kDefaultXFCount + c.XFTableIndex()));
        W16(static_cast<std::uint16_t>(c.OutlineLevel() << 8));
        W8(0);
        End();
    }

    if (TRangeRect used; sheet.GetUsedRect(used)) {
        Begin(rtDimensions);
        W32(used.RowFrom);
        // The end of the used area is exclusive. The row is written in 32 bits, since the row
        // after 65535 does not fit in 16. An empty sheet gets no such record.
        W32(used.RowTo + 1u);
        W16(used.ColumnFrom);
        W16(static_cast<std::uint16_t>(used.ColumnTo + 1));
        W16(0);
        End();
    }
    Begin(rtDefaultRowHeight);
    W16(0);
    // In twentieths of a point, so 12.75 points.
    W16(255);
    End();

    for (int i = 0; i < sheet.Rows().Count(); ++i) {
        const TRow& r = sheet.Rows().Items(i);
        Begin(rtRow);
        W16(static_cast<std::uint16_t>(r.Index()));
        W16(0);
        W16(0);
        W16(static_cast<std::uint16_t>(std::nearbyint(r.Height() * 20)));
        W16(0);
        W16(0);
        // Bit 0x0080 makes the row's own format, written next, take effect; 0x0040 marks a height
        // that was set explicitly. The outline level takes the low three bits.
        W16(static_cast<std::uint16_t>(0x0180 | (r.SizeChanged() ? 0x0040 : 0) | (r.OutlineLevel() & 0x07)));
        W16(static_cast<std::uint16_t>(kDefaultXFCount + r.XFTableIndex()));
        End();
    }

    const TCells& cells = sheet.Cells();
    const std::vector<std::uint32_t>& sst = FSSTIndex[static_cast<std::size_t>(AIndex)];
    for (int i = 0; i < cells.Count(); ++i) {
        WriteCell(cells.Items(i), sst[static_cast<std::size_t>(i)]);
        if (OnProgress)
            Progress(FProgressRate + FProgressForOneCell);
        else
            FProgressRate += FProgressForOneCell;
    }

    if (!sheet.Charts().empty()) {
        std::vector<TChartRecord> records;
        AppendSheetCharts(
            sheet, FChartPlaces[static_cast<std::size_t>(AIndex)],
            [this](std::uint16_t ASize) { return FChartFonts.at(ASize); }, records);
        for (TChartRecord& r : records) {
            Begin(r.Id);
            FRecord = std::move(r.Data);
            End();
        }
    }

    const TSheetWindowOptions& wo = sheet.WindowOptions();
    const bool frozen = wo.FreezePoint.Row != 0 || wo.FreezePoint.Column != 0;
    Begin(rtWindow2);
    // Only the first sheet is marked as selected, since several selected sheets would be edited as
    // a group.
    W16(static_cast<std::uint16_t>(0x04A0 | (AIndex == 0 ? 0x0200 : 0) | (wo.DisplayGrids ? 0x0002 : 0) |
                                   (wo.DisplayRowColHeaders ? 0x0004 : 0) | (wo.DisplayZero ? 0x0010 : 0) |
                                   (frozen ? 0x0108 : 0)));
    W16(0);
    W16(0);
    W32(0);
    W16(0);
    W16(0);
    W32(0);
    End();
    if (frozen) {
        Begin(rtPane);
        // The first two values are the numbers of frozen columns and rows, the next two the first
        // row and column of the scrolling part. The last is the active pane: 2 with only rows
        // frozen, 1 with only columns, 0 with both. Freezing one row writes 0, 1, 1, 0, 2.
        W16(wo.FreezePoint.Column);
        W16(wo.FreezePoint.Row);
        W16(wo.FreezePoint.Row);
        W16(wo.FreezePoint.Column);
        W16(wo.FreezePoint.Column == 0 ? 2 : wo.FreezePoint.Row == 0 ? 1 : 0);
        End();
    }

    std::vector<TRangeRect> merged;
    for (int i = 0; i < sheet.Ranges().RangesCount(); ++i) {
        const TRange& r = sheet.Ranges().Items(i);
        if (r.Merged())
            for (int k = 0; k < r.RectsCount(); ++k)
                merged.push_back(r.Rects(k));
    }
    // Writes as many records as the areas need: 2500 areas give 1024, 1024 and 452, and none give
    // no record.
    for (std::size_t at = 0; at < merged.size(); at += kMaxMergedPerRecord) {
        const std::size_t n = std::min(kMaxMergedPerRecord, merged.size() - at);
        Begin(rtMergedCells);
        W16(static_cast<std::uint16_t>(n));
        for (std::size_t k = at; k < at + n; ++k) {
            W16(merged[k].RowFrom);
            W16(merged[k].RowTo);
            W16(merged[k].ColumnFrom);
            W16(merged[k].ColumnTo);
        }
        End();
    }

    // A URL link on each cell that has one: the standard link object with a
    // URL moniker, the address in UTF-16 with its terminating zero.
    static constexpr unsigned char kStdLink[16] = {0xD0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                                                   0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
    static constexpr unsigned char kUrlMoniker[16] = {0xE0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                                                      0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
    for (int i = 0; i < cells.Count(); ++i) {
        const TCell& cell = cells.Items(i);
        // A record holds at most 8224 bytes: longer addresses are not linked.
        if (cell.Hyperlink().empty() || cell.Hyperlink().size() > 4000)
            continue;
        const std::u16string url = platform::text::utf8ToUtf16(cell.Hyperlink());
        Begin(rtHyperlink);
        W16(static_cast<std::uint16_t>(cell.Row()));
        W16(static_cast<std::uint16_t>(cell.Row()));
        W16(static_cast<std::uint16_t>(cell.Col()));
        W16(static_cast<std::uint16_t>(cell.Col()));
        FRecord.append(reinterpret_cast<const char*>(kStdLink), sizeof kStdLink);
        W32(2);           // stream version
        W32(0x00000003);  // has a moniker, absolute
        FRecord.append(reinterpret_cast<const char*>(kUrlMoniker), sizeof kUrlMoniker);
        // A length in bytes that includes the terminating zero: 10 units give 22.
        W32(static_cast<std::uint32_t>((url.size() + 1) * 2));
        WUtf16(url);
        W16(0);
        End();
    }

    Begin(rtEof);
    End();
}

}  // namespace xls
