#pragma once

// The television variants of the charts ("KLINETV", "KLINECONTAINERTV",
// "KLINEINDEXTV", "KLINEINFOTV", "MINUTETV", "MINUTEMAINTV"): the same
// widgets with large fonts, thick pens, wide margins, no grid, no info line
// and keyboard switches for the overlays an operator uses on air.
// Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "quotes/charts/lines/KLineInfoObject.h"
#include "quotes/charts/minute/MinuteContainerLogic.h"
#include "quotes/charts/minute/UGPMinute.h"
#include "quotes/charts/minute/UGPMinuteMain.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quotes::charts::addins {

// The on-air fonts of the GDI manager.
inline constexpr int kTVNumberFont = 101;
inline constexpr int kTVNumberFontUnderline = 102;
inline constexpr int kTVAttachFont = 108;
inline constexpr int kTVUnderlineFont = 111;
inline constexpr int kTVTextFont = 113;
inline constexpr int kTVItemFont = 114;
// The grid pen's colour: grid lines vanish into the background.
inline constexpr const char* kTVGridKey = "HQC_BACKGD";
// The bottom track bar's height on air.
inline constexpr int kTVTrackBarHeight = 35;

// A security's name as shown on air: the first "指数" and the first
// "(证监会)" removed.
std::string TVSecurityName(std::string_view name);

class TGPKLineTV : public TGPKLine {
public:
    TGPKLineTV();
    std::string_view ClassName() const override { return "TGPKLineTV"; }
    void OnInitialize() override;
    void InitLayoutMetrics() override;
    void UpdateInfoText(int nCycle, bool bInvalidate) override;
    // After the pane's own keys, with Ctrl: "1" the index overlay, "2" the
    // overlay list, "3" no overlays. Never reported as handled.
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    // The container's client area less the right margin; without one the plot.
    gfx::Rect GetValidMouseTrackBoxRange() const override;

protected:
    void InitFonts() override;
    void InitPens() override;
};

class TGPKLineContainerTV : public TGPKLineContainer {
public:
    TGPKLineContainerTV();
    std::string_view ClassName() const override { return "TGPKLineContainerTV"; }
    gfx::Rect GetClientRect() const override;
    void ReCalcInfoBoxRect(gfx::Point ptMouse) override;
};

class TGPKLineIndexTV : public TGPKLineIndex {
public:
    TGPKLineIndexTV();
    std::string_view ClassName() const override { return "TGPKLineIndexTV"; }
    void OnInitialize() override;
    void InitLayoutMetrics() override;
    // No title line on air.
    void UpdateInfoText(int nCycle, bool bInvalidate) override;

protected:
    // Always two: half the axis and the whole.
    std::vector<double> SetVolumeRefLines(double L) const override { return {L / 2, L}; }
};

class TGPKLineInfoObjectTV : public lines::TGPKLineInfoObject {
public:
    std::string_view ClassName() const override { return "TGPKLineInfoObjectTV"; }
    void InitLayoutMetrics() override;
    // The on-air item list for bar nCycle of the price pane's data: name,
    // date (and time), close, change and volume as "ShowItemConfig" asks;
    // nothing changes for a bar some basic item has not reached yet.
    void UpdateInfoText(int nCycle, bool bInvalidate) override;

protected:
    void InitFonts() override;
};

class TGPMinuteTV : public TGPMinute {
public:
    TGPMinuteTV();
    ~TGPMinuteTV() override;
    std::string_view ClassName() const override { return "TGPMinuteTV"; }
    void OnInitialize() override;
    void PreDestroy() override;
    void OnChangeCode() override;
    // A or B shares with Ctrl: "1" the CSI 300, "2" the Shanghai and "3"
    // the Shenzhen index overlay, "4" none; futures on ".CFE" without Ctrl:
    // "1" the CSI 300 line, "4" off. Never reported as handled.
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;

    bool IsJoinIndex300() const { return FIsJoinIndex300; }
    bool IsJoinIndexSH() const { return FIsJoinIndexSH; }
    bool IsJoinIndexSZ() const { return FIsJoinIndexSZ; }
    bool IsJoinIndex300InCFE() const { return FIsJoinIndex300InCFE; }
    // The futures index line's data while it is shown.
    std::vector<quotedata::IZrHQSecurityNew*> ExtraOverlayData() const override {
        if (FIsJoinIndex300InCFE && m_iIndex300Data)
            return {m_iIndex300Data.get()};
        return {};
    }
    void SetIsJoinIndex300(bool v) { JoinIndex(FIsJoinIndex300, v, "000300.SH"); }
    void SetIsJoinIndexSH(bool v) { JoinIndex(FIsJoinIndexSH, v, "000001.SH"); }
    void SetIsJoinIndexSZ(bool v) { JoinIndex(FIsJoinIndexSZ, v, "399001.SZ"); }
    void SetIsJoinIndex300InCFE(bool v);

    // The title: the name for A and B shares, "name(code)" for others.
    void UpdateInfoText(bool bInvalidate);
    const std::string& TitleText() const { return m_strTitle; }

    // Points the chart's index data at a code (the page's data pool).
    std::function<void(const std::string&)> OnIndexCode;
    // Whether Ctrl is held; by default the chart dialogs' answer.
    std::function<bool()> ControlDown;
    // The futures index line's data: by default a data object of the
    // frame's pool read through a minute source; tests hand one in.
    void SetIndex300Source(IMinuteDataSource* ASource) { m_index300Src = ASource; }
    const widgets::TMinuteLine& Index300Line() const { return m_lineIndex300Minute; }

protected:
    void DrawInfoText(gfx::Canvas& dc) override;
    void DrawOverlayLines(gfx::Canvas& dc) override;
    void AdjustPriceRange(double& AHigh, double& ALow) override;
    void UpdateBottomOffset() override;
    void ConfigRender(TMinutePaintState& AState) override;

private:
    void JoinIndex(bool& flag, bool v, const char* code);
    std::string StockType() const;
    bool IsFuturesCode() const;
    void SubscribeIndex300(bool on);

    bool FIsJoinIndex300 = false;
    bool FIsJoinIndexSH = false;
    bool FIsJoinIndexSZ = false;
    bool FIsJoinIndex300InCFE = false;
    widgets::TMinuteLine m_lineIndex300Minute{nullptr};
    widgets::TVirtualCoordinate m_vcIndex300;
    std::shared_ptr<quotedata::IZrHQSecurityNew> m_iIndex300Data;
    std::unique_ptr<IMinuteDataSource> m_ownIndex300Src;
    IMinuteDataSource* m_index300Src = nullptr;
    std::string m_strTitle;
};

class TGPMinuteMainTV : public TGPMinuteMain {
public:
    TGPMinuteMainTV();
    std::string_view ClassName() const override { return "TGPMinuteMainTV"; }
    gfx::Rect GetClientRect() const override;
    void ReCalcInfoBoxRect(gfx::Point ptMouse) override;
};

// The cross-hair boxes on air.
inline constexpr TInfoBoxMetrics kKLineTVBoxes{120, 120, 31, 250, 32};
inline constexpr TInfoBoxMetrics kMinuteTVBoxes{115, 100, 31, 100, 32};

void RegisterTVChartClasses();

}  // namespace quotes::charts::addins
