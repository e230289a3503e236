/*
 * Runs the dialog for picking people to invite: a range tree of candidates on one side, a tree of
 * chosen people on the other, and a button each way between them. Both trees point into person
 * copies that the form owns, so a tree is cleared before its people are freed. Run calls the
 * virtual ResetSelection to prepare the lists, AddCurrent and RemoveCurrent move people, and the
 * OK button calls the virtual DoInvit, which sends the invitation. FInvitArray holds the ids that
 * count as fixed and may not be removed by the user. FSelIndex holds the range being shown, and a
 * late member reply is checked against it.
 */
#include "im/ui/ufrmIMInvit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "im/common/uZrIMLog.h"
#include "im/protocol/uIMClient.h"
#include "im/ui/IMTimers.h"
#include "im/ui/uIMTree.h"
#include "im/user/uIMChatManager.h"
#include "im/user/uIMFriendManager.h"
#include "im/user/uIMGroupManager.h"
#include "im/user/uIMUser.h"

namespace im::ui {

namespace {

// Flattens a person into a member record, so that friends and group members can both go through
// PersonOf and Choose. The name fields, state, picture and signature are copied, so the result
// does not depend on the source person living on.
TGrpMemberItem ItemOf(const TIMPerson& APerson) {
    const auto& b = APerson.PersonBaseInfo();
    TGrpMemberItem i;
    i.CRMUserID = b.CRMUserID;
    i.IMUserName = b.IMUserName;
    i.IMUserMailAlias = b.IMUserMailAlias;
    i.UserStatus = static_cast<std::uint8_t>(APerson.State());
    i.HeadPicID = APerson.PersonStateInfo().HeadPicID;
    i.Signature = APerson.PersonStateInfo().Signature;
    i.MemberType = 2;
    return i;
}

std::unique_ptr<TIMGroupMember> PersonOf(const TGrpMemberItem& AItem) {
    auto m = std::make_unique<TIMGroupMember>(AItem.CRMUserID, ptGrpMember);
    m->SetGrpMemberStateInfo(AItem);
    return m;
}

// Answers 0 for a missing node or one without a person, so callers treat 0 as "nobody". A node's
// Data must point to a TIMPerson.
std::uint32_t IdOf(const TIMTreeNode* ANode) {
    return ANode && ANode->Data ? static_cast<const TIMPerson*>(ANode->Data)->PersonBaseInfo().CRMUserID : 0;
}

}  // namespace

TIMInvitForm::TIMInvitForm(TInvitType AType, std::uint32_t AParentChatId, QWidget* AParent)
    : TIMDialogBaseForm(AParent), FInvitType(AType), FParentChatId(AParentChatId) {
    setObjectName("TIMInvitForm");
    resize(490 + 4, 424 + 25 + 4);
    auto* l = new QVBoxLayout(pnlMiddle());
    auto* top = new QHBoxLayout;
    auto plain = [this](const char* AText) {
        auto* lb = new QLabel(AText, pnlMiddle());
        lb->setTextFormat(Qt::PlainText);
        return lb;
    };
    top->addWidget(plain("选择范围:    "));
    FRange = new QComboBox(pnlMiddle());
    FRange->setObjectName("cmbSelRange");
    top->addWidget(FRange);
    FHint = plain("(提示：只能邀请在线的用户)");
    FHint->setObjectName("lblHint");
    top->addWidget(FHint, 1);
    top->addWidget(plain("已选联系人："));
    l->addLayout(top);
    auto* middle = new QHBoxLayout;
    FSelRangeTree = std::make_unique<TIMInivtTree>(THeadStruct{25, 22});
    FSelTree = std::make_unique<TIMInivtTree>(THeadStruct{25, 22});
    FRangeView = new TIMTreeView(*FSelRangeTree, pnlMiddle());
    FRangeView->setFixedWidth(209);
    FSelView = new TIMTreeView(*FSelTree, pnlMiddle());
    FSelView->setFixedWidth(205);
    auto* tools = new QVBoxLayout;
    FAdd = new QToolButton(pnlMiddle());
    FAdd->setObjectName("btnAdd");
    FAdd->setText("添加");
    FDel = new QToolButton(pnlMiddle());
    FDel->setObjectName("btnDel");
    FDel->setText("移出");
    tools->addStretch(1);
    tools->addWidget(FAdd);
    tools->addWidget(FDel);
    tools->addStretch(1);
    middle->addWidget(FRangeView);
    middle->addLayout(tools);
    middle->addWidget(FSelView);
    l->addLayout(middle, 1);
    FState = new QLabel(pnlBottom());
    FState->setObjectName("lblState");
    FState->setTextFormat(Qt::PlainText);
    FState->move(8, 10);
    btnOK()->setText("邀请");
    QObject::connect(FAdd, &QToolButton::clicked, this, [this] { AddCurrent(); });
    QObject::connect(FDel, &QToolButton::clicked, this, [this] { RemoveCurrent(); });
    // Clearing the combo box reports index -1, which is no range and is skipped.
    QObject::connect(FRange, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (AIndex >= 0)
            SelectRange(FRange->itemData(AIndex).toUInt());
    });
    // A double click obeys the button's state, so a person whose adding is disabled cannot get in
    // this way.
    FSelRangeTree->OnNodeDblClick = [this](TIMBaseTreeView*, TIMTreeNode*) {
        if (FAdd->isEnabled())
            AddCurrent();
    };
    FSelRangeTree->OnNodeChanged = [this](TIMBaseTreeView*, TIMTreeNode*) { RangeNodeChanged(); };
    FSelTree->OnNodeChanged = [this](TIMBaseTreeView*, TIMTreeNode*) { SelNodeChanged(); };
    FinishCreate();
}

