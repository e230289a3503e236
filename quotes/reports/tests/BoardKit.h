#pragma once

// A quote board on a real page frame: a temporary installation with the
// report-definition map and a definition file, the frame's report loader
// over them, sectors and user sectors in memory, a page holding one
// dynamic report fed by the real quote data layer of ReportKit.h, and a
// window stand-in whose timers the test fires by hand.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageList.h"
#include "quotes/reports/QuoteReportsStartup.h"
#include "quotes/reports/UGPDynamicReport.h"
#include "quotes/reports/tests/ReportKit.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace quotes::reports::test {

// Serial number, code and name are local; price, change and volume quotes.
// "二十列" has 20 columns, 17 of them quotes.
inline constexpr const char* kQuoteReport = R"(<reports>
  <report name="报价" caption="报价">
    <col name="SerialId" caption="序号" showstate="stDefShow" islocal="true" isownerdraw="true" width="36" align="right"/>
    <col name="StockCode" caption="代码" mapname="STOCKCODE" showstate="stDefShow" islocal="true" width="76"/>
    <col name="StockName" caption="名称" showstate="stShow" islocal="true" width="72"/>
    <col name="NewPrice" caption="最新" format="NewPrice" mapname="NewPrice" datatype="rpSingle" showstate="stShow" islocal="false" width="64" align="right"/>
    <col name="Change" caption="涨幅%" format="ChangeRangeByPercent" mapname="ChangeRangeByPercent" datatype="rpSingle" showstate="stShow" islocal="false" width="64" align="right"/>
    <col name="Volume" caption="总手" format="Volume" mapname="Volume" datatype="rpSingle" showstate="stShow" islocal="false" width="80" align="right"/>
  </report>
  <report name="按名称" caption="按名称" sortcolname="StockName" sorttype="sdAsc">
    <col name="StockCode" caption="代码" mapname="STOCKCODE" showstate="stDefShow" islocal="true" width="64"/>
    <col name="StockName" caption="名称" showstate="stShow" islocal="true" width="72"/>
    <col name="NewPrice" caption="最新" format="NewPrice" mapname="NewPrice" datatype="rpSingle" showstate="stShow" islocal="false" width="64"/>
  </report>
  <report name="按价格" caption="按价格" sortcolname="NewPrice" sorttype="sdDesc">
    <col name="StockCode" caption="代码" mapname="STOCKCODE" showstate="stDefShow" islocal="true" width="64"/>
    <col name="NewPrice" caption="最新" format="NewPrice" mapname="NewPrice" datatype="rpSingle" showstate="stShow" islocal="false" width="64"/>
  </report>
  <report name="二十列" caption="二十列">
    <col name="SerialId" caption="序号" showstate="stDefShow" islocal="true" isownerdraw="true" width="36"/>
    <col name="StockCode" caption="代码" mapname="STOCKCODE" showstate="stDefShow" islocal="true" width="76"/>
    <col name="StockName" caption="名称" showstate="stShow" islocal="true" width="72"/>
    <col name="Q0" caption="Q0" format="NewPrice" mapname="NewPrice" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
    <col name="Q1" caption="Q1" format="ChangeRangeByPercent" mapname="ChangeRangeByPercent" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
    <col name="Q2" caption="Q2" format="Volume" mapname="Volume" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
    <col name="Q3" caption="Q3" format="NewPrice" mapname="NewPrice" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
    <col name="Q4" caption="Q4" format="ChangeRangeByPercent" mapname="ChangeRangeByPercent" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
    <col name="Q5" caption="Q5" format="Volume" mapname="Volume" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
    <col name="Q6" caption="Q6" format="NewPrice" mapname="NewPrice" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
    <col name="Q7" caption="Q7" format="ChangeRangeByPercent" mapname="ChangeRangeByPercent" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
    <col name="Q8" caption="Q8" format="Volume" mapname="Volume" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
    <col name="Q9" caption="Q9" format="NewPrice" mapname="NewPrice" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
    <col name="Q10" caption="Q10" format="ChangeRangeByPercent" mapname="ChangeRangeByPercent" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
    <col name="Q11" caption="Q11" format="Volume" mapname="Volume" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
    <col name="Q12" caption="Q12" format="NewPrice" mapname="NewPrice" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
    <col name="Q13" caption="Q13" format="ChangeRangeByPercent" mapname="ChangeRangeByPercent" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
    <col name="Q14" caption="Q14" format="Volume" mapname="Volume" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
    <col name="Q15" caption="Q15" format="NewPrice" mapname="NewPrice" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
    <col name="Q16" caption="Q16" format="ChangeRangeByPercent" mapname="ChangeRangeByPercent" datatype="rpSingle" showstate="stShow" islocal="false" width="60" align="right"/>
  </report>
