#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "export/datacube/VantorE2Types.h"
#include "export/datacube/uZrVantorE2Download.h"
#include "export/writers/ExportDataSet.h"

namespace exportwriters {
class IExportHost;
}

// The quotation-sequence export files: the downloaded records laid out in
// one of four tables and written through the export writers (a data set
// to a workbook for EXCEL, the table to CSV or DBF). The work runs on the
// main thread in slices: Step does one and answers whether more is left,
// so the page continues by posted messages and its stop button works.
namespace datacube {

// The answer to an overwrite question.
enum class TE2Answer { Yes, No, Cancel, All };

class TZrE2BaseExportFile {
public:
    explicit TZrE2BaseExportFile(std::filesystem::path AFileName);
    virtual ~TZrE2BaseExportFile();
    TZrE2BaseExportFile(const TZrE2BaseExportFile&) = delete;
    TZrE2BaseExportFile& operator=(const TZrE2BaseExportFile&) = delete;

    std::filesystem::path FileName;
    std::filesystem::path DirectoryName;
    const std::vector<std::unique_ptr<TE2DataContext>>* ContextList = nullptr;
    TConfig E2Config;
    TVantorProgressEvent OnProgressEvent;
    bool IsDataSetExport = false;
    // The column captions of the values, in the order of the records' Data.
    std::vector<std::string> FuncList;
    // The short name a code is written with; the shared cache's when unset.
    std::function<std::string(const std::string&)> ShortNameOf;
    // Asks whether to overwrite a file (with "all" when AWithAll); the
    // writers' host's yes/no question when unset.
    std::function<TE2Answer(const std::string& AText, bool AWithAll)> Ask;
    // Where failures are shown; the writers' host when unset.
    exportwriters::IExportHost* Host = nullptr;
    // Records handled per slice.
    int SliceSize = 4000;

    TQueryStatus State() const { return FState; }
    bool IsAllowExport() const { return FIsAllowExport; }
    int ZelmCodeCount() const { return static_cast<int>(FZelmCodeList.size()); }
    int FuncCount() const;
    // The files written, in order.
    const std::vector<std::filesystem::path>& WrittenFiles() const { return FWritten; }

    // One file of all records, or (AMuchFile) one per security into
    // DirectoryName named by its code.
    void Start(bool AMuchFile);
    // Runs one slice; false once the export ended (state qsStopped).
    bool Step();
    // The whole export at once.
    void ExportFile();
    void ExportMuchFile();
    // The running export ends at its next slice.
    void StopExport() { FState = qsUsrCanceled; }

    // The table as built for the records given (all, or one security's);
    // for tests.
    const exportwriters::TExportTable& Table() const { return FTable; }
    // The date text of a record: yyyymmdd, or "YYYY-MM-DD" for that format
    // and for DBF; the null text when it has none.
    std::string FormatDate(const TE2DataContext& ARecord) const;

protected:
    // Title rows above the data and leading text columns.
    virtual int GetHeaderRowBound() const = 0;
    virtual int GetTextColumnCount() const = 0;
    // Sizes the table for the records and writes its titles.
    virtual void BeginTable(int ARecordCount) = 0;
    // Places one record.
    virtual void PlaceRecord(const TE2DataContext& ARecord, int AIndex) = 0;
    // The data set, title lists and title data set from the finished table.
    virtual void BuildDataSetFromTable();

    exportwriters::TExportValue ValueCell(const TE2DataContext::TValue& AValue) const;
    std::string NameOf(const std::string& ACode) const;
    void DoProgress(double A, double B, double C, double D);

    exportwriters::TExportTable FTable;
    exportwriters::TExportDataSet FDataSet;
    exportwriters::TExportDataSet FTitleDataSet;
    bool FUseTitleDataSet = false;
    std::vector<std::string> FTitleList;
    std::vector<std::string> FBandList;
    bool FIsShowBand = false;
    bool FIsShowTitle = true;
    // Sorted date texts and codes in order of first appearance.
    std::vector<std::string> FDateList;
    std::unordered_map<std::string, int> FDateIndex;
    std::vector<std::string> FZelmCodeList;
    std::vector<std::string> FZelmCodeNameList;
    std::unordered_map<std::string, int> FCodeIndex;

private:
    enum class TPhase { Collect, Build, Write, NextCode, Done };
    void Finish(bool AAllowed);
    bool CollectSlice();
    bool BuildSlice();
    void WriteCurrent(const std::filesystem::path& AFile);
    void CodeStep();
    // The name the writer gives the file (".CSV", ".DBF").
    std::filesystem::path WrittenName(const std::filesystem::path& AFile) const;
    TE2Answer Question(const std::string& AText, bool AWithAll);
    void Show(const std::string& AText);

    TQueryStatus FState = qsStopped;
    bool FIsAllowExport = false;
    bool FMuchFile = false;
    bool FOverwriteAll = false;
    TPhase FPhase = TPhase::Done;
    int FPos = 0;
    std::vector<const TE2DataContext*> FBuildRecords;
    std::vector<std::filesystem::path> FWritten;
    std::vector<std::string> FDateWork;
};

// Layouts 1 and 2: a row per record (code, name, date, values).
class TZrE2NormalExportFile : public TZrE2BaseExportFile {
public:
    using TZrE2BaseExportFile::TZrE2BaseExportFile;

protected:
    int GetHeaderRowBound() const override { return 0; }
    int GetTextColumnCount() const override { return 3; }
    void BeginTable(int ARecordCount) override;
    void PlaceRecord(const TE2DataContext& ARecord, int AIndex) override;
};
// Layout 1, "逐股输出": a file per security when several are chosen.
class TZrE2StockByStockExportFile : public TZrE2NormalExportFile {
public:
    using TZrE2NormalExportFile::TZrE2NormalExportFile;
};
// Layout 2, "顺序输出".
class TZrE2SequenceExportFile : public TZrE2NormalExportFile {
public:
    using TZrE2NormalExportFile::TZrE2NormalExportFile;
};
// Layout 3, securities × time: a row per security, for each indicator a
// column per date.
class TZrE2VarietyTimeExportFile : public TZrE2BaseExportFile {
public:
    using TZrE2BaseExportFile::TZrE2BaseExportFile;

protected:
    int GetHeaderRowBound() const override { return 1; }
    int GetTextColumnCount() const override { return 2; }
    void BeginTable(int ARecordCount) override;
    void PlaceRecord(const TE2DataContext& ARecord, int AIndex) override;
    void BuildDataSetFromTable() override;
};
// Layout 4, time × securities: a row per date, for each indicator a column
// per security.
class TZrE2TimeVarietyExportFile : public TZrE2BaseExportFile {
public:
    using TZrE2BaseExportFile::TZrE2BaseExportFile;

protected:
    int GetHeaderRowBound() const override { return 2; }
    int GetTextColumnCount() const override { return 1; }
    void BeginTable(int ARecordCount) override;
    void PlaceRecord(const TE2DataContext& ARecord, int AIndex) override;
    void BuildDataSetFromTable() override;
};

// The export file of a layout 1 to 4; null for another.
std::unique_ptr<TZrE2BaseExportFile> MakeE2ExportFile(int AExportType, std::filesystem::path AFileName);

}  // namespace datacube
