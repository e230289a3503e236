#include "timeseries/core/ZrTimeSeriesGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "reportcentre/grid/ReportGridPaint.h"
#include "timeseries/core/ZrTimeSeriesLog.h"

namespace fs = std::filesystem;

namespace timeseries {

using namespace screener::broker;
using reportcentre::TZrGridBand;
using reportcentre::TZrGridColumn;

namespace {

TPelmoValue nameCell(const std::string& AUtf8) {
    std::string bytes = platform::text::utf8ToCp936(platform::text::truncateCp936(AUtf8, kNameCellBytes - 1));
    bytes.resize(kNameCellBytes, '\0');
    return bytes;
}

TPelmoValue doubleCell(double AValue) {
    TPelmoValue v(sizeof(double), '\0');
    std::memcpy(v.data(), &AValue, sizeof(double));
    return v;
}

bool isNumberType(TPelmoDataType AType) { return AType == qdtDouble || AType == qdtFloat; }

constexpr const char* kSaveFilter = "Zelm data template files (*.qdt)|*.qdt";

}  // namespace

std::optional<double> TimeSeriesCellValue(const TPelmoReportColumn& AColumn, int ARow) {
    if (ARow < 0 || ARow >= static_cast<int>(AColumn.DataValues.size()))
        return std::nullopt;
    const TPelmoValue& v = AColumn.DataValues[static_cast<std::size_t>(ARow)];
    double x;
    if (AColumn.DataType == qdtDouble && v.size() >= sizeof(double))
        x = PelmoRead<double>(v);
    else if (AColumn.DataType == qdtFloat && v.size() >= sizeof(float))
        x = PelmoRead<float>(v);
    else
        return std::nullopt;
    if (!std::isfinite(x) || IsNullDouble(x) || (AColumn.DataType == qdtFloat && IsNullSingle(static_cast<float>(x))))
        return std::nullopt;
    return x;
}

double TimeSeriesShownValue(const TZrSeriesItem& AItem, double ARaw) {
    return IsEmptyValue(ARaw) ? ARaw : ARaw / GetUnitDivisor(AItem.CoEfficient);
}

TZrTimeSeriesGrid::TZrTimeSeriesGrid(core::log::WallClock AClock) : FClock(std::move(AClock)) {
    FQueryContext = CreateQueryContext(FClock);
    FEmptyReport = std::make_unique<TPelmoReport>();
    CanSort = false;
    IsUseRowInfo = false;
    IsAutoFit = true;
    DefaultRowHeight = 21;
    RowSelect = true;
    // The report grid's drawing hook is this grid's own.
    OnCustomDraw = [this](int ACol, int ARow, gfx::Canvas& ACanvas, std::string& AText) {
        CellHook(ACol, ARow, ACanvas, AText);
    };
}

void TZrTimeSeriesGrid::CellHook(int ACol, int ARow, gfx::Canvas& ACanvas, std::string& AText) const {
    if (!OnModifyEvent)
        return;
    const reportcentre::TSpan xs = reportcentre::ColumnSpan(*this, ACol), ys = reportcentre::RowSpan(*this, ARow);
    const bool fixed = ACol < FixedCols() || ARow < FixedRows();
    OnModifyEvent(ACanvas, ACol, ARow, gfx::Rect{xs.From, ys.From, xs.To, ys.To}, AText,
                  !fixed && IsCellSelected(ACol, ARow));
}

TZrTimeSeriesGrid::~TZrTimeSeriesGrid() = default;

void TZrTimeSeriesGrid::SetQueryContext(std::unique_ptr<TQueryContext> AContext) {
    if (AContext)
        FQueryContext = std::move(AContext);
}

TPelmoReport* TZrTimeSeriesGrid::ShownReport() const { return Report(); }

int TZrTimeSeriesGrid::PeriodColumnCount() const {
    const int periods = static_cast<int>(FQueryContext->YQTypes().size());
    return FQueryContext->MultiSec() ? periods * static_cast<int>(FQueryContext->SecurityItems().size()) : periods;
}

// --- bands -------------------------------------------------------------------------

void TZrTimeSeriesGrid::BuildBands() {
    TQueryContext& q = *FQueryContext;
    Reset();
    FAvgBand = FSumBand = nullptr;
    FSeqNoColumn = FIndicatorNameColumn = nullptr;
    FPeriodBands.clear();
    DefaultRowHeight = 21;
    ShowBandCaption = q.MultiSec();

    TZrGridBand& fixed = AddBand();
    fixed.Fixed = true;
    FSeqNoColumn = &fixed.AddColumn();
    FSeqNoColumn->SetColumnType(reportcentre::wctSeqNo);
    FSeqNoColumn->Width = 40;
    FIndicatorNameColumn = &fixed.AddColumn();
    FIndicatorNameColumn->SetDataType(qdtString);
    FIndicatorNameColumn->Width = 200;

    const auto& periods = q.YQTypes();
    const int n = static_cast<int>(periods.size());
    const bool descending = q.DisplayInfo.SortMode == TSortMode::stDescend;
    std::vector<int> secs;
    for (int s = 0; s < static_cast<int>(q.SecurityItems().size()); ++s)
        if (std::find(FHiddenSecs.begin(), FHiddenSecs.end(), s) == FHiddenSecs.end())
            secs.push_back(s);
    int reportColumn = 1;
    for (int k = 0; k < n; ++k) {
        const TYQType& p = *periods[static_cast<std::size_t>(descending ? k : n - 1 - k)];
        TZrGridBand& band = AddBand();
        band.Caption = TQueryContext::GetQuarterText(p.Year, p.Quarter);
        auto addColumn = [&](const std::string& ACaption) {
            TZrGridColumn& c = band.AddColumn();
            c.Caption = ACaption;
            c.Width = 130;
            c.Visible = true;
            c.DataFormat = kPeriodNumberFormat;
            c.Alignment = reportcentre::TAlignment::Right;
        };
        if (!q.MultiSec()) {
            addColumn(band.Caption);
            // The base period of a fixed-base comparison shows no band when
            // descending; the band stays hidden so every answer column keeps
            // its place.
            if (descending && q.ShowBaseCompare() && p.Year == q.DisplayInfo.BaseYear &&
                p.Quarter == q.DisplayInfo.BaseQuarter)
                band.Visible = false;
        } else {
            for (int s : secs)
                addColumn(FieldText(q.SecurityItems()[static_cast<std::size_t>(s)]->ShortName));
        }
        FPeriodBands.push_back({&band, reportColumn});
        reportColumn += band.ColumnCount();
    }
}

void TZrTimeSeriesGrid::InsertNameColumn() {
    TPelmoReport* report = ShownReport();
    if (!report)
        return;
    auto column = std::make_unique<TPelmoReportColumn>();
    column->DataType = qdtString;
    column->ColumnName = "NAME";
    for (const auto& item : FQueryContext->IndicationList())
        column->DataValues.push_back(nameCell(FieldText(item->Name)));
    report->Columns.insert(report->Columns.begin(), std::move(column));
    report->Active = true;
}

void TZrTimeSeriesGrid::AddAvgAndSumBands() {
    TPelmoReport* report = ShownReport();
    const TDisplayInfo& d = FQueryContext->DisplayInfo;
    if (FQueryContext->MultiSec() || !report)
        return;
    const int rows = static_cast<int>(FQueryContext->IndicationList().size());
    // Average and sum over the values present: an empty cell or a column
    // without values is skipped, and every row keeps its cells.
    std::vector<double> sums(static_cast<std::size_t>(rows), 0.0);
    std::vector<int> counts(static_cast<std::size_t>(rows), 0);
    for (const TPeriodBand& pb : FPeriodBands) {
        if (!pb.Band->Visible || pb.FirstReportColumn >= static_cast<int>(report->Columns.size()))
            continue;
        const TPelmoReportColumn& c = *report->Columns[static_cast<std::size_t>(pb.FirstReportColumn)];
        for (int r = 0; r < rows; ++r)
            if (const std::optional<double> v = TimeSeriesCellValue(c, r)) {
                sums[static_cast<std::size_t>(r)] += *v;
                ++counts[static_cast<std::size_t>(r)];
            }
    }
    auto addBand = [&](bool AAverage) {
        TZrGridBand& band = AddBand();
        TZrGridColumn& c = band.AddColumn();
        c.Width = 130;
        c.DataFormat = kPeriodNumberFormat;
        c.Alignment = reportcentre::TAlignment::Right;
        auto column = std::make_unique<TPelmoReportColumn>();
        column->DataType = qdtDouble;
        column->ColumnName = AAverage ? "AVG" : "SUM";
        for (int r = 0; r < rows; ++r) {
            const int n = counts[static_cast<std::size_t>(r)];
            const double total = sums[static_cast<std::size_t>(r)];
            column->DataValues.push_back(doubleCell(n == 0 ? kEmptyCellValue : AAverage ? total / n : total));
        }
        report->Columns.push_back(std::move(column));
        return &band;
    };
    if (d.ShowAvg)
        FAvgBand = addBand(true);
    if (d.ShowSum)
        FSumBand = addBand(false);
}

void TZrTimeSeriesGrid::MakeEmptyReport() {
    FEmptyReport = std::make_unique<TPelmoReport>();
    for (int i = 0; i < PeriodColumnCount(); ++i) {
        auto column = std::make_unique<TPelmoReportColumn>();
        column->DataType = qdtDouble;
        FEmptyReport->Columns.push_back(std::move(column));
    }
    FEmptyReport->Active = true;
}

int TZrTimeSeriesGrid::ReportColumnOfBand(const TZrGridBand* ABand) const {
    for (const TPeriodBand& pb : FPeriodBands)
        if (pb.Band == ABand)
            return pb.FirstReportColumn;
    if (ABand && (ABand == FAvgBand || ABand == FSumBand)) {
        const int last = PeriodColumnCount() + 1;
        return ABand == FAvgBand ? last : last + (FAvgBand ? 1 : 0);
    }
    return -1;
}

void TZrTimeSeriesGrid::RefreshGrid() {
    FThread.check();
    WorkFileName.clear();
    FHiddenSecs.clear();
    SetReport(nullptr);
    BuildBands();
    MakeEmptyReport();
    SetReport(FEmptyReport.get());
    InsertNameColumn();
    AddAvgAndSumBands();
    UpdateUILanguage();
    Bind();
}

bool TZrTimeSeriesGrid::ReadAReport(TPelmoReport* AReport) {
    FThread.check();
    if (!AReport)
        return false;
    TQueryContext& q = *FQueryContext;
    const int columns = static_cast<int>(AReport->Columns.size());
    if (columns != PeriodColumnCount())
        return false;
    if (q.MultiSec()) {
        q.ZelmCode.clear();
        q.StockShortName.clear();
    }
    FHiddenSecs.clear();
    BuildBands();
    SetReport(AReport);
    InsertNameColumn();
    AddAvgAndSumBands();
    UpdateUILanguage();
    Bind();
    return true;
}

void TZrTimeSeriesGrid::LoadContextFromFile(const fs::path& AFileName) {
    auto show = [this] {
        RefreshGrid();
        if (OnAfterLoadTemplate)
            OnAfterLoadTemplate();
    };
    try {
        FQueryContext->LoadFromFile(AFileName);
    } catch (const EReadError&) {
        // What was read shows; the caller reports the damage.
        show();
        throw;
    }
    show();
}

void TZrTimeSeriesGrid::Bind() {
    TPelmoReport* report = ShownReport();
    // Named report columns bind by name: give each the name of its place.
    if (report && report->Header().Version >= 3) {
        for (std::size_t i = 0; i < report->Columns.size(); ++i) {
            std::string name(1, '#');
            name += std::to_string(i);
            report->Columns[i]->ColumnName = name;
            if (TZrGridColumn* c = GetColumnByIndex(static_cast<int>(i) + 1))
                c->ColumnName = name;
        }
    }
    TZrReportGrid::Bind();
}

// --- analysis rows -------------------------------------------------------------------

void TZrTimeSeriesGrid::DisplayChanged() {
    FThread.check();
    TQueryContext& q = *FQueryContext;
    for (int k = 1; k <= kAnalysisKinds; ++k) {
        const auto kind = static_cast<TZrSeriesType>(k);
        const bool on = q.IsKindShown(kind);
        const bool present = (q.SeriesTypeSet() & SeriesTypeBit(kind)) != 0;
        if (on && !present) {
            int p = 1;
            for (int below = 1; below < k; ++below)
                p += (q.SeriesTypeSet() & SeriesTypeBit(static_cast<TZrSeriesType>(below))) ? 1 : 0;
            auto& list = q.MutableIndicationList();
            for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
                if (list[static_cast<std::size_t>(i)]->SeriesType != TZrSeriesType::stOrig)
                    continue;
                const TZrSeriesItem source = *list[static_cast<std::size_t>(i)];
                q.CreateSeriesItem(i + p - 1, source, kind);
                if (TPelmoReport* report = ShownReport())
                    for (std::size_t c = 0; c < report->Columns.size(); ++c) {
                        auto& values = report->Columns[c]->DataValues;
                        if (c != 0 && values.empty())
                            continue;
                        TPelmoValue cell = c == 0 ? nameCell(FieldText(source.Name)) : doubleCell(kEmptyCellValue);
                        const auto at = std::min<std::size_t>(static_cast<std::size_t>(i + p), values.size());
                        values.insert(values.begin() + static_cast<std::ptrdiff_t>(at), std::move(cell));
                    }
                if (OnAddOneSeries)
                    OnAddOneSeries(i + p - 1);
            }
            q.SetSeriesTypeSet(q.SeriesTypeSet() | SeriesTypeBit(kind));
        } else if (!on && present) {
            auto& list = q.MutableIndicationList();
            for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
                if (list[static_cast<std::size_t>(i)]->SeriesType == kind)
                    DeleteOneItem(i);
            q.SetSeriesTypeSet(q.SeriesTypeSet() & static_cast<TZrSeriesTypeSet>(~SeriesTypeBit(kind)));
        }
    }
    Bind();
}

