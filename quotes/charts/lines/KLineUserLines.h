#pragma once

// The user drawing lines of a K-line price or indicator pane: placing a new
// line by press, move and release, dragging a point or the whole line, text
// marks through the text box, regression objects refitted at every move
// (price pane), deletion, and the lines of the security, cycle and pane kept
// in its line file. Points are (date, value); bars follow the dates after
// every recalculation. Main thread only; it is reached from the charts'
// handlers, which the graphics frame checks (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/charts/KLineUserLineLayer.h"
#include "quotes/charts/lines/UUserLineSerialize.h"
#include "widgets/chart/ChartLines.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace widgets {
class TLogCoordTransUtil;
class TVirtualCoordinate;
}  // namespace widgets

namespace quotes::charts {
class IKLineDataSource;
class IKLineDialogs;
}  // namespace quotes::charts

namespace quotes::charts::lines {

// The pane type the price pane's lines are filed under.
inline constexpr int kPricePaneLines = 1001;

// The pane a set of lines lives on: its bars, coordinates and forms.
class IUserLineHost {
public:
    virtual ~IUserLineHost() = default;
    virtual widgets::TGraphicsObject& Owner() const = 0;
    virtual IKLineDataSource* Source() const = 0;
    // The bar under a column (negative off the bars) and the value of a row.
    virtual int BarAtX(int x) const = 0;
    virtual double ValueAtY(int y) const = 0;
    virtual widgets::TVirtualCoordinate* LineVC() const = 0;
    // The kind of value axis shown (3: prices on the log mapping).
    virtual int CoordType() const = 0;
    virtual const widgets::TLogCoordTransUtil* LogUtil() const = 0;
    virtual gfx::Rect DrawRect() const = 0;
    virtual IKLineDialogs* Dialogs() const = 0;
    // The price pane's drawing tool.
    virtual void SetTool(int nType, bool bNotify) = 0;
    // The pane type the lines are filed under, and the file name's suffix.
    virtual int PaneType() const = 0;
    virtual std::string IndexName() const = 0;
    // Regression objects fit the closes (the price pane's lines only).
    virtual bool FitsRegressions() const = 0;
};

class TKLineUserLines : public IKLineUserLineLayer {
public:
    explicit TKLineUserLines(TGPKLine& pane);
    // An indicator pane's lines, filed under its kind.
    explicit TKLineUserLines(TGPKLineIndex& pane);
    explicit TKLineUserLines(std::unique_ptr<IUserLineHost> host);
    ~TKLineUserLines() override;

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

    std::unique_ptr<IUserLineHost> m_host;
    TUserLineSerialize m_store;
    widgets::TLineMgr m_mgr;
    TUserLine* m_current = nullptr;
    int m_nPart = 0;
    bool m_bDrawing = false;
    int m_nStartBar = 0;
    double m_dStartValue = 0;
    std::string m_code;
    int m_nCycle = 0;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::charts::lines
