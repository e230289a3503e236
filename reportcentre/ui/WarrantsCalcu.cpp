/*
 * Runs the warrant calculator window and the dialog that edits a user's own warrant. The
 * calculator loads a layout and finds its controls by name, so a lookup can give null and is
 * tested before use. Choosing a tree node passes its kind and code to edtTmpCode, clears the
 * parameters, fills in what is known and then raises a change for the layout's script. User
 * warrants live in FUser; tree nodes hold indexes into it, so adding or deleting saves the list
 * and rebuilds the tree. Hooks such as ListedWarrants, EditWarrant and Now replace single steps
 * when set.
 */
#include "reportcentre/ui/WarrantsCalcu.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <exception>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCCalcFunctions.h"
#include "reportcentre/calc/ui/URCCalcCodeEntry.h"
#include "reportcentre/common/URCServices.h"
#include "reportcentre/ui/URCFrameManager.h"
#include "reportcentre/ui/URCServerDate.h"
#include "reportcentre/ui/WarrantSelector.h"

namespace reportcentre::ui {

using namespace reportcentre::calc;

namespace {

QString WcQ(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }
std::string WcS(const QString& AText) { return AText.toUtf8().toStdString(); }

// Data roles of a tree node: its code, its kind and, for a user warrant, its index in FUser. The
// three root nodes set none of them, so their kind reads as 0.
constexpr int kWcCodeRole = Qt::UserRole + 1;
constexpr int kWcKindRole = Qt::UserRole + 2;  // 1 listed, 2 user, 3 followed, 4 followed sector
constexpr int kWcIndexRole = Qt::UserRole + 3;

// A user warrant of the warrant file and the editor's, both ways; the
// editor's list indexes are the file's values.
TUserWarrant WcFromItem(const TwlWarrantItem& AItem) {
    TUserWarrant w;
    w.Code = AItem.warrantCode;
    w.Name = AItem.warrantName;
    w.StockCode = AItem.underlyingSecurityCode;
    w.StockName = AItem.underlyingSecurityName;
    w.ExercisePrice = AItem.exercisePrice;
    w.ExerciseRatio = AItem.exerciseRatio;
    w.WarrantShares = AItem.warrantShare;
    w.PutPrice = AItem.putPrice;
    w.WarrantPrice = AItem.warrantPrice;
    w.ExerciseClass = static_cast<int>(AItem.exerciseClass);
    w.ExerciseType = static_cast<int>(AItem.exerciseType);
    w.WarrantStyle = static_cast<int>(AItem.warrantStyle);
    w.ListingStart = AItem.CunXuQiShiRi;
    w.ExerciseStart = AItem.XingQuanQiShiRi;
    w.ExerciseEnd = AItem.XingQuanJieZhiRi;
    w.Maturity = AItem.maturityDate;
    w.CapitalStock = AItem.capitalStock;
    w.StockPrice = AItem.securityPrice;
    return w;
}

TwlWarrantItem WcToItem(const TUserWarrant& AWarrant) {
    TwlWarrantItem item;
    // LoadUserWarrants and SaveUserWarrants tell the user's entries from the system file's by this
    // type.
    item.warrantType = TwlWarrantType::wtUser;
    item.warrantCode = AWarrant.Code;
    item.warrantName = AWarrant.Name;
    item.underlyingSecurityCode = AWarrant.StockCode;
    item.underlyingSecurityName = AWarrant.StockName;
    item.exercisePrice = AWarrant.ExercisePrice;
    item.exerciseRatio = AWarrant.ExerciseRatio;
    item.warrantShare = AWarrant.WarrantShares;
    item.putPrice = AWarrant.PutPrice;
    item.warrantPrice = AWarrant.WarrantPrice;
    // The indexes come from combo boxes, where -1 means nothing is chosen; clamping keeps the cast
    // within the values used here, so -1 becomes 0 and 5 becomes 2.
    item.exerciseClass = static_cast<TwlWarrantExerciseClass>(std::clamp(AWarrant.ExerciseClass, 0, 2));
    item.exerciseType = static_cast<TwlWarrantExerciseType>(std::clamp(AWarrant.ExerciseType, 0, 1));
    item.warrantStyle = static_cast<TwlWarrantStyle>(std::clamp(AWarrant.WarrantStyle, 0, 1));
    item.CunXuQiShiRi = AWarrant.ListingStart;
    item.XingQuanQiShiRi = AWarrant.ExerciseStart;
    item.XingQuanJieZhiRi = AWarrant.ExerciseEnd;
    item.maturityDate = AWarrant.Maturity;
    item.capitalStock = AWarrant.CapitalStock;
    item.securityPrice = AWarrant.StockPrice;
    return item;
}

void WcCollect(IZrContext* AContext, IZrSector& ASector, std::vector<std::pair<std::string, std::string>>& AOut,
               int ADepth) {
    // A code is added once, however many sub-sectors hold it, and keeps the place where it was
    // first met. The search is linear in the list so far.
    for (const std::string& code : ASector.GetElements())
        if (std::none_of(AOut.begin(), AOut.end(), [&](const auto& AEntry) { return AEntry.first == code; }))
            AOut.emplace_back(code, GetSecurityStockName(AContext, code));
    // A sector tree is a few levels deep; the bound guards a cycle.
    if (ADepth > 8)
        return;
    // Sub-sectors follow the sector's own members. The first call has depth 0 and depth 8 still
    // descends, so members are taken from at most ten levels, depths 0 to 9. A null sub-sector is
    // passed over.
    for (std::int32_t i = 0; i < ASector.GetSubSectorTotal(); ++i)
        if (const ZrPtr<IZrSector> sub = ASector.GetSubSector(i))
            WcCollect(AContext, *sub, AOut, ADepth + 1);
}

// The members of a sector and its sub-sectors, with their names.
std::vector<std::pair<std::string, std::string>> WcSectorMembers(IZrContext* AContext, const std::string& ASector) {
    // With no context, cache or sector the list stays empty, so callers need no check of their
    // own.
    const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    const ZrPtr<IZrSector> sector = cache ? cache->GetSector(ASector) : nullptr;
    std::vector<std::pair<std::string, std::string>> out;
    if (sector)
        WcCollect(AContext, *sector, out, 0);
    return out;
}

// Turns typed text into a code: trimmed and in upper case, it is kept when it has a stock name,
// otherwise looked up. The result can still be an unknown code, so callers check its type or its
// sector; it is empty only for blank text.
std::string WcCode(IZrContext* AContext, const std::string& AText) {
    std::string code = platform::text::asciiUpper(platform::text::trim(AText));
    if (!code.empty() && GetSecurityStockName(AContext, code).empty()) {
        const std::string found = FindSecurityStockCode(AContext, code);
        // A found code must have a name itself. 000001.SH is taken only when the typed text starts
        // with 000001, so text such as "XYZ" that resolves to it stays "XYZ" and fails the
        // caller's check.
        if (!GetSecurityStockName(AContext, found).empty() && (found != "000001.SH" || code.rfind("000001", 0) == 0))
            code = found;
    }
    return code;
}

// An empty or impossible date, such as one with month 13, becomes the server's today, so a date
// edit is never given an invalid date.
QDate WcDate(const std::string& AYmd) {
    const QDate d = QDate::fromString(WcQ(AYmd), "yyyyMMdd");
    return d.isValid() ? d : ServerTodayDate();
}

// Fixed decimals without an exponent: 1.23456 with 3 decimals gives "1.235", and 2 gives "2.000".
std::string WcNumber(double AValue, int ADecimals) { return WcS(QString::number(AValue, 'f', ADecimals)); }

}  // namespace

// --- the warrant editor -----------------------------------------------------------

TfrmOPCEdit::TfrmOPCEdit(QWidget* AParent, IZrContext* AContext) : QDialog(AParent), FContext(AContext) {
    setObjectName("frmOPCEdit");
    setWindowTitle("自定义权证信息");
    resize(371, 284);
    auto* form = new QFormLayout(this);
    auto* stock = new QHBoxLayout;
    FSecurity = new QLineEdit(this);
    FSecurity->setObjectName("edtSecurityID");
    FSecurityName = new QLabel(this);
    FSecurityName->setObjectName("lbSecurityName");
    stock->addWidget(FSecurity);
    auto* pick = new QToolButton(this);
    pick->setObjectName("edtSecurityIDButton");
    pick->setText("...");
    stock->addWidget(pick);
    stock->addWidget(FSecurityName, 1);
    connect(pick, &QToolButton::clicked, this, [this] {
        const std::string code = SelectSecurityCode(this, FContext);
        // A cancelled pick leaves the present stock alone. A picked code passes the same check as
        // a typed one.
        if (!code.empty())
            AcceptStockCode(code);
        FSecurity->setFocus();
    });
    form->addRow("标的股票", stock);
    FName = new QLineEdit(this);
    FName->setObjectName("edtWarrantName");
    form->addRow("权证名称", FName);
    // Takes the member pointer by reference, so one call makes the edit, stores it in its field
    // and adds its row. The rows appear in the order of the calls.
    auto edit = [&](QLineEdit*& AEdit, const char* AName, const char* ACaption) {
        AEdit = new QLineEdit("0", this);
        AEdit->setObjectName(AName);
        form->addRow(ACaption, AEdit);
    };
    edit(FPrice, "edtXQJG", "行权价格(元)");
    edit(FRatio, "edtXQBL", "行权比例");
    // The items keep the order of their list, because Warrant and SetWarrant exchange the chosen
    // index itself; reordering a list would change the meaning of stored warrants.
    auto combo = [&](QComboBox*& ACombo, const char* AName, const char* ACaption,
                     const std::vector<std::string>& AItems) {
        ACombo = new QComboBox(this);
        ACombo->setObjectName(AName);
        for (const std::string& i : AItems)
            ACombo->addItem(WcQ(i));
        form->addRow(ACaption, ACombo);
    };
    combo(FClass, "cmbXQLX", "行权类型", kWarrantClassItems);
    combo(FType, "cmbXQFS", "行权方式", kWarrantTypeItems);
    combo(FStyle, "cmbQZLX", "权证类型", kWarrantStyleItems);
    edit(FShares, "edtQZFE", "权证份额(亿份)");
    edit(FPut, "edtHSJG", "回售价格(元)");
    auto date = [&](QDateEdit*& ADate, const char* AName, const char* ACaption) {
        ADate = new QDateEdit(ServerTodayDate(), this);
        ADate->setObjectName(AName);
        ADate->setDisplayFormat("yyyy-MM-dd");
        form->addRow(ACaption, ADate);
    };
    date(FListing, "dtpCXQSR", "存续起始日");
    date(FExStart, "dtpXQQSR", "行权起始日");
    date(FExEnd, "dtpXQJZR", "行权截止日");
    date(FMaturity, "dtpDQRQ", "到期日期");
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("确定", QDialogButtonBox::AcceptRole);
    ok->setObjectName("RzBitBtn1");
    QPushButton* cancel = buttons->addButton("取消", QDialogButtonBox::RejectRole);
    cancel->setObjectName("RzBitBtn2");
    form->addRow(buttons);
    // The button runs TryAccept instead of accepting directly, so the dialog stays open while the
    // stock or the name is missing.
    connect(ok, &QPushButton::clicked, this, [this] { TryAccept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FSecurity, &QLineEdit::returnPressed, this, [this] { AcceptStockCode(WcS(FSecurity->text())); });
    // A key in the stock's edit picks through smart input; the pick is
    // checked once the key is done with.
    FCodeEntry = new calc::ui::TZrCalcCodeEntry(AContext, this);
    FCodeEntry->ShowError = [this](const std::string& AText) { Message(AText); };
    FCodeEntry->OnInputSecurityID = [this] {
        QPointer<TfrmOPCEdit> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                core::Guarded(nullptr, [&] { self->AcceptStockCode(WcS(self->FSecurity->text())); });
        });
    };
    // Installed only after FCodeEntry is made, since eventFilter uses that pointer for each key
    // pressed in this edit.
    FSecurity->installEventFilter(this);
    FName->setFocus();
}

