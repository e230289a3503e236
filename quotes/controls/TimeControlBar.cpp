/*
 * Keeps one chosen index, as a number and a name, and pushes it to the widgets associated with the
 * bar. Both menus lead to OnIndexMenuClick, which stores the pair, then has SetMinuteCodes send
 * the index's code to the charts and RefreshDynamicReports send the name to the reports.
 * OnInitialize creates the child controls; methods that may run before it test a control pointer
 * first. The first show fills the menus and gives the charts the default index, while the reports
 * get a sector only after a choice.
 */
#include "quotes/controls/TimeControlBar.h"

#include "core/rtti/PublishedClass.h"
#include "quotes/controls/DatePicker.h"
#include "quotes/controls/GPMenuButton.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/report/UGPComboBox.h"
#include "widgets/reporttabs/ReportTabContainers.h"
#include "widgets/uColorMgrEx.h"

#include <variant>

namespace quotes::controls {

namespace {

// Null means the number is not in the table, as for the market groups, which carry 0, so callers
// test the result before use.
const TTimeBarIndex* IndexByNumber(int number) {
    for (const TTimeBarIndex& i : kTimeBarIndexes)
        if (i.number == number)
            return &i;
    return nullptr;
}

// The grouped menu of the button: its leaves carry the index numbers, so
// "沪深300" there gives the first index as in the drop-down menu (numbered in
// menu order it gave the fourth index's code, and "中小板100" nothing); the
// market groups carry none.
std::vector<widgets::TMenuItem> GroupedMenu() {
    auto entry = [](int command, const char* caption) {
        widgets::TMenuItem m;
        m.Command = command;
        m.Caption = caption;
        return m;
    };
    widgets::TMenuItem shanghai = entry(0, "沪市");
    shanghai.Items = {entry(2, "上证50"), entry(3, "上证180")};
    widgets::TMenuItem shenzhen = entry(0, "深市");
    shenzhen.Items = {entry(4, "中小板100")};
    return {shanghai, entry(1, "沪深300"), shenzhen};
}

// Depth first, an entry before its children. For command 4 in the grouped menu it passes 沪市 (0),
// its leaves 2 and 3, then 沪深300 (1), and finds 中小板100 under 深市. An empty result means no match.
std::string CaptionOf(const std::vector<widgets::TMenuItem>& items, int command) {
    for (const widgets::TMenuItem& m : items) {
        if (m.Command == command)
            return m.Caption;
        if (std::string c = CaptionOf(m.Items, command); !c.empty())
            return c;
    }
    return {};
}

// Reads by published name, so the widget's class need not be known here. A missing property and
// one that is not a string both give an empty text, which RefreshDynamicReports takes as not
// given.
std::string TextProperty(widgets::THQBaseWidget& w, const char* name) {
    const auto v = core::rtti::PublishedClasses().GetProp(w, name);
    const std::string* s = v ? std::get_if<std::string>(&*v) : nullptr;
    return s ? *s : std::string();
}

}  // namespace

void TGPTimeControlBar::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    // The four controls are created together, so a test of one pointer elsewhere stands for all. A
    // repeated call keeps them but still resets the choice below.
    if (!FTestMenuBtn) {
        FTestMenuBtn = new TGPMenuButton(this);
        FTimePickerStart = new TGPDatetimePicker(this);
        FTimePickerEnd = new TGPDatetimePicker(this);
        FSectorSel = new widgets::TGPComboBoxControl(this);
    }
    // Number and name must describe the same row of kTimeBarIndexes: the charts follow the number,
    // the reports the name.
    FSectorCur = 1;
    FSectorName = "沪深300";
    PlaceControls();
    for (TGPDatetimePicker* p : {FTimePickerStart, FTimePickerEnd}) {
        p->SetVisible(GetVisible());
        p->SetKind(TDateTimeKind::dtkTime);
        p->SetFormat("HH:mm");
        p->SetBackColor(gfx::rgb(255, 255, 255));
        // Editing the times changes nothing on the charts.
        p->OnChange = [](TGPDatetimePicker*) {};
    }
    FSectorSel->SetCaption(FSectorName);
    if (m_ColorMgr) {
        FTestMenuBtn->SetColorBK(m_ColorMgr->GetColor("HQC_TEXT"));
        if (const auto pen = m_ColorMgr->pen("HQC_BORDER"))
            FTestMenuBtn->PenBorder = *pen;
        if (const auto brush = m_ColorMgr->brush("HQC_BACKGD"))
            FTestMenuBtn->BrushBK = *brush;
    }
    FSectorSel->OnSelItem = [this](const widgets::TComboMenuItem& item) {
        OnIndexMenuClick(static_cast<int>(item.Tag), item.Caption);
    };
    // The menu button reports only a command number, so the caption is looked up in its own menu;
    // the drop-down item above brings its caption along.
    FTestMenuBtn->OnMenuCommand = [this](int command) {
        OnIndexMenuClick(command, CaptionOf(FTestMenuBtn->PopupMenu(), command));
    };
}

