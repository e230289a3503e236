#include "testkit/standin/ReportLayouts.h"

#include <string>

#include "platform/text/Text.h"
#include "testkit/HttpServer.h"
#include "testkit/standin/KovraService.h"
#include "testkit/standin/SurveyReport.h"

namespace testkit::standin {

namespace {

constexpr const char* kStockEventLayout =
    "\xEF\xBB\xBF"
    R"(object frmStockEvent: TfrmStockEvent
  Width = 900
  Height = 320
  Ctl3D = False
  object lblState: TLabel
    Align = alTop
    Height = 22
    Caption = '正在载入'
  end
  object chtEvents: TZMChart
    Align = alRight
    Width = 320
    object serAmount: TBarSeries
      SeriesColor = 255
    end
    object serShares: TLineSeries
      SeriesColor = 32768
    end
  end
  object gridEvents: TZrURCF9Grid
    Align = alClient
    Command = 'URC_MAEVENTS'
    Columns = <
      item
        Caption = '代码'
        Width = 90
      end
      item
        Caption = '名称'
        Width = 90
      end
      item
        Caption = '公告日期'
        Width = 90
      end
      item
        Caption = '事件类型'
        Width = 120
      end
      item
        Caption = '交易金额'
        Width = 90
        Format = 'NON'
      end
      item
        Caption = '交易股数'
        Width = 90
        Format = 'NON'
      end>
  end
  object cscript: TURCScript
    Lines.Strings = (
      '<root><components><c n="gridEvents"/><c n="chtEvents"/><c n="lblState"/></components>'
      '<script>'
      'procedure EventsLoaded;'
      'var s, a, i, n, x, y, z;'
      'begin'
      '  s := TURCDrawSeries.Create;'
      '  s.Chart := chtEvents;'
      '  n := gridEvents.VisibleNodeCount;'
      '  if n > 12 then n := 12;'
      '  for i := 0 to n - 1 do'
      '  begin'
      '    x := gridEvents.Cell2Str[2, i];'
      '    y := gridEvents.Cell2Str[4, i];'
      '    z := gridEvents.Cell2Str[5, i];'
      '    if y = '#39'－'#39' then y := '#39'-'#39';'
      '    if z = '#39'－'#39' then z := '#39'-'#39';'
      '    s.AddValue(x, y, serAmount);'
      '    s.AddValue(x, z, serShares);'
      '  end;'
      '  s.CustomDraw(false);'
      '  a := TURCAdjustChartSeries.Create;'
      '  a.Chart := chtEvents;'
      '  a.AdjustChartSeries;'
      '  lblState.Caption := '#39'版式已载入 '#39' + IntToStr(gridEvents.VisibleNodeCount) +'
      '    '#39' 条, 序列 '#39' + serAmount + '#39' '#39' + serShares + '#39', 图 '#39' + IntToStr(n) + '#39' 点'#39';'
      'end;'
      'begin'
      '  gridEvents.OnLoaded := '#39'EventsLoaded'#39';'
      '  gridEvents.LoadGridData;'
      'end.'
      '</script></root>')
  end
end
)";

// The M&A events report of the report centre's page: one banded report
// grid whose data function gives the broker's command.
constexpr const char* kMAEventsLayout =
    "\xEF\xBB\xBF"
    R"(object frmMAEvents: TfrmMAEvents
  Width = 900
  Height = 420
  object gridReport: TZrURCReportGrid
    Align = alClient
    ShowBandCaption = True
    Bands = <
      item
        Caption = '证券'
        Fixed = True
        Columns = <
          item
            Caption = '序号'
            ColumnType = wctSeqNo
          end
          item
            Caption = '代码'
            ColumnName = 'ZELMCODE'
            ColumnType = wctZelmCode
          end
          item
            Caption = '简称'
            ColumnName = 'STOCKNAME'
          end>
      end
      item
        Caption = '并购事件'
        Columns = <
          item
            Caption = '公告日期'
            ColumnName = 'NOTICEDATE'
          end
          item
            Caption = '事件类型'
            ColumnName = 'EVENTTYPE'
          end
          item
            Caption = '交易金额(万元)'
            ColumnName = 'DEALAMOUNT'
            DataFormat = '#,##0.00'
          end
          item
            Caption = '交易股数(万股)'
            ColumnName = 'DEALSHARES'
          end
          item
            Caption = '进度(%)'
            ColumnName = 'PROGRESS'
          end
          item
            Caption = '已完成'
            ColumnName = 'FINISHED'
          end
          item
            Caption = '事件说明'
            ColumnName = 'DETAIL'
          end
          item
            Caption = '公告链接'
            ColumnName = 'NOTICEURL'
            ColumnType = wctURL
          end>
      end>
  end
  object cscript: TURCScript
    Lines.Strings = (
      '<root><components><c n="gridReport" d="LoadEvents" c="TZrURCReportGrid"/></components>'
      '<script>'
      'procedure LoadEvents;'
      'begin'
      '  gridReport.CMD := '#39'URC_MAEVENTS'#39';'
      'end;'
      'begin'
      'end.'
      '</script></root>')
  end
end
)";

