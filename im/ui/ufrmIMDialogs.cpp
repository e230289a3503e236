/*
 * Builds the add-friend/group, create-group, settings, update-notes and broadcast dialogs and
 * hands out one shared instance per dialog kind, except the update notes, which the settings form
 * keeps itself. The static Create... methods go through Single(), which asks the TIMDialogs holder
 * for the form and registers the factories when it gets none of the right type. The search dialog
 * sends queries through its two backer objects, whose answers come back by timer and refill the
 * grids; the add and join handlers then read their ids back out of grid cells. The settings dialog
 * copies TIMSetOption into its controls, and Save or Apply copies them back after checking the
 * receive folder. Some forms reset their input on show, so state set before showing may not last.
 */
#include "im/ui/ufrmIMDialogs.h"
#include "im/ui/ufrmIMDialogFamily.h"
#include "im/ui/ufrmIMGroupInfo.h"
#include "im/ui/ufrmIMPersonInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMSetOption.h"
#include "im/common/uZrIMLog.h"
#include "im/user/uIMFriendManager.h"
#include "im/user/uIMGroupManager.h"
#include "im/user/uIMUser.h"
#include "widgets/grid/F9DataGridView.h"

namespace im::ui {

namespace {

void Message(const std::string& AText) { TIMFormManager::Instance().ShowMessage(AText); }

// QLabel guesses the text format by default and would render markup-like text as rich text; fixing
// it to PlainText shows the characters as they are.
QLabel* PlainLabel(const QString& AText, QWidget* AParent) {
    auto* l = new QLabel(AText, AParent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A bottom bar with the gradient of the dialogs, buttons on the right.
QWidget* BottomBar(QWidget* AParent, QLabel* ALeft, std::initializer_list<QPushButton*> AButtons) {
    auto* bar = new QWidget(AParent);
    bar->setObjectName("pnlBar");
    // The #pnlBar selector limits the gradient to the bar itself. A rule without a selector would
    // cascade to the child buttons and the label as well.
    bar->setStyleSheet(
        "#pnlBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #DFDFDF, "
        "stop:1 #BFBFBF); }");
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(5, 4, 5, 4);
    if (ALeft)
        l->addWidget(ALeft);
    // The stretch takes the free width between the optional left label and the buttons, which
    // keeps the buttons at the right edge when ALeft is null or hidden.
    l->addStretch(1);
    for (QPushButton* b : AButtons)
        l->addWidget(b);
    return bar;
}

QPushButton* Button(const char* AName, const QString& AText, QWidget* AParent) {
    auto* b = new QPushButton(AText, AParent);
    b->setObjectName(AName);
    return b;
}

// toStdString yields UTF-8, so strings taken from the controls go back into them through
// QString::fromStdString, as InitFrm and Validate do.
std::string Text(const QLineEdit* e) { return e->text().toStdString(); }
std::string Text(const QPlainTextEdit* e) { return e->toPlainText().toStdString(); }

// The holder is created on the first call, which has to come after the QApplication exists because
// qApp is the sender of the connection. It is kept behind a static pointer, so no static
// destructor runs for it at exit; the aboutToQuit handler does the cleanup while widgets may still
// be destroyed.
TIMDialogs& Dialogs() {
    static TIMDialogs* dialogs = [] {
        auto* d = new TIMDialogs;
        // The dialogs are widgets: they go before the application does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [d] { d->BeforeDestruction(); });
        return d;
    }();
    return *dialogs;
}

// Returns the shared form of a kind as its concrete type. DialogAs gives null when the slot cannot
// supply a T; the factories are then registered, the holder is emptied and the form is asked for
// again. The second result is dereferenced directly, so each kind passed here needs a factory that
// makes exactly this T.
template <class T>
T& Single(TIMDialogKind AKind) {
    T* form = Dialogs().DialogAs<T>(AKind);
    if (!form) {
        // No factory yet, or another kind's: ours takes the slot.
        RegisterIMDialogFactories();
        // Registering alone would not replace a form the holder already has, so the holder is
        // cleared before the second request. The call takes no kind, so it is not limited to
        // AKind.
        Dialogs().BeforeDestruction();
        form = Dialogs().DialogAs<T>(AKind);
    }
    return *form;
}

}  // namespace

// Binds each dialog kind to the class that Single() expects for it. The type made here and the
// type in the matching Create... method must change together, otherwise DialogAs finds the wrong
// type.
void RegisterIMDialogFactories() {
    TIMFormManager& m = TIMFormManager::Instance();
    m.SetDialogFactory(TIMDialogKind::AddFriend, [] { return std::make_unique<TIMAddFriendForm>(); });
    m.SetDialogFactory(TIMDialogKind::CreateGroup, [] { return std::make_unique<TIMCreateGroupForm>(); });
    m.SetDialogFactory(TIMDialogKind::Settings, [] { return std::make_unique<TIMSetForm>(); });
    m.SetDialogFactory(TIMDialogKind::Broadcast, [] { return std::make_unique<TIMBroadcastForm>(); });
    RegisterIMDialogFamilyFactories();
}

// Group info and person info forms are released by their own functions because they are not
// reached through Dialogs(); the shared dialogs follow last.
void FreeIMDialogs() {
    TIMGroupInfoForm::FreeAllGroupInfoForms();
    FreePersonInfoForms();
    Dialogs().BeforeDestruction();
}

TIMDialogs& IMDialogs() { return Dialogs(); }

// --- add friend / join group -------------------------------------------------------------------

TIMAddFriendForm& TIMAddFriendForm::CreateAddFriendForm() {
    TIMAddFriendForm& form = Single<TIMAddFriendForm>(TIMDialogKind::AddFriend);
    // The form is shared, so an earlier search that was never answered could have left the query
    // button disabled. This enables it again for the next caller.
    form.ClearSearch();
    return form;
}

// Both tabs have the same shape: a QStackedWidget whose page 0 is the search form and page 1 the
// result list with a memo. The handlers switch pages by these numbers, so the order of the
// addWidget calls on FPgFriend and FPgGrp matters.
TIMAddFriendForm::TIMAddFriendForm() {
    StayOverIMWindow();
    setObjectName("TIMAddFriendForm");
    resize(398, 284 + 26);
    QFont f("宋体");
    f.setPixelSize(12);
    setFont(f);
    auto* layout = new QVBoxLayout(pnlMain());
    layout->setContentsMargins(0, 0, 0, 0);
    FPgcMain = new QTabWidget(pnlMain());
    FPgcMain->setObjectName("PgcMain");
    layout->addWidget(FPgcMain);

    // The person tab.
    FTabPerson = new QWidget;
    FTabPerson->setObjectName("TabSearchPerson");
    auto* pl = new QVBoxLayout(FTabPerson);
    pl->setContentsMargins(0, 0, 0, 0);
    FPgFriend = new QStackedWidget(FTabPerson);
    pl->addWidget(FPgFriend);
    auto* search = new QWidget;
    auto* sl = new QVBoxLayout(search);
    auto* exact = new QGroupBox("  精确查找", search);
    auto* form = new QFormLayout(exact);
    FName = new QLineEdit(exact);
    FName->setObjectName("edtName");
    FName->setMaxLength(30);
    form->addRow(PlainLabel("姓名：", exact), FName);
    // The alias field is hidden and not put in the form layout, yet btnPersonNextClick still reads
    // it and passes it to the search, so the object must exist.
    FMailAlias = new QLineEdit(exact);
    FMailAlias->setObjectName("edtMailAlias");
    FMailAlias->hide();
    sl->addWidget(exact);
    sl->addStretch(1);
    FSearchInfo = PlainLabel("查询中，请稍候...", search);
    FSearchInfo->setObjectName("lblsearchInfo");
    FSearchInfo->hide();
    FPersonNext = Button("btnPersonNext", "查询", search);
    FPersonNext->setDefault(true);
    auto* cancel1 = Button("btnFrdCancel", "取消", search);
    sl->addWidget(BottomBar(search, FSearchInfo, {FPersonNext, cancel1}));
    FPgFriend->addWidget(search);
    auto* add = new QWidget;
    auto* al = new QVBoxLayout(add);
    auto* list = new QGroupBox("结果列表", add);
    list->setObjectName("gbPersonList");
    auto* ll = new QVBoxLayout(list);
    FPersonView = new widgets::TZrF9DataGridView(list, std::make_unique<TIMSearchPersonGrid>());
    FPersonView->setObjectName("PersonGrid");
    ll->addWidget(FPersonView);
    al->addWidget(list, 1);
    al->addWidget(PlainLabel("添加说明:(不超过100个字符)", add));
    // The limit of 100 is repeated in the label above, and the join memo follows the same pattern;
    // change the number and the text together.
    FAddMemo = new TIMLimitedMemo(100, add);
    FAddMemo->setObjectName("memAddFrd");
    FAddMemo->setFixedHeight(40);
    al->addWidget(FAddMemo);
    auto* forward = Button("btnForward", "上一步", add);
    FAddFrd = Button("btnAddFrd", "添加", add);
    auto* cancel2 = Button("btnFrdCancel2", "取消", add);
    al->addWidget(BottomBar(add, nullptr, {forward, FAddFrd, cancel2}));
    FPgFriend->addWidget(add);
    FPgcMain->addTab(FTabPerson, "查找联系人");

    // The group tab.
    FTabGroup = new QWidget;
    FTabGroup->setObjectName("TabSearchGroup");
    auto* gl = new QVBoxLayout(FTabGroup);
    gl->setContentsMargins(0, 0, 0, 0);
    FPgGrp = new QStackedWidget(FTabGroup);
    gl->addWidget(FPgGrp);
    auto* gsearch = new QWidget;
    auto* gsl = new QVBoxLayout(gsearch);
    auto* gexact = new QGroupBox("  精确查找", gsearch);
    auto* gform = new QFormLayout(gexact);
    FGrpID = new QLineEdit(gexact);
    FGrpID->setObjectName("edtGrpID");
    FGrpID->setMaxLength(15);
    // The pattern uses * so that an empty field stays acceptable. QLineEdit emits returnPressed
    // only for acceptable input, so with + the Enter key would do nothing in an empty ID field,
    // even when a group name has been typed.
    FGrpID->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), FGrpID));
    gform->addRow(PlainLabel("群ID：", gexact), FGrpID);
    FGrpName = new QLineEdit(gexact);
    FGrpName->setObjectName("edtGrpName");
    FGrpName->setMaxLength(30);
    gform->addRow(PlainLabel("群名称：", gexact), FGrpName);
    gsl->addWidget(gexact);
    gsl->addStretch(1);
    FSearchGrp = PlainLabel("查询中，请稍候...", gsearch);
    FSearchGrp->hide();
    FSearchGrpButton = Button("btnSearchGrp", "查询", gsearch);
    auto* gcancel1 = Button("btnGrpCancel", "取消", gsearch);
    gsl->addWidget(BottomBar(gsearch, FSearchGrp, {FSearchGrpButton, gcancel1}));
    FPgGrp->addWidget(gsearch);
    auto* join = new QWidget;
    auto* jl = new QVBoxLayout(join);
    auto* glist = new QGroupBox("结果列表", join);
    glist->setObjectName("gbGrp");
    auto* gll = new QVBoxLayout(glist);
    FGroupView = new widgets::TZrF9DataGridView(glist, std::make_unique<TIMSearchGroupGrid>());
    FGroupView->setObjectName("GroupGrid");
    gll->addWidget(FGroupView);
    jl->addWidget(glist, 1);
    jl->addWidget(PlainLabel("加入说明：(不超过100个字符)", join));
    FJoinMemo = new TIMLimitedMemo(100, join);
    FJoinMemo->setObjectName("memJoinGrp");
    FJoinMemo->setFixedHeight(40);
    jl->addWidget(FJoinMemo);
    auto* gforward = Button("btnGrpForward", "上一步", join);
    auto* joinButton = Button("btnJoin", "加入", join);
    auto* gcancel2 = Button("btnCancel", "取消", join);
    jl->addWidget(BottomBar(join, nullptr, {gforward, joinButton, gcancel2}));
    FPgGrp->addWidget(join);
    FPgcMain->addTab(FTabGroup, "查找群");