void TGPTimeControlBar::PlaceControls() {
    if (!FTestMenuBtn)
        return;
    // The controls' rectangles are in the bar's own coordinates.
    const gfx::Rect bar = GetControlRect();
    const gfx::Rect r{0, 0, bar.width(), bar.height()};
    const int top = r.top + 2, bottom = r.bottom - 2;
    // The pickers hang on the right edge, the other two on the left. In a bar 600 wide the pickers
    // span 440 to 500 and 520 to 580; below a width of 290 the start picker would reach into the
    // menu button, which ends at 130.
    FTimePickerStart->SetRect({r.right - 160, top, r.right - 100, bottom});
    FTimePickerEnd->SetRect({r.right - 80, top, r.right - 20, bottom});
    FSectorSel->SetRect({r.left + 5, top, r.left + 65, bottom});
    FTestMenuBtn->SetRect({r.left + 70, top, r.left + 130, bottom});
}

void TGPTimeControlBar::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    PlaceControls();
    if (FTimePickerStart) {
        FTimePickerStart->OnParentSizeChange();
        FTimePickerEnd->OnParentSizeChange();
    }
}

void TGPTimeControlBar::OnChangeVisible(bool bFireSource) {
    Thread().check();
    THQBaseWidget::OnChangeVisible(bFireSource);
    if (FTimePickerStart) {
        FTimePickerStart->SetVisible(GetVisible());
        FTimePickerEnd->SetVisible(GetVisible());
    }
}

void TGPTimeControlBar::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    BuildIndexMenus();
    SetMinuteCodes();
}

void TGPTimeControlBar::BuildIndexMenus() {
    if (!FSectorSel)
        return;
    // Cleared first so that a second call does not list the indexes twice.
    FSectorSel->ClearItems();
    for (const TTimeBarIndex& i : kTimeBarIndexes)
        FSectorSel->AppendItem(i.name, static_cast<std::uint32_t>(i.number), {});
    FSectorSel->SetCaption(FSectorName);
    FTestMenuBtn->SetPopupMenu(GroupedMenu());
}

void TGPTimeControlBar::SetChangeTime(double ADTStart, double ADTEnd) {
    Thread().check();
    if (!FTimePickerStart)
        return;
    FTimePickerStart->SetTime(ADTStart);
    FTimePickerEnd->SetTime(ADTEnd);
}

void TGPTimeControlBar::OnIndexMenuClick(int tag, const std::string& caption) {
    // Checked before anything is stored, so a rejected tag leaves number, name and caption as they
    // were.
    if (!IndexByNumber(tag))
        return;
    FSectorName = caption;
    FSectorCur = tag;
    SetMinuteCodes();
    RefreshDynamicReports();
    if (FSectorSel)
        FSectorSel->SetCaption(FSectorName);
    Invalidate(false);
}

void TGPTimeControlBar::SetMinuteCodes() {
    Thread().check();
    const TTimeBarIndex* index = IndexByNumber(FSectorCur);
    const auto charts = GetAssocWidget("TGPMinute");
    if (!index || !charts)
        return;
    quotedata::CodeData code;
    code.Clear();
    code.t = 1;
    code.SetZelmCode(index->code);
    for (widgets::THQBaseWidget* chart : *charts) {
        // Each chart gets its code before requests are fired through its frame's adapter. A chart
        // without a frame or adapter still gets the code.
        chart->FireSetCode(code, false);
        if (widgets::TGraphicsFrame* frame = chart->ParentFrame())
            if (widgets::IHQNetAdapter* net = frame->GetNetAdapter())
                net->FireRequests(true, false);
    }
}

void TGPTimeControlBar::RefreshDynamicReports() {
    Thread().check();
    const auto reports = GetAssocWidget("TGPConfigDynamicReport");
    if (!reports)
        return;
    for (widgets::THQBaseWidget* w : *reports) {
        auto* report = dynamic_cast<widgets::IReportWidget*>(w);
        if (!report)
            continue;
        // The remembered names outlast the loop and the call, so the order of the widgets matters:
        // with report names "A", "" and "B" the second uses "A", and on the next choice an empty
        // first one would start from "B".
        std::string reportName = TextProperty(*w, "ReportName");
        std::string configName = TextProperty(*w, "ConfigName");
        // An empty name takes the last one seen; a given one is remembered.
        if (reportName.empty())
            reportName = FReportType;
        else
            FReportType = reportName;
        if (configName.empty())
            configName = FConfigType;
        else
            FConfigType = configName;
        report->SetSectorAndReport(FSectorName, configName);
        report->RefreshReport(reportName);
    }
}

}  // namespace quotes::controls
