/*
 * Builds the form that collects the properties of a new indicator and writes them into an object
 * the caller supplies. The constructor lays out the widgets without captions; captions, units and
 * the remembered box entries are loaded on each show, so language and profile are read at that
 * moment. The indicator, parent, tree host and profile are set before the dialog is shown, and
 * each may stay null. OK stores the box history in the profile, checks the name and only then
 * fills the indicator; a refusal shows a message and leaves the dialog open.
 */
#include "kovra/ui/ufrmKovraNewIndicateDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>

#include "core/ui/ZrQtBoundary.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/ui/IKovraCustomTreeHost.h"
#include "kovra/ui/ZrKovraControls.h"
#include "kovra/ui/ZrKovraUi.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

using F = TZrKovraFreqType;
// The order here is the row order in the box, and the first entry is what an empty selection falls
// back to.
constexpr F kCustomFrequencies[] = {F::ftEveryday,  F::ftDaily,      F::ftWeekly, F::ftMonthly,
                                    F::ftQuarterly, F::ftSemiAnnual, F::ftAnnual};

// Both literals are UTF-8 source text, hence fromUtf8 and not a conversion by locale.
QString newIndicateText(const char* ACn, const char* AEn) { return QString::fromUtf8(SelectTextByLanguage(ACn, AEn)); }

// The profile keeps a box's items one a line.
void loadBoxItems(QComboBox* ABox, const std::string& AItems) {
    // The dialog loads the box on each show, so without this the entries would double the second
    // time.
    ABox->clear();
    // SkipEmptyParts drops the empty part after the last line end: "A\r\nB\r\n" gives two items,
    // not three.
    for (const QString& line : QString::fromStdString(AItems).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        ABox->addItem(line);
    // Adding to an empty editable box selects the first item and shows its text; this makes the
    // field start blank.
    ABox->setEditText({});
}

std::string boxItems(const QComboBox* ABox) {
    std::string out;
    // The reverse of loadBoxItems: each item, the last one too, ends with CR LF, and an empty box
    // gives an empty string.
    for (int i = 0; i < ABox->count(); ++i)
        out += ABox->itemText(i).toStdString() + "\r\n";
    return out;
}

}  // namespace

TZrKovraCustomFrequencyComboBox::TZrKovraCustomFrequencyComboBox(QWidget* AParent) : QComboBox(AParent) {
    setObjectName(QStringLiteral("FFrequencyComboBox"));
    UpdateUILanguage();
}

void TZrKovraCustomFrequencyComboBox::UpdateUILanguage() {
    // clear() loses the selection, so the row is kept. The same row means the same frequency in
    // either language because the list order is fixed. On the first fill there is no row (-1), and
    // row 0 is taken.
    const int at = currentIndex();
    clear();
    // The enum value travels as item data, so reading and selecting a type depend neither on the
    // row nor on the translated name.
    for (F f : kCustomFrequencies)
        addItem(QString::fromStdString(GetFrequencyName(f)), static_cast<int>(f));
    setCurrentIndex(at < 0 ? 0 : at);
}

TZrKovraFreqType TZrKovraCustomFrequencyComboBox::GetSelectType() const {
    return currentIndex() < 0 ? F::ftEveryday : static_cast<F>(currentData().toInt());
}

void TZrKovraCustomFrequencyComboBox::SetSelectType(TZrKovraFreqType AType) {
    // A type that is not in the list leaves the selection as it was.
    const int at = findData(static_cast<int>(AType));
    if (at >= 0)
        setCurrentIndex(at);
}