// A ranking over the broker's positional report (its eight columns by
// position), for the other topics.
constexpr const char* kRankingLayout =
    "\xEF\xBB\xBF"
    R"(object frmRanking: TfrmRanking
  Width = 600
  Height = 300
  object gridReport: TZrURCReportGrid
    Align = alClient
    Bands = <
      item
        Caption = '排名'
        Columns = <
          item
            Caption = '代码'
            ColumnType = wctZelmCode
          end
          item
            Caption = '名次'
          end
          item
            Caption = '数量'
          end
          item
            Caption = '金额'
          end
          item
            Caption = '总量'
          end
          item
            Caption = '比率'
          end
          item
            Caption = '说明'
          end
          item
            Caption = '备注'
          end>
      end>
  end
  object cscript: TURCScript
    Lines.Strings = (
      '<root><components><c n="gridReport" d="LoadRanking" c="TZrURCReportGrid"/></components>'
      '<script>'
      'procedure LoadRanking;'
      'begin'
      '  gridReport.CMD := '#39'URC_RANKING'#39';'
      'end;'
      'begin'
      'end.'
      '</script></root>')
  end
end
)";

// The topics' report lists (code page 936 on the wire): name, type and the
// reports (caption, id, catalogue).
struct TopicList {
    const char* Name;
    const char* Type;
    const char* Body;
};
constexpr TopicList kTopicLists[] = {
    {"M&AEvents", "1",
     R"(<c n="并购重组" en="Mergers and Acquisitions"><t n="并购事件一览" en="M&amp;A Events" id="URC00101" l="MAEvents"/>)"
     R"(<t n="并购事件图表" en="M&amp;A Events Chart" id="uframeStockEvent" l="Report" h="1"/></c>)"
     R"(<c n="重大事项" en="Major Events"><t n="重大事项排名" en="Ranking of Major Events" id="URC00103" l="Ranking"/></c>)"},
    {"MarketOverview", "1",
     R"(<c n="市场概况" en="Overview"><t n="市场排名" en="Ranking" id="URC00201" l="Ranking"/></c>)"
     R"(<c n="专题调查" en="Surveys"><t n="一周市场要情" en="Weekly Market Summary" id="URC00202" l="Survey"/>)"
     R"(<t n="股市月度简述" en="Monthly Market Brief" id="URC00203" l="Survey"/>)"
     R"(<t n="证券市场快报" en="Market Bulletin" id="URC00204" l="Survey"/></c>)"},
    {"FundMarketStatus", "2",
     R"(<c n="基金市场" en="Fund Market"><t n="基金排名" en="Fund Ranking" id="URC02801" l="Ranking"/></c>)"},
    {"BondMarket", "3",
     R"(<c n="债券市场" en="Bond Market"><t n="债券排名" en="Bond Ranking" id="URC03601" l="Ranking"/></c>)"},
    {"BankFinancing", "10",
     R"(<c n="银行理财" en="Bank Financing"><t n="理财产品排名" en="Products" id="URC02953" l="Ranking"/></c>)"},
    {"BankFinancingForLudex", "10",
     R"(<c n="银行理财" en="Bank Financing"><t n="理财产品排名" en="Products" id="URC02953" l="Ranking"/></c>)"},
};

