/*
 * Builds and runs the information window of a permanent group, at most one registered per group id
 * in a map that owns the forms. The constructor fills in what is known locally and asks the server
 * for the rest; the reply fills the fields and decides whether the user may edit. The member list
 * is fetched only when its tab is first opened, and that reply decides which member buttons show.
 * Confirming sends the edited data through the group manager, and closing takes the form out of
 * the map before deleting it. Replies hold guarded pointers, as the window may be gone by then.
 */
#include "im/ui/ufrmIMGroupInfo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "im/common/uZrIMLog.h"
#include "im/protocol/uIMClient.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/IMTimers.h"
#include "im/ui/uIMPortrait.h"
#include "im/ui/uIMTree.h"
#include "im/ui/ufrmIMDialogFamily.h"
#include "im/ui/ufrmIMInvit.h"
#include "im/ui/ufrmIMPersonInfo.h"
#include "im/user/uIMGroupManager.h"
#include "im/user/uIMUser.h"

namespace im::ui {

namespace {

platform::ThreadAffinity& RegistryThread() {
    static platform::ThreadAffinity single;
    return single;
}

// Every lookup, insertion and removal goes through here, so the thread check covers them all. The
// map owns the forms: erasing an entry destroys its window at once.
std::map<std::uint32_t, std::unique_ptr<TIMGroupInfoForm>>& Registry() {
    RegistryThread().check();
    static std::map<std::uint32_t, std::unique_ptr<TIMGroupInfoForm>> single;
    return single;
}

// Locks or unlocks the memo and shows the state by its background: white when it can be edited,
// pale yellow (255, 255, 225) when it is only for reading.
void SetEditable(TIMLimitedMemo* AMemo, bool AEditable) {
    AMemo->setReadOnly(!AEditable);
    QPalette p = AMemo->palette();
    p.setColor(QPalette::Base, AEditable ? QColor(Qt::white) : QColor(255, 255, 225));
    AMemo->setPalette(p);
}

}  // namespace

// Builds the form on the first request for an id and returns the same one afterwards. The
// reference holds only until the form is closed or freed, so callers should not keep it.
TIMGroupInfoForm& TIMGroupInfoForm::GetGroupInfoForm(std::uint32_t AGrpId) {
    auto& r = Registry();
    auto it = r.find(AGrpId);
    if (it == r.end())
        it = r.emplace(AGrpId, std::make_unique<TIMGroupInfoForm>(AGrpId)).first;
    return *it->second;
}

TIMGroupInfoForm* TIMGroupInfoForm::FindGroupInfoForm(std::uint32_t AGrpId) {
    auto& r = Registry();
    auto it = r.find(AGrpId);
    return it == r.end() ? nullptr : it->second.get();
}

// Destroys the window immediately, unlike CloseForm, which defers it; so it must not be called
// from one of the form's own handlers. An id without a form is ignored.
void TIMGroupInfoForm::FreeGroupInfoForm(std::uint32_t AGrpId) { Registry().erase(AGrpId); }

void TIMGroupInfoForm::FreeAllGroupInfoForms() { Registry().clear(); }

TIMGroupInfoForm::TIMGroupInfoForm(std::uint32_t AGrpId) : FGrpId(AGrpId) {
    setObjectName("TIMGroupInfoForm");
    resize(399 + 4, 437 + 25 + 4);
    auto* l = new QVBoxLayout(pnlMiddle());
    FPages = new QTabWidget(pnlMiddle());
    FPages->setObjectName("pgcGroupInfo");
    l->addWidget(FPages);
    auto* info = new QWidget;
    auto* f = new QFormLayout(info);
    auto edit = [info](const char* AName) {
        auto* e = new QLineEdit(info);
        e->setObjectName(AName);
        e->setReadOnly(true);
        return e;
    };
    auto label = [info](const char* AText) {
        auto* lb = new QLabel(AText, info);
        lb->setTextFormat(Qt::PlainText);
        return lb;
    };
    FId = edit("edtGrpId");
    FName = edit("edtGrpName");
    FName->setMaxLength(30);
    FCreator = edit("edtGrpCreator");
    FCreateTime = edit("edtCreateName");
    FHead = new QLabel(info);
    FHead->setObjectName("imgHead");
    FHead->setFixedSize(40, 40);
    FHead->setScaledContents(true);
    // A plain label has no click signal, so its mouse events are caught in eventFilter.
    FHead->installEventFilter(this);
    FDescription = new TIMLimitedMemo(30, info);
    FDescription->setObjectName("mmoGrpDescription");
    FDescription->setFixedHeight(50);
    FBulletin = new TIMLimitedMemo(200, info);
    FBulletin->setObjectName("mmoGrpBulletin");
    f->addRow(label("号码："), FId);
    f->addRow(label("名称："), FName);
    f->addRow(label("创建人："), FCreator);
    f->addRow(label("创建时间："), FCreateTime);
    f->addRow(label("群头像："), FHead);
    f->addRow(label("群描述(所有人可见)："));
    f->addRow(FDescription);
    f->addRow(label("群内公告(仅成员可见)："));
    f->addRow(FBulletin);
    FPages->addTab(info, "群资料");
    FMemberPage = new QWidget;
    auto* ml = new QVBoxLayout(FMemberPage);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    FAdd = new QPushButton("添加成员", FMemberPage);
    FAdd->setObjectName("btnAdd");
    FDel = new QPushButton("删除成员", FMemberPage);
    FDel->setObjectName("btnDel");
    FAdd->setFixedSize(85, 20);
    FDel->setFixedSize(85, 20);
    bar->addWidget(FAdd);
    bar->addWidget(FDel);
    ml->addStretch(1);
    ml->addLayout(bar);
    FPages->addTab(FMemberPage, "群成员");
    // Both buttons stay hidden until MembersArrived has learned the user's own role from the list.
    FAdd->hide();
    FDel->hide();
    QObject::connect(FAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    QObject::connect(FDel, &QPushButton::clicked, this, [this] {
        const auto* m = FMemberTree && FMemberTree->CurrentNode()
                            ? static_cast<const TIMGroupMember*>(FMemberTree->CurrentNode()->Data)
                            : nullptr;
        TIMUser* user = GetIMUser();
        if (!m || !user)
            return;
        // The row is removed only when the call reports success; otherwise the list stays as it
        // was.
        if (user->GroupManager().FireAMember(FGrpId, m->PersonBaseInfo().CRMUserID))
            FMemberTree->DeleteANode(FMemberTree->CurrentNode());
    });
    // Index 1 is the member page, the second tab added. Connected after both tabs exist, so
    // building the form does not trigger a member query.
    QObject::connect(FPages, &QTabWidget::currentChanged, this, [this](int AIndex) {
        if (AIndex == 1)
            ShowMemberPage();
    });
    // Both memos start locked; FormalInfoArrived unlocks them once the user's rights are known.
    SetEditable(FDescription, false);
    SetEditable(FBulletin, false);
    // Takes the portrait from the group already in memory, so that it shows before the server
    // answers.
    if (TIMUser* user = GetIMUser())
        if (const TIMGroup* g = user->GroupManager().SearchGroup(FGrpId))
            FPicId = g->GrpInfo().HeadPicID;
    ShowPortrait();
    FinishCreate();
    if (TIMClient* client = GetIMClient()) {
        // The reply can come after the window was closed and deleted; the QPointer is then null
        // and the answer is dropped.
        QPointer<TIMGroupInfoForm> self(this);
        client->QryFormalGrpInfo(FGrpId, [self](std::uint32_t, std::unique_ptr<TFormalGrpInfo> AInfo) {
            WriteIMLog("查询永久群信息返回处理(1519)");
            if (self && AInfo)
                self->FormalInfoArrived(*AInfo);
        });
    }
}

TIMGroupInfoForm::~TIMGroupInfoForm() {
    // The view was built on a reference to the tree, so it must go first. Left to Qt's parent
    // clean-up, it would outlive the tree. The tree in turn goes before the member records its
    // nodes point at.
    delete FMemberView;
    FMemberTree.reset();
}

// The sign of the id is dropped for the lookup, so -7 shows portrait 7, while the property keeps
// the signed value. If no bitmap is found, the picture shown before stays.
void TIMGroupInfoForm::ShowPortrait() {
    if (const gfx::Bitmap* b = TIMPortrait::CreatePortraitFrame().GetPortrait(std::abs(FPicId)))
        FHead->setPixmap(QPixmap::fromImage(ToQImage(*b)));
    FHead->setProperty("portrait", FPicId);
}

void TIMGroupInfoForm::FormalInfoArrived(const TFormalGrpInfo& I) {
    FThread.check();
    if (I.GrpID != FGrpId)
        return;
    FId->setText(QString::number(I.GrpID));
    FCreator->setText(QString::fromStdString(I.CreateUserName));
    FName->setText(QString::fromStdString(I.GrpName));
    FCreateTime->setText(QString::fromStdString(I.CreateTime));
    FBulletin->setPlainText(QString::fromStdString(I.GrpBulletin));
    FDescription->setPlainText(QString::fromStdString(I.GrpDesc));
    FPicId = I.HeadPicID;
    ShowPortrait();
    TIMUser* user = GetIMUser();
    if (!user)
        return;
    // Editing is open to the group's creator, and to anyone whose member type in the locally known
    // group allows it. A group missing from the manager leaves only the creator test.
    bool may = I.CreateUserId == user->CRMUserId();
    if (const TIMGroup* g = user->GroupManager().SearchGroup(FGrpId))
        may = may || TIMGroup::CanModifyGroupInfo(g->GetAMemberType(user->CRMUserId()));
    FEditable = may;
    SetEditable(FDescription, may);
    SetEditable(FBulletin, may);
}

void TIMGroupInfoForm::ShowMemberPage() {
    FThread.check();
    // The tree doubles as the mark that the page was built, so coming back to the tab neither
    // builds it again nor sends a second query.
    if (FMemberTree)
        return;
    FMemberTree = std::make_unique<TIMDetailList>(THeadStruct{28, 24});
    FMemberTree->OnNodeChanged = [this](TIMBaseTreeView*, TIMTreeNode*) { SelectionChanged(); };
    FMemberView = new TIMTreeView(*FMemberTree, FMemberPage);
    // Goes in above the stretch and the button bar. With a factor of 100 against the stretch's 1,
    // the list gets nearly all the spare height.
    static_cast<QVBoxLayout*>(FMemberPage->layout())->insertWidget(0, FMemberView, 100);
    if (TIMClient* client = GetIMClient()) {
        QPointer<TIMGroupInfoForm> self(this);
        client->QryGrpMembers(FGrpId, [self](std::uint32_t, std::unique_ptr<TGrpMemberItemList> AList) {
            WriteIMLog("查询系统/永久/临时群成员(1503)返回");
            if (self && AList)
                self->MembersArrived(*AList);
        });
    }
}

void TIMGroupInfoForm::MembersArrived(const TGrpMemberItemList& AList) {
    FThread.check();
    if (!FMemberTree)
        ShowMemberPage();
    TIMUser* user = GetIMUser();
    // The nodes hold bare pointers to the records, so the tree is emptied before the records are
    // freed.
    FMemberTree->Clear();
    FGroupMemberList.clear();
    for (const TGrpMemberItem& item : AList.MemberList) {
        auto m = std::make_unique<TIMGroupMember>(item.CRMUserID, ptGrpMember);
        m->SetGrpMemberStateInfo(item);
        m->SetGroupId(FGrpId);
        if (user && item.CRMUserID == user->CRMUserId())
            FSelfIndentify = m->MemberType();
        FMemberTree->AddANode(nullptr, "", m.get(), false);
        // Moving the unique_ptr leaves the record at its address, so the node's pointer stays
        // valid, also when the vector grows.
        FGroupMemberList.push_back(std::move(m));
    }
    const bool manager = FSelfIndentify == gmChair || FSelfIndentify == gmAdmin;
    FAdd->setVisible(manager);
    FDel->setVisible(manager);
    FAdd->setEnabled(true);
    // Deleting needs a selected row; SelectionChanged enables the button when the own role may
    // remove that member.
    FDel->setEnabled(false);
    FMemberTree->InvalidateAll();
}

void TIMGroupInfoForm::SelectionChanged() {
    // Tests whether the button was explicitly hidden, which is how MembersArrived marks a user who
    // is neither chair nor administrator.
    if (FDel->isHidden() || !FMemberTree)
        return;
    const auto* m =
        FMemberTree->CurrentNode() ? static_cast<const TIMGroupMember*>(FMemberTree->CurrentNode()->Data) : nullptr;
    FDel->setEnabled(m && TIMGroup::CanRemoveAMember(FSelfIndentify, m->MemberType()));
}

void TIMGroupInfoForm::PortraitChosen(int APicId) {
    FThread.check();
    FPicId = APicId;
    ShowPortrait();
}

bool TIMGroupInfoForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The picker opens only once FEditable is set; before that, and for users without rights, the
    // click takes the normal path.
    if (AWatched == FHead && AEvent->type() == QEvent::MouseButtonRelease && FEditable) {
        OpenPortraitPicker(this, std::abs(FPicId), [this](int AIndex) { PortraitChosen(AIndex); });
        return true;
    }
    return TIMDialogBaseForm::eventFilter(AWatched, AEvent);
}

void TIMGroupInfoForm::btnOKClick() {
    // FEditable is false until the group's information has arrived, so confirming earlier just
    // closes the window and cannot overwrite the group with empty fields.
    if (FEditable)
        if (TIMUser* user = GetIMUser()) {
            TModifyGroupInfo m;
            m.GroupId = FGrpId;
            m.GroupName = FName->text().toStdString();
            m.GroupExpress = FDescription->toPlainText().toStdString();
            // The sign must go before the cast to 16 bits: -5 is sent as 5, where a direct cast
            // would give 65531.
            m.GroupPicId = static_cast<std::uint16_t>(std::abs(FPicId));
            m.GroupBulletin = FBulletin->toPlainText().toStdString();
            user->GroupManager().ModifyGroupInfo(m);
        }
    CloseForm();
}

void TIMGroupInfoForm::btnCancelClick() { CloseForm(); }

void TIMGroupInfoForm::CloseForm() {
    FThread.check();
    TIMDialogBaseForm::CloseForm();
    // Released once the click that closed it has been handled.
    const std::uint32_t id = FGrpId;
    auto& r = Registry();
    // Only the form the map really holds for this id is taken out and deleted; the pointer
    // comparison protects another form registered under the same id.
    if (auto it = r.find(id); it != r.end() && it->second.get() == this) {
        // Gives up ownership first, since erasing the entry would otherwise destroy the form while
        // its own click handler is still running. Once the entry is gone, a new request for this
        // id builds a fresh form, even if this one still awaits deletion.
        it->second.release();
        r.erase(it);
        deleteLater();
    }
}

void TIMGroupInfoForm::btnAddClick() {
    FThread.check();
    // The invitation form is made at the first click as a child of this window and run again on
    // later clicks. Its membership check reads FGroupMemberList when called, so it follows a newer
    // member reply.
    if (!FInvitForm) {
        FInvitForm = new TIMInvAddFormlForm(FGrpId, this);
        // The members as the server listed them cannot be invited again.
        FInvitForm->OnCheckIsGroupMember = [self = QPointer<TIMGroupInfoForm>(this)](std::uint32_t AUserId) {
            if (!self)
                return false;
            for (const std::unique_ptr<TIMGroupMember>& m : self->FGroupMemberList)
                if (m->PersonBaseInfo().CRMUserID == AUserId)
                    return true;
            return false;
        };
    }
    FInvitForm->Run();
}

}  // namespace im::ui
