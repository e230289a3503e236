/*
 * Builds two fixed-size dialogs, one picking the start and end dates for range statistics and one
 * editing the list of overlaid securities. The date form stores both ends as day numbers when
 * confirmed. The securities form borrows the caller's vector in SetStockList, edits only its own
 * list widget and writes the codes back in GetStockList. New entries come from the smart input,
 * which a typed character opens.
 */
#include "quotes/charts/ui/ChartForms.h"

#include "core/commands/ZrCommand.h"
#include "core/contracts/IMasterPage.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "quotes/charts/ui/UserDrawForms.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <exception>

namespace quotes::charts::ui {

namespace {

QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

template <class F>
void guarded(F&& f) {
    core::Guarded(nullptr, std::forward<F>(f));
}

// Date-times count days from 1899-12-30.
const QDate kEpoch(1899, 12, 30);
// The fraction is the time of day and is dropped here: 2.75 gives 1900-01-01.
QDate ToDate(double v) { return kEpoch.addDays(static_cast<qint64>(std::floor(v))); }
double FromDate(const QDate& d) { return static_cast<double>(kEpoch.daysTo(d)); }

}  // namespace

// ---- range statistics ----

TFormAreaStat::TFormAreaStat(double ANow, QWidget* AOwner) : QDialog(AOwner) {
    setWindowTitle(q("区间统计设置"));
    setFixedSize(266, 126);
    grpDates = new QGroupBox(q("选择日期"), this);
    grpDates->setGeometry(8, 4, 250, 80);
    auto* l1 = new QLabel(q("区间起始日期"), grpDates);
    l1->setGeometry(12, 22, 90, 20);
    auto* l2 = new QLabel(q("区间结束日期"), grpDates);
    l2->setGeometry(12, 50, 90, 20);
    dtpickStartDate = new QDateEdit(grpDates);
    dtpickStartDate->setGeometry(110, 20, 128, 22);
    dtpickStartDate->setCalendarPopup(true);
    dtpickStartDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpickEndDate = new QDateEdit(grpDates);
    dtpickEndDate->setGeometry(110, 48, 128, 22);
    dtpickEndDate->setCalendarPopup(true);
    dtpickEndDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    btnOk = new QPushButton(q("确定"), this);
    btnOk->setGeometry(100, 92, 75, 25);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(q("取消"), this);
    btnCancel->setGeometry(183, 92, 75, 25);
    const QDate now = ToDate(ANow);
    // The pickers hold whole dates, so the time of day is kept apart and btnOkClick adds it to
    // both ends. For 45000.25 it is 0.25.
    FTime = ANow - std::floor(ANow);
    // addMonths falls back to the last valid day of a shorter month, so 31 May starts the range at
    // the end of February.
    dtpickStartDate->setDate(now.addMonths(-3));
    dtpickEndDate->setDate(now);
    connect(btnOk, &QPushButton::clicked, this, [this] { guarded([&] { btnOkClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { guarded([&] { btnCancelClick(); }); });
}

void TFormAreaStat::btnOkClick() {
    FThread.check();
    // Both ends are stored before accept, which closes the dialog and lets its caller read them.
    FStartDate = FromDate(dtpickStartDate->date()) + FTime;
    FEndDate = FromDate(dtpickEndDate->date()) + FTime;
    accept();
}

// ---- overlaid securities ----

TFormUserStock::TFormUserStock(QWidget* AOwner) : QDialog(AOwner) {
    setWindowTitle(q("选择品种"));
    setFixedSize(261, 342);
    auto* panel = new QWidget(this);
    panel->setGeometry(8, 8, 245, 290);
    // A plain child widget does not fill its background by default, so without this the white
    // palette would not show.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    auto* label = new QLabel(q("添加股票"), panel);
    label->setGeometry(8, 8, 60, 20);
    edtSecurityID = new QLineEdit(panel);
    edtSecurityID->setGeometry(70, 8, 90, 20);
    edtSecurityID->setFrame(false);
    // The filter lets eventFilter see each key before the edit does.
    edtSecurityID->installEventFilter(this);
    // The edit never keeps text: typing only opens the smart input.
    connect(edtSecurityID, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Clearing emits textChanged again with an empty text, and this test ends that second
        // round.
        if (!t.isEmpty())
            edtSecurityID->clear();
    });
    rzbitbtnDeleteOne = new QPushButton(q("删除"), panel);
    rzbitbtnDeleteOne->setGeometry(170, 6, 65, 24);
    lstSelectedMembers = new QListWidget(panel);
    lstSelectedMembers->setGeometry(8, 36, 229, 246);
    lstSelectedMembers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lblSelectedTotal = new QLabel(q("叠加总数[0]"), this);
    lblSelectedTotal->setGeometry(8, 306, 150, 24);
    lblSelectedTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rzbitbtnSave = new QPushButton(q("确定"), this);
    rzbitbtnSave->setGeometry(170, 306, 83, 26);
    rzbitbtnSave->setDefault(true);
    connect(rzbitbtnDeleteOne, &QPushButton::clicked, this, [this] { guarded([&] { rzbitbtnDeleteOneClick(); }); });
    connect(rzbitbtnSave, &QPushButton::clicked, this, [this] { guarded([&] { rzbitbtnSaveClick(); }); });
}

bool TFormUserStock::eventFilter(QObject* o, QEvent* e) {
    if (o == edtSecurityID && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (t.size() == 1) {
            const char32_t c = t.at(0).unicode();
            // Only these ASCII characters open the smart input, and returning true keeps them from
            // the edit. Other keys, such as Enter, Backspace and the arrows, go on to the normal
            // handling.
            if (c == '.' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                guarded([&] { edtSecurityIDKeyPress(c); });
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// Constructing the item with the list as parent appends it and gives the list ownership. The
// visible text is for the user; Codes reads back only the code stored under UserRole.
void TFormUserStock::AddItem(const std::string& text, const std::string& code) {
    // The code travels whole with its item (codes reach 50 characters).
    auto* item = new QListWidgetItem(q(text), lstSelectedMembers);
    item->setData(Qt::UserRole, q(code));
}

void TFormUserStock::UpdateCount() {
    core::ui::SetOutsideText(lblSelectedTotal, q("叠加总数[" + std::to_string(lstSelectedMembers->count()) + "]"));
}

// Keeps the pointer, not a copy, so the vector must outlive its use by this form. Null leaves the
// list empty. A code is listed only if ParentFrame is set and returns a name for it: with three
// codes and one unnamed, two are shown, and GetStockList later writes back those two.
void TFormUserStock::SetStockList(std::vector<std::string>* AValue) {
    FThread.check();
    FStockList = AValue;
    lstSelectedMembers->clear();
    if (AValue)
        for (const std::string& code : *AValue) {
            const std::optional<std::string> name = ParentFrame ? ParentFrame(code) : std::nullopt;
            if (name)
                AddItem(code + " " + *name, code);
        }
    UpdateCount();
}

std::vector<std::string> TFormUserStock::Codes() const {
    std::vector<std::string> out;
    for (int i = 0; i < lstSelectedMembers->count(); ++i)
        out.push_back(lstSelectedMembers->item(i)->data(Qt::UserRole).toString().toStdString());
    return out;
}

// Reading has a side effect: the caller's vector is overwritten with the listed codes in display
// order, and the same pointer is returned. Without a vector the result is null and nothing is
// written.
std::vector<std::string>* TFormUserStock::GetStockList() {
    FThread.check();
    if (FStockList)
        *FStockList = Codes();
    return FStockList;
}

void TFormUserStock::edtSecurityIDKeyPress(char32_t AKey) {
    FThread.check();
    if (!MasterPage)
        return;
    const QPoint at = mapToGlobal(QPoint(0, height()));
    // The smart input runs a loop, in which this form may be freed.
    const QPointer<TFormUserStock> alive(this);
    TZrCommand* cmd = MasterPage->ShowSmartInput(at.x(), at.y(), AKey, false);
    // The liveness test comes before any member is touched, since this may be gone once the loop
    // ends. A null command adds nothing.
    if (!alive || !cmd)
        return;
    // Duplicates are found by comparing the displayed text with CommandDesc, not by code. A match
    // leaves the list and its total as they were, and without a message handler the pick is
    // refused silently.
    for (int i = 0; i < lstSelectedMembers->count(); ++i)
        if (lstSelectedMembers->item(i)->text() == q(cmd->CommandDesc())) {
            if (ChartsUiMessage())
                ChartsUiMessage()(this, "该股票已经加入到列表中。", "错误");
            edtSecurityID->setFocus();
            return;
        }
    AddItem(cmd->CommandDesc(), cmd->CommandName());
    UpdateCount();
}

void TFormUserStock::rzbitbtnDeleteOneClick() {
    FThread.check();
    // selectedItems returns a separate list, so deleting while walking it does not disturb the
    // loop. Deleting an item also takes it out of the widget, so the total is refreshed
    // afterwards.
    for (QListWidgetItem* it : lstSelectedMembers->selectedItems())
        delete it;
    UpdateCount();
}

}  // namespace quotes::charts::ui