// Only key presses in the stock's edit go to the code entry; other events take the dialog's normal
// path. A true result keeps the key from the edit itself.
bool TfrmOPCEdit::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched != FSecurity || AEvent->type() != QEvent::KeyPress)
        return QDialog::eventFilter(AWatched, AEvent);
    bool consumed = false;
    core::Guarded(nullptr,
                  [&] { consumed = FCodeEntry->OnEdCodeKeyDown(*FSecurity, static_cast<QKeyEvent&>(*AEvent)); });
    return consumed;
}

// Shows an error through the ShowMessage hook when it is set, otherwise in a box. A false result
// tells the caller to stop and leave the controls alone; the hook's path gives true in each case.
bool TfrmOPCEdit::Message(const std::string& AText) {
    if (!ShowMessage)
        return core::ui::ShowBox(this, core::ui::BoxKind::Error, "Tarsk :: 权证计算器", WcQ(AText));
    ShowMessage(AText);
    return true;
}

// Resolves and checks the underlying stock, for a typed code, a picked one or one from smart
// input. Blank text returns early and changes neither the edit nor the name.
void TfrmOPCEdit::AcceptStockCode(const std::string& AText) {
    FThread.check();
    const std::string code = WcCode(FContext, AText);
    if (code.empty())
        return;
    const std::string type = GetSecurityStockType(FContext, code);
    // Only A and B shares can be a warrant's underlying stock here, so other types are refused
    // even when the code is known.
    if (type != "A" && type != "B") {
        if (!Message("无效股票代码: [" + code + "]"))
            return;
        FSecurity->selectAll();
        FSecurity->setFocus();
        // Clearing the name matters beyond the display: TryAccept reads an empty name label as no
        // stock chosen.
        FSecurityName->clear();
        return;
    }
    FSecurity->setText(WcQ(code));
    core::ui::SetOutsideText(FSecurityName, WcQ(GetSecurityStockName(FContext, code)));
}

