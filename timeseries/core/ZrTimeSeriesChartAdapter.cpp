#include "timeseries/core/ZrTimeSeriesChartAdapter.h"

#include <algorithm>
#include <cstring>

#include "kovra/chart/ZrKovraChartControl.h"
#include "kovra/chart/uZrKovraGraphTool.h"
#include "kovra/core/ZrKovraDates.h"
#include "platform/text/Text.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"

namespace timeseries {

using kovra::TZrKovraSeries;
using kovra::TZrKovraSubChart;

namespace {

std::string lowerAscii(std::string_view s) { return platform::text::asciiLower(s); }

// The first occurrence ignoring ASCII case, or npos.
std::size_t findNoCase(const std::string& AText, const std::string& AWhat) {
    return lowerAscii(AText).find(lowerAscii(AWhat));
}

bool eraseFirstNoCase(std::string& AText, const std::string& AWhat) {
    const std::size_t at = findNoCase(AText, AWhat);
    if (at == std::string::npos)
        return false;
    AText.erase(at, AWhat.size());
    return true;
}

// The UTF-8 characters of a text, so prefixes never split one.
std::vector<std::size_t> charEnds(const std::string& AText) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < AText.size();) {
        const auto b = static_cast<unsigned char>(AText[i]);
        i += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        ends.push_back(std::min(i, AText.size()));
    }
    return ends;
}

}  // namespace

void QuarterPeriodDays(int AYear, int AQuarter, int& ABegin, int& AEnd) {
    AEnd = kovra::QuarterEndDate(AYear, AQuarter);
    ABegin = kovra::IncDateByFreq(kovra::TZrKovraFreqType::ftQuarterly, AEnd, -1) + 1;
}

TZrTimeSeriesChartAdapter::TZrTimeSeriesChartAdapter(kovra::TZrKovraChartControl& AChart, TZrTimeSeriesGrid& AGrid)
    : FChart(AChart), FGrid(AGrid) {}

TQueryContext& TZrTimeSeriesChartAdapter::Context() const { return FGrid.QueryContext(); }

int TZrTimeSeriesChartAdapter::SubChartCount() const { return static_cast<int>(FChart.Chart->SubCharts.size()); }

TZrKovraSubChart& TZrTimeSeriesChartAdapter::SubChart(int AIndex) const {
    return *FChart.Chart->SubCharts.at(static_cast<std::size_t>(AIndex));
}

void TZrTimeSeriesChartAdapter::Repaint() { FChart.SmoothRepaint(); }

void TZrTimeSeriesChartAdapter::Reset() {
    for (auto& item : Context().MutableIndicationList())
        item->IsGraphChecked = 0;
    FBinderList.clear();
    for (auto& sc : FChart.Chart->SubCharts) {
        sc->Initialize();
        sc->ClearSeries();
        if (sc->LeftAxis)
            sc->LeftAxis->Initialize();
        if (sc->RightAxis)
            sc->RightAxis->Initialize();
    }
}

void TZrTimeSeriesChartAdapter::BindNew() {
    FThread.check();
    std::vector<kovra::TZrKovraChartType> types;
    for (const auto& sc : FChart.Chart->SubCharts)
        types.push_back(sc->ChartType);
    if (Context().MultiSec())
        ApplyIndictorSchema();
    else
        ApplySecuritySchema();
    for (std::size_t i = 0; i < types.size() && i < FChart.Chart->SubCharts.size(); ++i)
        FChart.Chart->SubCharts[i]->SetChartType(types[i]);
    Repaint();
    IsUserEdited = true;
}

void TZrTimeSeriesChartAdapter::ApplyIndictorSchema() {
    Reset();
    GraphSchema = TZrTimeSeriesGraphSchema::gsIndictor;
}

void TZrTimeSeriesChartAdapter::ApplySecuritySchema() {
    Reset();
    if (Context().MultiSec())
        TitleBySecurity();
    GraphSchema = TZrTimeSeriesGraphSchema::gsSecurity;
}

void TZrTimeSeriesChartAdapter::AddOneNodeToChart(int ARowIndex, int ASubChartIndex) {
    FThread.check();
    if (GraphSchema == TZrTimeSeriesGraphSchema::gsSecurity)
        AddOneSeriesWithOneStock(ARowIndex);
    else
        AddOneSeriesWithAllStock(ARowIndex, ASubChartIndex);
    Repaint();
}

