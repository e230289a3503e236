#pragma once

// The user drawing lines of a K-line price pane: placing a new line by press,
// move and release, dragging a point or the whole line, text marks through
// the text box, regression objects refitted at every move, deletion, and the
// lines of the security and cycle kept in its line file. Points are (date,
// value); bars follow the dates after every recalculation. Main thread only.

#include "quotes/charts/KLineUserLineLayer.h"
#include "quotes/charts/lines/UUserLineSerialize.h"
#include "widgets/chart/ChartLines.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quotes::charts::lines {

// The pane type the price pane's lines are filed under.
inline constexpr int kPricePaneLines = 1001;

class TKLineUserLines : public IKLineUserLineLayer {
public:
    explicit TKLineUserLines(TGPKLine& pane);

    bool Drawing() const override { return m_bDrawing; }
    bool ButtonDown(gfx::Point pt, int tool, gfx::Point screen) override;
    void MouseMove(gfx::Point pt) override;
    void ButtonUp(gfx::Point pt) override;
    bool EditTextAt(gfx::Point pt, gfx::Point screen) override;
    bool SelectAt(gfx::Point pt) override;
    bool DeleteCurrent() override;
    void DeleteAll() override;
    int LineCount() const override { return m_mgr.LineCount(); }
    void Load(const std::string& code, int cycle) override;
    void Save() override;
    void Rebind() override;
    void Paint(gfx::Canvas& dc) override;

    TUserLine* Line(int i) const;
    TUserLine* Current() const;
    TUserLineSerialize& Store() { return m_store; }

private:
    // The bar and value under a point; false off the bars.
    bool PointAt(gfx::Point pt, int& bar, double& value) const;
    void SetPoint(TUserLine& l, int i, int bar, double value) const;
    double DateOf(int bar) const;
    void Bind(TUserLine& l) const;
    void Refit(TUserLine& l) const;
    void SelectOnly(TUserLine* l);
    void Remove(TUserLine* l);

    TGPKLine& m_pane;
    TUserLineSerialize m_store;
    widgets::TLineMgr m_mgr;
    TUserLine* m_current = nullptr;
    int m_nPart = 0;
    bool m_bDrawing = false;
    int m_nStartBar = 0;
    double m_dStartValue = 0;
    std::string m_code;
    int m_nCycle = 0;
};

}  // namespace quotes::charts::lines