void TfrmOPCEdit::TryAccept() {
    FThread.check();
    // The label is filled by AcceptStockCode or SetWarrant and not by typing, so an empty one
    // means that no stock has been resolved yet.
    if (FSecurityName->text().isEmpty()) {
        Message("请输入标的股票的代码！");
        return;
    }
    // The name is trimmed for this test only; Warrant returns it as it was typed.
    if (FName->text().trimmed().isEmpty()) {
        Message("请输入权证名称！");
        return;
    }
    accept();
}

// Fills the controls from a warrant without checking the stock again: its code and name are shown
// as stored. Dates that cannot be read show the server's today.
void TfrmOPCEdit::SetWarrant(const TUserWarrant& W) {
    FThread.check();
    FSecurity->setText(WcQ(W.StockCode));
    core::ui::SetOutsideText(FSecurityName, WcQ(W.StockName));
    FName->setText(WcQ(W.Name));
    FPrice->setText(WcQ(WcNumber(W.ExercisePrice, 3)));
    FRatio->setText(WcQ(WcNumber(W.ExerciseRatio, 3)));
    FShares->setText(WcQ(WcNumber(W.WarrantShares, 4)));
    FPut->setText(WcQ(WcNumber(W.PutPrice, 3)));
    FClass->setCurrentIndex(W.ExerciseClass);
    FType->setCurrentIndex(W.ExerciseType);
    FStyle->setCurrentIndex(W.WarrantStyle);
    FListing->setDate(WcDate(W.ListingStart));
    FExStart->setDate(WcDate(W.ExerciseStart));
    FExEnd->setDate(WcDate(W.ExerciseEnd));
    FMaturity->setDate(WcDate(W.Maturity));
}

