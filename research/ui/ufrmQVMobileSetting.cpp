/*
 * Lets the user pick stocks to be watched by SMS and sends the changed list back on closing. When
 * shown with a phone number present, the dialog fills the sector tree and requests the stored
 * codes; the reply fills FSL, the server's side, and FList, the user's side. Picks from a sector's
 * members or through the edit box change FList, and the FChosen widget is redrawn from it. Closing
 * works out removals and additions from the two and hands them to a save object that can outlive
 * the dialog. Answers come through callbacks, so those that touch the dialog first test the shared
 * FAlive flag.
 */
#include "research/ui/ufrmQVMobileSetting.h"

#include "core/contracts/ICache.h"
#include "core/contracts/ISession.h"
#include "core/sector/uZrToolsSector.h"
#include "core/ui/OutsideText.h"
#include "platform/text/Text.h"
#include "research/data/uZrOrvaneQuery.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace research::ui {

namespace {

// Request ids for the Orvane item: the list is read with 513 and saved with 514 and then 515,
// while SyncPhoneBinding asks with 516 and follows with 517 or 518.
constexpr std::uint32_t kLoadList = 513, kRemoveCodes = 514, kAddCodes = 515, kAskPhone = 516, kBindPhone = 517,
                        kChangePhone = 518;
// The information-change page's command.
constexpr std::uint32_t kChangeInfoCommand = 6;
constexpr const char* kMobileCaption = "OrvaneBrevant数据 ：：机构观点短信监测";
constexpr const char* kMobileErrorCaption = "错误信息";
// Item data role that holds a sector's lookup name. User sectors carry a leading \x01 in it, which
// is how ChooseSector tells them from the cache's own sectors.
constexpr int kMobileSectorRole = Qt::UserRole + 1;

// The one dialog on show, or null. QPointer clears itself when the dialog is deleted, so
// WA_DeleteOnClose leaves no dangling pointer here.
QPointer<TfrmQVMobileSetting>& MobileShowing() {
    static QPointer<TfrmQVMobileSetting> showing;
    return showing;
}

// The sector tools' list target: entries into the members list.
class TMembersTarget : public core::TZrSectorListTarget {
public:
    explicit TMembersTarget(QListWidget* AList) : FList(AList) {}
    // The security is ignored because the caption serves as the whole entry: AddSelected and
    // AddAll later pass the row's text to FList.Add unchanged.
    void AddItem(const std::string& ACaption, IZrSecurity*) override { FList->addItem(OrvaneText(ACaption)); }

private:
    // Not owned; the target is a local of ChooseSector and is gone before the list widget.
    QListWidget* FList;
};

bool MobileHasText(const std::string& AText, const char* APart) { return AText.find(APart) != std::string::npos; }

// One save of the list, in the server's order: the removals first, so that
// a full list has room for what replaces them, then the additions, then the
// dialog's reload. It goes on after the dialog closed (and went); a refusal
// is told in a box of the program's.
struct TMobileListSave : std::enable_shared_from_this<TMobileListSave> {
    // Weak, so a running save does not keep the item alive. If the item has gone, Send skips that
    // request and moves on to the next step.
    std::weak_ptr<quotedata::IOrvaneItem> Item;  // the data centre's
    std::shared_ptr<quotedata::IQuoteMessageBox> Boxes;
    std::string Removed, Added;
    std::function<void(int)> OnStatus;  // the dialog's, never once it went
    std::function<void()> OnDone;       // the same
    // Outcome of the save: -1 until an answer changes it, 1 after an empty answer, 0 after a
    // refusal. A refusal sticks: if the removal is refused and the addition then answers empty,
    // the result stays 0.
    int Status = -1;

