#pragma once

// The benchmark-rate page (command 3351 "基准利率速览"): the data service's
// web page of inter-bank offered rates, repo fixings and deposit and
// lending rates in the terminal's embedded browser. A "!KLINE" link of the
// page opens that security's K-line. Main thread only.

#include <vector>
#include "platform/thread/ThreadAffinity.h"

#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "core/contracts/IPage.h"
#include "core/contracts/IPagr.h"

namespace bond::quotes::ui {

class TfrmMIBGlobalMainPage : public base::ui::TfrmB1GlobalBasePage {
public:
    explicit TfrmMIBGlobalMainPage(QWidget* AParent = nullptr);
    ~TfrmMIBGlobalMainPage() override;

    std::int32_t GetToolButtonCount() override { return 1; }
    PMbToolItem GetToolButton(std::int32_t AIndex) override;

    // Makes the browser page in the panel and goes to the rates (each show).
    void ShowRatePage();
    // The before-navigate rule of the page's links; true: cancelled.
    bool BeforeNavigate(const std::string& AURL);
    IZrPagrPage* PagrPage() const { return FPagrPage.get(); }
    QWidget* BrowserPanel() const { return pnlBrowser; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void ReleasePage();

    QWidget* pnlBrowser;
    std::string FUserId;
    ZrPtr<IZrPagrPage> FPagrPage;
    std::vector<TMbToolItem> FToolItems;
    platform::ThreadAffinity FPageThread;
};

}  // namespace bond::quotes::ui
