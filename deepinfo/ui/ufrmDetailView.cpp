/*
 * Copies one table, with the tables its cells refer to, into a data set of the window's own and
 * shows it as plain text or as a grid. ShowDetailData stores the copy in FData and calls layOut,
 * which reads the first table, decides FTextMode and shows the matching widgets and buttons. The
 * turn button changes FViewOptions and lays out again, and the two exports write what is held in
 * FMemo or FData. ShowDetailData has to run first, because layOut and the workbook export
 * dereference FData.
 */
#include "deepinfo/ui/ufrmDetailView.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "core/contracts/IContext.h"
#include "core/ui/ZrQtBoundary.h"
#include "deepinfo/data/uZrF9DataReader.h"
#include "deepinfo/data/uZrF9Theme.h"
#include "deepinfo/ui/uZrF9Export.h"
#include "deepinfo/ui/uZrF9GridContainer.h"
#include "deepinfo/ui/uZrQ1104AddInBase.h"
#include "deepinfo/ui/ufrmF9Select.h"
#include "export/writers/ExportHost.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace deepinfo::ui {

namespace {

// Deeper nesting than any answer holds is not followed.
constexpr int kMaxNesting = 8;

// The tables copied so far, by their source: a table a tree refers to twice
// (or to itself) is copied once.
using TCopies = std::map<const data::TZrDataTable*, data::TZrDataTable*>;

// Returns the table of ASet that stands for ASource and copies it first when ACopies does not know
// it yet. It calls itself for the tables that cells refer to; ADepth is 0 for the table the caller
// asked for.
data::TZrDataTable* copyInto(const data::TZrDataTable& ASource, data::TZrDataSet& ASet, TCopies& ACopies, int ADepth) {
    if (const auto done = ACopies.find(&ASource); done != ACopies.end())
        return done->second;
    data::TZrDataTable* target = ASet.AddDataTable(ASource.Name());
    // A target that already has columns or rows belongs to an earlier source of the same name.
    // Filling it would mix two tables, so another is added: a second "A" with next id 3 becomes
    // "A#3".
    if (target->ColumnCount() > 0 || target->RowCount() > 0)
        target = ASet.AddDataTable(ASource.Name() + "#" + std::to_string(ASet.NextTableId()));
    // Entered before the cells are walked: a cell that leads back to this table then finds the
    // entry, and the recursion ends.
    ACopies[&ASource] = target;
    target->F_Type = ASource.F_Type;
    target->FCurrencyName = ASource.FCurrencyName;
    target->FAllowFieldWithSameName = true;
    for (int c = 0; c < ASource.ColumnCount(); ++c) {
        const data::TZrDataColumn* from = ASource.Columns(c);
        data::TZrDataColumn* to = target->AddColumn(from->Name());
        to->FDataType = from->FDataType;
        to->FSource = from->FSource;
        for (int a = 0; a < from->FAttributes.Count(); ++a)
            to->FAttributes.Add(from->FAttributes.Items(a)->Name(), from->FAttributes.Values(a));
    }
    const data::TZrDataSet* sourceSet = ASource.Owner();
    for (int r = 0; r < ASource.RowCount(); ++r) {
        const data::TZrDataRow* from = ASource.Rows(r);
        data::TZrDataRow* to = target->AddRow();
        for (int c = 0; c < ASource.ColumnCount(); ++c) {
            // Cells are found by the column's _Index, looked up separately in source and target
            // since the two need not agree. A missing cell stays missing in the copy.
            const data::TZrDataCell* cell = from->Cells(ASource.Columns(c)->_Index());
            if (!cell)
                continue;
            data::TZrDataCell* copy = to->CellAt(target->Columns(c)->_Index());
            copy->FDisplayText = cell->FDisplayText;
            copy->FValue = cell->FValue;
            for (int a = 0; a < cell->FAttributes.Count(); ++a)
                copy->FAttributes.Add(cell->FAttributes.Items(a)->Name(), cell->FAttributes.Values(a));
            if (!std::holds_alternative<data::TZrTableRef>(cell->FValue))
                continue;
            const data::TZrDataTable* nested = sourceSet ? sourceSet->TableOf(cell->FValue) : nullptr;
            // The value copied above still refers to the source's set, so it is emptied first. It
            // stays empty when the source has no set, the table is not found, or the depth is used
            // up: a table at depth 7 still gets its nested ones, at depth 8 it does not.
            copy->FValue = {};
            if (nested && ADepth < kMaxNesting)
                copy->FValue = data::TZrDataSet::RefOf(*copyInto(*nested, ASet, ACopies, ADepth + 1));
        }
    }
    return target;
}

}  // namespace

