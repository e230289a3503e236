/*
 * Edits one parameter either as a value in a type-specific control or as a named macro picked from
 * a table. CreateLayout builds the shared frame and has to run first, because CreateEditor puts
 * its control into that frame through PlaceControl; labels, tables and values are set afterwards.
 * FMacroSelected says which of the two counts, and SetMacroSelected keeps the radio marks and the
 * control's colour in step with it. GetValue reads the control even while a macro is chosen, so
 * callers have to ask MacroSelected or MacroName as well. A missing macro or lookup table throws,
 * while unreadable typed numbers are reported by Refusal.
 */
#include "screener/pages/QEParamEditors.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/ui/OutsideText.h"
#include "core/ui/TypedNumber.h"
#include "screener/SecQuery/QELookupTables.h"
#include "screener/SecQuery/QEShared.h"

namespace screener::pages {

using namespace secquery;

namespace {

// Tables and labels hold UTF-8 in std::string while the widgets hold QString. Names are matched
// after a trip through both helpers, so the two must stay exact inverses.
QString paramEditorsQ(const std::string& AText) {
    return QString::fromUtf8(AText.data(), static_cast<int>(AText.size()));
}
std::string paramEditorsS(const QString& AText) { return AText.toUtf8().toStdString(); }

// A broken catalogue or table is the installation's fault: say which name, never crash.
[[noreturn]] void Fail(const std::string& AWhat) { throw Exception("parameter editor: " + AWhat); }

// Silver shows that a macro stands in for the control, white that the control's own value counts.
// Null is accepted because SetMacroSelected can run before CreateEditor has made a control.
void Paint(QWidget* AControl, bool ASilver) {
    if (!AControl)
        return;
    QPalette p = AControl->palette();
    const QColor c = ASilver ? QColor(0xC0, 0xC0, 0xC0) : QColor(0xFF, 0xFF, 0xFF);
    // Three roles are set because widgets fill from different ones: a line edit from Base, a combo
    // box from Button, a plain container from Window.
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Window, c);
    AControl->setPalette(p);
    AControl->setAutoFillBackground(true);
    // Inner widgets are coloured one by one, so that both boxes of the year and quarter pair
    // change together.
    for (QWidget* child : AControl->findChildren<QWidget*>())
        child->setPalette(p);
}

void FillYears(QComboBox* ABox) {
    for (int y : OfferedYears())
        ABox->addItem(QString::number(y));
    ABox->setCurrentIndex(0);
}

int ThisYear() {
    int y = 0, m = 0, d = 0;
    core::format::DecodeDate(ScreenerNow(), y, m, d);
    return y;
}

}  // namespace

std::vector<int> OfferedYears() {
    std::vector<int> years;
    // The list depends on the current date: in 2024 it runs from 2024 to 1990 and has 35 entries.
    // FillYears relies on the descending order to preselect the newest year at index 0.
    for (int y = ThisYear(); y >= 1990; --y)
        years.push_back(y);
    return years;
}

// --- the base -------------------------------------------------------------------

TQEPlanParamEditor::TQEPlanParamEditor(QWidget* AOwner, TQELookupTableManager* ATables)
    : QWidget(AOwner), FTables(ATables) {
    resize(300, 22);
}

TQEPlanParamEditor::~TQEPlanParamEditor() = default;

// The shared manager is looked up on each call rather than stored, so FTables stays null when the
// caller passed none.
TQELookupTableManager& TQEPlanParamEditor::Tables() const { return FTables ? *FTables : *LookupTableManager(); }

