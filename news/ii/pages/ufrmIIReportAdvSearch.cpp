/*
 * Builds the dialog, fills its lists and checks what may be confirmed. A row of kIIAdvKinds drives
 * each security kind: ApplyKind takes the topic type for the check tree and the categories for the
 * sector tree from it, ProcessCode the accepted security types. Picking a sector fills the member
 * list; members and typed codes alike end as text lines in lstSelected through AddSelected, which
 * keeps the limit. OK closes the dialog once a type is checked, after which the caller reads the
 * widgets directly and IIAdvSearchCodes turns the chosen lines back into codes.
 */
#include "news/ii/pages/ufrmIIReportAdvSearch.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "core/contracts/ICache.h"
#include "core/contracts/ISession.h"
#include "core/sector/uZrToolsSector.h"
#include "core/ui/ZrQtBoundary.h"
#include "news/ii/uZrIITopic.h"
#include "news/ii/uZrIIType.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "platform/text/Text.h"

namespace news::ii {

namespace {

// Passes the length along instead of relying on a terminating zero, so the whole UTF-8 string is
// converted.
QString IIAdvText(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

// The news sheet reads the checked topics back with plain Qt::UserRole, so this value must not
// move without changing TfrmIISheet::ApplyAdvSearch as well.
constexpr int kAdvTopicRole = Qt::UserRole;
constexpr int kAdvSectorRole = Qt::UserRole + 1;

// What one security kind means to the dialog: the topic type looked up in the topic tree, the
// categories whose sectors are offered, and the security types a typed code may have.
struct TZrIIAdvKind {
    const char* FTopicType;
    TZrBaseSectorCategorySet FSectors;
    const char* FAccepted;  // security types, one letter each
};

// A category becomes one bit of the set, so sets are joined with |. A category of value 3, for
// example, gives 8.
constexpr TZrBaseSectorCategorySet AdvCategory(TZrBaseSectorCategory ACategory) {
    return TZrBaseSectorCategorySet(1) << ACategory;
}

// The rows are indexed by cbbType's position, so they must stay in the order of its entries:
// stocks, funds, bonds. The masks in TfrmIISheet::btnRptSearchClick follow the same order.
const TZrIIAdvKind kIIAdvKinds[3] = {
    {"reports", AdvCategory(bscEquity) | AdvCategory(bscUserDefined), "ABT"},
    {"reportf", AdvCategory(bscFund) | AdvCategory(bscFundNetValue) | AdvCategory(bscUserDefined), "J"},
    {"reportb", AdvCategory(bscBond), "QZ"},
};

// The sector tree in the dialog's tree view.
class TZrIIAdvSectorTarget : public core::TZrSectorTreeTarget {
public:
    explicit TZrIIAdvSectorTarget(QTreeWidget* ATree) : FTree(ATree) {}
    void Clear() override { FTree->clear(); }
    // The target's node is the tree item itself, passed as an untyped pointer; a null parent makes
    // a top-level item. ApplyKind's callback casts the node back to QTreeWidgetItem, so nothing
    // else may be returned here.
    Node AddChild(Node AParent, const std::string& ACaption) override {
        auto* item = AParent ? new QTreeWidgetItem(static_cast<QTreeWidgetItem*>(AParent)) : new QTreeWidgetItem(FTree);
        item->setText(0, IIAdvText(ACaption));
        return item;
    }

private:
    QTreeWidget* FTree;
};

class TZrIIAdvMemberTarget : public core::TZrSectorListTarget {
public:
    explicit TZrIIAdvMemberTarget(QListWidget* AList) : FList(AList) {}
    // Keeps the caption and drops the security: the later steps work on the text alone, from which
    // IIAdvSearchCodes cuts the code.
    void AddItem(const std::string& ACaption, IZrSecurity*) override { FList->addItem(IIAdvText(ACaption)); }

private:
    QListWidget* FList;
};

}  // namespace

// Counts whole days from 1899-12-30, so 1900-01-01 gives 2 and 2000-01-01 gives 36526. The result
// has no time of day.
TDateTime IIDateTimeOf(const QDate& ADate) { return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(ADate)); }

// The cast cuts the time of day off: 36526.75 still gives 2000-01-01.
QDate IIQDateOf(TDateTime AValue) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(AValue)); }

// Takes what stands before the first '['. A line without a bracket counts as a code in full, and a
// line that starts with one is skipped: "A1[x]", "[y]" and "B2" leave A1 and B2.
std::string IIAdvSearchCodes(const std::vector<std::string>& ALines) {
    std::string out;
    for (const std::string& line : ALines) {
        const std::string code = line.substr(0, line.find('['));
        if (!code.empty())
            out = AppendCommaText(out, code);
    }
    return out;
}

