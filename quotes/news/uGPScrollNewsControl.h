#pragma once

// TGPScrollNewsControl ("SCROLLNEWSCONTROL"): a one-line news ticker. Its
// items come from the push-news adapter (a news sector) or from the HTTP news
// service (NewsFromHttp); every few seconds the next title slides or fades
// in, a title too wide for the line scrolls left first, two arrow buttons
// step through the items, hovering pauses and a click opens the item's page.
// The animation itself is TNewsTickerAnimation; this class runs its two
// timers on the frame and paints. Main thread only; the graphics object base
// checks it (platform::ThreadAffinity).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "quotes/news/NewsTickerModel.h"
#include "widgets/http/UHttpHQBaseWidget.h"

namespace core {
class IURLItem;
}

namespace widgets {
class TGPButtonText;
}

namespace quotes::news {

class TGPScrollNewsControl : public ::widgets::THttpHQBaseWidget {
public:
    TGPScrollNewsControl();
    ~TGPScrollNewsControl() override;

    std::string_view ClassName() const override { return "TGPScrollNewsControl"; }

    void OnInitialize() override;
    void OnFirstShow() override;
    void OnSizeChange() override;
    bool OnRequest(std::string& strHost, std::int32_t& nPort, std::string& strUrl, std::string& strPost,
                   std::int32_t& nTimeOut, void*& pUserData) override;
    void OnDownloadEnd(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool& bReleaseStream,
                       const std::string& osErrInfo, const std::string& ovContentInfo) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    // The adapter's receiver.
    void OnPublishNews(const TGPScrollNewsList& ADataList, const std::string& ANewsSector);
    // Opens the page of an item's address; the address opened, if any.
    std::optional<std::string> GoUrl(const std::string& AUrl);
    void OnBtnDownClick();
    void OnBtnUpClick();

    // Published properties.
    bool ScrollEnabled() const { return FScrollEnabled; }
    void SetScrollEnabled(bool v) { FScrollEnabled = v; }
    std::int32_t ScrollDirectionValue() const { return static_cast<std::int32_t>(FScrollDirection); }
    void SetScrollDirectionValue(std::int32_t v);
    std::int32_t ScrollSpeed() const { return FScrollSpeed; }
    void SetScrollSpeed(std::int32_t v) { FScrollSpeed = v; }
    bool ShowHandCursor() const { return FShowHandCursor; }
    void SetShowHandCursor(bool v) { FShowHandCursor = v; }
    const std::string& NewsSector() const { return FNewsSector; }
    void SetNewsSector(const std::string& v) { FNewsSector = v; }
    bool NewsFromHttp() const { return FNewsFromHttp; }
    void SetNewsFromHttp(bool v) { FNewsFromHttp = v; }
    std::int32_t WidgetID() const { return FWidgetID; }
    const std::string& NewsAlign() const { return FNewsAlign; }
    void SetNewsAlign(const std::string& v);

    // For tests.
    const TNewsTickerItems& Items() const { return m_items; }
    const TNewsTickerAnimation& Animation() const { return *m_anim; }
    const std::string& Host() const { return FHost; }
    std::int32_t Port() const { return FPort; }
    std::uint32_t ChangeTimerID() const { return FChangeTimer; }
    std::uint32_t ScrollTimerID() const { return FScrollTimer; }

private:
    gfx::Rect MessageArea() const;
    void PlaceButtons();
    // Runs the two frame timers at the intervals the animation asks for.
    void SyncTimers();
    void Pause();
    void Resume();

    bool FScrollEnabled = true;
    TScrollDirection FScrollDirection = TScrollDirection::SdLeft;
    std::int32_t FScrollSpeed = 0;
    bool FShowHandCursor = false;
    std::string FNewsSector;
    bool FNewsFromHttp = false;
    std::string FHost;
    std::int32_t FPort = 80;
    std::int32_t FWidgetID = 0;
    std::string FNewsAlign;
    std::uint32_t FChangeTimer = 0, FScrollTimer = 0;
    int FChangeMs = 0, FScrollMs = 0;  // what runs now
    ::widgets::TGPButtonText* FBtnDown = nullptr;
    ::widgets::TGPButtonText* FBtnUp = nullptr;
    bool FBtnVisble = true;
    bool FShown = false;
    bool m_isSelfCursor = false;
    bool m_paused = false;
    std::uint32_t m_newsFormat = 0;  // 0 left, 1 centred
    std::string m_kingSerAdr;
    TNewsTickerItems m_items;
    std::unique_ptr<TNewsTickerAnimation> m_anim;
    ZrPtr<IZrNimraNewsDataManage> FAdapter;
    ZrPtr<core::IURLItem> m_IUrlItem;  // "ScrollNews": the HTTP request's body
};

}  // namespace quotes::news