// The views were built on references to the trees. The trees are members and would be destroyed
// before the base class frees its child widgets, so the views have to go first.
TIMInvitForm::~TIMInvitForm() {
    delete FRangeView;
    delete FSelView;
}

// The guard notices the form being deleted inside the modal loop. After RunModal no member may be
// touched unless the guard still holds, and a deleted form counts as not invited.
bool TIMInvitForm::Run() {
    FThread.check();
    ResetSelection();
    const QPointer<TIMInvitForm> self(this);
    const bool invited = TIMDialogService::Instance().RunModal(*this);
    return invited && self;
}

void TIMInvitForm::SetIsConnect(bool AValue) {
    TIMDialogBaseForm::SetIsConnect(AValue);
    btnOK()->setEnabled(AValue);
    FState->setText(AValue ? "" : "与服务器断开连接。");
    FState->adjustSize();
}

// The invitation is sent before the base handler runs, while the chosen list is still as the user
// left it.
void TIMInvitForm::btnOKClick() {
    DoInvit();
    TIMDialogBaseForm::btnOKClick();
}

const TIMPerson* TIMInvitForm::RangeCurrent() const {
    const TIMTreeNode* n = FSelRangeTree->CurrentNode();
    return n && n->Data ? static_cast<const TIMPerson*>(n->Data) : nullptr;
}

// An id that is not in the list leaves the current node as it was. The change handler is called in
// either case, so the add button matches whatever is current.
void TIMInvitForm::SetRangeCurrent(std::uint32_t AUserId) {
    for (TIMTreeNode* n : FSelRangeTree->VisibleNodes())
        if (IdOf(n) == AUserId)
            FSelRangeTree->SetCurrentNode(n);
    RangeNodeChanged();
}

void TIMInvitForm::SetSelCurrent(std::uint32_t AUserId) {
    for (TIMTreeNode* n : FSelTree->VisibleNodes())
        if (IdOf(n) == AUserId)
            FSelTree->SetCurrentNode(n);
    SelNodeChanged();
}

std::vector<std::uint32_t> TIMInvitForm::RangeIds() const {
    std::vector<std::uint32_t> out;
    for (const TIMTreeNode* n : FSelRangeTree->VisibleNodes())
        out.push_back(IdOf(n));
    return out;
}

std::vector<std::uint32_t> TIMInvitForm::ChosenIds() const {
    std::vector<std::uint32_t> out;
    for (const auto& [id, p] : FSelKeysList)
        out.push_back(id);
    return out;
}

