#pragma once

// What the sector grid's tests and benchmark share: sectors of a type, the
// sector report definitions that offer the grid (types 1 and 2) or not (3)
// written to a folder and read by the real loader, the A-share minute scale,
// and a minute source per chart whose day differs by a seed.

#include "core/sector/tests/SectorFakes.h"
#include "quotedata/IZrHQSecurityNew.h"
#include "quotedata/reports/uZrLoadReport.h"
#include "quotes/charts/minute/GPMinuteConfigAnalyzer.h"
#include "quotes/charts/minute/tests/MinuteWidgetKit.h"
#include "testkit/TempDir.h"
#include "widgets/frame/HQBaseWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace quotes::chartpanels::kit {

class TypedSector : public fakes::Sector {
public:
    TypedSector(std::string name, int type, TStringList list, ZrPtr<IZrSector> parent = nullptr)
        : fakes::Sector(std::move(name), list), members(list), type_(type), parent_(std::move(parent)) {}
    std::int32_t GetSectorType() override { return type_; }
    ZrPtr<IZrSector> GetParent() override { return parent_; }
    TStringList GetElements() override { return members; }
    TStringList members;  // editable, as a user's sector

private:
    int type_;
    ZrPtr<IZrSector> parent_;
};

// "6000nn.SH" for nn = from..to.
inline std::vector<std::string> Codes(int from, int to) {
    std::vector<std::string> codes;
    for (int i = from; i <= to; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "6000%02d.SH", i);
        codes.push_back(text);
    }
    return codes;
}

// The report definitions in `dir`/SA, read by a real loader.
struct SectorReports {
    std::shared_ptr<quotedata::reports::TzrReportTables> tables =
        std::make_shared<quotedata::reports::TzrReportTables>();
    std::unique_ptr<quotedata::reports::TzrLoadReport> loader;
    std::string path;

    explicit SectorReports(const testkit::TempDir& dir) {
        dir.write("SA/ReportFile.XML", R"xml(<map>
  <group name="grid.xml"><r name="SECTOR_1"/><r name="SECTOR_2"/></group>
  <group name="plain.xml"><r name="SECTOR_3"/></group>
</map>)xml");
        dir.write("SA/grid.xml", R"xml(<reports>
  <report name="报价" caption="行情"/>
  <report name="多股同列" caption="多股"/>
</reports>)xml");
        dir.write("SA/plain.xml", R"xml(<reports>
  <report name="报价" caption="行情"/>
</reports>)xml");
        loader = std::make_unique<quotedata::reports::TzrLoadReport>(tables, [](const std::string&) { return true; });
        loader->LoadReportFileConfig(dir / "SA", "ReportFile.XML");
        path = (dir / "SA").string();
    }
};

inline ZrPtr<quotes::charts::TGPMinuteConfigAnalyzer> ShareScale() {
    ZrPtr<quotes::charts::TGPMinuteConfigAnalyzer> analyzer(new quotes::charts::TGPMinuteConfigAnalyzer);
    analyzer->LoadFromText(R"(<r><SCALECONFIG><G name="A.SH">
        <M name="09:30" value="09:30" span="120" type="StartScale"/>
        <M name="13:00" value="13:01" span="120" type="MiddleScale"/>
        <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
    return analyzer;
}

// The minutes of the chart's own code.
struct ChartSource : quotes::charts::kit::VectorMinuteSource {
    const widgets::THQBaseWidget* chart = nullptr;
    std::string SecurityID() override {
        return chart->DataObject() ? chart->DataObject()->GetSecurityID() : chart->Code().GetZelmCode();
    }
    std::string SecurityName() override {
        const std::string id = SecurityID();
        return id.size() > 6 ? "样本" + id.substr(4, 2) : id;
    }
};

// 241 minutes around a previous close of 10, swinging by the seed.
inline void FillDay(ChartSource& src, int seed) {
    quotes::charts::TMinuteDayData day;
    day.PrevClose = 10;
    day.TodayHigh = 0;
    day.TodayLow = 1e9;
    double sum = 0, volume = 0;
    for (int i = 0; i < 241; ++i) {
        const double p = 10 * (1 + 0.02 * std::sin((i + 29 * seed) / (15.0 + seed)) + 0.003 * std::sin(i / 2.0));
        const double v = 1000 + 800 * std::fabs(std::sin((i + seed) / 9.0));
        sum += p * v;
        volume += v;
        day.Price.push_back(p);
        day.Volume.push_back(v);
        day.Amount.push_back(p * v);
        day.Average.push_back(sum / volume);
        day.TodayHigh = std::max(day.TodayHigh, p);
        day.TodayLow = std::min(day.TodayLow, p);
    }
    src.days = {day};
}

}  // namespace quotes::chartpanels::kit