    // The Enter key and the query button lead to the same handlers. A key press does not look at
    // the button, which is why those handlers test its enabled state themselves.
    connect(FPersonNext, &QPushButton::clicked, this, [this] { btnPersonNextClick(); });
    connect(FName, &QLineEdit::returnPressed, this, [this] { btnPersonNextClick(); });
    connect(FAddFrd, &QPushButton::clicked, this, [this] { btnAddFrdClick(); });
    connect(forward, &QPushButton::clicked, this, [this] { btnForwardClick(); });
    connect(FSearchGrpButton, &QPushButton::clicked, this, [this] { btnSearchGrpClick(); });
    connect(FGrpName, &QLineEdit::returnPressed, this, [this] { btnSearchGrpClick(); });
    connect(FGrpID, &QLineEdit::returnPressed, this, [this] { btnSearchGrpClick(); });
    connect(joinButton, &QPushButton::clicked, this, [this] { btnJoinClick(); });
    connect(gforward, &QPushButton::clicked, this, [this] { btnGrpForwardClick(); });
    for (QPushButton* c : {cancel1, cancel2, gcancel1, gcancel2})
        connect(c, &QPushButton::clicked, this, [this] { btnCloseClick(); });

    BuildPersonGrid();
    BuildGroupGrid();
    // The backers' answers arrive on the main thread; the dialog reads them
    // after the current event, and not at all once it is gone.
    QPointer<TIMAddFriendForm> self(this);
    // The callback holds only a QPointer, not the form. It is tested again inside the timer
    // because the form may be destroyed between the answer and the next event.
    FIMAddFrd = std::make_unique<TIMAddFrd>([self] {
        QTimer::singleShot(0, self, [self] {
            if (self)
                self->OnPersonList();
        });
    });
    FIMJoinGrp = std::make_unique<TIMJoinGrp>([self] {
        QTimer::singleShot(0, self, [self] {
            if (self)
                self->OnGroupList();
        });
    });
    FinishCreate();
}

