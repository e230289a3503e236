/*
 * Lets the user filter bank wealth products, lists the answer in a grid and appends picked rows to
 * two lists owned by the caller. The first show sets default filters and requests the issuers; the
 * find button then requests products with the filters as they stand. Both requests go through
 * Request, whose callbacks run on the Qt loop and reach the dialog through a weak handle, then
 * hand the answer to FillIssuers or FillGrid. The lists grow at each pick, not when the dialog
 * closes.
 */
#include "export/fundcompare/ui/ufrmLCCPQuery.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/fundcompare/FundCompareAddIn.h"
#include "export/fundcompare/FundCompareQueries.h"
#include "export/fundcompare/ui/uZelmFundCompareManager.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"
#include "widgets/grid/F9DataGridView.h"
#include "widgets/grid/uZrF9DataGrid.h"

namespace fundcompare::ui {

namespace {

// Positions matter in both lists: Indexes passes them to the query command and FormShow ticks by
// them. Inserting or reordering an entry changes what is requested.
const std::vector<std::string> kStates = {"全部", "在售", "即将发售", "存续期", "即将到期", "已到期"};
const std::vector<std::string> kCurrencies = {"人民币", "美元", "港币", "澳元", "欧元", "其他外币"};

struct TColumn {
    const char* caption;
    int width;
};
// The first column is the running number made here; the other five take the answer's columns 0 to
// 4 in order.
constexpr TColumn kColumns[] = {{"序号", 50},       {"产品编码", 200},  {"产品名称", 200},
                                {"销售起始日", 80}, {"销售截止日", 80}, {"委托期说明", 50}};

zmcombo::TZMComboBox* Selector(QWidget* AParent, const char* AName, const std::vector<std::string>& AItems) {
    auto* c = new zmcombo::TZMComboBox(AParent);
    c->setObjectName(AName);
    c->SetListType(zmcombo::LtCheckList);
    c->SetItems(AItems);
    // Placeholder text, shown until FormShow or a change of ticks replaces it.
    c->SetText("请选择");
    return c;
}

// Two items give "在售,存续期"; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& AItems) {
    std::string s;
    for (const std::string& i : AItems)
        s += (s.empty() ? "" : ",") + i;
    return s;
}

// The combo reports ticked positions as strings; one that does not parse as a 32-bit integer is
// left out.
std::vector<int> Indexes(const zmcombo::TZMComboBox& ACombo) {
    std::vector<int> out;
    for (const std::string& i : ACombo.SelectedItemsIndex())
        if (const std::optional<std::int32_t> v = platform::text::parseInt32(i))
            out.push_back(*v);
    return out;
}

// The broker's text is in code page 936, while the grid code and QString::fromStdString here work
// with UTF-8, so each cell is converted on the way in.
std::string CellText(const screener::broker::TPelmoReportColumn& AColumn, int ARow) {
    return platform::text::cp936ToUtf8(screener::broker::ColumnValueToAnsiString(AColumn, ARow));
}

}  // namespace

