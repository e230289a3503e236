#pragma once

#include <QDialog>
#include <memory>

#include "core/contracts/ZrInterface.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TZrLogMgr;
class TZrPlayLogModel;

// The form that shows and changes the log manager's switches: one row per
// named log, a button for the master switch, and buttons to edit the
// configuration file by hand, reload it and close. Opened modally by the
// K-line chart on Ctrl+Alt+` and freed when it closes.
class TfrmPlayLog : public QDialog {
public:
    explicit TfrmPlayLog(QWidget* AOwner = nullptr, ZrPtr<TZrLogMgr> AManager = nullptr);
    ~TfrmPlayLog() override;

    void OpenClick();
    void ItemColumClick(QTreeWidgetItem* AItem, int AColumn);
    void vstItemColumnDblClick(QTreeWidgetItem* AItem, int AColumn);
    void Button2Click();
    void Button3Click();
    void Button4Click();

    QTreeWidget* vstItem = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    TZrPlayLogModel& Model() { return *model_; }

private:
    void ShowRows();
    std::unique_ptr<TZrPlayLogModel> model_;
};
