/*
 * Edits a condition for company announcements in two dialogs, one for a named subscription by
 * sectors, the other for a search by dates, title words and single securities. Both fill their
 * trees from the cache's sectors and from the column tree, and fill them again whenever the
 * security type changes. The condition is written only in done(), and only on Accepted, so a
 * cancelled dialog leaves it as it was. Sector names and security codes are kept there as
 * comma-separated text, which is split again when a dialog opens.
 */
#include "news/ui/ufrmCompanyInfoOrder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

#include "core/context/ZrContextFunctions.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ISession.h"
#include "core/format/ZrFormat.h"
#include "core/sector/uZrToolsSector.h"
#include "core/ui/ZrQtBoundary.h"
#include "news/uZrInfoReader.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "news/ui/ufrmNewsInfoOrder.h"
#include "platform/text/Text.h"

namespace news::ui {

namespace {

// Tree items carry a sector's address under kSectorRole and list items a security's code under
// kCodeRole, so the visible text need not be parsed to find the object again.
constexpr int kSectorRole = Qt::UserRole;
constexpr int kCodeRole = Qt::UserRole + 1;
// Used both for the label and for the call that fills the subject tree, so the number shown and
// the one passed stay the same.
constexpr int kMaxCompanySubjects = 10;
// These texts are keys as well as captions: the chosen one is passed to SystemSectorNameOf and to
// SubColumnNamed. Rewording one here alone would break both lookups.
constexpr const char* kStockTypes[] = {"股票", "港股", "基金", "债券"};

QString CoQ(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

// The sector tree goes into a tree view's items, each keeping its sector.
class TCompanySectorTarget : public core::TZrSectorTreeTarget {
public:
    explicit TCompanySectorTarget(QTreeWidget* ATree) : FTree(ATree) {}
    void Clear() override { FTree->clear(); }
    // A null parent makes a top-level item. The tree owns the items; the returned node is the item
    // itself, which FillCompanySectorTree casts back.
    Node AddChild(Node AParent, const std::string& ACaption) override {
        auto* item = AParent ? new QTreeWidgetItem(static_cast<QTreeWidgetItem*>(AParent)) : new QTreeWidgetItem(FTree);
        item->setText(0, CoQ(ACaption));
        return item;
    }

private:
    QTreeWidget* FTree;
};

// Fills the tree with the type's sectors; with ACheckable, the sectors one
// may choose carry a check box (a read-only sector above level 3 does not).
void FillCompanySectorTree(IZrCache* ACache, const std::string& AType, QTreeWidget* ATree, bool ACheckable,
                           std::vector<ZrPtr<IZrSector>>& AKeep) {
    // The items go before the sectors in AKeep, because they hold bare addresses of them, and
    // clearing the tree can still raise a change of the current item.
    ATree->clear();
    AKeep.clear();
    const char* system = SystemSectorNameOf(AType);
    // A missing cache, a type without a system sector and an unknown sector all end the same way,
    // with an empty tree and no message.
    const ZrPtr<IZrSector> root = ACache && system ? ACache->GetSector(system) : nullptr;
    if (!root)
        return;
    TCompanySectorTarget target(ATree);
    TZrSectorTools::FillSystemSectorTree(root.get(), target, [&](core::TZrSectorTreeTarget::Node ANode, IZrSector* AS) {
        auto* item = static_cast<QTreeWidgetItem*>(ANode);
        // The number stored in the item keeps nothing alive, so AKeep holds the sector and must
        // last as long as the tree's items.
        AKeep.emplace_back(AS);
        item->setData(0, kSectorRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(AS)));
        if (ACheckable && !(AS->GetIsReadOnly() && AS->GetLevel() < 3)) {
            // With automatic tristate off, a tick on a parent sector leaves its children alone;
            // each box stands for its own sector only.
            item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate);
            item->setCheckState(0, Qt::Unchecked);
        }
    });
    ATree->expandToDepth(0);
}

IZrSector* SectorOfItem(const QTreeWidgetItem* AItem) {
    // An item without a stored sector reads as 0 and so gives null, the same as no item at all.
    return AItem ? reinterpret_cast<IZrSector*>(AItem->data(0, kSectorRole).value<quintptr>()) : nullptr;
}

void FillStockTypes(QComboBox* ABox) {
    // Keeps the box from reporting each step of the refill; the constructors call
    // cbxStockTypeChange themselves once the box is ready.
    const QSignalBlocker quiet(ABox);
    ABox->clear();
    for (const char* t : kStockTypes)
        ABox->addItem(t);
    ABox->setCurrentIndex(0);
}

// TDateTime counts days from 1899-12-30, with the time of day as the fraction. 45292.75 is floored
// to 45292, which gives 2024-01-01.
QDate CompanyQDate(TDateTime ADate) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(ADate))); }

