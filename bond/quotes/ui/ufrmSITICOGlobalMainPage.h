#pragma once

// The second broker's cash-bond quotes (command 3003 "SITICO"): one
// configured grid of the broker's bid and offer per bond, filtered on the
// server by bond type, coupon, remaining term and a code, refreshed every
// 60 seconds while the page is active and on every filter change. The first
// row of each answer is the table's caption; the bond the user focused
// stays focused across refreshes. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "bond/base/ui/ufrmB1BaseFrame.h"
#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "bond/quotes/ui/ufrmBQBaseWorkForm.h"
#include "core/contracts/IPage.h"

class QComboBox;
class QLineEdit;
class QTimer;

namespace bond::base::ui {
class TZrB1GridMenu;
class TZrB1GridView;
}  // namespace bond::base::ui

namespace bond::quotes::ui {

class TfrmSITICOMainFrame : public base::ui::TfrmB1BaseFrame {
public:
    // AEnv's threads are the broker module's.
    TfrmSITICOMainFrame(TBQFormEnv AEnv, QWidget* AParent);
    // Asks the grid's report with the filters (once its layout is in).
    void Query();
    // The answer is in: its first row the caption, the user's bond again.
    void ShowSITICOData();
    base::ui::TZrB1GridView* Grid() const { return FGrid; }
    const std::string& SelectZelmCode() const { return FSelectZelmCode; }

    QComboBox* cbBondKind;
    QComboBox* cbInterestType;
    QComboBox* cbMatury;
    QLineEdit* edtBondCode;
    QLineEdit* RzEdit2;
    QLineEdit* RzEdit3;
    QTimer* tmrMain;
    // The grid's menu: export, and the two mini calculators on the row's bond.
    base::ui::TZrB1GridMenu* pmMain;

private:
    void AttachCodeChanged();
    TBQFormEnv FEnv;
    base::ui::TZrB1GridView* FGrid;
    std::string FSelectZelmCode;
    platform::ThreadAffinity FFrameThread;
};

class TfrmSITICOGlobalMainPage : public base::ui::TfrmB1GlobalBasePage {
public:
    TfrmSITICOGlobalMainPage(QWidget* AParent, TBQFormEnv AEnv);
    std::int32_t GetToolButtonCount() override { return std::int32_t(FToolItems.size()); }
    PMbToolItem GetToolButton(std::int32_t AIndex) override;
    void PageEnter() override;
    void PageLeave() override;
    TfrmSITICOMainFrame* MainFrame() const { return FMainFrame; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TfrmSITICOMainFrame* FMainFrame;
    std::vector<TMbToolItem> FToolItems;
};

}  // namespace bond::quotes::ui