TfrmKovraNewIndicateDlg::TfrmKovraNewIndicateDlg(QWidget* AParent) : QDialog(AParent) {
    setObjectName(QStringLiteral("TfrmKovraNewIndicateDlg"));
    resize(514, 260);
    auto* layout = new QVBoxLayout(this);
    auto* Panel1 = new QWidget(this);
    auto* form = new QFormLayout(Panel1);
    const auto label = [Panel1](const char* AName) {
        auto* l = new QLabel(Panel1);
        l->setObjectName(QString::fromLatin1(AName));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // NoInsert keeps Enter from adding typed text to the list; new entries come in through
    // AddComboBoxHistory when OK is pressed.
    const auto combo = [Panel1](const char* AName) {
        auto* c = new QComboBox(Panel1);
        c->setObjectName(QString::fromLatin1(AName));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    lblDesc = label("lblDesc");
    edtName = new QLineEdit(Panel1);
    edtName->setObjectName(QStringLiteral("edtName"));
    lblFreq = label("lblFreq");
    FFrequencyComboBox = new TZrKovraCustomFrequencyComboBox(Panel1);
    lblUnit = label("lblUnit");
    cbbUnit = combo("cbbUnit");
    lblCountry = label("lblCountry");
    cbbCountry = combo("cbbCountry");
    lblDigit = label("lblDigit");
    edtDigit = new QSpinBox(Panel1);
    edtDigit->setObjectName(QStringLiteral("edtDigit"));
    // This range also makes the cast to uint8_t in btnOKClick lossless.
    edtDigit->setRange(0, 10);
    auto* digits = new QHBoxLayout;
    digits->addWidget(edtDigit);
    digits->addWidget(new QLabel(QStringLiteral("(0 to 10)"), Panel1));
    digits->addStretch(1);
    lblSource = label("lblSource");
    cbbSource = combo("cbbSource");
    form->addRow(lblDesc, edtName);
    form->addRow(lblFreq, FFrequencyComboBox);
    form->addRow(lblUnit, cbbUnit);
    form->addRow(lblCountry, cbbCountry);
    form->addRow(lblDigit, digits);
    form->addRow(lblSource, cbbSource);
    layout->addWidget(Panel1);
    auto* noteHead = new QHBoxLayout;
    lblNote = new QLabel(this);
    lblNoteLimit = new QLabel(this);
    noteHead->addWidget(lblNote);
    noteHead->addWidget(lblNoteLimit);
    noteHead->addStretch(1);
    layout->addLayout(noteHead);
    mmoNote = new QPlainTextEdit(this);
    mmoNote->setObjectName(QStringLiteral("mmoNote"));
    layout->addWidget(mmoNote, 1);
    // btnOK and btnCancel are null until this call, so it has to stand before the two connects.
    layout->addLayout(KovraOkCancelRow(this, "btnOK", btnOK, btnCancel, "btnCancel"));
    // Nothing of the dialog is touched after btnOKClick returns false, which matters because it
    // may be gone by then, see refuse.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        core::Guarded(this, [&] {
            if (btnOKClick())
                accept();
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmKovraNewIndicateDlg::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    setWindowTitle(newIndicateText("新建指标", "New Indicator"));
    lblDesc->setText(newIndicateText("指标名称", "Description"));
    lblFreq->setText(newIndicateText("频率", "Frequency"));
    lblUnit->setText(newIndicateText("单位", "Units"));
    lblCountry->setText(newIndicateText("国家", "Country"));
    lblSource->setText(newIndicateText("来源", "Source"));
    lblDigit->setText(newIndicateText("小数位", "Decimals"));
    lblNote->setText(newIndicateText("注释", "Note"));
    btnOK->setText(newIndicateText("确定(&O)", "&OK"));
    btnCancel->setText(newIndicateText("取消(&C)", "&Cancel"));
    lblNoteLimit->setText(newIndicateText("(不超过%1个字符)", "(No more than %1 characters)").arg(kNoteLimit));
    SetFormFontByLanguage(this);
    // Rebuilt on each show, since the unit names depend on the language. The chosen text itself is
    // stored in the indicator, so the unit keeps the language it was entered in.
    cbbUnit->clear();
    if (IsChineseUI())
        cbbUnit->addItems({QStringLiteral("元"), QStringLiteral("万元"), QStringLiteral("百万元"),
                           QStringLiteral("亿元"), QStringLiteral("%")});
    else
        cbbUnit->addItems({QStringLiteral("CNY"), QStringLiteral("CNY 10,000"), QStringLiteral("CNY 1mn"),
                           QStringLiteral("CNY 100mn"), QStringLiteral("%")});
    cbbUnit->setCurrentIndex(0);
    // Refilling keeps the old row, so the type is set afterwards to start each show at ftEveryday.
    FFrequencyComboBox->UpdateUILanguage();
    FFrequencyComboBox->SetSelectType(F::ftEveryday);
    if (FProfile) {
        loadBoxItems(cbbSource, FProfile->CustomSource);
        loadBoxItems(cbbCountry, FProfile->CustomCountry);
    }
    edtName->setFocus();
}

void TfrmKovraNewIndicateDlg::refuse(const std::string& ACn, const std::string& AEn) {
    // The dialog can be destroyed while the message box is open; the QPointer is then null and
    // edtName is left alone.
    const QPointer<QWidget> self(this);
    ShowLanguageMessageBoxEx(ACn, AEn, "新建指标", miInformation, "New Indicator");
    if (self)
        edtName->setFocus();
}

bool TfrmKovraNewIndicateDlg::btnOKClick() {
    // boxItems reads list items, not the edit field, so typed text must enter the list first. This
    // runs before the checks: country and source are remembered even when the name is refused.
    AddComboBoxHistory(cbbCountry);
    AddComboBoxHistory(cbbSource);
    if (FProfile) {
        FProfile->CustomCountry = boxItems(cbbCountry);
        FProfile->CustomSource = boxItems(cbbSource);
    }
    // The name is kept in code page 936: what it cannot hold does not survive.
    const std::string name =
        platform::text::cp936ToUtf8(platform::text::utf8ToCp936(platform::text::trim(edtName->text().toStdString())));
    // Trimming came first, so a name of blanks only is refused here too.
    if (name.empty()) {
        refuse("请输入指标名称!", "Please enter the indicator name!");
        return false;
    }
    try {
        // A bad name is reported by exception, and its one text serves for both languages.
        CheckNodeName(name);
    } catch (const std::exception& e) {
        refuse(e.what(), e.what());
        return false;
    }
    // Compares the converted name, the one that will be stored, so two names that become equal in
    // code page 936 count as duplicates. Without a tree host this check is left out.
    if (FTreeHost && FTreeHost->IsHasSameNameChildNode(FParentNode, name, false)) {
        refuse("同级指标之间不允许有相同的名称,请重新输入指标名称!",
               "The sibling indicators are not allowed to have the same name,Please re-enter the name!");
        return false;
    }
    // Without an indicator the dialog only checks the entries, and success still closes it.
    if (!FIndicate)
        return true;
    // No check follows from here on, so a refused entry leaves the indicator untouched.
    FIndicate->SetIndicateName(name);
    FIndicate->SetIndicateCountry(cbbCountry->currentText().toStdString());
    FIndicate->SetIndicateFreq(FFrequencyComboBox->GetSelectType());
    FIndicate->SetIndicateUnit(cbbUnit->currentText().toStdString());
    FIndicate->SetIndicateDecimals(static_cast<std::uint8_t>(edtDigit->value()));
    FIndicate->SetIndicateSource(cbbSource->currentText().toStdString());
    // Read once, so the three dates agree even if midnight passes in between.
    const auto today = static_cast<std::uint16_t>(KovraToday());
    FIndicate->Props.UpdateDate = today;
    FIndicate->Props.BeginDate = today;
    FIndicate->Props.EndDate = today;
    const QString note = mmoNote->toPlainText();
    // Text and flag change together on both branches, so an indicator that came with a note loses
    // it when the field is empty. A note of blanks only still counts as one.
    if (!note.isEmpty()) {
        FIndicate->SetIndicateNote(note.toStdString());
        FIndicate->SetIndicateHasNote(true);
    } else {
        FIndicate->SetIndicateNote("");
        FIndicate->SetIndicateHasNote(false);
    }
    return true;
}

}  // namespace kovra