// Call this once, before CreateEditor, SetLabelName and SetMacroTableName: they need the widgets
// made here, and the label setters silently do nothing without them. The new widgets become
// children of this editor, which deletes them with itself.
void TQEPlanParamEditor::CreateLayout() {
    FThread.check();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlGroup = new QFrame(this);
    pnlGroup->setObjectName("pnlGroup");
    outer->addWidget(pnlGroup);
    auto* group = new QHBoxLayout(pnlGroup);
    group->setContentsMargins(kGroupBorderWidth, kGroupBorderWidth, kGroupBorderWidth, kGroupBorderWidth);
    group->setSpacing(0);

    pnlLeft = new QWidget(pnlGroup);
    pnlLeft->setFixedWidth(FLabelControlWidth);
    auto* left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(0, 0, 0, 0);
    lblTitle = new QLabel(pnlLeft);
    lblTitle->setObjectName("lblTitle");
    lblTitle->setWordWrap(true);
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    left->addWidget(lblTitle);
    group->addWidget(pnlLeft);

    pnlRight = new QWidget(pnlGroup);
    auto* right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    radMacro = new QWidget(pnlRight);
    radMacro->setObjectName("radMacro");
    macroLayout = new QGridLayout(radMacro);
    macroLayout->setContentsMargins(0, 0, 0, 0);
    macroLayout->setVerticalSpacing(kMacroVerticalSpacing);
    macroButtons = new QButtonGroup(radMacro);
    right->addWidget(radMacro, 1);

    pnlEditorGroup = new QWidget(pnlRight);
    pnlEditorGroup->setFixedHeight(20);
    auto* row = new QHBoxLayout(pnlEditorGroup);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    pnlLeftEditorGroup = new QWidget(pnlEditorGroup);
    pnlLeftEditorGroup->setFixedWidth(25);
    radEditor = new QRadioButton(pnlLeftEditorGroup);
    radEditor->setObjectName("radEditor");
    // Not exclusive with the macro items' group: the two are kept apart by hand.
    radEditor->setAutoExclusive(false);
    row->addWidget(pnlLeftEditorGroup);
    pnlEditor = new QWidget(pnlEditorGroup);
    auto* cell = new QHBoxLayout(pnlEditor);
    cell->setContentsMargins(0, 0, 0, 0);
    row->addWidget(pnlEditor, 1);
    right->addWidget(pnlEditorGroup);
    group->addWidget(pnlRight, 1);

    // buttonClicked fires for clicks and not for setChecked, so the marks set by SetMacroSelected
    // and SetMacroName do not come back here.
    QObject::connect(macroButtons, &QButtonGroup::buttonClicked, this,
                     [this](QAbstractButton*) { SetMacroSelected(true); });
    // Without auto-exclusion a click on the marked radio button would clear it. SetMacroSelected
    // sets the mark again, so repeated clicks leave the direct value chosen.
    QObject::connect(radEditor, &QRadioButton::clicked, this, [this] { SetMacroSelected(false); });

    // Applies a line setting that was stored before the frame existed.
    SetShowLine(FShowLine);
    LayoutMacros();
    AdjustHeight();
}

// Hands the control to the editor cell, which owns it from here on. The subclass must have stored
// its pointer already, because UpdateEditorColor reaches the control through EditorControl.
void TQEPlanParamEditor::PlaceControl(QWidget* AControl) {
    AControl->setParent(pnlEditor);
    pnlEditor->layout()->addWidget(AControl);
    AControl->installEventFilter(this);
    // The filter goes on the inner widgets too, since a mouse press is delivered to the innermost
    // one. Only children that exist at this moment are covered.
    for (QWidget* child : AControl->findChildren<QWidget*>())
        child->installEventFilter(this);
    UpdateEditorColor();
}

bool TQEPlanParamEditor::eventFilter(QObject* AObject, QEvent* AEvent) {
    // The press is only observed and still reaches the control, so one click both drops the macro
    // and starts the edit.
    if (AEvent->type() == QEvent::MouseButtonPress && FMacroSelected)
        SetMacroSelected(false);
    return QWidget::eventFilter(AObject, AEvent);
}

void TQEPlanParamEditor::AlignEditor() {
    // The control fills the editor cell through its layout.
}

void TQEPlanParamEditor::SetLookupTableName(const std::string& AValue) {
    FThread.check();
    if (AValue == FLookupTableName)
        return;
    FLookupTableName = AValue;
    // An unknown name leaves FLookupTable null here without an error; TQELookupParamEditor turns
    // that into an exception.
    FLookupTable = Tables().LookupTables().Get(AValue);
}

std::string TQEPlanParamEditor::LabelName() const { return lblTitle ? paramEditorsS(lblTitle->text()) : std::string(); }
void TQEPlanParamEditor::SetLabelName(const std::string& AValue) {
    FThread.check();
    if (lblTitle)
        core::ui::SetOutsideText(lblTitle, paramEditorsQ(AValue));
}
void TQEPlanParamEditor::SetLabelHint(const std::string& AValue) {
    FThread.check();
    if (lblTitle)
        lblTitle->setToolTip(core::ui::PlainToolTip(paramEditorsQ(AValue)));
}

