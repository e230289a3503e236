#pragma once

// The quote-depth analysis page (3006 "债券报价深度分析"): a page control
// with the bond tab ("债券报价深度分析") and the institution tab
// ("机构报价深度分析"). Each tab makes its module (the bond or institution
// analysis with its quote map) the first time it becomes current and keeps
// it (and its data) until the page goes. Handlers set on the main frame
// reach every module, made before or after. Main thread only (checked).

#include <QPointer>
#include <array>
#include <string>
#include <vector>

#include "bond/analytics/ui/ufrmQMAMapFrame.h"
#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "core/contracts/IPage.h"

class QTabWidget;

namespace bond::analytics::ui {

inline constexpr const char* kQMAModules[2] = {"BondAnalyse", "Institution"};

class TfrmQMAMainFrame : public base::ui::TfrmB1BaseFrame {
public:
    TfrmQMAMainFrame(TCBAEnv AEnv, QWidget* AParent);
    ~TfrmQMAMainFrame() override;

    // The module of the current tab, made when it has none yet.
    void pgeMainChange();
    // The made module of that name; null for another name or one not made.
    TfrmQMABaseFrame* GetModule(const std::string& AModuleName) const;

    void SetOnEditEnter(TNotify AValue) override;
    void SetOnEditExit(TNotify AValue) override;
    void SetOnZelmCodeDblClick(TCodeEvent AValue) override;
    void SetOnZelmCodeChanged(TCodeEvent AValue) override;
    void UpdateControlLanguage() override;

    QTabWidget* pgeMain;
    QWidget *tsBondAnalyse, *tsInstitution;

private:
    TfrmQMABaseFrame* CreateModule(QWidget& ATab, const std::string& AName);

    TCBAEnv FEnv;
    std::array<QPointer<TfrmQMABaseFrame>, 2> FModules;
    platform::ThreadAffinity FThread;
};

class TfrmQMAGlobalMainPage : public base::ui::TfrmB1GlobalBasePage {
public:
    TfrmQMAGlobalMainPage(QWidget* AParent, TCBAEnv AEnv);
    ~TfrmQMAGlobalMainPage() override;

    void PageEnter() override;
    void PageLeave() override;
    // Six of the table's seven entries are shown (not the lending quotes).
    std::int32_t GetToolButtonCount() override { return 6; }
    PMbToolItem GetToolButton(std::int32_t AIndex) override;

    TfrmQMAMainFrame* MainFrame() const { return FMainFrame; }

    QWidget* pnlClient;

private:
    TCBAEnv FEnv;
    TfrmQMAMainFrame* FMainFrame;
    std::vector<TMbToolItem> FToolItems;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::analytics::ui

// The quote-depth page joins the bond page manager: 3006.
void registerStartupBondQuoteDepth();