// Reads the controls back into a new warrant. What has no control here, such as the code, keeps
// the default of TUserWarrant, and the caller sets it.
TUserWarrant TfrmOPCEdit::Warrant() const {
    TUserWarrant w;
    w.StockCode = WcS(FSecurity->text());
    w.StockName = WcS(FSecurityName->text());
    w.Name = WcS(FName->text());
    // The numbers go through DelComma, which turns the edit's text into the stored value.
    w.ExercisePrice = DelComma(WcS(FPrice->text()));
    w.ExerciseRatio = DelComma(WcS(FRatio->text()));
    w.WarrantShares = DelComma(WcS(FShares->text()));
    w.PutPrice = DelComma(WcS(FPut->text()));
    w.ExerciseClass = FClass->currentIndex();
    w.ExerciseType = FType->currentIndex();
    w.WarrantStyle = FStyle->currentIndex();
    // Dates are stored as yyyyMMdd, the form WcDate reads, though the edits show them with dashes.
    w.ListingStart = WcS(FListing->date().toString("yyyyMMdd"));
    w.ExerciseStart = WcS(FExStart->date().toString("yyyyMMdd"));
    w.ExerciseEnd = WcS(FExEnd->date().toString("yyyyMMdd"));
    w.Maturity = WcS(FMaturity->date().toString("yyyyMMdd"));
    return w;
}

// --- the calculator ---------------------------------------------------------------

TfrmWarrantsCalcu::TfrmWarrantsCalcu(QWidget* AParent, IZrContext* AContext)
    : TfrmURCCalculatorBase(AContext, AParent, "Tarsk：：权证计算器", 669, 553) {
    setObjectName("frmWarrantsCalcu");
    // A window of its own on the task bar.
    setWindowFlag(Qt::Window, true);
    FManager = std::make_unique<calc::ui::TWaccManager>(AContext, this);
    ToolBar()->setObjectName("RzToolbar1");
    // Makes a button on the tool bar under the given object name. The bar's order is the order of
    // these calls, with the separator between them.
    auto tool = [&](const char* AName, const char* AText) {
        auto* b = new QToolButton(ToolBar());
        b->setObjectName(AName);
        b->setText(AText);
        ToolBar()->addWidget(b);
        return b;
    };
    FAdd = tool("btnAdd", "新建权证");
    FEdit = tool("btnEdit", "修改权证");
    FDel = tool("btnDel", "删除权证");
    ToolBar()->addSeparator();
    QToolButton* help = tool("btnHelp", "使用帮助");
    connect(help, &QToolButton::clicked, this,
            [this] { core::Guarded(nullptr, [&] { FManager->ShowHelpPdf(kWarrantCalculatorHelpFile); }); });
    connect(FAdd, &QToolButton::clicked, this, [this] { core::Guarded(nullptr, [&] { AddWarrant(); }); });
    connect(FEdit, &QToolButton::clicked, this, [this] { core::Guarded(nullptr, [&] { EditCurrent(); }); });
    connect(FDel, &QToolButton::clicked, this, [this] { core::Guarded(nullptr, [&] { DeleteCurrent(); }); });
    // Runs CheckCode on what the code edit now holds. The edit is looked up at each call, as it
    // belongs to the layout and does not exist yet when this is set.
    FManager->OnInputSecurityID = [this] {
        if (QLineEdit* code = Edit("edtCode"))
            CheckCode(WcS(code->text()));
    };
    FManager->SelectStock = [this] {
        auto* dialog = new TfrmWarrantSelectorDialog(this, Context());
        std::string chosen;
        core::ui::ExecAccepted(dialog, [&] {
            // The first entry is handed over whole, whereas SelectSecurityCode cuts it down to the
            // code. Cancelling, or accepting with nothing picked, gives an empty string.
            if (!dialog->Selected().empty())
                chosen = dialog->Selected().front();
        });
        return chosen;
    };
    // Loading comes last because LayoutReady uses FManager, FEdit and FDel, which must exist by
    // then.
    LoadLayout(kWarrantsLayoutID, kWarrantsLayoutPath);
}