TIMAddFriendForm::~TIMAddFriendForm() = default;

// The cast is unchecked. It holds because the constructor gave FPersonView a TIMSearchPersonGrid
// and FGroupView a TIMSearchGroupGrid; changing either there means changing it here.
TIMSearchPersonGrid& TIMAddFriendForm::PersonGrid() { return static_cast<TIMSearchPersonGrid&>(FPersonView->grid()); }
TIMSearchGroupGrid& TIMAddFriendForm::GroupGrid() { return static_cast<TIMSearchGroupGrid&>(FGroupView->grid()); }

void TIMAddFriendForm::InitForm() { SetFormCaption("添加好友/群"); }

// The group tab needs both the query and the manage right, the person tab just F_IM_FRIEND_MANAGE.
// A user with F_IM_GROUP_QUERY but without F_IM_GROUP_MANAGE therefore loses the group tab.
// removeTab does not delete the page, so the member pointers into it stay usable, and an indexOf
// of -1 for a tab already gone is ignored.
void TIMAddFriendForm::ApplyPrincipals() {
    for (const char* r : {"F_IM", "F_IM_GROUP_QUERY", "F_IM_FRIEND_MANAGE", "F_IM_GROUP_MANAGE"})
        AddPrincipal(r);
    if (!(IMRightFlag("F_IM_GROUP_QUERY") && IMRightFlag("F_IM_GROUP_MANAGE")))
        FPgcMain->removeTab(FPgcMain->indexOf(FTabGroup));
    if (!IMRightFlag("F_IM_FRIEND_MANAGE"))
        FPgcMain->removeTab(FPgcMain->indexOf(FTabPerson));
    if (FPgcMain->count() > 0)
        FPgcMain->setCurrentIndex(0);
}

// The order of the columns is a contract with the code that uses cell numbers: OnPersonList writes
// cells 1 to 9, and btnAddFrdClick reads the alias from cell 1 and the user number from cell 7.
// Inserting a column in the middle shifts those numbers. Column 0 is the serial number and is not
// written by the rows.
void TIMAddFriendForm::BuildPersonGrid() {
    TIMSearchPersonGrid& g = PersonGrid();
    g.Columns().Clear();
    g.SetMaxColWidth(300);
    g.AddGridColumn("序号", 35, true, widgets::gctSerNo);
    g.AddGridColumn("邮箱别名", 80, false);
    g.AddGridColumn("姓名", 80, true);
    g.AddGridColumn("头像", 40, true);
    g.AddGridColumn("签名", 80, false);
    g.AddGridColumn("性别", 40, true);
    g.AddGridColumn("年龄", 40, true);
    g.AddGridColumn("CRM用户号", 80, false);
    g.AddGridColumn("公司", 80, true);
    g.AddGridColumn("状态", 80, true);
    g.AutoFixClumns(FPersonView->viewport()->width());
}

// Cell 1 must remain the group ID, because btnJoinClick parses it to know which group to join.
// OnGroupList fills cells 1 to 4 in this order.
void TIMAddFriendForm::BuildGroupGrid() {
    TIMSearchGroupGrid& g = GroupGrid();
    g.Columns().Clear();
    g.SetMaxColWidth(300);
    g.AddGridColumn("序号", 35, true, widgets::gctSerNo);
    g.AddGridColumn("群ID号", 80, true);
    g.AddGridColumn("群名称", 80, true);
    g.AddGridColumn("群头像", 80, true);
    g.AddGridColumn("群描述", 80, false);
    g.AutoFixClumns(FGroupView->viewport()->width());
}

// The index counts the tabs that are left: with the person tab removed, 0 is the group tab.
// Indexes out of range are ignored. FormShow goes back to the person tab whenever it exists, so a
// page chosen before the form is shown does not last.
void TIMAddFriendForm::SetPageIndex(int AIndex) {
    if (AIndex >= 0 && AIndex < FPgcMain->count())
        FPgcMain->setCurrentIndex(AIndex);
}

void TIMAddFriendForm::ClearSearch() {
    FSearchInfo->clear();
    FPersonNext->setEnabled(true);
}

void TIMAddFriendForm::showEvent(QShowEvent* AEvent) {
    TIMBaseForm::showEvent(AEvent);
    FormShow();
}

// Returns each remaining tab to its empty search page. A tab removed by ApplyPrincipals is
// skipped, since it can neither be made current nor usefully take the focus.
void TIMAddFriendForm::FormShow() {
    FThread.check();
    if (FPgcMain->indexOf(FTabPerson) >= 0) {
        FPgcMain->setCurrentWidget(FTabPerson);
        FPgFriend->setCurrentIndex(0);
        FName->clear();
        FMailAlias->clear();
        FAddMemo->clear();
        FSearchInfo->hide();
        FPersonNext->setEnabled(true);
        FName->setFocus();
    }
    if (FPgcMain->indexOf(FTabGroup) >= 0) {
        FPgGrp->setCurrentIndex(0);
        FGrpID->clear();
        FGrpName->clear();
        FJoinMemo->clear();
        FSearchGrp->hide();
        FSearchGrpButton->setEnabled(true);
        // The block above makes the person tab current if it exists, so this holds when the group
        // tab is the one left. Without the test the focus would be asked for on a page that is not
        // showing.
        if (FPgcMain->currentWidget() == FTabGroup)
            FGrpName->setFocus();
    }
}