// The requested table is added before any nested one, which is why layOut can take Tables(0). A
// table without an owner gives a set with an empty name and loses its nested references.
std::unique_ptr<data::TZrDataSet> F9CopyTable(const data::TZrDataTable& ATable) {
    auto set = std::make_unique<data::TZrDataSet>(ATable.Owner() ? ATable.Owner()->Name() : std::string());
    TCopies copies;
    copyInto(ATable, *set, copies, 0);
    return set;
}

TfrmDetailView::TfrmDetailView(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName("TfrmDetailView");
    setFixedSize(628, 509);
    // The colour has red in its lowest byte: 0x00C0B0A0 gives rgb(160,176,192).
    const std::uint32_t c = data::kF9SubjectTheme.FGridColor;
    setStyleSheet(QString("QDialog#TfrmDetailView, QWidget#TZrF9GridContainer { background: rgb(%1,%2,%3); }")
                      .arg(c & 0xFF)
                      .arg((c >> 8) & 0xFF)
                      .arg((c >> 16) & 0xFF));
    // Must match the checked state btnTurn gets below, as both describe the same setting.
    FViewOptions.Include(data::voTurn);
    tlb1 = new QToolBar(this);
    tlb1->setObjectName("tlb1");
    tlb1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tlb1->setFixedHeight(41);
    btnInternet = tlb1->addAction(QString::fromUtf8("全部产品"));
    btnTurn = tlb1->addAction(QString::fromUtf8("旋转"));
    btnTurn->setCheckable(true);
    btnTurn->setChecked(true);
    btnNotepad = tlb1->addAction(QString::fromUtf8("导出到记事本"));
    btnExcel = tlb1->addAction(QString::fromUtf8("导出到Excel"));
    FFrame = new QScrollArea(this);
    FFrame->setObjectName("FFrame");
    FFrame->setWidgetResizable(true);
    FFrame->setFrameShape(QFrame::NoFrame);
    FGridContainer = new TZrF9GridContainer;
    FFrame->setWidget(FGridContainer);
    FMemo = new QPlainTextEdit(this);
    FMemo->setObjectName("FMemo");
    FMemo->setReadOnly(true);
    FMemo->setFrameShape(QFrame::NoFrame);
    FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FMemo->setStyleSheet("QPlainTextEdit { background: white; color: black; }");
    FMemo->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlb1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->addWidget(FFrame, 1);
    body->addWidget(FMemo, 1);
    layout->addLayout(body, 1);
    // Qt does not support exceptions that leave a slot, so the four handlers are called through
    // core::Guarded.
    const auto guard = [this](void (TfrmDetailView::*AFn)()) {
        return [this, AFn] { core::Guarded(this, [&] { (this->*AFn)(); }); };
    };
    QObject::connect(btnTurn, &QAction::triggered, this, guard(&TfrmDetailView::btnTurnClick));
    QObject::connect(btnNotepad, &QAction::triggered, this, guard(&TfrmDetailView::btnNotepadClick));
    QObject::connect(btnExcel, &QAction::triggered, this, guard(&TfrmDetailView::btnExcelClick));
    QObject::connect(btnInternet, &QAction::triggered, this, guard(&TfrmDetailView::btnInternetClick));
}

TfrmDetailView::~TfrmDetailView() = default;

void TfrmDetailView::ShowDetailData(const data::TZrDataTable& AData, const data::TZrCurrencySetting& ACurrencySetting) {
    FThread.check();
    // Copied before FData is replaced, so an exception while copying leaves the old table in
    // place.
    std::unique_ptr<data::TZrDataSet> copy = F9CopyTable(AData);
    FData = std::move(copy);
    FCurrencySetting = ACurrencySetting;
    const std::u16string name = platform::text::utf8ToUtf16(AData.Name());
    // Cuts the last five UTF-16 units, not bytes, since a Chinese character takes three bytes in
    // UTF-8. A name of 9 units keeps 4; one of 5 or fewer leaves an empty title.
    const std::string title = platform::text::utf16ToUtf8(name.substr(0, name.size() > 5 ? name.size() - 5 : 0));
    setWindowTitle(QString::fromStdString(StockCode.empty() ? title : StockCode + " " + title));
    layOut();
    if (!isVisible())
        open();
}

