#include "testkit/standin/SurveyReport.h"

#include <string>
#include <utility>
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

// One month of figures for the brief, as the broker words them.
constexpr SurveyValue kMonthlyValues[] = {
    {"年份", "2010"},
    {"期数", "1"},
    {"日期", "2010年1月29日"},
    {"本月沪深股市", "震荡下跌"},
    {"沪深300指数开盘", "3,592.47"},
    {"沪深300指数最高", "3,597.22"},
    {"沪深300指数最低", "3,204.17"},
    {"沪深300指数收盘", "3,204.16"},
    {"沪深300指数较上月末", "-10.80%"},
    {"上证综指开盘", "3,289.75"},
    {"上证综指最高", "3,306.75"},
    {"上证综指最低", "2,986.61"},
    {"上证综指收盘", "2,989.29"},
    {"上证综指较上月末", "-8.76%"},
    {"深证综指开盘", "1,201.35"},
    {"深证综指最高", "1,232.46"},
    {"深证综指最低", "1,121.58"},
    {"深证综指收盘", "1,132.73"},
    {"深证综指较上月末", "-6.37%"},
    {"本月股票日均成交", "2,514.36"},
    {"较上月日均成交", "-4.12%"},
};

// A survey's values by caption, in its grid's order.
using SurveyValues = std::vector<std::pair<std::string, std::string>>;

template <std::size_t N>
SurveyValues SurveyValuesOf(const SurveyValue (&AValues)[N]) {
    SurveyValues out;
    for (const SurveyValue& v : AValues)
        out.emplace_back(v.caption, v.value);
    return out;
}

// One period of the bulletin: its number and date, five indexes and nine
// markets (close or turnover, change, percentage), and the special note's
// own figures; a fall, a rise and a zero among them.
SurveyValues MarketValues() {
    SurveyValues values = {{"年份", "2010"}, {"日期", "1月8日"}, {"期数", "1"}, {"总期数", "421"}};
    struct Triple {
        const char* name;
        const char* first;
        const char* change;
        const char* percent;
    };
    static constexpr Triple kIndexes[] = {
        {"沪深300指数", "3,480.13", "-95.55", "-2.67"},
        {"沪市综合指数", "3,196.00", "-93.75", "-2.85"},
        {"沪市B股指数", "251.48", "1.02", "0.41"},
        {"深市综合指数", "1,206.82", "5.47", "0.46"},
        {"深市B股指数", "578.30", "0", "0"},
    };
    for (const Triple& t : kIndexes) {
        values.emplace_back(std::string(t.name) + "收盘", t.first);
        values.emplace_back(std::string(t.name) + "涨跌", t.change);
        values.emplace_back(std::string(t.name) + "涨跌幅", t.percent);
    }
    static constexpr Triple kMarkets[] = {
        {"沪市A股", "7,845.21", "512.30", "6.99"},   {"沪市B股", "31.20", "-2.11", "-6.33"},
        {"沪市基金", "95.44", "3.05", "3.30"},       {"沪市小计", "7,971.85", "513.24", "6.88"},
        {"深市A股", "4,982.57", "-120.44", "-2.36"}, {"深市B股", "18.36", "0.52", "2.91"},
        {"深市基金", "40.18", "-1.20", "-2.90"},     {"深市小计", "5,041.11", "-121.12", "-2.35"},
        {"合计", "13,012.96", "392.12", "3.11"},
    };
    for (const Triple& t : kMarkets) {
        values.emplace_back(std::string(t.name) + "成交额", t.first);
        values.emplace_back(std::string(t.name) + "成交额涨跌", t.change);
        values.emplace_back(std::string(t.name) + "成交额涨跌幅", t.percent);
    }
    static constexpr SurveyValue kNote[] = {
        {"新上证综指收盘", "2,684.12"},    {"新上证综指涨跌", "-76.31"},       {"新上证综指涨跌幅", "-2.76"},
        {"新深证综指收盘", "1,058.77"},    {"新深证综指涨跌", "4.80"},         {"新深证综指涨跌幅", "0.46"},
        {"中证流通指数收盘", "3,720.45"},  {"中证流通指数涨跌", "-60.18"},     {"中证流通指数涨跌幅", "-1.59"},
        {"沪深合计成交额", "13,012.96"},   {"沪深合计成交额涨跌", "392.12"},   {"沪深合计成交额涨跌幅", "3.11"},
        {"沪深300指数成交额", "6,940.99"}, {"沪深300指数成交额占比", "53.34"}, {"权证个数", "12"},
        {"权证成交额", "310.47"},          {"中小板指数收盘", "5,612.33"},     {"中小板指数涨跌", "0"},
        {"中小板指数涨跌幅", "0"},
    };
    for (const SurveyValue& v : kNote)
        values.emplace_back(v.caption, v.value);
    return values;
}