void TIMAddFriendForm::btnPersonNextClick() {
    // A disabled button marks a search in progress. Enter in the name field gets here regardless
    // of the button, so this test stops a second query from starting before the first is answered.
    if (!FPersonNext->isEnabled())
        return;
    if (FName->text().isEmpty() && FMailAlias->text().isEmpty()) {
        Message("请输入姓名或者邮箱别名。");
        FName->setFocus();
        return;
    }
    // Even if the backer answers inside this call, its callback only starts a timer, so
    // OnPersonList runs after this handler has returned. The button is therefore disabled first
    // and enabled by the answer, not the other way round.
    FIMAddFrd->SearchUserList(Text(FName), Text(FMailAlias));
    // ClearSearch empties this label, so the text has to be set again and not just shown.
    FSearchInfo->setText("查询中，请稍候...");
    FSearchInfo->show();
    FPersonNext->setEnabled(false);
    FAddMemo->clear();
}

// Replaces the whole result list with the latest answer and ends the waiting state begun by
// btnPersonNextClick. An empty answer also leads to the result page, with no rows; btnAddFrdClick
// handles that case.
void TIMAddFriendForm::OnPersonList() {
    TIMSearchPersonGrid& g = PersonGrid();
    // The result page first: the columns spread over its real width.
    FPgFriend->setCurrentIndex(1);
    FPgFriend->currentWidget()->layout()->activate();
    // Rows and columns are replaced between LockUpdate and UnlockUpdate, and the view is refreshed
    // once after that. Old records are cleared before the columns are rebuilt, so no row outlives
    // the columns it was filled for.
    g.LockUpdate();
    g.ClearRecords();
    BuildPersonGrid();
    const auto dash = [](const std::string& s) { return s.empty() ? std::string("-") : s; };
    for (const TQryUserInfo& u : FIMAddFrd->UserInfoList()) {
        widgets::TZrF9DataGridNode* n = g.AddRecordNode(u);
        n->SetValue(1, dash(u.IMMailAlias));
        n->SetValue(2, dash(u.UserName));
        // The cell holds a text key made from the picture number, not an image: a HeadPicID of 12
        // is stored as PICID12. The group grid uses the same form.
        n->SetValue(3, "PICID" + std::to_string(u.HeadPicID));
        n->SetValue(4, dash(u.Signature));
        n->SetValue(5, u.Sex == 1 ? "男" : u.Sex == 2 ? "女" : "-");
        n->SetValue(6, std::to_string(u.Age));
        n->SetValue(7, std::to_string(u.CUserID));
        n->SetValue(8, dash(u.Company));
        const auto s = static_cast<TIMUserState>(ToIMUserState(u.UserState));
        // The test relies on the order of the enum: states from STONLINE through STAWAY are shown
        // as online, anything outside that range as offline. A new state placed between the two
        // would count as online.
        n->SetValue(9, s >= STONLINE && s <= STAWAY ? "在线" : "离线");
    }
    g.UnlockUpdate();
    FPersonView->refresh();
    FSearchInfo->hide();
    FPersonNext->setEnabled(true);
    FPgFriend->setCurrentIndex(1);
    FAddMemo->setFocus();
}

// Sends a friend request for the chosen result. A known contact or the user's own number ends with
// a message and leaves the dialog open; a sent request closes it. An exception is logged and also
// leaves the dialog open, because the close call is then not reached.
void TIMAddFriendForm::btnAddFrdClick() {
    try {
        TIMSearchPersonGrid& g = PersonGrid();
        if (g.VisibleNodeCount() == 0) {
            Message("没有选中用户，无法添加好友。");
            return;
        }
        // Without a current row the first visible one is used, so with three results and no
        // selection the request goes to row 0. The count check above guarantees that this row
        // exists.
        widgets::TZrF9DataGridNode* n = g.CurrentNode() ? g.CurrentNode() : g.GetVisibleNode(0);
        const std::string alias = n->GetValue(1);
        // The number was written as text by OnPersonList, so a CUserID of 1024 comes back from the
        // cell as 1024. It serves the two checks below, while the request itself carries the
        // alias.
        const auto id = static_cast<std::uint32_t>(std::strtoul(n->GetValue(7).c_str(), nullptr, 10));
        TIMUser* user = GetIMUser();
        if (user) {
            if (const TIMFriendMember* known = user->FriendManager().SearchPerson(id)) {
                Message("此用户已经是好友或者在黑名单中，无需再次添加。");
                WriteIMLog("添加好友不成功--" + std::to_string(id) + alias + known->PersonBaseInfo().IMUserName);
                return;
            }
            if (id == user->CRMUserId()) {
                Message("无法添加自己为好友");
                return;
            }
        }
        FIMAddFrd->ADDFriend(alias, 1, Text(FAddMemo));
        Message("已经提交请求，对方确认后即可添加为好友。");
        btnCloseClick();
    } catch (const std::exception& e) {
        WriteIMLog(std::string("btnAddFrdClick: ") + e.what());
    }
}

// The typed name is kept so that the search can be refined; only FormShow clears it.
void TIMAddFriendForm::btnForwardClick() {
    FPgFriend->setCurrentIndex(0);
    FSearchInfo->hide();
    FPersonNext->setEnabled(true);
    FName->setFocus();
}

void TIMAddFriendForm::btnSearchGrpClick() {
    if (!FSearchGrpButton->isEnabled())
        return;
    if (FGrpID->text().isEmpty() && FGrpName->text().isEmpty()) {
        Message("请输入群编号或者群名称。");
        FGrpID->setFocus();
        return;
    }
    // With an empty ID field the search gets 0 and goes by name. An ID of 2048 with no name is
    // passed as 2048 with an empty string.
    const auto id =
        FGrpID->text().isEmpty() ? 0u : static_cast<std::uint32_t>(std::strtoul(Text(FGrpID).c_str(), nullptr, 10));
    FIMJoinGrp->SearchGrpList(id, Text(FGrpName));
    FSearchGrp->show();
    FSearchGrpButton->setEnabled(false);
    FJoinMemo->clear();
}