    // Must be called on an object already held by a shared_ptr, since shared_from_this needs one.
    // With nothing to remove it goes straight to the additions.
    void Start() {
        if (!Removed.empty())
            Send(kRemoveCodes, Removed, "无法删除", [self = shared_from_this()] { self->AfterRemoval(); });
        else
            AfterRemoval();
    }
    void AfterRemoval() {
        if (!Added.empty())
            Send(kAddCodes, Added, "无法添加", [self = shared_from_this()] { self->Done(); });
        else
            Done();
    }
    // The status is reported before the reload starts, so the dialog has the result of this save
    // before it asks for the list again.
    void Done() {
        if (OnStatus)
            OnStatus(Status);
        if (OnDone)
            OnDone();
    }
    // The next step runs once the answer is in, a failed request's too.
    void Send(std::uint32_t AID, const std::string& ACodes, const char* ARefusal, std::function<void()> ANext) {
        const std::shared_ptr<quotedata::IOrvaneItem> item = Item.lock();
        if (!item) {
            ANext();
            return;
        }
        // The callback holds a shared reference to the save, which is what keeps the object alive
        // between steps once SaveMonitoredList has returned.
        item->RequestAnswer(
            AID, {ACodes}, {},
            [self = shared_from_this(), ARefusal, next = std::move(ANext)](const quotedata::TOrvaneAnswer& AAnswer) {
                // A refusal does not stop the chain: it is recorded and shown, and the next step
                // still runs.
                self->Answered(AAnswer.Text, ARefusal);
                next();
            });
    }
    // Sorts an answer into three cases: empty text gives status 1 unless a refusal came earlier,
    // text without the refusal words leaves the status as it was, and text with them sets 0 and
    // shows the box.
    void Answered(const std::string& AReply, const char* ARefusal) {
        if (AReply.empty()) {
            if (Status != 0)
                Status = 1;
            return;
        }
        if (!MobileHasText(AReply, ARefusal))
            return;
        Status = 0;
        if (Boxes)
            Boxes->ShowMessageBox("短信监测列表未能全部保存：" + ReplyMessage(AReply), kMobileErrorCaption,
                                  quotedata::TMsgIcon::Error, quotedata::TMsgButtons::Ok);
    }
    // The reply's "msg=" text, else the reply.
    static std::string ReplyMessage(const std::string& AReply) {
        // For "flag=0&msg=full&x=1", "msg=" is at 7 and the next '&' at 15, so 15 - 7 - 4 = 4
        // characters from position 11 give "full". With no '&' after it, the text runs to the end.
        const std::size_t at = AReply.find("msg=");
        if (at == std::string::npos)
            return AReply;
        const std::size_t end = AReply.find('&', at);
        return AReply.substr(at + 4, end == std::string::npos ? std::string::npos : end - at - 4);
    }
};

}  // namespace