int TQEPlanParamEditor::EditorPanelHeight() const { return pnlEditorGroup ? pnlEditorGroup->height() : 0; }
void TQEPlanParamEditor::SetEditorPanelHeight(int AValue) {
    FThread.check();
    if (!pnlEditorGroup)
        return;
    pnlEditorGroup->setFixedHeight(AValue);
    AdjustHeight();
}

void TQEPlanParamEditor::SetShowLine(bool AValue) {
    FThread.check();
    FShowLine = AValue;
    if (!pnlGroup)
        return;
    // A flat line along the top side only, or no frame at all.
    pnlGroup->setStyleSheet(AValue ? "#pnlGroup { border-top: 1px solid palette(mid); }" : QString());
}

int TQEPlanParamEditor::MacroItemCount() const { return macroButtons ? int(macroButtons->buttons().size()) : 0; }

// Rebuilds the radio items only when the name changes, and an empty name removes them.
// CreateLayout has to come first: without the button group no items are made, and repeating the
// same name later does not make them.
void TQEPlanParamEditor::SetMacroTableName(const std::string& AValue) {
    FThread.check();
    if (AValue != FMacroTableName) {
        FMacroTableName = AValue;
        FMacroTable = nullptr;
        if (!AValue.empty()) {
            FMacroTable = Tables().LookupTables().Get(AValue);
            if (!FMacroTable)
                Fail("no macro table " + AValue);
        }
        if (macroButtons) {
            // buttons() returns a copy of the list, so removing and deleting while looping does
            // not disturb the iteration. Deleting a button also takes it out of macroLayout.
            for (QAbstractButton* b : macroButtons->buttons()) {
                macroButtons->removeButton(b);
                delete b;
            }
            if (FMacroTable)
                for (std::int32_t i = 0; i < FMacroTable->Count(); ++i) {
                    auto* b = new QRadioButton(paramEditorsQ(FMacroTable->IndexOf(i)->Name), radMacro);
                    b->setFixedHeight(kMacroItemHeight);
                    macroButtons->addButton(b, i);
                }
            // Up to five items stay in one column; six or more are split over two. LayoutMacros
            // and AdjustHeight both use this count, so it must be set before they run.
            FMacroColumns = MacroItemCount() < 6 ? 1 : 2;
        }
    }
    LayoutMacros();
    AdjustHeight();
}

void TQEPlanParamEditor::LayoutMacros() {
    if (!radMacro)
        return;
    const auto buttons = macroButtons->buttons();
    // Rounds up, so the first column takes the odd item: 7 items in 2 columns give 4 rows, and
    // item 4 lands in row 0 of the second column.
    const int rows = (int(buttons.size()) + FMacroColumns - 1) / FMacroColumns;
    // Down the first column, then the second, as the radio group fills its columns.
    for (int i = 0; i < buttons.size(); ++i)
        macroLayout->addWidget(buttons[i], i % std::max(rows, 1), i / std::max(rows, 1));
    const bool visible = !buttons.isEmpty();
    // Without macros there is nothing to choose between, so the radio button of the direct value
    // is hidden along with the group.
    radMacro->setVisible(visible);
    radEditor->setVisible(visible);
}

// Has to follow each change of the item count or of the panel height, because the height is fixed
// and does not follow the layout. With the 20 high panel and no macros it is 20 + 6 + 3 = 29; with
// 7 items in 2 columns it is 4 * 18 + 20 + 6 + 5 = 103.
void TQEPlanParamEditor::AdjustHeight() {
    if (!pnlEditorGroup)
        return;
    const int items = MacroItemCount();
    int height;
    if (items > 0) {
        const int rows = (items + FMacroColumns - 1) / FMacroColumns;
        height =
            rows * (kMacroItemHeight + kMacroVerticalSpacing) + pnlEditorGroup->height() + 2 * kGroupBorderWidth + 5;
    } else {
        height = pnlEditorGroup->height() + 2 * kGroupBorderWidth + 3;
    }
    setFixedHeight(height);
}