void TIMAddFriendForm::OnGroupList() {
    TIMSearchGroupGrid& g = GroupGrid();
    // The page is switched and its layout activated before BuildGroupGrid, which reads the
    // viewport width; a page that has not been laid out yet would give the wrong width.
    FPgGrp->setCurrentIndex(1);
    FPgGrp->currentWidget()->layout()->activate();
    g.LockUpdate();
    g.ClearRecords();
    BuildGroupGrid();
    for (const TQryGrpInfo& r : FIMJoinGrp->GrpInfoList()) {
        widgets::TZrF9DataGridNode* n = g.AddRecordNode(r);
        n->SetValue(1, std::to_string(r.GrpID));
        n->SetValue(2, r.GrpName);
        n->SetValue(3, "PICID" + std::to_string(r.HeadPicID));
        n->SetValue(4, r.GrpDesc);
    }
    g.UnlockUpdate();
    FGroupView->refresh();
    FSearchGrp->hide();
    FSearchGrpButton->setEnabled(true);
    FPgGrp->setCurrentIndex(1);
    FJoinMemo->setFocus();
}

// The counterpart of btnAddFrdClick for groups, with the same fallback to the first visible row.
// Membership is checked before the request, and the memo text is read before btnCloseClick.
void TIMAddFriendForm::btnJoinClick() {
    try {
        TIMSearchGroupGrid& g = GroupGrid();
        if (g.VisibleNodeCount() == 0) {
            Message("没有选中群，无法加入。");
            return;
        }
        widgets::TZrF9DataGridNode* n = g.CurrentNode() ? g.CurrentNode() : g.GetVisibleNode(0);
        const auto id = static_cast<std::uint32_t>(std::strtoul(n->GetValue(1).c_str(), nullptr, 10));
        TIMUser* user = GetIMUser();
        if (user && user->GroupManager().GroupExist(id)) {
            Message("你已经是该群的成员了，无需再次加入。");
            return;
        }
        if (user)
            user->GroupManager().SendJoinGrpRequest(id, Text(FJoinMemo));
        Message("已经提交请求，群管理员批准后即可正式加入。");
        btnCloseClick();
    } catch (const std::exception& e) {
        WriteIMLog(std::string("btnJoinClick: ") + e.what());
    }
}

void TIMAddFriendForm::btnGrpForwardClick() {
    FPgGrp->setCurrentIndex(0);
    FSearchGrp->hide();
    FSearchGrpButton->setEnabled(true);
    FGrpName->setFocus();
}

// --- create group ---------------------------------------------------------------------------------

TIMCreateGroupForm& TIMCreateGroupForm::CreateAddGroupForm() {
    // No reset is needed here, since FormShow empties the fields each time the form is shown.
    return Single<TIMCreateGroupForm>(TIMDialogKind::CreateGroup);
}

// The limits of 30, 30 and 200 characters are enforced by the fields and repeated in the label
// texts, so both have to be changed together.
TIMCreateGroupForm::TIMCreateGroupForm() {
    setObjectName("TIMCreateGroupForm");
    resize(359, 297 + 26);
    QFont f("宋体");
    f.setPixelSize(12);
    setFont(f);
    btnOK()->setText("提交");
    auto* l = new QVBoxLayout(pnlMiddle());
    l->addWidget(PlainLabel("群名称(不超过30个字符)：", pnlMiddle()));
    FName = new QLineEdit(pnlMiddle());
    FName->setObjectName("edtName");
    FName->setMaxLength(30);
    l->addWidget(FName);
    l->addWidget(PlainLabel("群描述(不超过30个字符)：", pnlMiddle()));
    FDesc = new QLineEdit(pnlMiddle());
    FDesc->setObjectName("edtDesc");
    FDesc->setMaxLength(30);
    l->addWidget(FDesc);
    l->addWidget(PlainLabel("群公告(不超过200个字符)：", pnlMiddle()));
    FBulletin = new TIMLimitedMemo(200, pnlMiddle());
    FBulletin->setObjectName("edtBulletin");
    l->addWidget(FBulletin, 1);
    FinishCreate();
}

void TIMCreateGroupForm::showEvent(QShowEvent* AEvent) {
    TIMDialogBaseForm::showEvent(AEvent);
    FormShow();
}

void TIMCreateGroupForm::FormShow() {
    FName->clear();
    FDesc->clear();
    FBulletin->clear();
    FName->setFocus();
    SetFormCaption("新建群");
}

void TIMCreateGroupForm::btnOKClick() {
    FThread.check();
    if (FName->text().isEmpty()) {
        Message("请输入群名称。");
        // The message may have taken the activation away, so the window is activated again before
        // the name field gets the focus.
        ActivateWindow();
        FName->setFocus();
        return;
    }
    // The values are assigned by position, so this line depends on the order of the fields in the
    // struct. The copy is kept in the member and is complete before it is passed to the group
    // manager.
    FCreateGrpInfo = {0, Text(FName), Text(FDesc), 19, Text(FBulletin)};
    Message("已提交创建永久群申请。");
    if (TIMUser* user = GetIMUser())
        user->GroupManager().SendFixGrpRequest(FCreateGrpInfo);
    // Set only after the name check has passed. The early return for an empty name leaves the flag
    // as it was.
    FIsOK = true;
    btnCloseClick();
}

// --- settings ----------------------------------------------------------------------------------------

TIMSetForm& TIMSetForm::CreateIMSetForm() { return Single<TIMSetForm>(TIMDialogKind::Settings); }

namespace {
QRadioButton* Radio(const char* AText, QWidget* AParent, QVBoxLayout* ALayout) {
    auto* r = new QRadioButton(AText, AParent);
    ALayout->addWidget(r);
    return r;
}
QCheckBox* Check(const char* AText, QWidget* AParent, QVBoxLayout* ALayout) {
    auto* c = new QCheckBox(AText, AParent);
    ALayout->addWidget(c);
    return c;
}
// The item of the index; an index outside the list selects item 0.
void SelectIndex(QComboBox* ABox, int AIndex) {
    if (ABox->count() == 0)
        return;
    ABox->setCurrentIndex(AIndex >= 0 && AIndex < ABox->count() ? AIndex : 0);
}
// N comes from the array, so the range follows the number of buttons. An index outside it selects
// the first one: with the three FFile buttons, 2 checks the last and 3 or -1 checks button 0.
// Buttons with the same parent exclude each other, so checking one clears the others.
template <std::size_t N>
void SelectRadio(QRadioButton* (&AButtons)[N], int AIndex) {
    AButtons[AIndex >= 0 && std::size_t(AIndex) < N ? AIndex : 0]->setChecked(true);
}
// Gives 0 when no button is checked, the same default SelectRadio uses for a bad index, so a value
// can be saved and loaded again without a special case.
template <std::size_t N>
int RadioIndex(QRadioButton* const (&AButtons)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (AButtons[i]->isChecked())
            return int(i);
    return 0;
}
}  // namespace