// Builds the widgets and sets the phone state; the sector tree and the stored list wait for
// showEvent.
TfrmQVMobileSetting::TfrmQVMobileSetting(TOrvaneUiDeps ADeps, QWidget* AParent)
    : QDialog(AParent), FDeps(std::move(ADeps)) {
    FThread.check();
    setObjectName(QStringLiteral("TfrmQVMobileSetting"));
    setWindowTitle(QString::fromUtf8(kMobileCaption));
    resize(537, 415);
    // Stays null without a manager. Send then returns false and its handler does not run.
    FOrvaneItem = FDeps.Manager ? FDeps.Manager->GetOrvane("") : nullptr;

    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    outer->addLayout(row, 1);
    FLeft = new QWidget(this);
    auto* left = new QVBoxLayout(FLeft);
    left->setContentsMargins(0, 0, 0, 0);
    auto* sectorsBox = new QGroupBox(QStringLiteral("待选板块"), FLeft);
    auto* sv = new QVBoxLayout(sectorsBox);
    FSectors = new QTreeWidget(sectorsBox);
    FSectors->setHeaderHidden(true);
    sv->addWidget(FSectors);
    auto* membersBox = new QGroupBox(QStringLiteral("待选股票"), FLeft);
    auto* mv = new QVBoxLayout(membersBox);
    FMembers = new QListWidget(membersBox);
    FMembers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FMembers->setSortingEnabled(true);
    mv->addWidget(FMembers);
    left->addWidget(sectorsBox, 1);
    left->addWidget(membersBox, 1);
    row->addWidget(FLeft, 1);

    FMiddle = new QWidget(this);
    auto* middle = new QVBoxLayout(FMiddle);
    auto* label2 =
        new QLabel(OrvaneText("注意：您最多可选择不超过" + std::to_string(kMobileLimit) + "个的股票"), FMiddle);
    label2->setWordWrap(true);
    label2->setFixedWidth(90);
    middle->addStretch(1);
    middle->addWidget(label2);
    // Makes one button of the middle column, taking the slot as a member pointer so that the click
    // calls it on this dialog.
    const auto button = [&](const char* AText, const char* AHint, void (TfrmQVMobileSetting::*AOn)()) {
        auto* b = new QPushButton(QString::fromUtf8(AText), FMiddle);
        b->setToolTip(core::ui::PlainToolTip(QString::fromUtf8(AHint)));
        connect(b, &QPushButton::clicked, this, [this, AOn] { (this->*AOn)(); });
        middle->addWidget(b);
    };
    button(">", "将选择的股票加入选择列表", &TfrmQVMobileSetting::AddSelected);
    button(">>", "将待选股票全部加入到选择列表", &TfrmQVMobileSetting::AddAll);
    button("<<", "清空选择列表", &TfrmQVMobileSetting::RemoveAll);
    button("<", "删除选择列表中选择的股票", &TfrmQVMobileSetting::RemoveSelected);
    middle->addStretch(1);
    row->addWidget(FMiddle);

    auto* right = new QVBoxLayout;
    auto* editBox = new QGroupBox(QStringLiteral("手工输入代码"), this);
    auto* ev = new QVBoxLayout(editBox);
    FEdit = new QLineEdit(editBox);
    // Key presses in the edit go through eventFilter first, which passes them to the security
    // picker instead of letting them be typed.
    FEdit->installEventFilter(this);
    ev->addWidget(FEdit);
    right->addWidget(editBox);
    FChosenGroup = new QGroupBox(OrvaneText(MobileGroupCaption(0)), this);
    auto* cv = new QVBoxLayout(FChosenGroup);
    FChosen = new QListWidget(FChosenGroup);
    FChosen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FChosen->installEventFilter(this);
    cv->addWidget(FChosen);
    right->addWidget(FChosenGroup, 1);
    auto* back = new QPushButton(QStringLiteral("返回"), this);
    connect(back, &QPushButton::clicked, this, [this] { close(); });
    right->addWidget(back);
    row->addLayout(right, 1);

    auto* bottom = new QHBoxLayout;
    FLabel1 = new QLabel(QStringLiteral("您目前的设定手机号码是："), this);
    FPhoneNum = new QLabel(this);
    FPhoneNum->setTextFormat(Qt::PlainText);
    FNote = new QLabel(QStringLiteral("您还没有绑定手机，无法使用此项功能。请先设置手机"), this);
    FNote->setStyleSheet(QStringLiteral("color: #FF0000;"));
    FPhoneButton = new QPushButton(QStringLiteral("修改我的手机设置"), this);
    connect(FPhoneButton, &QPushButton::clicked, this, [this] { ChangePhone(); });
    bottom->addWidget(FLabel1);
    bottom->addWidget(FPhoneNum);
    bottom->addWidget(FNote, 1);
    bottom->addWidget(FPhoneButton);
    outer->addLayout(bottom);

    connect(FSectors, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* ANode) { ChooseSector(ANode); });
    connect(FMembers, &QListWidget::itemDoubleClicked, this, [this] { AddSelected(); });
    connect(FChosen, &QListWidget::itemDoubleClicked, this, [this] { RemoveSelected(); });

    // Has to follow the building of the widgets, because it enables, disables and shows them. With
    // a phone number set, it also sends the binding request right away.
    ShowPhoneState();
    if (!FDeps.IsPlovan || !FDeps.IsPlovan())
        FPhoneButton->hide();
}

TfrmQVMobileSetting::~TfrmQVMobileSetting() {
    // Replies still out find no dialog.
    *FAlive = false;
}