void TZrTimeSeriesGrid::DeleteOneItem(int AIndex) {
    if (OnDelOneSeries)
        OnDelOneSeries(AIndex);
    FQueryContext->DeleteIndicationItem(AIndex);
    if (TPelmoReport* report = ShownReport())
        for (auto& c : report->Columns)
            if (static_cast<int>(c->DataValues.size()) > AIndex)
                c->DataValues.erase(c->DataValues.begin() + AIndex);
}

void TZrTimeSeriesGrid::DeleteIndicatorGroup(int ARow) {
    const int n = FQueryContext->AnalysisMethodCount() + 1;
    const int g = ARow / n * n;
    for (int i = 0; i < n && g < static_cast<int>(FQueryContext->IndicationList().size()); ++i)
        DeleteOneItem(g);
}

void TZrTimeSeriesGrid::DeleteSelectedSeries() {
    TQueryContext& q = *FQueryContext;
    if (q.IndicationList().empty() || Row < FixedRows())
        return;
    std::vector<int> selection = RowSelections();
    if (selection.empty()) {
        DeleteIndicatorGroup(Row - FixedRows());
    } else {
        std::sort(selection.begin(), selection.end());
        const int n = q.AnalysisMethodCount() + 1;
        while (!selection.empty()) {
            const int row = selection.back();
            selection.pop_back();
            const int r = row - FixedRows();
            if (r < 0 || r >= static_cast<int>(q.IndicationList().size()))
                continue;
            const int g = r / n * n;
            std::string group = ";";
            for (int i = 0; i < n; ++i)
                group += std::to_string(g + i + FixedRows()) + ";";
            DeleteIndicatorGroup(r);
            std::erase_if(selection, [&](int other) {
                return group.find(";" + std::to_string(other) + ";") != std::string::npos;
            });
        }
    }
    q.isChanged = true;
    Bind();
}

