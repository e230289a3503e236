#pragma once

// The bond-analysis pages: 3803 "债券比较分析", 3801 "敏感性分析", 3804
// "流动性分析". Each page holds a tool bar ("提取数据", "导出Excel",
// "导出图形", "使用帮助") and one TfrmBAMainFrame, which makes the one
// analysis frame of its module ("BondAnalyse", "BondSensitivity",
// "BondFlow", "BondRisk") and connects it to the page: codes, smart input,
// the bond picker, the loading state. The chart goes to a document as its
// picture with the source strip below. Main thread only (checked).

#include <QPointer>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bond/analysis/ui/ufrmBABaseFrame.h"
#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "core/contracts/IPage.h"

class QImage;
class QLineEdit;
class QMenu;
class QToolButton;

namespace bond::analysis::ui {

class TfrmBABondAnalyse;
class TfrmBABondSensitivity;
class TfrmBABondFlow;
class TfrmBARisk;

inline constexpr const char* kBAModules[4] = {"BondAnalyse", "BondSensitivity", "BondFlow", "BondRisk"};

// The chart's picture with the strip "数据来源：Zelm资讯" below it, in the
// colour of the chart's corner.
QImage BAChartPicture(tzmchart::TZMChart& AChart);
// That picture in a new document (.docx) at AFile; throws what the writer raises.
void WriteBAChartDocument(tzmchart::TZMChart& AChart, const std::filesystem::path& AFile);

class TfrmBAMainFrame : public base::ui::TfrmB1BaseFrame {
public:
    TfrmBAMainFrame(TBAEnv AEnv, const std::string& AFrameName, QWidget* AParent);
    ~TfrmBAMainFrame() override;

    // The frame of a module; null for another name or one not made.
    TfrmBABaseFrame* GetModule(const std::string& AModuleName) const;
    TfrmBABaseFrame* Module() const { return FModule; }
    const std::string& FrameName() const { return FFrameName; }
    TfrmBABondAnalyse* BondAnalyse() const;
    TfrmBABondSensitivity* BondSentivityAnalyse() const;
    TfrmBABondFlow* BondFlow() const;
    TfrmBARisk* BondRisk() const;

    void SetOnEditEnter(TNotify AValue) override;
    void SetOnEditExit(TNotify AValue) override;
    void SetOnZelmCodeDblClick(TCodeEvent AValue) override;
    void SetOnZelmCodeChanged(TCodeEvent AValue) override;
    void UpdateControlLanguage() override;

    // The bond picker for a slot edit ("选择债券", several at once).
    void ZelmCodeInputForm(QLineEdit& AEdit);
    // What the picker gave: its entries, nothing after a cancel. Tests answer
    // without a window.
    std::function<std::optional<std::vector<std::string>>(QWidget* AOwner)> PickBonds;
    std::function<void(QLineEdit&)> OnSmartInputShowEdit, OnSmartInputCloseEdit;

private:
    void CreateModule();

    TBAEnv FEnv;
    std::string FFrameName;
    QPointer<TfrmBABaseFrame> FModule;
    platform::ThreadAffinity FThread;
};

// The base of the analysis pages: tool buttons to the four pages, the tool
// bar's handlers and the loading state.
class TfrmBAGlobalMainPage : public base::ui::TfrmB1GlobalBasePage {
public:
    TfrmBAGlobalMainPage(QWidget* AParent, TBAEnv AEnv, const std::string& AModule, const std::string& ACaption,
                         const std::string& AEnglish, int ADownIndex);
    ~TfrmBAGlobalMainPage() override;

    void PageEnter() override;
    void PageLeave() override;
    std::int32_t GetToolButtonCount() override { return 4; }
    PMbToolItem GetToolButton(std::int32_t AIndex) override;

    TfrmBAMainFrame* MainFrame() const { return FMainFrame; }
    void btnCalcClick();
    void btnExportExcelClick();
    void btnShowHelpClick();
    void mniExportToImageClick();
    void mniExportToWordClick();
    void mniExportToClipboardClick();
    void LoadState(bool ALoading);

    QWidget* pnlClient;
    QToolButton *btnCalc, *btnExportExcel, *btnExportImg, *btnShowHelp;
    QMenu* pmExportImg;

protected:
    void DoCodePicked() override;

private:
    TBAEnv FEnv;
    int FDownIndex;
    TfrmBAMainFrame* FMainFrame;
    std::vector<TMbToolItem> FToolItems;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::analysis::ui

// The bond-analysis pages join the bond page manager: 3801, 3803, 3804.
void registerStartupBondAnalysis();
