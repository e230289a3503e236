#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/gfx/Canvas.h"
#include "quotes/news/UNimraHQBaseWidget.h"

namespace widgets {
class TGPReportControl;
class TGPVertScrollBar;
}  // namespace widgets

// TGPNimraScrollNews ("NIMRASCROLLNEWS"): the latest news of its sector in a
// three-column list (date, title, kind), newest first, as many rows as fit,
// the newest item highlighted; Enter or a double click opens the news page.
// Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).
namespace quotes::news {

class TGPNimraScrollNews : public TNimraHQBaseWidget {
public:
    TGPNimraScrollNews();
    ~TGPNimraScrollNews() override;

    std::string_view ClassName() const override { return "TGPNimraScrollNews"; }
    // It takes its news from the adapter only: no data request when shown.
    bool HadLoadedData() const override { return true; }

    void SetNewsSector(const std::string& Value) override;
    void OnDateUpdate(const TGPScrollNewsList& ADataList, const std::string& ANewsSector) override;
    void OnInitialize() override;
    void OnFirstShow() override;
    void OnSizeChange() override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnMouseWheel(bool bUp) override;

    // Published properties.
    bool ShowHead() const { return FShowHead; }
    void SetShowHead(bool v) { FShowHead = v; }
    std::int32_t nCount() const { return FnCount; }
    std::int32_t ItemFontHeightDef() const { return FItemFontHeightDef; }
    void SetItemFontHeightDef(std::int32_t v);
    std::int32_t ItemHeight() const { return FItemHeightDef; }
    void SetItemHeight(std::int32_t v) { FItemHeightDef = v; }
    std::string FontChangeRateText() const;
    void SetFontChangeRateText(const std::string& v);
    double FontChangeRate() const { return m_FontChangeRate; }

    // For tests and the frame.
    ::widgets::TGPReportControl* Report() const { return m_ctlReport; }
    const TGPScrollNewsList& News() const { return m_lsNews; }
    std::int32_t ScaledItemHeight() const { return m_nItemHeight; }
    const std::string& CurDateStr() const { return FCurDateStr; }
    void SetCurDateStr(std::string v) { FCurDateStr = std::move(v); }
    // Opens the row's news; the address it navigated to, if any.
    std::optional<std::string> OpenNews(int ARow);

    // Whether Ctrl is held, for the wheel's zoom; the host's window fills it.
    std::function<bool()> CtrlKeyState;

private:
    void RepositionReport();
    void ApplyFontChangeRate(double ARate);
    void CreateItemFont(std::int32_t AHeight);
    void AddNewsRow(const TGPScrollNewsItem& AItem);
    void RebuildRows();
    std::uint32_t SchemeColor(const char* AKey) const;

    bool FShowHead = false;
    std::int32_t FnCount = 0;
    ::widgets::TGPReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    std::int32_t m_curPos = -1;
    TGPScrollNewsList m_lsNews;
    std::optional<gfx::Font> m_fntItem;
    std::string m_strFontName = "宋体";
    std::uint8_t m_fsFontStyle = 6;
    double m_FontChangeRate = 1.0;
    std::int32_t m_nItemHeight = 21;
    std::int32_t FItemFontHeightDef = 15;
    std::int32_t FItemHeightDef = 21;
    std::string FCurDateStr;
};

}  // namespace quotes::news