void TZrTimeSeriesGrid::DeleteSecWithoutClear(int ASecIndex) {
    FThread.check();
    TQueryContext& q = *FQueryContext;
    if (ASecIndex < 0 || ASecIndex >= static_cast<int>(q.SecurityItems().size()) || !q.MultiSec() ||
        std::find(FHiddenSecs.begin(), FHiddenSecs.end(), ASecIndex) != FHiddenSecs.end())
        return;
    // The security's place among the columns still shown.
    int local = 0;
    for (int s = 0; s < ASecIndex; ++s)
        local += std::find(FHiddenSecs.begin(), FHiddenSecs.end(), s) == FHiddenSecs.end() ? 1 : 0;
    const int shown = static_cast<int>(q.SecurityItems().size() - FHiddenSecs.size());
    if (TPelmoReport* report = ShownReport())
        for (int b = static_cast<int>(FPeriodBands.size()) - 1; b >= 0; --b) {
            const int c = shown * b + local + 1;
            if (c < static_cast<int>(report->Columns.size()))
                report->Columns.erase(report->Columns.begin() + c);
        }
    FHiddenSecs.push_back(ASecIndex);
    BuildBands();
    UpdateUILanguage();
    Bind();
}

void TZrTimeSeriesGrid::SecurityRemoved(int ASecIndex) {
    FThread.check();
    std::erase(FHiddenSecs, ASecIndex);
    for (int& s : FHiddenSecs)
        if (s > ASecIndex)
            --s;
}

