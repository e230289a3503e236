#pragma once

// Command 3806 "可转债综合分析": the convertible-bond page. Its main frame
// holds two tab rows, the upper (quotes, scatter, balance reminder) over a
// collapsible bottom panel of half the height (clause progress, put,
// redemption and reset tracking, interest clauses, bond-and-share trends,
// calculator, pricing); each tab's frame is made on its first visit. The
// page makes a selected bond the terminal's current security, opens its
// K-line on a double click, feeds the trends and the calculator, and lets
// the code edits take the terminal's smart input. Main thread only.

#include <QPointer>
#include <array>
#include <functional>
#include <string>

#include "bond/analytics/ui/uZrCBAEnv.h"
#include "bond/analytics/ui/uZrHQControlHelper.h"
#include "bond/base/ui/ufrmB1BaseFrame.h"
#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "core/contracts/IPage.h"

class QLineEdit;
class QTabWidget;

namespace bond::base::ui {
class TZrB1SizePanel;
}

namespace bond::analytics::ui {

class TfrmCBACompare;

// The modules by tag (index + 1).
inline constexpr const char* kCBAModules[11] = {"HisQuotation", "Progress", "Balance",   "Putable",
                                                "Redemption",   "Modified", "Interest",  "Scatter",
                                                "Compare",      "Price",    "Calculator"};

class TfrmCBAMainFrame : public base::ui::TfrmB1BaseFrame {
public:
    using TFrameEvent = std::function<void(base::ui::TfrmB1BaseFrame* AFrame)>;
    using TEditEvent = std::function<void(QLineEdit& AEdit)>;

    TfrmCBAMainFrame(TCBAEnv AEnv, QWidget* AParent);
    ~TfrmCBAMainFrame() override;

    // The module's frame; null for an unknown name or one not made yet.
    base::ui::TfrmB1BaseFrame* GetModule(const std::string& AModuleName) const;
    base::ui::TfrmB1BaseFrame* ModuleOfTag(int ATag) const;
    int CreatedCount() const;
    void pgeMainChange();
    void pgeSubChange();
    void SetOnShowHQ(TFrameEvent AValue);
    void SetOnShowCompare(TFrameEvent AValue);
    void SetOnCompareStr(std::function<void(const std::string&, const std::string&)> AValue);
    void SetOnSmartInputEnter(TEditEvent AValue) { FOnSmartInputEnter = std::move(AValue); }
    void SetOnSmartInputLeave(TEditEvent AValue) { FOnSmartInputLeave = std::move(AValue); }
    void SetCurQuoteSelectedZelmCode(const std::string& AValue);
    const std::string& CurQuoteSelectedZelmCode() const { return FCurQuoteSelectedZelmCode; }
    void UpdateControlLanguage() override;
    void SetOnZelmCodeChanged(TCodeEvent AValue) override;
    void SetOnZelmCodeDblClick(TCodeEvent AValue) override;
    void SetOnEditEnter(TNotify AValue) override;
    void SetOnEditExit(TNotify AValue) override;

    QTabWidget* pgeMain;
    QTabWidget* pgeSub;
    base::ui::TZrB1SizePanel* pnlBottom;

private:
    int TagOf(QTabWidget* APages) const;
    void CreateModule(int ATag, QWidget* ASheet);
    template <class F>
    void EachModule(F&& AFunction) const {
        for (base::ui::TfrmB1BaseFrame* f : FModules)
            if (f)
                AFunction(*f);
    }

    TCBAEnv FEnv;
    std::array<QPointer<base::ui::TfrmB1BaseFrame>, 11> FModules{};
    TFrameEvent FOnShowHQ, FOnShowCompare;
    std::function<void(const std::string&, const std::string&)> FOnCompareStr;
    TEditEvent FOnSmartInputEnter, FOnSmartInputLeave;
    std::string FCurQuoteSelectedZelmCode;
    platform::ThreadAffinity FThread;
};

class TfrmCBAGlobalPage : public base::ui::TfrmB1GlobalBasePage {
public:
    TfrmCBAGlobalPage(QWidget* AParent, TCBAEnv AEnv, THQInvokeSource AInvoke);
    ~TfrmCBAGlobalPage() override;

    void PageEnter() override;
    void PageLeave() override;
    std::int32_t GetToolButtonCount() override { return 1; }
    PMbToolItem GetToolButton(std::int32_t AIndex) override;

    // A bond chosen in a list, the board, the scatter or the compare module.
    void SelectionChanged(QObject* ASender, const std::string& AZelmCode);
    TfrmCBAMainFrame* MainFrame() const { return FMainFrame; }
    TfrmConvertibleBondHQForm* QuoteForm() const { return FHQQuoteForm; }
    TfrmConvertibleBondTrendForm* TrendForm() const { return FHQTrendForm; }

    QWidget* pnlClient;

private:
    void ShowHQ(base::ui::TfrmB1BaseFrame* AFrame);
    void ShowCompare(base::ui::TfrmB1BaseFrame* AFrame);

    TCBAEnv FEnv;
    THQInvokeSource FInvoke;
    TfrmCBAMainFrame* FMainFrame;
    bool FisFirstEnter = true;
    QPointer<TfrmConvertibleBondHQForm> FHQQuoteForm;
    QPointer<TfrmConvertibleBondTrendForm> FHQTrendForm;
    TMbToolItem FToolItem;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::analytics::ui

// The bond analytics' pages join the bond page manager: 3806, the
// convertible bonds. Called once at start-up (app/StartupList.cpp).
void registerStartupBondAnalytics();