TfrmWarrantsCalcu::~TfrmWarrantsCalcu() = default;

// Wires the layout's controls to the calculator once they exist, then fills the tree. A control
// the layout does not have is passed over.
void TfrmWarrantsCalcu::LayoutReady(TfrmBinderFrame&) {
    FThread.check();
    if (QTreeWidget* tree = twSection()) {
        tree->setHeaderHidden(true);
        connect(tree, &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem* AItem) { core::Guarded(nullptr, [&] { ShowNode(AItem); }); });
        // A followed sector's warrants load when its node is first expanded or clicked, whichever
        // comes first; LoadSector ignores the second call.
        connect(tree, &QTreeWidget::itemExpanded, this,
                [this](QTreeWidgetItem* AItem) { core::Guarded(nullptr, [&] { LoadSector(AItem); }); });
        connect(tree, &QTreeWidget::itemClicked, this,
                [this](QTreeWidgetItem* AItem) { core::Guarded(nullptr, [&] { LoadSector(AItem); }); });
    }
    if (auto* exit = qobject_cast<QPushButton*>(Component("btnExit")))
        connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // These edits send their keys through this object's eventFilter, which lets WarrantKeyAllowed
    // decide on each typed character.
    for (const char* n : kWarrantNumericEdits)
        if (QLineEdit* e = Edit(n))
            e->installEventFilter(this);
    // No node is chosen yet. ShowNode enables the two buttons when a user warrant becomes the
    // current node.
    FEdit->setEnabled(false);
    FDel->setEnabled(false);
    BuildTree();
    if (QLineEdit* code = Edit("edtCode")) {
        FManager->AttachCodeEdit(code);
        code->setFocus();
    }
}

// These lookups give null when the layout has no such control or has one of another class.
QTreeWidget* TfrmWarrantsCalcu::twSection() const { return qobject_cast<QTreeWidget*>(Component("twSection")); }
QDateEdit* TfrmWarrantsCalcu::dtpDateF() const { return qobject_cast<QDateEdit*>(Component("dtpDateF")); }
QDateEdit* TfrmWarrantsCalcu::dtpDQRQ() const { return qobject_cast<QDateEdit*>(Component("dtpDQRQ")); }
QPushButton* TfrmWarrantsCalcu::btnOK() const { return qobject_cast<QPushButton*>(Component("btnOK")); }

// The kind last stored by SetTmpCode, or 0 when none was stored or the layout has no edtTmpCode.
int TfrmWarrantsCalcu::TmpTag() const {
    const QLineEdit* tmp = Edit("edtTmpCode");
    return tmp ? tmp->property("urcTag").toInt() : 0;
}

bool TfrmWarrantsCalcu::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::KeyPress)
        if (auto* edit = qobject_cast<QLineEdit*>(AWatched)) {
            auto* key = static_cast<QKeyEvent*>(AEvent);
            const std::string text = WcS(edit->text());
            char typed = 0;
            if (key->key() == Qt::Key_Backspace)
                typed = '\b';
            else if (key->text().size() == 1 && key->text()[0].unicode() < 128)
                typed = static_cast<char>(key->text()[0].unicode());
            // Keys that type nothing (arrows) move the caret; they stop too
            // once the text is full.
            if (typed == 0 && key->text().isEmpty())
                return text.size() >= 19;
            // The caret position goes along with the text, so the decision can depend on where the
            // character would land. True swallows the key before the edit sees it.
            if (!WarrantKeyAllowed(text, edit->cursorPosition(), typed))
                return true;
        }
    return TfrmURCCalculatorBase::eventFilter(AWatched, AEvent);
}

// The layout's script resets the parameters and results.
void TfrmWarrantsCalcu::ClearParam() { ClickControl("lbClearParam"); }