void TZrTimeSeriesGrid::ExchangeSecColumns(int AFrom, int ATo) {
    FThread.check();
    TQueryContext& q = *FQueryContext;
    const int n = static_cast<int>(q.SecurityItems().size());
    if (!q.MultiSec() || AFrom < 0 || ATo < 0 || AFrom >= n || ATo >= n || AFrom == ATo)
        return;
    const auto hidden = [this](int s) {
        return std::find(FHiddenSecs.begin(), FHiddenSecs.end(), s) != FHiddenSecs.end();
    };
    const bool fromHidden = hidden(AFrom), toHidden = hidden(ATo);
    // Places among the columns shown, counted before the exchange.
    const auto localOf = [&](int ASec) {
        int local = 0;
        for (int s = 0; s < ASec; ++s)
            local += hidden(s) ? 0 : 1;
        return local;
    };
    if (!fromHidden && !toHidden)
        if (TPelmoReport* report = ShownReport()) {
            const int shown = n - static_cast<int>(FHiddenSecs.size());
            const int a = localOf(AFrom), b = localOf(ATo);
            for (int band = 0; band < static_cast<int>(FPeriodBands.size()); ++band) {
                const std::size_t ca = static_cast<std::size_t>(shown * band + a + 1);
                const std::size_t cb = static_cast<std::size_t>(shown * band + b + 1);
                if (ca < report->Columns.size() && cb < report->Columns.size())
                    std::swap(report->Columns[ca], report->Columns[cb]);
            }
        }
    // A hidden security stays hidden at its new place.
    for (int& s : FHiddenSecs)
        s = s == AFrom ? ATo : s == ATo ? AFrom : s;
    BuildBands();
    UpdateUILanguage();
    Bind();
}