// The single place where the choice changes. Passing true clears the direct radio button but marks
// no macro item; that is left to the click or to SetMacroName.
void TQEPlanParamEditor::SetMacroSelected(bool AValue) {
    FThread.check();
    FMacroSelected = AValue;
    if (radEditor) {
        if (AValue) {
            radEditor->setChecked(false);
        } else {
            // No item chosen: the group lets go of its choice only while not exclusive.
            macroButtons->setExclusive(false);
            for (QAbstractButton* b : macroButtons->buttons())
                b->setChecked(false);
            // Exclusivity is restored at once, otherwise the next clicks could leave several
            // macros marked.
            macroButtons->setExclusive(true);
            radEditor->setChecked(true);
        }
    }
    UpdateEditorColor();
}

// Empty both when the direct value counts and when the macro side is chosen with no item marked;
// MacroSelected tells the two apart.
std::string TQEPlanParamEditor::MacroName() const {
    if (!FMacroSelected || !macroButtons)
        return {};
    QAbstractButton* chosen = macroButtons->checkedButton();
    return chosen ? paramEditorsS(chosen->text()) : std::string();
}

// The name is compared with the button texts, exactly and with case. An empty name switches back
// to the direct value.
void TQEPlanParamEditor::SetMacroName(const std::string& AValue) {
    FThread.check();
    SetMacroSelected(!AValue.empty());
    if (AValue.empty() || !macroButtons)
        return;
    for (QAbstractButton* b : macroButtons->buttons())
        if (paramEditorsS(b->text()) == AValue) {
            b->setChecked(true);
            return;
        }
}

void TQEPlanParamEditor::UpdateEditorColor() { Paint(EditorControl(), FMacroSelected); }

// --- the editors ----------------------------------------------------------------

void TQEStringParamEditor::CreateEditor() {
    FEditControl = new QLineEdit;
    PlaceControl(FEditControl);
}
Variant TQEStringParamEditor::GetValue() const { return Variant::FromUtf8(paramEditorsS(FEditControl->text())); }
void TQEStringParamEditor::SetValue(const Variant& AValue) {
    FThread.check();
    // Null and empty values both show as an empty field, so the difference is lost when GetValue
    // reads the text back.
    FEditControl->setText(AValue.isNull() || AValue.isEmpty() ? QString() : paramEditorsQ(AValue.toUtf8()));
}
QWidget* TQEStringParamEditor::EditorControl() const { return FEditControl; }

void TQELookupParamEditor::CreateEditor() {
    FComboBox = new QComboBox;
    FComboBox->setMaxVisibleItems(10);
    PlaceControl(FComboBox);
}
// Refills the box even when the name is unchanged, which resets the selection. A default set
// beforehand is selected at the end, so SetDefaultValue belongs before this call; with a null
// default the first item stays current.
void TQELookupParamEditor::SetLookupTableName(const std::string& AValue) {
    FThread.check();
    TQEPlanParamEditor::SetLookupTableName(AValue);
    if (!FLookupTable)
        Fail("no lookup table " + AValue);
    FComboBox->clear();
    for (std::int32_t i = 0; i < FLookupTable->Count(); ++i)
        FComboBox->addItem(paramEditorsQ(FLookupTable->IndexOf(i)->Name));
    if (!DefaultValue().isNull())
        SetValue(DefaultValue());
}
// The box holds names only, so the value is found by looking the shown name up in the table again.
// Text that matches no item throws instead of yielding a null value.
Variant TQELookupParamEditor::GetValue() const {
    const TQELookupTableItem* item =
        FLookupTable ? FLookupTable->ItemByName(paramEditorsS(FComboBox->currentText())) : nullptr;
    if (!item)
        Fail("no item " + paramEditorsS(FComboBox->currentText()) + " in " + LookupTableName());
    return item->Value;
}
void TQELookupParamEditor::SetValue(const Variant& AValue) {
    FThread.check();
    if (!FLookupTable)
        Fail("no lookup table " + LookupTableName());
    // Goes from value to name to position in the box. With duplicate names findText gives the
    // first, and GetValue then depends on which one ItemByName finds.
    const int index = FComboBox->findText(paramEditorsQ(FLookupTable->ValueOfName(AValue)));
    if (index < 0)
        Fail("no item for " + AValue.toUtf8() + " in " + LookupTableName());
    FComboBox->setCurrentIndex(index);
}
QWidget* TQELookupParamEditor::EditorControl() const { return FComboBox; }