constexpr const char* kFinanceAreaTree =
    R"(<?xml version="1.0" encoding="gb2312"?><r><a n="华东" code="HD"><a n="上海" code="SH"/>)"
    R"(<a n="江苏" code="JS"/></a><a n="华南" code="HN"><a n="广东" code="GD"/></a></r>)";

constexpr const char* kReportList =
    R"(<?xml version="1.0" encoding="utf-8"?><r>)"
    R"(<t c="Report" id="uframeStockEvent" n="并购事件" en="M&amp;A events" r="s"/></r>)";

std::string ZipOfOneLayout(const std::filesystem::path& AFile, const std::string& AEntry, const std::string& ABytes) {
    std::filesystem::create_directories(AFile.parent_path());
    return zipOfOne(AFile, AEntry, ABytes);
}

}  // namespace

const char* StockEventLayoutText() { return kStockEventLayout; }

void ServeReportLayouts(HttpServer& AServer, const std::filesystem::path& AWork) {
    const std::string name = std::string(kStockEventLayoutPath) + "/" + kStockEventLayoutID;
    const std::string zipped = ZipOfOneLayout(AWork / "stockevent.dfm.zip", "uframeStockEvent.dfm", kStockEventLayout);
    for (const char* language : {"chinese", "english"})
        AServer.answer("GET", std::string("/pelmo/URC110519/dfm/") + language + "/" + name + ".dfm.zip",
                       httpAnswer(200, zipped, "application/x-zip-compressed"));
    // The report centre's topics: lists, layouts and the finance-area tree.
    for (const TopicList& list : kTopicLists)
        AServer.answer(
            "GET", std::string("/pelmo/URC110519/") + list.Name + ".xml",
            httpAnswer(200,
                       platform::text::utf8ToCp936(std::string(R"(<?xml version="1.0" encoding="gb2312"?>)") +
                                                   "<r f=\"" + list.Type + "\">" + list.Body + "</r>"),
                       "text/xml"));
    const std::pair<std::string, std::string> layouts[] = {
        {"MAEvents/URC00101", kMAEventsLayout},
        {"Ranking/URC00103", kRankingLayout},
        {"Ranking/URC00201", kRankingLayout},
        {"Ranking/URC02801", kRankingLayout},
        {"Ranking/URC03601", kRankingLayout},
        {"Ranking/URC02953", kRankingLayout},
        {kWeeklySurveyLayoutPath, WeeklySurveyLayout()},
        {kMonthlySurveyLayoutPath, MonthlySurveyLayout()},
        {kMarketSurveyLayoutPath, MarketSurveyLayout()},
    };
    for (const auto& [path, text] : layouts) {
        const std::string file = std::string(path).substr(std::string(path).find('/') + 1);
        const std::string archive = ZipOfOneLayout(AWork / (file + ".dfm.zip"), file + ".dfm", text);
        for (const char* language : {"chinese", "english"})
            AServer.answer("GET", std::string("/pelmo/URC110519/dfm/") + language + "/" + path + ".dfm.zip",
                           httpAnswer(200, archive, "application/x-zip-compressed"));
    }
    AServer.answer("GET", "/pelmo/URC110519/FinanceAreaTree.xml",
                   httpAnswer(200, platform::text::utf8ToCp936(kFinanceAreaTree), "text/xml"));
    AServer.answer("GET", "/pelmo/urc/dfm/reports.xml.zip",
                   httpAnswer(200, ZipOfOneLayout(AWork / "reports.xml.zip", "reports.xml", kReportList),
                              "application/x-zip-compressed"));
}

}  // namespace testkit::standin
