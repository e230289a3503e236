#pragma once

// Info-mine stars: TGPInfoMineButton, the star "★" under a bar with mines
// (its tool-tip lists their titles; a click opens the info-mine window), and
// TKLineInfoMineAddin ("TKLineInfoMineAddin"), which downloads the
// security's list of mines and places the stars on the price pane. The list
// is read on the download's worker and posted, owned, to the add-in's weak
// handle on the frame's thread. Main thread only; the add-ins run inside their
// pane's handlers, which the graphics frame checks, and the buttons are
// virtual controls, which check it themselves (platform::ThreadAffinity).

#include "core/http/UHttpCommIntf.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotes/charts/addins/KLineAddinBase.h"
#include "quotes/charts/addins/UInfoMineData.h"
#include "widgets/frame/GPButton.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quotes::charts::addins {

class TGPInfoMineButton : public widgets::TGPButton {
public:
    explicit TGPInfoMineButton(widgets::TGraphicsObject* AOwner);
    std::string_view ClassName() const override { return "TGPInfoMineButton"; }
    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    double Date() const { return FDate; }
    void SetDate(double v) { FDate = v; }
    const std::string& GUID() const { return FGUID; }
    void SetGUID(const std::string& v) { FGUID = v; }

private:
    double FDate = 0;
    std::string FGUID;
};

bool IsInfoMineButton(const widgets::TGPVirtualControl* c);

// What the info-mine window is opened with: its own copy of the list.
struct TInfoMineWindowArgs {
    std::vector<tagInfoMine> List;
    std::string CurGUID;
    bool RealTimeMine = false;
    ZrPtr<core::IComm> Comm;
    TMineServer Server;
    TInfoMineSettings Settings;
};
// Opens the window; the user-interface module sets it at start-up.
std::function<void(TInfoMineWindowArgs)>& InfoMineWindowOpener();

class TKLineInfoMineAddin : public TKLineAddinEx {
public:
    ~TKLineInfoMineAddin() override;

    std::string Name() const override { return "TKLineInfoMineAddin"; }
    void InitAddin() override;
    void SetEnable(bool bEnable) override;
    void FireAddinRequest() override;
    void OnChangeCode() override;
    void RecalcAllDrawData() override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    bool OnKeyDown(std::uint16_t CharCode, int KeyData) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;

    // The server; by default the session's "infomineserver".
    void SetMineServer(const TMineServer& s) { m_server = s; }
    TInfoMineSettings& Settings() { return m_settings; }
    // On the frame's thread: the list read from an answer.
    void OnMineListDownloaded(std::uint64_t token, bool ok, TInfoMineAnswer answer);
    void OnButtonClicked(const TGPInfoMineButton& b);

    const std::vector<tagInfoMine>& Mines() const { return m_lstInfoMine; }
    const std::vector<TGPInfoMineButton*>& Stars() const { return m_lstBtns; }
    bool Downloading() const { return m_job.Job != 0; }
    std::uint32_t Job() const { return m_job.Job; }

private:
    void ClearButtons();
    void AbortDownload();
    void RepositionButtons();
    TMineServer Server();

    std::optional<TMineServer> m_server;
    TInfoMineSettings m_settings;
    ZrPtr<core::IComm> m_comm;
    TInfoMineJob m_job;
    bool m_bRequested = false;
    std::vector<TGPInfoMineButton*> m_lstBtns;
    std::vector<tagInfoMine> m_lstInfoMine;
    platform::WeakFactory<TKLineInfoMineAddin> m_weak{this};
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::charts::addins