// Removing is possible for a real person who is not fixed. With an empty list the id is 0 and the
// button goes grey.
void TIMInvitForm::SelNodeChanged() {
    const std::uint32_t id = IdOf(FSelTree->CurrentNode());
    FDel->setEnabled(id != 0 && !IsFixed(id));
}

bool TIMInvitForm::IsFixed(std::uint32_t AUserId) const {
    return std::find(FInvitArray.begin(), FInvitArray.end(), AUserId) != FInvitArray.end();
}

// Overwrites the entry with the last one and drops the last, so the order is not kept: removing 5
// from {5, 7, 9} leaves {9, 7}. An unknown id changes nothing.
void TIMInvitForm::Unfix(std::uint32_t AUserId) {
    auto it = std::find(FInvitArray.begin(), FInvitArray.end(), AUserId);
    if (it == FInvitArray.end())
        return;
    *it = FInvitArray.back();
    FInvitArray.pop_back();
}

// The user's own id and an id already chosen are ignored, so calling this twice for one person is
// harmless. The first person added becomes current, which gives the remove button something to act
// on.
void TIMInvitForm::Choose(const TGrpMemberItem& APerson) {
    TIMUser* user = GetIMUser();
    if ((user && APerson.CRMUserID == user->CRMUserId()) || FSelKeysList.count(APerson.CRMUserID))
        return;
    auto person = PersonOf(APerson);
    // The node takes the raw pointer before ownership moves into the map. Moving the unique_ptr
    // does not move the person, so the pointer stays valid.
    TIMTreeNode* n = FSelTree->AddANode(nullptr, "", person.get(), false);
    FSelKeysList.emplace(APerson.CRMUserID, std::move(person));
    if (!FSelTree->CurrentNode())
        FSelTree->SetCurrentNode(n);
    SelNodeChanged();
}

// Nodes are deleted before the map entry, because they point to the person that the entry owns.
// The first remaining node then becomes current. Fixed ids are not checked here; RemoveCurrent
// does that for the user, while MemberLeft must be able to take out a former member.
void TIMInvitForm::Unchoose(std::uint32_t AUserId) {
    for (TIMTreeNode* n : FSelTree->VisibleNodes())
        if (IdOf(n) == AUserId || !n->Data)
            FSelTree->DeleteANode(n);
    FSelKeysList.erase(AUserId);
    const auto rest = FSelTree->VisibleNodes();
    FSelTree->SetCurrentNode(rest.empty() ? nullptr : rest.front());
    SelNodeChanged();
}

void TIMInvitForm::AddCurrent() {
    FThread.check();
    if (const TIMPerson* p = RangeCurrent())
        Choose(ItemOf(*p));
}

void TIMInvitForm::RemoveCurrent() {
    FThread.check();
    const std::uint32_t id = IdOf(FSelTree->CurrentNode());
    if (id != 0 && !IsFixed(id))
        Unchoose(id);
}

// The tree is emptied first, since its nodes point into FSelKeysList. Fixed ids are forgotten as
// well, so a form that has to keep them must not call this.
void TIMInvitForm::ClearChosen() {
    FSelTree->Clear();
    FSelKeysList.clear();
    FInvitArray.clear();
    SelNodeChanged();
}

// Lists the friends of all teams except the blacklist, leaving out unavailable ones while
// FNeedOnlineUser is set. The tree is cleared before FRangePeople frees the people its nodes point
// to.
void TIMInvitForm::FillContacts() {
    FSelRangeTree->Clear();
    FRangePeople.clear();
    TIMUser* user = GetIMUser();
    if (!user)
        return;
    for (const auto& [key, team] : user->FriendManager().Teams()) {
        if (team->TeamClass() == tcBlack)
            continue;
        for (const auto& [id, f] : team->UserList()) {
            if (FNeedOnlineUser && !f->IsPersonAvailable())
                continue;
            FRangePeople.push_back(PersonOf(ItemOf(*f)));
            FSelRangeTree->AddANode(nullptr, "", FRangePeople.back().get(), false);
        }
    }
    FSelRangeTree->AlphaSort();
    const auto nodes = FSelRangeTree->VisibleNodes();
    FSelRangeTree->SetCurrentNode(nodes.empty() ? nullptr : nodes.front());
    RangeNodeChanged();
}

