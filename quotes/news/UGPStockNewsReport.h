#pragma once

// TGPStockNewsReport ("STOCKNEWS"): the news of the page's security over
// HTTP (packed XML) in a list of short name, title and time under an
// owner-drawn header; Enter or a double click opens a row's news in a
// browser page over the screen's work area. Main thread only; the graphics
// object base checks it (platform::ThreadAffinity).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "platform/gfx/Canvas.h"
#include "quotes/news/HttpNewsReaders.h"
#include "widgets/http/UHttpHQBaseWidget.h"

namespace core {
class IURLItem;
}

namespace widgets {
class TGPReportControl;
class TGPVertScrollBar;
struct tagGridColumn;
}  // namespace widgets

namespace quotes::news {

class TGPStockNewsReport : public ::widgets::THttpHQBaseWidget {
public:
    TGPStockNewsReport();
    ~TGPStockNewsReport() override;

    std::string_view ClassName() const override { return "TGPStockNewsReport"; }
    int GetWidgetType() const override { return 10056; }
    bool HadLoadedData() const override;

    void OnInitialize() override;
    void OnSizeChange() override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    void OnChangeCode() override;
    bool OnRequest(std::string& strHost, std::int32_t& nPort, std::string& strUrl, std::string& strPost,
                   std::int32_t& nTimeOut, void*& pUserData) override;
    void OnDownloadEnd(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool& bReleaseStream,
                       const std::string& osErrInfo, const std::string& ovContentInfo) override;

    virtual void AddNewsRow(const TGPStockNewsItem& AItem);
    virtual void DrawHeaderItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col);
    void RepositionReport();
    std::optional<std::string> OpenNews(int ARow);

    // For tests.
    ::widgets::TGPReportControl* Report() const { return FCtrlReport; }
    const TGPStockNewsList& Rows() const { return m_rows; }
    const std::string& Host() const { return FHost; }

private:
    std::string FHost;
    std::int32_t FPort = 0;
    std::int32_t FCurPos = -1;
    ZrPtr<core::IURLItem> FUrlItem;
    std::uint32_t FHeadColor = 0xD0D0D0;
    std::uint32_t FTextColor = 0x15BFFF;
    ::widgets::TGPReportControl* FCtrlReport = nullptr;
    ::widgets::TGPVertScrollBar* FSBRVert = nullptr;
    TGPStockNewsList m_rows;
};

}  // namespace quotes::news
