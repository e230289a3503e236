/*
 * Fills dialogs from a news condition or a list of them and takes over the user's choices only
 * when the dialog is accepted. OK, Cancel and Esc all end in the overridden done, where the
 * results are gathered. Each item of a subject tree keeps the address of its column, so the
 * columns must outlive the dialog, as must the condition or list, which is held by reference.
 * FillSourceList is separate from the constructors; until it is called the source box is empty and
 * reads as no source.
 */
#include "news/ui/ufrmNewsInfoOrder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

#include "core/format/ZrFormat.h"
#include "news/uZrFinaInfoTypes.h"
#include "news/uZrInfoReader.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "platform/text/Text.h"

namespace news::ui {

namespace {

constexpr int kColumnRole = Qt::UserRole;
constexpr int kMaxSubscribeSubjects = 10;

QString NewsInfoOrderQ(const std::string& AText) {
    return QString::fromUtf8(AText.data(), static_cast<int>(AText.size()));
}

// The address travels as an integer inside the item's QVariant, and the tree does not own the
// column. An item without that data gives a null pointer, so pass only items made by AddSubjects.
const TZrInfoColumnItem* ColumnOf(const QTreeWidgetItem* AItem) {
    return reinterpret_cast<const TZrInfoColumnItem*>(AItem->data(0, kColumnRole).value<quintptr>());
}

// The root itself gets no item: with a null AParent its direct children become top-level items,
// and each deeper level hangs under the item just made.
void AddSubjects(QTreeWidget* ATree, QTreeWidgetItem* AParent, const TZrInfoColumnItem* AColumn) {
    for (std::int32_t i = 0; i < AColumn->SubColumnCount(); ++i) {
        const TZrInfoColumnItem* c = AColumn->SubColumn(i);
        auto* item = AParent ? new QTreeWidgetItem(AParent, QStringList(NewsInfoOrderQ(c->ColumnName)))
                             : new QTreeWidgetItem(ATree, QStringList(NewsInfoOrderQ(c->ColumnName)));
        item->setData(0, kColumnRole, QVariant::fromValue(reinterpret_cast<quintptr>(c)));
        if (c->SubColumnCount() == 0) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Giving the item a state is what makes the check box appear; the flag alone only lets
            // the user change it.
            item->setCheckState(0, Qt::Unchecked);
        } else {
            // A parent has no check box and is never checked through its children.
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable & ~Qt::ItemIsAutoTristate);
            AddSubjects(ATree, item, c);
        }
    }
}

void Walk(QTreeWidgetItem* AItem, const std::function<void(QTreeWidgetItem*)>& AVisit) {
    AVisit(AItem);
    for (int i = 0; i < AItem->childCount(); ++i)
        Walk(AItem->child(i), AVisit);
}

int CheckedCount(QTreeWidget* ATree) {
    int n = 0;
    WalkOrderTree(ATree, [&](QTreeWidgetItem* i) { n += i->childCount() == 0 && i->checkState(0) == Qt::Checked; });
    return n;
}

void FillSources(QComboBox* ABox, const TStringList& ASources) {
    ABox->clear();
    // Index 0 must stay the entry for all sources, because ChosenSource relies on it.
    ABox->addItem("(全部)");
    for (const std::string& s : ASources)
        ABox->addItem(NewsInfoOrderQ(s));
}

std::string ChosenSource(const QComboBox* ABox) {
    // Both -1 (nothing chosen) and 0 (all sources) give an empty string; from 1 on, the entry's
    // text is the source.
    return ABox->currentIndex() <= 0 ? std::string() : ABox->currentText().toStdString();
}

}  // namespace

void WalkOrderTree(QTreeWidget* ATree, const std::function<void(QTreeWidgetItem*)>& AVisit) {
    for (int i = 0; i < ATree->topLevelItemCount(); ++i)
        Walk(ATree->topLevelItem(i), AVisit);
}

// The box is a child of the dialog, which deletes it. accept and reject both call the virtual
// done, so a dialog's override sees either button.
QDialogButtonBox* OrderOkCancel(QDialog* ADialog) {
    auto* box = new QDialogButtonBox(ADialog);
    box->addButton("确定", QDialogButtonBox::AcceptRole);
    box->addButton("取消", QDialogButtonBox::RejectRole);
    QObject::connect(box, &QDialogButtonBox::accepted, ADialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, ADialog, &QDialog::reject);
    return box;
}

TDateTime OrderDateOf(const QDate& ADate) { return core::format::EncodeDate(ADate.year(), ADate.month(), ADate.day()); }

