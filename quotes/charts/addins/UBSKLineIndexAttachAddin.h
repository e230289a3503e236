#pragma once

// TBSKLineIndexAttachAddin ("TBSKLineIndexAttachAddin"): inside an
// indicator pane, the five-minute candles of another security and its
// buy/sell signals ("XHDK_BS"), laid onto the host's bars by date and time:
// a candle where a five-minute bar starts, a flat mark at its close where
// it continues, each signal once on the first host bar of its five-minute
// bar. Main thread only; add-ins run inside their pane's handlers, which the
// graphics frame checks (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/charts/addins/UDataCycleMapping.h"
#include "quotes/charts/addins/UKLineAttachAddin.h"
#include "widgets/chart/ChartLines.h"

#include <memory>

namespace widgets {
class TIndexBSLine;
}

namespace quotes::charts::addins {

// The signal item of the attached data.
inline constexpr std::int32_t kItemBSSignal = 141;
// History request kinds: minute bars, and the signal series.
inline constexpr std::int32_t kRequestBSSignals = 28;

class TBSKLineIndexAttachAddin : public TKLineAddinEx, public IKLineAttachAddin {
public:
    TBSKLineIndexAttachAddin();
    ~TBSKLineIndexAttachAddin() override;

    std::string Name() const override { return "TBSKLineIndexAttachAddin"; }
    void InitAddin() override;
    double GetHighestValue() override;
    double GetLowestValue() override;
    void OnPrepareData() override;
    void RecalcAllDrawData() override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    bool OnKeyDown(std::uint16_t CharCode, int KeyData) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;

    // The twenty-first operation: the attached code.
    void SetAttachKLine(const std::string& Value) override;
    const std::string& AttachKLine() const override { return FAttachKLine; }

    void CalcData();
    void CalcHighLow();

    const widgets::KDataArray& BarData() const { return m_data; }
    widgets::TIndexBSLine* BSLine() const { return m_bsLine.get(); }
    double HighValue() const { return m_dHighValue; }
    double LowValue() const { return m_dLowValue; }
    TAttachedDataFactory CreateAttachedData;

private:
    void RequestBSHistory();
    // The host's and the attached bars' date-times.
    std::vector<double> DateTimes(IKLineDataSource& d) const;
    bool BuildMap();

    std::string FAttachKLine;
    double m_dHighValue = 0;
    double m_dLowValue = 0;
    widgets::KDataArray m_data;
    std::unique_ptr<IKLineDataSource> m_iData;
    std::unique_ptr<widgets::TIndexBSLine> m_bsLine;
    TDataCycleMapping m_dataMap;
    int m_nEndDate = 0;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::charts::addins