// Stores the kind and the code together in edtTmpCode, the kind as a property that TmpTag reads
// back.
void TfrmWarrantsCalcu::SetTmpCode(int AKind, const std::string& ACode) {
    FThread.check();
    QLineEdit* tmp = Edit("edtTmpCode");
    if (!tmp)
        return;
    tmp->setProperty("urcTag", AKind);
    // Setting the text must not raise a change by itself: the callers first fill in other controls
    // and then raise the change on their own.
    const QSignalBlocker quiet(tmp);
    tmp->setText(WcQ(ACode));
}

// Tries the ListedWarrants hook, then the members of the warrant sectors, then the security's own
// type. The sectors are walked anew at each call and nothing is kept, so it is costly inside a
// loop.
bool TfrmWarrantsCalcu::IsWarrant(const std::string& ACode) const {
    if (ListedWarrants)
        for (const auto& [code, name] : ListedWarrants())
            if (code == ACode)
                return true;
    for (const std::string& sector : kWarrantSectors)
        for (const auto& [code, name] : WcSectorMembers(Context(), sector))
            if (code == ACode)
                return true;
    return GetSecurityStockType(Context(), ACode) == "QZ";
}

void TfrmWarrantsCalcu::LoadUserWarrants(const std::filesystem::path& AUserFile,
                                         const std::filesystem::path& ASystemFile) {
    FThread.check();
    // The tree's listed warrants come from the cache's sectors; the system
    // file adds their exercise terms and the risk-free rate to the list.
    FWarrantList.LoadWarrants(ASystemFile, AUserFile);
    // FUser is replaced, not added to, and gets its entries in the order of the loaded list. The
    // tree is not touched here; the next BuildTree shows them.
    FUser.clear();
    for (const TwlWarrantItem& item : FWarrantList.Items())
        if (item.warrantType == TwlWarrantType::wtUser)
            FUser.push_back(WcFromItem(item));
    FUserFileLoaded = true;
}

void TfrmWarrantsCalcu::SaveUserWarrants() {
    FThread.check();
    // Without a loaded file there is nothing to write back to, so changes stay in FUser for as
    // long as the window lives.
    if (!FUserFileLoaded)
        return;
    std::vector<TwlWarrantItem>& items = FWarrantList.Items();
    // The user's entries are taken out and written anew from FUser, which covers added, changed
    // and deleted ones alike. The system file's entries keep their place in the list.
    std::erase_if(items, [](const TwlWarrantItem& AItem) { return AItem.warrantType == TwlWarrantType::wtUser; });
    for (const TUserWarrant& w : FUser)
        items.push_back(WcToItem(w));
    try {
        FWarrantList.SaveUserWarrant();
    } catch (const std::exception& e) {
        // A failed save is reported and goes no further; FUser keeps the change, so the tree still
        // shows it.
        Error(e.what());
    }
}