void TfrmDetailView::layOut() {
    data::TZrDataTable* table = FData->Tables(0);
    const int content = table->IndexOf("内容");
    // Text mode needs exactly one row and either "内容" behind another column or a single column of
    // whatever name. Index 0 fails the first test, so a first column "内容" counts only when it is
    // alone.
    FTextMode = table->RowCount() == 1 && ((content > 0) || table->ColumnCount() == 1);
    btnNotepad->setVisible(FTextMode);
    btnExcel->setVisible(!FTextMode);
    btnTurn->setVisible(!FTextMode);
    FMemo->setVisible(FTextMode);
    FFrame->setVisible(!FTextMode);
    if (FTextMode) {
        const data::TZrDataCell* cell = table->Rows(0)->Cells(content > 0 ? table->Columns(content)->_Index() : 0);
        FMemo->setPlainText(cell ? QString::fromStdString(data::ValueToText(cell->FValue)) : QString());
        return;
    }
    setUpdatesEnabled(false);
    FGridContainer->FreeDynamicControls();
    // The window is fixed at 628 wide, which gives 568; the floor of 100 would matter only for a
    // much narrower one.
    FGridContainer->GridCellMaxWidth = std::max(100, width() - 60);
    FGridContainer->ShowDetailInfo(*table, FViewOptions, FCurrencySetting);
    setUpdatesEnabled(true);
}

void TfrmDetailView::btnTurnClick() {
    FThread.check();
    if (FViewOptions.Contains(data::voTurn))
        FViewOptions.Exclude(data::voTurn);
    else
        FViewOptions.Include(data::voTurn);
    // The option decides and the button follows, so both agree even when the handler is called
    // without a click.
    btnTurn->setChecked(FViewOptions.Contains(data::voTurn));
    layOut();
}

void TfrmDetailView::btnNotepadClick() {
    FThread.check();
    if (!FTextMode)
        return;
    // The user's own temporary folder: a shared one would let another user
    // plant the file first.
    std::string name = windowTitle().toStdString();
    // These characters are not allowed in Windows file names: "A/B" becomes "A_B". Working on
    // bytes is fine, since UTF-8 uses no ASCII byte inside a longer character.
    for (char& ch : name)
        if (std::string_view("\\*?:|/<>\"").find(ch) != std::string_view::npos)
            ch = '_';
    if (name.empty() || name == "." || name == "..")
        name = "_";
    const std::filesystem::path file = std::filesystem::path(tools::GetRelativePath("tmp")) / (name + ".txt");
    std::error_code ec;
    // The error code is not read: without the folder the stream fails to open, and the test after
    // the closing reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Binary, because the line ends are written by hand below; text mode on Windows would add a
    // second carriage return.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::string text = FMemo->toPlainText().toStdString();
    // Steps over both characters just written. A step of one would find the same line feed again
    // and never end.
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2)
        text.replace(at, 1, "\r\n");
    out << platform::text::utf8ToCp936(text);
    // Closed before the test, since buffered bytes may fail only now, and before another program
    // opens the file.
    out.close();
    if (!out) {
        data::F9DataLog("deep-information text not written: " + file.string());
        return;
    }
    exportwriters::ExportHost().OpenDocument(file);
}

void TfrmDetailView::btnExcelClick() {
    FThread.check();
    TZrF9ExportOptions options;
    options.ZelmCode = StockCode;
    // Turn and currency are taken from the view, so the workbook follows what the window shows.
    options.IsTurn = FViewOptions.Contains(data::voTurn);
    options.Currency = FCurrencySetting;
    options.KeepParenthesis = true;
    F9WriteWorkbook(F9ExportSheets(*FData, options), exportwriters::ExportHost());
}

void TfrmDetailView::btnInternetClick() {
    FThread.check();
    IZrContext* context = F9Context();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    auto* picker = new TfrmF9Select(cache.get(), this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // The picker goes with this window, and its answer with it.
    QObject::connect(picker, &QDialog::finished, this, [this, picker](int AResult) {
        if (AResult != QDialog::Accepted || picker->ZelmCode().empty())
            return;
        // Stored before accept, so that a handler of this window's finished signal can already
        // read ZelmCode().
        FZelmCode = picker->ZelmCode();
        if (isVisible())
            accept();
    });
    picker->open();
}

}  // namespace deepinfo::ui
