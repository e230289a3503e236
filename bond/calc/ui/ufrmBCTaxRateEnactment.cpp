/*
 * Edits the rows of one tax and fee container in a dialog of twelve grids. The dialog builds its
 * grids and then attaches itself to its manager, which loads the container on first use and writes
 * it into the cells with Data2UI. Edits stay in the cells until saving, when SaveUserConfig reads
 * them back with UI2Data and writes the user's file. RestoreDefaults swaps the container and
 * refills the grids without writing a file. Rows are matched by position and columns by fixed
 * numbers, so Data2UI and UI2Data must be changed together.
 */
#include "bond/calc/ui/ufrmBCTaxRateEnactment.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>
#include <functional>

#include "bond/base/uZrB1Utils.h"
#include "bond/calc/uZrBCLog.h"
#include "core/format/ZrFormat.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"

namespace bond::calc::ui {

namespace {

// A cell that was never filled has no item and reads as empty text.
std::string cellText(const QTableWidget* AGrid, int ARow, int ACol) {
    const QTableWidgetItem* item = AGrid->item(ARow, ACol);
    return item ? item->text().toStdString() : std::string();
}

// The grid owns the new item and drops the one it replaces, so a grid can be filled again without
// being cleared first.
void setCell(QTableWidget* AGrid, int ARow, int ACol, const std::string& AText, bool AEditable) {
    auto* item = new QTableWidgetItem(QString::fromStdString(AText));
    if (!AEditable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    AGrid->setItem(ARow, ACol, item);
}

// Uses the same parser as TaxCellValue, so a text accepted here is later read as its number and
// does not fall back to 0.
bool isFloat(std::string_view AText) { return platform::text::parseDecimal(AText).has_value(); }

// A grid over its parent with one header row and one name column.
QTableWidget* setupTaxGrid(QWidget* AParent, const std::vector<std::string>& AHeader, const char* AName) {
    auto* grid = new QTableWidget(AParent);
    grid->setObjectName(QString::fromLatin1(AName));
    auto* layout = new QVBoxLayout(AParent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    grid->setColumnCount(static_cast<int>(AHeader.size()));
    QStringList header;
    for (const std::string& h : AHeader)
        header << QString::fromStdString(h);
    grid->setHorizontalHeaderLabels(header);
    grid->verticalHeader()->hide();
    // Any way of reaching a cell opens its editor; the name cells stay closed because setCell
    // takes away their editable flag.
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int c = 0; c < grid->columnCount(); ++c) {
        // The name column is 65 wide, the others 13 for each character of the header and at most
        // 110. The length is taken from the QString, as the UTF-8 bytes would count a Chinese
        // character three times: "佣金(%)" has 5 characters and gets 65, while a header of 12
        // characters would need 156 and is cut to 110.
        int width =
            c == 0 ? 65 : 13 * static_cast<int>(QString::fromStdString(AHeader[static_cast<std::size_t>(c)]).size());
        grid->setColumnWidth(c, std::min(width, 110));
    }
    // Input that is no number becomes "0" once its edit ends.
    QObject::connect(grid, &QTableWidget::itemChanged, grid, [grid](QTableWidgetItem* AItem) {
        // Column 0 holds names and is not checked. Setting the text would raise itemChanged again
        // from inside this handler, so the grid's signals are held back meanwhile.
        if (AItem->column() > 0 && !isFloat(AItem->text().toStdString())) {
            const QSignalBlocker block(grid);
            AItem->setText(QStringLiteral("0"));
        }
    });
    return grid;
}

// The tabs appear in the order of the calls.
QWidget* tab(QTabWidget* APages, const char* ACaption) {
    auto* page = new QWidget(APages);
    APages->addTab(page, QString::fromUtf8(ACaption));
    return page;
}

// Sets one grid row for each container row, in the same order, with a read-only name in column 0;
// AFill writes the other columns. UI2Data relies on that order, since it never reads the names
// back. Signals are blocked so that the number check does not run on loaded values.
template <class Row, class Fill>
void rowsToGrid(QTableWidget* AGrid, const std::vector<Row>& ARows, Fill AFill) {
    const QSignalBlocker block(AGrid);
    AGrid->setRowCount(static_cast<int>(ARows.size()));
    for (int i = 0; i < static_cast<int>(ARows.size()); ++i) {
        setCell(AGrid, i, 0, ARows[static_cast<std::size_t>(i)].Name, false);
        AFill(i, ARows[static_cast<std::size_t>(i)]);
    }
}

}  // namespace

// Shows at most eight decimals and no trailing zeros, so 0.0025 stays "0.0025" and 3 becomes "3".
// Saving reads the cells back, so decimals past the eighth do not survive a save, even in a cell
// nobody touched.
std::string TaxCellText(double AValue) { return core::format::FormatFloat("0.########", AValue); }

// Text that is no number counts as 0, the same value the grid puts in its place.
double TaxCellValue(const std::string& AText) { return platform::text::parseDecimal(AText).value_or(0); }

// Takes whole numbers only, and the entire trimmed text must be used up: " 365 " gives 365, but
// "12.5" stops at the point and gives 0. Empty text and values too large for 32 bits give 0 as
// well. A minus sign is accepted, a plus sign is not.
std::int32_t TaxCellDay(const std::string& AText) {
    std::string_view t = platform::text::trim(AText);
    std::int32_t v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return !t.empty() && ec == std::errc() && p == t.data() + t.size() ? v : 0;
}

// --- manager -------------------------------------------------------------------------

TZrBCTaxRateManager::TZrBCTaxRateManager(std::filesystem::path AUserFolder) : FUserFolder(std::move(AUserFolder)) {}

// Attaching a form fills its grids at once, so the form must have made all of them before. Null
// detaches it, after which Data2UI and UI2Data do nothing.
void TZrBCTaxRateManager::SetFrmTax(TfrmBCTaxRateEnactment* AForm) {
    FfrmTax = AForm;
    if (FfrmTax)
        InitializeUI();
}

// Loads on the first call and then keeps returning the same container. A reference taken from here
// ends with the next successful RestoreDefaults, which replaces the object.
TZrTaxRateContainer& TZrBCTaxRateManager::TaxRateContainer() {
    if (!FTaxRateContainer) {
        auto container = std::make_unique<TZrTaxRateContainer>();
        const std::filesystem::path file = GetTaxRateConfigFile(FUserFolder);
        // An empty path means there is no file to read, and the container keeps the rows it was
        // constructed with.
        if (!file.empty()) {
            try {
                TZrTaxRateStorage::LoadFromFile(*container, file);
            } catch (const std::exception& e) {
                // A damaged file: the built-in rows, and the reason kept.
                FLoadError = e.what();
                TZrBCLog::Add("TaxRateEnactment Load Error : " + FLoadError + " File:" + file.string());
                // The failed load may have changed some rows already, so a new container takes the
                // place of the half-read one.
                container = std::make_unique<TZrTaxRateContainer>();
            }
        }
        // Stored only when complete, so an exception that gets out earlier leaves the member empty
        // and the next call tries again.
        FTaxRateContainer = std::move(container);
    }
    return *FTaxRateContainer;
}

void TZrBCTaxRateManager::InitializeUI() { Data2UI(); }

void TZrBCTaxRateManager::Data2UI() {
    if (!FfrmTax)
        return;
    TfrmBCTaxRateEnactment& f = *FfrmTax;
    TZrTaxRateContainer& c = TaxRateContainer();
    // Exchange bond and exchange repo rows: the four fee values.
    auto exchange = [](QTableWidget* g, const auto& rows) {
        // Works for any row type with these four fields, so the bond and the repo lists of both
        // exchanges share it.
        rowsToGrid(g, rows, [g](int i, const auto& r) {
            setCell(g, i, 1, TaxCellText(r.Commission), true);
            setCell(g, i, 2, TaxCellText(r.CommissionSP), true);
            setCell(g, i, 3, TaxCellText(r.HandleFee), true);
            setCell(g, i, 4, TaxCellText(r.HandleFeeSP), true);
        });
    };
    auto bank = [](QTableWidget* g, const std::vector<TZrBondBankTaxRate>& rows) {
        rowsToGrid(g, rows, [g](int i, const TZrBondBankTaxRate& r) {
            setCell(g, i, 1, TaxCellText(r.FrontStage), true);
            setCell(g, i, 2, TaxCellText(r.BackStage), true);
        });
    };
    // Here HandleFeeSP comes before HandleFee, the reverse of the exchange grids: column 2 is the
    // single-bond pledge fee and column 3 the multi-bond one. UI2Data reads them in the same
    // order; changing one side alone would swap the two fees on each save.
    auto bankRepo = [](QTableWidget* g, const std::vector<TZrRepoExchangeTaxRate>& rows) {
        rowsToGrid(g, rows, [g](int i, const TZrRepoExchangeTaxRate& r) {
            setCell(g, i, 1, TaxCellText(r.Commission), true);
            setCell(g, i, 2, TaxCellText(r.HandleFeeSP), true);
            setCell(g, i, 3, TaxCellText(r.HandleFee), true);
        });
    };
    const TZrBondTaxRateContainer& b = c.BondTaxRateContainer;
    const TZrRepoTaxRateContainer& p = c.RepoTaxRateContainer;
    exchange(f.sgBondSHE, b.SHEBondExchangeTaxRates);
    exchange(f.sgBondSZE, b.SZEBondExchangeTaxRates);
    bank(f.sgBondInterBank, b.InterBankTaxRates);
    bank(f.sgBondInterBankFuture, b.InterBankFutureTaxRates);
    bank(f.sgBondOutside, b.OutsideTaxRates);
    exchange(f.sgRepoSHE, p.SHERepoExchangeTaxRates);
    exchange(f.sgRepoSZE, p.SZERepoExchangeTaxRates);
    bankRepo(f.sgRepoInterBank, p.InterBankRepoExchangeTaxRates);
    bankRepo(f.sgRepoOutside, p.OutsideBankRepoExchangeTaxRates);
    QTableWidget* corp = f.sgCorpRate;
    rowsToGrid(corp, c.CorpTaxRateContainer, [corp](int i, const TZrCorpTaxRate& r) {
        setCell(corp, i, 1, TaxCellText(r.InterestIncomeTax), true);
        setCell(corp, i, 2, TaxCellText(r.CapitalGainTax), true);
        setCell(corp, i, 3, TaxCellText(r.ReinvestmentGain), true);
    });
    QTableWidget* days = f.sgRepoBaseDay;
    rowsToGrid(days, c.RepoBaseDayContainer,
               [days](int i, const TZrRepoBaseDay& r) { setCell(days, i, 1, std::to_string(r.Day), true); });
    QTableWidget* other = f.sgOtherTax;
    // This rate goes through FloatToStr and so is not held to the eight decimals of TaxCellText.
    rowsToGrid(other, c.OtherTaxRateContainer, [other](int i, const TZrOtherTaxRate& r) {
        setCell(other, i, 1, core::format::FloatToStr(r.TaxRate), true);
    });
}

// Writes the cells into the existing rows and never adds, removes or renames one. The column
// numbers mirror those in Data2UI.
void TZrBCTaxRateManager::UI2Data() {
    if (!FfrmTax)
        return;
    TfrmBCTaxRateEnactment& f = *FfrmTax;
    TZrTaxRateContainer& c = TaxRateContainer();
    auto value = [](QTableWidget* g, int r, int col) { return TaxCellValue(cellText(g, r, col)); };
    // Takes the smaller of the two counts, so neither side is read past its end: with 5 rows in
    // the list and 3 in the grid, 3 are written and the last 2 keep their values.
    auto rows = [](QTableWidget* g, std::size_t n) { return std::min(static_cast<int>(n), g->rowCount()); };
    auto exchange = [&](QTableWidget* g, auto& list) {
        for (int i = 0; i < rows(g, list.size()); ++i) {
            auto& r = list[static_cast<std::size_t>(i)];
            r.Commission = value(g, i, 1);
            r.CommissionSP = value(g, i, 2);
            r.HandleFee = value(g, i, 3);
            r.HandleFeeSP = value(g, i, 4);
        }
    };
    auto bank = [&](QTableWidget* g, std::vector<TZrBondBankTaxRate>& list) {
        for (int i = 0; i < rows(g, list.size()); ++i) {
            list[static_cast<std::size_t>(i)].FrontStage = value(g, i, 1);
            list[static_cast<std::size_t>(i)].BackStage = value(g, i, 2);
        }
    };
    // Column 2 goes to HandleFeeSP and column 3 to HandleFee, matching the swapped order used for
    // display.
    auto bankRepo = [&](QTableWidget* g, std::vector<TZrRepoExchangeTaxRate>& list) {
        for (int i = 0; i < rows(g, list.size()); ++i) {
            auto& r = list[static_cast<std::size_t>(i)];
            r.Commission = value(g, i, 1);
            r.HandleFeeSP = value(g, i, 2);
            r.HandleFee = value(g, i, 3);
        }
    };
    TZrBondTaxRateContainer& b = c.BondTaxRateContainer;
    TZrRepoTaxRateContainer& p = c.RepoTaxRateContainer;
    exchange(f.sgBondSHE, b.SHEBondExchangeTaxRates);
    exchange(f.sgBondSZE, b.SZEBondExchangeTaxRates);
    bank(f.sgBondInterBank, b.InterBankTaxRates);
    bank(f.sgBondInterBankFuture, b.InterBankFutureTaxRates);
    bank(f.sgBondOutside, b.OutsideTaxRates);
    exchange(f.sgRepoSHE, p.SHERepoExchangeTaxRates);
    exchange(f.sgRepoSZE, p.SZERepoExchangeTaxRates);
    bankRepo(f.sgRepoInterBank, p.InterBankRepoExchangeTaxRates);
    bankRepo(f.sgRepoOutside, p.OutsideBankRepoExchangeTaxRates);
    for (int i = 0; i < rows(f.sgCorpRate, c.CorpTaxRateContainer.size()); ++i) {
        auto& r = c.CorpTaxRateContainer[static_cast<std::size_t>(i)];
        r.InterestIncomeTax = value(f.sgCorpRate, i, 1);
        r.CapitalGainTax = value(f.sgCorpRate, i, 2);
        r.ReinvestmentGain = value(f.sgCorpRate, i, 3);
    }
    // Days are whole numbers and use TaxCellDay. The grid's own check accepts any decimal, so
    // "12.5" may stand in the cell but is stored as 0.
    for (int i = 0; i < rows(f.sgRepoBaseDay, c.RepoBaseDayContainer.size()); ++i)
        c.RepoBaseDayContainer[static_cast<std::size_t>(i)].Day = TaxCellDay(cellText(f.sgRepoBaseDay, i, 1));
    for (int i = 0; i < rows(f.sgOtherTax, c.OtherTaxRateContainer.size()); ++i)
        c.OtherTaxRateContainer[static_cast<std::size_t>(i)].TaxRate = value(f.sgOtherTax, i, 1);
}

// The folder has to exist before the file is written, and the cells must be read first, or the
// file would get the values from before the edits.
void TZrBCTaxRateManager::SaveUserConfig() {
    base::ForceB1Directory(GetUserBCFolder(FUserFolder));
    UI2Data();
    TZrTaxRateStorage::SaveToFile(TaxRateContainer(), UserFile());
}

// Returns false and leaves container and grids as they were when the default file is missing or
// cannot be read. On success unsaved edits in the cells are overwritten, but the user's file
// changes only with the next save.
bool TZrBCTaxRateManager::RestoreDefaults() {
    const std::filesystem::path file = GetDefaultTaxRateConfigFile();
    std::error_code ec;
    // The error_code form reports a missing or unreachable path as false and raises no filesystem
    // error.
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    // Loaded into a separate container, so a failure halfway cannot damage the rows in use.
    auto container = std::make_unique<TZrTaxRateContainer>();
    try {
        TZrTaxRateStorage::LoadFromFile(*container, file);
    } catch (const std::exception& e) {
        TZrBCLog::Add(std::string("TaxRateEnactment Restore Error : ") + e.what() + " File:" + file.string());
        return false;
    }
    FTaxRateContainer = std::move(container);
    Data2UI();
    return true;
}

// --- the form ----------------------------------------------------------------------------

TfrmBCTaxRateEnactment::TfrmBCTaxRateEnactment(QWidget* AParent, std::filesystem::path AUserFolder)
    : QDialog(AParent), FTaxRateManager(std::make_unique<TZrBCTaxRateManager>(std::move(AUserFolder))) {
    setObjectName(QStringLiteral("frmBCTaxRateEnactment"));
    setWindowTitle(QString::fromUtf8("税费设定"));
    resize(640, 560);
    auto* layout = new QVBoxLayout(this);
    auto* trade = new QGroupBox(QString::fromUtf8("交易税费"), this);
    auto* tradeLayout = new QVBoxLayout(trade);
    PageControl1 = new QTabWidget(trade);
    tradeLayout->addWidget(PageControl1);
    auto* bonds = tab(PageControl1, "债券");
    auto* repos = tab(PageControl1, "短期品种");
    PageControl2 = new QTabWidget(bonds);
    (new QVBoxLayout(bonds))->addWidget(PageControl2);
    PageControl3 = new QTabWidget(repos);
    (new QVBoxLayout(repos))->addWidget(PageControl3);
    // The length of a header sets its grid's column count, which the column numbers in Data2UI and
    // UI2Data depend on: five for the exchange grids, three for the bank grids and four for the
    // bank repo grids.
    const std::vector<std::string> exchangeHeader{"类别", "佣金(%)", "起点(元)", "经手费(%)", "起点(元)"};
    const std::vector<std::string> bankHeader{"类别", "前台(元/千万)", "后台(元/每笔)"};
    const std::vector<std::string> repoHeader{"天期", "佣金(%)", "起点(元)", "经手费(%)", "起点(元)"};
    const std::vector<std::string> bankRepoHeader{"天期", "前台(元/千万)", "后台单券抵押(元/每笔)",
                                                  "后台多券抵押(元/每笔)"};
    sgBondSHE = setupTaxGrid(tab(PageControl2, "上交所"), exchangeHeader, "sgBondSHE");
    sgBondSZE = setupTaxGrid(tab(PageControl2, "深交所"), exchangeHeader, "sgBondSZE");
    sgBondInterBank = setupTaxGrid(tab(PageControl2, "银行间"), bankHeader, "sgBondInterBank");
    sgBondInterBankFuture = setupTaxGrid(tab(PageControl2, "银行间远期"), bankHeader, "sgBondInterBankFuture");
    sgBondOutside = setupTaxGrid(tab(PageControl2, "场外市场"), bankHeader, "sgBondOutside");
    sgRepoSHE = setupTaxGrid(tab(PageControl3, "上交所"), repoHeader, "sgRepoSHE");
    sgRepoSZE = setupTaxGrid(tab(PageControl3, "深交所"), repoHeader, "sgRepoSZE");
    sgRepoInterBank = setupTaxGrid(tab(PageControl3, "银行间"), bankRepoHeader, "sgRepoInterBank");
    sgRepoOutside = setupTaxGrid(tab(PageControl3, "场外市场"), bankRepoHeader, "sgRepoOutside");
    // The two long pledge headers do not fit the limit of 110 in setupTaxGrid, so these grids get
    // fixed widths.
    for (QTableWidget* g : {sgRepoInterBank, sgRepoOutside}) {
        const int widths[] = {55, 75, 130, 130};
        for (int c = 0; c < 4; ++c)
            g->setColumnWidth(c, widths[c]);
    }
    // This row has no parent yet; adding it to the main layout below gives it one. The stretch
    // factors share the width 2 to 1 to 1 here, and the height 3 to 2 between the trade box and
    // this row.
    auto* lower = new QHBoxLayout;
    auto* corpBox = new QGroupBox(QString::fromUtf8("公司税费"), this);
    sgCorpRate = setupTaxGrid(corpBox, {"税种", "利息所得税", "营业税", "再投资收益率"}, "sgCorpRate");
    auto* dayBox = new QGroupBox(QString::fromUtf8("短期品种基准天期"), this);
    sgRepoBaseDay = setupTaxGrid(dayBox, {"  品种  ", "基准天数"}, "sgRepoBaseDay");
    auto* otherBox = new QGroupBox(QString::fromUtf8("其他税费"), this);
    sgOtherTax = setupTaxGrid(otherBox, {"税种", "税率(%)"}, "sgOtherTax");
    lower->addWidget(corpBox, 2);
    lower->addWidget(dayBox, 1);
    lower->addWidget(otherBox, 1);
    layout->addWidget(trade, 3);
    layout->addLayout(lower, 2);
    auto* buttons = new QHBoxLayout;
    Button3 = new QPushButton(QString::fromUtf8("恢复默认值(&D)"), this);
    btnSave = new QPushButton(QString::fromUtf8("确定(&O)"), this);
    BtnCancel = new QPushButton(QString::fromUtf8("取消(&C)"), this);
    // Enter in the dialog triggers this button when no other button has the focus.
    btnSave->setDefault(true);
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    PageControl1->setCurrentIndex(0);
    PageControl2->setCurrentIndex(0);
    PageControl3->setCurrentIndex(0);
    QObject::connect(btnSave, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnSaveClick(); }); });
    // Cancelling only closes the dialog: UI2Data runs on saving alone, so the edits reach neither
    // the container nor the file.
    QObject::connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    QObject::connect(Button3, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { Button3Click(); }); });
    // Must come last, since it fills the grids at once and Data2UI uses every grid pointer set
    // above.
    FTaxRateManager->SetFrmTax(this);
}

// The manager is a member and still exists while this body runs; detaching keeps it from using the
// grids of a form that is being destroyed.
TfrmBCTaxRateEnactment::~TfrmBCTaxRateEnactment() { FTaxRateManager->SetFrmTax(nullptr); }

// Taking the focus away closes an open cell editor and commits its text, which also runs the
// grid's number check. This matters when saving is started by keyboard, as the focus may then
// still be in the cell.
void TfrmBCTaxRateEnactment::btnSaveClick() {
    FThread.check();
    // A cell still being edited gives its text first.
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    // If saving raises, accept is not reached and the dialog does not report success.
    FTaxRateManager->SaveUserConfig();
    accept();
}

// When the defaults cannot be loaded the grids keep what they show. After a restore the user still
// has to confirm the dialog to write the values.
void TfrmBCTaxRateEnactment::Button3Click() {
    FThread.check();
    FTaxRateManager->RestoreDefaults();
}

}  // namespace bond::calc::ui