// "600000[浦发银行]" for a security.
std::string MemberText(IZrSecurity& ASecurity) {
    return ASecurity.GetStockCode() + "[" + ASecurity.GetStockName() + "]";
}

}  // namespace

// Looks at direct children only and returns the first match; a null root or an unknown name gives
// null. The exact comparison beside the ASCII one matches names such as "股票" byte for byte.
TZrInfoColumnItem* SubColumnNamed(TZrInfoColumnItem* ARoot, const std::string& AName) {
    for (std::int32_t i = 0; ARoot && i < ARoot->SubColumnCount(); ++i)
        if (platform::text::asciiEqualNoCase(ARoot->SubColumn(i)->ColumnName, AName) ||
            ARoot->SubColumn(i)->ColumnName == AName)
            return ARoot->SubColumn(i);
    return nullptr;
}

TfrmCompanyInfoOrder::TfrmCompanyInfoOrder(QWidget* AOwner, IZrCache* ACache, TZrFinaInfoCondition& ACondition,
                                           TZrInfoColumnItem* ARootColumn)
    : QDialog(AOwner), FCache(ACache), FCondition(ACondition), FRootColumn(ARootColumn) {
    setWindowTitle("Zelm.NET:信息订阅");
    setObjectName("TfrmCompanyInfoOrder");
    if (AOwner)
        setWindowIcon(AOwner->window()->windowIcon());
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtOrderName = new QLineEdit(CoQ(ACondition.FName), this);
    form->addRow("公司公告::", edtOrderName);
    cbxStockType = new QComboBox(this);
    form->addRow("证券类型：", cbxStockType);
    v->addLayout(form);
    auto* trees = new QGridLayout;
    trees->addWidget(new QLabel("公告类型(最多选" + QString::number(kMaxCompanySubjects) + "项)", this), 0, 0);
    RzCheckTreeSubject = new QTreeWidget(this);
    trees->addWidget(RzCheckTreeSubject, 1, 0);
    trees->addWidget(new QLabel("并且", this), 1, 1);
    trees->addWidget(new QLabel("待选板块", this), 0, 2);
    cktSector = new QTreeWidget(this);
    cktSector->setHeaderHidden(true);
    trees->addWidget(cktSector, 1, 2);
    auto* manage = new QPushButton("板块管理", this);
    trees->addWidget(manage, 2, 2);
    v->addLayout(trees, 1);
    v->addWidget(OrderOkCancel(this));
    FillStockTypes(cbxStockType);
    connect(cbxStockType, &QComboBox::currentIndexChanged, this,
            [this] { core::Guarded(this, [this] { cbxStockTypeChange(); }); });
    connect(manage, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnSectorManageClick(); }); });
    // The first fill, for the first type in the box. It stands last because it uses both trees,
    // which must exist by then.
    cbxStockTypeChange();
}

void TfrmCompanyInfoOrder::FillSectors() {
    FillCompanySectorTree(FCache.get(), FStockType, cktSector, true, FSectors);
    // Sectors are matched by caption, the form in which done() stores them. The boxes are set from
    // the condition, not from what was ticked before the refill, and a name that is absent from
    // this type's tree matches nothing.
    const std::vector<std::string> names = platform::text::splitDelimited(FCondition.FSectorNames, ',');
    WalkOrderTree(cktSector, [&](QTreeWidgetItem* AItem) {
        if ((AItem->flags() & Qt::ItemIsUserCheckable) &&
            std::find(names.begin(), names.end(), AItem->text(0).toStdString()) != names.end())
            AItem->setCheckState(0, Qt::Checked);
    });
}

