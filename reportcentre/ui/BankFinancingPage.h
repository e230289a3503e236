#pragma once

// The bank wealth-product screener page: a tool bar over the screener's
// frame. Main thread only.

#include <vector>

#include "platform/thread/ThreadAffinity.h"
#include "widgets/pages/ufrmChildPageBase.h"

class QAction;
class QToolBar;
class QToolButton;

namespace reportcentre::ui {

class TfrmBankFinancingFrame;

class TfrmGlobalBankFinancingPage : public widgets::TfrmChildPageBase {
public:
    explicit TfrmGlobalBankFinancingPage(QWidget* AParent = nullptr, IZrContext* AContext = nullptr);
    ~TfrmGlobalBankFinancingPage() override;

    TfrmBankFinancingFrame* frmBankFinancing() const { return FFrame; }
    // Builds the grids and starts the loads; the command calls it once the
    // page is placed (tests may set the frame's hooks before).
    void Start();

    std::int32_t GetToolButtonCount() override;
    PMbToolItem GetToolButton(std::int32_t AIndex) override;
    void PageEnter() override;
    void PageLeave() override;

    QToolButton* btnCalc() const { return FCalc; }
    QToolButton* btnExport() const { return FExport; }
    QToolButton* btnFilter() const { return FFilter; }
    QToolButton* btnCompare() const { return FCompare; }
    QToolButton* btnSetColumn() const { return FSetColumn; }
    QToolButton* btnShowHelp() const { return FShowHelp; }
    QAction* mniExportAll() const { return FExportAll; }
    QAction* mniExportSel() const { return FExportSel; }
    // The buttons a load disables ("提取数据" stays).
    void SetButtonsEnabled(bool AEnabled);

protected:
    ZrPtr<IZrContext> PageContext() override;

private:
    void SetToolbarState(bool AOn);

    IZrContext* FContext;
    TfrmBankFinancingFrame* FFrame;
    QToolBar* FBar;
    QToolButton *FCalc, *FExport, *FFilter, *FCompare, *FSetColumn, *FShowHelp;
    QAction* FExportSeparator;
    QAction *FExportAll, *FExportSel;
    std::vector<TMbToolItem> FToolItems;
    platform::ThreadAffinity FThread;
};

}  // namespace reportcentre::ui
