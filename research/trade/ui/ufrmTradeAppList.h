#pragma once

#include <QPushButton>
#include <QWidget>

#include <vector>

#include "platform/thread/ThreadAffinity.h"
#include "research/trade/uZrTAUserAssociate.h"

class QLabel;
class QScrollArea;

// The application list ("交易登录"): one button per installed application,
// the most used first; a click starts it. It lives on the main thread
// (checked in its handlers).
namespace research::trade::ui {

class TZrTradeButton : public QPushButton {
public:
    explicit TZrTradeButton(QWidget* AParent) : QPushButton(AParent) {}
    QPixmap Image;
    TZrAssociateItemPtr AssociaterItem;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
};

class TfrmTradeAppList : public QWidget {
public:
    explicit TfrmTradeAppList(QWidget* AOwner = nullptr);

    TZrTAUserAssociate* UserAssociate() const { return FUserAssociate; }
    void SetUserAssociate(TZrTAUserAssociate* AValue) { FUserAssociate = AValue; }
    // The list changed: shown buttons follow the associations.
    void Refresh();
    void btnExamplyClick(TZrTradeButton* AButton);
    void btnTradeSettingClick();
    // The visible buttons, top to bottom.
    std::vector<TZrTradeButton*> Buttons() const;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    QLabel* Label1;
    QScrollArea* scrlbxTradeItemList;
    QWidget* list;
    QPushButton* btnExamply;
    QPushButton* btnTradeSetting;
    QPushButton* btnExit;
    TZrTAUserAssociate* FUserAssociate = nullptr;
    std::vector<TZrTradeButton*> FButtons;
    platform::ThreadAffinity FThread;
};

}  // namespace research::trade::ui