// --- questions ---------------------------------------------------------------------------

bool TZrTimeSeriesGrid::CheckHasData() const {
    const TPelmoReport* report = ShownReport();
    if (!report)
        return false;
    // Number columns only: the name column's cells are text buffers.
    for (const auto& c : report->Columns) {
        if (!isNumberType(c->DataType))
            continue;
        for (int r = 0; r < static_cast<int>(c->DataValues.size()); ++r)
            if (TimeSeriesCellValue(*c, r))
                return true;
    }
    return false;
}

bool TZrTimeSeriesGrid::CheckGridDataIntegrated() const {
    int columns = 0;
    for (int b = 0; b < BandCount(); ++b)
        columns += Band(b).ColumnCount();
    columns += (FSeqNoColumn ? 0 : 1) + (FIndicatorNameColumn ? 0 : 1) + (FAvgBand ? 0 : 1) + (FSumBand ? 0 : 1);
    const TQueryContext& q = *FQueryContext;
    const int periods = static_cast<int>(q.YQTypes().size());
    const int expected =
        q.MultiSec() ? static_cast<int>(q.SecurityItems().size() - FHiddenSecs.size()) * periods : periods;
    return columns == expected + 4;
}

void TZrTimeSeriesGrid::SetColumnFontStyle(const std::string& AColumnCaption) {
    if (AColumnCaption.empty())
        return;
    for (int b = 0; b < BandCount(); ++b)
        for (int c = 0; c < Band(b).ColumnCount(); ++c) {
            TZrGridColumn& column = Band(b).Column(c);
            column.Font.weight = column.Caption == AColumnCaption ? 700 : 400;
        }
}

