/*
 * Runs the dialog that enters or edits one collateral bond of the BC4 calculator. The code edit,
 * the picker and the edit's button all end in QueryData, which settles FZelmCode, prepares both
 * grids and then queries them; the reply fills the short name and the volume. ModifyNode marks the
 * row being edited in AllBondGrid, and it is dropped as soon as another bond is entered, so that a
 * save makes a new row. Saving itself is left to the OnAddBond handler, which receives the whole
 * dialog. The owner calls LoadGrid to fetch the grid configurations, as the constructor does not.
 */
#include "bond/calc/ui/ufrmBC4BondManager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "bond/base/ui/uZrB1UiUtils.h"
#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "bond/calc/uZrBCRepoRules.h"
#include "bond/calc/ui/uZrBCGridView.h"
#include "bond/calc/ui/uZrBCRepoBox.h"
#include "bond/calc/ui/ufrmBCBaseFrame.h"
#include "core/format/ZrFormat.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/TypedNumber.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"

namespace bond::calc::ui {

TfrmBC4BondManager::TfrmBC4BondManager(QWidget* AParent, const TZrBCFrameEnv& AEnv) : QDialog(AParent), FEnv(AEnv) {
    setObjectName(QStringLiteral("frmBC4BondManager"));
    setWindowTitle(QString::fromUtf8("增加抵押券"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtZelmCode = new TZrBCCodeEdit(this);
    edtZelmCode->setObjectName(QStringLiteral("edtZelmCode"));
    SetBCEditTag(edtZelmCode, this);
    // Creates the bcZelmCode property at once, with an empty value, so it is there before a bond
    // is entered.
    SetZelmCode({});
    edtShortName = new QLineEdit(this);
    edtShortName->setReadOnly(true);
    edtVolume = new QLineEdit(this);
    edtVolume->setObjectName(QStringLiteral("edtVolume"));
    edtVolume->setMaxLength(20);
    // No locale validator: the text is read by the typed-number rule (see
    // VolumeCommandText), and one it cannot read is refused with a message.
    auto* volume = new QHBoxLayout;
    volume->addWidget(edtVolume);
    volume->addWidget(new QLabel(QString::fromUtf8("(万元)"), this));
    form->addRow(QString::fromUtf8("债券代码"), edtZelmCode);
    form->addRow(QString::fromUtf8("债券简称"), edtShortName);
    form->addRow(QString::fromUtf8("抵押券券面总额"), volume);
    root->addLayout(form);
    pnlAddBond = BCPanel(this, "pnlAddBond");
    cbbSell = new QCheckBox(QString::fromUtf8("抵押期间卖出(适用于逆回购方)"), this);
    pnlSellBond = BCPanel(this, "pnlSellBond");
    for (QWidget* host : {pnlAddBond, pnlSellBond}) {
        new QVBoxLayout(host);
        host->layout()->setContentsMargins(0, 0, 0, 0);
        host->setMinimumHeight(100);
    }
    root->addWidget(pnlAddBond, 1);
    root->addWidget(cbbSell);
    root->addWidget(pnlSellBond, 1);
    auto* buttons = new QHBoxLayout;
    btnSave = new QPushButton(QString::fromUtf8("保存并继续添加"), this);
    btnCalc = new QPushButton(QString::fromUtf8("保存并计算"), this);
    btnExit = new QPushButton(QString::fromUtf8("退出"), this);
    buttons->addStretch(1);
    for (QPushButton* b : {btnSave, btnCalc, btnExit}) {
        // In a QDialog an auto-default button is pressed by Return. Switched off, Return in the
        // code edit looks up the bond without also saving it.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    resize(420, 460);

    auto grid = [this](QWidget* AHost, const char* AName) {
        auto* view = new TZrBCGridView(AHost);
        AHost->layout()->addWidget(view);
        view->bcGrid().Name = AName;
        WireBCGrid(view->bcGrid(), FEnv, "BC4");
        view->bcGrid().SetIsShowHeader(false);
        view->bcGrid().SetIsShowBand(false);
        return view;
    };
    FAddBondGrid = grid(pnlAddBond, "BC4AddBond");
    FSellBondGrid = grid(pnlSellBond, "BC4SellBond");
    FSellBondGrid->SetScrollBars(TBCScrollBars::Vertical);
    AddBondGrid().OnModifyCommand = [this](TZrBCGrid&, std::string& ACommand, bool) {
        ACommand += BC4AddBondTail(edtShortName->text().toStdString(), VolumeCommandText());
    };
    // The sell request carries the add grid's complete command, built at that moment, so it
    // reflects the values currently entered there. The tax text is read for FZelmCode and is empty
    // when no handler is set.
    SellBondGrid().OnModifyCommand = [this](TZrBCGrid&, std::string& ACommand, bool) {
        ACommand += BC4SellBondTail(OnReadTax ? OnReadTax(FZelmCode, "Tax") : std::string(),
                                    AddBondGrid().BuildCommandStr(true));
    };
    AddBondGrid().OnCustomDecodeData = [this](const TStringList& AColumns,
                                              screener::broker::TPelmoResponse& AResponse) {
        AddBondGridDecodeData(AColumns, AResponse);
    };
    // Copying comes before the dates: the dialog's own settlement dates then replace those brought
    // over from the edited row.
    AddBondGrid().OnConfigLoaded = [this](TZrBCGrid& AGrid) {
        CopyEditedRow(AGrid);
        FillSettlementDates();
    };
    SellBondGrid().OnConfigLoaded = [this](TZrBCGrid& AGrid) { CopyEditedRow(AGrid); };
    SellBondGrid().OnGetEditable = [this](TZrBCGrid&, int, int, bool& AEditable) {
        AEditable = AEditable && cbbSell->isChecked();
    };

    // The default picker; an empty result means that no security was chosen. Being a replaceable
    // member, it is tested for presence before each use in ZelmCodeKeyDown.
    PickCode = [this](QLineEdit& AEdit, const QKeyEvent& AKey) {
        const ZrPtr<IZrSecurity> security = base::ui::PickSecurityForControl(FEnv.Context, this, &AEdit, AKey);
        return security ? security->GetZelmCode() : std::string();
    };
    // The picker opens above the dialog: its coming and going is no exit
    // and no enter, so the picked code stays in the edit.
    edtZelmCode->EnterOnWindowSwitch = false;
    edtZelmCode->OnKeyDown = [this](const QKeyEvent& AKey) { return ZelmCodeKeyDown(AKey); };
    edtZelmCode->OnEnter = [this](QWidget*) { edtZelmCodeEnter(); };
    edtZelmCode->OnExit = [this](QWidget*) { edtZelmCodeExit(); };
    edtZelmCode->OnReturn = [this] { edtZelmCodeKeyPress(); };
    edtZelmCode->OnButtonClick = [this](QWidget*) { edtZelmCodeButtonClick(); };
    // The outer handlers are looked up when the event happens, not here, so the owner may set them
    // after construction.
    for (QLineEdit* edit : {edtShortName, edtVolume})
        BindBCEditEvents(
            *edit,
            [this](QWidget* AEdit) {
                if (OnEditEnter)
                    OnEditEnter(AEdit);
            },
            [this](QWidget* AEdit) {
                if (OnEditExit)
                    OnEditExit(AEdit);
            });
    QObject::connect(btnSave, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnSaveClick(); }); });
    QObject::connect(btnCalc, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnCalcClick(); }); });
    QObject::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmBC4BondManager::~TfrmBC4BondManager() = default;