void TZrTimeSeriesChartAdapter::AddOneSeriesWithAllStock(int ARowIndex, int ASubChartIndex) {
    const TQueryContext& q = Context();
    if (ARowIndex < 0 || ARowIndex >= static_cast<int>(q.IndicationList().size()) || ASubChartIndex < 0 ||
        ASubChartIndex >= SubChartCount())
        return;
    const int securities = static_cast<int>(q.SecurityItems().size());
    if (q.MultiSec()) {
        for (int s = 0; s < securities; ++s)
            CreateSeries(ARowIndex, s, ASubChartIndex);
    } else if (securities > 0) {
        CreateSeries(ARowIndex, 0, ASubChartIndex);
    }
    AddNameToTitle(ASubChartIndex, FieldText(q.IndicationList()[static_cast<std::size_t>(ARowIndex)]->Name));
}

void TZrTimeSeriesChartAdapter::AddOneSeriesWithOneStock(int ARowIndex) {
    const TQueryContext& q = Context();
    if (ARowIndex < 0 || ARowIndex >= static_cast<int>(q.IndicationList().size()))
        return;
    const int securities = static_cast<int>(q.SecurityItems().size());
    if (q.MultiSec()) {
        for (int s = 0; s < securities && s < SubChartCount(); ++s)
            CreateSeries(ARowIndex, s, s);
    } else if (securities > 0 && SubChartCount() > 0) {
        CreateSeries(ARowIndex, 0, 0);
    }
}

void TZrTimeSeriesChartAdapter::CreateSeries(int ARowIndex, int ASecurityIndex, int ASubChart) {
    TQueryContext& q = Context();
    TZrSeriesItem* item = q.MutableIndicationList()[static_cast<std::size_t>(ARowIndex)].get();
    item->IsGraphChecked = 1;
    auto series = std::make_unique<TZrKovraSeries>();
    series->Color = kovra::GetNextSeriesColor();
    series->IsInitColor = true;
    series->Frequency = kovra::TZrKovraFreqType::ftQuarterly;
    auto binder = std::make_unique<TTimeSeriesBinder>();
    binder->Item = item;
    binder->Security = q.SecurityItems()[static_cast<std::size_t>(ASecurityIndex)].get();
    binder->Placed = true;
    FillSeries(*series, ARowIndex, ASecurityIndex);
    TZrKovraSubChart& sc = SubChart(ASubChart);
    TZrKovraSeries& placed = sc.AddSeries(std::move(series));
    binder->Series = &placed;
    FBinderList.push_back(std::move(binder));
    FChart.ApplyOneSeriesType(placed,
                              sc.ChartType == kovra::TZrKovraChartType::ctBar ? kovra::TZrKovraSeriesType::stBar
                                                                              : kovra::TZrKovraSeriesType::stLine,
                              static_cast<int>(sc.Datas.size()) - 1);
}

std::string TZrTimeSeriesChartAdapter::SeriesCaption(const TZrSeriesItem& AItem,
                                                     const TZrSecurityItem* ASecurity) const {
    const TQueryContext& q = Context();
    std::string caption = FieldText(AItem.Name);
    const TZrSeriesType k = AItem.SeriesType;
    if (k != TZrSeriesType::stOrig)
        caption += "(" + q.GetIndicationCaptionByType(caption, k) + ")";
    if (k == TZrSeriesType::stOrig || k == TZrSeriesType::stYOY || k == TZrSeriesType::stPOP ||
        k == TZrSeriesType::stFBR)
        caption += "(" +
                   GetUnitCaption(AItem.CoEfficient, FieldText(AItem.FProps.cnUnit), FieldText(AItem.FProps.enUnit)) +
                   ")";
    if (q.MultiSec() && ASecurity)
        caption += "(" + FieldText(ASecurity->ShortName) + ")";
    return caption;
}

void TZrTimeSeriesChartAdapter::FillSeries(TZrKovraSeries& ASeries, int ARowIndex, int ASecurityIndex) const {
    const TQueryContext& q = Context();
    const TZrSeriesItem& item = *q.IndicationList()[static_cast<std::size_t>(ARowIndex)];
    const TZrSecurityItem* security = ASecurityIndex >= 0 && ASecurityIndex < static_cast<int>(q.SecurityItems().size())
                                          ? q.SecurityItems()[static_cast<std::size_t>(ASecurityIndex)].get()
                                          : nullptr;
    ASeries.Caption = SeriesCaption(item, security);
    ASeries.ClearDatas();
    const screener::broker::TPelmoReport* report = FGrid.Report();
    if (!report)
        return;
    const auto& periods = q.YQTypes();
    const int n = static_cast<int>(periods.size());
    const int m = q.MultiSec() ? static_cast<int>(q.SecurityItems().size()) : (q.SecurityItems().empty() ? 0 : 1);
    const bool descending = q.DisplayInfo.SortMode == TSortMode::stDescend;
    for (int i = n - 1; i >= 0; --i) {
        const int j = descending ? i : n - 1 - i;
        const int c = j * m + (q.MultiSec() ? ASecurityIndex : 0) + 1;
        if (c < 0 || c >= static_cast<int>(report->Columns.size()))
            continue;
        const std::optional<double> raw = TimeSeriesCellValue(*report->Columns[static_cast<std::size_t>(c)], ARowIndex);
        if (!raw)
            continue;
        const double v = TimeSeriesShownValue(item, *raw);
        const TYQType& p = *periods[static_cast<std::size_t>(i)];
        int begin = 0, end = 0;
        QuarterPeriodDays(p.Year, p.Quarter, begin, end);
        ASeries.Datas.push_back(
            kovra::TZrKovraOneData{v, static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(end), 0});
    }
}

