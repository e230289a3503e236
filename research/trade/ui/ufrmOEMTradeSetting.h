#pragma once

#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "research/trade/uZrTAUserAssociate.h"
#include "research/trade/ui/uZrTradeFormBase.h"

class QLabel;
class QScrollArea;

// The broker trading settings window ("交易程序管理") of a build for a few
// brokers: one row per application the broker list offers, a bar with the
// broker's and application's names and a button that installs, waits
// while downloading, or removes. It lives on the main thread (checked in
// every handler).
namespace research::trade::ui {

enum TButtonStatus { TBSNone, TBSInstall, TBSCancel, TBSDelete };

// A row's bar: the usual bar, the broker icon and the caption on it.
class TZrOEMProgressBar : public QProgressBar {
public:
    explicit TZrOEMProgressBar(QWidget* AParent) : QProgressBar(AParent) {}
    std::string Caption;
    void SetImagePath(const std::string& AValue);
    const std::string& ImagePath() const { return FImagePath; }
    bool HasImage() const { return !FImage.isNull(); }

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    std::string FImagePath;
    QPixmap FImage;
};

struct TZrOEMItemPanel {
    TZrOEMProgressBar* ProgressBar = nullptr;
    QPushButton* Button = nullptr;
    TZrTATradeItem* TradeItem = nullptr;
    TZrAssociateItemPtr AssociatorItem;
    std::int32_t AppID = 0;
    TButtonStatus Status = TBSNone;
};

class TfrmOEMSetting : public TZrTradeFormBase {
public:
    explicit TfrmOEMSetting(QWidget* AOwner = nullptr);

    void ShowTradeItemSettings() override;
    void btnExampleClick(TZrOEMItemPanel* ARow);

    TZrOEMItemPanel* FindRow(const TZrTATradeItem* ATradeItem, std::int32_t AAppID) const;
    int RowCount() const { return static_cast<int>(FRows.size()); }
    TZrOEMItemPanel* Row(int AIndex) const { return FRows[static_cast<std::size_t>(AIndex)].get(); }

protected:
    void ItemMessage(int AMessage, const TZrAssociateItemPtr& AItem, std::int32_t ALParam) override;
    void OtherTerminal(TZrTATradeItem* ATradeItem, std::int32_t AAppID, bool ARemoval) override;
    void CancelRunningDownloads() override;

private:
    void AddRow(TZrTATradeItem* ATradeItem, std::int32_t AAppID, int APosition);
    void SetStatus(TZrOEMItemPanel& ARow, TButtonStatus AStatus);
    bool StartInstall(TZrOEMItemPanel& ARow);
    void AssociateRow(TZrTATradeItem* ATradeItem, std::int32_t AAppID);
    void RemoveRow(TZrTATradeItem* ATradeItem, std::int32_t AAppID, bool ASaved, bool ADeleteFiles);
    TZrOEMItemPanel* RowOf(const TZrUserAssociateItem* AItem) const;

    QScrollArea* scrlbxContainer;
    QWidget* container;
    QProgressBar* rzprgrsbrExample;
    QPushButton* btnExample;
    QLabel* lblSpan;
    std::vector<std::unique_ptr<TZrOEMItemPanel>> FRows;
};

}  // namespace research::trade::ui