void TZrTimeSeriesGrid::UpdateUILanguage() {
    const TQueryContext& q = *FQueryContext;
    if (FSeqNoColumn)
        FSeqNoColumn->Caption = PickByLanguage("序号", "SN");
    if (FIndicatorNameColumn)
        FIndicatorNameColumn->Caption =
            q.MultiSec() || q.ZelmCode.empty() ? PickByLanguage("指标名称", "Series name") : q.StockShortName;
    auto caption = [&](TZrGridBand* ABand, const std::string& AText) {
        if (!ABand || ABand->ColumnCount() == 0)
            return;
        if (ShowBandCaption) {
            ABand->Caption = AText;
            ABand->Column(0).Caption.clear();
        } else {
            ABand->Caption.clear();
            ABand->Column(0).Caption = AText;
        }
    };
    caption(FAvgBand, PickByLanguage("平均", "Average"));
    caption(FSumBand, PickByLanguage("合计", "Sum"));
}

std::string TZrTimeSeriesGrid::ActionCaption(TTimeSeriesAction AAction) const {
    switch (AAction) {
        case TTimeSeriesAction::DeleteSeries:
            return PickByLanguage("删除指标", "Delete Series...");
        case TTimeSeriesAction::SaveTemplate:
            return PickByLanguage("保存模板", "Save Template");
        case TTimeSeriesAction::LoadData:
            return PickByLanguage("提取数据", "Load Data");
        case TTimeSeriesAction::NewTemplate:
            return PickByLanguage("新建模板", "New Template");
        case TTimeSeriesAction::ExportData:
            return PickByLanguage("数据导出", "Export...");
    }
    return {};
}

std::vector<std::string> TZrTimeSeriesGrid::PopupMenuItems() const {
    using A = TTimeSeriesAction;
    return {ActionCaption(A::NewTemplate),
            ActionCaption(A::SaveTemplate),
            "-",
            ActionCaption(A::DeleteSeries),
            "-",
            ActionCaption(A::LoadData),
            "-",
            ActionCaption(A::ExportData)};
}

void TZrTimeSeriesGrid::ExecuteAction(TTimeSeriesAction AAction) {
    FThread.check();
    switch (AAction) {
        case TTimeSeriesAction::DeleteSeries:
            DeleteSelectedSeries();
            break;
        case TTimeSeriesAction::SaveTemplate:
            SaveTemplate();
            break;
        case TTimeSeriesAction::LoadData:
            if (OnDownloadData)
                OnDownloadData();
            break;
        case TTimeSeriesAction::NewTemplate:
            NewTemplate();
            break;
        case TTimeSeriesAction::ExportData:
            if (OnExportData)
                OnExportData();
            break;
    }
}

bool TZrTimeSeriesGrid::SaveTemplate() {
    TQueryContext& q = *FQueryContext;
    if (q.IndicationList().empty()) {
        if (Dialogs)
            Dialogs->Information(PickByLanguage("您还未选择指标,不能保存!", "Please select some series before saving!"),
                                 GetAddInCaption());
        return false;
    }
    fs::path name = WorkFileName;
    if (name.empty())
        name = WorkFilePath / fs::path(q.GetDefaultFileName() + ".qdt");
    name.replace_extension(".qdt");
    if (Dialogs) {
        const std::string chosen = Dialogs->SaveFileName(name.string(), kSaveFilter);
        if (chosen.empty())
            return false;
        name = fs::path(chosen);
    }
    name.replace_extension(".qdt");
    try {
        std::error_code ec;
        if (name.has_parent_path())
            fs::create_directories(name.parent_path(), ec);
        q.SaveToFile(name);
    } catch (const std::exception& e) {
        if (Dialogs)
            Dialogs->Information(PickByLanguage(std::string("保存文件失败,原因:") + e.what(),
                                                std::string("File save fail due to ") + e.what()),
                                 GetAddInCaption());
        return false;
    }
    WorkFileName = name;
    if (OnAfterSaveTemplate)
        OnAfterSaveTemplate(name.filename().string());
    q.isChanged = false;
    return true;
}

void TZrTimeSeriesGrid::NewTemplate() {
    TQueryContext& q = *FQueryContext;
    if (q.isChanged && Dialogs) {
        const auto answer = Dialogs->AskYesNoCancel(
            PickByLanguage("当前模板未保存,是否现在保存模板？", "Save the working template?"), GetAddInCaption());
        if (answer == ITimeSeriesGridDialogs::TAnswer::Cancel)
            return;
        const platform::WeakRef<TZrTimeSeriesGrid> self = FWeak.ref();
        if (answer == ITimeSeriesGridDialogs::TAnswer::Yes)
            SaveTemplate();
        if (!self)
            return;
    }
    q.Initialize();
    q.AddYQBy51Rule();
    RefreshGrid();
    WorkFileName.clear();
    if (OnAfterLoadTemplate)
        OnAfterLoadTemplate();
}

