#pragma once

// The column chooser "更多指标": which columns of the server's layout a
// grid shows, and in which order, edited in the user's BQGrid.xml; the
// first band (the bond's own columns) stays as it is. Only "确定" writes
// the file; "恢复默认" downloads the server's layouts again on a worker
// (the dialog closes with OK when they came). Bands and
// columns are known by their Chinese captions. Main thread only.

#include <QDialog>
#include <memory>
#include <string>
#include "platform/thread/ThreadAffinity.h"

#include <pugixml.hpp>

#include "bond/quotes/ui/ufrmBQBaseWorkForm.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace bond::quotes::ui {

class TfrmBQBestQuoteFormFunctions : public QDialog {
public:
    TfrmBQBestQuoteFormFunctions(QWidget* AParent, TBQFormEnv AEnv);

    static bool Execute(QWidget* AParent, const TBQFormEnv& AEnv, const std::string& AGridName);

    std::string GridName;
    void FillFunctions();
    void lbGroupsClick();
    void BtRightClick(bool AAll);
    void BtLeftClick();
    void BtLeftAllClick();
    void MoveColumn(int AStep);
    void RzButton1Click();
    void RzButton3Click();
    bool IsRestoring() const { return FRestoring; }
    void done(int AResult) override;

    QListWidget* lbGroups;
    QListWidget* lbFunctions;
    QTreeWidget* tvSelected;
    QLabel* lblTotalFunctions;
    QLabel* lblTotalSelected;
    QPushButton *BtRight, *BtRightAll, *BtLeft, *BtLeftAll, *btnUp, *btnDown, *RzButton1, *RzButton2, *RzButton3;

private:
    void UpdateCounts();
    pugi::xml_node Band(const std::string& ACaption) const;
    pugi::xml_node Column(const std::string& ABand, const std::string& ACaption) const;
    QTreeWidgetItem* BandNode(const std::string& ACaption) const;
    bool IsFirstBand(const QTreeWidgetItem* ABand) const;
    // "日期" of "最近成交" always stays.
    static bool IsKept(const QTreeWidgetItem* AColumn);
    void RestoreArrived();

    TBQFormEnv FEnv;
    platform::ThreadAffinity FThread;
    pugi::xml_document FDoc;
    pugi::xml_node FRoot;
    bool FRestoring = false;
    // Renewed when the dialog closes: what a worker hands over tests it first.
    std::shared_ptr<const int> FAlive = std::make_shared<const int>(0);
};

}  // namespace bond::quotes::ui