// Cache and topic tree are borrowed and must outlive the dialog; either may be null, which leaves
// the lists that depend on it empty.
TfrmIIReportAdvSearch::TfrmIIReportAdvSearch(QWidget* AParent, IZrCache* ACache, const TZrIITopicManager* ATree)
    : QDialog(AParent), FCache(ACache), FTree(ATree) {
    setObjectName("frmIIReportAdvSearch");
    setWindowTitle("高级检索");
    auto* layout = new QVBoxLayout(this);
    auto* kind = new QHBoxLayout;
    kind->addWidget(new QLabel("证券类型：    ", this));
    cbbType = new QComboBox(this);
    // Filling the empty combo box already selects entry 0, but the signal for it is connected
    // further down. That is why the constructor ends with its own ApplyKind(0).
    cbbType->addItems({"股票", "基金", "债券"});
    kind->addWidget(cbbType);
    kind->addStretch(1);
    layout->addLayout(kind);
    auto* time = new QHBoxLayout;
    time->addWidget(new QLabel("时    间：", this));
    dtpBegin = new QDateEdit(QDate::currentDate().addYears(-1), this);
    dtpBegin->setDisplayFormat("yyyy-MM-dd");
    time->addWidget(dtpBegin);
    time->addWidget(new QLabel("至", this));
    dtpEnd = new QDateEdit(QDate::currentDate(), this);
    dtpEnd->setDisplayFormat("yyyy-MM-dd");
    time->addWidget(dtpEnd);
    time->addWidget(new QLabel("标题包含：", this));
    edtKeyword = new QLineEdit(this);
    edtKeyword->setObjectName("edtKeyword");
    time->addWidget(edtKeyword, 1);
    layout->addLayout(time);

    auto* types = new QGroupBox("公告类型", this);
    auto* lt = new QVBoxLayout(types);
    tvTopic = new QTreeWidget(types);
    tvTopic->setObjectName("tvTopic");
    tvTopic->setHeaderHidden(true);
    lt->addWidget(tvTopic);
    auto* range = new QGroupBox("证券范围", this);
    auto* lr = new QHBoxLayout(range);
    auto* sectors = new QVBoxLayout;
    sectors->addWidget(new QLabel("待选板块", range));
    tvSector = new QTreeWidget(range);
    tvSector->setHeaderHidden(true);
    sectors->addWidget(tvSector, 1);
    lr->addLayout(sectors);
    auto* members = new QVBoxLayout;
    members->addWidget(new QLabel("待选成分", range));
    lstMember = new QListWidget(range);
    members->addWidget(lstMember, 1);
    lr->addLayout(members);
    auto* moves = new QVBoxLayout;
    // Used while the constructor runs, so it may capture the local layout by reference. The
    // connected slot outlives the constructor and therefore holds its own copy of ARun.
    const auto move = [&](const char* AText, const std::function<void()>& ARun) {
        auto* b = new QPushButton(AText, range);
        connect(b, &QPushButton::clicked, this, [this, ARun] { core::Guarded(this, ARun); });
        moves->addWidget(b);
    };
    move(">", [this] { btnAddClick(); });
    move(">>", [this] { btnAddAllClick(); });
    move("<", [this] { btnRemoveClick(); });
    move("<<", [this] { btnRemoveAllClick(); });
    lr->addLayout(moves);
    auto* chosen = new QVBoxLayout;
    chosen->addWidget(new QLabel("已选成分", range));
    lstSelected = new QListWidget(range);
    // Several chosen lines can be marked together; btnRemoveClick deletes all that are marked.
    lstSelected->setSelectionMode(QAbstractItemView::ExtendedSelection);
    chosen->addWidget(lstSelected, 1);
    auto* code = new QHBoxLayout;
    code->addWidget(new QLabel("输入代码", range));
    edtZelmCode = new QLineEdit(range);
    edtZelmCode->setObjectName("edtZelmCode");
    // Sends the edit's key presses through eventFilter, which hands code characters to OnCodeKey
    // instead of letting the edit insert them.
    edtZelmCode->installEventFilter(this);
    code->addWidget(edtZelmCode);
    chosen->addLayout(code);
    lr->addLayout(chosen);
    auto* body = new QHBoxLayout;
    body->addWidget(types, 1);
    body->addWidget(range, 3);
    layout->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* btn5 = new QPushButton("确定", this);
    auto* btn6 = new QPushButton("取消", this);
    buttons->addWidget(btn5);
    buttons->addWidget(btn6);
    layout->addLayout(buttons);
    connect(btn5, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnOKClick(); }); });
    connect(btn6, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbbType, &QComboBox::currentIndexChanged, this,
            [this](int i) { core::Guarded(this, [this, i] { ApplyKind(i); }); });
    connect(lstMember, &QListWidget::itemDoubleClicked, this,
            [this] { core::Guarded(this, [this] { btnAddClick(); }); });
    connect(lstSelected, &QListWidget::itemDoubleClicked, this,
            [this] { core::Guarded(this, [this] { btnRemoveClick(); }); });
    // Must come last, as it fills or empties widgets from every part of the constructor.
    ApplyKind(0);
}