TZrBCGrid& TfrmBC4BondManager::AddBondGrid() const { return FAddBondGrid->bcGrid(); }
TZrBCGrid& TfrmBC4BondManager::SellBondGrid() const { return FSellBondGrid->bcGrid(); }

// Returns null for a new bond, for a missing collateral grid and for a row that no longer exists.
// ModifyNode is only compared with the live rows here, because the row behind it may be gone;
// callers should use this result instead of reading ModifyNode directly.
widgets::TZrF9DataGridNode* TfrmBC4BondManager::EditedNode() const {
    // A configuration the collateral grid took meanwhile renews its rows.
    if (!ModifyNode || !AllBondGrid)
        return nullptr;
    TZrBCGrid& all = AllBondGrid->bcGrid();
    for (int i = 0; i < all.Nodes().Count(); ++i)
        if (all.Nodes().GetNode(i) == ModifyNode)
            return ModifyNode;
    return nullptr;
}

// Keeps the bcZelmCode property in step with the field, so the code should be changed through here
// rather than by assignment.
void TfrmBC4BondManager::SetZelmCode(const std::string& AValue) {
    FZelmCode = AValue;
    setProperty("bcZelmCode", QString::fromStdString(FZelmCode));
}

void TfrmBC4BondManager::LoadGrid() {
    RequestBCGridConfig(AddBondGrid(), FEnv);
    RequestBCGridConfig(SellBondGrid(), FEnv);
}