namespace {

QDateTime ToQDateTime(double ADateTime) {
    int y = 0, m = 0, d = 0, h = 0, n = 0, sec = 0, ms = 0;
    core::format::DecodeDate(ADateTime, y, m, d);
    core::format::DecodeTime(ADateTime, h, n, sec, ms);
    return QDateTime(QDate(y, m, d), QTime(h, n, sec, ms));
}

double FromQDateTime(const QDateTime& AValue) {
    const QDate d = AValue.date();
    const QTime t = AValue.time();
    return core::format::EncodeDate(d.year(), d.month(), d.day()) +
           core::format::EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

// A text is read as the date parameters read theirs ("beforeoneyear" too).
double DateOf(const Variant& AValue) {
    // Only text needs the function-value parser; other variants convert directly.
    if (AValue.isText())
        return ToDateTime(StrToFuncValue(AValue.toUtf8(), ftDate));
    return ToDateTime(AValue);
}

}  // namespace

void TQEDateParamEditor::CreateEditor() {
    FDateTimePicker = new QDateTimeEdit;
    FDateTimePicker->setCalendarPopup(true);
    FDateTimePicker->setDisplayFormat("yyyy-MM-dd");
    // The display shows just the date, but the widget keeps the time of day as well, and GetValue
    // adds it back through FromQDateTime.
    FDateTimePicker->setDateTime(ToQDateTime(ScreenerNow()));
    FDateTimePicker->clearFocus();
    PlaceControl(FDateTimePicker);
    // Typing and the calendar can change the date without a mouse press on the control, so the
    // change itself also drops the macro.
    QObject::connect(FDateTimePicker, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (MacroSelected())
            SetMacroSelected(false);
    });
}
// Null and empty values leave the earlier default in place. Others are stored already converted,
// so a relative text becomes a fixed date at this call.
void TQEDateParamEditor::SetDefaultValue(const Variant& AValue) {
    if (AValue.isNull() || AValue.isEmpty())
        return;
    TQEPlanParamEditor::SetDefaultValue(Variant::Date(DateOf(AValue)));
}
Variant TQEDateParamEditor::GetValue() const { return Variant::Date(FromQDateTime(FDateTimePicker->dateTime())); }
void TQEDateParamEditor::SetValue(const Variant& AValue) {
    FThread.check();
    // Setting the value is not the user's choice: keep the macro choice as it is.
    const QSignalBlocker quiet(FDateTimePicker);
    FDateTimePicker->setDateTime(ToQDateTime(DateOf(AValue)));
}
QWidget* TQEDateParamEditor::EditorControl() const { return FDateTimePicker; }

void TQEYearParamEditor::CreateEditor() {
    FYearComboBox = new QComboBox;
    FillYears(FYearComboBox);
    PlaceControl(FYearComboBox);
}
Variant TQEYearParamEditor::GetValue() const { return Variant(FYearComboBox->currentText().toInt()); }
void TQEYearParamEditor::SetValue(const Variant& AValue) {
    FThread.check();
    // A year that is not offered gives index -1 and clears the box; its empty text then reads back
    // as 0.
    FYearComboBox->setCurrentIndex(FYearComboBox->findText(QString::number(ValueToInteger(AValue))));
}
QWidget* TQEYearParamEditor::EditorControl() const { return FYearComboBox; }

