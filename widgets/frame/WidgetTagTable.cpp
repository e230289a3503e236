#include "widgets/frame/WidgetTagTable.h"

#include "platform/text/Text.h"

#include <algorithm>

namespace widgets {

const std::vector<TWidgetTagRow>& WidgetTagTable() {
    // clang-format off
    static const std::vector<TWidgetTagRow> rows = {
    {"KLINEINDEXFIX", "TGPKLineIndexFix", {2, 10, 11, 12, 15, 16, 17, 18, 19, 20, 25, 26, 32, 33}},
    {"MINUTEINDEX", "TGPMinuteIndex", {1, 15, 16, 17, 18, 19, 20, 21, 27}},
    {"MINUTEFIX", "TGPMinuteFix", {1}},
    {"MINUTEFIXHIS", "TGPMinuteFixHis", {1}},
    {"KLINEFIX", "TGPKLineFix", {2}},
    {"MINUTEFINOREQUEST", "TGPMinuteFixNoRequest", {1}},
    {"AUTOVISIBLECONTAINER", nullptr, {}},
    {"CAPTIONCONTAINER", nullptr, {}},
    {"TEMPHQBASEWIDGET", nullptr, {}},
    {"TESTGRADIENT", "TGPTestGradientObject", {}},
    {"GLOBALCLOCK", nullptr, {}},
    {"GLOBALCLOCKCONTAINER", nullptr, {}},
    {"CONTENTNEW", nullptr, {}},
    {"SCROLLCONTAINER", nullptr, {}},
    {"PICTUREBOX", nullptr, {}},
    {"REPORTSELECTCONTAINER", nullptr, {}},
    {"REPORTSWITCHPAGE", nullptr, {}},
    {"REFRESHLISTREPORT", nullptr, {}},
    {"NOTIFYSECTORREPORT", nullptr, {}},
    {"AUTOFIXCONTAINER", nullptr, {}},
    {"HQINDEXCONTAINER", nullptr, {}},
    {"MINUTEINDEXCONTAINER", nullptr, {}},
    {"RELATEREPORTCONTAINER", nullptr, {}},
    {"RELATEREPORT", nullptr, {}},
    {"COMBOBOX", nullptr, {}},
    {"SHRINK", "TGPShrinkObject", {}},
    {"KLINEINFO", "TGPKLineInfoObject", {}},
    {"SECTORTREE", nullptr, {}},
    {"REPORTTAB", "TGPReportTabContainer", {}},
    {"STATICREPORT", nullptr, {}},
    {"DYNAMICREPORT", nullptr, {}},
    {"AHDYNAMICREPORT", nullptr, {}},
    {"STOCKRATINGREPORT", nullptr, {}},
    {"MULTICONTAINER", nullptr, {}},
    {"TOP8CONTAINER", nullptr, {}},
    {"F11CONTAINER", "TGPF11ReportContainer", {}},
    {"F11LONGREPORT", nullptr, {}},
    {"F11SHORTREPORT", nullptr, {}},
    {"ZHPREPORTTAB", "TGPZHPReportTabContainer", {}},
    {"CUSTOMREPORTTAB", "TGPCustomReportTabContainer", {}},
    {"USERSECTORREPORTTAB", "TGPUserSectorReportTabContainer", {}},
    {"CONFIGREPORT", "TGPConfigDynamicReport", {}},
    {"MINUTEKLINECONTAINER", nullptr, {}},
    {"STRONGSTOCKSREPORT", nullptr, {}},
    {"PAGE", nullptr, {}},
    {"CONTAINER", "TContainerObject", {}},
    {"TOOLBAR", nullptr, {}},
    {"SCROLLNEWSTOOLBAR", nullptr, {}},
    {"MINUTEMAIN", nullptr, {}},
    {"AUTOTABCONTAINEREXT", nullptr, {}},
    {"SCROLLNEWS", nullptr, {}},
    {"NIMRASCROLLNEWS", nullptr, {}},
    {"SORVIKAD", nullptr, {}},
    {"CONTENT", nullptr, {}},
    {"AUTOTABCONTAINER", nullptr, {}},
    {"BASEWIDGET", "THQBaseWidget", {}},
    {"BMPCONTENT", nullptr, {}},
    {"INDEXTABCONTAINER", nullptr, {}},
    {"SHORTNAMECTRL", "TShortNameCodeCtl", {}},
    {"BABQUEUEREPORT", nullptr, {}},
    {"CONSIGNQUEUE", nullptr, {}},
    {"RECOMMENTREPORT", "TGPRecommendReport", {}},
    {"TIMECONTENT", nullptr, {}},
    {"SUBJECT", nullptr, {}},
    {"SUBJECTTRACK", nullptr, {}},
    {"REPORTTOOLBAR", nullptr, {}},
    {"INDEXTABCONTAINER2", "TGPKLineIndexTabContainer", {}},
    {"CHECKBOX", "TGPCheckBoxTest", {}},
    {"RADIOBUTTON", "TGPRadioTest", {}},
    {"HKBROKERS", nullptr, {}},
    {"ARRAYTABCONTAINER", nullptr, {}},
    {"COLORREPORT", nullptr, {}},
    {"STOCKNEWS", "TGPStockNewsReport", {}},
    {"TIMECONTROLBAR", nullptr, {}},
    {"INDEXBARCONTAINER", nullptr, {}},
    {"INDEXITEMCONTAINER", nullptr, {}},
    {"CROSSCURRENCY", nullptr, {}},
    {"DATETIMEPICKER", "TDatePicker", {}},
    {"SECTORCAPITAL", nullptr, {}},
    {"SCROLLTEXT", nullptr, {}},
    {"HOTMONITOR", nullptr, {}},
    {"RELATIVECONTAINER", nullptr, {}},
    {"SECTORREPORT", nullptr, {}},
    {"MFNCONTAINER", "TGPMFNReportContainer", {}},
    {"GLOBALVIEWTAB", "TGPGlobalViewTabContainer", {}},
    {"SUBTITLEDYNAMICREPORT", nullptr, {}},
    {"SWITCHLAYOUT", nullptr, {}},
    {"FIXDYNAMICREPORT", nullptr, {}},
    {"WORLDCLOCK", nullptr, {}},
    {"TITLECONTAINER", "TTitleBarContainer", {}},
    {"MINUTEMAINTV", nullptr, {}},
    {"KLINEINFOTV", "TGPKLineInfoObjectTV", {}},
    {"SECTORREPORTTV", nullptr, {}},
    {"MFNCONTAINERTV", "TGPMFNReportContainerTV", {}},
    {"SECTORSWITCHBAR", nullptr, {}},
    {"MULTIKLINE", "TGPMultiKLineContainer", {}},
    {"DYNAMICREPORTTV", nullptr, {}},
    {"STATICREPORTTV", nullptr, {}},
    {"REPORTTABTV", "TGPReportTabContainerTV", {}},
    {"MULTICYCLE", "TGPMultiCycleContainer", {}},
    {"FIXDYNAMICREPORTTV", nullptr, {}},
    {"CONFIGREPORTTV", "TGPConfigDynamicReportTV", {}},
    {"GPBLANKWIDGET", "TGPBlankWidget", {}},
    {"SCROLLNEWSCONTROL", nullptr, {}},
    {"IMBUTTON", nullptr, {}},
    {"SECTORDYNAMICREPORT", nullptr, {}},
    {"STATISTICSHORTSMART", nullptr, {}},
    {"STATISTICSHORTSMARTCONTAINER", nullptr, {}},
    {"SECTORBAR", "TGPSectorSwitchBar", {}},
    {"SECTORTOOLBAR", nullptr, {}},
    {"STOCKRATINGREPORTTV", nullptr, {}},
    {"FLOWALIGN", nullptr, {}},
    {"TITLEBARCONTAINERTV", nullptr, {}},
    {"HOTLINE", nullptr, {}},
    {"MFREPORTTOOLBAR", nullptr, {}},
    {"SUBJECTVIEWER", nullptr, {}},
    {"CELVISREPORT", nullptr, {}},
    {"PERMISSIONCONTAINER", nullptr, {}},
    {"LABEL", nullptr, {}},
    {"SECTORMAPREPORT", nullptr, {}},
    {"DEALREPORTLIST", "TGPDealReportList", {3}},
    {"F2DEALREPORT", "TUGPF2DealReaport", {3}},
    {"DEALREPORT", "TGPDealReport", {3}},
    {"KLINECONTAINER", "TGPKLineContainer", {2}},
    {"KLINE", "TGPKLine", {2}},
    {"MINUTE24DEALREPORT", "T24MinuteDealReaport", {3, 1}},
    {"MINUTEDEALREPORT", "TMinuteDealReaport", {3}},
    {"KLINECONTAINERTV", "TGPKLineContainerTV", {2}},
    {"KLINETV", "TGPKLineTV", {2}},
    {"TRADESIGNREPORT", "TGPTradeSignReport", {33}},
    {"MINUTE", "TGPMinute", {1, 22, 29, 40}},
    {"KLINEINDEX", "TGPKLineIndex", {10, 11, 12, 15, 16, 17, 18, 19, 20, 25, 26}},
    {"PARTDEALLIST", "TGPPartDealList", {10}},
    {"ORDERINFO", "TGPOrderInfo", {13}},
    {"SPECIFICDEAL", "TGPSpecificDeal", {10, 12}},
    {"PARTDEAL", "TGPPartDeal", {10}},
    {"MINUTETV", "TGPMinuteTV", {1, 22}},
    {"KLINEINDEXTV", "TGPKLineIndexTV", {10, 11, 12, 15, 16, 17, 18, 19, 20, 25, 26}},
    {"SHORTSMART", "TGPShortSmart", {30}},
    {"SHORTSMARTTOTAL", "TGPShortSmartTotal", {30}},
    {"CLOUDREPORT", nullptr, {}},
    {"CUSTOMTOOLBAR", nullptr, {}},
    {"F7DYNAMICREPORT", nullptr, {}},    };
    // clang-format on
    return rows;
}

const TWidgetTagRow* FindWidgetTag(const std::string& ATag) {
    for (const TWidgetTagRow& row : WidgetTagTable())
        if (ATag == row.Tag)
            return &row;
    return nullptr;
}

bool ClassFitsTag(const TWidgetTagRow& ARow, const std::string& AClassName) {
    if (ARow.ClassName)
        return AClassName == ARow.ClassName;
    std::string_view name = AClassName;
    if (name.starts_with("TGP"))
        name.remove_prefix(3);
    else if (name.starts_with("T"))
        name.remove_prefix(1);
    return platform::text::asciiUpper(name) == ARow.Tag;
}

std::vector<std::string> TagsConcerningKind(std::uint8_t AKind) {
    std::vector<std::string> tags;
    for (const TWidgetTagRow& row : WidgetTagTable())
        if (std::find(row.DataKinds.begin(), row.DataKinds.end(), AKind) != row.DataKinds.end())
            tags.push_back(row.Tag);
    return tags;
}

}  // namespace widgets
