#pragma once

// The window a click on a nested table opens: the table as text (one text
// cell) or laid out by a grid container of its own, turned, exported to a
// workbook or the text to a Notepad file, and "全部产品" to pick another
// security. It works on a copy of the table, so an answer that replaces
// the data view's data while it is open frees nothing it shows. Main
// thread only.

#include <QDialog>

#include <memory>
#include <string>

#include "deepinfo/data/uZrF9Data.h"
#include "platform/thread/ThreadAffinity.h"

class QAction;
class QPlainTextEdit;
class QScrollArea;
class QToolBar;

namespace deepinfo::ui {

class TZrF9GridContainer;

// A copy of a table and of the tables its cells refer to, nested at most
// a few levels, as the first table of a new data set.
std::unique_ptr<data::TZrDataSet> F9CopyTable(const data::TZrDataTable& ATable);

class TfrmDetailView : public QDialog {
public:
    explicit TfrmDetailView(QWidget* AOwner = nullptr);
    ~TfrmDetailView() override;

    // Shows a copy of the table; opens the window (window modal, without a
    // loop of its own) when it is not shown yet.
    void ShowDetailData(const data::TZrDataTable& AData, const data::TZrCurrencySetting& ACurrencySetting);

    TZrF9GridContainer* GridContainer() const { return FGridContainer; }
    // The security chosen with "全部产品"; empty until then.
    const std::string& ZelmCode() const { return FZelmCode; }
    // The caller's security, in export sheet names.
    std::string StockCode;
    // Whether the table shows as text (one text cell).
    bool IsTextMode() const { return FTextMode; }
    const data::TZrDataSet* Data() const { return FData.get(); }
    QPlainTextEdit* Memo() const { return FMemo; }
    QToolBar* ToolBar() const { return tlb1; }

    // The toolbar's handlers; "全部产品" opens the sector picker, whose
    // choice closes this window with it.
    void btnTurnClick();
    void btnNotepadClick();
    void btnExcelClick();
    void btnInternetClick();

private:
    void layOut();

    std::unique_ptr<data::TZrDataSet> FData;
    data::TZrCurrencySetting FCurrencySetting;
    data::TZrSecViewerOptions FViewOptions;
    std::string FZelmCode;
    bool FTextMode = false;
    QToolBar* tlb1;
    QAction* btnInternet;
    QAction* btnTurn;
    QAction* btnNotepad;
    QAction* btnExcel;
    QScrollArea* FFrame;
    TZrF9GridContainer* FGridContainer;
    QPlainTextEdit* FMemo;
    platform::ThreadAffinity FThread;
};

}  // namespace deepinfo::ui
