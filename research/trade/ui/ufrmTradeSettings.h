#pragma once

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "research/trade/uZrTAUserAssociate.h"
#include "research/trade/ui/uZrTradeFormBase.h"

class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolButton;

// The trading settings window ("交易程序管理"): the brokers of the
// catalogue as bitmap buttons on two pages with the advertisement of the
// own terminals, and a strip of panels, one per installed or installing
// application. The download threads and the user's other terminals reach
// it through its base.
namespace research::trade::ui {

class TZrBmpButton;

class TAssociatedItemPanel : public QFrame {
public:
    explicit TAssociatedItemPanel(QWidget* AParent) : QFrame(AParent) {}
    QToolButton* CancelAssociated = nullptr;
    QToolButton* CancelDownload = nullptr;
    QLabel* Icon = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* BrokerLable = nullptr;
    QLabel* AppName = nullptr;
    TZrTATradeItem* TradeItem = nullptr;
    TZrAssociateItemPtr AssociatorItem;
};

class TfrmTradeSettings : public TZrTradeFormBase {
public:
    explicit TfrmTradeSettings(QWidget* AOwner = nullptr);
    ~TfrmTradeSettings() override;

    void ShowTradeItemSettings() override;

    void InstallApp(TZrTATradeItem* ATradeItem, std::int32_t AAppID);
    void AssociateApp(TZrTATradeItem* ATradeItem, std::int32_t AAppID);
    void UninstallItem(const TZrAssociateItemPtr& AItem);
    void btnDeleteTraderItemClick();
    void BrokerButtonClick(TZrBmpButton* AButton);
    void imgStockZelmClick();
    void imgFutureZelmClick();
    void btnExitClick();

    // What the window shows and holds, for the end-to-end text dump and tests.
    TAssociatedItemPanel* PanelOf(const TZrUserAssociateItem* AItem) const;
    std::vector<TAssociatedItemPanel*> Panels() const;
    std::vector<TZrBmpButton*> BrokerButtons(bool AFutures) const;
    QLabel* CatalogLabel(bool AFutures, int AIndex) const;
    QMenu* AppsMenu() const { return FAppsMenu; }
    QLabel* StockTerminalLabel() const { return lblstockZelm; }
    QLabel* StockTerminalPicture() const { return imgStockZelm; }

    // How the window opens a broker's web site (tests record it).
    static std::function<void(const std::string&)>& OpenWebSite();

protected:
    void ItemMessage(int AMessage, const TZrAssociateItemPtr& AItem, std::int32_t ALParam) override;
    void OtherTerminal(TZrTATradeItem* ATradeItem, std::int32_t AAppID, bool ARemoval) override;
    void CancelRunningDownloads() override;
    bool DownloadsNeedTheWindow() const override;
    // A left press on an advertisement (its panel, picture or texts)
    // installs that own terminal.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void BuildBrokerButtons(const std::vector<TZrTACatalog>& AList, QWidget* ABox, bool AFutures);
    TAssociatedItemPanel* AddItemPanel(const TZrAssociateItemPtr& AItem, bool ADownloading);
    void ArrangePanels();
    void CancelAssociateClick(TAssociatedItemPanel* APanel);
    void CancelDownloadClick(TAssociatedItemPanel* APanel);
    void RemoveOnNotice(TZrTATradeItem* ATradeItem, std::int32_t AAppID);
    void ApplyAdvertisements();
    void ScrollInstalledToBottom();

    QWidget* rzpnlExit;
    QLabel* lbl3;
    QPushButton* btnExit;
    QTabWidget* rzpgcntrl1;
    QWidget* rztbshtTabSheet1;
    QWidget* rztbshtTabSheet2;
    QFrame* pnlStockTarskAd;
    QLabel* imgStockZelm;
    QLabel* lbl2;
    QLabel* lblstockZelm;
    QWidget* rzpnl2;
    QScrollArea* scrlbxStock;
    QFrame* pnlFutureTarskAd;
    QLabel* imgFutureZelm;
    QLabel* lblFutureZelm;
    QLabel* lbl1;
    QWidget* rzpnl3;
    QScrollArea* scrlbxFuture;
    TZrBmpButton* btnDeleteTraderItem;
    QGroupBox* rzgrpbx1;
    QScrollArea* scrlbxInstalled;
    QWidget* installedBox;
    QLabel* lblCoordinate;

    QMenu* FAppsMenu;
    bool FDisplayCancelAssociateButton = true;
    bool FAllowBackgroundDownload;
    // Icon file name -> the pictures still waiting for it.
    std::multimap<std::string, QPointer<QLabel>> FPendingDisplayImageList;
    std::map<const TZrUserAssociateItem*, QPointer<TAssociatedItemPanel>> FPanels;
    std::vector<QPointer<TZrBmpButton>> FStockButtons, FFutureButtons;
    std::vector<QPointer<QLabel>> FStockLabels, FFutureLabels;
};

}  // namespace research::trade::ui