int TZrTimeSeriesChartAdapter::FindLeastSeriesChart() const {
    if (!Context().MultiSec() && GraphSchema == TZrTimeSeriesGraphSchema::gsSecurity)
        return 0;
    int best = 0, least = 1000;
    for (int i = 0; i < SubChartCount(); ++i) {
        const int count = static_cast<int>(SubChart(i).Datas.size());
        if (count < least) {
            least = count;
            best = i;
        }
    }
    return best;
}

void TZrTimeSeriesChartAdapter::MoveSeries(TTimeSeriesBinder& ABinder, int ASubChart) {
    std::unique_ptr<TZrKovraSeries> owned = std::move(ABinder.Held);
    if (!owned && ABinder.Series && ABinder.Series->Parent)
        owned = ABinder.Series->Parent->DeleteASeries(ABinder.Series);
    if (!owned)
        return;
    if (ASubChart < 0) {
        ABinder.Held = std::move(owned);
        ABinder.Series->Parent = nullptr;
    } else {
        SubChart(ASubChart).AddSeries(std::move(owned));
    }
    ABinder.Placed = true;
}

void TZrTimeSeriesChartAdapter::BindOneSeriesToGraph(TZrSeriesItem* AItem) {
    FThread.check();
    const TQueryContext& q = Context();
    if (GraphSchema == TZrTimeSeriesGraphSchema::gsIndictor) {
        const int k = FindLeastSeriesChart();
        bool moved = false;
        for (auto& b : FBinderList)
            if (b->Item == AItem && !b->Placed) {
                MoveSeries(*b, k);
                moved = true;
            }
        if (moved)
            AddNameToTitle(k, FieldText(AItem->Name));
    } else if (!q.MultiSec()) {
        for (auto& b : FBinderList)
            if (b->Item == AItem && !b->Placed)
                MoveSeries(*b, 0);
    } else {
        for (auto& b : FBinderList) {
            if (b->Item != AItem || b->Placed)
                continue;
            for (int i = 0; i < static_cast<int>(q.SecurityItems().size()); ++i)
                if (q.SecurityItems()[static_cast<std::size_t>(i)].get() == b->Security) {
                    MoveSeries(*b, i < SubChartCount() ? i : -1);
                    break;
                }
        }
        TitleBySecurity();
    }
    Repaint();
}

void TZrTimeSeriesChartAdapter::ChangeChartType() {
    FThread.check();
    GraphSchema = GraphSchema == TZrTimeSeriesGraphSchema::gsIndictor ? TZrTimeSeriesGraphSchema::gsSecurity
                                                                      : TZrTimeSeriesGraphSchema::gsIndictor;
    for (auto& b : FBinderList)
        b->Placed = false;
    for (auto& sc : FChart.Chart->SubCharts) {
        if (sc->LeftAxis)
            sc->LeftAxis->Initialize();
        if (sc->RightAxis)
            sc->RightAxis->Initialize();
    }
}

void TZrTimeSeriesChartAdapter::DeleteBindersOf(const TZrKovraSeries* ASeries) {
    std::erase_if(FBinderList, [ASeries](const auto& b) { return b->Series == ASeries; });
}