TfrmLCCPQuery::TfrmLCCPQuery(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName("frmLCCPQuery");
    setWindowTitle(QString::fromUtf8("查询"));
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    auto* grid = new QGridLayout(panel);
    const auto label = [&](const char* AText, int ARow, int ACol) {
        auto* l = new QLabel(QString::fromUtf8(AText), panel);
        grid->addWidget(l, ARow, ACol);
    };
    label("产品关键字", 0, 0);
    edtKey = new QLineEdit(panel);
    edtKey->setObjectName("edtKey");
    grid->addWidget(edtKey, 0, 1);
    label("发 行 人", 0, 2);
    cbPublisher = Selector(panel, "cbPublisher", {});
    grid->addWidget(cbPublisher, 0, 3);
    label("产品状态", 1, 0);
    cbStatue = Selector(panel, "cbStatue", kStates);
    grid->addWidget(cbStatue, 1, 1);
    label("币      种", 1, 2);
    cbCurrencyType = Selector(panel, "cbCurrencyType", kCurrencies);
    grid->addWidget(cbCurrencyType, 1, 3);
    label("查询结果：", 2, 0);
    lbResultCount = new QLabel(panel);
    lbResultCount->setObjectName("lbResultCount");
    grid->addWidget(lbResultCount, 2, 1);
    auto* buttons = new QHBoxLayout;
    btnFind = new QPushButton(QString::fromUtf8("查询(&F)"), panel);
    btnFind->setObjectName("btnFind");
    btnOK = new QPushButton(QString::fromUtf8("选择(&S)"), panel);
    btnOK->setObjectName("btnOK");
    btnExit = new QPushButton(QString::fromUtf8("退出(&E)"), panel);
    btnExit->setObjectName("btnExit");
    for (QPushButton* b : {btnFind, btnOK, btnExit}) {
        // Push buttons in a QDialog are auto-default, so Enter in the keyword field would
        // otherwise click one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 2, 3);
    layout->addWidget(panel);
    pnlGrid = new QWidget(this);
    pnlGrid->setObjectName("pnlGrid");
    auto* gridLayout = new QVBoxLayout(pnlGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    FGrid = new widgets::TZrF9DataGridView(pnlGrid);
    gridLayout->addWidget(FGrid);
    layout->addWidget(pnlGrid, 1);
    FGrid->grid().SetIsShowHeader(true);
    // Together with SetCanSort(false) on each column, this keeps rows in the order of the answer
    // and the running numbers ascending.
    FGrid->grid().IsAutoSorted = false;
    SetupColumns();

    connect(btnFind, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnFindClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnOKClick(); }); });
    connect(btnExit, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnExitClick(); }); });
    // A double click on a row takes it, as "选择(&S)" does.
    FGrid->grid().OnNodeDataDblClick = [this](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridColumn*,
                                              widgets::TZrF9DataGridNode*) { btnOKClick(); };
    // Each handler captures its own combo by value and rewrites its text from the ticks, so the
    // closed selector shows what is chosen.
    for (zmcombo::TZMComboBox* c : {cbPublisher, cbStatue, cbCurrencyType})
        c->OnChange = [c] { c->SetText(Joined(c->SelectedItems())); };
}

// From here on, weak handles held by pending requests yield null, so a late answer does not touch
// a dialog being destroyed.
TfrmLCCPQuery::~TfrmLCCPQuery() { FWeak.invalidate(); }

void TfrmLCCPQuery::SetupColumns() {
    widgets::TZrF9DataGrid& grid = FGrid->grid();
    // Runs from the constructor, at each IsQuerySuccess and for each answer; without clearing
    // first, the columns would pile up.
    grid.Columns().Clear();
    for (const TColumn& c : kColumns) {
        widgets::TZrF9DataGridColumn* column = grid.Columns().AddColumn(c.caption);
        column->SetWidth(c.width);
        column->SetCanSort(false);
        column->IsFixed = false;
    }
}

bool TfrmLCCPQuery::IsQuerySuccess(std::vector<std::string>* AList, QListWidget* AListBox) {
    FThread.check();
    // FCodeList is a plain pointer and has to stay valid while the dialog can be used. FNameList
    // is a QPointer and turns null if the list box is destroyed, which btnOKClick checks.
    FCodeList = AList;
    FNameList = AListBox;
    SetupColumns();
    FGrid->refresh();
    RunModal(*this);
    return true;
}

void TfrmLCCPQuery::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // Show events can come more than once. FShown is not reset, so running the same dialog again
    // keeps the filters and issuers from before.
    if (!FShown) {
        FShown = true;
        core::Guarded(this, [this] { FormShow(); });
    }
}

void TfrmLCCPQuery::FormShow() {
    FThread.check();
    // "1,2" ticks kStates[1] and kStates[2], and the text below names the same two. The text must
    // be changed along with the ticks, here and for the currency.
    cbStatue->SetChkList("1,2");
    cbStatue->SetText("在售,即将发售");
    cbCurrencyType->SetChkList("0");
    cbCurrencyType->SetText("人民币");
    // The issuer list stays empty until the answer to the request below arrives.
    cbPublisher->SetItems({});
    Request(kBankIssuersCommand, true);
}

std::string TfrmLCCPQuery::ProductsCommand() const {
    // Publishers are sent by name, states and currencies by position. With the opening defaults,
    // that means states 1 and 2 and currency 0.
    return BankProductsCommand(cbPublisher->SelectedItems(), Indexes(*cbStatue), Indexes(*cbCurrencyType),
                               edtKey->text().toStdString());
}

void TfrmLCCPQuery::btnFindClick() {
    FThread.check();
    Request(ProductsCommand(), false);
}