void TfrmCompanyInfoOrder::cbxStockTypeChange() {
    FThread.check();
    // Must be set first: FillSectors and the column lookup below both work from it.
    FStockType = cbxStockType->currentText().toStdString();
    FillSectors();
    FillSubjectTree(RzCheckTreeSubject, SubColumnNamed(FRootColumn, FStockType), kMaxCompanySubjects);
    // Filling makes new items, so the subjects kept in the condition are ticked only afterwards.
    CheckSubjectIDs(RzCheckTreeSubject, FCondition.FSubjectIDs);
}

void TfrmCompanyInfoOrder::btnSectorManageClick() {
    FThread.check();
    DoCommandByID(201);
    // The command may have changed the sectors, so the tree is built again once it returns.
    FillSectors();
}

// Qt ends the dialog here for either result. Returning without calling QDialog::done keeps it
// open, and as the name is tested before the first assignment, a refusal leaves the condition
// untouched.
void TfrmCompanyInfoOrder::done(int AResult) {
    FThread.check();
    if (AResult == QDialog::Accepted) {
        // Trimming serves the test only: a name of blanks is refused, while blanks around a real
        // name are stored with it.
        if (platform::text::trim(edtOrderName->text().toStdString()).empty()) {
            FinaMessage(this, "请输入订阅的名称", "Zelm.NET", TZrBoxKind::Error);
            return;
        }
        FCondition.FName = edtOrderName->text().toStdString();
        FCondition.FSubjectIDs = CheckedSubjectIDs(RzCheckTreeSubject);
        // Ticked captions are joined without a leading comma, so "A" and "B" give "A,B" and no
        // tick gives an empty string.
        std::string sectors;
        WalkOrderTree(cktSector, [&](QTreeWidgetItem* AItem) {
            if ((AItem->flags() & Qt::ItemIsUserCheckable) && AItem->checkState(0) == Qt::Checked)
                sectors += (sectors.empty() ? "" : ",") + AItem->text(0).toStdString();
        });
        FCondition.FSectorNames = sectors;
        // The search dialog below takes a time of 0 as not set and shows its default dates
        // instead.
        FCondition.FStartTime = 0;
        FCondition.FEndTime = 0;
        FCondition.FID = -101;
    }
    QDialog::done(AResult);
}

