/*
 * Fetches a security's mines and shows them as clickable stars below the bars. FireAddinRequest
 * starts one download per security, guarded by m_bRequested, and the worker's result is posted
 * back to OnMineListDownloaded, which accepts it only if its token matches m_job. An accepted
 * answer replaces the stars, and with a document in it the list too. RepositionButtons then shows
 * the stars whose bars are in view, and later recalculations only move them. A click hands a copy
 * of the list to the opener from InfoMineWindowOpener.
 */
#include "quotes/charts/addins/UKLineInfoMineAddin.h"

#include "core/http/UHttpCommIntf.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/addins/UDataCycleMapping.h"
#include "widgets/UGdiMgr.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::charts::addins {

TGPInfoMineButton::TGPInfoMineButton(widgets::TGraphicsObject* AOwner) : TGPButton(AOwner) {
    SetShowHandCursor(true);
    SetCaption("★");
}

// The base drawing is not called, so the star appears as bare text with no button face.
void TGPInfoMineButton::Draw(gfx::Canvas& dc, gfx::Rect&, gfx::Rect&) {
    if (FDefFont)
        dc.setFont(*FDefFont);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(TextColor());
    dc.textOut(FControlRect.left, FControlRect.top, FCaption);
}

bool IsInfoMineButton(const widgets::TGPVirtualControl* c) {
    return dynamic_cast<const TGPInfoMineButton*>(c) != nullptr;
}

// One function shared by the whole program, returned by reference so that it can be assigned. It
// is empty until then, and a click on a star does nothing.
std::function<void(TInfoMineWindowArgs)>& InfoMineWindowOpener() {
    static std::function<void(TInfoMineWindowArgs)> opener;
    return opener;
}

TKLineInfoMineAddin::~TKLineInfoMineAddin() {
    // The weak handle goes first, so an answer already posted no longer finds the add-in. The
    // stars are freed last, since their click handlers capture this.
    m_weak.invalidate();
    AbortDownload();
    ClearButtons();
}

void TKLineInfoMineAddin::InitAddin() {
    FThread.check();
    TKLineAddinEx::InitAddin();
}

bool TKLineInfoMineAddin::OnKeyDown(std::uint16_t, int) { return false; }
bool TKLineInfoMineAddin::OnLButtonDown(std::uint32_t, gfx::Point&) { return false; }
bool TKLineInfoMineAddin::OnMouseMove(std::uint32_t, gfx::Point&) { return false; }
void TKLineInfoMineAddin::PaintBkgnd(gfx::Canvas&, gfx::Rect&, gfx::Rect&) {}

// Resolved on first use and kept from then on; a server given through SetMineServer beforehand is
// used as it is.
TMineServer TKLineInfoMineAddin::Server() {
    if (!m_server)
        m_server = ResolveMineServer();
    return *m_server;
}

void TKLineInfoMineAddin::SetEnable(bool bEnable) {
    FThread.check();
    if (bEnable == Enabled())
        return;
    // The base state must change first, because FireAddinRequest does nothing while Enabled() is
    // false.
    TKLineAddinEx::SetEnable(bEnable);
    if (bEnable) {
        // Switching on always asks for the list again, even for a security that was already
        // loaded.
        m_bRequested = false;
        FireAddinRequest();
    }
    SetLockVirtualControlList(true);
    ClearButtons();
    SetLockVirtualControlList(false);
    Refresh(false);
}

// Does nothing without a job. m_job is reset even when Abort is not called, so Downloading() turns
// false in either case.
void TKLineInfoMineAddin::AbortDownload() {
    if (m_job.Job == 0)
        return;
    // The answer of an abandoned job is dropped even if it was on its way.
    ForgetInfoMineDownload(m_job);
    if (m_comm && m_comm->IsJobBlocked(m_job.Job))
        m_comm->Abort(m_job.Job);
    m_job = {};
}

void TKLineInfoMineAddin::FireAddinRequest() {
    FThread.check();
    TKLineAddinEx::FireAddinRequest();
    IKLineDataSource* d = Data();
    const std::string code = d ? d->SecurityID() : std::string();
    // The early returns here and below leave m_bRequested false, so a later call can try again
    // once there is a code, a communication object or a server.
    if (code.empty() || m_bRequested || !Enabled())
        return;
    widgets::TGraphicsFrameEx* f = Frame();
    m_comm = f ? f->GetHttpComm() : nullptr;
    if (!m_comm)
        return;
    AbortDownload();
    if (Server().Host.empty())
        return;  // no info-mine server in this session
    // The limit is copied out of the settings because the reading lambda runs on the download's
    // worker and must not touch the add-in.
    const std::size_t maxUnpacked = m_settings.MaxUnpacked;
    platform::MsgTarget::Handle target = f->Messages().handle();
    platform::WeakRef<TKLineInfoMineAddin> self = m_weak.ref();
    m_job = StartInfoMineDownload(
        *m_comm, Server(), HistoryMinePath(code), m_settings.ListTimeoutSeconds,
        [maxUnpacked](bool ok, std::string_view body, const std::string&) {
            // A failed or empty download is not parsed and yields a default answer.
            return ok && !body.empty() ? ReadInfoMineAnswer(body, maxUnpacked, false) : TInfoMineAnswer{};
        },
        [target, self](std::uint64_t token, bool ok, TInfoMineAnswer answer, std::string) {
            // The answer is moved along with its token, so the main thread gets its own copy and
            // shares nothing with the worker.
            target.post(self, [token, ok, a = std::move(answer)](TKLineInfoMineAddin& addin) mutable {
                addin.OnMineListDownloaded(token, ok, std::move(a));
            });
        });
    m_bRequested = true;
}

