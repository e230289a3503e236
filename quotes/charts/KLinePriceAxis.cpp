/*
 * Converts prices to pane rows and back and paints the labels and grid for the kind shown. Fit
 * gives the shared rows object its vertical range, in prices or in logarithms, and RowOf and
 * ValueAtRow go through that same object, so they hold only after a Fit made under the mapping
 * still in use. Draw reads the range back from the rows, picks one of three renderers and sets it
 * up from the view. Nothing is painted until CreateRenderers has run.
 */
#include "quotes/charts/KLinePriceAxis.h"

#include "quotes/charts/KLineCycleLogic.h"
#include "quotes/charts/KLineRules.h"
#include "quotes/charts/PriceAxis.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/chart/CoordinateRender.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace quotes::charts {

// The log mapping exists from construction, so conversions and Fit do not wait for the renderers.
// `overlaid` must hold a callable, because Shown calls it without a test.
TKLinePriceAxis::TKLinePriceAxis(TKLineCycleLogic& rows, std::function<bool()> overlaid)
    : m_rows(rows), m_overlaid(std::move(overlaid)), m_log(std::make_unique<widgets::TLogCoordTransUtil>()) {}

// Defined here because the header only forward-declares the types the unique_ptrs delete.
TKLinePriceAxis::~TKLinePriceAxis() = default;

void TKLinePriceAxis::CreateRenderers(widgets::TGraphicsObject* owner) {
    m_coord = std::make_unique<widgets::TKLineCoordinateRender>(owner);
    m_logcoord = std::make_unique<widgets::TKLineLogCoordinateRender>(owner);
    m_perccoord = std::make_unique<widgets::TKLinePercent2CoordinateRender>(owner);
}

// Renderers not made yet are skipped and the style is not remembered, so this has to follow
// CreateRenderers to have an effect.
void TKLinePriceAxis::SetStyle(int labelFont, const char* gridKey) {
    for (widgets::TCoordinateRenderBase* r :
         std::initializer_list<widgets::TCoordinateRenderBase*>{m_coord.get(), m_logcoord.get(), m_perccoord.get()})
        if (r) {
            r->SetAxisFont(labelFont);
            r->GridColorKey = gridKey;
        }
}

// The range test relies on ctAuto being the last enumerator. Only the choice changes here: after a
// switch to or from the log kind the rows keep their old range until the next Fit.
bool TKLinePriceAxis::Choose(int kind) {
    if (kind < 0 || kind > static_cast<int>(eCoordType::ctAuto))
        return false;
    m_chosen = static_cast<eCoordType>(kind);
    return true;
}

double TKLinePriceAxis::ToAxis(double price) const { return Log() ? m_log->GetLogByValue(price) : price; }

double TKLinePriceAxis::FromAxis(double value) const { return Log() ? m_log->GetValueByLog(value) : value; }

int TKLinePriceAxis::RowOf(double price) const { return m_rows.RowOf(ToAxis(price)); }

double TKLinePriceAxis::ValueAtRow(int y) const { return FromAxis(m_rows.Window2Logic({0, y}).Y); }

void TKLinePriceAxis::Fit(double highest, double lowest, double lastClose) {
    if (Log()) {
        m_log->SetValues(highest, lowest, lastClose, 1.1);
        // Cycle count and x origin go back in unchanged, so a fit moves the vertical range only.
        // On the linear branch, 12 and 10 give a length of 2 starting at 10.
        m_rows.SetAxisInfo(m_rows.CycleCount(), m_log->Length(), m_rows.XOrg(), m_log->Min());
    } else {
        m_rows.SetAxisInfo(m_rows.CycleCount(), highest - lowest, m_rows.XOrg(), lowest);
    }
}

void TKLinePriceAxis::Draw(gfx::Canvas& dc, const TKLinePriceAxisView& view) {
    if (!m_coord)
        return;
    const eCoordType kind = Shown();
    auto prepare = [&](widgets::TCoordinateRenderBase& r) {
        r.SetVC(&m_rows);
        r.SetrcDraw(view.Plot);
        r.SetOffset(view.TopOffset);
        // Lines beyond the renderer's own array are dropped; the count set below keeps older
        // entries past n out of use.
        const std::size_t n = std::min(view.VLines.size(), r.m_data.size());
        std::copy_n(view.VLines.begin(), n, r.m_data.begin());
        r.m_nVLIneCount = static_cast<int>(n);
    };
    switch (kind) {
        case eCoordType::ctNormal:
        case eCoordType::ctPercent:
        case eCoordType::ctRound:
        case eCoordType::ctAuto: {
            if (!view.Bars)
                return;
            // Four kinds share this renderer, so each paint sets every option again. Without the
            // clear of m_refLine, a rounded axis would leave its lines behind on a normal one.
            widgets::TKLineCoordinateRender& r = *m_coord;
            prepare(r);
            r.PercentCoord = kind == eCoordType::ctPercent;
            // Prices keep two decimals when the market has no price format.
            r.FormatItem = view.Format;
            r.Percent = 2;
            r.PercentZeroRef = kind == eCoordType::ctPercent && !view.Close.empty() ? view.Close.back() : 0;
            r.m_refLine.clear();
            if (kind == eCoordType::ctNormal || kind == eCoordType::ctPercent) {
                r.IndexGraduationType = widgets::eIndexGraduationType::eFixCount;
                r.SetLineCount(PriceAxisLineCount(view.Plot.height()));
            } else if (kind == eCoordType::ctRound) {
                r.IndexGraduationType = widgets::eIndexGraduationType::eFixGraduation;
                r.m_refLine = RoundGraduationRefLines(m_rows.LogicYMin(), m_rows.YAxisLen());
                r.SetLineCount(6);
            } else {
                r.IndexGraduationType = widgets::eIndexGraduationType::eFixGraduation;
                r.m_refLine = AutoGraduationRefLines(view.Grad, m_rows.WindowYMax() - m_rows.WindowYMin(),
                                                     m_rows.LogicYMin(), m_rows.YAxisLen());
                // An empty list of reference lines still asks for a count of one.
                r.SetLineCount(std::max<int>(1, static_cast<int>(r.m_refLine.size())));
            }
            r.Draw(dc);
            break;
        }
        case eCoordType::ctPercent2: {
            if (!view.Bars)
                return;
            prepare(*m_perccoord);
            // A negative start turns into a huge index here, fails the bound test and gives a zero
            // reference of 0.
            const auto first = static_cast<std::size_t>(m_rows.StartCycle());
            m_perccoord->ZeroRef = first < view.Open.size() ? view.Open[first] : 0;
            m_perccoord->Draw(dc);
            break;
        }
        case eCoordType::ctLog:
            prepare(*m_logcoord);
            m_logcoord->LogUtil = m_log.get();
            m_logcoord->Draw(dc);
            break;
    }
}

}  // namespace quotes::charts
