#pragma once

// The overlays of other securities' closes: TKLineAttachAddin
// ("TKLineAttachAddin") over the price pane's bars, scaled to start at the
// main close of the first visible bar, with a legend; TKLineIndexAttachAddin
// ("TKLineIndexAttachAddin") in an indicator pane's own scale (the premium
// index). Both follow the main bars by date, request the attached
// securities' daily history themselves and work on day to year charts only.
// Main thread only; add-ins run inside their pane's handlers, which the
// graphics frame checks (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/charts/KLineAddinIntf.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/addins/KLineAddinBase.h"
#include "widgets/uColorMgrEx.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quotes::charts::addins {

// The colour group of the lines; it has seven entries, so seven codes at most.
inline constexpr const char* kAttachGroup = "ATTACHK_LINE";
inline constexpr std::size_t kMaxAttached = 7;

// A data source for an attached code, subscribed for `items` under the
// widget's id; destroying it unsubscribes it.
using TAttachedDataFactory = std::function<std::unique_ptr<IKLineDataSource>(
    const std::string& code, std::uint32_t widgetID, const std::vector<std::int32_t>& items)>;

// The frame's way: a data object from its pool, subscribed through its
// network adapter; null without a pool. Release unsubscribes it.
std::unique_ptr<IKLineDataSource> MakeFrameAttachedData(widgets::TGraphicsFrameEx* frame, const std::string& code,
                                                        std::uint32_t widgetID, const std::vector<std::int32_t>& items);
void ReleaseFrameAttachedData(widgets::TGraphicsFrameEx* frame, std::unique_ptr<IKLineDataSource>& data);
// The frame's data object behind such data; null for other sources.
quotedata::IZrHQSecurityNew* AttachedDataObject(IKLineDataSource* data);

// One attached security's line.
struct TAttachLine {
    std::string Code;
    std::unique_ptr<IKLineDataSource> Data;
    // Start date of the last history request ("0" before the first).
    std::string LastStart = "0";
    // A request is out; no other is sent before its answer changes the data.
    bool Pending = false;
    std::int32_t PendingBars = 0;
    std::string PendingLocalStart;
    widgets::PenHandle Pen;
    bool Visible = true;
    std::vector<gfx::Point> Points;
};

class TKLineAttachCore : public TKLineAddinEx, public IKLineAttachAddin {
public:
    ~TKLineAttachCore() override;

    double GetHighestValue() override;
    double GetLowestValue() override;
    void OnPrepareData() override;
    void RecalcAllDrawData() override;
    bool OnKeyDown(std::uint16_t CharCode, int KeyData) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    const std::string& AttachKLine() const override { return FAttachKLine; }
    void CalcData(bool bHighLowOnly);
    void RequestAttachHistory();

    const std::vector<TAttachLine>& Lines() const { return m_lines; }
    double HighValue() const { return m_dHighValue; }
    double LowValue() const { return m_dLowValue; }
    // Where attached data comes from; by default the frame's data pool.
    TAttachedDataFactory CreateAttachedData;
    // The legend's font (GDI manager id).
    int FontId = 4;

protected:
    explicit TKLineAttachCore(bool onIndexPane) : m_bIndexPane(onIndexPane) {}
    // Drops the attached securities and makes them again from the text.
    void Rebuild();
    void ReleaseAll();
    const widgets::TVirtualCoordinate* ValueMap() const;

    std::string FAttachKLine;
    std::vector<TAttachLine> m_lines;
    double m_dHighValue = 0;
    double m_dLowValue = 0;

private:
    std::unique_ptr<IKLineDataSource> MakeData(const std::string& code, const std::vector<std::int32_t>& items);

    bool m_bIndexPane;
    platform::ThreadAffinity FThread;
};

class TKLineAttachAddin : public TKLineAttachCore {
public:
    TKLineAttachAddin() : TKLineAttachCore(false) {}
    std::string Name() const override { return kAttachAddinName; }
    void OnInitializeShow() override;
    void SetAttachKLine(const std::string& value) override;
    bool Dirty() const { return m_bDirty; }

private:
    void RebuildAttachLines();
    bool m_bDirty = false;
    platform::ThreadAffinity FThread;
};

class TKLineIndexAttachAddin : public TKLineAttachCore, public IKLineCycleValueAddin {
public:
    TKLineIndexAttachAddin() : TKLineAttachCore(true) {}
    std::string Name() const override { return "TKLineIndexAttachAddin"; }
    // Every write rebuilds at once.
    void SetAttachKLine(const std::string& value) override;
    // The first attached security's close at the main bar's date; 0 without.
    double GetCycleValue(int nCycle) const override;

private:
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::charts::addins
