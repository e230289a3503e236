#pragma once

// The best-quote form and its family: a main grid of the inter-bank bonds
// (columns from BQGrid.xml), filtered by bond type, coupon, ratings, a code
// and the extended filter, ordered by a priority; below it six tabs of the
// selected bond's quotes and trades today and over the last month. The main
// grid refreshes every 60 seconds in trading hours while its page asks.
// The variants differ by their main grid's name: "BilateralQuoteMainGrid"
// (the double quotes, grouped by state), "BQTodayHQ" and "BQTodayHQDetail"
// (today's trades) and "HistoryQuoteMainGrid" (the history queries). Make
// them with Create, which finishes their construction. Main thread only.

#include <array>
#include <memory>
#include <string>

#include "bond/quotes/uZrBQCommands.h"
#include "bond/quotes/ui/ufrmBQBaseWorkForm.h"

class QComboBox;
namespace screener::broker {
class TPelmoResponse;
}
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace bond::quotes::ui {

class TfrmBQBestQuoteForm : public TfrmBQBaseWorkForm {
public:
    ~TfrmBQBestQuoteForm() override;

    void QueryMainGrid();
    void InitComBox();
    void SetTimerState(bool AEnabled);
    virtual std::string GetMainGridCMD();
    // "全部" without a list; else the ticked items' texts (item 0 when none).
    std::string GetCheckSelection(zmcombo::TZMComboBox* ABox);
    void NormalizeComboSelection(zmcombo::TZMComboBox& ABox) override;

    // The timer's tick: a query in trading hours only.
    void tmMainTimer();
    void btnMoreSelClick();
    void btnFunctionsClick();
    void RzPageControl1Change();
    void MainGridFocusedNodeChange(TZrF9DataGridNode* ANode);

    TZrBQGridView* MainGrid() const { return FMainGrid; }
    TZrBQGridView* DetailGrid(int ATab) const { return FDetailGrids[std::size_t(ATab)]; }
    QLineEdit* edtBondCode;
    QComboBox* cbInterestType;
    QComboBox* cmbFirstChoice;
    QPushButton* btnMoreSel;
    QPushButton* btnFunctions;
    QTabWidget* RzPageControl1;
    QTimer* tmMain;
    QWidget* RzPanel1;
    QLabel* lblFirstChoice;
    QLabel* RzLabel1;
    zmcombo::TZMComboBox* cbBondType = nullptr;
    zmcombo::TZMComboBox* FCKRating = nullptr;
    zmcombo::TZMComboBox* FCKZTRating = nullptr;
    TBQFilterCondition FFilterCondition;
    // The filter and column dialogs; tests answer them.
    std::function<bool(TBQFilterCondition& ACondition)> RunFilterDialog;
    std::function<bool(const std::string& AGridName)> RunColumnChooser;

protected:
    friend class TfrmBQBaseWorkForm;
    TfrmBQBestQuoteForm(TBQFormEnv AEnv, QWidget* AParent, const char* AGridName = kBestQuoteMainGrid);
    void AfterConstruction() override;
    virtual void SetupMainGrid();
    virtual std::string GetExtraCMD() { return {}; }
    virtual void QueryDetailGrid(const std::string& ACode);
    virtual void AfterMainGridFilled() {}
    virtual void ClearDetailGrids();
    void StartGridQuery(TZrBQGridView& AView, const std::string& ACMD, std::uint8_t ADataSource, bool AHasBandTime);
    // The main grid's request parts that the filter bar holds.
    TBQMainFilter MainFilter();
    std::vector<TBQRequestBand> RequestBands();
    // Fixes the first band's columns when it has fewer than the grid.
    void FixFirstBand();
    // The layouts' download ended: the version, the main grid laid out again
    // and the query that waited for it.
    void LayoutArrived(bool ADone);
    std::string TodayYmd() const;

    const std::string FGridName;
    TZrBQGridView* FMainGrid;
    std::array<TZrBQGridView*, 6> FDetailGrids{};
    QWidget* pnlBondKind;
    QWidget* pnlRating;
    QWidget* pnlZTRating;
    QWidget* pnlExtra;  // the variants' controls
    // The main grid takes its columns from BQGrid.xml (not the today's forms).
    bool FUsesLayout = true;
    bool FLayoutPending = false;
    bool FQueryPending = false;
};

class TfrmBQDoubleQuoteForm : public TfrmBQBestQuoteForm {
public:
    void QueryOrgs();
    QComboBox* cbOrg;
    QComboBox* cbbQuote;

protected:
    friend class TfrmBQBaseWorkForm;
    TfrmBQDoubleQuoteForm(TBQFormEnv AEnv, QWidget* AParent);
    void AfterConstruction() override;
    std::string GetExtraCMD() override;
    void AfterMainGridFilled() override;
};

class TfrmBQTodayHQ : public TfrmBQBestQuoteForm {
public:
    std::string GetMainGridCMD() override;

protected:
    friend class TfrmBQBaseWorkForm;
    TfrmBQTodayHQ(TBQFormEnv AEnv, QWidget* AParent, const char* AGridName = kBQTodayHQ);
    void AfterConstruction() override;
    virtual void BuildMainGridColumns();
};

class TfrmBQTodayHQDetail : public TfrmBQTodayHQ {
protected:
    friend class TfrmBQBaseWorkForm;
    TfrmBQTodayHQDetail(TBQFormEnv AEnv, QWidget* AParent);
    void AfterConstruction() override;
    void BuildMainGridColumns() override;
};

// Fills a drop-down with "全部机构" and the institutions of a report's first
// column (the nameless ones left out); "全部机构" alone when it does not read.
void FillBQOrganizations(QComboBox& ABox, screener::broker::TPelmoResponse& AResponse);

// Asks for the quoting institutions ("report name=B1.BQ.AllBidPart") into a
// drop-down of the form.
void QueryBQOrganizations(TfrmBQBaseWorkForm& AForm, QComboBox& ABox);
// The bands of a quote detail: the quote (with its date in the history),
// buy, spread and sell.
void AddBQQuoteColumns(TZrBQGrid& AGrid, bool AHistory, IZrContext* AContext);

// Adds a band of plain columns (with column info of type text) to a grid.
void AddBQBand(TZrBQGrid& AGrid, const std::string& ACaption, const std::vector<std::string>& AColumns, int AFixed = 0);

}  // namespace bond::quotes::ui
