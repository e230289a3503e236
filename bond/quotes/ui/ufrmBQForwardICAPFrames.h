#pragma once

// The bond forwards (3007): today's forward trades by tenor, refreshed every
// minute in trading hours on their tab, and a history of a date range. The
// broker's cash-bond quotes (3005): each bond's buy and sell side from the
// inter-bank broker, four filters, a refresh every ten seconds at any hour
// while the page is active, and the broker desk's contacts. Main thread
// only.

#include <array>

#include "bond/quotes/ui/ufrmBQBaseFrame.h"
#include "bond/quotes/ui/ufrmBQGlobalBasePage.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace bond::quotes::ui {

class TfrmBQForwardMainFrame : public TfrmBQBaseFrame {
public:
    TfrmBQForwardMainFrame(TBQFormEnv AEnv, QWidget* AParent);
    void RzPageControl1Change() override;
    void SetDblClick(TDblClick AValue) override;
    void Query();
    void QueryHis();

    QTabWidget* RzPageControl1;
    QComboBox* cbCode;
    QComboBox* cbForwardType;
    QComboBox* cbHisCode;
    QComboBox* cbHisForwardType;
    QDateEdit* dtpFrom;
    QDateEdit* dtpTo;
    QToolButton* tbQuery;
    QToolButton* tbExportExcel;
    QTimer* tmToday;
    TZrBQGridView* FGrid;
    TZrBQGridView* FHisGrid;
};

class TfrmBQICAPMainFrame : public TfrmBQBaseFrame {
public:
    TfrmBQICAPMainFrame(TBQFormEnv AEnv, QWidget* AParent);
    void Query();
    // The broker's own page in a browser page of the terminal.
    void lbl3Click();

    QComboBox* cbBondKind;
    QComboBox* cbInterestType;
    QComboBox* cbMatury;
    QLineEdit* edtBondCode;
    QTimer* tmMain;
    TZrBQGridView* FGrid;
    std::array<QLineEdit*, 4> Contacts{};
};

class TfrmBQForwardGlobalMainPage : public TfrmBQGlobalBasePage {
public:
    TfrmBQForwardGlobalMainPage(QWidget* AParent, TBQFormEnv AEnv);
    void PageEnter() override;
    void PageLeave() override;
    TfrmBQForwardMainFrame* Frame() const { return FForwardFrame; }

private:
    TfrmBQForwardMainFrame* FForwardFrame;
};

class TfrmICAPGlobalMainPage : public TfrmBQGlobalBasePage {
public:
    TfrmICAPGlobalMainPage(QWidget* AParent, TBQFormEnv AEnv);
    void PageEnter() override;
    void PageLeave() override;
    TfrmBQICAPMainFrame* Frame() const { return FICAPFrame; }

private:
    TfrmBQICAPMainFrame* FICAPFrame;
};

}  // namespace bond::quotes::ui