void TQEYQParamEditor::CreateEditor() {
    auto* pair = new QWidget;
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    FYearComboBox = new QComboBox(pair);
    FillYears(FYearComboBox);
    FQuarterComboBox = new QComboBox(pair);
    for (int i = 1; i <= 4; ++i)
        FQuarterComboBox->addItem(paramEditorsQ(QuarterName(i)));
    FQuarterComboBox->setCurrentIndex(0);
    row->addWidget(FYearComboBox, 1);
    row->addWidget(FQuarterComboBox);
    PlaceControl(pair);
    AlignEditor();
}
// The quarter box keeps 60 pixels and the year box takes the rest through its stretch of 1. The
// check allows a call before the box exists.
void TQEYQParamEditor::AlignEditor() {
    if (FQuarterComboBox)
        FQuarterComboBox->setFixedWidth(60);
}
Variant TQEYQParamEditor::GetValue() const {
    // The pair travels as text: year 2023 with the second quarter chosen becomes "2023.2" before
    // the conversion.
    const std::string text = paramEditorsS(FYearComboBox->currentText()) + "." +
                             std::to_string(QuarterFromName(paramEditorsS(FQuarterComboBox->currentText())));
    return QEStrToVariant(text, 13);
}
void TQEYQParamEditor::SetValue(const Variant& AValue) {
    FThread.check();
    // The value is one byte that carries both year and quarter, and the two YQByte helpers split
    // it for the two boxes.
    const auto yq = static_cast<std::uint8_t>(ValueToInteger(AValue));
    FYearComboBox->setCurrentIndex(FYearComboBox->findText(QString::number(YQByteYear(yq))));
    FQuarterComboBox->setCurrentIndex(FQuarterComboBox->findText(paramEditorsQ(QuarterName(YQByteQuarter(yq)))));
}
QWidget* TQEYQParamEditor::EditorControl() const { return FYearComboBox ? FYearComboBox->parentWidget() : nullptr; }

void TQEBooleanParamEditor::CreateEditor() {
    FBooleanComboBox = new QComboBox;
    // The order of these two items is the meaning: GetValue and SetValue treat index 0 as true and
    // index 1 as false.
    FBooleanComboBox->addItem(QString::fromUtf8("是"));
    FBooleanComboBox->addItem(QString::fromUtf8("否"));
    FBooleanComboBox->setCurrentIndex(0);
    PlaceControl(FBooleanComboBox);
}
Variant TQEBooleanParamEditor::GetValue() const { return Variant(FBooleanComboBox->currentIndex() == 0); }
void TQEBooleanParamEditor::SetValue(const Variant& AValue) {
    FThread.check();
    FBooleanComboBox->setCurrentIndex(ToBoolean(AValue) ? 0 : 1);
}
QWidget* TQEBooleanParamEditor::EditorControl() const { return FBooleanComboBox; }

void TQEFloatParamEditor::CreateEditor() {
    FNumericEdit = new QLineEdit;
    FNumericEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // No validator: the text is read by the typed-number rule when the dialog
    // closes, and refused there with a message (a locale's validator lets
    // "1,234" through that the value would then read as 0).
    PlaceControl(FNumericEdit);
}
// An empty field is zero (the display format "#" shows none for it).
Variant TQEFloatParamEditor::GetValue() const {
    if (FNumericEdit->text().trimmed().isEmpty())
        return Variant(0.0);
    return Variant(core::ui::ReadTypedNumber(FNumericEdit->text()).value_or(0.0));
}
// A chosen macro makes the typed text irrelevant, and an empty field counts as zero, so neither is
// refused. This has to be asked before GetValue, which turns unreadable text into 0 without a
// word.
std::string TQEFloatParamEditor::Refusal() const {
    const QString text = FNumericEdit->text().trimmed();
    if (MacroSelected() || text.isEmpty())
        return {};
    const bool readable =
        IntegersOnly() ? core::ui::ReadTypedInteger(text).has_value() : core::ui::ReadTypedNumber(text).has_value();
    if (readable)
        return {};
    return core::ui::TypedNumberRefusal(QString::fromStdString(LabelName()), text, IntegersOnly()).toStdString();
}
void TQEFloatParamEditor::SetValue(const Variant& AValue) {
    FThread.check();
    // Fifteen significant digits hide binary noise, so 0.1 shows as 0.1 and not
    // 0.10000000000000001. QString::number ignores the locale and writes no group separators.
    FNumericEdit->setText(QString::number(ValueToFloat(AValue), 'g', 15));
}
QWidget* TQEFloatParamEditor::EditorControl() const { return FNumericEdit; }

Variant TQEIntegerParamEditor::GetValue() const {
    return Variant(static_cast<std::int32_t>(core::ui::ReadTypedInteger(FNumericEdit->text()).value_or(0)));
}
void TQEIntegerParamEditor::SetValue(const Variant& AValue) {
    FThread.check();
    // The display format "#": whole numbers, and no digit for zero.
    const std::int64_t v = ValueToInteger(AValue);
    // Zero becomes an empty field, which Refusal accepts.
    FNumericEdit->setText(v == 0 ? QString() : QString::number(v));
}

}  // namespace screener::pages