// Non-blank text in the edit wins over FZelmCode, while blank text keeps the current bond. Code,
// edited values, dates and tax text are all put in place before the two queries at the end, since
// the command handlers read them when a request is built.
void TfrmBC4BondManager::QueryData() {
    FThread.check();
    if (const std::string text(platform::text::trim(edtZelmCode->text().toStdString())); !text.empty())
        SetZelmCode(text);
    AddBondGrid().SetZelmCode(FZelmCode);
    SellBondGrid().SetZelmCode(FZelmCode);
    CopyEditedRow(AddBondGrid());
    CopyEditedRow(SellBondGrid());
    FillSettlementDates();
    if (OnReadTax)
        TaxOP = BC4TaxOPText(OnReadTax(FZelmCode, "Com"));
    AddBondGrid().QueryData(nullptr);
    SellBondGrid().QueryData(nullptr);
}

void TfrmBC4BondManager::WMApplyZelmCode() {
    SetZelmCode(std::string(platform::text::trim(edtZelmCode->text().toStdString())));
    // The add grid still holds the bond of the previous query at this point, which is what makes
    // the comparison work. After QueryData both codes would be equal and an edited row would be
    // kept for the wrong bond.
    if (ModifyNode && FZelmCode != AddBondGrid().ZelmCode())
        ModifyNode = nullptr;
    QueryData();
}

// Returns true when the key has been dealt with and false to leave it to the edit.
bool TfrmBC4BondManager::ZelmCodeKeyDown(const QKeyEvent& AKey) {
    FThread.check();
    // Editing keys stay the edit's.
    if (!base::ui::OpensSmartInput(AKey) || !PickCode)
        return false;
    QPointer<TfrmBC4BondManager> self(this);
    const std::string code = PickCode(*edtZelmCode, AKey);
    // The picker ran its own loop: the dialog may have gone meanwhile.
    if (!self)
        return true;
    if (code.empty()) {
        // A picker closed without a choice keeps the bond being entered.
        edtZelmCode->setText(QString::fromStdString(FZelmCode));
        return true;
    }
    edtZelmCode->setText(QString::fromStdString(code));
    // The code is applied by a posted event, so the query starts after this key handler has
    // returned. Qt takes ownership of the posted event and deletes it.
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(base::ui::kB1CodePickedEvent)));
    return true;
}

// Takes the event posted by ZelmCodeKeyDown and passes the others on to QDialog.
bool TfrmBC4BondManager::event(QEvent* AEvent) {
    if (AEvent->type() != static_cast<QEvent::Type>(base::ui::kB1CodePickedEvent))
        return QDialog::event(AEvent);
    core::Guarded(this, [this] { WMApplyZelmCode(); });
    return true;
}

void TfrmBC4BondManager::edtZelmCodeKeyPress() {
    // Another bond than the edited row's makes the next save a new row.
    if (std::string(platform::text::trim(edtZelmCode->text().toStdString())) != AddBondGrid().ZelmCode())
        ModifyNode = nullptr;
    QueryData();
}

// The handler may put a new code into the edit, so the text is read back afterwards and shown
// trimmed. An empty result is stored but not queried.
void TfrmBC4BondManager::edtZelmCodeButtonClick() {
    if (OnZelmCodeBtnClick)
        OnZelmCodeBtnClick(edtZelmCode);
    SetZelmCode(std::string(platform::text::trim(edtZelmCode->text().toStdString())));
    edtZelmCode->setText(QString::fromStdString(FZelmCode));
    if (FZelmCode != AddBondGrid().ZelmCode())
        ModifyNode = nullptr;
    if (!FZelmCode.empty())
        QueryData();
}

// Clears only the text: FZelmCode keeps the bond, so leaving the edit or closing the picker
// without a choice can restore it. FInCodeEdit records that an enter was reported and its exit is
// still due.
void TfrmBC4BondManager::edtZelmCodeEnter() {
    edtZelmCode->clear();
    FInCodeEdit = true;
    // The dialog opens the picker itself; the terminal's smart input stays off meanwhile.
    if (OnEditEnter)
        OnEditEnter(edtZelmCode);
}

// Covers a dialog that is hidden while the code edit is still active, so that the outer handler
// gets the exit belonging to the earlier enter. The flag is dropped before the call, so a repeated
// hide does not report it again.
void TfrmBC4BondManager::hideEvent(QHideEvent* AEvent) {
    QDialog::hideEvent(AEvent);
    if (!FInCodeEdit)
        return;
    FInCodeEdit = false;
    core::Guarded(this, [this] {
        if (OnEditExit)
            OnEditExit(edtZelmCode);
    });
}

void TfrmBC4BondManager::edtZelmCodeExit() {
    // The pair of the enter's: the terminal's smart input comes back.
    FInCodeEdit = false;
    if (OnEditExit)
        OnEditExit(edtZelmCode);
    // With bond A current, a blank edit goes back to A, matches FZelmCode and starts nothing. If B
    // was typed instead, the texts differ and B is applied as though Return had been pressed.
    if (edtZelmCode->text().trimmed().isEmpty())
        edtZelmCode->setText(QString::fromStdString(FZelmCode));
    if (edtZelmCode->text().toStdString() != FZelmCode)
        edtZelmCodeKeyPress();
}

