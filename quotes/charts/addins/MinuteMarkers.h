#pragma once

// The markers of the intraday chart's latest day: info-mine stars under the
// price area at the times of the security's real-time mines (a click opens
// the info-mine window on the list, content included), and research
// pictures at the bottom of the price area at the times of the day's
// analyst reports. The download is read on its worker and posted, owned, to
// the markers' weak handle. Main thread only: the chart's hooks come through
// the graphics frame's checked dispatch, and the markers keep a
// platform::ThreadAffinity of their own, checked where a download's answer
// arrives.

#include "platform/gfx/Geometry.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotes/charts/addins/OrvaneIntf.h"
#include "quotes/charts/addins/UKLineInfoMineAddin.h"
#include "quotes/charts/minute/MinuteMarkersHook.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quotes::charts::addins {

// The picture of a report's change type; -1 (none) for a type without one.
int OrvaneTypeToFlag(int change);
// Two reports at one point: 0 takes the new picture, 1 with 2 gives 4.
int MergeOrvaneFlag(int current, int added);
struct TFlagGlyph;
// The glyph that stands for a picture: those of the K-line's rating changes
// (0 kept, 1 up, 2 down, 3 first coverage) and "◆" for ups and downs met.
TFlagGlyph OrvanePictureGlyph(int picture);

// One research marker.
struct TZrOrvaneInfo {
    int FFlag = 0;
    gfx::Rect FRect;
    int FCycle = 0;
    std::string FTip;
};
// The markers of the day's reports, merged per point of the minute axis.
std::vector<TZrOrvaneInfo> BuildOrvaneMarkers(const std::vector<TZrOrvaneReportItem>& reports,
                                              const std::function<int(const std::string&)>& timeTextToCycle);

// Whether data ending at `lastMinute` (minute of the hour) asks again: a
// multiple of five after the last one that asked. Updates `lastAsked`.
bool InfoMineRefreshDue(int& lastAsked, int lastMinute);

class TMinuteMarkers : public IMinuteMarkers {
public:
    explicit TMinuteMarkers(TGPMinute& chart);
    ~TMinuteMarkers() override;

    void OnChangeCode() override;
    void OnDataUpdate() override;
    void Paint(gfx::Canvas& dc) override;
    // The research markers are read again every 30 s while the chart shows.
    void OnChangeVisible(bool visible) override;
    void OnMouseMove(int x, int y) override;
    void OnTimerOrvane();
    // The hint of the research marker under a client point; off beside them.
    void ShowOrvaneTip(gfx::Point pt);
    bool TipShown() const { return m_bShowTip; }
    bool ResearchTimerRunning() const { return m_nOrvaneTimer != 0; }
    static constexpr std::uint32_t kOrvaneRefreshMs = 30000;

    void RequestInfoMine();
    void RefreshOrvaneData();
    void OnInfoMineDownloaded(std::uint64_t token, bool ok, TInfoMineAnswer answer);
    void RepositionButtons();

    void SetMineServer(const TMineServer& s) { m_server = s; }
    void SetOrvaneManager(std::shared_ptr<IOrvaneManager> m) { m_orvane = std::move(m); }
    const std::vector<TGPInfoMineButton*>& Stars() const { return m_lstBtns; }
    const std::vector<tagInfoMine>& Mines() const { return m_lstInfoMine; }
    const std::vector<TZrOrvaneInfo>& Orvanes() const { return m_orvanes; }
    bool Downloading() const { return m_job.Job != 0; }
    int LastInfoMineUpdateTime() const { return m_nLastInfoMineUpdateTime; }

private:
    void ClearInfoMineButtons();
    void AbortDownload();
    void StopOrvaneTimer();
    int CycleX(int cycle) const;

    TGPMinute& m_chart;
    std::optional<TMineServer> m_server;
    std::shared_ptr<IOrvaneManager> m_orvane;
    TInfoMineSettings m_settings;
    ZrPtr<core::IComm> m_comm;
    TInfoMineJob m_job;
    int m_nLastInfoMineUpdateTime = -1;
    std::vector<TGPInfoMineButton*> m_lstBtns;
    std::vector<tagInfoMine> m_lstInfoMine;
    std::vector<TZrOrvaneInfo> m_orvanes;
    std::uint32_t m_nOrvaneTimer = 0;
    bool m_bShowTip = false;
    platform::WeakFactory<TMinuteMarkers> m_weak{this};
    platform::ThreadAffinity FThread;
};

// Makes every intraday chart carry these markers.
void registerMinuteMarkers();

}  // namespace quotes::charts::addins