TIMSetForm::TIMSetForm() {
    setObjectName("TIMSetForm");
    resize(396, 266 + 26);
    btnOK()->setText("保存");
    FApply = new QPushButton("应用", pnlBottom());
    FApply->setObjectName("btnApply");
    // The cast needs pnlBottom to have a QHBoxLayout. Position 2 counts the items that the base
    // form has already put there, so the place of the button depends on them.
    static_cast<QHBoxLayout*>(pnlBottom()->layout())->insertWidget(2, FApply);
    connect(FApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
    auto* l = new QVBoxLayout(pnlMiddle());
    l->setContentsMargins(2, 2, 2, 2);
    FPages = new QTabWidget(pnlMiddle());
    FPages->setObjectName("PgcSet");
    l->addWidget(FPages);

    auto* common = new QWidget;
    auto* cl = new QVBoxLayout(common);
    FCommon[0] = Check("启动终端时自动运行iZelm", common, cl);
    FCommon[1] = Check("退出iZelm时，弹出确认窗口", common, cl);
    FCommon[2] = Check("启动终端时最小化到系统托盘", common, cl);
    cl->addStretch(1);
    FPages->addTab(common, "常规设置");

    auto* own = new QWidget;
    auto* ol = new QVBoxLayout(own);
    FInfoModify = new QWidget(own);
    FInfoModify->setObjectName("pnlInfoModify");
    auto* il = new QHBoxLayout(FInfoModify);
    auto* link = new QPushButton("修改个人信息", FInfoModify);
    link->setObjectName("URLSetInfo");
    link->setFlat(true);
    il->addWidget(link);
    il->addStretch(1);
    connect(link, &QPushButton::clicked, this, [this] {
        if (OnSetInfoEvent)
            OnSetInfoEvent();
    });
    ol->addWidget(FInfoModify);
    FCurStatus = Check("下次登录自动使用我当前的状态", own, ol);
    FLogOnHint = Check("提示好友上线", own, ol);
    auto* mode = new QGroupBox("  好友列表显示模式", own);
    auto* ml = new QVBoxLayout(mode);
    FListMode[0] = Radio("按分组显示", mode, ml);
    FListMode[1] = Radio("按状态显示", mode, ml);
    ol->addWidget(mode);
    ol->addStretch(1);
    FPages->addTab(own, "个性设置");

    auto* keys = new QWidget;
    auto* kl = new QVBoxLayout(keys);
    FAutoMsg = Check("自动弹出聊天消息", keys, kl);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(PlainLabel("托盘消息弹出快捷键 Alt +", keys));
    FMsgKey = new QComboBox(keys);
    FMsgKey->setObjectName("cbbMsgKey");
    // The option file keeps the position and not the letter: a stored MsgKey of 1 means Q.
    // Reordering the letters would change the meaning of saved settings; new ones belong at the
    // end. The screen capture box below works the same way.
    FMsgKey->addItems({"M", "Q", "G"});
    row1->addWidget(FMsgKey);
    kl->addLayout(row1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(PlainLabel("屏幕截取快捷键 Ctrl + Shift +", keys));
    FScreenCutKey = new QComboBox(keys);
    FScreenCutKey->setObjectName("cbbScreenCutKey");
    FScreenCutKey->addItems({"Z", "X", "C"});
    row2->addWidget(FScreenCutKey);
    kl->addLayout(row2);
    kl->addStretch(1);
    FPages->addTab(keys, "按键设置");

    // The broadcast tab is kept but not shown.
    auto* broadcast = new QWidget(this);
    broadcast->hide();
    auto* bl = new QVBoxLayout(broadcast);
    // These buttons still take part in loading and saving. InitFrm checks the one for
    // BroadCastType and SaveOption writes it back, so a stored 2 is still 2 after a save although
    // the user never sees the choice.
    FBroadCast[0] = Radio("接收所有群发信息", broadcast, bl);
    FBroadCast[1] = Radio("仅接收我的联系人群发", broadcast, bl);
    FBroadCast[2] = Radio("不接收任何群发信息", broadcast, bl);

    auto* files = new QWidget;
    auto* fl = new QVBoxLayout(files);
    fl->addWidget(PlainLabel("文件默认接收路径", files));
    auto* pathRow = new QHBoxLayout;
    FPath = new QLineEdit(files);
    FPath->setObjectName("edtPath");
    auto* browse = new QPushButton("...", files);
    browse->setObjectName("edtPathButton");
    pathRow->addWidget(FPath, 1);
    pathRow->addWidget(browse);
    fl->addLayout(pathRow);
    connect(browse, &QPushButton::clicked, this, [this] {
        // The folder is delivered through a callback, which may run after the form is gone. The
        // QPointer turns null in that case and the result is dropped.
        QPointer<QLineEdit> path = FPath;
        TIMDialogService::Instance().ChooseFolder(this, "请选择路径", Text(FPath), [path](const std::string& ADir) {
            if (path)
                path->setText(QString::fromStdString(ADir));
        });
    });
    auto* policy = new QGroupBox("   文件接收策略", files);
    auto* pl = new QVBoxLayout(policy);
    FFile[0] = Radio("接收所有文件", policy, pl);
    FFile[1] = Radio("不接收后缀名带有exe/bat/com的文件", policy, pl);
    FFile[2] = Radio("拒收所有文件", policy, pl);
    fl->addWidget(policy);
    fl->addStretch(1);
    // The index is kept so that Validate can bring this tab to the front when the folder is
    // rejected.
    FFileTab = FPages->addTab(files, "文件传输");

    auto* state = new QWidget;
    auto* stl = new QVBoxLayout(state);
    FAutoAway = Check("键盘鼠标无操作，自动转换成“离开”状态。", state, stl);
    FAutoAway->setObjectName("chkAutoAway");
    auto* awayRow = new QHBoxLayout;
    awayRow->addWidget(PlainLabel("自动转换时间", state));
    FAwayTime = new QComboBox(state);
    FAwayTime->setObjectName("edtAutoAwayTime");
    // Unlike the key boxes, this one is saved by its text in minutes, so entries can be added or
    // reordered freely. Each must stay a plain number, because SaveOption converts it with toInt
    // and InitFrm looks it up with findText.
    FAwayTime->addItems({"2", "5", "10", "15", "30", "45", "60"});
    awayRow->addWidget(FAwayTime);
    awayRow->addWidget(PlainLabel("分钟", state));
    awayRow->addStretch(1);
    stl->addLayout(awayRow);
    FAutoResponse = Check("当状态时是“离开”时，自动回复。", state, stl);
    FAutoResponse->setObjectName("chkAutoResponse");
    stl->addWidget(PlainLabel("回复内容", state));
    FResponse = new QLineEdit(state);
    FResponse->setObjectName("edtAutoResponseString");
    FResponse->setMaxLength(255);
    stl->addWidget(FResponse);
    stl->addStretch(1);
    FPages->addTab(state, "状态设置");
    auto* about = new QWidget;
    auto* abl = new QVBoxLayout(about);
    abl->addWidget(PlainLabel(QString("网站：") + kIMServiceSite, about));
    abl->addWidget(PlainLabel("版权所有：iZelm", about));
    auto* mail = new QPushButton(QString("联系我们：") + kIMServiceMail, about);
    mail->setObjectName("urlEmail");
    mail->setFlat(true);
    auto* update = new QPushButton("更新信息", about);
    update->setObjectName("urlUpdate");
    update->setFlat(true);
    abl->addWidget(mail);
    abl->addWidget(update);
    abl->addStretch(1);
    FPages->addTab(about, "关于");
    connect(mail, &QPushButton::clicked, this, [this] { urlEmailClick(); });
    connect(update, &QPushButton::clicked, this, [this] { urlUpdateClick(); });
    connect(FAutoAway, &QCheckBox::toggled, this, [this](bool on) { FAwayTime->setEnabled(on); });
    connect(FAutoResponse, &QCheckBox::toggled, this, [this](bool on) { FResponse->setEnabled(on); });

    FinishCreate();
    // Loads the stored values last, because InitFrm touches controls on nearly all the tabs and
    // each must have been created.
    InitFrm();
}

void TIMSetForm::ApplyPrincipals() {
    for (const char* r : {"F_IM", "F_IM_USERINFO_MODIFY", "F_IM_SYSTEM_AUTOSTART"})
        AddPrincipal(r);
    FInfoModify->setVisible(IMRightFlag("F_IM_USERINFO_MODIFY"));
    FCommon[0]->setEnabled(IMRightFlag("F_IM_SYSTEM_AUTOSTART"));
}

void TIMSetForm::showEvent(QShowEvent* AEvent) {
    TIMDialogBaseForm::showEvent(AEvent);
    FPages->setCurrentIndex(0);
}

void TIMSetForm::SetSortModeIndex(int AIndex) { SelectRadio(FListMode, AIndex); }

int TIMSetForm::SortModeIndex() const { return RadioIndex(FListMode); }

void TIMSetForm::InitFrm() {
    FThread.check();
    TIMSetOption& o = TIMSetOption::CreateIMSetOption();
    const bool autostart = IMRightFlag("F_IM_SYSTEM_AUTOSTART");
    // Without the autostart right the box shows checked whatever is stored, while ApplyPrincipals
    // disables it. SaveOption reads the box, so it then writes AutoRun as true.
    FCommon[0]->setChecked(autostart ? o.GetBooleanOption("AutoRun") : true);
    FCommon[1]->setChecked(o.GetBooleanOption("ExitConfirm"));
    FCommon[2]->setChecked(o.GetBooleanOption("MinTray"));
    FCurStatus->setChecked(o.GetBooleanOption("CurStatus"));
    FLogOnHint->setChecked(o.GetBooleanOption("LogOnHint"));
    FAutoMsg->setChecked(o.GetBooleanOption("AutoMsg"));
    SelectIndex(FMsgKey, o.GetIntOption("MsgKey"));
    SelectIndex(FScreenCutKey, o.GetIntOption("ScreenCutKey"));
    SetSortModeIndex(o.GetIntOption("SortMode"));
    SelectRadio(FBroadCast, o.GetIntOption("BroadCastType"));
    SelectRadio(FFile, o.GetIntOption("RecvFileType"));
    FPath->setText(QString::fromStdString(o.GetStrOption("RecvFilePath")));
    // A stored 15 is found at index 3. A number that is not in the list, such as 7, gives -1 and
    // leaves the current selection alone.
    const int away = FAwayTime->findText(QString::number(o.GetIntOption("AUTOAWAYTIME")));
    if (away >= 0)
        FAwayTime->setCurrentIndex(away);
    FAutoAway->setChecked(o.GetBooleanOption("AUTOAWAY"));
    // The toggled signal fires only when the state changes. If the stored value equals the state
    // the box already has, the connected lambda does not run, so the enabled state is set here
    // directly; the reply field below needs the same.
    FAwayTime->setEnabled(FAutoAway->isChecked());
    FResponse->setText(QString::fromStdString(o.GetStrOption("AutoResponseString")));
    FAutoResponse->setChecked(o.GetBooleanOption("AutoResponse"));
    FResponse->setEnabled(FAutoResponse->isChecked());
}

// Checks the receive folder and tidies its text before anything is saved. The result is written
// back to the edit field because SaveOption reads the path from there, so Validate has to run
// first.
bool TIMSetForm::Validate() {
    std::string path = Text(FPath);
    std::error_code ec;
    // The overload with an error_code reports failure as false instead of throwing, so an
    // unreadable or malformed path takes the same way as a missing one. A path that names a file
    // is rejected too.
    if (path.empty() || !std::filesystem::is_directory(path, ec)) {
        Message("保存文件的路径不存在，请重新输入。");
        FPages->setCurrentIndex(FFileTab);
        FPath->setFocus();
        return false;
    }
    // Trailing separators are removed one at a time, but the last character is kept: /home/a//
    // becomes /home/a, while a lone / stays as it is.
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    FPath->setText(QString::fromStdString(path));
    return true;
}

// Copies the controls into the shared option object and then writes the file. The return value
// tells whether the file was saved; an exception from an option or a listener is logged and gives
// false.
bool TIMSetForm::SaveOption() {
    try {
        TIMSetOption& o = TIMSetOption::CreateIMSetOption();
        o.SetBooleanOption("AutoRun", FCommon[0]->isChecked());
        o.SetBooleanOption("ExitConfirm", FCommon[1]->isChecked());
        o.SetBooleanOption("MinTray", FCommon[2]->isChecked());
        o.SetBooleanOption("CurStatus", FCurStatus->isChecked());
        o.SetBooleanOption("LogOnHint", FLogOnHint->isChecked());
        o.SetBooleanOption("AutoMsg", FAutoMsg->isChecked());
        o.SetIntOption("MsgKey", FMsgKey->currentIndex());
        // The key listeners are told right after their option has been set, so one that reads it
        // back gets the new value. They are called on each save, even when the key is the same as
        // before. An unset listener is skipped.
        if (OnMsgKeyChange)
            OnMsgKeyChange();
        o.SetIntOption("ScreenCutKey", FScreenCutKey->currentIndex());
        if (OnScreenCutKeyChange)
            OnScreenCutKeyChange();
        o.SetIntOption("SortMode", SortModeIndex());
        o.SetIntOption("BroadCastType", RadioIndex(FBroadCast));
        o.SetIntOption("RecvFileType", RadioIndex(FFile));
        o.SetStrOption("RecvFilePath", Text(FPath));
        o.SetBooleanOption("AUTOAWAY", FAutoAway->isChecked());
        // With no selection currentText would be empty and toInt would store 0 minutes, so the
        // first entry is selected instead.
        if (FAwayTime->currentIndex() < 0)
            FAwayTime->setCurrentIndex(0);
        o.SetIntOption("AUTOAWAYTIME", FAwayTime->currentText().toInt());
        const std::string reply = Text(FResponse);
        // An empty reply is stored as the default sentence. The edit field itself stays empty
        // until the options are loaded again.
        o.SetStrOption("AutoResponseString", reply.empty() ? std::string("你好，我暂时不在，请留言") : reply);
        o.SetBooleanOption("AutoResponse", FAutoResponse->isChecked());
        const bool saved = o.SaveToFile();
        // Comes after SaveToFile, so the listener sees all the options set. It is called whether
        // or not the file could be written.
        if (OnListModeChange)
            OnListModeChange();
        return saved;
    } catch (const std::exception& e) {
        WriteIMLog(std::string("SaveOption: ") + e.what());
        return false;
    }
}

void TIMSetForm::btnOKClick() {
    // A rejected folder ends the handler here, so the base handler is not reached and the user can
    // correct the path that Validate has focused.
    if (!Validate())
        return;
    if (SaveOption())
        Message("保存成功。");
    TIMDialogBaseForm::btnOKClick();
}

// The && keeps the order: SaveOption runs only once Validate has accepted and trimmed the path.
// Unlike btnOKClick this shows no success message and does not call the base handler.
bool TIMSetForm::btnApplyClick() { return Validate() && SaveOption(); }

bool TIMSetForm::urlEmailClick() {
    // The subject is percent-encoded because a space, an & or non-ASCII text would otherwise break
    // the mailto query. The three values go into a single arg() call, which fills all markers in
    // one pass, so a %20 inside a value is not mistaken for a marker.
    const QString url = QString("mailto:%1?cc=%2&subject=%3")
                            .arg(kIMServiceMail, kIMServiceCopies,
                                 QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf8(kIMServiceSubject))));
    // OpenUrl is an optional hook. When it is not set, the && gives false without calling it.
    return TIMDialogService::Instance().OpenUrl && TIMDialogService::Instance().OpenUrl(url.toStdString());
}