void TKLineInfoMineAddin::OnMineListDownloaded(std::uint64_t token, bool ok, TInfoMineAnswer answer) {
    // The answer of a job that was replaced or abandoned is dropped.
    if (token != m_job.Token)
        return;
    // The job is over whatever its result, so it is cleared before the failure check.
    m_job = {};
    // No answer: the stars and the list stay.
    if (!ok)
        return;
    widgets::TGraphicsObject* parent = ParentObject();
    // Held while stars are freed and made, and released below on the path without a parent as
    // well.
    SetLockVirtualControlList(true);
    if (parent) {
        ClearButtons();
        // An answer that could not be unpacked still removes the old stars but leaves the list.
        // One without a document also leaves the list, yet its stars are made.
        if (answer.Unpacked) {
            if (answer.HadDocument)
                m_lstInfoMine = std::move(answer.Mines);
            const gfx::Color colour = SchemeColor("HQC_PRICEUP");
            const gfx::Font* font = widgets::TGdiMgr::GetInstance().GetFont(19);
            for (const TInfoMineStar& s : answer.Stars) {
                auto* b = new TGPInfoMineButton(parent);
                b->SetVisible(false);
                b->SetDate(s.Date);
                b->SetTooltip(s.Tooltip);
                b->SetGUID(s.GUID);
                b->SetTextColor(colour);
                if (font)
                    b->SetDefFont(*font);
                // The handler belongs to the star it captures, so b lives as long as the handler
                // does.
                b->Clicked = [this, b](widgets::TGPVirtualControl*, gfx::Point) { OnButtonClicked(*b); };
                m_lstBtns.push_back(b);
            }
            RepositionButtons();
        }
    }
    SetLockVirtualControlList(false);
    if (parent)
        Refresh(false);
}

void TKLineInfoMineAddin::ClearButtons() {
    FThread.check();
    FreeControls(IsInfoMineButton);
    m_lstBtns.clear();
}

void TKLineInfoMineAddin::OnChangeCode() {
    FThread.check();
    TKLineAddinEx::OnChangeCode();
    m_bRequested = false;
    ClearButtons();
}

// Stars are made only when an answer arrives; here they are just moved to match the new view.
void TKLineInfoMineAddin::RecalcAllDrawData() {
    FThread.check();
    if (!Enabled())
        return;
    SetLockVirtualControlList(true);
    RepositionButtons();
    SetLockVirtualControlList(false);
}

void TKLineInfoMineAddin::RepositionButtons() {
    TGPKLine* k = PricePane();
    IKLineDataSource* d = Data();
    if (!k || !d)
        return;
    const TKLineCycleLogic& vc = k->GetVCKLine();
    const widgets::KDataArray& bars = k->KLineData();
    // Fewer bars than the view shows means the pane's bars do not match the view yet, so the stars
    // stay where they are.
    if (static_cast<int>(bars.size()) < vc.GetViewedKLineCount())
        return;
    const int first = vc.StartCycle(), last = first + vc.GetViewedKLineCount() - 1;
    const int Y = vc.WindowYMax();
    for (TGPInfoMineButton* b : m_lstBtns) {
        const int c = d->CycleByDate(DateOfDateTime(b->Date()), true);
        // The bars array starts at the first visible bar, so c - first is its index: with first =
        // 100, cycle 120 is bars[20]. Stars outside the view are hidden, not freed.
        if (c < first || c > last || c - first >= static_cast<int>(bars.size())) {
            b->SetVisible(false);
            continue;
        }
        const int x = bars[static_cast<std::size_t>(c - first)].XPos;
        // A box of 10 by 10 centred on the bar: XPos 200 and Y 400 give 195 to 205 across and 400
        // to 410 down.
        b->SetRect({x - 5, Y, x + 5, Y + 10});
        b->SetVisible(true);
    }
}

void TKLineInfoMineAddin::OnButtonClicked(const TGPInfoMineButton& b) {
    const auto& open = InfoMineWindowOpener();
    if (!open)
        return;
    TInfoMineWindowArgs args;
    // The window shows a copy: a later answer replaces the add-in's list.
    args.List = m_lstInfoMine;
    args.CurGUID = b.GUID();
    args.Comm = m_comm;
    // Falls back to the frame's object when no request has stored one.
    if (!args.Comm)
        if (widgets::TGraphicsFrameEx* f = Frame())
            args.Comm = f->GetHttpComm();
    args.Server = Server();
    args.Settings = m_settings;
    open(std::move(args));
}

}  // namespace quotes::charts::addins
