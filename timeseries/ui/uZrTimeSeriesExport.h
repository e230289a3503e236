#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QDialog>

#include "kovra/ui/uZrPelmoExport.h"
#include "platform/thread/ThreadAffinity.h"

class QComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace exportwriters {
class TDocxWriter;
class TFileExcel;
}  // namespace exportwriters
namespace kovra {
class TZrKovraState;
}

// The time-series page's export of its banded table and its chart, on the
// economic database's back ends: a workbook (the spreadsheet route's layout,
// or the table alone), a document, a dBase file or the clipboard; and its
// two dialogs. Main thread only.
namespace timeseries {

class TframeTimeSeries;
class TZrTimeSeriesGrid;

class TZrTimeSeriesExport : public kovra::TPelmoExport {
public:
    // Not owned.
    explicit TZrTimeSeriesExport(TZrTimeSeriesGrid& AGrid);

    // With AIsOle the layout of the spreadsheet route (a graph beside as
    // "<name>.png"), without it the table alone.
    void ExportToExcel(kovra::TKovraExportContent AContent, const std::string& AFileName, bool AIsOle);
    // The export data set, fields named by their column captions (cut to 10
    // bytes, numbered when repeated).
    void ExportToDBF(const std::string& AFileName);
    void ExportToWord(kovra::TKovraExportContent AContent, const std::string& AFileName,
                      kovra::TExportTitleOption3* ATitleOption) override;
    void ExportToClipboard(kovra::TKovraExportContent AContent, kovra::TKovraExportFormat AFormat) override;

    // The parts of the routes, for their readers.
    std::unique_ptr<exportwriters::TExportDataSet> ExportDataSet() { return CreateExportDataSet(); }
    std::string TableText();
    std::unique_ptr<exportwriters::TFileExcel> MakeWorkbook();
    std::unique_ptr<exportwriters::TDocxWriter> MakeDocument(kovra::TKovraExportContent AContent);

protected:
    std::unique_ptr<exportwriters::TExportDataSet> CreateExportDataSet() override;
    std::unique_ptr<exportwriters::TExportDataSet> CreateDateDataSet() override { return nullptr; }
    void DoExportToExcel_Ole(const std::string& AFileName, bool) override;

private:
    TZrTimeSeriesGrid& FGrid;
    platform::ThreadAffinity FThread;
};

class TfrmTimeSeriesExportDlg : public QDialog {
public:
    // The settings are the economic database's.
    TfrmTimeSeriesExportDlg(TframeTimeSeries& AFrame, kovra::TZrKovraState& AState, QWidget* AParent = nullptr);

    QComboBox* Format() const { return CBFormat; }
    QCheckBox* Ole() const { return CBOle; }
    QLineEdit* FileName() const { return EdFileName; }
    QSpinBox* GraphWidth() const { return SEWidth; }
    // The content items (two or three) and the chosen one.
    int ContentCount() const;
    int ContentIndex() const;
    void SetContentIndex(int AIndex);
    bool ContentEnabled() const;
    // Asks for the file (a save dialog by default); empty: none.
    std::function<std::string(const std::string& AFilter, const std::string& ACurrent)> ChooseFile;

    void CBFormatClick();
    void CBOleClick();
    void SBFileNameClick();
    void BtnOKClick();
    // Captions, fonts and the settings go in before the form is first laid
    // out: shown at its final size, its buttons stay where they first appear.
    void setVisible(bool AVisible) override;

private:
    void formShow();
    kovra::TKovraExportFormat chosenFormat() const;
    void rebuildContent(int AChosen);
    bool checkFile(const std::string& AName);
    std::string correctedName() const;

    TframeTimeSeries& FMainFrame;
    kovra::TZrKovraState& FState;
    QComboBox* CBFormat = nullptr;
    QLabel* lblExportFormat = nullptr;
    QGroupBox* RGContent = nullptr;
    QRadioButton* FContent[3] = {};
    QGroupBox* GBGS = nullptr;
    QLabel* lblWidth = nullptr;
    QSpinBox* SEWidth = nullptr;
    QLabel* lblHeight = nullptr;
    QSpinBox* SEHeight = nullptr;
    QCheckBox* CBOle = nullptr;
    QGroupBox* GBFileName = nullptr;
    QLineEdit* EdFileName = nullptr;
    QToolButton* SBFileName = nullptr;
    QCheckBox* CBForDefault = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    platform::ThreadAffinity FThread;
};

// The page's export action: the graph export while a graph page shows, else
// the export dialog.
void ShowTimeSeriesExport(TframeTimeSeries& AFrame, kovra::TZrKovraState& AState);
// The chart a graph export takes: the shown template tab's, else the query's.
kovra::TZrKovraChartControl& GraphExportChart(TframeTimeSeries& AFrame);
// The graph export dialog for that chart; only the query's is drawn from the grid again first.
void ShowTimeSeriesGraphExport(TframeTimeSeries& AFrame, kovra::TZrKovraChartControl& AChart);

}  // namespace timeseries
