#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Geometry.h"
#include "quotes/news/NewsRecords.h"

// The one-line news ticker's pure steps: the items it cycles through, the
// animation that brings the next one in (slide, fade, long-title scroll)
// with the two timers' intervals as plain numbers, the JSON answer of the
// HTTP news service and the address a click opens.
namespace quotes::news {

enum class TScrollDirection : std::uint8_t { SdLeft, SdRight, SdUp, SdDown, SdWeak, SdStrong };

inline constexpr std::size_t kTickerPushItems = 10;
inline constexpr std::size_t kTickerHttpItems = 37;

// The items to show, in arrival order, and where the cycle stands.
class TNewsTickerItems {
public:
    // Skips an item without title or address; drops the first past ABound.
    void Add(const TGPScrollNewsItem& AItem, std::size_t ABound);
    // The first item not shown yet (marked shown), else the next of the
    // shown ones in turn; nullopt when there is none.
    std::optional<TGPScrollNewsItem> PickNextNews();
    std::optional<TGPScrollNewsItem> SelectNextNews();
    std::optional<TGPScrollNewsItem> SelectPrevNews();
    const TGPScrollNewsList& List() const { return m_newsList; }

private:
    TGPScrollNewsList m_newsList;
    std::int32_t m_newsNumHistory = 0;
    std::int32_t m_newsNumNow = 0;
};

// The animation. A timer interval of 0 means the timer is stopped; the
// widget runs its two timers at the intervals it reads here after each call.
class TNewsTickerAnimation {
public:
    // ATarget: the text colour (HQC_VOLUMEVALUE); AWelcome: the first title.
    TNewsTickerAnimation(std::uint32_t ATarget, TGPScrollNewsItem AWelcome);

    // Setting SdUp or SdWeak also sets what the buttons do.
    void SetScrollDirection(TScrollDirection v);
    TScrollDirection ScrollDirection() const { return FScrollDirection; }

    // The message area (client rectangle less the margins) at the first show.
    void FirstShow(const gfx::Rect& AArea);
    void Resize(const gfx::Rect& AArea);
    void OnChangeNewsTimer(TNewsTickerItems& AItems);
    void OnScrollTimer();
    // After a paint: the current title's width when it was not measured yet.
    void Measured(const std::function<int(const std::string&)>& AMeasure);
    // The buttons: "▼" moves on, "▲" back.
    void OnBtnDownClick(TNewsTickerItems& AItems);
    void OnBtnUpClick(TNewsTickerItems& AItems);

    int ChangeTimerMs() const { return FChangeTimerMs; }
    int ScrollTimerMs() const { return FScrollTimerMs; }
    TScrollDirection Current() const { return m_scrollDirection; }
    std::uint32_t Color() const { return m_newsColor; }
    const gfx::Rect& NewsRect() const { return m_newsRect; }
    const gfx::Rect& NextRect() const { return m_newsNextRect; }
    const gfx::Rect& Area() const { return m_msgControlRect; }
    const TGPScrollNewsItem& Active() const { return m_newsActivate; }
    const TGPScrollNewsItem& Next() const { return m_newsNextShow; }
    int MeasuredWidth() const { return m_msgWidth; }

private:
    void PrepareNextRect();
    void RestRects();
    void StartChange(int AChangeMs);
    void Button(const std::optional<TGPScrollNewsItem>& ANext, TScrollDirection ADirection);
    void FadeInStep();
    void FadeOutStep();
    void ScrollLeftStep();
    void SlideUpStep();
    void SlideDownStep();

    std::uint32_t FTarget;
    TScrollDirection FScrollDirection = TScrollDirection::SdLeft;
    TScrollDirection m_scrollDirection = TScrollDirection::SdLeft;
    TScrollDirection m_sdClickUpBtn = TScrollDirection::SdDown;
    TScrollDirection m_sdClickDownBtn = TScrollDirection::SdUp;
    int FChangeTimerMs = 0;
    int FScrollTimerMs = 0;
    int m_turnNextNewSpeed = 60;
    std::uint32_t m_newsColor;
    gfx::Rect m_msgControlRect, m_newsRect, m_newsNextRect;
    int m_msgWidth = 0;  // 0: not measured yet
    TGPScrollNewsItem m_newsActivate, m_newsNextShow;
};

// The items of the HTTP news answer: element 0 of the top-level value holds
// "TotalCount" and "NewsList"; another shape gives none.
TGPScrollNewsList ParseHttpNews(std::string_view AJson);

// The welcome title: "欢迎使用Zelm资讯", or for a "Plovan" user "欢迎使用" and
// the application title (the same fixed text when there is none).
std::string TickerWelcomeTitle(const std::string& ARole, const std::optional<std::string>& AApplicationTitle);

// The address a click opens: nothing for a text shorter than 2 characters or
// no web address; a "Plovan" user gets "&usertype=" and the login type; the
// first "%oem_pellornews%" (case ignored) becomes AOemServer when it is set.
std::optional<std::string> TickerPageAddress(const std::string& AUrl, const std::string& ARole,
                                             const std::string& ALoginUserType, const std::string& AOemServer);

}  // namespace quotes::news
