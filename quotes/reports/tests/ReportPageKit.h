#pragma once

// A report page as layouts build it, on the quote board of BoardKit.h: a
// sector toolbar (with more buttons than fit), a sector switch bar and a
// tab container whose one report is the board. The page answers the
// stock-list command as the page frame does: the sector reaches the board.

#include "outside/Bindoka/Bindoka.h"
#include "quotes/controls/ControlsStartup.h"
#include "quotes/navigation/NavigationStartup.h"
#include "quotes/navigation/SectorToolBars.h"
#include "quotes/navigation/SwitchBar.h"
#include "quotes/reports/UGPReportTabs.h"
#include "quotes/reports/tests/BoardKit.h"

#include <memory>
#include <string>

namespace quotes::reports::test {

struct ReportPage {
    // `members`: the codes of the board's sector "全部A股".
    ReportPage(int width, int height, int members) : board(width, height, false, members) {
        // Navigation's toolbar classes build on the quote controls'.
        registerStartupQuoteControls();
        registerStartupQuoteNavigation();
        Board& b = board;
        // Sectors of the toolbar: "行业" with sub-sectors, and a big one.
        industry = ZrPtr<fakes::Sector>(new fakes::Sector("行业", {}, true, 1));
        for (const char* name : {"银行", "证券", "保险", "地产"}) {
            std::vector<std::string> part(b.members.begin(), b.members.begin() + std::min<int>(members, 30));
            ZrPtr<fakes::Sector> s(new fakes::Sector(name, part));
            industry->add(s);
            b.sectors[name] = s;
        }
        b.sectors["行业"] = industry;
        b.report->SetConfigReportName("报价");
        b.page->AddAssocMarket("default");
        // The board moves under the tab container: out of the frame's lists
        // without being freed, back in with the container.
        b.page->TakeChild(b.report);
        b.report->SetAutoDestroy(false);
        b.frame.UnregisterGraphics(b.report);
        b.report->SetAutoDestroy(true);

        toolbar->SetID(10);
        toolbar->SetAlign(::widgets::TAlign::alTop);
        toolbar->SetInitHeight(24);
        toolbar->SetVisible(true);
        switchBar->SetID(11);
        switchBar->SetAlign(::widgets::TAlign::alTop);
        switchBar->SetInitHeight(22);
        switchBar->SetVisible(true);
        switchBar->SetReportID("2");
        tabs->SetID(12);
        tabs->SetAlign(::widgets::TAlign::alClient);
        tabs->SetVisible(true);
        tabs->SetTabLayout(::widgets::TABLayout::layBottom);
        tabs->SetTabStyle(::widgets::TABStyles::tabpolygon);
        tabs->SetTabSize(20);
        tabs->AddChild(b.report, false);
        b.page->AddChild(toolbar, true);
        b.page->AddChild(switchBar, true);
        b.page->AddChild(tabs, true);
        // The page passes sector codes to the tab container's report.
        b.page->SetNotifyCode("2");
        b.page->InitNotifyCode();

        toolbarLayout.LoadText(R"(<MFREPORTTOOLBAR>
          <SectorListButton type="droplist" sectorname="行业" caption="行业" menusforcol="10"/>
          <Button caption="全部A股" defaultsector="全部A股"/>
          <Button caption="我的自选股"/>
          <Button caption="上证A股"/><Button caption="深证A股"/><Button caption="创业板"/>
          <Button caption="中小企业板"/><Button caption="沪深300"/><Button caption="上证50"/>
          <Button caption="港股通"/><Button caption="可转债"/>
        </MFREPORTTOOLBAR>)");
        toolbar->LoadConfig(toolbarLayout.Root());
        tabLayout.LoadText(R"(<ZHPREPORTTAB>
          <TABDATA caption="全部A股" sectorname="全部A股" reportname="报价"/>
          <TABDATA caption="自选股" sectorname="我的自选股" reportname="报价"/>
          <TABDATA caption="银行" sectorname="银行" reportname="报价"/>
        </ZHPREPORTTAB>)");
        tabs->LoadConfig(tabLayout.Root());

        b.frame.WMSize();
        toolbar->OnInitialize();
        switchBar->OnInitialize();
        switchBar->_OnInnerShow();
        tabs->OnInitialize();
        tabs->OnGlyphChange();
        tabs->OnFirstShow();
        for (const char* s : {"银行", "证券", "保险", "地产", "全部A股"})
            switchBar->SetCode(Sector(s), false);
        b.Settle();
    }

    static quotedata::CodeData Sector(const std::string& name) {
        quotedata::CodeData c;
        c.Clear();
        c.t = 2;
        c.SetSectorName(name);
        return c;
    }

    // The toolbar button with that caption (null when none).
    navigation::TGPMFToolBarButton* Button(const std::string& caption) const {
        for (auto* b : toolbar->MFButtons())
            if (b->Caption() == caption)
                return b;
        return nullptr;
    }

    Board board;
    ZrPtr<fakes::Sector> industry;
    bindoka::TBinDocument toolbarLayout;
    bindoka::TBinDocument tabLayout;
    navigation::TGPMFReportToolBar* toolbar = new navigation::TGPMFReportToolBar;
    navigation::TGPSectorSwitchBar* switchBar = new navigation::TGPSectorSwitchBar;
    TGPZHPReportTabContainer* tabs = new TGPZHPReportTabContainer;
};

}  // namespace quotes::reports::test