</reports>)";

// Each group is named after a definition file and lists the report keys that file serves. The
// constructor writes Quote.xml under this name, so the two strings must stay in step; it writes no
// AH.xml.
inline constexpr const char* kReportFileMap =
    R"(<map><group name="Quote.xml"><r name="SECTOR_0"/><r name="FIXLIST"/></group>
    <group name="AH.xml"><r name="AHCONTRAST"/></group></map>)";

// The page frame with the services a quote page gets from the application.
class BoardFrame : public ::widgets::TGraphicsFrameEx {
public:
    // Taking the graphics down here, rather than leaving it to the base destructor, means hint and
    // hintShown still exist and a call to the setters below still lands in this class.
    ~BoardFrame() override { RemoveAllGraphics(); }
    void SetHintText(const std::string& t) override { hint = t; }
    // Hiding the hint leaves its last text in place, so a test that wants to know whether a hint
    // is up must look at hintShown, not at whether hint is empty.
    void SetShowHint(bool s) override { hintShown = s; }
    std::string hint;
    bool hintShown = false;
};

// The window stand-in; a popped-up menu is recorded (its captions) and
// answers `menuChoice`.
class BoardHost : public ::widgets::test::TestHost {
public:
    using TestHost::TestHost;
    // The answer is menuChoice whatever the items are, and it stays the same for each later menu,
    // so a test sets it before the action that opens the menu.
    int PopupMenu(const std::vector<::widgets::TMenuItem>& items, gfx::Point) override {
        std::vector<std::string> captions;
        for (const auto& i : items)
            captions.push_back(i.Caption);
        menus.push_back(captions);
        return menuChoice;
    }
    // One entry per popped-up menu, oldest first, each with its captions in menu order.
    std::vector<std::vector<std::string>> menus;
    int menuChoice = 0;
};

inline constexpr gfx::Color kFlagColor = 0x0000FF;

// The frame's callbacks capture this, and the frame and report are given addresses of members, so
// a Board has to stay where it was constructed; hold it by pointer if it must change hands.
struct Board {
    // codes must be at least 4, because the user sector below takes members 1 to 3. A wire, when
    // given, goes to the quote layer, as the loopback server test does; the default is null.
    explicit Board(int width = 560, int height = 420, bool recording = false, int codes = 100, ITavro* wire = nullptr)
        : q(wire), host(width, height, recording) {
        // The member initializers have already created the frame, page and report by now, so
        // registration comes before they are joined and initialized, not before they are
        // constructed.
        registerStartupWidgets();
        registerStartupQuoteReports();
        q.dir.write("sa/ReportFile.XML", kReportFileMap);
        q.dir.write("sa/Quote.xml", kQuoteReport);
        q.dir.write("sa/FieldCollection.XML", "<fields/>");
        for (int i = 0; i < codes; ++i) {
            char code[16];
            // With i = 3 this gives "600003.SH" and the name "股票3". That is nine characters and
            // the terminator, well inside the buffer.
            std::snprintf(code, sizeof code, "%06d.SH", 600000 + i);
            members.push_back(code);
            q.AddSecurity(code, "股票" + std::to_string(i));
        }
        sectors["全部A股"] = ZrPtr<fakes::Sector>(new fakes::Sector("全部A股", members));
        // The order is 600003, 600001, 600002, which is neither ascending nor descending, so rows
        // in sector order can be told from sorted rows. The same sector object is reached by name
        // through sectors and through userRoot.
        mine = ZrPtr<fakes::Sector>(new fakes::Sector("我的自选股", {members[3], members[1], members[2]}));
        sectors["我的自选股"] = mine;
        userRoot = ZrPtr<fakes::Sector>(new fakes::Sector("自选股"));
        userRoot->add(mine);

        frame.m_colorMgr = &scheme;
        // The frame's research-marker pictures: one red 16 x 16 picture.
        flags.add(gfx::Bitmap(16, 16, kFlagColor));
        frame.PictureList = [this](const std::string& AName) -> const gfx::ImageList* {
            return AName == "m_imgOrvaneFlags" ? &flags : nullptr;
        };
        frame.FSectorAnalysisPath = (q.dir / "sa").string() + "/";
        frame.SetFrameConfigPath((q.dir / "user").string() + "/");
        frame.ReportLoaderFactory = [this] {
            return std::make_unique<quotedata::reports::TzrLoadReport>(tables, nullptr);
        };
        // An unknown name gives null. The lookup uses find because operator[] would insert an
        // empty entry for each name asked. The root "自选股" is not in the map, so it is reached only
        // through UserSectorRoot.
        frame.SectorByName = [this](const std::string& n) -> ZrPtr<IZrSector> {
            auto it = sectors.find(n);
            return it == sectors.end() ? nullptr : ZrPtr<IZrSector>(it->second);
        };
        frame.UserSectorRoot = [this] { return ZrPtr<IZrSector>(userRoot); };
        frame.AttachHost(&host);
        page->SetID(1);
        page->SetAlign(::widgets::TAlign::alClient);
        page->SetVisible(true);
        report->SetID(2);
        report->SetAlign(::widgets::TAlign::alClient);
        report->SetVisible(true);
        report->SetServices(&q.services);
        page->AddChild(report, false);
        frame.AddGraphics(page);
        frame.SetCurPage(page);
        frame.WMSize();
        // These two calls are made by hand, and last: the report has its services, sits in the
        // page of an attached frame, and the frame has handled its size.
        report->OnInitialize();
        report->OnSizeChange();
    }