// --- cells ---------------------------------------------------------------------------------

double TZrTimeSeriesGrid::ValueToFloat(const TPelmoValue& AValue, TPelmoDataType AType, int ARow) const {
    const double v = TZrReportGrid::ValueToFloat(AValue, AType, ARow);
    const int item = ARow - FirstDataRow();
    const auto& list = FQueryContext->IndicationList();
    if (item < 0 || item >= static_cast<int>(list.size()))
        return v;
    return TimeSeriesShownValue(*list[static_cast<std::size_t>(item)], v);
}

std::string TZrTimeSeriesGrid::RowCaption(const TZrSeriesItem& AItem) const {
    std::string caption = FQueryContext->GetIndicationCaptionByType(FieldText(AItem.Name), AItem.SeriesType);
    const TZrSeriesType k = AItem.SeriesType;
    if (k == TZrSeriesType::stOrig || k == TZrSeriesType::stYOY || k == TZrSeriesType::stPOP ||
        k == TZrSeriesType::stFBR) {
        const std::string unit =
            GetUnitCaption(AItem.CoEfficient, FieldText(AItem.FProps.cnUnit), FieldText(AItem.FProps.enUnit));
        if (!unit.empty())
            caption += "(" + unit + ")";
    }
    return caption;
}

bool TZrTimeSeriesGrid::RowHasHelp(int ARow) const {
    const int item = ARow - FirstDataRow();
    const auto& list = FQueryContext->IndicationList();
    if (item < 0 || item >= static_cast<int>(list.size()))
        return false;
    const TZrSeriesItem& it = *list[static_cast<std::size_t>(item)];
    return it.SeriesType == TZrSeriesType::stOrig && it.FProps.IsHasHelp != 0;
}

void TZrTimeSeriesGrid::SetColumnFittableWidth() {
    // The report grid's rule, with each number column measured by its
    // widest value alone (the largest and the most negative as shown), so
    // that a large answer is not formatted cell by cell.
    const TPelmoReport* report = ShownReport();
    for (int c = 0; c < ColCount(); ++c) {
        TZrGridColumn* column = GetVisibleColumnByIndex(c);
        if (!column || column == FIndicatorNameColumn)
            continue;
        const int caption = Measure(column->CaptionFont, column->Caption);
        if (column->ColumnType() == reportcentre::wctSeqNo) {
            column->Width = std::max(Measure(column->Font, "99999"), caption);
            continue;
        }
        int width = 80;
        const TPelmoReportColumn* data = column->AttachData;
        if (report && data && isNumberType(data->DataType)) {
            double high = 0, low = 0;
            bool any = false;
            for (int r = 0; r < static_cast<int>(data->DataValues.size()); ++r) {
                if (!TimeSeriesCellValue(*data, r))
                    continue;
                const double v =
                    ValueToFloat(doubleCell(*TimeSeriesCellValue(*data, r)), qdtDouble, r + FirstDataRow());
                high = any ? std::max(high, v) : v;
                low = any ? std::min(low, v) : v;
                any = true;
            }
            if (any)
                for (double v : {high, low})
                    width = std::max(width, Measure(column->Font, core::format::FormatFloat(column->DataFormat, v)));
        }
        column->Width = std::max(std::max(width, caption), 80) + 25;
    }
    if (!FIndicatorNameColumn)
        return;
    int width = 0;
    const bool bold = FQueryContext->AnalysisMethodCount() > 0;
    for (const auto& item : FQueryContext->IndicationList()) {
        gfx::Font font = FIndicatorNameColumn->Font;
        const bool orig = item->SeriesType == TZrSeriesType::stOrig;
        font.weight = orig && bold ? 700 : 400;
        int w = Measure(font, RowCaption(*item)) + (orig ? 0 : 17) + 15 + (orig ? 14 : 0);
        width = std::max(width, w);
    }
    FIndicatorNameColumn->Width = width;
}

void TZrTimeSeriesGrid::SelectCell(int ACol, int ARow) {
    SelectedCol = ACol;
    SelectedRow = ARow;
    Col = ACol;
    Row = ARow;
}

}  // namespace timeseries