TfrmIIReportAdvSearch::~TfrmIIReportAdvSearch() = default;

// Rebuilds everything that depends on the kind. An index outside 0 to 2, such as the -1 of a combo
// box without a selection, falls back to the stocks row.
void TfrmIIReportAdvSearch::ApplyKind(int AKind) {
    FThread.check();
    const TZrIIAdvKind& kind = kIIAdvKinds[AKind >= 0 && AKind < 3 ? AKind : 0];
    // Drops the connection made below by the previous call. Otherwise emptying and refilling the
    // tree could call ShowSector in between, and each change of kind would add one more connection
    // to the same signal.
    tvSector->disconnect(this);
    LoadAnnouncementTypes(kind.FTopicType);
    // The items go before the sectors they point to, so no item is left holding a pointer that
    // FSectors has let go.
    tvSector->clear();
    FSectors.clear();
    if (FCache) {
        TZrIIAdvSectorTarget target(tvSector);
        // The item stores a bare sector pointer, so a ZrPtr to the same sector is put into
        // FSectors beside it. Both are cleared together on the next change of kind.
        TZrSectorTools::FillSystemSectorTree(
            FCache, target, kind.FSectors, false, [this](core::TZrSectorTreeTarget::Node ANode, IZrSector* ASector) {
                FSectors.emplace_back(ASector);
                static_cast<QTreeWidgetItem*>(ANode)->setData(0, kAdvSectorRole,
                                                              QVariant::fromValue(static_cast<void*>(ASector)));
            });
    }
    // Connected after the fill, so building the tree loads no members. The item is null when the
    // tree loses its current item.
    connect(tvSector, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        core::Guarded(this, [this, item] {
            if (item)
                ShowSector(static_cast<IZrSector*>(item->data(0, kAdvSectorRole).value<void*>()));
        });
    });
    // Members and choices belong to the former kind's sectors and accepted types, so neither list
    // is carried over.
    lstMember->clear();
    lstSelected->clear();
}

// Shows the topics below the root of this type; the root itself gets no item. Without a topic tree
// or a matching root the check tree stays empty, and btnOKClick then finds nothing checked.
void TfrmIIReportAdvSearch::LoadAnnouncementTypes(const std::string& AType) {
    FThread.check();
    tvTopic->clear();
    const TZrIITopic* root = FTree ? FTree->FindTopicByType(AType) : nullptr;
    if (!root)
        return;
    // A std::function, because the lambda has to call itself for the children.
    const std::function<void(QTreeWidgetItem*, const TZrIITopic&)> add = [&](QTreeWidgetItem* AParent,
                                                                             const TZrIITopic& ATopic) {
        for (int i = 0; i < ATopic.Count(); ++i) {
            const TZrIITopic* child = ATopic.TopicAt(i);
            auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(tvTopic);
            item->setText(0, IIAdvText(child->Name));
            // The variant carries a void*, which cannot point to const; the topic is not changed
            // through it here.
            item->setData(0, kAdvTopicRole, QVariant::fromValue(static_cast<void*>(const_cast<TZrIITopic*>(child))));
            // With auto-tristate a parent's state follows from its children: all checked gives
            // checked, a mixture gives partially checked. ApplyAdvSearch relies on this to take a
            // whole subtree through its top item.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            item->setCheckState(0, Qt::Unchecked);
            add(item, *child);
        }
    };
    add(nullptr, *root);
    tvTopic->expandAll();
    // Checks the first type so that OK works without further picking. It has to follow the fill,
    // because checking a parent passes the state on to the children it has at that moment.
    if (QTreeWidgetItem* first = tvTopic->topLevelItem(0))
        first->setCheckState(0, Qt::Checked);
}

// Replaces the member list with the sector's members; a null sector or a missing cache leaves it
// empty.
void TfrmIIReportAdvSearch::ShowSector(IZrSector* ASector) {
    FThread.check();
    lstMember->clear();
    if (!ASector || !FCache)
        return;
    TZrIIAdvMemberTarget target(lstMember);
    TZrSectorTools::FillMembers(FCache, ASector, target);
    // Gives the ">" button a line to work on at once. In an empty list there is still no current
    // item, and btnAddClick then does nothing.
    lstMember->setCurrentRow(0);
}

