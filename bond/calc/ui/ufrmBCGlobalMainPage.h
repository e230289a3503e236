#pragma once

// TfrmBCGlobalMainPage: the one page of the calculator commands 3304 to
// 3316. It holds the calculator main frame, opens the tax and fee settings
// (3310), keeps the tax calculator over the user's settings and serves the
// calculators: their quote areas, repo trees, tax texts, the bonds' smart
// input on their code edits and the picked codes given back to them. Made
// on the first of the commands and kept; later commands run on it. Main
// thread only.

#include <QPointer>
#include <QTreeWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "bond/calc/uZrBCTaxCalc.h"
#include "bond/quotes/ui/ufrmBQBaseWorkForm.h"
#include "core/contracts/IPage.h"
#include "platform/thread/ThreadAffinity.h"

class IZrSector;
class QLineEdit;

namespace bond::calc::ui {

class TfrmBCMainFrame;
class TfrmCalcBase;
class TfrmZrBCBaseFrame;

class TfrmBCGlobalMainPage : public base::ui::TfrmB1GlobalBasePage {
public:
    // Runs ACommandID once; raises when the tax and fee settings are missing.
    TfrmBCGlobalMainPage(QWidget* AParent, IZrContext* AContext, std::uint32_t ACommandID,
                         quotes::ui::TBQFormEnv AQuoteEnv);
    ~TfrmBCGlobalMainPage() override;

    // The page, made on the first call (which runs the command once) and
    // given the command on every later one.
    static TfrmBCGlobalMainPage* ShowBCGlobalMainPage(std::uint32_t ACommandID, QWidget* AParent, IZrContext* AContext,
                                                      quotes::ui::TBQFormEnv AQuoteEnv);
    static TfrmBCGlobalMainPage* Instance();

    bool DoCommand(std::uint32_t ACommandID) override;
    void DispatchCommand(std::uint32_t ACommandID);
    void ShowCalculator(int AIndex, const std::string& AZelmCode, bool AFloating);
    void PageEnter() override;
    std::int32_t GetToolButtonCount() override { return 7; }
    PMbToolItem GetToolButton(std::int32_t AIndex) override;

    // The settings file read again into a new container (the old one kept
    // until then); raises when there is none. A damaged file gives the
    // built-in rows and the message that tells so (empty otherwise).
    std::string LoadTaxRateContainer();
    void ShowTaxRateSettings();
    std::string DoReadTax(const std::string& AZelmCode, const std::string& ATaxList, bool AisMulti);
    void DoFillRepoSector(TfrmCalcBase& ASender, QTreeWidget& ANodes);
    QWidget* DoCreateBQFrame(TfrmCalcBase& ASender, QWidget* AOwner);
    void DoBQZelmCodeChange(TfrmCalcBase& ASender, const std::string& AZelmCode);
    void DoZelmCodeChanged(TfrmZrBCBaseFrame& ASender, const std::string& AZelmCode);
    void DoZelmCodeEditEnter(QWidget* ASender);
    void DoZelmCodeEditExit(QWidget* ASender);
    void DoZelmCodeBtnClick(QWidget* ASender);
    // The picked code (message 1133) goes to the calculator of the edit.
    void WMApplyZelmCode();

    TfrmBCMainFrame* MainFrame() const { return FMainFrame; }
    std::uint32_t CommandId() const { return FCommandId; }
    const std::string& LastZelmCode() const { return FZelmCode; }
    TZrBCTaxCalc& TaxCalc() const { return *FTaxCalc; }
    QLineEdit* FocusedCodeEdit() const { return FZelmCodeEdit.data(); }
    // The bond picker's chosen entries ("code[name]"), empty when cancelled;
    // the modal picker unless a test answers.
    std::function<std::vector<std::string>(QWidget* AOwner)> SelectBonds;
    // The tax and fee dialog: true after OK; the modal dialog unless a test
    // answers (pages made from then on take TaxDialogHook when it is set).
    std::function<bool(QWidget* AOwner)> EditTaxRates;
    static std::function<bool(QWidget* AOwner)>& TaxDialogHook();

protected:
    ZrPtr<IZrContext> PageContext() override;
    void DoCodePicked() override;

private:
    void FillRepoSectorNodes(int ACalcIndex, IZrSector& ASector, QTreeWidgetItem* AParent, int ADepth);

    ZrPtr<IZrContext> FContext;
    quotes::ui::TBQFormEnv FQuoteEnv;
    TfrmBCMainFrame* FMainFrame = nullptr;
    std::string FZelmCode;
    QPointer<QLineEdit> FZelmCodeEdit;
    std::unique_ptr<TZrBCTaxCalc> FTaxCalc;
    std::unique_ptr<TZrTaxRateContainer> FTaxRateContainer;
    std::uint32_t FCommandId;
    std::array<TMbToolItem, 7> FToolItems;
    platform::ThreadAffinity FPageThread;
};

}  // namespace bond::calc::ui