// Sends a request whose callback brings a reply number, with which the text is then fetched from
// the item. The text is dropped when there is no item, no handler, or the dialog has gone; callers
// that don't need the answer pass an empty handler.
bool TfrmQVMobileSetting::Send(std::uint32_t AID, std::vector<std::string> AParams,
                               std::function<void(const std::string&)> AOnText) {
    if (!FOrvaneItem)
        return false;
    const std::weak_ptr<bool> alive = FAlive;
    return FOrvaneItem->RequestData(
        AID, {}, AParams,
        [alive, AOnText = std::move(AOnText)](std::uint32_t AReply, std::shared_ptr<quotedata::IOrvaneItem> AItem) {
            const std::shared_ptr<bool> a = alive.lock();
            if (!AItem || !AOnText || !a || !*a)
                return;
            AOnText(AItem->GetOrvanestringData(static_cast<int>(AReply)));
        });
}

bool TfrmQVMobileSetting::ShowPhoneState() {
    const std::string phone = FDeps.Phone ? FDeps.Phone() : std::string();
    FPhoneNum->setText(OrvaneText(phone));
    const bool has = !phone.empty();
    // The enabled state of FChosen doubles as the "has a phone" flag that showEvent and SaveOnce
    // test, so disabling this list for another reason would also stop loading and saving.
    for (QWidget* w : {FLeft, FMiddle, static_cast<QWidget*>(FChosen), static_cast<QWidget*>(FEdit)})
        w->setEnabled(has);
    FNote->setVisible(!has);
    FLabel1->setVisible(has);
    if (has)
        SyncPhoneBinding();
    return has;
}

// Brings the server's bound phone in line with the program's. A reply with "flag=0" leads to a
// bind request, a reply that lacks the number leads to a change request, and one that holds it
// needs nothing more. The number is captured by value, so the follow-up uses the one read at the
// start.
void TfrmQVMobileSetting::SyncPhoneBinding() {
    const std::string phone = FDeps.Phone ? FDeps.Phone() : std::string();
    Send(kAskPhone, {}, [this, phone](const std::string& AReply) {
        if (MobileHasText(AReply, "flag=0"))
            Send(kBindPhone, {"1", phone}, {});
        else if (!MobileHasText(AReply, phone.c_str()))
            Send(kChangePhone, {"1", phone}, {});
    });
}

void TfrmQVMobileSetting::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    if (FLoaded || !FChosen->isEnabled())
        return;  // without a phone nothing is loaded
    // Painting is held back while the tree is filled, since a whole subtree of nodes may be added
    // per sector.
    FSectors->setUpdatesEnabled(false);
    FillSectorTree();
    FSectors->setUpdatesEnabled(true);
    FList.Clear();
    ShowChosen();
    LoadMonitoredList();
    FisShowMessage = true;
}

void TfrmQVMobileSetting::FillSectorTree() {
    FSectors->clear();
    IZrCache* cache = FDeps.Cache.get();
    // Without a cache the tree stays empty, yet showEvent still goes on to request the stored
    // list.
    if (!cache)
        return;
    // A node for the sector and each of its sub-sectors, the whole subtree.
    std::function<void(QTreeWidgetItem*, const ZrPtr<IZrSector>&, bool)> add =
        [&](QTreeWidgetItem* AParent, const ZrPtr<IZrSector>& ASector, bool AWithSubs) {
            auto* node = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(FSectors);
            node->setText(0, OrvaneText(ASector->GetSectorName()));
            node->setData(0, kMobileSectorRole, OrvaneText(ASector->GetSectorName()));
            if (!AWithSubs)
                return;
            for (std::int32_t i = 0; i < ASector->GetSubSectorTotal(); ++i)
                if (const ZrPtr<IZrSector> sub = ASector->GetSubSector(i))
                    add(node, sub, true);
        };
    // The order of these calls is the order of the top-level nodes: share markets, then the user's
    // sectors, then concepts and industries. A name the cache doesn't find is skipped.
    for (const char* name : {"全部A股", "上证A股", "深证A股"})
        if (const ZrPtr<IZrSector> s = cache->GetSector(name))
            add(nullptr, s, true);
    FillUserSectorToListView();
    for (const char* name : {"概念板块", "ZELM行业板块（全球通用标准）"})
        if (const ZrPtr<IZrSector> s = cache->GetSector(name))
            add(nullptr, s, true);
}