TfrmCompanyAdvanceSearch::TfrmCompanyAdvanceSearch(QWidget* AOwner, IZrCache* ACache, TZrFinaInfoCondition& ACondition,
                                                   TZrInfoColumnItem* ARootColumn)
    : QDialog(AOwner), FCache(ACache), FCondition(ACondition), FRootColumn(ARootColumn) {
    setWindowTitle("高级检索");
    setObjectName("TfrmCompanyAdvanceSearch");
    if (AOwner)
        setWindowIcon(AOwner->window()->windowIcon());
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Read once, so that both default dates count from the same day even if midnight passes in
    // between: one year back to today.
    const QDate today = QDate::currentDate();
    RzDateTimeEditStart =
        new QDateEdit(ACondition.FStartTime > 0 ? CompanyQDate(ACondition.FStartTime) : today.addYears(-1), this);
    RzDateTimeEditEnd = new QDateEdit(ACondition.FEndTime > 0 ? CompanyQDate(ACondition.FEndTime) : today, this);
    for (QDateEdit* d : {RzDateTimeEditStart, RzDateTimeEditEnd}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
    }
    auto* dates = new QHBoxLayout;
    dates->addWidget(RzDateTimeEditStart);
    dates->addWidget(new QLabel("至", this));
    dates->addWidget(RzDateTimeEditEnd);
    form->addRow("时　　间：", dates);
    RzEditKeyWord = new QLineEdit(CoQ(ACondition.FKeyword), this);
    form->addRow("标题包含：", RzEditKeyWord);
    cbxStockType = new QComboBox(this);
    form->addRow("证券类型：", cbxStockType);
    v->addLayout(form);

    auto* range = new QGroupBox("证券范围", this);
    auto* g = new QGridLayout(range);
    g->addWidget(new QLabel("待选板块", range), 0, 0);
    g->addWidget(new QLabel("待选成分", range), 0, 1);
    g->addWidget(new QLabel("已选成分", range), 0, 3);
    treeSectors = new QTreeWidget(range);
    treeSectors->setHeaderHidden(true);
    lbxSectorMembers = new QListWidget(range);
    lbxSectorMembers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbxSelectedSectorMembers = new QListWidget(range);
    lbxSelectedSectorMembers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->addWidget(treeSectors, 1, 0);
    g->addWidget(lbxSectorMembers, 1, 1);
    auto* buttons = new QVBoxLayout;
    const auto button = [&](const char* ACaption, void (TfrmCompanyAdvanceSearch::*AAction)()) {
        auto* b = new QPushButton(ACaption, range);
        // The click comes after this constructor has ended, so AAction is captured by value. The
        // inner lambda may use references because it runs within the call.
        connect(b, &QPushButton::clicked, this, [this, AAction] { core::Guarded(this, [&] { (this->*AAction)(); }); });
        buttons->addWidget(b);
    };
    button(">", &TfrmCompanyAdvanceSearch::actAddSecurityExecute);
    button(">>", &TfrmCompanyAdvanceSearch::actAddALLExecute);
    button("<", &TfrmCompanyAdvanceSearch::actDelSecurityExecute);
    button("<<", &TfrmCompanyAdvanceSearch::actDelALLExecute);
    g->addLayout(buttons, 1, 2);
    g->addWidget(lbxSelectedSectorMembers, 1, 3);
    auto* code = new QFormLayout;
    edtSecurityID = new QLineEdit(range);
    code->addRow("输入代码", edtSecurityID);
    g->addLayout(code, 2, 0, 1, 4);
    v->addWidget(range, 1);
    auto* subjects = new QGroupBox("公告类型", this);
    auto* sv = new QVBoxLayout(subjects);
    RzCheckTreeSubject = new QTreeWidget(subjects);
    sv->addWidget(RzCheckTreeSubject);
    v->addWidget(subjects, 1);
    v->addWidget(new QLabel("注： 各项为空时（不填），则系统默认为全部", this));
    v->addWidget(OrderOkCancel(this));

    connect(treeSectors, &QTreeWidget::currentItemChanged, this,
            [this] { core::Guarded(this, [this] { treeSectorsChange(); }); });
    connect(lbxSectorMembers, &QListWidget::itemDoubleClicked, this,
            [this] { core::Guarded(this, [this] { actAddSecurityExecute(); }); });
    connect(lbxSelectedSectorMembers, &QListWidget::itemDoubleClicked, this,
            [this] { core::Guarded(this, [this] { actDelSecurityExecute(); }); });
    FillStockTypes(cbxStockType);
    connect(cbxStockType, &QComboBox::currentIndexChanged, this,
            [this] { core::Guarded(this, [this] { cbxStockTypeChange(); }); });
    // Fills the trees for the first type. The chosen list is restored separately afterwards, and a
    // code the cache does not find is left out of it.
    cbxStockTypeChange();
    // The chosen securities of the condition, by the codes it keeps.
    for (const std::string& c : platform::text::splitDelimited(ACondition.FCodes, ','))
        if (const ZrPtr<IZrSecurity> sec = FCache && !c.empty() ? FCache->GetSecurity(c) : nullptr)
            Choose(MemberText(*sec), sec->GetZelmCode(), true);
}

void TfrmCompanyAdvanceSearch::cbxStockTypeChange() {
    FThread.check();
    FStockType = cbxStockType->currentText().toStdString();
    // The members belong to a sector of the former type. The chosen list is not cleared, so one
    // search can gather securities of several types.
    lbxSectorMembers->clear();
    // No check boxes here: this tree only selects whose members are listed, and the choice itself
    // is made security by security.
    FillCompanySectorTree(FCache.get(), FStockType, treeSectors, false, FSectors);
    FillSubjectTree(RzCheckTreeSubject, SubColumnNamed(FRootColumn, FStockType), 0);
    CheckSubjectIDs(RzCheckTreeSubject, FCondition.FSubjectIDs);
}

void TfrmCompanyAdvanceSearch::treeSectorsChange() {
    FThread.check();
    // This also runs when the tree is cleared and no item is current; the null test then returns
    // before the member list is touched.
    IZrSector* sector = SectorOfItem(treeSectors->currentItem());
    if (!sector)
        return;
    lbxSectorMembers->clear();
    for (const std::string& code : sector->GetElementAll())
        if (const ZrPtr<IZrSecurity> sec = FCache ? FCache->GetSecurity(code) : nullptr) {
            auto* item = new QListWidgetItem(CoQ(MemberText(*sec)), lbxSectorMembers);
            // The text is only for display; this code is what Choose compares and what done()
            // stores.
            item->setData(kCodeRole, CoQ(sec->GetZelmCode()));
        }
}

