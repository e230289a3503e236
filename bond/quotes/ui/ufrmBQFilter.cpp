/*
 * Edits a filter condition through widgets and hands it back only when the dialog closes with OK.
 * Execute fills the widgets from the caller's condition with SetFilterCondition, and Button1Click
 * turns them back into FFilterCondition, which Execute copies out. The two directions must agree
 * on combo box positions: index 1 of a unit box means days, and index 0 of ComboBox1 means that
 * there was trade. Number fields are checked twice, by eventFilter as keys are typed and by a
 * validator for other input.
 */
#include "bond/quotes/ui/ufrmBQFilter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"

namespace bond::quotes::ui {

namespace {

QString filterText(const char* AText) { return QString::fromUtf8(AText); }
std::string editText(const QLineEdit* AEdit) { return std::string(platform::text::trim(AEdit->text().toStdString())); }
// Gives the same yyyyMMdd form that setDate parses: 5 March 2024 becomes "20240305".
std::string ymd(const QDateEdit* AEdit) { return AEdit->date().toString(QStringLiteral("yyyyMMdd")).toStdString(); }

}  // namespace

// Ends by showing a reset condition, so the dialog has defaults before a caller sets anything. The
// day count box has no items at that point; InitMaxTradeDayCount must fill it before a count can
// be shown.
TfrmBQFilter::TfrmBQFilter(QWidget* AParent, std::string ATodayYmd) : QDialog(AParent), FToday(std::move(ATodayYmd)) {
    setObjectName(QStringLiteral("frmBQFilter"));
    setWindowTitle(filterText("更多筛选"));
    auto* grid = new QGridLayout(this);
    auto edit = [this](const char* AName) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(AName));
        e->setMaximumWidth(70);
        // The filter is installed on these line edits only, which the cast in eventFilter relies
        // on.
        e->installEventFilter(this);
        // The key filter sees typed keys only: a paste or an input method's
        // text is held to the same digits and one "." here.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), e));
        return e;
    };
    auto units = [this]() {
        auto* c = new QComboBox(this);
        c->addItems({filterText("年"), filterText("天")});
        return c;
    };
    auto row = [&](int ARow, const char* ALabel, QWidget* A, QWidget* B, QWidget* C) {
        grid->addWidget(new QLabel(filterText(ALabel), this), ARow, 0);
        grid->addWidget(A, ARow, 1);
        grid->addWidget(new QLabel(filterText("---"), this), ARow, 2);
        grid->addWidget(B, ARow, 3);
        if (C)
            grid->addWidget(C, ARow, 4);
    };
    MinRemainTermEdit = edit("MinRemainTermEdit");
    MaxRemainTermEdit = edit("MaxRemainTermEdit");
    RemainTermUnitComboBox = units();
    row(0, "剩余期限:", MinRemainTermEdit, MaxRemainTermEdit, RemainTermUnitComboBox);
    MinIssueTermEdit = edit("MinIssueTermEdit");
    MaxIssueTermEdit = edit("MaxIssueTermEdit");
    IssueTermUnitComboBox = units();
    row(1, "发行期限:", MinIssueTermEdit, MaxIssueTermEdit, IssueTermUnitComboBox);
    MinIssueDateTimePicker = new QDateEdit(this);
    MaxIssueDateTimePicker = new QDateEdit(this);
    for (QDateEdit* d : {MinIssueDateTimePicker, MaxIssueDateTimePicker}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    row(2, "发行日期:", MinIssueDateTimePicker, MaxIssueDateTimePicker, nullptr);
    auto* days = new QWidget(this);
    auto* daysRow = new QHBoxLayout(days);
    daysRow->setContentsMargins(0, 0, 0, 0);
    daysRow->addWidget(new QLabel(filterText("连续"), days));
    TradeDayCountComboBox = new QComboBox(days);
    daysRow->addWidget(TradeDayCountComboBox);
    daysRow->addWidget(new QLabel(filterText("天"), days));
    ComboBox1 = new QComboBox(days);
    ComboBox1->addItems({filterText("有"), filterText("无")});
    daysRow->addWidget(ComboBox1);
    daysRow->addWidget(new QLabel(filterText("交易"), days));
    grid->addWidget(new QLabel(filterText("成交天数:"), this), 3, 0);
    grid->addWidget(days, 3, 1, 1, 4);
    MinDurationEdit = edit("MinDurationEdit");
    MaxDurationEdit = edit("MaxDurationEdit");
    row(4, "久期:", MinDurationEdit, MaxDurationEdit, nullptr);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(filterText("确定"), this);
    Button2 = new QPushButton(filterText("取消"), this);
    CancelFilterButton = new QPushButton(filterText("撤销筛选"), this);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(CancelFilterButton);
    grid->addLayout(buttons, 5, 0, 1, 5);
    connect(Button1, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(CancelFilterButton, &QPushButton::clicked, this,
            [this] { core::Guarded(this, [this] { CancelFilterButtonClick(); }); });
    ResetFilterCondition(FFilterCondition, FToday);
    SetFilterCondition(FFilterCondition);
}

bool TfrmBQFilter::Execute(QWidget* AParent, TBQFilterCondition& ACondition, const std::string& ATodayYmd) {
    // On the heap and watched: a parent freed while the dialog is up frees
    // it, and the answer is then a cancel.
    const QPointer<TfrmBQFilter> dialog = new TfrmBQFilter(AParent, ATodayYmd);
    // The list must be filled before SetFilterCondition searches it for the saved count. For a new
    // condition the constructor's defaults stay, with no day count chosen.
    dialog->InitMaxTradeDayCount(10);
    if (!ACondition.IsNewCondition)
        dialog->SetFilterCondition(ACondition);
    const bool accepted = core::ui::ExecWatched(dialog, true) == QDialog::Accepted;
    if (accepted)
        ACondition = dialog->FilterCondition();
    // The pointer is null when a parent has already freed the dialog, and deleting null does
    // nothing.
    delete dialog.data();
    return accepted;
}

// Item 0 is blank and item n is the number n, so a maximum of 10 gives 11 items. Button1Click
// reads both the blank item and no selection (-1) as 0 days.
void TfrmBQFilter::InitMaxTradeDayCount(int AMaxDayCount) {
    TradeDayCountComboBox->clear();
    TradeDayCountComboBox->addItem(QString());
    for (int i = 1; i <= AMaxDayCount; ++i)
        TradeDayCountComboBox->addItem(QString::number(i));
    TradeDayCountComboBox->setCurrentIndex(-1);
    ComboBox1->setCurrentIndex(0);
}

// A string that is no real date, such as "20241301" with its month 13, shows today's date instead.
void TfrmBQFilter::setDate(QDateEdit* AEdit, const std::string& AYmd) {
    const QDate date = QDate::fromString(QString::fromStdString(AYmd), QStringLiteral("yyyyMMdd"));
    AEdit->setDate(date.isValid() ? date
                                  : QDate::fromString(QString::fromStdString(FToday), QStringLiteral("yyyyMMdd")));
}

// Changes the widgets only; FFilterCondition stays as it is until a button handler rebuilds it. A
// condition marked new shows years, the dates "20050101" to today and trade as present, whatever
// its own fields hold for these.
void TfrmBQFilter::SetFilterCondition(const TBQFilterCondition& C) {
    FThread.check();
    CancelFilterButton->setEnabled(!C.IsNewCondition);
    // Years and days have fields of their own, and the unit picks the pair to show: tuDay with a
    // MinRemainDayTerm of "30" shows 30 and the unit 天.
    const bool remainDays = !C.IsNewCondition && C.RemainTermUnit == tuDay;
    const bool issueDays = !C.IsNewCondition && C.IssueTermUnit == tuDay;
    MinRemainTermEdit->setText(QString::fromStdString(remainDays ? C.MinRemainDayTerm : C.MinRemainYearTerm));
    MaxRemainTermEdit->setText(QString::fromStdString(remainDays ? C.MaxRemainDayTerm : C.MaxRemainYearTerm));
    RemainTermUnitComboBox->setCurrentIndex(remainDays ? 1 : 0);
    MinIssueTermEdit->setText(QString::fromStdString(issueDays ? C.MinIssueDayTerm : C.MinIssueYearTerm));
    MaxIssueTermEdit->setText(QString::fromStdString(issueDays ? C.MaxIssueDayTerm : C.MaxIssueYearTerm));
    IssueTermUnitComboBox->setCurrentIndex(issueDays ? 1 : 0);
    setDate(MinIssueDateTimePicker, C.IsNewCondition ? "20050101" : C.MinIssueDate);
    setDate(MaxIssueDateTimePicker, C.IsNewCondition ? FToday : C.MaxIssueDate);
    MinDurationEdit->setText(QString::fromStdString(C.MinDuration));
    MaxDurationEdit->setText(QString::fromStdString(C.MaxDuration));
    // A saved count of 0 has no item, so findText gives -1 and the box is left alone. After
    // InitMaxTradeDayCount that means no selection, which Button1Click reads back as 0.
    const int item = TradeDayCountComboBox->findText(
        C.IsNewCondition ? QStringLiteral("1") : QString::number(C.TradeDayCount), Qt::MatchExactly);
    if (item >= 0)
        TradeDayCountComboBox->setCurrentIndex(item);
    ComboBox1->setCurrentIndex(C.IsNewCondition || C.HasTrade ? 0 : 1);
}

void TfrmBQFilter::Button1Click() {
    FThread.check();
    // The reset comes first so that fields not written below, such as the terms of the unit not
    // chosen, carry nothing over from before.
    ResetFilterCondition(FFilterCondition, FToday);
    TBQFilterCondition& C = FFilterCondition;
    C.IsNewCondition = false;
    C.ApplyFilter = true;
    // The unit must be set before the terms, because the next lines pick their target field by it:
    // with 天 chosen, "30" goes to MinRemainDayTerm and MinRemainYearTerm keeps its reset value.
    C.RemainTermUnit = RemainTermUnitComboBox->currentIndex() == 1 ? tuDay : tuYear;
    (C.RemainTermUnit == tuDay ? C.MinRemainDayTerm : C.MinRemainYearTerm) = editText(MinRemainTermEdit);
    (C.RemainTermUnit == tuDay ? C.MaxRemainDayTerm : C.MaxRemainYearTerm) = editText(MaxRemainTermEdit);
    C.IssueTermUnit = IssueTermUnitComboBox->currentIndex() == 1 ? tuDay : tuYear;
    (C.IssueTermUnit == tuDay ? C.MinIssueDayTerm : C.MinIssueYearTerm) = editText(MinIssueTermEdit);
    (C.IssueTermUnit == tuDay ? C.MaxIssueDayTerm : C.MaxIssueYearTerm) = editText(MaxIssueTermEdit);
    C.MinIssueDate = ymd(MinIssueDateTimePicker);
    C.MaxIssueDate = ymd(MaxIssueDateTimePicker);
    C.MinDuration = editText(MinDurationEdit);
    C.MaxDuration = editText(MaxDurationEdit);
    C.TradeDayCount = TradeDayCountComboBox->currentIndex() > 0 ? TradeDayCountComboBox->currentText().toInt() : 0;
    C.HasTrade = ComboBox1->currentIndex() == 0;
    accept();
}

// Accepts where Button2 rejects: Execute then returns true and the caller's condition is replaced
// by the reset one, while a reject would leave the old filter in force.
void TfrmBQFilter::CancelFilterButtonClick() {
    ResetFilterCondition(FFilterCondition, FToday);
    accept();
}

bool TfrmBQFilter::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        // Backspace and Ctrl+V give control characters and arrow keys give no text, so none of
        // them counts as typed below.
        const QString typed = key->text();
        // Editing keys pass; a typed character must be a digit or the first ".".
        if (typed.size() == 1 && typed[0].isPrint()) {
            // A character outside Latin-1 becomes 0 here.
            char c = typed[0].toLatin1();
            const auto* edit = static_cast<QLineEdit*>(AWatched);
            // Returning true stops the key here, so the line edit never sees it.
            if (!CheckInputFloat(edit->text().toStdString(), c))
                return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

}  // namespace bond::quotes::ui