std::string SurveyColumnName(std::size_t AIndex) { return "W" + std::to_string(AIndex + 1); }

// A layout of the values' grid under a hint; a double click writes the
// document through the script function and says so.
std::string SurveyLayout(const std::string& AForm, const std::string& ATitle, const char* ACommand,
                         const char* AFunction, const SurveyValues& AValues) {
    std::string columns;
    for (std::size_t i = 0; i < AValues.size(); ++i)
        columns += std::string(i ? "\n" : "") + "          item\n            Caption = '" + AValues[i].first +
                   "'\n            ColumnName = '" + SurveyColumnName(i) + "'\n          end" +
                   (i + 1 == AValues.size() ? ">" : "");
    return "\xEF\xBB\xBF"
           "object " +
           AForm + ": T" + AForm + R"(
  Width = 900
  Height = 300
  object lblHint: TLabel
    Align = alTop
    Height = 22
    Caption = '双击表格生成)" +
           ATitle + R"(文档'
  end
  object gridSurvey: TZrURCReportGrid
    Align = alClient
    ShowBandCaption = True
    Bands = <
      item
        Caption = ')" +
           ATitle + R"('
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
      '  gridSurvey.CMD := '#39')" +
           ACommand + R"('#39';'
      'end;'
      'procedure MakeSurvey;'
      'begin'
      '  )" +
           AFunction +
           R"((gridSurvey);'
      '  lblHint.Caption := '#39')" +
           ATitle + R"(文档已生成'#39';'
      'end;'
      'begin'
      '  gridSurvey.OnDblClick := '#39'MakeSurvey'#39';'
      'end.'
      '</script></root>')
  end
end
)";
}

std::string SurveyReportOf(const SurveyValues& AValues) {
    std::vector<std::string> names, row;
    for (std::size_t i = 0; i < AValues.size(); ++i) {
        names.push_back(SurveyColumnName(i));
        row.push_back(platform::text::utf8ToCp936(AValues[i].second));
    }
    return pelmo::encodeTextReport(names, {row});
}

}  // namespace

std::string WeeklySurveyLayout() {
    return SurveyLayout("frmWeeklySurvey", "一周市场要情", kWeeklySurveyCommand, "ExportWeeklyDoc",
                        SurveyValuesOf(kWeeklyValues));
}

std::string WeeklySurveyReport() { return SurveyReportOf(SurveyValuesOf(kWeeklyValues)); }

std::string MonthlySurveyLayout() {
    return SurveyLayout("frmMonthlySurvey", "股市月度简述", kMonthlySurveyCommand, "ExportMonthlyDoc",
                        SurveyValuesOf(kMonthlyValues));
}

std::string MonthlySurveyReport() { return SurveyReportOf(SurveyValuesOf(kMonthlyValues)); }

// The bulletin's script function writes the bulletin and its special note.
std::string MarketSurveyLayout() {
    return SurveyLayout("frmMarketSurvey", "证券市场快报", kMarketSurveyCommand, "ExportMarketDoc", MarketValues());
}

std::string MarketSurveyReport() { return SurveyReportOf(MarketValues()); }

}  // namespace testkit::standin
