/*
 * Cycles the ticker's items and animates the change of titles, keeping timer intervals as plain
 * numbers. OnChangeNewsTimer or a button click takes an item from TNewsTickerItems as the next
 * title, stops the change interval and starts the scroll interval. OnScrollTimer then makes one
 * step per tick, chosen by the running direction, until a step ends the move and starts the change
 * interval again. A title width of 0 makes Measured, called after a paint, measure the active
 * title and start a left scroll if it is too wide. The free functions turn the HTTP answer into
 * items and build the welcome title and the address to open.
 */
#include "quotes/news/NewsTickerModel.h"

#include <nlohmann/json.hpp>

#include "platform/text/Text.h"
#include "quotes/news/NimraScrollNewsModel.h"

namespace quotes::news {

// --- items ------------------------------------------------------------------------

void TNewsTickerItems::Add(const TGPScrollNewsItem& AItem, std::size_t ABound) {
    if (AItem.Title.empty() || AItem.URL.empty() || ABound == 0)
        return;
    // Room is made before the item is added: with ABound 10, a list of 10 loses its first item and
    // ends at 10 again. At most one item goes per call.
    if (m_newsList.size() > ABound - 1)
        m_newsList.erase(m_newsList.begin());
    m_newsList.push_back(AItem);
}

std::optional<TGPScrollNewsItem> TNewsTickerItems::PickNextNews() {
    if (m_newsList.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < m_newsList.size(); ++i)
        if (!m_newsList[i].Browsed) {
            m_newsList[i].Browsed = true;
            m_newsNumNow = static_cast<std::int32_t>(i);
            return m_newsList[i];
        }
    const auto count = static_cast<std::int32_t>(m_newsList.size());
    // Reached only when every item is marked shown. The index advances before it is used, so three
    // items come as 0, 1, 2 and then 1, 2, 0, 1.
    m_newsNumHistory = (m_newsNumHistory + 1) % count;
    m_newsNumNow = m_newsNumHistory;
    return m_newsList[static_cast<std::size_t>(m_newsNumNow)];
}

std::optional<TGPScrollNewsItem> TNewsTickerItems::SelectNextNews() {
    const auto count = static_cast<std::int32_t>(m_newsList.size());
    // Stepping stops at the last item instead of wrapping. It leaves Browsed alone, so an item
    // reached by button but not yet shown by the timer still gets its turn there.
    if (count == 0 || m_newsNumNow + 1 >= count || m_newsNumNow + 1 < 0)
        return std::nullopt;
    ++m_newsNumNow;
    return m_newsList[static_cast<std::size_t>(m_newsNumNow)];
}

std::optional<TGPScrollNewsItem> TNewsTickerItems::SelectPrevNews() {
    const auto count = static_cast<std::int32_t>(m_newsList.size());
    if (count == 0 || m_newsNumNow <= 0)
        return std::nullopt;
    // The list may have lost its first items since.
    m_newsNumNow = std::min(m_newsNumNow, count) - 1;
    return m_newsList[static_cast<std::size_t>(m_newsNumNow)];
}

// --- animation ----------------------------------------------------------------------

TNewsTickerAnimation::TNewsTickerAnimation(std::uint32_t ATarget, TGPScrollNewsItem AWelcome)
    : FTarget(ATarget), m_newsColor(ATarget), m_newsActivate(std::move(AWelcome)) {}

// Changes the configured direction only. The running one, m_scrollDirection, takes it over at
// FirstShow and when a left scroll or a downward slide ends.
void TNewsTickerAnimation::SetScrollDirection(TScrollDirection v) {
    FScrollDirection = v;
    if (v == TScrollDirection::SdUp) {
        m_sdClickUpBtn = TScrollDirection::SdDown;
        m_sdClickDownBtn = TScrollDirection::SdUp;
    } else if (v == TScrollDirection::SdWeak) {
        m_sdClickUpBtn = TScrollDirection::SdWeak;
        m_sdClickDownBtn = TScrollDirection::SdWeak;
    }
}

void TNewsTickerAnimation::FirstShow(const gfx::Rect& AArea) {
    FChangeTimerMs = 3000;
    m_scrollDirection = FScrollDirection;
    m_msgControlRect = AArea;
    m_newsRect = AArea;
    // The next title waits directly below the current one: an area of {0, 0, 200, 20} gives {0,
    // 20, 200, 40}. The bottom edge serves as the height, which presumes a top of 0.
    m_newsNextRect = {AArea.left, AArea.bottom, AArea.right, 2 * AArea.bottom};
}

// Only the right edges of the title rectangles follow, so a slide under way keeps its vertical
// position.
void TNewsTickerAnimation::Resize(const gfx::Rect& AArea) {
    m_msgControlRect = AArea;
    m_newsRect.right = AArea.right;
    m_newsNextRect.right = AArea.right;
}

void TNewsTickerAnimation::RestRects() {
    const gfx::Rect& a = m_msgControlRect;
    m_newsRect = a;
    if (m_scrollDirection == TScrollDirection::SdDown)
        m_newsNextRect = {a.left, a.top - a.bottom, a.right, a.top};
    else
        m_newsNextRect = {a.left, a.bottom, a.right, 2 * a.bottom};
}

void TNewsTickerAnimation::PrepareNextRect() {
    if (m_scrollDirection == TScrollDirection::SdUp || m_scrollDirection == TScrollDirection::SdDown)
        RestRects();
}

void TNewsTickerAnimation::StartChange(int AChangeMs) {
    FScrollTimerMs = 0;
    FChangeTimerMs = AChangeMs;
}

void TNewsTickerAnimation::OnChangeNewsTimer(TNewsTickerItems& AItems) {
    const std::optional<TGPScrollNewsItem> next = AItems.PickNextNews();
    // With the same title both intervals stay as they are, so the change timer simply fires again.
    // The pick has already marked the item or advanced the cycle.
    if (!next || next->Title == m_newsActivate.Title)
        return;
    m_newsNextShow = *next;
    PrepareNextRect();
    m_turnNextNewSpeed = 60;
    FChangeTimerMs = 0;
    FScrollTimerMs = 60;
}

void TNewsTickerAnimation::OnScrollTimer() {
    switch (m_scrollDirection) {
        case TScrollDirection::SdLeft:
            ScrollLeftStep();
            break;
        case TScrollDirection::SdUp:
            SlideUpStep();
            break;
        case TScrollDirection::SdDown:
            SlideDownStep();
            break;
        case TScrollDirection::SdWeak:
            FadeOutStep();
            break;
        case TScrollDirection::SdStrong:
            FadeInStep();
            break;
        case TScrollDirection::SdRight:
            break;
    }
}

// Moves both titles up 2 pixels per tick. For an area from 0 to 20 the bottom edge goes 20, 18 and
// so on to 2 in nine ticks; the tenth puts the rectangles at rest and makes the next title active,
// so it stays in place.
void TNewsTickerAnimation::SlideUpStep() {
    if (m_newsRect.bottom > 2) {
        FScrollTimerMs = m_turnNextNewSpeed;
        m_newsRect = m_newsRect.offset(0, -2);
        m_newsNextRect = {m_msgControlRect.left, m_newsNextRect.top - 2, m_msgControlRect.right,
                          m_newsNextRect.bottom - 2};
        return;
    }
    RestRects();
    StartChange(5000);
    m_newsActivate = m_newsNextShow;
    // Zero makes Measured take the new title's width after the next paint.
    m_msgWidth = 0;
}

void TNewsTickerAnimation::SlideDownStep() {
    if (m_newsRect.top + 2 < m_msgControlRect.bottom) {
        FScrollTimerMs = m_turnNextNewSpeed;
        m_newsRect = m_newsRect.offset(0, 2);
        m_newsNextRect = {m_msgControlRect.left, m_newsNextRect.top + 2, m_msgControlRect.right,
                          m_newsNextRect.bottom + 2};
        return;
    }
    RestRects();
    StartChange(5000);
    m_newsActivate = m_newsNextShow;
    m_msgWidth = 0;
    // With SdUp configured the up button slides down, so the configured direction must return
    // here. RestRects has still placed the next title above; PrepareNextRect places it anew before
    // the next slide.
    m_scrollDirection = FScrollDirection;
}

namespace {

std::uint32_t byteOf(std::uint32_t c, int i) { return (c >> (8 * i)) & 0xFF; }

}  // namespace

void TNewsTickerAnimation::FadeOutStep() {
    std::uint32_t c = 0;
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t b = byteOf(m_newsColor, i);
        // The test comes before the subtraction because the bytes are unsigned: 12 becomes 0, and
        // 11 or less goes straight to 0 instead of wrapping round.
        c |= (b > 11 ? b - 12 : 0) << (8 * i);
    }
    m_newsColor = c;
    // The titles are swapped at colour 0, between the two fades. The scroll interval keeps running
    // for the fade-in, and the old width stays until that ends, so Measured cannot start a left
    // scroll in the middle.
    if (c == 0) {
        m_scrollDirection = TScrollDirection::SdStrong;
        RestRects();
        m_newsActivate = m_newsNextShow;
    }
}

