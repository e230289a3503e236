/*
 * Lays out the first table of a data set under a caption made of the subject's name and
 * conditions, and sorts clicks in the grids into news, attachments, desktop links and security
 * codes. SetSubject, SetData and UpdateConditions only store their input; Refresh turns the stored
 * state into captions, notices and grids. Refresh also keeps the row filter and the quarter flag,
 * which ExportSheets reuses later. Clicks leave through the callbacks the page sets, and an unset
 * callback makes the click do nothing. Nested tables open in detail windows whose grids call back
 * into the same handlers.
 */
#include "deepinfo/ui/ufrmF9SubjectView.h"

#include <QDesktopServices>
#include <QScrollBar>
#include <QUrl>

#include "core/commands/ZrCommand.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/url/ServerAddress.h"
#include "deepinfo/data/uZrF9RowFilter.h"
#include "deepinfo/data/uZrF9Theme.h"
#include "deepinfo/ui/uZrF9CellText.h"
#include "deepinfo/ui/uZrF9GridContainer.h"
#include "deepinfo/ui/ufrmDetailView.h"
#include "export/writers/ExportHost.h"
#include "platform/text/Text.h"

namespace deepinfo::ui {

namespace {

// The search starts over after each cut, so pieces that close up into a new match go too:
// ".Z.ZIPIP" becomes ".ZIP", then "". APart must not be empty, since an empty text is found at 0
// every time and the loop would not end.
void eraseAll(std::string& AText, const std::string& APart) {
    for (std::size_t at; (at = AText.find(APart)) != std::string::npos;)
        AText.erase(at, APart.size());
}

// A missing cell gives an empty link, which the click handlers take as nothing to open.
std::string linkOf(const data::TZrDataColumn& AColumn, const data::TZrDataRow& ARow) {
    const data::TZrDataCell* cell = ARow.Cells(AColumn._Index());
    return cell ? cell->FAttributes.ValueByName("link") : std::string();
}

}  // namespace

TfrmF9SubjectView::TfrmF9SubjectView(QWidget* AParent) : QScrollArea(AParent), FGridContainer(new TZrF9GridContainer) {
    setObjectName("TfrmF9SubjectView");
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // The colour holds red in its lowest byte, then green, then blue: 0x00F0E0D0 gives
    // rgb(208,224,240).
    const std::uint32_t c = data::kF9SubjectTheme.FGridColor;
    setStyleSheet(QString("QScrollArea#TfrmF9SubjectView, QWidget#TZrF9GridContainer { background: rgb(%1,%2,%3); }")
                      .arg(c & 0xFF)
                      .arg((c >> 8) & 0xFF)
                      .arg((c >> 16) & 0xFF));
    // The scroll area owns the container from here on, so the destructor has nothing to free by
    // hand.
    setWidget(FGridContainer);
    horizontalScrollBar()->setSingleStep(39);
    verticalScrollBar()->setSingleStep(49);
    FGridContainer->OnLinkClick = [this](const data::TZrDataColumn& AColumn, data::TZrDataRow& ARow) {
        DoLinkClick(AColumn, ARow);
    };
    FGridContainer->OnAttachmentClick = [this](const data::TZrDataColumn& AColumn, data::TZrDataRow& ARow) {
        DoAttachmentClick(AColumn, ARow);
    };
    FGridContainer->OnEmbeddedTableClick = [this](const data::TZrDataColumn& AColumn, data::TZrDataRow& ARow) {
        DoEmbeddedTableClick(AColumn, ARow);
    };
    OpenLink = [](const std::string& ALink) { QDesktopServices::openUrl(QUrl(QString::fromStdString(ALink))); };
    CurrencySetting.FFactor = 1;
    CurrencySetting.FUnit = 1;
}

TfrmF9SubjectView::~TfrmF9SubjectView() = default;

const std::vector<widgets::TZrF9DataGridView*>& TfrmF9SubjectView::Grids() const { return FGridContainer->Grids(); }

std::vector<const data::TZrDataTable*> TfrmF9SubjectView::GridTables() const { return FGridContainer->GridTables(); }

// Subjects are compared by address, not by name. FSubject has to be set before the defaults are
// taken, as these are read from it. The old grids go at once, and new ones appear only with the
// next Refresh.
void TfrmF9SubjectView::SetSubject(const data::TZrSubject* ASubject) {
    // The same subject for another security keeps the user's choices.
    if (ASubject == FSubject)
        return;
    FSubject = ASubject;
    takeSubjectDefaults();
    FGridContainer->FreeDynamicControls();
}

// Works on the data already held; nothing is requested again. The report style is reset here and
// not in takeSubjectDefaults, so it survives a change of subject.
void TfrmF9SubjectView::Reset() {
    FThread.check();
    ReportStyle = data::rpNormal;
    takeSubjectDefaults();
    Refresh();
}

// The condition text is made in the language IsChinese holds now, so that flag has to be set
// beforehand. Without a subject the text is empty and all three view flags are false.
void TfrmF9SubjectView::takeSubjectDefaults() {
    FIsCustomTimeCondition = true;
    FCustomTimeCondition.reset();
    // The caption names the conditions the subject starts with.
    ConditionText = FSubject ? FSubject->GetDefaultConditionText(IsChinese) : std::string();
    IsPivot = FSubject && FSubject->FViewOptions.Contains(data::voTurn);
    IsSplit = FSubject && FSubject->FViewOptions.Contains(data::voSplitRecord);
    IsTimeAsc = FSubject && FSubject->FViewOptions.Contains(data::voSortByTime);
}

void TfrmF9SubjectView::UpdateConditions(bool AIsCustomTimeCondition,
                                         std::unique_ptr<data::TZrQueryConditionItem> ACondition) {
    FThread.check();
    FIsCustomTimeCondition = AIsCustomTimeCondition;
    FCustomTimeCondition = std::move(ACondition);
}

// A child of "主营构成" gets its parent's name in front: a child named "按产品" with the condition text
// "近三年" reads "主营构成-按产品(近三年)". The parent is recognised by its Chinese name even when the English
// names are shown.
std::string TfrmF9SubjectView::SubjectCaption() const {
    if (!FSubject)
        return {};
    const auto name = [this](const data::TZrSubject& ASubject) {
        return IsChinese ? ASubject.NameCN() : ASubject.NameEN();
    };
    std::string out;
    if (FSubject->Parent() && FSubject->Parent()->NameCN() == "主营构成")
        out = name(*FSubject->Parent()) + "-";
    out += name(*FSubject);
    if (!ConditionText.empty())
        out += "(" + ConditionText + ")";
    return out;
}

void TfrmF9SubjectView::SetData(std::unique_ptr<data::TZrDataSet> AData) {
    FThread.check();
    FData = std::move(AData);
}

void TfrmF9SubjectView::ClearData() {
    FData.reset();
    FGridContainer->FreeDynamicControls();
}

void TfrmF9SubjectView::Refresh() {
    FThread.check();
    // One repaint for the whole new layout.
    setUpdatesEnabled(false);
    // Turns updates on again on every way out, the early return and an exception included;
    // otherwise the view would stay frozen.
    const struct TUnlock {
        QWidget* View;
        ~TUnlock() { View->setUpdatesEnabled(true); }
    } unlock{this};
    FGridContainer->FreeDynamicControls();
    // Half the visible width less a margin, but at least 100: a viewport of 1030 gives 500, one of
    // 200 gives 100 instead of 85.
    FGridContainer->GridCellMaxWidth = std::max(100, (viewport()->width() - 30) / 2);
    data::TZrDataTable* table = FData && FData->Count() > 0 ? FData->Tables(0) : nullptr;
    if (!table) {
        FGridContainer->ShowWarnings();
        return;
    }
    FConditionList.clear();
    if (FSubject)
        FConditionList = data::F9ConditionList(*FSubject, FIsCustomTimeCondition, FCustomTimeCondition.get(), IsHKStock,
                                               HKReportStyle, Now ? Now() : std::chrono::system_clock::now());
    const std::string caption = SubjectCaption();
    // Read from the finished caption, so either the subject's name or its condition text can
    // switch quarters on. The container must have the flag before ShowSubjectInfo builds the
    // grids.
    FIsQuarter = caption.find("单季度") != std::string::npos;
    if (!caption.empty())
        FGridContainer->AddCaption(caption);
    if (FSubject && FSubject->Name() == "中债估值")
        FGridContainer->ShowWarnings(
            "说明：加权剩余年限=∑(ti*Ci)/"
            "∑Ci，其中，Ci指现金流发生日每百元面额应付本金，ti指计算日期距每个现金流发生日的"
            "年限。");
    FGridContainer->IsQuarter = FIsQuarter;
    // A copy, because the subject is shared with the page's tree and must keep its own defaults;
    // the user's switches override them for this layout only.
    data::TZrSecViewerOptions options = FSubject ? FSubject->FViewOptions : data::TZrSecViewerOptions{};
    const auto set = [&options](data::TZrSecViewerOption AOption, bool AOn) {
        if (AOn)
            options.Include(AOption);
        else
            options.Exclude(AOption);
    };
    set(data::voTurn, IsPivot);
    set(data::voSplitRecord, IsSplit);
    set(data::voSortByTime, IsTimeAsc);
    set(data::voChinese, IsChinese);
    // A table without rows keeps the caption above and shows the notice in place of grids.
    if (table->RowCount() > 0)
        FGridContainer->ShowSubjectInfo(
            FSubject && FSubject->FFieldPlans.Count() > 0 ? FSubject->FFieldPlans.Items(0) : nullptr, *table,
            FSubject ? &FSubject->FHideFields : nullptr, options, &FConditionList, CurrencySetting, ReportStyle);
    else
        FGridContainer->ShowWarnings();
    if (FSubject && FSubject->Name() == "股票回购")
        FGridContainer->ShowWarnings("注：本栏目数据始于2004年9月6日");
}

// Works from the data set, not from the grids. Currency, report style and the turn and time order
// are taken as they stand now, while conditions and quarter style date from the last Refresh, so a
// changed setting should be followed by Refresh before exporting.
std::vector<TZrF9ExportSheet> TfrmF9SubjectView::ExportSheets() const {
    if (!FData)
        return {};
    TZrF9ExportOptions options;
    options.ZelmCode = ZelmCode;
    options.IsTurn = IsPivot;
    options.IsTimeAsc = IsTimeAsc;
    options.ReportStyle = ReportStyle;
    options.Currency = CurrencySetting;
    options.IsQuarter = FIsQuarter;
    // The filter of the last layout: what the grids show.
    options.Conditions = &FConditionList;
    if (FSubject)
        options.HiddenFields = FSubject->FHideFields;
    return F9ExportSheets(*FData, options);
}

void TfrmF9SubjectView::ExportToExcel() {
    FThread.check();
    F9WriteWorkbook(ExportSheets(), exportwriters::ExportHost());
}

// The order of the tests decides: ".PDF" comes before the web schemes, so a web link to a PDF goes
// to the attachment handler and not to the desktop. Matching uses the upper-case copy.
void TfrmF9SubjectView::DoLinkClick(const data::TZrDataColumn& AColumn, data::TZrDataRow& ARow) {
    FThread.check();
    const std::string link = linkOf(AColumn, ARow);
    const std::string upper = platform::text::asciiUpper(link);
    if (upper.empty())
        return;
    if (upper.find("WEBSERVICE:") != std::string::npos) {
        showNewsContent(upper, ARow);
    } else if (upper.find(".PDF") != std::string::npos) {
        // The server's paths keep their letter case.
        if (OnShowAttachment)
            OnShowAttachment(FSubject ? FSubject->FServerAlias : std::string(), link);
    } else if (upper.find("HTTP:") != std::string::npos || upper.find("HTTPS:") != std::string::npos ||
               upper.find("MAILTO:") != std::string::npos) {
        // Only web and mail links leave the program, and the desktop opens them.
        if (core::url::IsOpenableLink(link) && OpenLink)
            OpenLink(link);
        else
            data::F9DataLog("deep-information link not opened: " + link);
    } else {
        // What is left is taken as a security code: "data\600000.xml.zip" loses its folder, then
        // ".ZIP", then ".XML", and "600000" is passed on.
        std::string code = upper;
        if (const std::size_t at = code.rfind('\\'); at != std::string::npos)
            code = code.substr(at + 1);
        eraseAll(code, ".ZIP");
        eraseAll(code, ".XML");
        if (OnZelmcodeChange)
            OnZelmcodeChange(code);
    }
}

// Unlike DoLinkClick this does not look at the kind of link; whatever is not empty is handed on
// with the subject's server alias.
void TfrmF9SubjectView::DoAttachmentClick(const data::TZrDataColumn& AColumn, data::TZrDataRow& ARow) {
    FThread.check();
    const std::string link = linkOf(AColumn, ARow);
    if (!link.empty() && OnShowAttachment)
        OnShowAttachment(FSubject ? FSubject->FServerAlias : std::string(), link);
}

void TfrmF9SubjectView::DoEmbeddedTableClick(const data::TZrDataColumn& AColumn, data::TZrDataRow& ARow) {
    FThread.check();
    // The nested table is found through the row's own table and data set rather than through
    // FData, since rows of a detail window's grids arrive here too. A gap anywhere in that chain
    // makes the click do nothing.
    const data::TZrDataCell* cell = ARow.Cells(AColumn._Index());
    const data::TZrDataTable* owner = ARow.Owner();
    const data::TZrDataTable* nested =
        cell && owner && owner->Owner() ? owner->Owner()->TableOf(cell->FValue) : nullptr;
    if (!nested)
        return;
    // Opened without a loop of its own: the grid whose click opened it may
    // be laid out afresh (and freed) while it is up.
    auto* detail = new TfrmDetailView(this);
    // The window deletes itself through the event loop after closing, so the finished handler
    // below can still read its code.
    detail->setAttribute(Qt::WA_DeleteOnClose);
    detail->StockCode = ZelmCode;
    TZrF9GridContainer& grids = *detail->GridContainer();
    grids.OnLinkClick = [this](const data::TZrDataColumn& AC, data::TZrDataRow& AR) { DoLinkClick(AC, AR); };
    grids.OnAttachmentClick = [this](const data::TZrDataColumn& AC, data::TZrDataRow& AR) {
        DoAttachmentClick(AC, AR);
    };
    // A table nested in the detail window opens a further window, again a child of this view.
    grids.OnEmbeddedTableClick = [this](const data::TZrDataColumn& AC, data::TZrDataRow& AR) {
        DoEmbeddedTableClick(AC, AR);
    };
    // A security chosen in the window becomes the page's; the answer never
    // comes once this view went (the window goes with it).
    QObject::connect(detail, &QDialog::finished, this, [this, detail] {
        const std::string code = detail->ZelmCode();
        if (!code.empty() && OnZelmcodeChange)
            core::Guarded(this, [&] { OnZelmcodeChange(code); });
    });
    // The window copies the table: an answer arriving while it is open may
    // replace this view's data.
    detail->ShowDetailData(*nested, CurrencySetting);
}

// Splits the link at its colons and needs exactly three parts: "WEBSERVICE:123:TB_OBJECT_1136"
// gives text id "123" and table "TB_OBJECT_1136". Any other number of parts is ignored.
void TfrmF9SubjectView::showNewsContent(const std::string& ALink, const data::TZrDataRow& ARow) {
    std::vector<std::string> parts;
    for (std::size_t from = 0;;) {
        const std::size_t at = ALink.find(':', from);
        parts.push_back(ALink.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    if (parts.size() != 3)
        return;
    TZrParamInfo params;
    params.SetParam("table", parts[2]);
    params.SetParam("textid", parts[1]);
    const data::TZrDataTable* table = ARow.Owner();
    // An unassigned or empty value leaves its parameter out altogether instead of passing a blank
    // one.
    const auto put = [&](const char* AName, const char* AColumn) {
        const data::TZrValue v = ARow.ValueByName(AColumn);
        if (!data::IsUnassigned(v) && !data::ValueToText(v).empty())
            params.SetParam(AName, data::ValueToText(v));
    };
    put("caption", "标题");
    // The date is whatever the first column holds, regardless of that column's name.
    if (const data::TZrDataCell* first = ARow.Cells(0); first && !data::IsUnassigned(first->FValue))
        params.SetParam("date", data::ValueToText(first->FValue));
    put("source", "来源");
    put("author", "作者");
    put("company", "作者单位");
    put("subject", "主题");
    // The second cell's link is passed on only when its column has no name.
    if (table && table->ColumnCount() > 1 && table->Columns(1)->Name().empty())
        if (const data::TZrDataCell* second = ARow.Cells(1))
            params.SetParam("link", second->FAttributes.ValueByName("link"));
    // Compared without case because DoLinkClick hands the link over in upper case.
    params.SetParam("infotype", platform::text::asciiEqualNoCase(parts[2], "tb_object_1136") ? "2" : "1");
    params.SetParam("ismht", "false");
    if (OnShowNewsContent)
        OnShowNewsContent(params);
}

}  // namespace deepinfo::ui
