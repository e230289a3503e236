/*
 * Runs two pages of the IM window, the group list and the recent contacts. Each frame owns a tree
 * shown through a TIMTreeView, and its clicks and menu items act on the tree's current node; chats
 * are opened by messages posted through FMain. Group nodes point at groups the group manager owns
 * and may free, so FNodeIds keeps each node's id and GroupOf checks the pointer before use. Recent
 * nodes point at copies the frame keeps in FMembers, which SyncFromManager refreshes.
 */
#include "im/ui/uIMGroupListFrame.h"

#include <QActionGroup>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/ui/ZrQtBoundary.h"
#include "im/common/IMGlobals.h"
#include "im/common/uZrIMLog.h"
#include "im/data/IMLocalData.h"
#include "im/ui/IMTimers.h"
#include "im/ui/uIMTree.h"
#include "im/ui/ufrmIMDialogs.h"
#include "im/ui/ufrmIMGroupInfo.h"
#include "im/ui/ufrmIMPersonInfo.h"
#include "im/user/uIMChatManager.h"
#include "im/user/uIMFriendManager.h"
#include "im/user/uIMGroupManager.h"
#include "im/user/uIMMessageManager.h"
#include "im/user/uIMUser.h"

namespace im::ui {

namespace {

// A closed chat is asked for twice: the first opens it, the second brings it to the front.
void PostChatOpen(const TIMWindowSink& AMain, std::uint32_t AMsg, std::uint32_t AChatId) {
    if (!AMain)
        return;
    TIMUser* user = GetIMUser();
    // Read before the first message goes out, because the sink may open the chat at once and the
    // second message would then be left out. Without a logged-on user the chat counts as closed.
    const bool open = user && user->ChatManager().SearchAChat(AChatId);
    AMain(MakeIMMessage(AMsg, AChatId, 0));
    if (!open)
        AMain(MakeIMMessage(AMsg, AChatId, 0));
}

// The skin's metrics of the two lists (item height, portrait width).
constexpr THeadStruct kGroupListPageHead{36, 28};
constexpr THeadStruct kRecentListPageHead{48, 40};

// Both rights are required. The menus use this to hide entries, and ExitGroup and
// btnCreateGroupClick test it again before they act.
bool ListCanManageGroups() { return IMRightFlag("F_IM_GROUP_QUERY") && IMRightFlag("F_IM_GROUP_MANAGE"); }

// The object name is the key MenuItem looks up later; the caption can't serve for that, since
// PrepareGroupMenu changes the one of N5.
QAction* AddListMenuItem(QMenu* AMenu, const char* AName, const char* ACaption) {
    QAction* a = AMenu->addAction(QString::fromUtf8(ACaption));
    a->setObjectName(AName);
    return a;
}

QAction* FindListMenuItem(const QMenu* AMenu, const char* AName) {
    if (!AMenu)
        return nullptr;
    return AMenu->findChild<QAction*>(AName);
}

// The group tree asks its owner before each paint, so that a node whose
// group the manager freed is dropped before its pointer is read.
class TIMGroupListTree : public TIMGroupTree {
public:
    using TIMGroupTree::TIMGroupTree;
    std::function<void()> BeforePaint;
    void Paint(gfx::Canvas& ACanvas) override {
        if (BeforePaint)
            BeforePaint();
        TIMGroupTree::Paint(ACanvas);
    }
};

// A child widget shows its parent's background unless autoFillBackground is set, so the white
// palette colour needs both settings.
QWidget* ListWindowPanel(QWidget* AParent, const char* AName) {
    auto* w = new QWidget(AParent);
    w->setObjectName(AName);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
    return w;
}

}  // namespace

// --- groups ------------------------------------------------------------------------------------

TIMGroupListFrame::TIMGroupListFrame(TIMWindowSink AMain, QWidget* AParent)
    : TfrmIMBaseFrame(AParent), FMain(std::move(AMain)) {
    setObjectName("TIMGroupListFrame");
    resize(width(), 392);
    auto* l = new QVBoxLayout(pnlBase());
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    FGroupTool = ListWindowPanel(pnlBase(), "PnlGroupTool");
    FGroupTool->setFixedHeight(25);
    auto* toolRow = new QHBoxLayout(FGroupTool);
    toolRow->setContentsMargins(6, 0, 6, 0);
    FUrlCreateGroup = new QLabel(QStringLiteral("<a href=\"#\">新建群</a>"), FGroupTool);
    FUrlCreateGroup->setObjectName("UrlCreateGroup");
    FUrlCreateGroup->setTextFormat(Qt::RichText);
    // QLabel emits linkActivated only while it does not open links itself, which is its default;
    // the \"#\" target is just there to make the text clickable.
    QObject::connect(FUrlCreateGroup, &QLabel::linkActivated, this,
                     [this] { core::Guarded(this, [&] { btnCreateGroupClick(); }); });
    toolRow->addWidget(FUrlCreateGroup);
    toolRow->addStretch(1);
    FGroupTool->hide();
    l->addWidget(FGroupTool);
    QWidget* pnlGroup = ListWindowPanel(pnlBase(), "pnlGroup");
    auto* gl = new QVBoxLayout(pnlGroup);
    gl->setContentsMargins(2, 2, 2, 2);
    l->addWidget(pnlGroup, 1);

    // Built through a local of the derived type, because FGroupTree is used as a TIMGroupTree,
    // which does not have the BeforePaint hook.
    auto tree = std::make_unique<TIMGroupListTree>(kGroupListPageHead);
    // The timer takes the frame as its context, so the delayed repaint is cancelled if the frame
    // is destroyed first.
    tree->BeforePaint = [this] {
        core::Guarded(this, [&] {
            // Painting may not change what it paints: the rows move on the next turn.
            if (DropGoneGroups())
                QTimer::singleShot(0, this, [this] { core::Guarded(this, [&] { FGroupTree->InvalidateAll(); }); });
        });
    };
    FGroupTree = std::move(tree);
    FGroupTree->OnNodeDblClick = [this](TIMBaseTreeView*, TIMTreeNode*) {
        core::Guarded(this, [&] { SendGroupMsg(); });
    };
    FGroupTree->OnPopUpMenuEvent = [this](TIMBaseTreeView*) {
        core::Guarded(this, [&] {
            if (QMenu* m = PrepareGroupMenu())
                m->popup(QCursor::pos());
        });
    };
    FGroupTree->OnPopUpBlankMenuEvent = [this](TIMBaseTreeView*) {
        core::Guarded(this, [&] {
            if (QMenu* m = PrepareBlankMenu())
                m->popup(QCursor::pos());
        });
    };
    FView = new TIMTreeView(*FGroupTree, pnlGroup);
    FView->setObjectName("GroupTree");
    gl->addWidget(FView);

    FGrpMenu = new QMenu(this);
    FGrpMenu->setObjectName("PopUpGrpMenu");
    QObject::connect(AddListMenuItem(FGrpMenu, "N1", "发送群消息"), &QAction::triggered, this,
                     [this] { core::Guarded(this, [&] { SendGroupMsg(); }); });
    QObject::connect(AddListMenuItem(FGrpMenu, "N2", "查看群资料"), &QAction::triggered, this,
                     [this] { core::Guarded(this, [&] { LookGroupInfo(); }); });
    QObject::connect(AddListMenuItem(FGrpMenu, "N3", "查看对话记录"), &QAction::triggered, this,
                     [this] { core::Guarded(this, [&] { LookHistory(); }); });
    QMenu* settings = FGrpMenu->addMenu(QStringLiteral("群消息设置"));
    settings->menuAction()->setObjectName("N4");
    // An action group is exclusive by default, so checking one of the three settings unchecks the
    // others.
    auto* radio = new QActionGroup(settings);
    const char* names[3] = {"N6", "N7", "N8"};
    const char* captions[3] = {"接收并提示消息", "接收不提示消息", "不接收消息"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = AddListMenuItem(settings, names[i], captions[i]);
        // Found by name through the group menu as well.
        a->setParent(FGrpMenu);
        a->setCheckable(true);
        // The index serves twice: SetMsgFlag takes it as its tag, and PrepareGroupMenu compares it
        // with the number of the group's MsgSet. The order of the names and captions must
        // therefore follow both.
        a->setData(i);
        radio->addAction(a);
        QObject::connect(a, &QAction::triggered, this,
                         [this, a] { core::Guarded(this, [&] { SetMsgFlag(a->data().toInt()); }); });
    }
    QObject::connect(AddListMenuItem(FGrpMenu, "N5", "退出该群"), &QAction::triggered, this,
                     [this] { core::Guarded(this, [&] { ExitGroup(); }); });

    FBlankMenu = new QMenu(this);
    FBlankMenu->setObjectName("PopUpMenuBlank");
    QObject::connect(AddListMenuItem(FBlankMenu, "N9", "新建群"), &QAction::triggered, this,
                     [this] { core::Guarded(this, [&] { btnCreateGroupClick(); }); });
    QObject::connect(AddListMenuItem(FBlankMenu, "N10", "查找群"), &QAction::triggered, this, [this] {
        core::Guarded(this, [&] {
            if (OnSearchGroupEvent)
                OnSearchGroupEvent();
        });
    });
    QObject::connect(AddListMenuItem(FBlankMenu, "N11", "刷新列表"), &QAction::triggered, this,
                     [this] { core::Guarded(this, [&] { RefreshList(); }); });

    AddPrincipal("F_IM");
    AddPrincipal("F_IM_GROUP_MANAGE");
    AddPrincipal("F_IM_GROUP_QUERY");
}

// Left to Qt, the view would be deleted with the frame's other children in the base destructor,
// after the member FGroupTree is already gone.
TIMGroupListFrame::~TIMGroupListFrame() {
    // The view paints the tree: it goes first.
    delete FView;
    FView = nullptr;
}

TIMGroupTree& TIMGroupListFrame::GroupTree() const { return *FGroupTree; }

// Looked up afresh at each call and null when nobody is logged on, so a caller should not keep the
// result across anything that runs an event loop.
TIMGroupManager* TIMGroupListFrame::Groups() const {
    TIMUser* user = GetIMUser();
    return user ? &user->GroupManager() : nullptr;
}

void TIMGroupListFrame::Post(TIMWindowMessage AMessage) const {
    if (FMain)
        FMain(std::move(AMessage));
}

// Answers the node's group only if the manager still holds that same object. The node's pointer is
// compared, never read: if group 7 was freed and loaded again at another address, SearchGroup(7)
// gives a different pointer and the result is null.
TIMGroup* TIMGroupListFrame::GroupOf(const TIMTreeNode* ANode) const {
    if (!ANode)
        return nullptr;
    const auto it = FNodeIds.find(ANode);
    TIMGroupManager* m = Groups();
    if (it == FNodeIds.end() || !m)
        return nullptr;
    TIMGroup* g = m->SearchGroup(it->second);
    return g == ANode->Data ? g : nullptr;
}

// Goes by the saved ids alone, so it can also answer a node whose group is gone; callers that need
// the group check with GroupOf as well.
TIMTreeNode* TIMGroupListFrame::FindNode(std::uint32_t AGrpId) const {
    for (const auto& [node, id] : FNodeIds)
        if (id == AGrpId)
            return const_cast<TIMTreeNode*>(node);
    return nullptr;
}

TIMGroup* TIMGroupListFrame::CurrentGroup() const { return GroupOf(FGroupTree->CurrentNode()); }

// The id is copied while the group is alive, since it could not be read from the node's pointer
// once the manager has freed the group.
void TIMGroupListFrame::AddGroupNode(TIMGroup& AGroup) {
    TIMTreeNode* n = FGroupTree->AddANode(nullptr, "", &AGroup, false);
    FNodeIds[n] = AGroup.GrpInfo().GrpID;
    AGroup.SetIsAddToUI(true);
}

// The map entry goes with the node; a stale key could otherwise match a later node allocated at
// the same address.
void TIMGroupListFrame::DeleteNode(TIMTreeNode* ANode) {
    FNodeIds.erase(ANode);
    FGroupTree->DeleteANode(ANode);
}

// Collects the nodes first, because DeleteNode erases from FNodeIds and would invalidate the
// loop's iterator. The answer tells the paint hook whether a repaint has to be scheduled.
bool TIMGroupListFrame::DropGoneGroups() {
    std::vector<TIMTreeNode*> gone;
    for (const auto& [node, id] : FNodeIds)
        if (!GroupOf(node))
            gone.push_back(const_cast<TIMTreeNode*>(node));
    for (TIMTreeNode* n : gone)
        DeleteNode(n);
    return !gone.empty();
}

// Gone nodes are dropped first, so that neither the sort nor the repaint meets a node with a freed
// group.
void TIMGroupListFrame::Sort() {
    DropGoneGroups();
    FGroupTree->AlphaSort();
    FGroupTree->InvalidateAll();
}

void TIMGroupListFrame::InitGroups() {
    FThread.check();
    TIMGroupManager* m = Groups();
    // Emptied before the manager is tested, so the page shows nothing rather than old groups when
    // no user is logged on.
    FGroupTree->Clear();
    FNodeIds.clear();
    if (!m)
        return;
    // The manager's order, each node going first; the sort below decides.
    for (const auto& [id, g] : m->GroupList())
        if (g->GrpType().GrpClass != GTTEMP)
            AddGroupNode(*g);
    Sort();
    m->SubscribeGroupInfo();
}

// A group that is already listed changes nothing, so a repeated notice adds no second node and
// makes no second subscription.
void TIMGroupListFrame::AddAGroup(std::uint32_t AGrpId) {
    FThread.check();
    TIMGroupManager* m = Groups();
    TIMGroup* g = m ? m->SearchGroup(AGrpId) : nullptr;
    // A temporary group lives in its chat only, as at InitGroups.
    if (!g || g->GrpType().GrpClass == GTTEMP || FindNode(AGrpId))
        return;
    AddGroupNode(*g);
    g->Subcribe();
    Sort();
}

void TIMGroupListFrame::DelAGrp(std::uint32_t AGrpId) {
    FThread.check();
    if (TIMTreeNode* n = FindNode(AGrpId))
        DeleteNode(n);
}

// The new data may change the group's place in the list, so the node's update is followed by a
// sort.
void TIMGroupListFrame::UpdateInfo(std::uint32_t AGroupId) {
    FThread.check();
    TIMTreeNode* n = FindNode(AGroupId);
    if (!n || !GroupOf(n))
        return;
    FGroupTree->UpdateNode(n);
    Sort();
}

std::vector<std::uint32_t> TIMGroupListFrame::GroupIds() const {
    std::vector<std::uint32_t> out;
    for (TIMTreeNode* n : FGroupTree->VisibleNodes())
        if (const auto it = FNodeIds.find(n); it != FNodeIds.end())
            out.push_back(it->second);
    return out;
}

// Makes the group's node the current one, which the menu commands then act on. False, with the
// current node unchanged, if the group is not listed or its node is stale.
bool TIMGroupListFrame::SelectGroup(std::uint32_t AGrpId) {
    TIMTreeNode* n = FindNode(AGrpId);
    if (!n || !GroupOf(n))
        return false;
    FGroupTree->SetCurrentNode(n);
    return true;
}

void TIMGroupListFrame::SendGroupMsg() {
    FThread.check();
    TIMGroup* g = CurrentGroup();
    if (!g)
        return;
    // Id and message are taken from the group before posting; after that the group is not touched,
    // whatever the sink does.
    const std::uint32_t id = g->GrpInfo().GrpID;
    const std::uint32_t msg =
        g->GrpType().GrpClass == GTTEMP ? std::uint32_t(WM_IM_TEMPGROUP_CREATED) : WM_IM_OPEN_GROUP_CHAT;
    PostChatOpen(FMain, msg, id);
}

void TIMGroupListFrame::LookGroupInfo() {
    FThread.check();
    if (TIMGroup* g = CurrentGroup())
        TIMGroupInfoForm::GetGroupInfoForm(g->GrpInfo().GrpID).ShowNormal();
}

void TIMGroupListFrame::LookHistory() {
    FThread.check();
    TIMGroup* g = CurrentGroup();
    TIMUser* user = GetIMUser();
    if (!g || !user)
        return;
    user->ChatManager().LookHistory(g->GrpType().GrpClass == GTTEMP ? ctTemp : ctGroup, g->GrpInfo().GrpID);
}

// Applies the setting to the group, then to the local settings, then to the subscription. Tag 2
// stores trfNotRec and unsubscribes; tags 0 and 1 store trfRec and trfNoHint and keep the group
// subscribed. Any other tag stores trfRec and leaves the subscription alone.
void TIMGroupListFrame::SetMsgFlag(int ATag) {
    FThread.check();
    TIMGroup* g = CurrentGroup();
    if (!g)
        return;
    TFriendMsgRecSet set = trfRec;
    if (ATag == 1)
        set = trfNoHint;
    else if (ATag == 2)
        set = trfNotRec;
    g->SetMsgSet(set);
    // Kept with the user's local settings, which the next log-on reads.
    TGrpMsgSetList& list = TIMLocalData::CreateInstance().GroupMsgSetList();
    const std::uint32_t id = g->GrpInfo().GrpID;
    // An existing entry is overwritten in place, so setting the same group repeatedly does not
    // pile up entries for its id.
    const auto it = std::find_if(list.begin(), list.end(), [id](const auto& e) { return e.UserId == id; });
    if (it != list.end())
        it->MsgSetFlag = static_cast<std::uint16_t>(set);
    else
        list.push_back({id, static_cast<std::uint16_t>(set)});
    if (ATag == 0 || ATag == 1) {
        if (!g->IsSubsribe())
            g->Subcribe();
    } else if (ATag == 2) {
        g->UnSubcribe();
    }
}

// The creator dissolves the group, any other member leaves it. Nothing happens for a system group,
// without the group rights, or when the question is declined.
void TIMGroupListFrame::ExitGroup() {
    FThread.check();
    TIMGroup* g = CurrentGroup();
    if (!g || !Groups() || g->GrpType().GrpClass == GTSYS || !ListCanManageGroups())
        return;
    // Both values are copied before the question because g may no longer be valid afterwards. The
    // later choice between FireAGrp and ExitAGrp uses this same creator value, so it matches the
    // question the user answered.
    const bool creator = g->GrpType().IsCreater;
    const std::uint32_t id = g->GrpInfo().GrpID;
    // Turns null if the frame is deleted while the question is open; it is tested right after
    // Confirm, before any member is used.
    QPointer<TIMGroupListFrame> self(this);
    if (!TIMDialogService::Instance().Confirm(creator ? "确定要解散该群?" : "确定要退出该群？") || !self)
        return;
    // The question ran a loop: the group, or the user with his managers, may
    // have gone meanwhile.
    TIMGroupManager* m = Groups();
    g = m ? m->SearchGroup(id) : nullptr;
    if (!g)
        return;
    if (g->IsSubsribe())
        g->UnSubcribe();
    // The manager frees the group: its node goes before.
    DelAGrp(id);
    if (creator)
        m->FireAGrp(id);
    else
        m->ExitAGrp(id);
    // Sent last, when the manager's call has been made, and with the copied id, since the group
    // object may be gone by now.
    Post(MakeIMMessage(WM_IM_GROUP_GONE, id, 0));
}

// Adds no nodes: it has the manager check its subscriptions, then drops the stale nodes and sorts
// the rest. InitGroups is what rebuilds the list.
void TIMGroupListFrame::RefreshList() {
    FThread.check();
    if (TIMGroupManager* m = Groups())
        m->CheckGroupSubList();
    Sort();
}

void TIMGroupListFrame::btnCreateGroupClick() {
    FThread.check();
    if (!ListCanManageGroups())
        return;
    if (TIMCreateGroupForm* form = IMDialogs().DialogAs<TIMCreateGroupForm>(TIMDialogKind::CreateGroup))
        form->ShowNormal();
}

// The one menu serves every group, so visibility, caption and check marks are all set again at
// each opening. Null means there is no current group and no menu should open.
QMenu* TIMGroupListFrame::PrepareGroupMenu() {
    FThread.check();
    DropGoneGroups();
    TIMGroup* g = CurrentGroup();
    if (!g)
        return nullptr;
    QAction* leave = MenuItem("N5");
    const bool creator = g->GrpType().IsCreater;
    leave->setVisible(g->GrpType().GrpClass != GTSYS && ListCanManageGroups());
    leave->setText(QString::fromUtf8(creator ? "解散该群" : "退出该群"));
    leave->setData(creator ? 0 : 1);
    const char* names[3] = {"N6", "N7", "N8"};
    for (int i = 0; i < 3; ++i)
        MenuItem(names[i])->setChecked(static_cast<int>(g->MsgSet()) == i);
    return FGrpMenu;
}

// N11, the refresh, stays visible without the group rights, so this menu always has an entry to
// show.
QMenu* TIMGroupListFrame::PrepareBlankMenu() {
    FThread.check();
    const bool manage = ListCanManageGroups();
    MenuItem("N9")->setVisible(manage);
    MenuItem("N10")->setVisible(manage);
    return FBlankMenu;
}

// The names N1 to N11 are unique across the two menus, so the order of the search does not matter;
// a new entry needs a name neither menu uses.
QAction* TIMGroupListFrame::MenuItem(const char* AName) const {
    if (QAction* a = FindListMenuItem(FGrpMenu, AName))
        return a;
    if (QAction* a = FindListMenuItem(FBlankMenu, AName))
        return a;
    return nullptr;
}

void TIMGroupListFrame::SetIsConnect(bool AValue) {
    FThread.check();
    TfrmIMBaseFrame::SetIsConnect(AValue);
    FUrlCreateGroup->setEnabled(AValue);
    FGroupTree->SetIsConnect(AValue);
    // findChildren goes down into submenus, so the message settings are switched too. Enabling is
    // independent of the visibility the Prepare methods set: a hidden entry stays hidden after a
    // reconnect.
    for (QMenu* menu : {FGrpMenu, FBlankMenu})
        for (QAction* a : menu->findChildren<QAction*>())
            a->setEnabled(AValue);
    if (QAction* settings = MenuItem("N4"))
        settings->setEnabled(AValue);
}

void TIMGroupListFrame::FocusFrame() {
    FThread.check();
    FocusWhenAble(FView ? &FView->Host() : nullptr);
}

// --- recent contacts -----------------------------------------------------------------------------

TIMRecentListFrame::TIMRecentListFrame(TIMWindowSink AMain, QWidget* AParent)
    : TfrmIMBaseFrame(AParent), FMain(std::move(AMain)) {
    setObjectName("TIMRecentListFrame");
    auto* l = new QVBoxLayout(pnlBase());
    l->setContentsMargins(0, 0, 0, 0);
    QWidget* pnlRecent = ListWindowPanel(pnlBase(), "pnlRecent");
    auto* rl = new QVBoxLayout(pnlRecent);
    rl->setContentsMargins(2, 2, 2, 2);
    l->addWidget(pnlRecent, 1);
    FRecentTree = std::make_unique<TIMRecentTree>(kRecentListPageHead);
    FRecentTree->OnNodeDblClick = [this](TIMBaseTreeView*, TIMTreeNode*) { core::Guarded(this, [&] { SendMsg(); }); };
    FRecentTree->OnPopUpMenuEvent = [this](TIMBaseTreeView*) {
        core::Guarded(this, [&] {
            if (QMenu* m = PrepareRecentMenu())
                m->popup(QCursor::pos());
        });
    };
    FView = new TIMTreeView(*FRecentTree, pnlRecent);
    FView->setObjectName("RecentTree");
    rl->addWidget(FView);
    FMenu = new QMenu(this);
    FMenu->setObjectName("PopUpRecentMenu");
    QObject::connect(AddListMenuItem(FMenu, "N1", "发送消息"), &QAction::triggered, this,
                     [this] { core::Guarded(this, [&] { SendMsg(); }); });
    QObject::connect(AddListMenuItem(FMenu, "N2", "查看资料"), &QAction::triggered, this,
                     [this] { core::Guarded(this, [&] { LookInfo(); }); });
}

// The view goes before FRecentTree for the same reason as in the group frame: it holds a reference
// to the tree.
TIMRecentListFrame::~TIMRecentListFrame() {
    delete FView;
    FView = nullptr;
}

TIMRecentTree& TIMRecentListFrame::RecentTree() const { return *FRecentTree; }

// The cast needs no check against a manager, because AddMemberNode sets Data to a copy in
// FMembers, and a copy is released only after its node has gone.
TIMRecentMember* TIMRecentListFrame::MemberOf(const TIMTreeNode* ANode) const {
    return ANode ? static_cast<TIMRecentMember*>(ANode->Data) : nullptr;
}

// Searches from the back, so if an id were listed twice the later item would be found.
TIMTreeNode* TIMRecentListFrame::FindNode(std::uint32_t AUserId) const {
    const auto& items = FRecentTree->Items();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (const TIMRecentMember* m = MemberOf(it->get()); m && m->PersonBaseInfo().CRMUserID == AUserId)
            return it->get();
    return nullptr;
}

void TIMRecentListFrame::AddMemberNode(const TIMRecentMember& AMember) {
    // A copy of its own keeps the node's pointer valid when the manager changes or empties its
    // list.
    auto copy = std::make_unique<TIMRecentMember>(AMember.PersonBaseInfo().CRMUserID, ptRecent);
    copy->SetRecentInfo(AMember.RecentInfo());
    // The entry's own records last: a person added from a chat has no recent record.
    copy->PersonBaseInfo() = AMember.PersonBaseInfo();
    copy->PersonStateInfo() = AMember.PersonStateInfo();
    copy->SetWage(AMember.Wage());
    FRecentTree->AddANode(nullptr, "", copy.get(), false);
    // Moving the unique_ptr, or a later growth of the vector, does not move the object itself, so
    // the pointer given to the node stays good.
    FMembers.push_back(std::move(copy));
}

// Refreshes entries found in both lists and neither adds nor removes any; an entry the manager no
// longer has keeps its last values.
void TIMRecentListFrame::SyncFromManager() {
    TIMUser* user = GetIMUser();
    if (!user)
        return;
    for (const auto& m : user->RecentManager().RecentList())
        for (auto& own : FMembers)
            if (own->PersonBaseInfo().CRMUserID == m->PersonBaseInfo().CRMUserID) {
                // DelAMember picks entries by this number, so the copies have to follow the
                // manager's.
                own->SetWage(m->Wage());
                own->PersonStateInfo() = m->PersonStateInfo();
            }
}

void TIMRecentListFrame::Sort() {
    FRecentTree->AlphaSort();
    FRecentTree->InvalidateAll();
}

void TIMRecentListFrame::InitRecent() {
    FThread.check();
    // The tree is cleared before FMembers because its nodes point into it.
    FRecentTree->Clear();
    FMembers.clear();
    if (TIMUser* user = GetIMUser())
        for (const auto& m : user->RecentManager().RecentList())
            AddMemberNode(*m);
    Sort();
}

// Takes the last entry of the manager's list as the new one, so the manager must have appended it
// before this call. If that person is already listed, only the refresh and the sort take place.
void TIMRecentListFrame::AddAMember() {
    FThread.check();
    TIMUser* user = GetIMUser();
    if (!user || user->RecentManager().RecentList().empty())
        return;
    const TIMRecentMember& last = *user->RecentManager().RecentList().back();
    if (!FindNode(last.PersonBaseInfo().CRMUserID))
        AddMemberNode(last);
    SyncFromManager();
    Sort();
}

// Removes every entry with this wage. The nodes are gathered first, since deleting one changes the
// Items being walked.
void TIMRecentListFrame::DelAMember(std::int32_t AWage) {
    FThread.check();
    std::vector<TIMTreeNode*> gone;
    const auto& items = FRecentTree->Items();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (const TIMRecentMember* m = MemberOf(it->get()); m && m->Wage() == AWage)
            gone.push_back(it->get());
    for (TIMTreeNode* n : gone) {
        // Saved before the node is deleted; it is then only compared, to find the copy to release.
        // The node goes first, so it never points at a freed copy.
        const void* data = n->Data;
        FRecentTree->DeleteANode(n);
        std::erase_if(FMembers, [data](const auto& m) { return m.get() == data; });
    }
    if (!gone.empty())
        Sort();
}

void TIMRecentListFrame::UpdateMembers() {
    FThread.check();
    SyncFromManager();
    Sort();
}

void TIMRecentListFrame::UpdateFriendDetail(const TFRDDetail& AInfo) {
    FThread.check();
    TIMTreeNode* n = FindNode(AInfo.CRMUserID);
    if (!n)
        return;
    // MemberOf cannot be null here, since FindNode matched the node through its member.
    MemberOf(n)->SetPersonDetailInfo(AInfo);
    FRecentTree->UpdateNode(n);
}

// The state comes from the friend manager, not the recent list. The entry stays as it is when the
// friend manager does not find the person.
void TIMRecentListFrame::UpdateFriendPersonInfo(std::uint32_t AFriendId) {
    FThread.check();
    TIMTreeNode* n = FindNode(AFriendId);
    TIMUser* user = GetIMUser();
    if (!n || !user)
        return;
    const TIMFriendMember* p = user->FriendManager().SearchPerson(AFriendId);
    if (!p)
        return;
    MemberOf(n)->PersonStateInfo() = p->PersonStateInfo();
    FRecentTree->UpdateNode(n);
}

std::vector<std::uint32_t> TIMRecentListFrame::MemberIds() const {
    std::vector<std::uint32_t> out;
    for (TIMTreeNode* n : FRecentTree->VisibleNodes())
        if (const TIMRecentMember* m = MemberOf(n))
            out.push_back(m->PersonBaseInfo().CRMUserID);
    return out;
}

bool TIMRecentListFrame::SelectMember(std::uint32_t AUserId) {
    TIMTreeNode* n = FindNode(AUserId);
    if (!n)
        return false;
    FRecentTree->SetCurrentNode(n);
    return true;
}

void TIMRecentListFrame::SendMsg() {
    FThread.check();
    const TIMRecentMember* m = MemberOf(FRecentTree->CurrentNode());
    if (!m)
        return;
    PostChatOpen(FMain, WM_IM_MEMBER_CHAT, m->PersonBaseInfo().CRMUserID);
}

void TIMRecentListFrame::LookInfo() {
    FThread.check();
    if (const TIMRecentMember* m = MemberOf(FRecentTree->CurrentNode()))
        TIMLookPersonInfoForm::CreateLookInfoForm(m->PersonBaseInfo().CRMUserID).ShowNormal();
}

// Null without a current entry, in which case the caller opens no menu.
QMenu* TIMRecentListFrame::PrepareRecentMenu() {
    FThread.check();
    return MemberOf(FRecentTree->CurrentNode()) ? FMenu : nullptr;
}

// Searches this frame's menu only, so N1 and N2 do not clash with the group frame's entries of the
// same names.
QAction* TIMRecentListFrame::MenuItem(const char* AName) const { return FindListMenuItem(FMenu, AName); }

// The lookups are used without a null test because the constructor creates both names; renaming an
// entry there means changing it here too.
void TIMRecentListFrame::SetIsConnect(bool AValue) {
    FThread.check();
    TfrmIMBaseFrame::SetIsConnect(AValue);
    MenuItem("N1")->setEnabled(AValue);
    MenuItem("N2")->setEnabled(AValue);
}

void TIMRecentListFrame::FocusFrame() {
    FThread.check();
    FocusWhenAble(FView ? &FView->Host() : nullptr);
}

}  // namespace im::ui