void TNewsTickerAnimation::FadeInStep() {
    std::uint32_t c = 0;
    bool reached = true;
    for (int i = 0; i < 3; ++i) {
        std::uint32_t b = byteOf(m_newsColor, i);
        const std::uint32_t t = byteOf(FTarget, i);
        // A byte stops rising once it reaches its target. The cap at 255 keeps 244 + 12 from
        // carrying into the next colour byte.
        if (b < t)
            b = b >= 244 ? 255 : b + 12;
        reached = reached && b >= t;
        c |= b << (8 * i);
    }
    m_newsColor = c;
    if (reached) {
        // Steps of 12 can overshoot: a target byte of 100 is passed at 108 on the ninth step. The
        // exact colour is therefore set at the end.
        m_newsColor = FTarget;
        StartChange(5000);
        m_msgWidth = 0;
        m_scrollDirection = TScrollDirection::SdWeak;
    }
}

// Moves the left edge and the remaining width together, so m_msgWidth tracks where the text ends.
// A width of 230 in an area ending at 200 starts with d = 30 and stops after 36 steps, when the
// text ends 6 pixels inside the right edge.
void TNewsTickerAnimation::ScrollLeftStep() {
    const int d = m_msgWidth - m_newsRect.right;
    if (d <= -6) {
        m_scrollDirection = FScrollDirection;
        StartChange(2500);
        return;
    }
    // Slows down towards the end: 15 ms per pixel while more than 20 pixels are hidden, 60 ms from
    // 8 downwards.
    FScrollTimerMs = d > 20 ? 15 : d > 16 ? 20 : d > 8 ? 30 : 60;
    m_newsRect.left -= 1;
    m_msgWidth -= 1;
}