void TZrTimeSeriesChartAdapter::DeleteOneSeries(int ARowIndex) {
    FThread.check();
    TQueryContext& q = Context();
    if (ARowIndex < 0 || ARowIndex >= static_cast<int>(q.IndicationList().size()))
        return;
    const TZrSeriesItem* item = q.IndicationList()[static_cast<std::size_t>(ARowIndex)].get();
    const std::string name = FieldText(item->Name);
    for (std::size_t i = FBinderList.size(); i-- > 0;) {
        TTimeSeriesBinder& b = *FBinderList[i];
        if (b.Item != item)
            continue;
        if (b.Series->Parent) {
            const int sc = b.Series->Parent->SubChartIndex();
            if (sc >= 0)
                RemoveNameFromTitle(sc, name);
            FChart.Chart->DeleteASeries(b.Series);
        }
        FBinderList.erase(FBinderList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    Repaint();
}

void TZrTimeSeriesChartAdapter::DeleteOneSecurity(int ASecurityIndex) {
    const TQueryContext& q = Context();
    if (ASecurityIndex < 0 || ASecurityIndex >= static_cast<int>(q.SecurityItems().size()))
        return;
    const TZrSecurityItem& s = *q.SecurityItems()[static_cast<std::size_t>(ASecurityIndex)];
    for (std::size_t i = FBinderList.size(); i-- > 0;) {
        TTimeSeriesBinder& b = *FBinderList[i];
        if (!b.Security || std::memcmp(b.Security->ShortName, s.ShortName, sizeof s.ShortName) != 0)
            continue;
        if (b.Series->Parent)
            FChart.Chart->DeleteASeries(b.Series);
        FBinderList.erase(FBinderList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    Repaint();
}

void TZrTimeSeriesChartAdapter::ChangeOneSeriesUnit(int ARowIndex) {
    const TQueryContext& q = Context();
    if (ARowIndex < 0 || ARowIndex >= static_cast<int>(q.IndicationList().size()))
        return;
    // Only the row's own series: its analysis rows keep their own values.
    const TZrSeriesItem* item = q.IndicationList()[static_cast<std::size_t>(ARowIndex)].get();
    for (auto& b : FBinderList) {
        if (b->Item != item)
            continue;
        b->Series->ClearDatas();
        for (int s = 0; s < static_cast<int>(q.SecurityItems().size()); ++s)
            if (q.SecurityItems()[static_cast<std::size_t>(s)].get() == b->Security)
                FillSeries(*b->Series, ARowIndex, s);
    }
    Repaint();
}

void TZrTimeSeriesChartAdapter::RefillGraphSeriesValue() {
    FThread.check();
    const TQueryContext& q = Context();
    for (std::size_t i = FBinderList.size(); i-- > 0;) {
        TTimeSeriesBinder& b = *FBinderList[i];
        b.Series->ClearDatas();
        const int row = q.IndexOfItem(b.Item);
        int security = -1;
        for (int s = 0; s < static_cast<int>(q.SecurityItems().size()); ++s)
            if (q.SecurityItems()[static_cast<std::size_t>(s)].get() == b.Security)
                security = s;
        if (row < 0 || security < 0) {
            if (b.Series->Parent)
                FChart.Chart->DeleteASeries(b.Series);
            FBinderList.erase(FBinderList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        FillSeries(*b.Series, row, security);
    }
    Repaint();
}

// --- axis titles -------------------------------------------------------------------------

std::string TZrTimeSeriesChartAdapter::AxisTitle(int ASubChart) const {
    const TZrKovraSubChart& sc = SubChart(ASubChart);
    return sc.LeftAxis ? FieldText(sc.LeftAxis->AxisProps.Title) : std::string();
}

void TZrTimeSeriesChartAdapter::SetAxisTitle(int ASubChart, const std::string& AText) {
    TZrKovraSubChart& sc = SubChart(ASubChart);
    if (sc.LeftAxis)
        SetFieldText(sc.LeftAxis->AxisProps.Title, kAxisTitleBytes + 1, AText);
}

void TZrTimeSeriesChartAdapter::AddNameToTitle(int ASubChart, const std::string& AName) {
    const std::string title = AxisTitle(ASubChart);
    SetAxisTitle(ASubChart, title.empty() ? AName : title + "," + AName);
}

void TZrTimeSeriesChartAdapter::RemoveNameFromTitle(int ASubChart, const std::string& AName) {
    const int securities = static_cast<int>(Context().SecurityItems().size());
    if (securities == 0 || static_cast<int>(SubChart(ASubChart).Datas.size()) % securities != 0)
        return;
    std::string title = AxisTitle(ASubChart);
    if (!eraseFirstNoCase(title, AName)) {
        // A title cut at its length limit may end in part of the name.
        const std::vector<std::size_t> ends = charEnds(AName);
        for (std::size_t n = ends.size(); n-- > 0;) {
            const std::string p = AName.substr(0, ends[n]);
            if (lowerAscii(p) == lowerAscii(title)) {
                title.clear();
                break;
            }
            if (eraseFirstNoCase(title, "," + p) || eraseFirstNoCase(title, p + ","))
                break;
        }
    }
    for (std::size_t at; (at = title.find(",,")) != std::string::npos;)
        title.erase(at, 1);
    if (!title.empty() && title.back() == ',')
        title.pop_back();
    SetAxisTitle(ASubChart, title);
}

void TZrTimeSeriesChartAdapter::TitleBySecurity() {
    const TQueryContext& q = Context();
    for (int i = 0; i < static_cast<int>(q.SecurityItems().size()) && i < SubChartCount(); ++i) {
        if (!AxisTitle(i).empty())
            break;
        SetAxisTitle(i, FieldText(q.SecurityItems()[static_cast<std::size_t>(i)]->ShortName));
    }
}

}  // namespace timeseries
