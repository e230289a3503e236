#include "testkit/standin/SurveyReport.h"

#include <vector>

#include "platform/text/Text.h"
#include "testkit/PelmoWire.h"

namespace testkit::standin {

namespace {

struct SurveyValue {
    const char* caption;
    const char* value;
};

// One week of figures; changes of both signs, a zero and thousands commas,
// so the document shows every form of the sign rule.
constexpr SurveyValue kWeeklyValues[] = {
    {"开始日期", "2010-01-04"},
    {"截止日期", "2010-01-08"},
    {"沪深300指数开盘", "3,575.68"},
    {"沪深300指数收盘", "3,480.13"},
    {"沪深300指数涨跌幅", "-2.67"},
    {"上证综指开盘", "3,289.75"},
    {"上证综指收盘", "3,196.00"},
    {"上证综指涨跌幅", "-2.85"},
    {"深证综指开盘", "1,201.35"},
    {"深证综指收盘", "1,206.82"},
    {"深证综指涨跌幅", "0.46"},
    {"股票基金日均成交", "2,655.30"},
    {"股票基金日均成交涨跌", "412.55"},
    {"股票基金日均成交涨跌幅", "18.39"},
    {"沪深300指数日均成交", "1,388.20"},
    {"沪深300指数日均成交占比", "52.28"},
    {"恒生指数开盘", "21,823.28"},
    {"恒生指数收盘", "22,296.75"},
    {"恒生指数涨跌幅", "2.17"},
    {"H股指数开盘", "12,794.13"},
    {"H股指数收盘", "12,955.45"},
    {"H股指数涨跌幅", "1.26"},
    {"红筹股指数开盘", "4,001.74"},
    {"红筹股指数收盘", "4,012.38"},
    {"红筹股指数涨跌幅", "0.27"},
    {"国际金属期货", "1.85"},
    {"上海期铜收盘", "60,240"},
    {"上海期铜涨跌", "1,530"},
    {"上海期铝收盘", "17,905"},
    {"上海期铝涨跌", "-215"},
    {"上海沪胶收盘", "25,880"},
    {"上海沪胶涨跌", "640"},
    {"上海燃料油收盘", "4,590"},
    {"上海燃料油涨跌", "0"},
    {"大连黄大豆1号收盘", "3,812"},
    {"大连黄大豆1号涨跌", "-26"},
    {"大连黄大豆2号收盘", "3,540"},
    {"大连黄大豆2号涨跌", "12"},
    {"豆粕收盘", "2,978"},
    {"豆粕涨跌", "-41"},
    {"大连玉米收盘", "1,822"},
    {"大连玉米涨跌", "9"},
    {"大连豆油收盘", "7,956"},
    {"大连豆油涨跌", "-78"},
    {"郑州棉花收盘", "15,120"},
    {"郑州棉花涨跌", "275"},
    {"郑州白糖收盘", "5,302"},
    {"郑州白糖涨跌", "118"},
    {"郑州强麦收盘", "2,151"},
    {"郑州强麦涨跌", "-3"},
    {"郑州硬麦收盘", "1,990"},
    {"郑州硬麦涨跌", "0"},
};

std::string SurveyColumnName(std::size_t AIndex) { return "W" + std::to_string(AIndex + 1); }

}  // namespace

std::string WeeklySurveyLayout() {
    std::string columns;
    for (std::size_t i = 0; i < std::size(kWeeklyValues); ++i)
        columns += std::string(i ? "\n" : "") + "          item\n            Caption = '" + kWeeklyValues[i].caption +
                   "'\n            ColumnName = '" + SurveyColumnName(i) + "'\n          end" +
                   (i + 1 == std::size(kWeeklyValues) ? ">" : "");
    return "\xEF\xBB\xBF"
           R"(object frmWeeklySurvey: TfrmWeeklySurvey
  Width = 900
  Height = 300
  object lblHint: TLabel
    Align = alTop
    Height = 22
    Caption = '双击表格生成一周市场要情文档'
  end
  object gridSurvey: TZrURCReportGrid
    Align = alClient
    ShowBandCaption = True
    Bands = <
      item
        Caption = '一周市场要情'
        Columns = <
)" + columns +
           R"(
      end>
  end
  object cscript: TURCScript
    Lines.Strings = (
      '<root><components><c n="gridSurvey" d="LoadSurvey" c="TZrURCReportGrid"/><c n="lblHint"/></components>'
      '<script>'
      'procedure LoadSurvey;'
      'begin'
      '  gridSurvey.CMD := '#39'URC_WEEKLYSURVEY'#39';'
      'end;'
      'procedure MakeSurvey;'
      'begin'
      '  ExportWeeklyDoc(gridSurvey);'
      '  lblHint.Caption := '#39'一周市场要情文档已生成'#39';'
      'end;'
      'begin'
      '  gridSurvey.OnDblClick := '#39'MakeSurvey'#39';'
      'end.'
      '</script></root>')
  end
end
)";
}

std::string WeeklySurveyReport() {
    std::vector<std::string> names, row;
    for (std::size_t i = 0; i < std::size(kWeeklyValues); ++i) {
        names.push_back(SurveyColumnName(i));
        row.push_back(platform::text::utf8ToCp936(kWeeklyValues[i].value));
    }
    return pelmo::encodeTextReport(names, {row});
}

}  // namespace testkit::standin