void TNewsTickerAnimation::Measured(const std::function<int(const std::string&)>& AMeasure) {
    if (m_msgWidth != 0)
        return;
    m_msgWidth = AMeasure(m_newsActivate.Title);
    if (m_msgWidth > m_msgControlRect.right) {
        FChangeTimerMs = 0;
        // The long title rests 3.6 seconds at its beginning; the first step then sets the faster
        // interval.
        FScrollTimerMs = 3600;
        m_scrollDirection = TScrollDirection::SdLeft;
    }
}

void TNewsTickerAnimation::Button(const std::optional<TGPScrollNewsItem>& ANext, TScrollDirection ADirection) {
    if (!ANext || ANext->Title == m_newsActivate.Title)
        return;
    m_newsNextShow = *ANext;
    // The direction must be set before PrepareNextRect, which reads it to put the next title above
    // or below.
    m_scrollDirection = ADirection;
    m_turnNextNewSpeed = 20;
    PrepareNextRect();
    FChangeTimerMs = 0;
    // Only the first slide step comes after 6 ms, as the slides then switch to m_turnNextNewSpeed.
    // A fade does not set the interval and runs at 6 ms throughout.
    FScrollTimerMs = 6;
}

void TNewsTickerAnimation::OnBtnDownClick(TNewsTickerItems& AItems) {
    Button(AItems.SelectNextNews(), m_sdClickDownBtn);
}