// A readable number is sent in the program's own number format; other text goes out trimmed but
// otherwise as typed. No message appears here because requests are also built while the user is
// still entering data.
std::string TfrmBC4BondManager::VolumeCommandText() const {
    const QString typed = edtVolume->text().trimmed();
    if (const std::optional<double> v = core::ui::ReadTypedNumber(typed))
        return core::format::FloatToStr(*v);
    return typed.toStdString();
}

// The gate in front of both save buttons. An empty volume passes; unreadable text puts the focus
// back on the edit and names the refused input.
bool TfrmBC4BondManager::VolumeReadable() {
    const QString typed = edtVolume->text().trimmed();
    if (typed.isEmpty() || core::ui::ReadTypedNumber(typed))
        return true;
    edtVolume->setFocus();
    core::ui::OpenBox(this, core::ui::BoxKind::Warning, QString::fromUtf8("债券计算器"),
                      core::ui::TypedNumberRefusal(QString::fromUtf8("抵押券券面总额"), typed, false), 0, {});
    return false;
}

void TfrmBC4BondManager::btnSaveClick() {
    if (!VolumeReadable())
        return;
    // The handler reads its values from the dialog, so it must run before the fields are cleared.
    if (OnAddBond)
        OnAddBond(*this);
    edtZelmCode->clear();
    edtVolume->clear();
    edtShortName->clear();
    SetZelmCode({});
    ModifyNode = nullptr;
    edtZelmCode->setFocus();
    // With the edit, the code and ModifyNode now empty, this query sets both grids up for the next
    // bond. Clearing the edit beforehand is essential, as QueryData would take any text left there
    // as the code again.
    QueryData();
}

void TfrmBC4BondManager::btnCalcClick() {
    if (!VolumeReadable())
        return;
    // Cancelling the prompt keeps the dialog open with its input; confirming goes on to the save
    // and closes it.
    if (FZelmCode.empty() && !AskOkCancel(this, "请输入债券代码。", "债券计算器"))
        return;
    if (OnAddBond)
        OnAddBond(*this);
    accept();
}

// Empty reply columns leave the edits untouched. A volume of "1,234.5" is parsed to 1234.5 and
// shown without the separator; one that cannot be parsed shows as 0. The 15 digits keep large
// amounts out of exponent form, so 12,000,000 appears as 12000000.
void TfrmBC4BondManager::AddBondGridDecodeData(const TStringList& AColumns,
                                               screener::broker::TPelmoResponse& AResponse) {
    if (const std::string name = GetResponseColumnText("bondName", &AColumns, &AResponse); !name.empty())
        edtShortName->setText(QString::fromStdString(name));
    if (const std::string volume = GetResponseColumnText("volume", &AColumns, &AResponse); !volume.empty()) {
        const double v = platform::text::parseGroupedDecimal(volume).value_or(0.0);
        edtVolume->setText(QString::number(v, 'g', 15));
    }
    FillSettlementDates();
}

// Runs after a configuration, before a query and after a reply, so that the dialog's BeginDate and
// EndDate are put back each time the cells may have been renewed. A grid without one of these
// cells is simply skipped.
void TfrmBC4BondManager::FillSettlementDates() {
    for (const auto& [name, date] : {std::pair{"setmentDate1", &BeginDate}, {"setmentDate2", &EndDate}})
        if (TZrBCGridCellInfo* cell = AddBondGrid().FindCellInfoByName(name); cell && EnsureBCCellValue(*cell))
            SetBCCellText(*date, cell);
    AddBondGrid().RepaintGrid();
}

// Matches cells by name, so the two grids may have different layouts; a cell with no counterpart
// in the edited row keeps its value. Without an edited row only the repaint happens. AllBondGrid
// can be used unchecked inside the branch, because EditedNode returns a row only when that grid
// exists.
void TfrmBC4BondManager::CopyEditedRow(TZrBCGrid& AGrid) {
    widgets::TZrF9DataGridNode* row = EditedNode();
    if (row) {
        TZrBCGrid& all = AllBondGrid->bcGrid();
        for (TZrBCGridCellInfo* cell : AGrid.CellInfoList())
            if (const TZrBCGridCellInfo* source = all.FindCellInfoByColumnName(row, cell->Name))
                CopyBCCellValue(*cell, *source);
        AGrid.SetHasData(true);
    }
    AGrid.RepaintGrid();
}

}  // namespace bond::calc::ui