// Choosing the range already shown does nothing unless its list is empty, in which case it is
// loaded again. Id 0 is filled at once from the contacts; another id is asked of the server and
// filled when the reply comes.
void TIMInvitForm::SelectRange(std::uint32_t AId) {
    FThread.check();
    if (AId == FSelIndex && FSelRangeTree->VisibleNodes().size() > 0)
        return;
    // Set before the query goes out, because GroupMembersArrived compares the reply's group with
    // it. If the user picks 12 and then 15, the reply for 12 finds 15 here and is dropped.
    FSelIndex = AId;
    if (AId == 0) {
        FillContacts();
        return;
    }
    TIMClient* client = GetIMClient();
    if (!client)
        return;
    // The reply may come after the dialog has been deleted, so the callback holds a guarded
    // pointer instead of this.
    QPointer<TIMInvitForm> self(this);
    client->QryGrpMembers(AId, [self, AId](std::uint32_t, std::unique_ptr<TGrpMemberItemList> AList) {
        WriteIMLog("查询系统/永久/临时群成员(1503)返回");
        if (self && AList)
            self->GroupMembersArrived(AId, *AList);
    });
}

void TIMInvitForm::GroupMembersArrived(std::uint32_t AGrpId, const TGrpMemberItemList& AList) {
    FThread.check();
    // A reply for a group no longer selected changes nothing.
    if (AGrpId != FSelIndex)
        return;
    // Nodes before people, as in FillContacts. Unavailable members are left out here whatever
    // FNeedOnlineUser says.
    FSelRangeTree->Clear();
    FRangePeople.clear();
    for (const TGrpMemberItem& m : AList.MemberList) {
        auto person = PersonOf(m);
        if (!person->IsPersonAvailable())
            continue;
        FRangePeople.push_back(std::move(person));
        FSelRangeTree->AddANode(nullptr, "", FRangePeople.back().get(), false);
    }
    FSelRangeTree->AlphaSort();
    const auto nodes = FSelRangeTree->VisibleNodes();
    FSelRangeTree->SetCurrentNode(nodes.empty() ? nullptr : nodes.front());
    RangeNodeChanged();
}

// --- a new temporary chat ---------------------------------------------------------------------------

TIMInvCreateTmpForm::TIMInvCreateTmpForm(std::uint32_t AParentChatId, TInvitType AType, QWidget* AParent)
    : TIMInvitForm(AType, AParentChatId, AParent) {
    // Called from this constructor because a virtual call in the base constructor would not reach
    // the override.
    InitRangeList();
}

void TIMInvCreateTmpForm::InitRangeList() {
    // Refilling the box would otherwise emit index changes and start SelectRange halfway through.
    QSignalBlocker block(FRange);
    FRange->clear();
    FRange->addItem("我的联系人", 0u);
    if (TIMUser* user = GetIMUser())
        for (std::uint32_t id : user->GroupManager().GetAllSubGroupId())
            if (const TIMGroup* g = user->GroupManager().SearchGroup(id); g && g->GrpType().GrpClass != GTTEMP)
                FRange->addItem(QString::fromStdString(g->GrpInfo().GrpName), id);
    FRange->setCurrentIndex(0);
}

// Each run starts with nobody chosen and the contacts as range. The combo box is blocked, so
// FSelIndex and the list are set by hand.
void TIMInvCreateTmpForm::ResetSelection() {
    ClearChosen();
    QSignalBlocker block(FRange);
    FRange->setCurrentIndex(0);
    FSelIndex = 0;
    FillContacts();
}

// ResetSelection emptied FInvitArray before the dialog ran, so it now receives the people chosen
// in this run.
void TIMInvCreateTmpForm::DoInvit() {
    for (std::uint32_t id : ChosenIds())
        FInvitArray.push_back(id);
    if (TIMUser* user = GetIMUser())
        user->ChatManager().InvitToChat(FInvitArray, 0);
}

