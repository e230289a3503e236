/*
 * Runs two settings dialogs whose grids are views of a model's working copy. Showing a dialog
 * loads the model and then fills the grids; after that, cell and combo box signals carry each edit
 * back into the model, which also drives the chart preview. Filling a grid raises the same signals
 * as typing does, so the fill code holds FBuilding up and the handlers drop what arrives
 * meanwhile. Closing goes through the model's Save or Cancel, and FClosed keeps Cancel from
 * running once either has been done.
 */
#include "widgets/dialogs/UfrmMASettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace widgets {

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s); }

// The headers fix the column count and the grid starts without rows; the fill methods set the row
// count before they place cells.
QTableWidget* Grid(QWidget* AParent, const QStringList& AHeaders, int x, int y, int w, int h) {
    auto* g = new QTableWidget(0, static_cast<int>(AHeaders.size()), AParent);
    g->setGeometry(x, y, w, h);
    g->setHorizontalHeaderLabels(AHeaders);
    g->verticalHeader()->hide();
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a selected cell does not open the editor: it takes a click on the selected cell, a
    // double click or the edit key.
    g->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                       QAbstractItemView::EditKeyPressed);
    return g;
}

// The caller owns the new item until setItem hands it to a table. Table items are editable by
// default, so a fixed cell has to have that flag removed.
QTableWidgetItem* Cell(const QString& AText, bool AEditable) {
    auto* item = new QTableWidgetItem(AText);
    item->setTextAlignment(Qt::AlignCenter);
    if (!AEditable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

void MASettingsApplyFont(QWidget* AForm) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    AForm->setFont(f);
}

// Text that is not a whole number reads as 0, as the grid's editor does.
std::int32_t IntOf(const QString& AText) {
    // toInt fails on empty text, on "12.5" and on numbers beyond int, and all of these become 0; "
    // 12 " gives 12.
    bool ok = false;
    const int v = AText.trimmed().toInt(&ok);
    return ok ? v : 0;
}

}  // namespace

// ---- moving averages ----

TfrmMASettings::TfrmMASettings(indicators::TMACfgMgr& AMgr, IMAPreview& APreview, bool AIsVol, QWidget* AOwner)
    : QDialog(AOwner), FModel(AMgr, APreview, AIsVol) {
    setWindowTitle(QString::fromUtf8("均线设置"));
    MASettingsApplyFont(this);
    setFixedSize(562, 290);
    QStringList ma{QString::fromUtf8("均线组"), QString::fromUtf8("种类"), QString::fromUtf8("周期")};
    for (const char* n : {"第一条", "第二条", "第三条", "第四条", "第五条", "第六条", "第七条", "第八条"})
        ma << QString::fromUtf8(n);
    vtMa = Grid(this, ma, 17, 24, 528, 129);
    vtMa->setColumnWidth(1, 65);
    vtMa->setColumnWidth(2, 60);
    QStringList vol{QString()};
    for (const char* n : {"第一条", "第二条", "第三条", "第四条", "第五条"})
        vol << QString::fromUtf8(n);
    vtVol = Grid(this, vol, 16, 183, 417, 54);
    vtVol->setColumnWidth(0, 20);
    for (int c = 1; c <= 5; ++c)
        vtVol->setColumnWidth(c, 79);
    chkPreview = new QCheckBox(QString::fromUtf8("预览修改结果"), this);
    chkPreview->setGeometry(8, 258, 110, 15);
    chkPreview->setChecked(true);
    btnDefault = new QPushButton(QString::fromUtf8("缺省"), this);
    btnDefault->move(319, 256);
    btnSave = new QPushButton(QString::fromUtf8("确定"), this);
    btnSave->move(399, 256);
    btnCancel = new QPushButton(QString::fromUtf8("放弃"), this);
    btnCancel->move(479, 256);
    for (QPushButton* b : {btnDefault, btnSave, btnCancel})
        b->resize(75, 25);

    // Only the flag changes here; toggling the box does not itself send anything to the chart.
    connect(chkPreview, &QCheckBox::toggled, this, [this](bool on) { FModel.Preview = on; });
    connect(btnDefault, &QPushButton::clicked, this, [this] { btnDefaultClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // The row is -1 when the grid loses its current cell, and that must not reach the model as a
    // group index.
    connect(vtMa, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!FBuilding && row >= 0)
            FModel.SelectGroup(row);
    });
    // Columns 1 and 2 hold combo boxes with a connection of their own and column 0 is the row
    // number, so only the line values from column 3 on pass. The text goes over unparsed.
    connect(vtMa, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!FBuilding && item->column() >= 3)
            FModel.EditGroup(item->row(), item->column(), item->text().toStdString());
    });
    // The column doubles as the line number, counted from 1. Unlike the groups, the text is turned
    // into a number here, so unreadable input arrives as 0.
    connect(vtVol, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!FBuilding && item->column() >= 1)
            FModel.EditVolume(item->column(), IntOf(item->text()));
    });
}