    // Loads a sector's definition and report.
    void Show(const std::string& sector, const std::string& reportName = "报价") {
        // The sector should be a key of sectors and the report a name in kQuoteReport. "报价" names
        // no sort column, "按名称" sorts by StockName ascending and "按价格" by NewPrice descending.
        report->SetSectorAndReport(sector, "");
        report->RefreshReport(reportName);
        Settle();
    }
    // Fires every timer of the frame's window once.
    void TickAll() {
        // Loop over a copy, since a timer handler may start or stop timers and change the host's
        // container under the loop. A timer started during the round waits for the next one; a
        // timer stopped during it is still fired if its turn had not come.
        const auto timers = host.timers;
        for (const auto& [id, ms] : timers)
            frame.WMTimer(id);
    }
    // Fires the report's re-subscription timer until it stops.
    void Settle() {
        // At most three rounds, so a timer that keeps re-arming cannot hang the test. Each round
        // fires the frame's other timers as well, and no round runs if the subscription timer is
        // already off.
        for (int i = 0; i < 3 && report->SubscribeTimer().Enabled(); ++i)
            TickAll();
    }
    void Paint() {
        // The whole client area is invalidated, so a test that counts single-cell repaints clears
        // host.repaints after this call.
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
    }
    std::string Cell(int row, int col) {
        ::widgets::PGridItem item = report->Grid()->GetItem(row, col);
        return item ? item->strText : "<none>";
    }
    // The column is looked up by name because its place varies: StockCode is second in "报价" but
    // first in "按价格". A report with that column must be loaded and each row must have an item
    // there; an empty grid gives an empty list.
    std::vector<std::string> RowCodes() {
        std::vector<std::string> out;
        for (int r = 0; r < report->Grid()->Count(); ++r)
            out.push_back(
                report->Grid()->GetItem(r, report->FindColumnByName("StockCode", report->ReportInfo()))->strData);
        return out;
    }

    // Declared first, so it is built before the constructor uses its folder and services, and
    // destroyed last, after the frame that was working with them.
    QuoteLayer q;
    std::shared_ptr<quotedata::reports::TzrReportTables> tables =
        std::make_shared<quotedata::reports::TzrReportTables>();
    std::vector<std::string> members;
    std::map<std::string, ZrPtr<fakes::Sector>> sectors;
    ZrPtr<fakes::Sector> mine, userRoot;
    ::widgets::TColorMgrEx scheme;
    gfx::ImageList flags{16, 16};
    // Must stay above frame, as must scheme and flags: members are destroyed in reverse order, so
    // the frame takes down its graphics while its window, colours and pictures still exist.
    BoardHost host;
    BoardFrame frame;
    ::widgets::TGPPage* page = new ::widgets::TGPPage;
    // Like page, a plain pointer that Board does not delete; the constructor hands report to page
    // and page to frame.
    TGPDynamicReport* report = new TGPDynamicReport;
};

}  // namespace quotes::reports::test