void FillSubjectTree(QTreeWidget* ATree, TZrInfoColumnItem* ARoot, int AMaxChecked) {
    ATree->clear();
    ATree->setHeaderHidden(true);
    if (ARoot)
        AddSubjects(ATree, nullptr, ARoot);
    ATree->expandAll();
    // Without this, refilling a tree would stack up handlers, each with its own limit. It also
    // drops itemChanged connections made elsewhere, so make those after the fill.
    QObject::disconnect(ATree, &QTreeWidget::itemChanged, nullptr, nullptr);
    if (AMaxChecked > 0)
        QObject::connect(ATree, &QTreeWidget::itemChanged, ATree, [ATree, AMaxChecked](QTreeWidgetItem* AItem, int) {
            // The count already includes the leaf just ticked. With a limit of 10, the eleventh
            // tick gives 11 > 10 and that same leaf is unticked; the earlier ten stay.
            if (AItem->checkState(0) == Qt::Checked && CheckedCount(ATree) > AMaxChecked) {
                // Unticking is a change too; with signals blocked it does not raise itemChanged a
                // second time.
                const QSignalBlocker quiet(ATree);
                AItem->setCheckState(0, Qt::Unchecked);
            }
        });
}

std::string CheckedSubjectIDs(QTreeWidget* ATree) {
    // Checked leaves "12" and "15" give "12,15"; with none checked the result is empty.
    std::string ids;
    WalkOrderTree(ATree, [&](QTreeWidgetItem* i) {
        if (i->childCount() == 0 && i->checkState(0) == Qt::Checked)
            ids += (ids.empty() ? "" : ",") + ColumnOf(i)->ColumnID;
    });
    return ids;
}

void CheckSubjectIDs(QTreeWidget* ATree, const std::string& AIDs) {
    const std::vector<std::string> ids = platform::text::splitDelimited(AIDs, ',');
    WalkOrderTree(ATree, [&](QTreeWidgetItem* i) {
        // Whole ids are compared, so "1" does not tick "12", and an id without a leaf is passed
        // over. Leaves already checked stay checked.
        if (i->childCount() == 0 && std::find(ids.begin(), ids.end(), ColumnOf(i)->ColumnID) != ids.end())
            i->setCheckState(0, Qt::Checked);
    });
}

TfrmNewsInfoOrder::TfrmNewsInfoOrder(QWidget* AOwner, TZrFinaInfoCondition& ACondition, TZrInfoColumnItem* ARootColumn)
    : QDialog(AOwner), FCondition(ACondition) {
    setWindowTitle("Zelm.NET:信息订阅");
    setObjectName("TfrmNewsInfoOrder");
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtOrderName = new QLineEdit(NewsInfoOrderQ(ACondition.FName), this);
    form->addRow("财经新闻::", edtOrderName);
    v->addLayout(form);
    v->addWidget(new QLabel("新闻栏目(最多选" + QString::number(kMaxSubscribeSubjects) + "项)", this));
    RzCheckTreeSubject = new QTreeWidget(this);
    v->addWidget(RzCheckTreeSubject, 1);
    cbxSource = new QComboBox(this);
    auto* source = new QFormLayout;
    source->addRow("来     源： ", cbxSource);
    v->addLayout(source);
    v->addWidget(OrderOkCancel(this));
    FillSubjectTree(RzCheckTreeSubject, ARootColumn, kMaxSubscribeSubjects);
    // The tree must be filled first, since only existing items can be ticked. The limit is already
    // active here: of twelve stored ids that have leaves, the first ten in tree order remain.
    CheckSubjectIDs(RzCheckTreeSubject, ACondition.FSubjectIDs);
}

void TfrmNewsInfoOrder::FillSourceList(const TStringList& ASources) {
    FThread.check();
    FillSources(cbxSource, ASources);
    // Adding entries to an empty box selects the first one, so the index is set explicitly. A
    // source that the list lacks gives -1 as well.
    cbxSource->setCurrentIndex(FCondition.FSource.empty() ? -1
                                                          : cbxSource->findText(NewsInfoOrderQ(FCondition.FSource)));
}

void TfrmNewsInfoOrder::done(int AResult) {
    FThread.check();
    if (AResult == QDialog::Accepted) {
        // Returning without QDialog::done keeps the dialog open and the condition untouched. The
        // trim serves this test only; the name is stored as typed.
        if (platform::text::trim(edtOrderName->text().toStdString()).empty()) {
            FinaMessage(this, "请输入订阅的名称", "Zelm.NET", TZrBoxKind::Error);
            return;
        }
        FCondition.FName = edtOrderName->text().toStdString();
        FCondition.FID = -101;
        FCondition.FSource = ChosenSource(cbxSource);
        FCondition.FSubjectIDs = CheckedSubjectIDs(RzCheckTreeSubject);
    }
    QDialog::done(AResult);
}