void TfrmWarrantsCalcu::BuildTree() {
    QTreeWidget* tree = twSection();
    if (!tree)
        return;
    // Blocks the tree's signals while it is cleared and filled, so that no half-built node reaches
    // ShowNode or LoadSector. Callers that want a node shown choose it after this returns.
    const QSignalBlocker quiet(tree);
    tree->clear();
    // The roots are made in a fixed order: listed, user, followed. AddWarrant and DeleteCurrent
    // find them by position, 0 and 1.
    auto* listed = new QTreeWidgetItem(tree, QStringList{"已上市权证(A股)"});
    std::vector<std::pair<std::string, std::string>> warrants;
    if (ListedWarrants)
        warrants = ListedWarrants();
    else
        for (const std::string& sector : kWarrantSectors)
            for (const auto& member : WcSectorMembers(Context(), sector))
                warrants.push_back(member);
    for (const auto& [code, name] : warrants) {
        auto* node = new QTreeWidgetItem(listed, QStringList{WcQ(name)});
        node->setData(0, kWcCodeRole, WcQ(code));
        node->setData(0, kWcKindRole, 1);
    }
    auto* user = new QTreeWidgetItem(tree, QStringList{"自定义权证"});
    for (std::size_t i = 0; i < FUser.size(); ++i) {
        auto* node = new QTreeWidgetItem(user, QStringList{WcQ(FUser[i].Name)});
        // The code of a user warrant's node is that of its underlying stock, not the warrant's
        // own; the index leads to the rest.
        node->setData(0, kWcCodeRole, WcQ(FUser[i].StockCode));
        node->setData(0, kWcKindRole, 2);
        node->setData(0, kWcIndexRole, static_cast<int>(i));
    }
    listed->setExpanded(true);
    user->setExpanded(true);
    auto* followed = new QTreeWidgetItem(tree, QStringList{"关注权证"});
    for (const std::string& sector : FollowedSectors ? FollowedSectors() : std::vector<std::string>()) {
        bool any = false;
        for (const auto& [code, name] : WcSectorMembers(Context(), sector))
            any = any || IsWarrant(code);
        if (!any)
            continue;
        auto* node = new QTreeWidgetItem(followed, QStringList{WcQ(sector)});
        node->setData(0, kWcKindRole, 4);
        // The node has no children until LoadSector runs, so the expand mark has to be forced;
        // without it the user would have nothing to expand.
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    followed->setExpanded(false);
}

void TfrmWarrantsCalcu::LoadSector(QTreeWidgetItem* AItem) {
    FThread.check();
    // Only followed sectors load, and only while they have no children, so expanding and clicking
    // the same node does not list its warrants twice.
    if (!AItem || AItem->data(0, kWcKindRole).toInt() != 4 || AItem->childCount() > 0)
        return;
    ++FSectorLoads;
    for (const auto& [code, name] : WcSectorMembers(Context(), WcS(AItem->text(0))))
        if (IsWarrant(code)) {
            auto* node = new QTreeWidgetItem(AItem, QStringList{WcQ(name)});
            node->setData(0, kWcCodeRole, WcQ(code));
            node->setData(0, kWcKindRole, 3);
        }
    // Drops the forced mark: from here on it shows only if the node really has children.
    AItem->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// The chosen node's warrant: its kind and code into edtTmpCode, the user
// warrant's terms from the list; the tree's change then has the layout's
// script load the rest.
void TfrmWarrantsCalcu::ShowNode(QTreeWidgetItem* AItem) {
    FThread.check();
    const int kind = AItem ? AItem->data(0, kWcKindRole).toInt() : 0;
    // Set before the early return, so choosing a root or a sector turns both buttons off as well.
    FEdit->setEnabled(kind == 2);
    FDel->setEnabled(kind == 2);
    if (kind < 1 || kind > 3)
        return;
    const std::string code = WcS(AItem->data(0, kWcCodeRole).toString());
    SetTmpCode(kind, code);
    // Clearing has to come before the values are filled in, or it would wipe them again.
    ClearParam();
    if (kind == 2) {
        const int index = AItem->data(0, kWcIndexRole).toInt();
        // An index outside FUser ends here, with the parameters cleared and no change raised.
        if (index < 0 || index >= static_cast<int>(FUser.size()))
            return;
        ShowUserWarrant(FUser[static_cast<std::size_t>(index)]);
    } else {
        SetTextOf("edtCode", code);
        SetTextOf("lbWarrantName", WcS(AItem->text(0)));
    }
    // Raised last, when the kind, the code and the known values are all in place for the script.
    ChangeControl("twSection");
}

void TfrmWarrantsCalcu::ShowUserWarrant(const TUserWarrant& W) {
    SetTextOf("edtCode", W.StockCode);
    SetTextOf("lbStockName", W.StockName);
    SetTextOf("lbWarrantName", W.Name);
    SetTextOf("edtWarrantPrice", WcNumber(W.WarrantPrice, 3));
    SetTextOf("edtXQJG", WcNumber(W.ExercisePrice, 3));
    SetTextOf("edtXQBL", WcNumber(W.ExerciseRatio, 6));
    if (QDateEdit* maturity = dtpDQRQ())
        maturity->setDate(WcDate(W.Maturity));
    const std::pair<const char*, int> combos[] = {
        {"cmbXQLX", W.ExerciseClass}, {"cmbXQFS", W.ExerciseType}, {"cmbQZLX", W.WarrantStyle}};
    // Keeps a stored index within the items the layout really has: with 3 items, 5 becomes 2 and
    // -1 becomes 0. An empty combo gives 0, which has no effect there.
    for (const auto& [name, index] : combos)
        if (QComboBox* c = Combo(name))
            c->setCurrentIndex(std::clamp(index, 0, std::max(0, c->count() - 1)));
    SetTextOf("edtZGB", "0.0000");
    SetTextOf("edtQZFE", WcNumber(W.WarrantShares, 4));
    SetTextOf("edtHSJG", WcNumber(W.PutPrice, 3));
}

// Accepts a code for calculation only if it is a warrant. Until both checks have passed, the
// parameters, the names and edtTmpCode stay as they were.
void TfrmWarrantsCalcu::CheckCode(const std::string& AText) {
    FThread.check();
    QLineEdit* edit = Edit("edtCode");
    if (!edit)
        return;
    const std::string code = WcCode(Context(), AText);
    if (code.empty()) {
        Error("无效证券代码: [" + code + "]");
        edit->selectAll();
        edit->setFocus();
        return;
    }
    if (!IsWarrant(code)) {
        Error("无效证券代码: [" + code + "] , 只能输入权证产品");
        return;
    }
    ClearParam();
    edit->setText(WcQ(code));
    SetTextOf("lbStockName", GetSecurityStockName(Context(), code));
    // Its change has the script load the defaults, the same code again too.
    SetTmpCode(1, code);
    ChangeControl("edtTmpCode");
}

void TfrmWarrantsCalcu::Calculate() { ClickControl("btnOK"); }

// The EditWarrant hook takes the dialog's place when set. No value means cancelled, and the
// callers then change nothing.
std::optional<TUserWarrant> TfrmWarrantsCalcu::AskWarrant(const TUserWarrant& AWarrant) {
    if (EditWarrant)
        return EditWarrant(AWarrant);
    auto* editor = new TfrmOPCEdit(this, Context());
    editor->SetWarrant(AWarrant);
    std::optional<TUserWarrant> edited;
    // The controls are read in the accept step; the dialog pointer is not used after this call.
    core::ui::ExecAccepted(editor, [&] { edited = editor->Warrant(); });
    return edited;
}

void TfrmWarrantsCalcu::AddWarrant() {
    FThread.check();
    TUserWarrant w;
    const QDate today = ServerTodayDate();
    w.ListingStart = WcS(today.toString("yyyyMMdd"));
    // A new warrant starts today and can be exercised on one day only, a year later, until the
    // user changes it. From 29 February this gives 28 February.
    w.ExerciseStart = w.ExerciseEnd = w.Maturity = WcS(today.addYears(1).toString("yyyyMMdd"));
    std::optional<TUserWarrant> edited = AskWarrant(w);
    if (!edited)
        return;
    std::array<int, 4> now{};
    if (Now) {
        now = Now();
    } else {
        const QTime t = QTime::currentTime();
        now = {t.hour(), t.minute(), t.second(), t.msec()};
    }
    // The code is made from the time of day after the editor closes: hour, minute, second and
    // millisecond, from the Now hook or the local clock.
    edited->Code = UserWarrantCode(now[0], now[1], now[2], now[3]);
    FUser.push_back(*edited);
    SaveUserWarrants();
    BuildTree();
    if (QTreeWidget* tree = twSection()) {
        QTreeWidgetItem* user = tree->topLevelItem(1);
        // The new warrant was added at the end of FUser, so it is the last child of the second
        // root. Making it current has ShowNode fill the calculator.
        tree->setCurrentItem(user->child(user->childCount() - 1));
    }
}

void TfrmWarrantsCalcu::EditCurrent() {
    FThread.check();
    QTreeWidget* tree = twSection();
    QTreeWidgetItem* item = tree ? tree->currentItem() : nullptr;
    if (!item || item->childCount() > 0 || item->data(0, kWcKindRole).toInt() != 2)
        return;
    const int index = item->data(0, kWcIndexRole).toInt();
    if (index < 0 || index >= static_cast<int>(FUser.size()))
        return;
    TUserWarrant& w = FUser[static_cast<std::size_t>(index)];
    std::optional<TUserWarrant> edited = AskWarrant(w);
    if (!edited)
        return;
    const TUserWarrant before = w;
    w = *edited;
    // The editor has no controls for the code, the capital stock or the stock price, so these are
    // carried over from the entry as it was.
    w.Code = before.Code;
    w.CapitalStock = before.CapitalStock;
    w.StockPrice = before.StockPrice;
    SaveUserWarrants();
    item->setText(0, WcQ(w.Name));
    item->setData(0, kWcCodeRole, WcQ(w.StockCode));
    // The node stays current, so the tree raises no signal of its own; this call refreshes the
    // calculator. The index still holds, and the tree need not be rebuilt.
    ShowNode(item);
}

void TfrmWarrantsCalcu::DeleteCurrent() {
    FThread.check();
    QTreeWidget* tree = twSection();
    QTreeWidgetItem* item = tree ? tree->currentItem() : nullptr;
    if (!item || item->childCount() > 0 || item->data(0, kWcKindRole).toInt() != 2)
        return;
    const int index = item->data(0, kWcIndexRole).toInt();
    if (index < 0 || index >= static_cast<int>(FUser.size()))
        return;
    // Later entries move down by one, so after deleting index 1 of 3 the old index 2 is 1. The
    // nodes' indexes are right again only once BuildTree has run.
    FUser.erase(FUser.begin() + index);
    SaveUserWarrants();
    // Clears the tree and with it the node that item points to, so item must not be used from here
    // on.
    BuildTree();
    tree->expandAll();
    // The second node of the tree: the first listed warrant, or the user
    // warrants' root when none is listed.
    QTreeWidgetItem* first = tree->topLevelItem(0);
    tree->setCurrentItem(first->childCount() > 0 ? first->child(0) : tree->topLevelItem(1));
}

}  // namespace reportcentre::ui
