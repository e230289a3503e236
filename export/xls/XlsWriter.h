#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "export/xls/XlsChart.h"
#include "export/xls/XlsHash.h"
#include "export/xls/uZrXlsFile.h"

// Turns a workbook into the "Workbook" stream of an Excel 97 file (BIFF8
// records: the workbook globals, then one substream per sheet) inside a
// compound document.
namespace xls {

class TCFile;
class TCFileStream;

class TXLSWriter {
public:
    explicit TXLSWriter(const TXLSFile& AXLSFile);

    TProgressEvent OnProgress;

    // Replaces AFileName only once the whole file is written.
    void SaveAs(const std::filesystem::path& AFileName);
    void SaveToStream(std::ostream& AStream);

    // The number of fixed XF records before the workbook's own.
    static constexpr int kDefaultXFCount = 21;

private:
    void WriteDocument(TCFile& AFile);
    void Progress(double ARate);
    void BuildSST();
    void WriteGlobals();
    void WriteFont(const TFontData& AFont);
    void WriteSheet(int AIndex);
    void WriteCell(const TCell& ACell, std::uint32_t ASSTIndex);
    void WriteNames();
    void WriteSST();
    void WriteHeaderFooter(std::uint16_t AId, const std::string& ALeft, const std::string& ACenter,
                           const std::string& ARight);

    // One record from FRecord's data.
    void Begin(std::uint16_t AId);
    void W8(std::uint8_t AValue) { FRecord.push_back(static_cast<char>(AValue)); }
    void W16(std::uint16_t AValue);
    void W32(std::uint32_t AValue);
    void WDouble(double AValue);
    void WUtf16(std::u16string_view AText);
    void End();

    const TXLSFile& FXLSFile;
    const TWorkbook& FWorkbook;
    TCFileStream* FCurrentStream = nullptr;
    std::int64_t FBytesWrote = 0;
    THashedStringList FSST;
    std::vector<std::vector<std::uint32_t>> FSSTIndex;
    std::vector<std::int64_t> FSheetsOffsets;
    // Per sheet its drawing (DrawingId 0: no charts); the file's font of a
    // chart text size.
    std::vector<TChartDrawingPlace> FChartPlaces;
    std::map<std::uint16_t, std::uint16_t> FChartFonts;
    double FProgressRate = 0;
    double FProgressForOneCell = 0;
    std::uint16_t FRecordId = 0;
    std::string FRecord;
};

}  // namespace xls