// Adds the direct children of the user root as top-level nodes, without their own sub-sectors.
void TfrmQVMobileSetting::FillUserSectorToListView() {
    FThread.check();
    IZrCache* cache = FDeps.Cache.get();
    const ZrPtr<IZrSector> root = cache ? cache->GetUserSectorRoot() : nullptr;
    if (!root)
        return;
    for (std::int32_t i = 0; i < root->GetSubSectorTotal(); ++i)
        if (const ZrPtr<IZrSector> s = root->GetSubSector(i)) {
            auto* node = new QTreeWidgetItem(FSectors);
            node->setText(0, OrvaneText(s->GetSectorName()));
            // A user sector is found again under the user root.
            node->setData(0, kMobileSectorRole, QStringLiteral("\x01") + OrvaneText(s->GetSectorName()));
        }
}

// Refills the members list for the chosen node. It is emptied first, so a null node, a blank name
// or a sector that can't be found leaves it empty. Clearing the tree can bring the null node.
void TfrmQVMobileSetting::ChooseSector(QTreeWidgetItem* ANode) {
    FThread.check();
    FMembers->clear();
    if (!ANode)
        return;
    if (ANode->text(0).trimmed().isEmpty()) {
        OrvaneMessage(FDeps, "板块名称不能为空。", "OrvaneBrevant数据 ：：研报短信监测");
        return;
    }
    IZrCache* cache = FDeps.Cache.get();
    if (!cache)
        return;
    const QString key = ANode->data(0, kMobileSectorRole).toString();
    ZrPtr<IZrSector> sector;
    // The marker is cut off before the lookup: "\x01abc" is searched as "abc" below the user root.
    if (key.startsWith(QChar(1))) {
        const ZrPtr<IZrSector> root = cache->GetUserSectorRoot();
        sector = root ? root->GetSubSectorByName(key.mid(1).toStdString()) : nullptr;
    } else {
        // The node's own sector: its path of names from the top.
        std::vector<std::string> path;
        // Walking up from the node and inserting at the front gives the names from the top down. A
        // node "B" under "A" yields {"A", "B"}: "A" comes from the cache and "B" from its
        // sub-sectors, so equal names in different branches stay apart.
        for (QTreeWidgetItem* n = ANode; n; n = n->parent())
            path.insert(path.begin(), n->data(0, kMobileSectorRole).toString().toStdString());
        sector = cache->GetSector(path.front());
        // The loop ends as soon as a name isn't found, leaving the sector null.
        for (std::size_t i = 1; sector && i < path.size(); ++i)
            sector = sector->GetSubSectorByName(path[i]);
    }
    if (!sector)
        return;
    TMembersTarget target(FMembers);
    TZrSectorTools::FillMembers(cache, sector.get(), target);
}

void TfrmQVMobileSetting::LoadMonitoredList() {
    Send(kLoadList, {}, [this](const std::string& AReply) { MonitoredListArrived(AReply); });
}

// Takes the server's list for the first load and for the reload after a save. A reply without
// "list=" leaves FSL and FList as they were.
void TfrmQVMobileSetting::MonitoredListArrived(const std::string& AReply) {
    FThread.check();
    if (AReply.find("list=") != std::string::npos) {
        // Both lists are rebuilt together, because the save works out its changes from the
        // difference between them.
        FSL.clear();
        FList.Clear();
        for (const std::string& code : MonitoredCodes(AReply))
            AddCodeText(code);
    }
    FLoaded = true;
    ShowChosen();
}

// Gives the entry text "code[name]", or an empty string for a code the cache doesn't know. Callers
// take the empty string as "no such security".
std::string TfrmQVMobileSetting::EntryOf(const std::string& ACode) {
    const ZrPtr<IZrSecurity> sec = FDeps.Cache ? FDeps.Cache->GetSecurity(ACode) : nullptr;
    return sec ? sec->GetZelmCode() + "[" + sec->GetStockName() + "]" : std::string();
}