void TNewsTickerAnimation::OnBtnUpClick(TNewsTickerItems& AItems) { Button(AItems.SelectPrevNews(), m_sdClickUpBtn); }

// --- HTTP answer, welcome, address ------------------------------------------------------

TGPScrollNewsList ParseHttpNews(std::string_view AJson) {
    TGPScrollNewsList items;
    // Parsing without exceptions gives a discarded value for malformed text. That is neither array
    // nor object, so the result is an empty list.
    const nlohmann::json doc = nlohmann::json::parse(AJson, nullptr, false);
    const nlohmann::json* first = nullptr;
    if (doc.is_array() && !doc.empty())
        first = &doc[0];
    else if (doc.is_object() && doc.contains("0"))
        first = &doc["0"];
    if (!first || !first->is_object())
        return items;
    const auto total = first->find("TotalCount");
    const auto list = first->find("NewsList");
    if (total == first->end() || !total->is_number_integer() || list == first->end() || !list->is_array())
        return items;
    // The smaller number wins: TotalCount can shorten the list but never read past it, and a
    // negative one yields no items.
    const std::int64_t count = std::min<std::int64_t>(total->get<std::int64_t>(), std::int64_t(list->size()));
    std::string column;
    for (std::int64_t i = 0; i < count; ++i) {
        const nlohmann::json& e = (*list)[static_cast<std::size_t>(i)];
        if (!e.is_object())
            continue;
        TGPScrollNewsItem item;
        if (auto id = e.find("ID"); id != e.end() && id->is_number_integer())
            item.ID = static_cast<std::int32_t>(id->get<std::int64_t>());
        if (auto t = e.find("Title"); t != e.end() && t->is_string())
            item.Title = t->get<std::string>();
        if (auto u = e.find("url"); u != e.end() && u->is_string())
            item.URL = u->get<std::string>();
        // The column carries over from item to item: types 0, none, 1 give 公告, 公告, 资讯. It is empty
        // until a first known type appears.
        if (auto k = e.find("type"); k != e.end() && k->is_number_integer()) {
            if (k->get<std::int64_t>() == 0)
                column = "公告";
            else if (k->get<std::int64_t>() == 1)
                column = "资讯";
        }
        item.Column = column;
        items.push_back(std::move(item));
    }
    return items;
}

std::string TickerWelcomeTitle(const std::string& ARole, const std::optional<std::string>& AApplicationTitle) {
    if (ARole == "Plovan" && AApplicationTitle)
        return "欢迎使用" + *AApplicationTitle;
    return "欢迎使用Zelm资讯";
}

std::optional<std::string> TickerPageAddress(const std::string& AUrl, const std::string& ARole,
                                             const std::string& ALoginUserType, const std::string& AOemServer) {
    if (AUrl.size() < 2)
        return std::nullopt;
    std::string address = AUrl;
    if (ARole == "Plovan")
        address += "&usertype=" + ALoginUserType;
    // The placeholder is replaced before the web address test, since an address that begins with
    // it passes only afterwards. The position found in the lower-cased copy is used on the
    // original, so both must have the same length.
    if (!AOemServer.empty()) {
        static constexpr std::string_view kAlias = "%oem_pellornews%";
        const std::string lower = platform::text::asciiLower(address);
        if (const std::size_t at = lower.find(kAlias); at != std::string::npos)
            address.replace(at, kAlias.size(), AOemServer);
    }
    if (!IsWebAddress(address))
        return std::nullopt;
    return address;
}

}  // namespace quotes::news
