#pragma once

// Two light controls other widgets embed: TGPTextViewer shows a long text
// wrapped to its owner's width as the rows of a one-column grid, and
// TGPProgressBarCtrl keeps a progress position but draws only a waiting
// message. Wrapping is a pure step over a text measure. Main thread only
// (the viewer asserts it and takes no lock).

#include "platform/thread/ThreadAffinity.h"
#include "widgets/report/UGPReport.h"

#include <functional>
#include <string>
#include <vector>

namespace widgets {
class TGPVertScrollBar;
}

namespace quotes::navigation {

// The lines of a text for a width limit: a line feed ends a line and the
// character after it joins the next one untested; a run already wider than
// the limit ends before the next character. An empty text has no lines; a
// text ending in a line feed ends with an empty line.
std::vector<std::string> WrapText(const std::string& AText, int ALimit,
                                  const std::function<int(const std::string&)>& AMeasure);

class TGPTextViewer : public widgets::TGPReportControl {
public:
    explicit TGPTextViewer(widgets::TGraphicsObject* AOwner);
    std::string_view ClassName() const override { return "TGPTextViewer"; }

    void SetText(const std::string& Value);
    const std::string& Text() const { return FText; }
    gfx::Color ForeColor() const { return FForeColor; }
    void SetForeColor(gfx::Color v) { FForeColor = v; }
    const gfx::Font& Font() const { return FFont; }
    void SetFont(const gfx::Font& v) { FFont = v; }
    void SetReportRect(const gfx::Rect& ARect);
    void OnParentSizeChange() {}
    const std::vector<std::string>& Lines() const { return m_lstStrings; }
    widgets::TGPVertScrollBar* ScrollBar() const { return m_sbrVert; }
    // The width measure (the frame window's canvas with the viewer's font);
    // tests set their own.
    std::function<int(const std::string&)> Measure;

private:
    void Layout(const gfx::Rect& R);
    void Rebuild();
    int LineLimit() const;
    void DrawRow(gfx::Canvas& dc, gfx::Rect& rcItem, widgets::PGridItem pItem);

    std::vector<std::string> m_lstStrings;
    widgets::TGPVertScrollBar* m_sbrVert;
    gfx::Color FForeColor = 0;
    gfx::Font FFont;
    std::string FText;
    platform::ThreadAffinity m_thread;
};

class TGPProgressBarCtrl : public widgets::TGPVirtualControl {
public:
    explicit TGPProgressBarCtrl(widgets::TGraphicsObject* AOwner) : TGPVirtualControl(AOwner) {}
    std::string_view ClassName() const override { return "TGPProgressBarCtrl"; }

    int GetPos() const { return m_iPos; }
    void SetPos(int APos) { m_iPos = APos; }
    void GetRange(int& ALower, int& AUpper) const {
        ALower = m_iLower;
        AUpper = m_iUpper;
    }
    void SetRange(int ALower, int AUpper) {
        m_iLower = ALower;
        m_iUpper = AUpper;
    }
    void SetStep(int AStep) { m_iStep = AStep; }
    // Redraws at once; the position stays.
    int StepIt();
    void DrawForWait(gfx::Canvas& dc, const std::string& AMessage, const gfx::Rect& rcAbsRect);
    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void DrawMini(gfx::Canvas& dc, const gfx::Rect& rcAbsRect, gfx::Rect& rcUpdate) override;

    std::string Tips;

private:
    int m_iStep = 0, m_iPos = 0, m_iLower = 0, m_iUpper = 0;
};

}  // namespace quotes::navigation
