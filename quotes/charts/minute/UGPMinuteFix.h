#pragma once

// TGPMinuteFix: the fixed minute chart ("MINUTEFIX", widget type 10005): a
// compact, non-interactive intraday chart of one security for one day
// (today, or a history date): a title row, the price and average lines over
// a grid symmetric about the previous close, volume or amount bars, side
// labels and the time labels. TGPMinuteFixHis ("MINUTEFIXHIS") is the same
// chart for a history date, loaded once its day has minutes. Main thread only;
// the graphics object base checks it (platform::ThreadAffinity).

#include "quotes/charts/MinuteHisDateTarget.h"
#include "quotes/charts/minute/MinuteFixLogic.h"
#include "quotes/charts/minute/UGPMinute.h"

#include <memory>
#include <string>

namespace quotes::charts {

class TMinuteSecuritySource;

class TGPMinuteFix : public widgets::THQBaseWidget, public IMinuteHisDateTarget {
public:
    TGPMinuteFix();
    ~TGPMinuteFix() override;

    std::string_view ClassName() const override { return "TGPMinuteFix"; }
    int GetWidgetType() const override { return 10005; }

    // A source handed in (tests); without one the chart reads its data
    // object, the frame's data pool's.
    void SetSource(IMinuteDataSource* ASource) { m_src = ASource; }
    IMinuteDataSource* Source() const { return m_src; }
    void SetAnalyzer(ZrPtr<TGPMinuteConfigAnalyzer> AAnalyzer) { m_ConfigAnalyzer = std::move(AAnalyzer); }
    bool IsDataValid() const override;

    void OnChangeCode() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void OnSizeChange() override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    // The code change's own steps (switches, scale list, layout).
    void ChangeCode();
    // The day shown: today (stored as 0) or a history date; true when it
    // changed, and then the data counts as not loaded.
    bool SetMinuteHisDate(int AYyyymmdd, int ATodayYyyymmdd);
    int MinuteHisDate() const { return FMinuteHisDate; }
    // The day under a K-line cross-hair: SetMinuteHisDate, and a request when
    // it changed while the chart is visible.
    void ShowMinuteHisDate(int AYyyymmdd, int ATodayYyyymmdd) override;
    // A double click opens the intraday page: inside the plot and only while
    // OnDbClickSwitchPage is "minute".
    bool DblClickOpensMinutePage(gfx::Point APoint) const;

    const TMinuteFixLayout& Layout() const { return m_layout; }
    bool CleanData() const { return m_bCleanData; }
    // The title shown: code and name, with price and change when it fits.
    std::string TitleText() const;
    // The title's pieces with their colours: code and name in the title
    // colour, the price against the previous close and the change against 0
    // in the colours of their format items (the scheme's rise, drop and
    // equal colours without one).
    struct TTitlePiece {
        std::string Text;
        gfx::Color Colour = 0;
    };
    std::vector<TTitlePiece> TitlePieces() const;
    // The trade date drawn at the title row's right end ("yyyy-mm-dd");
    // empty unless IsShowTradeDate.
    std::string TradeDateText() const;
    // The format items of the security's market by column name.
    void SetFormats(TFormatLookup AFormats) { FFormats = std::move(AFormats); }

    // With a DefaultCode the widget starts on that security.
    void OnInitialize() override;
    // In the plot with OnDbClickSwitchPage "minute": the current page takes
    // the code and the frame opens its intraday page. Never handled.
    bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;

    // ---- layout attributes ----
    bool ShowTopText = true;
    bool ShowLeftText = true;
    bool ShowBottomText = true;
    bool ShowRightText = false;
    bool IsBroadLine = true;  // both price pens are the scheme's one-pixel pen here
    bool IsShowTradeDate = false;
    bool ShowPosition = false;  // stored only
    std::string DefaultCode;
    std::string OnDbClickSwitchPage = "minute";

protected:
    void SetScheme(widgets::TColorMgrEx* AScheme) { m_ColorMgr = AScheme; }
    // The day index of the date shown (0 for today); -1 when not held.
    int ShownDay() const;

    IMinuteDataSource* m_src = nullptr;

private:
    gfx::Color Scheme(const char* AKey) const;
    // The data object as the source, unless a source was handed in.
    void BindDataObject();

    TFormatLookup FFormats;
    ZrPtr<TGPMinuteConfigAnalyzer> m_ConfigAnalyzer;
    const TScaleInfoList* FScaleInfoList = nullptr;
    int FScaleCount = 0;
    int FMinuteHisDate = 0;
    bool FShowAvgLine = true;
    bool FShowVolume = true;
    bool FShowVolumeOrAmount = true;
    bool m_bCleanData = true;
    TMinuteFixLayout m_layout;
    TMinuteDayGlyph m_glyph;
    std::unique_ptr<TMinuteDayLines> m_lines;
    std::unique_ptr<TMinuteSecuritySource> m_secSrc;
};

class TGPMinuteFixHis : public TGPMinuteFix {
public:
    std::string_view ClassName() const override { return "TGPMinuteFixHis"; }
    // Loaded when its day holds minutes; the framework asks only until then.
    bool HadLoadedData() const override;
};

}  // namespace quotes::charts
