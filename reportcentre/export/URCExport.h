#pragma once

#include <functional>
#include <memory>
#include <string>

#include "export/writers/ExportDataSet.h"
#include "export/writers/uZrExcelExport.h"
#include "platform/thread/ThreadAffinity.h"
#include "reportcentre/grid/URCReportGrid.h"

// A report-centre grid to a dBASE table or a workbook: the grid is copied
// into a typed export table first, which the writers read. Main thread
// only.
namespace reportcentre {

// What the exports ask of the user and the session.
class IURCExportDialogs {
public:
    virtual ~IURCExportDialogs() = default;
    // The login's right "F_EXPORT2EXCEL".
    virtual bool CanExportToExcel() = 0;
    // A save dialog: empty when cancelled. ACanClose is asked of every name
    // the user accepts; false keeps the dialog open.
    virtual std::string AskExportFileName(const std::string& ATitle, const std::string& AFilter,
                                          const std::string& ADefaultExt, const std::string& AInitialFolder,
                                          const std::function<bool(const std::string&)>& ACanClose) = 0;
    virtual void Warning(const std::string& ACaption, const std::string& AText) = 0;
};

inline constexpr const char* kFileLocked = "文件访问被拒绝，请重新指定文件";

exportwriters::TFieldType ToFieldType(TPelmoDataType AType);
// One field per visible column ("Field_<band>_<column>"), one record per data
// row; empty and "-" texts are null. ADbf: memo columns as 254-byte texts.
std::unique_ptr<exportwriters::TExportDataSet> BuildExportTable(const TZrReportGrid& AGrid, bool ADbf);
// The file exists and cannot be opened for reading and writing alone.
bool IsFileLocked(const std::string& AFileName);

class TZrURCExport {
public:
    explicit TZrURCExport(IURCExportDialogs& ADialogs) : FDialogs(ADialogs) {}

    // The user's export folder, offered first.
    std::string ExportFolder;
    // The header's date (tests pin it).
    std::function<TDateTime()> Today;

    // The file written, or empty when nothing was (no right, cancelled, no
    // bands, a failure: logged, no partial file).
    std::string ExportToDBF(const TZrURCReportGrid* AGrid);
    std::string ExportToExcel(bool AIsOle, const TZrURCReportGrid* AGrid);
    // The dialog's close check: a locked file keeps it open with a warning.
    bool SaveDialogCanClose(const std::string& AFileName, const std::string& ADefaultExt);

    // The workbook's bands and columns for the grid.
    static exportwriters::TZrExcelCfgInfo ExcelConfig(const TZrURCReportGrid& AGrid);

private:
    IURCExportDialogs& FDialogs;
    platform::ThreadAffinity FThread;
};

}  // namespace reportcentre
