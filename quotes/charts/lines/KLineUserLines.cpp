/*
 * Lets the user draw, pick, drag, edit and delete lines on a chart pane, and keeps them stored per
 * security code, cycle and pane type. A small host object hides whether the pane is the price pane
 * or an indicator, so the line logic exists once. ButtonDown picks or creates the current line,
 * MouseMove shifts its points, and ButtonUp completes and saves it. Each point holds both a bar
 * index and a date, and Bind uses the date to find the bar again when the data changes. Load must
 * have set a code before Save stores anything.
 */
#include "quotes/charts/lines/KLineUserLines.h"

#include "hqcalc/QuoteValues.h"
#include "quotes/charts/IndexPaneRules.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "quotes/charts/lines/RegressionLine.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <cmath>

namespace quotes::charts::lines {

namespace {

// A parallel line's third point starts this far below the first.
constexpr int kParallelOffset = 24;

// The price pane: its own bar logic, log axis and regression fits.
class TPriceHost final : public IUserLineHost {
public:
    explicit TPriceHost(TGPKLine& pane) : m_pane(pane) {}
    widgets::TGraphicsObject& Owner() const override { return m_pane; }
    IKLineDataSource* Source() const override { return m_pane.Source(); }
    int BarAtX(int x) const override { return m_pane.BarAtX(x); }
    double ValueAtY(int y) const override { return m_pane.ValueAtY(y); }
    widgets::TVirtualCoordinate* LineVC() const override { return &m_pane.GetVCKLine(); }
    // The kind shown: its mapping is the candles'.
    int CoordType() const override { return static_cast<int>(m_pane.PriceAxis().Shown()); }
    const widgets::TLogCoordTransUtil* LogUtil() const override { return m_pane.LogUtil(); }
    gfx::Rect DrawRect() const override { return m_pane.UserDrawRect(); }
    IKLineDialogs* Dialogs() const override { return m_pane.Dialogs(); }
    void SetTool(int nType, bool bNotify) override { m_pane.SetUserDrawType(nType, bNotify); }
    int PaneType() const override { return kPricePaneLines; }
    std::string IndexName() const override { return {}; }
    bool FitsRegressions() const override { return true; }

private:
    TGPKLine& m_pane;
};

// An indicator pane: the price pane's bars, the pane's linear values, the
// price pane's tool and forms; filed under the pane's kind.
class TIndexHost final : public IUserLineHost {
public:
    // The fixed coordinate type 0 and the null log utility below make MouseMove shift lines on
    // this pane by plain differences.
    explicit TIndexHost(TGPKLineIndex& pane) : m_pane(pane) {}
    widgets::TGraphicsObject& Owner() const override { return m_pane; }
    IKLineDataSource* Source() const override { return m_pane.Source(); }
    int BarAtX(int x) const override { return m_pane.BarAtX(x); }
    double ValueAtY(int y) const override { return m_pane.ValueAtY(y); }
    widgets::TVirtualCoordinate* LineVC() const override { return &m_pane.UserLineVC(); }
    int CoordType() const override { return 0; }
    const widgets::TLogCoordTransUtil* LogUtil() const override { return nullptr; }
    gfx::Rect DrawRect() const override { return m_pane.UserLineRect(); }
    IKLineDialogs* Dialogs() const override {
        // Null while the pane has no container or the container no price pane; the text tool then
        // gets no dialog and its new mark is removed.
        TGPKLine* price = Price();
        return price ? price->Dialogs() : nullptr;
    }
    void SetTool(int nType, bool bNotify) override {
        if (TGPKLine* price = Price())
            price->SetUserDrawType(nType, bNotify);
    }
    int PaneType() const override { return m_pane.IndexType(); }
    std::string IndexName() const override { return IndexShortName(m_pane.IndexType()); }
    bool FitsRegressions() const override { return false; }

private:
    TGPKLine* Price() const { return m_pane.Container() ? m_pane.Container()->PricePane() : nullptr; }
    TGPKLineIndex& m_pane;
};

}  // namespace

// m_store's initialiser reads m_host, so m_host has to be initialised first; the argument itself
// is already moved from by then.
TKLineUserLines::TKLineUserLines(std::unique_ptr<IUserLineHost> host)
    : m_host(std::move(host)), m_store(&m_host->Owner()) {}

TKLineUserLines::TKLineUserLines(TGPKLine& pane) : TKLineUserLines(std::make_unique<TPriceHost>(pane)) {}

TKLineUserLines::TKLineUserLines(TGPKLineIndex& pane) : TKLineUserLines(std::make_unique<TIndexHost>(pane)) {}

TKLineUserLines::~TKLineUserLines() = default;

// Null for an order without a line and for a line of another class; the loops over the manager
// skip such entries.
TUserLine* TKLineUserLines::Line(int i) const { return dynamic_cast<TUserLine*>(m_mgr.GetLineByOrder(i)); }

TUserLine* TKLineUserLines::Current() const { return m_current; }

// The bar is not checked here: callers pass only bars they have tested against BarCount. Without a
// source the date is 0.
double TKLineUserLines::DateOf(int bar) const {
    IKLineDataSource* src = m_host->Source();
    return src ? hqcalc::IntDateTimeToDateTime(src->BarDate(bar), src->BarTime(bar)) : 0;
}

bool TKLineUserLines::PointAt(gfx::Point pt, int& bar, double& value) const {
    IKLineDataSource* src = m_host->Source();
    // bar is written even when the result is false, while value is set only on success.
    bar = m_host->BarAtX(pt.x);
    if (!src || bar < 0 || bar >= src->BarCount())
        return false;
    value = m_host->ValueAtY(pt.y);
    return true;
}

// Writes index and date together, as Bind trusts an index only while its bar still has the point's
// date. i counts from 0, whereas the part numbers in m_nPart count from 1.
void TKLineUserLines::SetPoint(TUserLine& l, int i, int bar, double value) const {
    FThread.check();
    l.m_anCycle[static_cast<std::size_t>(i)] = bar;
    l.m_aptSelect[static_cast<std::size_t>(i)] = {DateOf(bar), value};
}

void TKLineUserLines::Bind(TUserLine& l) const {
    FThread.check();
    // These are copies of the pane's present state. After a change of axis kind, drawing area or
    // colour manager the lines keep the old ones until they are bound again.
    l.VC = m_host->LineVC();
    l.m_colorMgr = m_host->Owner().ColorMgr();
    l.m_nCoodType = m_host->CoordType();
    l.m_logutil = m_host->LogUtil();
    l.m_rcRect = m_host->DrawRect();
    l.m_bValid = true;
    IKLineDataSource* src = m_host->Source();
    // Without bars the line is still bound to the pane, and its points keep their old indexes.
    if (!src || src->BarCount() == 0)
        return;
    // A bar still carrying its point's date keeps it; otherwise the date is
    // searched (bars arrive and shift under the lines).
    for (int i = 0; i < l.m_nPointCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const int bar = l.m_anCycle[k];
        if (bar >= 0 && bar < src->BarCount() && DateOf(bar) == l.m_aptSelect[k].X)
            continue;
        // If five older bars are put in front, a point at bar 99 no longer matches its date there,
        // and the search finds it at 104. When nothing is found the old index stays.
        const int found = src->CycleByDate(hqcalc::DateTimeToDateInt(l.m_aptSelect[k].X), true);
        if (found >= 0)
            l.m_anCycle[k] = found;
    }
}

void TKLineUserLines::Refit(TUserLine& l) const {
    // The range test relies on the regression types lying next to each other, from ulTropicLine to
    // ulTropicAlley.
    if (!m_host->FitsRegressions() || l.m_nUserLineType < ulTropicLine || l.m_nUserLineType > ulTropicAlley)
        return;
    IKLineDataSource* src = m_host->Source();
    if (!src)
        return;
    const int n = src->BarCount();
    // Dates of all bars are gathered again at each call, and MouseMove calls this for every
    // accepted move of a regression line.
    std::vector<double> dates(static_cast<std::size_t>(n));
    for (int b = 0; b < n; ++b)
        dates[static_cast<std::size_t>(b)] = DateOf(b);
    PlaceRegressionLine(l, {dates, src->Series(kItemClose), src->Series(kItemHigh), src->Series(kItemLow)});
}

// Passing null deselects every line.
void TKLineUserLines::SelectOnly(TUserLine* l) {
    for (int i = 0; i < m_mgr.LineCount(); ++i)
        if (widgets::TLine* x = m_mgr.GetLineByOrder(i))
            x->Selected = x == l;
}

void TKLineUserLines::Remove(TUserLine* l) {
    FThread.check();
    if (!l)
        return;
    // The manager owns the line, so the pointer is dropped before RemoveLine can leave it
    // dangling.
    if (m_current == l)
        m_current = nullptr;
    m_mgr.RemoveLine(static_cast<std::uint32_t>(l->m_nLineId));
}

// Existing lines come before the tool: a press on one picks it up even while a tool is active, and
// the first hit in the manager's order wins. True means the press was used. A press that hits
// nothing clears the selection.
bool TKLineUserLines::ButtonDown(gfx::Point pt, int tool, gfx::Point screen) {
    m_nPart = 0;
    for (int i = 0; i < m_mgr.LineCount(); ++i) {
        TUserLine* l = Line(i);
        if (!l || !l->SelectAt(pt))
            continue;
        SelectOnly(l);
        m_current = l;
        // SelectAt has left the part that was hit in m_nStatus: 1 to 3 for a point, kStatusBody
        // for the line as a whole.
        m_nPart = l->m_nStatus;
        m_bDrawing = true;
        m_host->SetTool(l->m_nUserLineType, false);
        // Dragging the body needs a starting bar and value to measure from; where the press lies
        // on no bar, the line is selected but cannot be dragged.
        if (m_nPart == kStatusBody && !PointAt(pt, m_nStartBar, m_dStartValue))
            m_bDrawing = false;
        return true;
    }
    m_current = nullptr;
    SelectOnly(nullptr);
    int bar = 0;
    double value = 0;
    if (tool == 0 || !PointAt(pt, bar, value))
        return false;
    std::unique_ptr<TUserLine> line = CreateUserLine(tool, &m_host->Owner());
    if (!line)
        return false;
    SetPoint(*line, 0, bar, value);
    // The third point shares the first one's bar: for a press at y = 100 it takes the value at y =
    // 124. The second point follows with the mouse.
    if (tool == ulParallel)
        SetPoint(*line, 2, bar, m_host->ValueAtY(pt.y + kParallelOffset));
    line->m_nStatus = kStatusCreating;
    // The id is needed before AddLine, which files the line under it, and Remove later finds the
    // line by it.
    line->m_nLineId = m_store.Add();
    Bind(*line);
    TUserLine* l = line.get();
    if (!m_mgr.AddLine(static_cast<std::uint32_t>(l->m_nLineId), l, true, true))
        return false;
    // Ownership passes to the manager only once AddLine has succeeded; on failure the unique_ptr
    // frees the line.
    line.release();
    m_current = l;
    m_bDrawing = true;
    if (tool == ulText) {
        // The text comes at once; without it the mark goes.
        m_bDrawing = false;
        std::string text;
        IKLineDialogs* d = m_host->Dialogs();
        if (d && d->AskUserText(screen, {}, text)) {
            l->SetText(text);
            l->m_nStatus = kStatusComplete;
            Save();
        } else {
            Remove(l);
        }
        // The text tool serves for one mark: it is switched off whether a text was entered or not.
        m_host->SetTool(0, true);
    }
    return true;
}

void TKLineUserLines::MouseMove(gfx::Point pt) {
    TUserLine* l = m_current;
    if (!m_bDrawing || !l)
        return;
    int bar = 0;
    double value = 0;
    if (!PointAt(pt, bar, value))
        return;
    if (l->m_nStatus == kStatusCreating) {
        // The first move sets the second point, then hands over to the branch below: with m_nPart
        // at 2, later moves set index 2 - 1 = 1.
        SetPoint(*l, 1, bar, value);
        l->m_nStatus = 2;
        m_nPart = 2;
        SelectOnly(l);
    } else if (m_nPart >= 1 && m_nPart <= 3) {
        SetPoint(*l, m_nPart - 1, bar, value);
    } else if (m_nPart == kStatusBody) {
        IKLineDataSource* src = m_host->Source();
        // The shift is measured from the last accepted position, not from the press: grabbed at
        // bar 40 with the mouse now at 43, every point moves by 3.
        const int db = bar - m_nStartBar;
        const widgets::TLogCoordTransUtil* logutil = m_host->LogUtil();
        const bool log = m_host->CoordType() == 3 && logutil;
        const auto map = [&](double v) { return log ? logutil->GetLogByValue(v) : v; };
        const auto unmap = [&](double v) { return log ? logutil->GetValueByLog(v) : v; };
        // On a log axis the shift is taken in log values, so the line keeps its shape on screen.
        // Dragging from 10 to 12 moves a point at 20 to 22 on a linear axis, but to 24 under a
        // plain logarithm.
        const double dv = map(value) - map(m_dStartValue);
        // Only when every point stays on a bar.
        for (int i = 0; i < l->m_nPointCount; ++i) {
            // All points are tested before one is moved, or the line would be bent. With 100 bars
            // and a point at 98, a shift of 3 gives 101 and the whole move is dropped; the start
            // stays, so a later move makes up the difference.
            const int b = l->m_anCycle[static_cast<std::size_t>(i)] + db;
            if (!src || b < 0 || b >= src->BarCount())
                return;
        }
        for (int i = 0; i < l->m_nPointCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            SetPoint(*l, i, l->m_anCycle[k] + db, unmap(map(l->m_aptSelect[k].Y) + dv));
        }
        m_nStartBar = bar;
        m_dStartValue = value;
    }
    Refit(*l);
}

void TKLineUserLines::ButtonUp(gfx::Point pt) {
    TUserLine* l = m_current;
    if (!m_bDrawing || !l)
        return;
    // Takes in the release position first. For a click without movement this puts the second point
    // on the first, and the test below then removes the line.
    MouseMove(pt);
    m_bDrawing = false;
    m_nPart = 0;
    // Still creating after that move means the mouse was never over a bar since the press, so no
    // second point exists.
    const bool created = l->m_nStatus == kStatusCreating;
    l->m_nStatus = kStatusComplete;
    // A line whose first two points coincide is no line.
    if (created || (l->m_anCycle[0] == l->m_anCycle[1] && l->m_aptSelect[0].Y == l->m_aptSelect[1].Y))
        Remove(l);
    // Runs after a removal too, so the store does not keep a line that is gone from the pane.
    Save();
}

bool TKLineUserLines::EditTextAt(gfx::Point pt, gfx::Point screen) {
    for (int i = 0; i < m_mgr.LineCount(); ++i) {
        TUserLine* l = Line(i);
        if (!l || l->m_nUserLineType != ulText || !l->InSelectRange(pt))
            continue;
        std::string text;
        IKLineDialogs* d = m_host->Dialogs();
        if (d && d->AskUserText(screen, l->Text(), text)) {
            l->SetText(text);
            l->m_nStatus = kStatusComplete;
            Save();
        }
        // A cancelled dialog still counts as handled, with the text and the store unchanged.
        return true;
    }
    return false;
}

// Selects without starting a drag: m_bDrawing and the tool stay as they are. The line becomes the
// one DeleteCurrent removes.
bool TKLineUserLines::SelectAt(gfx::Point pt) {
    for (int i = 0; i < m_mgr.LineCount(); ++i) {
        TUserLine* l = Line(i);
        if (!l || !l->InSelectRange(pt))
            continue;
        SelectOnly(l);
        l->m_nStatus = kStatusComplete;
        m_current = l;
        return true;
    }
    return false;
}

bool TKLineUserLines::DeleteCurrent() {
    // Being current is not enough; the line must also still be marked as selected.
    if (!m_current || !m_current->Selected)
        return false;
    Remove(m_current);
    m_bDrawing = false;
    Save();
    return true;
}

void TKLineUserLines::DeleteAll() {
    // Cleared ahead of the manager, which would otherwise leave m_current pointing to a line it
    // has dropped.
    m_current = nullptr;
    m_bDrawing = false;
    m_mgr.Clear();
    Save();
}

// Drops the lines shown and any drag in progress without saving them, then switches to the new
// code and cycle. An empty code leaves the pane without lines and turns Save into a no-op.
void TKLineUserLines::Load(const std::string& code, int cycle) {
    FThread.check();
    m_current = nullptr;
    m_bDrawing = false;
    m_mgr.Clear();
    m_code = code;
    m_nCycle = cycle;
    m_store.SetParentFrame(dynamic_cast<widgets::TGraphicsFrameEx*>(m_host->Owner().ParentFrame()));
    m_store.SetIndexName(m_host->IndexName());
    m_store.Clear();
    if (code.empty())
        return;
    m_store.Load(code);
    m_store.LoadLines(cycle, m_host->PaneType(), m_mgr);
    // Lines from the store know nothing of this pane yet; binding gives them its coordinates and
    // matches their dates to the bars now loaded.
    Rebind();
}

void TKLineUserLines::Save() {
    if (m_code.empty())
        return;
    // The lines of this cycle and pane type go into the store first; the store is then saved under
    // the code.
    m_store.SaveLines(m_nCycle, m_host->PaneType(), m_mgr);
    m_store.Save(m_code);
}

// Needed whenever bars arrive or the pane's axis or area changes, since Bind only copies them.
void TKLineUserLines::Rebind() {
    for (int i = 0; i < m_mgr.LineCount(); ++i)
        if (TUserLine* l = Line(i))
            Bind(*l);
}

// Draws with the state of the last Bind and does not refresh it.
void TKLineUserLines::Paint(gfx::Canvas& dc) { m_mgr.Draw(dc); }

}  // namespace quotes::charts::lines