// Compares the whole "code[name]" line, not the code alone.
bool TfrmIIReportAdvSearch::Chosen(const std::string& AText) const {
    return !lstSelected->findItems(IIAdvText(AText), Qt::MatchExactly).isEmpty();
}

// False means the limit is reached, which lets btnAddAllClick stop. Empty text adds nothing but
// counts as success. With 24 lines chosen the next one is added as the 25th; with 25 the user is
// told and the list stays as it is.
bool TfrmIIReportAdvSearch::AddSelected(const std::string& AText) {
    if (AText.empty())
        return true;
    if (lstSelected->count() >= IIAdvSearchMaxSecurities) {
        news::ui::FinaMessage(this, "最多为25个，已达到最大。", windowTitle().toStdString(),
                              news::ui::TZrBoxKind::Information);
        return false;
    }
    lstSelected->addItem(IIAdvText(AText));
    return true;
}

void TfrmIIReportAdvSearch::btnAddClick() {
    const QListWidgetItem* item = lstMember->currentItem();
    if (item && !Chosen(item->text().toStdString()))
        AddSelected(item->text().toStdString());
}

void TfrmIIReportAdvSearch::btnAddAllClick() {
    for (int i = 0; i < lstMember->count(); ++i) {
        const std::string text = lstMember->item(i)->text().toStdString();
        // Lines already chosen are passed over before the limit is asked. With 23 chosen and five
        // new members, two are added and the third brings the message and ends the loop.
        if (!Chosen(text) && !AddSelected(text))
            return;  // full: told once, the rest skipped
    }
}

// Deleting a list item also takes it out of its list. selectedItems returns a separate list of
// pointers, so the deletions do not disturb the loop.
void TfrmIIReportAdvSearch::btnRemoveClick() { qDeleteAll(lstSelected->selectedItems()); }

void TfrmIIReportAdvSearch::btnRemoveAllClick() { lstSelected->clear(); }

// Turns the code in the edit into a chosen line. The code is trimmed and upper-cased before the
// lookup, and the security must be of a type the current kind accepts: type "J" passes for funds
// and is refused for stocks.
void TfrmIIReportAdvSearch::ProcessCode() {
    FThread.check();
    const std::string code = platform::text::asciiUpper(platform::text::trim(edtZelmCode->text().toStdString()));
    const ZrPtr<IZrSecurity> security = FCache ? FCache->GetSecurity(code) : nullptr;
    const std::string accepted = kIIAdvKinds[std::max(0, cbbType->currentIndex()) % 3].FAccepted;
    const std::string type = security ? security->GetStockType() : std::string();
    // The size is tested before type[0] is read; an unknown security has an empty type, and a type
    // longer than one letter matches none of the kinds.
    if (!security || type.size() != 1 || accepted.find(type[0]) == std::string::npos) {
        news::ui::FinaMessage(this, "无效的证券代码:[" + code + "]。", windowTitle().toStdString(),
                              news::ui::TZrBoxKind::Error);
        edtZelmCode->clear();
        edtZelmCode->setFocus();
        return;
    }
    // Built in the "code[name]" form of the member lines, so IIAdvSearchCodes can cut the code out
    // again.
    AddSelected(code + "[" + security->GetStockName() + "]");
    edtZelmCode->clear();
}

void TfrmIIReportAdvSearch::btnOKClick() {
    FThread.check();
    bool any = false;
    // Partially checked counts too: one checked type deep in the tree is enough. The loop ends at
    // the first hit.
    for (QTreeWidgetItemIterator it(tvTopic); *it && !any; ++it)
        any = (*it)->checkState(0) != Qt::Unchecked;
    if (!any) {
        news::ui::FinaMessage(this, "请选择要查看的公告类型。", windowTitle().toStdString(),
                              news::ui::TZrBoxKind::Information);
        return;
    }
    accept();
}

// Takes the code edit's key presses before the edit sees them. A letter or digit goes to
// OnCodeKey, and when that has put a code into the edit, ProcessCode checks and adds it. Keys
// without text, such as the arrows, still reach the edit.
bool TfrmIIReportAdvSearch::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == edtZelmCode && AEvent->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        const int k = key->key();
        // Qt uses the same key code for a small and a capital letter, so this range covers both.
        const bool alnum = (k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z);
        if (alnum && OnCodeKey)
            core::Guarded(this, [&] {
                if (OnCodeKey(edtZelmCode, *key))
                    ProcessCode();
            });
        // Typed characters go only through the smart input.
        return alnum || !key->text().isEmpty();
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

}  // namespace news::ii