// --- an open temporary chat -------------------------------------------------------------------------

TIMInvAddTmpForm::TIMInvAddTmpForm(std::uint32_t AGrpId, const std::vector<TGrpMemberItem>& AMembers, QWidget* AParent)
    : TIMInvCreateTmpForm(AGrpId, invAdd, AParent) {
    for (const TGrpMemberItem& m : AMembers) {
        // The id is made fixed before Choose, whose final SelNodeChanged then already finds it
        // fixed and keeps the remove button disabled.
        FInvitArray.push_back(m.CRMUserID);
        Choose(m);
    }
}

// Keeps the chosen people and the fixed ids, and just reloads the range. An id that matches no
// range is put in FSelIndex first, otherwise SelectRange would take the range as already shown and
// return.
void TIMInvAddTmpForm::ResetSelection() {
    const std::uint32_t range = FSelIndex;
    FSelIndex = ~0u;
    SelectRange(range);
}

// Sends just the newly chosen ids and makes them fixed. With 5 and 7 fixed and {5, 7, 9} chosen,
// the request carries {9} and FInvitArray becomes {5, 7, 9}.
void TIMInvAddTmpForm::DoInvit() {
    auto info = std::make_unique<TInvitTmpGrpInfo>();
    info->GrpID = FParentChatId;
    for (std::uint32_t id : ChosenIds())
        if (!IsFixed(id)) {
            FInvitArray.push_back(id);
            info->RecvUserIDList.push_back(id);
        }
    if (TIMUser* user = GetIMUser())
        user->ChatManager().DoInitTempChat(std::move(info));
}

// Someone the user had already chosen becomes fixed here, and Choose then adds no second entry.
void TIMInvAddTmpForm::MemberJoined(const TGrpMemberItem& AMember) {
    FThread.check();
    if (!IsFixed(AMember.CRMUserID))
        FInvitArray.push_back(AMember.CRMUserID);
    Choose(AMember);
}

void TIMInvAddTmpForm::MemberLeft(std::uint32_t AUserId) {
    FThread.check();
    Unfix(AUserId);
    Unchoose(AUserId);
}

// --- a permanent group ------------------------------------------------------------------------------

TIMInvAddFormlForm::TIMInvAddFormlForm(std::uint32_t AGrpId, QWidget* AParent)
    : TIMInvitForm(invFormal, AGrpId, AParent) {
    // Must be set before FillContacts runs: a permanent group can be joined by friends who are
    // offline, so they have to be listed.
    FNeedOnlineUser = false;
    FHint->setText("(提示：只能邀请好友)");
    InitRangeList();
}

void TIMInvAddFormlForm::InitRangeList() {
    QSignalBlocker block(FRange);
    FRange->clear();
    FRange->addItem("我的联系人", 0u);
    FRange->setCurrentIndex(0);
}

// Without the membership callback the add button is left as it is. With it, the button is enabled
// for a current person who is not yet a member.
void TIMInvAddFormlForm::RangeNodeChanged() {
    if (!OnCheckIsGroupMember)
        return;
    const TIMPerson* p = RangeCurrent();
    FAdd->setEnabled(p && !OnCheckIsGroupMember(p->PersonBaseInfo().CRMUserID));
}

void TIMInvAddFormlForm::ResetSelection() {
    ClearChosen();
    FSelIndex = 0;
    FillContacts();
}

// The array was emptied when the run began, so an empty one here means that nobody was chosen.
void TIMInvAddFormlForm::DoInvit() {
    for (std::uint32_t id : ChosenIds())
        FInvitArray.push_back(id);
    // Nobody chosen: nothing is sent, nothing is said.
    if (FInvitArray.empty())
        return;
    TIMUser* user = GetIMUser();
    if (!user)
        return;
    user->GroupManager().InvitFromalGroupMember({FParentChatId, FInvitArray, ""});
    TIMFormManager::Instance().ShowMessage("已发出邀请信息");
}

}  // namespace im::ui