// Returns false only when the list is full, which the adding loops take as the signal to stop, so
// the message appears once and not for each remaining member. The duplicate test comes before the
// limit, so a security already chosen is no error even in a full list.
bool TfrmCompanyAdvanceSearch::Choose(const std::string& AText, const std::string& ACode, bool ACheckDuplicate) {
    if (ACheckDuplicate)
        for (int i = 0; i < lbxSelectedSectorMembers->count(); ++i)
            if (lbxSelectedSectorMembers->item(i)->data(kCodeRole).toString().toStdString() == ACode)
                return true;
    if (lbxSelectedSectorMembers->count() >= kMaxChosenSecurities) {
        FinaMessage(this, "最多为" + std::to_string(kMaxChosenSecurities) + "个，已达到最大。", "Zelm.NET",
                    TZrBoxKind::Error);
        return false;
    }
    auto* item = new QListWidgetItem(CoQ(AText), lbxSelectedSectorMembers);
    item->setData(kCodeRole, CoQ(ACode));
    return true;
}

void TfrmCompanyAdvanceSearch::actAddSecurityExecute() {
    for (int i = 0; i < lbxSectorMembers->count(); ++i) {
        QListWidgetItem* m = lbxSectorMembers->item(i);
        // Members added before the list became full stay chosen.
        if (m->isSelected() && !Choose(m->text().toStdString(), m->data(kCodeRole).toString().toStdString(), true))
            return;
    }
}

void TfrmCompanyAdvanceSearch::actAddALLExecute() {
    for (int i = 0; i < lbxSectorMembers->count(); ++i) {
        QListWidgetItem* m = lbxSectorMembers->item(i);
        if (!Choose(m->text().toStdString(), m->data(kCodeRole).toString().toStdString(), false))
            return;
    }
}

void TfrmCompanyAdvanceSearch::actDelSecurityExecute() {
    // Runs backwards because takeItem moves the later rows up: going forwards, removing row 2
    // would put row 3 in its place and the loop would skip it. takeItem also gives up ownership,
    // hence the delete.
    for (int i = lbxSelectedSectorMembers->count() - 1; i >= 0; --i)
        if (lbxSelectedSectorMembers->item(i)->isSelected())
            delete lbxSelectedSectorMembers->takeItem(i);
}

void TfrmCompanyAdvanceSearch::actDelALLExecute() { lbxSelectedSectorMembers->clear(); }

void TfrmCompanyAdvanceSearch::changeEvent(QEvent* AEvent) {
    // ActivationChange arrives on gaining as well as on losing activation, and isActiveWindow
    // below tells the two apart.
    QDialog::changeEvent(AEvent);
    // The master page takes the keys again once the dialog is left.
    if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow())
        core::Guarded(this, [] { SetMasterPageCaptureKeys(true); });
}

// Nothing is refused here, unlike in the subscription dialog: an empty keyword, subject or code
// list is stored as it is, and the note in the dialog tells the user that empty means all.
void TfrmCompanyAdvanceSearch::done(int AResult) {
    FThread.check();
    if (AResult == QDialog::Accepted) {
        FCondition.FKeyword = RzEditKeyWord->text().toStdString();
        FCondition.FSubjectIDs = CheckedSubjectIDs(RzCheckTreeSubject);
        // Each chosen entry's own code: two securities of one name stay apart.
        std::string codes;
        for (int i = 0; i < lbxSelectedSectorMembers->count(); ++i) {
            const std::string code = lbxSelectedSectorMembers->item(i)->data(kCodeRole).toString().toStdString();
            // An entry without a code is skipped, as it would leave an empty element between two
            // commas.
            if (!code.empty())
                codes += (codes.empty() ? "" : ",") + code;
        }
        FCondition.FCodes = codes;
        // Both dates are written even if the user left the defaults, since a date edit always
        // holds a date.
        FCondition.FStartTime = OrderDateOf(RzDateTimeEditStart->date());
        FCondition.FEndTime = OrderDateOf(RzDateTimeEditEnd->date());
    }
    QDialog::done(AResult);
}

}  // namespace news::ui