// The window is made on first use with this form as its parent, then kept and shown again on later
// clicks.
void TIMSetForm::urlUpdateClick() {
    if (!FUpdateInfoWnd)
        FUpdateInfoWnd = new TIMUpdateInfoForm(this);
    // show() alone leaves a minimized window minimized, so it is restored first; raise() then puts
    // it above the other windows.
    if (FUpdateInfoWnd->isMinimized())
        FUpdateInfoWnd->showNormal();
    FUpdateInfoWnd->show();
    FUpdateInfoWnd->raise();
}

TIMUpdateInfoForm::TIMUpdateInfoForm(QWidget* AParent) : TIMBaseForm(AParent) {
    StayOverIMWindow();
    setObjectName("TIMUpdateInfoForm");
    resize(350, 250);
    auto* l = new QVBoxLayout(pnlMain());
    l->setContentsMargins(0, 0, 0, 0);
    FUpdateInfo = new QPlainTextEdit(pnlMain());
    FUpdateInfo->setReadOnly(true);
    FUpdateInfo->setPlainText(
        "---------------8月1日更新------------\n"
        "1、更新IM为iZelm，增加注册、登录认证等功能\n"
        "2、丰富了即时通讯(特别是群组)相关的功能\n"
        "3、增加事件功能");
    l->addWidget(FUpdateInfo);
    FinishCreate();
}

