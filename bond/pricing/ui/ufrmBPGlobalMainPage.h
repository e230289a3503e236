#pragma once

// Commands 3751 "固定利率债券定价", 3752 "浮动利率债券定价" and 3753
// "含权债券定价": one page each, started on its own kind. The main frame
// shows one sub frame at a time, one per kind, made on first use and kept;
// a bond typed (smart input) or picked (the bond selector) is priced by
// the kind its sectors give, the page switching kind and caption when
// needed. Main thread only.

#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bond/analytics/ui/uZrCBAEnv.h"
#include "bond/base/ui/ufrmB1BaseFrame.h"
#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "bond/pricing/uZrBPRules.h"
#include "core/contracts/IPage.h"

class QLineEdit;
class QTabWidget;

namespace bond::pricing::ui {

class TfrmBPSubFrame;

class TfrmBPMainFrame : public base::ui::TfrmB1BaseFrame {
public:
    using TEditEvent = std::function<void(QLineEdit& AEdit)>;

    TfrmBPMainFrame(analytics::ui::TCBAEnv AEnv, QWidget* AParent);
    ~TfrmBPMainFrame() override;

    void Init(int APageIndex);
    // The current kind (the hidden page control's index) and its sub frame.
    int ActiveIndex() const;
    void SetActiveIndex(int AIndex);
    void pgeMainChange();
    TfrmBPSubFrame* GetModule(const std::string& AModuleName) const;
    TfrmBPSubFrame* ActiveSub() const;
    const std::string& ActiveZelmCode() const { return FActiveZelmCode; }
    // Stores the code, then the kind switch (OnBPZelmCodeChanged).
    void SetActiveZelmCode(const std::string& AValue);
    // The current kind's sub frame prices the stored code.
    void SetSubZelmcode();
    void UpdateControlLanguage() override;

    // The caption of the form the frame sits in follows the kind.
    QPointer<QWidget> OwnerForm;
    std::function<void(QObject* ASender, const std::string& ACode)> OnBPZelmCodeChanged;
    TEditEvent OnZelmCodeBtnClick, OnZelmCode2BtnClick, OnSmartInputEnter, OnSmartInputLeave;

    QWidget* pnlMain;
    QTabWidget* pgeMain;

private:
    TfrmBPSubFrame* CreateModule(int AKind);

    analytics::ui::TCBAEnv FEnv;
    std::array<QPointer<TfrmBPSubFrame>, 3> FModules{};
    std::string FActiveZelmCode;
    platform::ThreadAffinity FThread;
};

class TfrmBPGlobalMainPage : public base::ui::TfrmB1GlobalBasePage {
public:
    TfrmBPGlobalMainPage(QWidget* AParent, analytics::ui::TCBAEnv AEnv, int APageIndex);
    ~TfrmBPGlobalMainPage() override;

    void PageEnter() override;
    std::int32_t GetToolButtonCount() override { return 3; }
    PMbToolItem GetToolButton(std::int32_t AIndex) override;

    TfrmBPMainFrame* MainFrame() const { return FMainFrame; }
    int PageIndex() const { return FBondPricePageIndex; }
    // The kind a bond's sectors give; nullopt when it cannot be priced.
    std::optional<TZrBPType> KindOf(const std::string& ACode) const;
    // The code written into AEdit (by smart input or the selector) goes to
    // its sub frame: the reference bond, or the bond priced by its kind.
    void CodeStep(QLineEdit* AEdit);
    // The bond selector for a code edit.
    void SelectBond(QLineEdit& AEdit);
    // The selector's chosen entries ("code[name]"), empty when cancelled;
    // the modal selection form unless a test answers.
    std::function<std::vector<std::string>(QWidget* AOwner)> SelectBonds;

    QWidget* pnlClient;

protected:
    void DoCodePicked() override;

private:
    void KindSwitch(const std::string& ACode);
    // A box; false when the page went while it was up.
    bool Message(const std::string& AText, bool AError);

    analytics::ui::TCBAEnv FEnv;
    int FBondPricePageIndex;
    TfrmBPMainFrame* FMainFrame;
    QPointer<QLineEdit> FZelmCodeEdit;
    std::array<TMbToolItem, 3> FToolItems;
    platform::ThreadAffinity FThread;
};

// The pricing pages' environment in the program: the add-in's context, the
// pricing module's workers and the quote depth's for the curve picker.
analytics::ui::TCBAEnv BPProgramEnv();

}  // namespace bond::pricing::ui

// The bond-pricing pages join the bond page manager: 3751 to 3753. Called
// once at start-up (app/StartupList.cpp).
void registerStartupBondPricing();
