#include "im/ui/ufrmIMPersonInfo.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "im/common/uZrIMLog.h"
#include "im/data/IMLocalData.h"
#include "im/protocol/uIMClient.h"
#include "im/ui/IMControl.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/uIMDM.h"
#include "im/ui/uIMPortrait.h"
#include "im/ui/ufrmIMDialogFamily.h"
#include "im/user/uIMUser.h"

namespace im::ui {

namespace {

constexpr int kFieldLength = 30;
constexpr int kSignatureLength = 100;

std::unique_ptr<TIMLookPersonInfoForm>& LookForm() {
    static std::unique_ptr<TIMLookPersonInfoForm> single;
    return single;
}
std::unique_ptr<TIMSetInfoForm>& SetForm() {
    static std::unique_ptr<TIMSetInfoForm> single;
    return single;
}

QLabel* PlainLabel(const QString& AText, QWidget* AParent) {
    auto* l = new QLabel(AText, AParent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

std::string Dash(const std::string& AText) { return AText.empty() ? "-" : AText; }

// The profile texts with the edit names that show them.
struct TProfileField {
    const char* Name;
    std::string TProfileTexts::*Field;
};
constexpr TProfileField kProfileFields[] = {
    {"edtCountry", &TProfileTexts::Country},
    {"edtProvince", &TProfileTexts::province},
    {"edtSchool", &TProfileTexts::Scholl},
    {"edtDiploma", &TProfileTexts::Education},
    {"edtOccupation", &TProfileTexts::profession},
    {"edtInterests", &TProfileTexts::Interest},
    {"edtCompany", &TProfileTexts::Company},
    {"edtDepartment", &TProfileTexts::Department},
    {"edtPosition", &TProfileTexts::position},
    {"edtTel", &TProfileTexts::Telephone},
    {"edtMSN", &TProfileTexts::MSN},
    {"edtWorkProvince", &TProfileTexts::WorkProvince},
    {"edtWorkRegion", &TProfileTexts::WorkRegion},
};

}  // namespace

std::string GenderText(std::uint8_t ASex) { return ASex == 1 ? "男" : ASex == 2 ? "女" : "-"; }

std::string OneLine(const std::string& AText) {
    std::string out;
    for (const char c : AText)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

// --- the viewer -----------------------------------------------------------------------------------

TIMLookPersonInfoForm::TIMLookPersonInfoForm() {
    setObjectName("TIMLookPersonInfoForm");
    resize(473 + 4, 418 + 25 + 4);
    btnCancel()->hide();
    auto* l = new QVBoxLayout(pnlMiddle());
    const struct {
        const char* group;
        std::vector<const char*> captions;
    } groups[] = {
        {"基本信息", {"姓名:", "性别:", "年龄:", "职业:", "公司:"}},
        {"联系信息", {"联系电话:", "邮箱名:", "所在省份:", "所在区域:"}},
        {"其它信息", {"MSN号码:", "兴趣爱好:", "毕业院校:"}},
    };
    for (const auto& g : groups) {
        auto* box = new QGroupBox(g.group, pnlMiddle());
        auto* form = new QFormLayout(box);
        for (const char* caption : g.captions) {
            QLabel* value = PlainLabel("-", box);
            FValues[caption] = value;
            form->addRow(PlainLabel(caption, box), value);
        }
        l->addWidget(box);
    }
    FinishCreate();
}

TIMLookPersonInfoForm& TIMLookPersonInfoForm::CreateLookInfoForm(std::uint32_t AUserId) {
    if (!LookForm())
        LookForm() = std::make_unique<TIMLookPersonInfoForm>();
    LookForm()->Init(AUserId);
    return *LookForm();
}

void TIMLookPersonInfoForm::Init(std::uint32_t AUserId) {
    FThread.check();
    FUserId = AUserId;
    for (auto& [caption, label] : FValues)
        label->setText("-");
    TIMClient* client = GetIMClient();
    if (!client)
        return;
    QPointer<TIMLookPersonInfoForm> self(this);
    client->QryFRDDetailInfo(AUserId, [self, AUserId](std::uint32_t, std::unique_ptr<TFRDDetail> ADetail) {
        // A reply for a user no longer shown changes nothing.
        if (self && ADetail && self->FUserId == AUserId)
            self->Fill(*ADetail);
    });
}

void TIMLookPersonInfoForm::Fill(const TFRDDetail& D) {
    FThread.check();
    const std::pair<const char*, std::string> values[] = {
        {"姓名:", Dash(D.IMUserName)},        {"性别:", GenderText(D.Sex)},
        {"年龄:", std::to_string(D.Age)},     {"职业:", Dash(D.profession)},
        {"公司:", Dash(D.Company)},           {"联系电话:", Dash(D.Telephone)},
        {"邮箱名:", Dash(D.IMUserMailAlias)}, {"所在省份:", Dash(D.province)},
        {"所在区域:", Dash(D.WorkRegion)},    {"MSN号码:", Dash(D.MSN)},
        {"兴趣爱好:", Dash(D.Interest)},      {"毕业院校:", Dash(D.Scholl)},
    };
    for (const auto& [caption, value] : values)
        FValues.at(caption)->setText(QString::fromStdString(value));
}

std::string TIMLookPersonInfoForm::Value(const std::string& ACaption) const {
    auto it = FValues.find(ACaption);
    return it == FValues.end() ? std::string() : it->second->text().toStdString();
}

// --- the portrait picker --------------------------------------------------------------------------

TIMSetPortritForm::TIMSetPortritForm(int AImageIndex, QWidget* AParent) : TIMDialogBaseForm(AParent) {
    setObjectName("TIMSetPortritForm");
    TIMPortrait& frame = TIMPortrait::CreatePortraitFrame();
    frame.SetImageIndex(AImageIndex);
    auto* l = new QVBoxLayout(pnlMiddle());
    l->setContentsMargins(0, 0, 0, 0);
    FHost = std::make_unique<TIMControlHost>(frame, pnlMiddle());
    l->addWidget(FHost.get());
    resize(std::max(frame.PnlWidth(), 120) + 4, 25 + 35 + std::max(frame.PnlHeight(), 100) + 4);
    FinishCreate();
}

TIMSetPortritForm::~TIMSetPortritForm() = default;

void TIMSetPortritForm::btnOKClick() {
    const int index = TIMPortrait::CreatePortraitFrame().ImageIndex();
    TIMDialogBaseForm::btnOKClick();
    if (OnUpdatePic)
        OnUpdatePic(index);
}

// --- the own profile ------------------------------------------------------------------------------

TIMSetInfoForm::TIMSetInfoForm() {
    setObjectName("TIMSetInfoForm");
    resize(496 + 4, 368 + 25 + 4);
    auto* l = new QVBoxLayout(pnlMiddle());
    auto* pages = new QTabWidget(pnlMiddle());
    pages->setObjectName("pgcInfo");
    l->addWidget(pages);
    auto edit = [this](const char* AName, QWidget* AParent, bool AAlwaysReadOnly = false) {
        auto* e = new QLineEdit(AParent);
        e->setObjectName(AName);
        e->setMaxLength(kFieldLength);
        if (AAlwaysReadOnly) {
            e->setReadOnly(true);
            e->setProperty("alwaysReadOnly", true);
        }
        FEdits[AName] = e;
        return e;
    };
    auto* basic = new QWidget;
    auto* bf = new QFormLayout(basic);
    auto* headRow = new QHBoxLayout;
    FHead = new QLabel(basic);
    FHead->setObjectName("imgHead");
    FHead->setFixedSize(40, 40);
    FHead->setScaledContents(true);
    FChoose = new QPushButton("选择头像", basic);
    FChoose->setObjectName("lnkChoose");
    FChoose->setFlat(true);
    QObject::connect(FChoose, &QPushButton::clicked, this, [this] { ChoosePortrait(); });
    headRow->addWidget(FHead);
    headRow->addWidget(FChoose);
    headRow->addStretch(1);
    bf->addRow(headRow);
    QLineEdit* name = edit("edtName", basic, true);
    QPalette grey = name->palette();
    grey.setColor(QPalette::Base, QColor(239, 239, 239));
    name->setPalette(grey);
    bf->addRow(PlainLabel("姓名:", basic), name);
    FGender = new QComboBox(basic);
    FGender->setObjectName("cbbGender");
    FGender->addItems({"-", "男", "女"});
    bf->addRow(PlainLabel("性别:", basic), FGender);
    FAge = new QSpinBox(basic);
    FAge->setObjectName("edtAge");
    FAge->setRange(0, 255);
    bf->addRow(PlainLabel("年龄:", basic), FAge);
    for (const auto& [caption, field] : std::vector<std::pair<const char*, const char*>>{{"国家:", "edtCountry"},
                                                                                         {"省份:", "edtProvince"},
                                                                                         {"职业:", "edtOccupation"},
                                                                                         {"爱好:", "edtInterests"},
                                                                                         {"公司:", "edtCompany"},
                                                                                         {"部门:", "edtDepartment"}})
        bf->addRow(PlainLabel(caption, basic), edit(field, basic));
    FSig = new TIMLimitedMemo(kSignatureLength, basic);
    FSig->setObjectName("mmoSig");
    FSig->setFixedHeight(40);
    bf->addRow(PlainLabel("签名:", basic), FSig);
    pages->addTab(basic, "基本信息");
    auto* other = new QWidget;
    auto* of = new QFormLayout(other);
    for (const auto& [caption, field] :
         std::vector<std::pair<const char*, const char*>>{{"职位:", "edtPosition"},
                                                          {"电话:", "edtTel"},
                                                          {"邮箱:", "edtEmail"},
                                                          {"MSN号码:", "edtMSN"},
                                                          {"所在省份:", "edtWorkProvince"},
                                                          {"所在区域:", "edtWorkRegion"},
                                                          {"毕业院校:", "edtSchool"},
                                                          {"学历:", "edtDiploma"}})
        of->addRow(PlainLabel(caption, other), edit(field, other, std::string(field) == "edtEmail"));
    pages->addTab(other, "其它信息");
    FConnectInfo = PlainLabel("与服务器断开连接。", pnlBottom());
    FConnectInfo->setObjectName("lblConnectInfo");
    FConnectInfo->move(8, 10);
    FConnectInfo->hide();
    // The own state: a hidden button with its menu, kept in step with the band.
    FState = new QToolButton(basic);
    FState->setObjectName("btnState");
    FState->hide();
    FStateMenu = new QMenu(FState);
    FState->setMenu(FStateMenu);
    auto* states = new QActionGroup(FStateMenu);
    states->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const auto& [text, state] : std::vector<std::pair<const char*, TIMUserState>>{
             {"我在线上", STONLINE}, {"隐身", STHIDE}, {"忙碌", STBUSY}, {"请勿打扰", STINTERRUPT}, {"离开", STAWAY}}) {
        QAction* a = FStateMenu->addAction(QString::fromUtf8(text));
        a->setCheckable(true);
        a->setData(int(state));
        states->addAction(a);
        QObject::connect(a, &QAction::triggered, this, [this, state] {
            if (OnUpdateState)
                OnUpdateState(state);
        });
    }
    UpdateState(STONLINE);
    // Fields from the local copy of the own details until the server's arrive.
    if (TIMUser* user = GetIMUser()) {
        FUserId = user->CRMUserId();
        const TIMSelfInfo& self = TIMLocalData::CreateInstance().LocalUserInfo();
        FEdits["edtName"]->setText(QString::fromStdString(self.IMUserName));
        FEdits["edtEmail"]->setText(QString::fromStdString(self.IMUserMailAlias));
        FSig->setPlainText(QString::fromStdString(OneLine(self.Signature)));
        FUserInfo.HeadPotraitId = self.HeadPotraitId;
        ShowPortrait(self.HeadPotraitId);
    }
    FinishCreate();
    SetInfoReadOnly(true);
}

TIMSetInfoForm::~TIMSetInfoForm() = default;

TIMSetInfoForm& TIMSetInfoForm::Instance() {
    if (!SetForm())
        SetForm() = std::make_unique<TIMSetInfoForm>();
    return *SetForm();
}

bool TIMSetInfoForm::Exists() { return SetForm() != nullptr; }

TIMSetInfoForm& TIMSetInfoForm::CreateSetInfoForm() {
    TIMSetInfoForm& form = Instance();
    form.findChild<QTabWidget*>("pgcInfo")->setCurrentIndex(0);
    if (TIMClient* client = GetIMClient()) {
        QPointer<TIMSetInfoForm> self(&form);
        client->QryFRDDetailInfo(form.FUserId, [self](std::uint32_t, std::unique_ptr<TFRDDetail> ADetail) {
            if (self && ADetail)
                self->Fill(*ADetail);
        });
    }
    form.SetInfoReadOnly(!form.IsConnect());
    return form;
}

void TIMSetInfoForm::ShowOwn() {
    FThread.check();
    if (pos().isNull())
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    // Modal while it is up; what it saves goes from its own slots, so no
    // loop runs here in which the band or the IM could go.
    setWindowModality(Qt::ApplicationModal);
    ShowNormal();
}

void TIMSetInfoForm::UpdateState(TIMUserState AState) {
    FThread.check();
    bool any = false;
    for (QAction* a : FStateMenu->actions()) {
        const bool is = a->data().toInt() == int(AState);
        a->setChecked(is);
        any = any || is;
    }
    if (!any)
        for (QAction* a : FStateMenu->actions())
            a->setChecked(false);
    if (const gfx::Bitmap* image = TIMDM::GetIMDM().ImageListState().image(int(AState)))
        FState->setIcon(BitmapToIcon(*image, TIMDM::GetIMDM().ImageListState().transparentColor()));
    FState->setProperty("state", int(AState));
}

QLineEdit* TIMSetInfoForm::Edit(const std::string& AName) const {
    auto it = FEdits.find(AName);
    return it == FEdits.end() ? nullptr : it->second;
}

void TIMSetInfoForm::ShowPortrait(int AImageIndex) {
    if (const gfx::Bitmap* b = TIMPortrait::CreatePortraitFrame().GetPortrait(AImageIndex))
        FHead->setPixmap(QPixmap::fromImage(ToQImage(*b)));
    FHead->setProperty("portrait", AImageIndex);
}

void TIMSetInfoForm::Fill(const TFRDDetail& D) {
    FThread.check();
    FUserInfo.HeadPotraitId = D.HeadPicId;
    ShowPortrait(D.HeadPicId);
    FEdits["edtName"]->setText(QString::fromStdString(D.IMUserName));
    FGender->setCurrentIndex(D.Sex <= 2 ? D.Sex : 0);
    FAge->setValue(D.Age);
    for (const TProfileField& f : kProfileFields)
        FEdits[f.Name]->setText(QString::fromStdString(D.*f.Field));
    FEdits["edtEmail"]->setText(QString::fromStdString(D.IMUserMailAlias));
    FSig->setPlainText(QString::fromStdString(OneLine(D.Signature)));
}

void TIMSetInfoForm::SetInfoReadOnly(bool AValue) {
    FThread.check();
    FInfoReadOnly = AValue;
    SetFormCaption(AValue ? "查看联系人资料" : "设置个人信息");
    btnOK()->setVisible(!AValue);
    btnCancel()->setDefault(AValue);
    btnCancel()->setText(AValue ? "确定" : "取消");
    FChoose->setVisible(!AValue);
    FHead->setEnabled(!AValue);
    FGender->setEnabled(!AValue);
    FAge->setReadOnly(AValue);
    FSig->setReadOnly(AValue);
    for (auto& [name, e] : FEdits)
        e->setReadOnly(AValue || e->property("alwaysReadOnly").toBool());
}

void TIMSetInfoForm::SetIsConnect(bool AValue) {
    TIMDialogBaseForm::SetIsConnect(AValue);
    SetInfoReadOnly(!AValue);
    btnOK()->setEnabled(AValue);
    FConnectInfo->setVisible(!AValue);
    FHead->setEnabled(AValue);
    FChoose->setEnabled(AValue);
}

void TIMSetInfoForm::btnOKClick() {
    TIMDialogBaseForm::btnOKClick();
    TIMUser* user = GetIMUser();
    if (!user)
        return;
    FUserInfo.CUserID = FUserId;
    FUserInfo.Sex = static_cast<std::uint8_t>(std::max(FGender->currentIndex(), 0));
    FUserInfo.Age = static_cast<std::uint8_t>(FAge->value());
    for (const TProfileField& f : kProfileFields)
        FUserInfo.*f.Field = FEdits[f.Name]->text().toStdString();
    FUserInfo.Signature = OneLine(FSig->toPlainText().toStdString());
    user->ModifyUserInfo(FUserInfo);
    if (OnUpdatePic)
        OnUpdatePic(FUserInfo.HeadPotraitId);
    if (OnUpdateSig)
        OnUpdateSig(FUserInfo.Signature);
    user->BroadcastState(stSign, {user->UserState(), FUserInfo.Signature, 0});
}

void TIMSetInfoForm::ChoosePortrait() {
    OpenPortraitPicker(this, FUserInfo.HeadPotraitId, [this](int AIndex) { PortraitChosen(AIndex); });
}

void TIMSetInfoForm::PortraitChosen(int AImageIndex) {
    FThread.check();
    TIMUser* user = GetIMUser();
    const TIMSelfInfo& self = TIMLocalData::CreateInstance().LocalUserInfo();
    // The own portrait chosen again publishes nothing.
    if (user && AImageIndex != self.HeadPotraitId)
        user->BroadcastState(stPic, {user->UserState(), {}, static_cast<std::uint16_t>(AImageIndex)});
    FUserInfo.HeadPotraitId = static_cast<std::uint16_t>(AImageIndex);
    ShowPortrait(AImageIndex);
    if (OnUpdatePic)
        OnUpdatePic(AImageIndex);
}

void OpenPortraitPicker(QWidget* AOwner, int AImageIndex, std::function<void(int AImageIndex)> AChosen) {
    auto* picker = new TIMSetPortritForm(AImageIndex, AOwner);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->OnUpdatePic = [owner = QPointer<QWidget>(AOwner), chosen = std::move(AChosen)](int AIndex) {
        if (owner && chosen)
            chosen(AIndex);
    };
    picker->open();
}

void FreePersonInfoForms() {
    LookForm().reset();
    SetForm().reset();
}

}  // namespace im::ui