// --- broadcast -------------------------------------------------------------------------------------

TIMBroadcastForm& TIMBroadcastForm::CreateAddFriendForm() { return Single<TIMBroadcastForm>(TIMDialogKind::Broadcast); }

TIMBroadcastForm::TIMBroadcastForm() {
    StayOverIMWindow();
    setObjectName("TIMBroadcastForm");
    resize(490, 420);
    auto* l = new QHBoxLayout(pnlMain());
    auto* left = new QVBoxLayout;
    left->addWidget(PlainLabel("我的广播", pnlMain()));
    auto* mine = new QPlainTextEdit(pnlMain());
    mine->setReadOnly(true);
    left->addWidget(mine, 1);
    left->addWidget(PlainLabel("大家的回复", pnlMain()));
    auto* replies = new QPlainTextEdit(pnlMain());
    replies->setReadOnly(true);
    left->addWidget(replies, 1);
    left->addWidget(PlainLabel("输入广播/消息内容：", pnlMain()));
    left->addWidget(new QPlainTextEdit(pnlMain()));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(new QPushButton("发送", pnlMain()));
    buttons->addWidget(new QPushButton("清空", pnlMain()));
    left->addLayout(buttons);
    l->addLayout(left, 1);
    auto* right = new QWidget(pnlMain());
    // The right column has a fixed width, so any extra width of the form goes to the left column,
    // which was added with stretch 1.
    right->setFixedWidth(152);
    auto* rl = new QVBoxLayout(right);
    rl->addWidget(PlainLabel("广播列表", right));
    rl->addWidget(new QPushButton("列表管理", right));
    rl->addWidget(new QTreeWidget(right), 1);
    l->addWidget(right);
    FinishCreate();
}

}  // namespace im::ui