TfrmSubscribeSelection::TfrmSubscribeSelection(QWidget* AOwner, const TZrFinaInfoConditions& AList)
    : QDialog(AOwner), FUserSubscribes(AList) {
    setWindowTitle("Zelm.NET :: 选择订阅");
    setObjectName("TfrmSubscribeSelection");
    auto* v = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* gv = new QVBoxLayout(group);
    clSubscribeList = new QListWidget(group);
    gv->addWidget(clSubscribeList);
    v->addWidget(group, 1);
    v->addWidget(OrderOkCancel(this));
    // Rows are added in list order, so a row number is also the index in FUserSubscribes; the list
    // must not change while the dialog is open.
    for (const auto& c : AList)
        clSubscribeList->addItem(NewsInfoOrderQ(c->FName));
}

void TfrmSubscribeSelection::done(int AResult) {
    FThread.check();
    // Cleared first, so that Cancel, or OK without a choice, leaves Selected null.
    FSelect = nullptr;
    // An item can be current without being selected; that does not count as a choice.
    const int row = clSubscribeList->currentItem() && clSubscribeList->currentItem()->isSelected()
                        ? clSubscribeList->currentRow()
                        : -1;
    if (AResult == QDialog::Accepted && row >= 0 && row < static_cast<int>(FUserSubscribes.size()))
        FSelect = FUserSubscribes[static_cast<std::size_t>(row)].get();
    QDialog::done(AResult);
}

TfrmNewsAdvanceSearch::TfrmNewsAdvanceSearch(QWidget* AOwner, TZrFinaInfoCondition& ACondition,
                                             TZrInfoColumnItem* ARootColumn)
    : QDialog(AOwner), FCondition(ACondition) {
    setWindowTitle("高级检索");
    setObjectName("TfrmNewsAdvanceSearch");
    resize(360, 386);
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Always the last 365 days, whatever the condition held.
    const QDate today = QDate::currentDate();
    RzDateTimeEditStart = new QDateEdit(today.addDays(-365), this);
    RzDateTimeEditEnd = new QDateEdit(today, this);
    for (QDateEdit* d : {RzDateTimeEditStart, RzDateTimeEditEnd}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
    }
    auto* dates = new QHBoxLayout;
    dates->addWidget(RzDateTimeEditStart);
    dates->addWidget(new QLabel("至", this));
    dates->addWidget(RzDateTimeEditEnd);
    form->addRow("时　　间：", dates);
    RzEditKeyWord = new QLineEdit(this);
    form->addRow("标题包含：", RzEditKeyWord);
    cbxSource = new QComboBox(this);
    form->addRow("来    源： ", cbxSource);
    RzEditAuthor = new QLineEdit(this);
    form->addRow("作　　者：", RzEditAuthor);
    RzCheckTreeSubject = new QTreeWidget(this);
    form->addRow("栏    目：", RzCheckTreeSubject);
    v->addLayout(form, 1);
    v->addWidget(new QLabel("注： 各项为空时（不填），则系统默认为全部", this));
    v->addWidget(OrderOkCancel(this));
    // A limit of 0 attaches no handler. Nothing is ticked from the condition, so the dialog opens
    // with every leaf unchecked.
    FillSubjectTree(RzCheckTreeSubject, ARootColumn, 0);
}

void TfrmNewsAdvanceSearch::FillSourceList(const TStringList& ASources) {
    FThread.check();
    FillSources(cbxSource, ASources);
    cbxSource->setCurrentIndex(-1);
}

void TfrmNewsAdvanceSearch::done(int AResult) {
    FThread.check();
    if (AResult == QDialog::Accepted) {
        // These inputs never showed the condition's old values, so OK replaces them all, with
        // empty text where the user entered nothing.
        FCondition.FKeyword = RzEditKeyWord->text().toStdString();
        FCondition.FSource = ChosenSource(cbxSource);
        FCondition.FAuthor = RzEditAuthor->text().toStdString();
        FCondition.FStartTime = OrderDateOf(RzDateTimeEditStart->date());
        FCondition.FEndTime = OrderDateOf(RzDateTimeEditEnd->date());
        FCondition.FSubjectIDs = CheckedSubjectIDs(RzCheckTreeSubject);
    }
    QDialog::done(AResult);
}

}  // namespace news::ui