void TfrmMASettings::showEvent(QShowEvent* AEvent) {
    // The flag is set before Show because Show may already preview the selected group, and the
    // grids are built after it because they read what it loads.
    FModel.Preview = chkPreview->isChecked();
    FModel.Show();
    BuildMa();
    BuildVol();
    QDialog::showEvent(AEvent);
}

// Grid row r stands for group r, which is what lets the handlers pass row numbers straight to the
// model.
void TfrmMASettings::BuildMa() {
    FBuilding = true;
    const auto& groups = FModel.Groups();
    vtMa->setRowCount(static_cast<int>(groups.size()));
    for (int r = 0; r < static_cast<int>(groups.size()); ++r) {
        const indicators::TMACfgParam& g = groups[static_cast<std::size_t>(r)];
        vtMa->setItem(r, 0, Cell(QString::number(r + 1), false));
        // Row and column are captured by value, since the connection made here lives on long after
        // the loop. The table takes ownership of the box through setCellWidget.
        auto pick = [this, r](int col, const std::vector<const char*>& items, const std::string& current) {
            auto* box = new QComboBox;
            for (const char* i : items)
                box->addItem(QString::fromUtf8(i));
            // A name that is not in the list gives index -1 and leaves the box blank. The signal
            // is connected only afterwards, so this first choice is not taken for an edit.
            box->setCurrentIndex(box->findText(Q(current)));
            connect(box, &QComboBox::currentTextChanged, this, [this, r, col](const QString& t) {
                if (!FBuilding)
                    FModel.EditGroup(r, col, t.toStdString());
            });
            vtMa->setCellWidget(r, col, box);
        };
        pick(1, {"PMA", "EXPMA", "HMA", "LMA"}, indicators::TMACfgMgr::GetMATypeString(g.MAType));
        pick(2, {"日线", "周线", "月线"}, indicators::TMACfgMgr::GetKLinePeriodName(g.Period));
        // Column c shows Data[c - 3]: column 3 is the first line, Data[0], and column 10 the
        // eighth, Data[7]. Each group therefore needs at least eight entries.
        for (int c = 3; c <= 10; ++c)
            vtMa->setItem(r, c, Cell(QString::number(g.Data[static_cast<std::size_t>(c - 3)].Value), true));
    }
    // Done while FBuilding is still up, so that restoring the current row does not select the
    // group again in the model. An index outside the rows leaves the current cell as it is.
    if (FModel.MaIndex() >= 0 && FModel.MaIndex() < vtMa->rowCount())
        vtMa->setCurrentCell(FModel.MaIndex(), 0);
    FBuilding = false;
}

void TfrmMASettings::BuildVol() {
    FBuilding = true;
    vtVol->setRowCount(1);
    vtVol->setItem(0, 0, Cell(QString(), false));
    // Columns 1 to 5 read Volumes()[0] to [4], so the model must hold five volume lines by now.
    for (int c = 1; c <= 5; ++c)
        vtVol->setItem(0, c, Cell(QString::number(FModel.Volumes()[static_cast<std::size_t>(c - 1)].Value), true));
    FBuilding = false;
}

void TfrmMASettings::btnDefaultClick() {
    // The reset can touch the volume lines as well as the selected group, so both grids are
    // refilled from the model.
    FModel.Default();
    BuildVol();
    BuildMa();
}

void TfrmMASettings::btnSaveClick() {
    // An open cell edit is committed first.
    vtMa->setCurrentCell(vtMa->currentRow(), 0);
    // Leaving the cell makes the view commit its open editor, which fires itemChanged and so
    // reaches the model before Save reads it. Column 0 is not editable, so no new editor opens
    // there.
    vtVol->setCurrentCell(0, 0);
    FModel.Save();
    FClosed = true;
    QDialog::accept();
}

void TfrmMASettings::btnCancelClick() {
    // After a save, or a first cancel, the model must not send the old values to the chart again.
    if (!FClosed)
        FModel.Cancel();
    FClosed = true;
    // The base class is named on purpose: the overridden reject calls this method, and an
    // unqualified call would recurse without end.
    QDialog::reject();
}

void TfrmMASettings::reject() { btnCancelClick(); }

// ---- indicator parameters ----

