#pragma once

// The exchange's fixed-income platform (command 3002 "FixedIncome"): four
// tabs made on their first visit, today's quotes (with the market below),
// today's deals, and the quotes' and deals' history of a date range. Each
// grid is laid out by the service's configuration; its rows are filtered in
// the client by code, bond type, coupon type and quoting party. The today
// tabs refresh every 300 seconds while they show and the page is active;
// the histories fetch on "提取数据" only. Main thread only.

#include <array>
#include <functional>

#include "bond/base/ui/ufrmB1BaseFrame.h"
#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "bond/quotes/ui/uZrSHBQFilters.h"
#include "bond/quotes/ui/ufrmBQBaseWorkForm.h"
#include "core/contracts/IPage.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace bond::base::ui {
class TZrB1GridMenu;
class TZrB1GridView;
}  // namespace bond::base::ui

namespace bond::quotes::ui {

// One tab of the platform: its kind decides its grids, filters and tools.
class TfrmSHBQModuleFrame : public base::ui::TfrmB1BaseFrame {
public:
    TfrmSHBQModuleFrame(TSHBQKind AKind, TBQFormEnv AEnv, QWidget* AParent);
    TSHBQKind Kind() const { return FKind; }
    // Today's tabs ask at once; a history asks for its dates (or stops the
    // query on its way: the button reads "停止数据" meanwhile).
    void QueryData();
    // Shows the rows that pass the four filters.
    void FilterGrid();
    bool IsQuerying() const { return FQuerying; }
    // The price or the yield columns of the market grid (4-11, 12-19).
    void ShowMarketAs(bool AYield);
    base::ui::TZrB1GridView* Grid() const { return FGrid; }
    base::ui::TZrB1GridView* HQGrid() const { return FHQGrid; }
    // The history's range check failed with this message (tests answer it).
    std::function<void(const std::string&)> ShowMessage;
    std::function<void(QObject*)> OnSmartInputEnter, OnSmartInputLeave;

    QLineEdit* edtBondCode;
    QComboBox* cbCompany;
    QComboBox* cbBondType;
    QComboBox* cbInterestType;
    QWidget* pnlBar;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnExportExcel = nullptr;
    QDateEdit* dtStart = nullptr;
    QDateEdit* dtEnd = nullptr;
    QRadioButton* rbPrice = nullptr;
    QRadioButton* rbYield = nullptr;
    std::array<QCheckBox*, 4> Checks{};  // chkBase, chkDisplayCalc, chkDisplayNew, chkRisk
    // The today tabs' menus: the main grid's (export, the two mini
    // calculators) and the market grid's (export); null on the histories.
    base::ui::TZrB1GridMenu* pmGrid = nullptr;
    base::ui::TZrB1GridMenu* pmHQ = nullptr;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    base::ui::TZrB1GridView* NewGrid(QWidget* AParent, const char* AConfig);
    void AddExcelItem(QMenu* AMenu, const char* AName, base::ui::TZrB1GridView* AGrid);
    // The data of the main grid is in (whole or stopped).
    void DataIn();
    void ToggleQueryButton();
    void RefillCombo(QComboBox* ABox, const std::vector<std::string>& AColumns);
    void CheckColumns(int ACheck, bool AOn);

    TSHBQKind FKind;
    TBQFormEnv FEnv;
    base::ui::TZrB1GridView* FGrid = nullptr;
    base::ui::TZrB1GridView* FHQGrid = nullptr;
    bool FQuerying = false;
    platform::ThreadAffinity FFrameThread;
};

class TfrmSHBQMainFrame : public base::ui::TfrmB1BaseFrame {
public:
    TfrmSHBQMainFrame(TBQFormEnv AEnv, QWidget* AParent);
    // The tab's frame, made on its first visit; the refresh follows the tab.
    void pgeMainChange();
    void UpdateRefreshTimer();
    // The frame of a tab (0 to 3) once made, else null.
    TfrmSHBQModuleFrame* ModuleFrame(int ATab) const;
    void UpdateControlLanguage() override;

    QTabWidget* pgeMain;
    QTimer* tmrTime;
    std::function<void(QObject*)> OnSmartInputEnter, OnSmartInputLeave;

private:
    TBQFormEnv FEnv;
    std::array<TfrmSHBQModuleFrame*, 4> FModules{};
};

class TfrmSHBQGlobalMainPage : public base::ui::TfrmB1GlobalBasePage {
public:
    TfrmSHBQGlobalMainPage(QWidget* AParent, TBQFormEnv AEnv);
    std::int32_t GetToolButtonCount() override { return std::int32_t(FToolItems.size()); }
    PMbToolItem GetToolButton(std::int32_t AIndex) override;
    void PageEnter() override;
    void PageLeave() override;
    TfrmSHBQMainFrame* MainFrame() const { return FMainFrame; }

protected:
    // A code picked by smart input filters the active tab's rows.
    void DoCodePicked() override;

private:
    TfrmSHBQMainFrame* FMainFrame;
    std::vector<TMbToolItem> FToolItems;
};

}  // namespace bond::quotes::ui
