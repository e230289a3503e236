#pragma once

#include <memory>

#include "core/format/ZrFormat.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEFunctionManager.h"
#include "screener/SecQuery/QELookupTables.h"
#include "screener/SecQuery/QEPlan.h"
#include "screener/SecQuery/QEShared.h"
#include "screener/libraries/EquityLibrary.h"
#include "testkit/TempDir.h"

// One installation for the whole binary: the lookup tables and the sector
// catalogue are process-wide instances that load from it once. The clock
// stands at 2012-06-15 noon, so the year lists run 2012 down to 1990.
namespace screener_ui_test {

inline const char* const kTables = R"(<?xml version="1.0" encoding="gb2312"?>
<lookupTables>
  <lookupTable name="m0" dataType="String"/>
  <lookupTable name="m5" dataType="String"><item name="a1" value="1"/><item name="a2" value="2"/><item name="a3" value="3"/><item name="a4" value="4"/><item name="a5" value="5"/></lookupTable>
  <lookupTable name="m6" dataType="String"><item name="b1" value="1"/><item name="b2" value="2"/><item name="b3" value="3"/><item name="b4" value="4"/><item name="b5" value="5"/><item name="b6" value="6"/></lookupTable>
  <lookupTable name="defaultDateMacro" dataType="String"><item name="今天" value="0"/></lookupTable>
  <lookupTable name="defaultYQMacro" dataType="String" defaultItem="最近报告期"><item name="最近报告期" value="0"/></lookupTable>
  <lookupTable name="units" dataType="String"><item name="元" value="元"/><item name="百万" value="百万"/></lookupTable>
  <lookupTable name="scale" dataType="String"><item name="万" value="10000"/><item name="百万" value="1000000"/></lookupTable>
  <lookupTable name="单季度报告期" dataType="Integer"><item name="一季" value="1"/><item name="二季" value="2"/></lookupTable>
</lookupTables>
)";

// Groups and functions; "每股..." have the initials MG..., "净利润" JLR.
inline const char* const kCatalogue = R"(<?xml version="1.0" encoding="gb2312"?>
<functionGroup name="root" qeStock="true" qeFund="true">
  <functionGroup name="G1" displayName="财务" qeStock="true">
    <function name="EPS" displayName="每股收益" qeStock="true" resultType="Float" unit="元" displayFormat="0.00"><params/><body>result := 1;</body></function>
    <function name="NETPROFIT" displayName="净利润" qeStock="true" resultType="Float"><params/><body>result := 1;</body></function>
    <function name="NAV" displayName="每股净资产" qeStock="true" resultType="Float"><params/><body>result := 1;</body></function>
    <function name="HIDDENF" displayName="每股隐藏" qeStock="true" visible="false" resultType="Float"><params/><body>result := 1;</body></function>
    <function name="FUNDONLY" displayName="每股基金" qeFund="true" resultType="Float"><params/><body>result := 1;</body></function>
    <function name="MAC5" displayName="五宏" resultType="Float"><params><param name="N" type="Integer" displayName="N" macroTable="m5" default="7"/></params><body>result := N;</body></function>
    <function name="MAC6" displayName="六宏" resultType="Float"><params><param name="N" type="Integer" displayName="N" macroTable="m6"/></params><body>result := N;</body></function>
    <function name="RPT" displayName="报告期" resultType="Float"><params><param name="P" type="YQ" displayName="报告期"/></params><body>result := 1;</body></function>
    <function name="YQTR" displayName="年季" resultType="Float"><params><param name="Y" type="Year" displayName="年度" macroTable=""/><param name="Q" type="Integer" displayName="季度"/></params><body>result := 1;</body></function>
    <function name="ISST" displayName="是否ST" resultType="Boolean"><params/><body>result := false;</body></function>
    <function name="PROFIT" displayName="利润" resultType="Float" unit="元" scalarTable="scale" scalarDefault="万"><params><param name="P" type="YQ" displayName="报告期"/></params><body>result := 1;</body></function>
    <function name="MIXED" displayName="混合" resultType="Float"><params><param name="S" type="String" displayName="文字"/><param name="B" type="Boolean" displayName="是否"/><param name="L" type="Integer" displayName="季" lookupTable="单季度报告期" default="1"/><param name="Y" type="Year" displayName="年"/><param name="F" type="Float" displayName="浮点"/></params><body>result := 1;</body></function>
  </functionGroup>
  <functionGroup name="G2" displayName="隐藏组" qeStock="true" visible="false">
    <function name="MGHID" displayName="每股藏" qeStock="true" resultType="Float"><params/><body>result := 1;</body></function>
  </functionGroup>
  <functionGroup name="G3" displayName="行情" qeStock="true">
    <function name="MGVOL" displayName="每股成交" qeStock="true" resultType="Float"><params/><body>result := 1;</body></function>
  </functionGroup>
</functionGroup>
)";

inline const char* const kSectors = R"(<?xml version="1.0" encoding="gb2312"?>
<functionGroup name="root">
  <function name="SECTSUM" displayName="板块合计" resultType="Float"><params><param name="U" type="String" displayName="单位设置" lookupTable="units" default="元"/></params><body>result := 1;</body></function>
</functionGroup>
)";

struct Installation {
    testkit::TempDir dir;
    std::unique_ptr<screener::secquery::TQEFunctionManager> catalogue;
    screener::secquery::TQEPlan plan;

    Installation() {
        using namespace screener::secquery;
        // The program registers the script libraries at start-up, before any
        // scripter (the shared result browser's included) is made.
        registerStartupEquityLibrary();
        const auto cp = [](const char* AText) { return platform::text::utf8ToCp936(AText); };
        dir.write("etc/EquityQuery/LookUpTables.xml", cp(kTables));
        dir.write("etc/EquityQuery/SectorDefine.xml", cp(kSectors));
        // The program's own catalogue and plans, for what opens the page as the program does.
        dir.write("etc/EquityQuery/funcDefine.xml", cp(kCatalogue));
        dir.write("etc/EquityQuery/plan_system.xml", cp("<?xml version=\"1.0\" encoding=\"gb2312\"?>\n"
                                                        "<planGroup name=\"系统方案\"/>\n"));
        platform::paths::setInstallRoot(dir.path());
        platform::paths::setUserDir(dir.path() / "user");
        SetScreenerClock([] { return core::format::EncodeDate(2012, 6, 15) + 0.5; });
        catalogue = std::make_unique<TQEFunctionManager>(
            TQECatalogueFiles{{}, dir.write("funcDefine.xml", cp(kCatalogue)), {}});
        plan.IsGroup = false;
        plan.SetFunctionManager(catalogue.get());
    }
};

inline Installation& Install() {
    static Installation* installation = new Installation;  // lives as long as the process's instances
    return *installation;
}

}  // namespace screener_ui_test
