#pragma once

// TfrmQMABondDetailInfo: "债券详细信息", one bond's data of a day and its
// top bid and offer quotes, in three grids laid out by the bond service.
// The bond-data answer fills the labelled grid (values beside the labels);
// one top-quote answer fills both quote grids. Its workers run on the quote
// depth's manager and are told to exit when the dialog goes, so a late
// answer is dropped. Main thread only (checked).

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "bond/analytics/ui/uZrCBAEnv.h"
#include "core/contracts/ZrTypes.h"
#include "platform/thread/ThreadAffinity.h"

namespace screener::broker {
class TPelmoResponse;
}
namespace bond::base::ui {
class TZrB1GridView;
}

namespace bond::analytics::ui {

class TfrmQMABondDetailInfo : public QDialog {
public:
    TfrmQMABondDetailInfo(TCBAEnv AEnv, QWidget* AParent);
    ~TfrmQMABondDetailInfo() override;

    // The bond and the day ("yyyyMMdd") shown; both queries go out (after
    // the layouts they need).
    void SetZelmCodeAndDate(const std::string& AZelmCode, const std::string& AChar8Date);
    const std::string& ZelmCode() const { return FZelmCode; }

    // The decoders of the two answers.
    void ShowBondInfo(const TStringList& AColumnNames, screener::broker::TPelmoResponse& AResponse);
    void ShowTopQuotes(const TStringList& AColumnNames, screener::broker::TPelmoResponse& AResponse);

    QWidget *pnlBondInfo, *pnlMiddle, *pnlBottom;
    base::ui::TZrB1GridView *FBondInfoGrid, *FBestBuyGrid, *FBestSellGrid;

private:
    using TDecoder = void (TfrmQMABondDetailInfo::*)(const TStringList&, screener::broker::TPelmoResponse&);
    void LoadConfig(base::ui::TZrB1GridView& AGrid, std::function<void()> AThen);
    // A running query of the grid takes the new command; else a new one.
    void Query(base::ui::TZrB1GridView& AGrid, TDecoder ADecoder);
    void QueryBondInfo();
    void QueryTopQuotes();

    TCBAEnv FEnv;
    std::string FZelmCode, FChar8Date;
    std::weak_ptr<const void> FManagerAlive;
    std::shared_ptr<const int> FAlive = std::make_shared<const int>(0);
    platform::ThreadAffinity FThread;
};

}  // namespace bond::analytics::ui
