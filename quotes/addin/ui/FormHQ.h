#pragma once

// TFormHQ: the quotes page, the one child page of the master page that holds
// the quote frame "FP0001" in which every quote view is laid out. It is in
// the cache under "TFormHQ" while it lives; a security code reaches it on
// the command road and goes to its frame. Its published properties and
// methods run module actions for tool buttons and quote scripts that write
// them by name. Main thread only.
//
// TFrmChangeMarket lists the markets and opens the quotes page on a sample
// code of the one chosen.

#include <QWidget>

#include <cstdint>
#include <string>

#include "core/rtti/PublishedClass.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotes/addin/HQAddinHost.h"
#include "widgets/pages/ufrmChildPageBase.h"

class QListWidget;
class QListWidgetItem;

namespace pad {
class TCompositeWidgetsMgr;
}
namespace widgets {
class TFrameWindow;
class TGraphicsFrameFactory;
}  // namespace widgets

namespace quotes::addin::ui {

class TFormHQ : public ::widgets::TfrmChildPageBase, public IHQFormPage, public core::rtti::TPublished {
public:
    // The page of the context, its frame made by the pad manager's factory;
    // it registers itself (and the factory) in the cache.
    TFormHQ(IZrContext* AContext, pad::TCompositeWidgetsMgr* AMgr, QWidget* parent = nullptr);
    // Leaves the cache and frees its frame through the factory.
    ~TFormHQ() override;

    std::string_view ClassName() const override { return "TFormHQ"; }
    // Registers the page's published properties and methods once.
    static void RegisterPublishedClass();

    // IZrUnknown: the page is owned by its command, never by a count.
    std::int32_t AddRef() override { return -1; }
    std::int32_t Release() override { return -1; }

    // IZrChildPage
    bool DoSecurityCommand(const std::string& AZelmCode) override;
    bool DoSectorCommand(const std::string& ASectorName) override;
    // 8 (Backspace) and 27 (Escape); false for any other id.
    bool DoCommand(std::uint32_t ACommandID) override;
    void PageEnter() override;
    void PageLeave() override;
    ZrHandle GetPageHandle() override { return TZrQtChildPage::GetPageHandle(); }

    // IQuotesForm / IHQFormPage
    ::widgets::IHQCommandFrame* GetFrame() override;
    ZrHandle GetFormHandle() override { return GetPageHandle(); }
    void RestoreLayout() override;
    ::widgets::TGraphicsFrameEx* GetFrameEx() override { return m_frame; }
    void RepositionFrame() override;
    bool IsPageVisible() override { return isVisible(); }
    void FocusPage() override;
    void BecomeActiveHQForm() override;

    // The published methods.
    void SetAddinZelmCode();
    double ShowMsg(const std::string& AMsg, std::int32_t AID);
    // Adds one plain widget, "Test", filling the frame.
    void LoadTestLayOut();
    void LoadABStockLayOut() {}

    // The published properties' actions (Booleans run whatever is written).
    void NewsCommand(std::uint32_t AID);
    void SectorNewsCommand(std::uint32_t AID);
    void PlainCommand(std::uint32_t AID);
    void ShowRating(bool ATargetPrice);
    void OpenF11Rule();
    void ShowTavroStatus();
    void OpenResearch();
    void ShowDisclaimer();
    void SetStockListBySector(const std::string& AValue);
    void ShowSectorTree();
    void SetAddToUserSector(const std::string& AValue);
    bool IsUserSector() const;
    void SetDelFromUserSector(const std::string& AValue);
    void SetHQTechAnalyze(const std::string& AValue);
    void ShowStockInfo();
    void ShowTradeList();
    void OpenF11Web(bool AForReport);
    void SetLoadLayoutMonitor(std::int32_t AValue);

    std::string FStockListBySector;
    std::string FAddToUserSector;
    std::string FDelFromUserSector;
    std::string FHQTechAnalyze;
    std::string FDefaultStyle = "ZelmDefault";

    ::widgets::TFrameWindow* FrameWindow() const { return m_window; }
    // What ShowMsg and the disclaimer show; tests record instead.
    std::function<void(const std::string& AText, const std::string& ACaption)> MessageBoxHook;

protected:
    ZrPtr<IZrContext> PageContext() override { return FContext; }
    void DoUserMessage() override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Offers a key to the frame's visible objects in order; true when one took it.
    bool OfferKey(std::uint16_t AKey);
    // Clears the current page without recording it in the page history.
    void ClearCurrentPage();
    void FreeFrame();
    void LeaveCache();
    std::string CurrentPageCode() const;
    ::widgets::TGraphicsFrameFactory* Factory() const;

    ZrPtr<IZrContext> FContext;
    pad::TCompositeWidgetsMgr* FMgr;
    ::widgets::TGraphicsFrameEx* m_frame = nullptr;
    ::widgets::TFrameWindow* m_window = nullptr;
    platform::ThreadAffinity FThread;
};

// The markets and their sample codes, in list order.
struct TMarketSample {
    const char* Caption;
    const char* Code;
    const char* View;
};
const std::vector<TMarketSample>& MarketSamples();

class TFrmChangeMarket : public QWidget {
public:
    explicit TFrmChangeMarket(IZrContext* AContext, QWidget* parent = nullptr);
    QListWidget* lvMarketList = nullptr;
    // Opens the quotes page on the code in the view.
    void ChangeMarketCode(const std::string& ACode, const std::string& AView);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void lvMarketListSelectItem(QListWidgetItem* AItem);
    ZrPtr<IZrContext> FContext;
};

}  // namespace quotes::addin::ui
