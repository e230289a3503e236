#pragma once

// TGPScrollNews ("SCROLLNEWS"): the news list of a quote page over HTTP, in
// one of six modes: the real-time news of the page's security (packed XML)
// or one of five channels (packed binary). Enter or a double click opens a
// row's news in a browser page whose "!PAGE(" links become quote commands
// when the page is of a trusted origin. Main thread only; the graphics object
// base checks it (platform::ThreadAffinity).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "quotedata/UFreePadIntf.h"
#include "quotes/news/NewsRecords.h"
#include "widgets/http/UHttpHQBaseWidget.h"

class IZrPagrPage;

namespace core {
class IURLItem;
}

namespace widgets {
class TGPReportControl;
class TGPVertScrollBar;
}  // namespace widgets

namespace quotes::news {

class TGPScrollNews : public ::widgets::THttpHQBaseWidget {
public:
    TGPScrollNews();
    ~TGPScrollNews() override;

    std::string_view ClassName() const override { return "TGPScrollNews"; }
    int GetWidgetType() const override { return 10018; }
    bool HadLoadedData() const override;

    void OnInitialize() override;
    void OnSizeChange() override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    void OnChangeCode() override;
    bool OnRequest(std::string& strHost, std::int32_t& nPort, std::string& strUrl, std::string& strPost,
                   std::int32_t& nTimeOut, void*& pUserData) override;
    void OnDownloadEnd(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool& bReleaseStream,
                       const std::string& osErrInfo, const std::string& ovContentInfo) override;

    virtual void AddNewsRow(const TGPScrollNewsItem& AItem);
    void RepositionReport();
    // Opens the row's news; the address it opened, if any.
    std::optional<std::string> OpenNews(int ARow);
    // A navigation in one of the widget's news pages.
    void OnBeforeUserNavigate(IZrPagrPage* APage, std::string& AURL, std::string& AModule, std::string& ACode,
                              std::string& AHeaders, bool& ACancel, bool& ANeedSession);

    // Published properties.
    bool ShowHead() const { return FShowHead; }
    void SetShowHead(bool v) { FShowHead = v; }
    bool DefRealNews() const { return FDefRealNews; }
    void SetDefRealNews(bool v);
    bool TodayImportant() const { return FTodayImportant; }
    void SetTodayImportant(bool v);
    bool RealNews() const { return FRealNews; }
    void SetRealNews(bool v);
    bool HKNews() const { return FHKNews; }
    void SetHKNews(bool v);
    bool TWNews() const { return FTWNews; }
    void SetTWNews(bool v);
    bool GlobalNews() const { return FGlobalNews; }
    void SetGlobalNews(bool v);
    bool ShareCalendar() const { return FShareCalendar; }
    void SetShareCalendar(bool v);
    bool NewShares() const { return FNewShares; }
    void SetNewShares(bool v);
    bool MoreNews() const { return FMoreNews; }
    void SetMoreNews(bool v);
    std::int32_t FontHeight() const { return FFontHeight; }
    void SetFontHeight(std::int32_t v) { FFontHeight = v; }

    // For tests.
    ::widgets::TGPReportControl* Report() const { return m_ctlReport; }
    const TGPScrollNewsList& Rows() const { return m_rows; }
    int AnswerCount() const { return m_answers; }
    bool IsChannelMode() const;
    const std::string& Host() const { return m_Host; }
    std::int32_t Port() const { return m_Port; }

private:
    void ClearModes();
    void SelectUrlItem(const char* AItem, const char* AAlias);
    void SelectChannel(bool& AFlag, bool AValue, bool ASelect, const char* AItem);
    void Fire();
    void RunCommand(std::uint32_t ACommand);
    std::uint32_t SchemeColor(const char* AKey) const;

    bool FShowHead = false;
    bool FTodayImportant = false, FRealNews = false, FShareCalendar = false, FNewShares = false, FMoreNews = false,
         FDefRealNews = false, FHKNews = false, FTWNews = false, FGlobalNews = false;
    bool FIsNeedFire = false;
    std::int32_t FFontHeight = 13;
    std::string m_Host;
    std::int32_t m_Port = 0;
    ::widgets::TGPReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    std::int32_t m_curPos = -1;
    ZrPtr<core::IURLItem> AIUrlItem;
    quotedata::CodeData m_lastCode{};
    TGPScrollNewsList m_rows;
    int m_answers = 0;
};

}  // namespace quotes::news
