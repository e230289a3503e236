#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export/writers/ExportDataSet.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraProfile.h"
#include "platform/gfx/Bitmap.h"

class QImage;

// The base of the exporters that put a table of series and its chart into a
// workbook, a dBase file or the clipboard. Subclasses supply the data sets
// and the title lines (and the word-processor and clipboard routes).
namespace kovra {

class TZrKovraChartControl;

// Progress: records written so far, out of how many.
using TPelmoProcessEvent = std::function<void(int AProgress, int ACount)>;

// A data set as a dBase III file in the series layout of export's writer.
class TPelmoDBF {
public:
    TPelmoProcessEvent OnProcessEvent;
    // The date the header carries; today's local date unless set.
    std::function<TDateTime()> Today;

    // False at once without a name or a data set with fields. The file gets
    // the extension ".DBF"; it is written whole beside the target and
    // renamed over it, so a failure (EWriteError) leaves any previous file.
    bool StartOut(const std::string& ATableName, const exportwriters::TExportDataSet* ADataSet);
};

class TPelmoExport {
public:
    TPelmoExport() = default;
    virtual ~TPelmoExport() = default;
    TPelmoExport(const TPelmoExport&) = delete;
    TPelmoExport& operator=(const TPelmoExport&) = delete;

    TZrKovraChartControl* ChartControl = nullptr;
    std::string FileName;
    int GraphHeight = 0, GraphWidth = 0;
    std::function<void()> OnBeforeSetGraphSize;
    TPelmoProcessEvent OnProgress;
    // Filled by the subclass before a workbook export.
    std::vector<std::string>& TitleList() { return FTitleList; }

    void ExportToExcel(TKovraExportContent AContent, const std::string& AFileName, TExportTitleOption3* ATitleOption,
                       bool AFlag, bool AUseAutomation);
    // Raises the write error of a file that cannot be written, or of a data
    // set without fields (no file is written then).
    void ExportToDBF(const std::string& AFileName);
    virtual void ExportToWord(TKovraExportContent, const std::string&, TExportTitleOption3*) {}
    virtual void ExportToClipboard(TKovraExportContent, TKovraExportFormat) {}
    std::string GetSourceString() const { return GetSourceCaption(); }

    // The chart as an image on the clipboard (there are no metafiles here,
    // so both ways give an image); false without a chart control.
    bool CopyGraphToClipboard();
    bool CopyGraphAsBitmap();
    bool CopyGraphAsMetafile();
    // The chart painted at the graph size: the control's size, or 800 x 600
    // when the control has no width or height.
    gfx::Size GraphSize();
    bool PaintGraph(gfx::Bitmap& ABitmap);
    // The painted chart as a PNG file's bytes, scaled to GraphWidth x
    // GraphHeight when asked and both are set; empty without a chart.
    std::string GraphPng(bool AScaled);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TKovraExportContent Content() const { return FContent; }
    TKovraExportFormat Format() const { return FFormat; }

protected:
    virtual std::unique_ptr<exportwriters::TExportDataSet> CreateExportDataSet() = 0;
    virtual std::unique_ptr<exportwriters::TExportDataSet> CreateDateDataSet() = 0;
    // The workbook: band titles when the title list holds two lines per
    // field, the other lines as titles, nulls empty; then the file opens in
    // its application. Raises EWriteError when the writer wrote no file (no
    // records, too many fields, a save that failed).
    virtual void DoExportToExcelFile(const std::string& AFileName);
    virtual void DoExportToExcel_Ole(const std::string&, bool) {}
    // The data set as a dBase file (TPelmoDBF, progress to OnProgress);
    // raises EWriteError when it writes none.
    void WriteDBF(const std::string& AFileName, const exportwriters::TExportDataSet* ADataSet);

    TKovraExportContent FContent = TKovraExportContent::ecNone;
    TKovraExportFormat FFormat = TKovraExportFormat::efExcel;
    TExportTitleOption3* FExportTitleOption = nullptr;
    int FWidth = 0, FHeight = 0;

private:
    bool copyImage();
    std::vector<std::string> FTitleList;
};

}  // namespace kovra