void TfrmLCCPQuery::Request(const std::string& ACommand, bool AIssuers) {
    IZrContext* context = FundCompareContext();
    // The callbacks capture this handle and not the dialog itself, because the user may close and
    // destroy it while the request is running.
    const platform::WeakRef<TfrmLCCPQuery> weak = FWeak.ref();
    TBankQueryEvents events;
    events.OnShowQueryLabel = [weak] {
        if (TfrmLCCPQuery* self = weak.get())
            self->lbResultCount->setText(QString::fromUtf8("正在查询数据，请稍候..."));
    };
    events.OnClearQueryLabel = [weak] {
        if (TfrmLCCPQuery* self = weak.get())
            self->lbResultCount->clear();
    };
    // AIssuers is captured per request, so each answer goes to the right filler even when both
    // kinds are pending. The response is freed when this callback returns; the fillers copy its
    // text and keep no pointers into it.
    events.OnDataResponsed = [weak, AIssuers](std::unique_ptr<screener::broker::TPelmoResponse> AResponse) {
        TfrmLCCPQuery* self = weak.get();
        if (!self || !AResponse)
            return;
        if (AIssuers)
            self->FillIssuers(*AResponse);
        else
            self->FillGrid(*AResponse);
    };
    StartBankQuery(
        NewBankQueryClient(context), BankQueryUrl(context), ACommand,
        [](std::function<void()> AStep) { core::PostToQtLoop(std::move(AStep)); }, std::move(events));
}

void TfrmLCCPQuery::FillIssuers(const screener::broker::TPelmoResponse& AResponse) {
    FThread.check();
    std::vector<std::string> issuers;
    // Issuer names are in the second column, so at least two are needed. A missing report or a
    // narrower one empties the selector.
    if (AResponse.Report && AResponse.Report->Columns.size() > 1) {
        const auto& column = *AResponse.Report->Columns[1];
        for (int r = 0; r < static_cast<int>(column.DataValues.size()); ++r)
            issuers.push_back(CellText(column, r));
    }
    cbPublisher->SetItems(issuers);
}

void TfrmLCCPQuery::FillGrid(const screener::broker::TPelmoResponse& AResponse) {
    FThread.check();
    widgets::TZrF9DataGrid& grid = FGrid->grid();
    // Must be paired with UnlockUpdate below. Catching std::exception in between lets a failed
    // fill still reach the unlock, with the rows written so far left in place.
    grid.LockUpdate();
    try {
        grid.Nodes().Clear();
        SetupColumns();
        if (AResponse.Report) {
            const auto& columns = AResponse.Report->Columns;
            // Only the grid's five columns after the running number are shown.
            for (std::size_t c = 0; c < columns.size() && c + 1 < std::size(kColumns); ++c)
                for (int r = 0; r < static_cast<int>(columns[c]->DataValues.size()); ++r) {
                    // Rows are added as cells need them, so a column longer than those before it
                    // extends the grid. The number is the count after adding: with 2 rows present
                    // and r = 2, one row is added and numbered "3".
                    while (grid.Nodes().Count() <= r) {
                        widgets::TZrF9DataGridNode* node = grid.Nodes().AddNode();
                        node->SetValue(0, std::to_string(grid.Nodes().Count()));
                    }
                    // The shift by one leaves room for the running number: answer column 0, the
                    // code, lands in grid column 1, and column 1, the name, in grid column 2.
                    // btnOKClick reads them back from there.
                    grid.Nodes().GetNode(r)->SetValue(static_cast<int>(c) + 1, CellText(*columns[c], r));
                }
        }
    } catch (const std::exception& e) {
        ShowMessage(TMessageKind::Error, std::string("发生错误：") + e.what());
    }
    grid.UnlockUpdate();
    FGrid->refresh();
}

void TfrmLCCPQuery::btnOKClick() {
    FThread.check();
    widgets::TZrF9DataGridNode* node = FGrid->grid().CurrentNode();
    // Does nothing without a current row or before IsQuerySuccess has supplied the lists.
    if (!node || !FCodeList || !FNameList)
        return;
    const QString name = QString::fromStdString(node->GetValue(2));
    // Duplicates are judged by exact name alone, not by code, so a second product with the same
    // name is not added.
    if (!FNameList->findItems(name, Qt::MatchExactly).isEmpty())
        return;
    // Code and name are appended together so that equal positions in the two lists go on
    // describing the same product. The dialog stays open for further picks.
    FCodeList->push_back(node->GetValue(1));
    FNameList->addItem(name);
}

// Products already picked stay in the caller's lists; rejecting undoes nothing.
void TfrmLCCPQuery::btnExitClick() { reject(); }

}  // namespace fundcompare::ui