TfrmIndicaSettings::TfrmIndicaSettings(indicators::TIndexCfgMgr& AMgr, IIndicatorPreview& APreview,
                                       std::int32_t APaneIndexType, QWidget* AOwner)
    : QDialog(AOwner), FModel(AMgr, APreview), FMgr(AMgr), FPaneIndexType(APaneIndexType) {
    setWindowTitle(QString::fromUtf8("技术指标参数设置"));
    MASettingsApplyFont(this);
    setFixedSize(377, 224);
    vtIndicas = Grid(this, {QString(), QString::fromUtf8("名称"), QString::fromUtf8("说明")}, 8, 26, 209, 161);
    vtIndicas->setColumnWidth(0, 20);
    vtIndicas->setColumnWidth(1, 73);
    vtIndicas->setColumnWidth(2, 116);
    vtIndicas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // This list is only for choosing, so the edit triggers that Grid set are switched off again.
    vtIndicas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vtParams = Grid(this, {QString::fromUtf8("参数名称"), QString::fromUtf8("值")}, 223, 24, 146, 161);
    vtParams->setColumnWidth(0, 80);
    vtParams->setColumnWidth(1, 60);
    chkPreview = new QCheckBox(QString::fromUtf8("预览修改结果"), this);
    chkPreview->setGeometry(8, 197, 110, 15);
    chkPreview->setChecked(true);
    btnDefault = new QPushButton(QString::fromUtf8("缺省"), this);
    btnDefault->move(136, 193);
    btnSave = new QPushButton(QString::fromUtf8("确定"), this);
    btnSave->move(216, 193);
    btnCancel = new QPushButton(QString::fromUtf8("放弃"), this);
    btnCancel->move(296, 193);
    for (QPushButton* b : {btnDefault, btnSave, btnCancel})
        b->resize(75, 25);

    connect(chkPreview, &QCheckBox::toggled, this, [this](bool on) { FModel.Preview = on; });
    connect(btnDefault, &QPushButton::clicked, this, [this] { btnDefaultClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // A row is not a manager position, since indicators can be left out of the list: with
    // FPositions {0, 2}, row 1 selects position 2.
    connect(vtIndicas, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (FBuilding || row < 0 || row >= static_cast<int>(FPositions.size()))
            return;
        FModel.SelectIndicator(FPositions[static_cast<std::size_t>(row)]);
        BuildParams();
    });
    connect(vtParams, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (FBuilding || item->column() != 1)
            return;
        const std::int32_t held = FModel.EditParam(item->row(), IntOf(item->text()));
        // The grid shows the value as held to its bounds.
        FBuilding = true;
        // setText raises itemChanged again; without the flag the handler would enter itself and
        // record the held value as another edit.
        item->setText(QString::number(held));
        FBuilding = false;
    });
}

void TfrmIndicaSettings::showEvent(QShowEvent* AEvent) {
    FModel.Preview = chkPreview->isChecked();
    // Held up through the whole fill, so setting the current row below does not call
    // SelectIndicator; the parameters are therefore built explicitly at the end.
    FBuilding = true;
    FPositions = FModel.Show(FPaneIndexType);
    vtIndicas->setRowCount(static_cast<int>(FPositions.size()));
    int current = -1;
    for (int r = 0; r < static_cast<int>(FPositions.size()); ++r) {
        // A position without an entry leaves its row blank instead of removing it, which keeps
        // rows and FPositions aligned.
        const indicators::TIndexCfgParam* e = FMgr.GetItemByOrder(FPositions[static_cast<std::size_t>(r)]);
        if (!e)
            continue;
        vtIndicas->setItem(r, 0, Cell(QString::number(e->IndexId), false));
        vtIndicas->setItem(r, 1, Cell(Q(e->IndexName), false));
        vtIndicas->setItem(r, 2, Cell(Q(e->IndexIntro), false));
        if (FPositions[static_cast<std::size_t>(r)] == FModel.Index())
            current = r;
    }
    if (current >= 0)
        vtIndicas->setCurrentCell(current, 0);
    FBuilding = false;
    // Called after the flag is lowered because BuildParams lowers it itself on return; nested
    // inside a guarded fill it would end that guard early.
    BuildParams();
    QDialog::showEvent(AEvent);
}

void TfrmIndicaSettings::BuildParams() {
    FBuilding = true;
    // Rows are taken afresh and the count is set again each time, as another indicator or a reset
    // can change how many parameters there are.
    const auto rows = FModel.ParamRows();
    vtParams->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        vtParams->setItem(r, 0, Cell(Q(rows[static_cast<std::size_t>(r)].Title), false));
        vtParams->setItem(r, 1, Cell(QString::number(rows[static_cast<std::size_t>(r)].Value), true));
    }
    FBuilding = false;
}

void TfrmIndicaSettings::btnDefaultClick() {
    FModel.Default();
    BuildParams();
}

void TfrmIndicaSettings::btnSaveClick() {
    // Commits a value still being typed, as in the other dialog, so that it passes through
    // EditParam before Save.
    vtParams->setCurrentCell(vtParams->currentRow(), 0);
    FModel.Save();
    FClosed = true;
    QDialog::accept();
}

void TfrmIndicaSettings::btnCancelClick() {
    if (!FClosed)
        FModel.Cancel();
    FClosed = true;
    QDialog::reject();
}

void TfrmIndicaSettings::reject() { btnCancelClick(); }

}  // namespace widgets