// Adds one code of the server's list, trimmed and in upper case, to the chosen list and to FSL.
// Blank text is ignored; an unknown code brings an error box and puts the focus in the edit.
void TfrmQVMobileSetting::AddCodeText(const std::string& ACode) {
    const std::string code = platform::text::asciiUpper(platform::text::trim(ACode));
    if (code.empty())
        return;
    const std::string entry = EntryOf(code);
    if (entry.empty()) {
        OrvaneMessage(FDeps, "无效证券代码: [" + code + "]", kMobileErrorCaption, quotedata::TMsgIcon::Error);
        FEdit->selectAll();
        FEdit->setFocus();
        return;
    }
    AddToSelected(entry);
    FSelectedSecurityID = MobileEntryCode(entry);
    FSL.push_back(FSelectedSecurityID);
}

// The result tells a caller's loop whether to go on. A duplicate returns true, so it is passed
// over quietly; a full list returns false, so AddAll shows the limit message once and not again
// for the remaining rows.
bool TfrmQVMobileSetting::AddToSelected(const std::string& AEntry) {
    switch (FList.Add(AEntry)) {
        case TMobileList::maEmpty:
            return false;
        case TMobileList::maHeld:
            return true;
        case TMobileList::maAdded:
            ShowChosen();
            return true;
        case TMobileList::maFull:
            OrvaneMessage(FDeps, MobileLimitMessage(), kMobileErrorCaption, quotedata::TMsgIcon::Error);
            return false;
    }
    return false;
}

// Redraws the widget from FList and updates the count in the title. Row numbers must equal
// positions in FList, since RemoveSelected uses them as such; that is why sorting is turned on for
// FMembers but not here.
void TfrmQVMobileSetting::ShowChosen() {
    FChosen->clear();
    for (const std::string& e : FList.Entries())
        FChosen->addItem(OrvaneText(e));
    FChosenGroup->setTitle(OrvaneText(MobileGroupCaption(FList.Entries().size())));
}

void TfrmQVMobileSetting::AddSelected() {
    FThread.check();
    for (int i = 0; i < FMembers->count(); ++i)
        if (FMembers->item(i)->isSelected() && !AddToSelected(FMembers->item(i)->text().toStdString()))
            break;
}

void TfrmQVMobileSetting::AddAll() {
    FThread.check();
    for (int i = 0; i < FMembers->count(); ++i)
        if (!AddToSelected(FMembers->item(i)->text().toStdString()))
            break;
}

void TfrmQVMobileSetting::RemoveSelected() {
    FThread.check();
    // Goes from the last row to the first so that a removal doesn't shift rows still to be
    // checked. With rows 1 and 3 selected, 3 goes first and 1 keeps its place; the other way
    // round, 3 would have become 2. The widget is redrawn after the loop, so its selection stays
    // readable throughout.
    for (int i = FChosen->count() - 1; i >= 0; --i)
        if (FChosen->item(i)->isSelected())
            FList.RemoveAt(static_cast<std::size_t>(i));
    ShowChosen();
}

// Empties the local list; the server hears of it when the dialog closes and saves.
void TfrmQVMobileSetting::RemoveAll() {
    FThread.check();
    FList.Clear();
    ShowChosen();
}

void TfrmQVMobileSetting::ChangePhone() {
    FThread.check();
    // Asked again here although the constructor hides the button, because the user type is read
    // through a callback and may have changed since.
    if (!FDeps.IsPlovan || !FDeps.IsPlovan()) {
        OrvaneMessage(FDeps, "当前的用户类型，不能修改注册手机！", "提示");
        return;
    }
    // The dialog is hidden before the command runs so that it doesn't stand in front of the page.
    // The close() below still sends a close event to a hidden window, and that event saves the
    // list.
    hide();
    FisShowMessage = false;
    if (!FDeps.RunCommand || !FDeps.RunCommand(kChangeInfoCommand))
        OrvaneLog("the information-change page (command 6) is not in this program");
    close();
}

// Returning true swallows the key, false lets the watched widget handle it. Events other than key
// presses go to the base class.
bool TfrmQVMobileSetting::eventFilter(QObject* AObject, QEvent* AEvent) {
    if (AEvent->type() != QEvent::KeyPress)
        return QDialog::eventFilter(AObject, AEvent);
    auto* key = static_cast<QKeyEvent*>(AEvent);
    if (AObject == FChosen) {
        // The point key of the numeric keypad counts as Delete; the main keyboard's period does
        // not.
        if (key->key() == Qt::Key_Delete || (key->key() == Qt::Key_Period && (key->modifiers() & Qt::KeypadModifier))) {
            RemoveSelected();
            return true;
        }
        return false;
    }
    if (AObject == FEdit) {
        // Escape and keys without text, such as the arrows, are left to Qt, so Escape can still
        // end the dialog.
        if (key->key() == Qt::Key_Escape || key->text().isEmpty())
            return false;
        // Every key goes to smart input; the edit keeps nothing.
        FEdit->clear();
        const std::string code = FDeps.PickSecurity ? FDeps.PickSecurity(FEdit, *key) : std::string();
        if (!code.empty()) {
            // A picked code the cache doesn't know is dropped without a message, unlike in
            // AddCodeText.
            const std::string entry = EntryOf(code);
            if (!entry.empty())
                AddToSelected(entry);
        }
        return true;
    }
    return QDialog::eventFilter(AObject, AEvent);
}

// Closing a visible dialog runs SaveOnce here and again in done(), which the base class reaches
// through reject(). The FSaved flag makes the second call do nothing.
void TfrmQVMobileSetting::closeEvent(QCloseEvent* AEvent) {
    SaveOnce();
    QDialog::closeEvent(AEvent);
}

void TfrmQVMobileSetting::done(int AResult) {
    // Escape and "返回" end the dialog too.
    SaveOnce();
    QDialog::done(AResult);
}

void TfrmQVMobileSetting::SaveOnce() {
    // Only a list that was read is sent back: without a phone nothing goes.
    if (FSaved || !FChosen->isEnabled() || !FLoaded)
        return;
    // Set before the save starts, so a further call on the way out finds it done already.
    FSaved = true;
    SaveMonitoredList();
}

// Starts the save from FSL, the codes the server sent, and FList, the codes chosen now. An empty
// removal or addition string makes the save skip that step.
void TfrmQVMobileSetting::SaveMonitoredList() {
    FUpdateStatus = -1;
    auto save = std::make_shared<TMobileListSave>();
    save->Item = FOrvaneItem;
    save->Boxes = FDeps.MessageBox;
    save->Removed = MobileCodesToRemove(FSL, FList);
    save->Added = MobileCodesToAdd(FSL, FList);
    const std::weak_ptr<bool> alive = FAlive;
    // The save may finish after the dialog is destroyed, so "this" is used only once the flag is
    // found to exist and to be true.
    save->OnStatus = [this, alive](int AStatus) {
        if (const auto a = alive.lock(); a && *a)
            FUpdateStatus = AStatus;
    };
    // If the dialog is still there, the list is read again, which resets FSL to what the server
    // now holds.
    save->OnDone = [this, alive] {
        if (const auto a = alive.lock(); a && *a)
            LoadMonitoredList();
    };
    save->Start();
}

void ShowQVMobileSetting(TOrvaneUiDeps ADeps) {
    // A reference to the shared pointer, so the assignment below also changes what
    // ShowingQVMobileSetting returns.
    QPointer<TfrmQVMobileSetting>& w = MobileShowing();
    // A second call brings the visible dialog to the front and drops its own ADeps. A dialog that
    // is hidden but not yet deleted doesn't count, and a new one takes its place.
    if (w && w->isVisible()) {
        w->raise();
        w->activateWindow();
        return;
    }
    w = new TfrmQVMobileSetting(std::move(ADeps), QApplication::activeWindow());
    // The dialog deletes itself once closed, so callers must not keep the raw pointer from
    // ShowingQVMobileSetting.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Modal to the user, without a nested loop under the caller.
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
}

// Null when no dialog exists; a dialog hidden by ChangePhone is still returned until it is deleted
// or replaced.
TfrmQVMobileSetting* ShowingQVMobileSetting() { return MobileShowing().data(); }

}  // namespace research::ui
