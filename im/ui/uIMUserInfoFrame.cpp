#include "im/ui/uIMUserInfoFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMConfiger.h"
#include "im/common/uZrIMLog.h"
#include "im/ui/IMTextFit.h"
#include "im/ui/uIMDM.h"
#include "im/ui/uIMHint.h"
#include "im/ui/uIMPortrait.h"
#include "im/ui/ufrmIMPersonInfo.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ColorNames.h"
#include "platform/gfx/ImageList.h"

namespace im::ui {

namespace {

constexpr std::uint32_t kGrayText = 8421504;
constexpr std::uint32_t kHeadFrame = 0x6DD1F6;
constexpr const char* kNoSign = "编辑我的签名";

QColor toQColor(std::uint32_t ABgr) { return QColor(ABgr & 0xFF, (ABgr >> 8) & 0xFF, (ABgr >> 16) & 0xFF); }

void setTextColor(QLabel* ALabel, std::uint32_t ABgr) {
    QPalette p = ALabel->palette();
    p.setColor(QPalette::WindowText, toQColor(ABgr));
    ALabel->setPalette(p);
}

}  // namespace

std::string ElideSignCaption(std::string_view AText, int AAvailable,
                             const std::function<int(std::string_view)>& AWidth) {
    if (AWidth(AText) <= AAvailable)
        return std::string(AText);
    const int dots = AWidth("...");
    // The shortest prefix reaching the width less the dots (the whole text
    // when none does).
    const TUtf8Prefixes p(AText);
    const int n = FirstTrue(1, p.Count(), [&](int k) { return AWidth(p.Prefix(k)) >= AAvailable - dots; });
    return std::string(p.Prefix(n)) + "...";
}

std::string StateCaption(TIMUserState AState) {
    switch (AState) {
        case STONLINE:
            return "[我在线上]";
        case STBUSY:
            return "[忙碌]";
        case STINTERRUPT:
            return "[请勿打扰]";
        case STAWAY:
            return "[离开]";
        case STHIDE:
            return "[隐身]";
        default:
            return {};
    }
}

// --- the portrait -------------------------------------------------------------------

void THeadControl::Paint(gfx::Canvas& ACanvas) {
    if (FIsAtCursor) {
        ACanvas.frameRect(ClientRect(), gfx::Brush::solid(kHeadFrame));
    }
    const gfx::Rect r{FEdge, FEdge, FWidth, FHeight};
    gfx::ScopedClip keep(ACanvas, ClientRect());
    const gfx::Point origin = ACanvas.viewportOrg();
    ACanvas.setClipRegion(gfx::Region::roundRect(r.offset(origin.x, origin.y), 4, 4));
    if (FHeadImg)
        ACanvas.stretchBlit({r.left, r.top, r.left + FWidth, r.top + FHeight}, *FHeadImg, FHeadImg->rect());
    if (FStateImgList)
        FStateImgList->draw(ACanvas, FStateImgIndex, r.right - FStateImgList->width(),
                            r.bottom - FStateImgList->height());
}

void THeadControl::MouseDown(TIMMouseButton AButton, gfx::Point, bool) {
    if (!FEnabled)
        return;
    if (AButton == TIMMouseButton::Left && OnHeadClickEvent)
        OnHeadClickEvent();
    else if (AButton == TIMMouseButton::Right && OnStateClickEvent)
        OnStateClickEvent();
    if (TIMHintWindow::Exists())
        TIMHintWindow::CreateHintWindow().DoCloseHint(this);
}

void THeadControl::MouseMove(gfx::Point) {
    if (FIsAtCursor || !FEnabled)
        return;
    FIsAtCursor = true;
    TIMHintWindow::CreateHintWindow().DoShowHint(this, "点击编辑你的个人信息");
    InvalidateAll();
}

void THeadControl::MouseLeave() {
    FIsAtCursor = false;
    if (TIMHintWindow::Exists())
        TIMHintWindow::CreateHintWindow().DoCloseHint(this);
    InvalidateAll();
}

void THeadControl::AssignHeadImg(const gfx::Bitmap* AImg) {
    FHeadImg = AImg;
    InvalidateAll();
}

void THeadControl::AssignStateImg(int AIndex) {
    FStateImgIndex = AIndex;
    InvalidateAll();
}

// --- the band --------------------------------------------------------------------------

TIMUserInfoFrame::TIMUserInfoFrame(QWidget* AParent) : QWidget(AParent) {
    resize(451, 56);
    const QString face = QString::fromStdString(IMUIFont(9).face);
    auto font = [&](int APixels, bool ABold) {
        QFont f(face);
        f.setPixelSize(APixels);
        f.setBold(ABold);
        return f;
    };
    FPortraitPanel = new QWidget(this);
    FName = new QLabel(QStringLiteral("姓名"), this);
    FName->setFont(font(13, true));
    FState = new QLabel(QStringLiteral("[我在线上]"), this);
    FState->setTextFormat(Qt::PlainText);
    FState->setFont(font(12, false));
    FSubsPanel = new QWidget(this);
    FSubsPanel->setFocusPolicy(Qt::ClickFocus);
    FSubs = new QLabel(QString::fromUtf8(kNoSign), FSubsPanel);
    FSubs->setFont(font(11, false));
    FSubs->setTextFormat(Qt::PlainText);
    FSubs->installEventFilter(this);
    FEdit = new QLineEdit(FSubsPanel);
    FEdit->setFont(font(11, false));
    FEdit->setMaxLength(100);  // UTF-16 units, typed or pasted
    FEdit->hide();
    FEdit->installEventFilter(this);
    FName->setTextFormat(Qt::PlainText);

    FHeadControl.SetBounds(36, 36);
    FHeadControl.SetEdge(1);
    FHeadControl.SetStateImgList(&TIMDM::GetIMDM().ImageListState());
    FHeadControl.CanSetInfo = IMRightFlag("F_IM_USERINFO_MODIFY");
    FHeadControl.OnHeadClickEvent = [this] { SetInfoEvent(); };
    FHeadControl.OnStateClickEvent = [this] { FMenu->popup(QCursor::pos()); };
    FHeadHost = new TIMControlHost(FHeadControl, FPortraitPanel);
    FHeadHost->setObjectName("FHeadControl");
    FHeadHost->setGeometry(0, 3, 36, 36);

    FMenu = new QMenu(this);
    auto* group = new QActionGroup(FMenu);
    struct Item {
        const char* text;
        TIMUserState state;
    };
    for (const Item& i : {Item{"我在线上", STONLINE}, Item{"隐身", STHIDE}, Item{"忙碌", STBUSY},
                          Item{"请勿打扰", STINTERRUPT}, Item{"离开", STAWAY}}) {
        QAction* a = FMenu->addAction(QString::fromUtf8(i.text));
        a->setCheckable(true);
        a->setChecked(i.state == STONLINE);
        group->addAction(a);
        const TIMUserState s = i.state;
        QObject::connect(a, &QAction::triggered, this, [this, s] { SetStatus(TIMUserState(ToIMUserState(s))); });
    }
    Layout();
    RelabelSubs();
}

TIMUserInfoFrame::~TIMUserInfoFrame() = default;

std::uint32_t TIMUserInfoFrame::SignLabelColor(bool AHasText) const {
    return AHasText ? gfx::colorFromName("clWindowText").value_or(0) : kGrayText;
}

void TIMUserInfoFrame::Layout() {
    FPortraitPanel->setGeometry(0, 0, 56, 56);
    // The portrait in the middle of its panel.
    FHeadHost->move((56 - 36) / 2, (56 - 36) / 2);
    const int left = 60, w = width() - left;
    FName->setGeometry(left, 10, w / 2, 16);
    FState->setGeometry(left + w / 2, 10, w / 2, 16);
    FSubsPanel->setGeometry(left, height() - 27 - 3, w, 27);
    FSubs->setGeometry(0, 4, FSubsPanel->width(), 20);
    FEdit->setGeometry(0, 2, FSubsPanel->width(), 22);
}

void TIMUserInfoFrame::resizeEvent(QResizeEvent*) {
    Layout();
    RelabelSubs();
}

void TIMUserInfoFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, toQColor(FGradientFrom));
    g.setColorAt(1, toQColor(FGradientTo));
    p.fillRect(rect(), g);
}

void TIMUserInfoFrame::RelabelSubs() {
    const std::string text = FEdit->text().toStdString();
    const bool has = !text.empty();
    setTextColor(FSubs, SignLabelColor(has));
    const QFontMetrics m(FSubs->font());
    const std::string shown = has ? text : kNoSign;
    FSubs->setText(QString::fromStdString(ElideSignCaption(shown, FSubsPanel->width() - 8, [&](std::string_view s) {
        return m.horizontalAdvance(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
    })));
}

void TIMUserInfoFrame::SetHeadPortrait(bool AGray) {
    const gfx::Bitmap* img = AGray ? TIMPortraitGray::CreatePortraitGrayFrame().GetPortrait(FPicId)
                                   : TIMPortrait::CreatePortraitFrame().GetPortrait(FPicId);
    FHeadControl.AssignHeadImg(img);
}

void TIMUserInfoFrame::InitInfo(const std::string& AName, const std::string& ASubs, int APicId, TIMUserState AState) {
    FThread.check();
    FSign = ASubs;
    FPicId = APicId;
    FName->setText(QString::fromStdString(AName));
    FEdit->setText(QString::fromStdString(ASubs));
    RelabelSubs();
    SetHeadPortrait(false);
    UpdateStatus(AState);
}

void TIMUserInfoFrame::UpdateStatus(TIMUserState AStatus) {
    FHeadControl.AssignStateImg(AStatus);
    if (TIMSetInfoForm::Exists())
        TIMSetInfoForm::Instance().UpdateState(AStatus);
    FState->setText(QString::fromStdString(StateCaption(AStatus)));
    switch (AStatus) {
        case STONLINE:
        case STBUSY:
        case STINTERRUPT:
        case STAWAY:
        case STHIDE:
            FLastStatus = AStatus;
            break;
        default:
            break;
    }
}

void TIMUserInfoFrame::SetStatus(TIMUserState AStatus) {
    if (OnSetStatus) {
        TStateValue v;
        v.UserState = AStatus;
        OnSetStatus(stState, v);
    }
    UpdateStatus(AStatus);
}

void TIMUserInfoFrame::AutoReConnected() {
    FSubsPanel->setEnabled(true);
    FHeadControl.SetEnabled(true);
    SetInfoFormConnected(true);
    SetHeadPortrait(false);
    SetStatus(FLastStatus);
}

void TIMUserInfoFrame::Disconnect() {
    FSubsPanel->setEnabled(false);
    FHeadControl.SetEnabled(false);
    SetInfoFormConnected(false);
    SetHeadPortrait(true);
    const TIMUserState keep = FLastStatus;
    SetStatus(STOFFLINE);
    FLastStatus = keep;
}

void TIMUserInfoFrame::SetInfoFormConnected(bool AValue) {
    FIsConnect = AValue;
    // The window follows the link; one made later takes it when it opens.
    if (TIMSetInfoForm::Exists())
        TIMSetInfoForm::Instance().SetIsConnect(AValue);
}

void TIMUserInfoFrame::SetInfoEvent() {
    FThread.check();
    TIMSetInfoForm& form = TIMSetInfoForm::CreateSetInfoForm();
    form.SetIsConnect(FIsConnect);
    // The dialog outlives the band (it is the IM's): its events find the band gone.
    const QPointer<TIMUserInfoFrame> self(this);
    form.OnUpdatePic = [self](int AIndex) {
        if (!self)
            return;
        self->FPicId = AIndex;
        self->SetHeadPortrait(false);
    };
    form.OnUpdateSig = [self](const std::string& ASignature) {
        if (!self)
            return;
        self->FSign = ASignature;
        self->FEdit->setText(QString::fromStdString(ASignature));
        self->RelabelSubs();
    };
    form.OnUpdateState = [self](TIMUserState AState) {
        if (self)
            self->SetStatus(AState);
    };
    form.UpdateState(FLastStatus);
    form.ShowOwn();
}

void TIMUserInfoFrame::lblSubsClick() {
    FSubs->hide();
    FEdit->show();
    FEdit->setFocus();
}

void TIMUserInfoFrame::edtSubsExit() {
    if (!FEdit->isVisible())
        return;
    FSubsPanel->setFocus();
    const std::string text = FEdit->text().toStdString();
    if (text != FSign && OnSetStatus) {
        TStateValue v;
        v.Sign = text;
        OnSetStatus(stSign, v);
    }
    FEdit->hide();
    FEdit->setModified(false);
    RelabelSubs();
    FSubs->show();
}

void TIMUserInfoFrame::UndoSubs() {
    FEdit->undo();
    edtSubsExit();
}

bool TIMUserInfoFrame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == FSubs && AEvent->type() == QEvent::MouseButtonPress && FSubsPanel->isEnabled()) {
        lblSubsClick();
        return true;
    }
    if (AWatched == FEdit && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        WriteIMLog(std::to_string(key));
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            edtSubsExit();
            return true;
        }
        if (key == Qt::Key_Escape) {
            UndoSubs();
            return true;
        }
    }
    if (AWatched == FEdit && AEvent->type() == QEvent::FocusOut && FEdit->isVisible())
        edtSubsExit();
    return QWidget::eventFilter(AWatched, AEvent);
}

// --- the panel's variant -------------------------------------------------------------

TIMLumoUserInfo::TIMLumoUserInfo(QWidget* AParent) : TIMUserInfoFrame(AParent) {
    resize(709, 44);
    FGradientFrom = 6250335;
    FGradientTo = 0;
    FState->hide();
    setTextColor(FName, 0xFFFFFF);
    FLogo = new QLabel(FPortraitPanel);
    FLogo->setScaledContents(true);
    FLogo->setGeometry(10, 3, 36, 36);
    const TConfigerData& skin = TConfigerData::CreateConfigData();
    if (skin.IsAvaiable())
        if (auto logo = skin.GetConfigImage("TIMLumoUserInfo", "imglogo"))
            FLogo->setPixmap(QPixmap(QString::fromStdString(logo->File.string())));
    Layout();
    RelabelSubs();
}

std::uint32_t TIMLumoUserInfo::SignLabelColor(bool AHasText) const {
    return AHasText ? 0xFFFFFF : gfx::colorFromName("clInfoBk").value_or(0xE1FFFF);
}

void TIMLumoUserInfo::Layout() {
    FPortraitPanel->setGeometry(0, 0, 104, 44);
    FHeadHost->move(60, 3);
    FName->setGeometry(104, 16, 99, 16);
    FSubsPanel->setGeometry(213, 2, width() - 213, 42);
    FSubs->setGeometry(0, 16, FSubsPanel->width(), 19);
    FEdit->setGeometry(0, 12, std::min(415, FSubsPanel->width()), 20);
}

// --- the engine window's handle --------------------------------------------------------

TIMSingleInfoDisplayer::TIMSingleInfoDisplayer(TSetStatusEvent ASetInfoEvent, TInfoMode AInfoMode)
    : FInfoDisplayMode(AInfoMode) {
    if (AInfoMode == tfmInplace)
        FInfoFrame = new TIMLumoUserInfo();
    else
        FInfoFrame = new TIMUserInfoFrame();
    FInfoFrame->OnSetStatus = std::move(ASetInfoEvent);
}

TIMSingleInfoDisplayer::~TIMSingleInfoDisplayer() { delete FInfoFrame.data(); }

void TIMSingleInfoDisplayer::InitInfo(const std::string& AName, const std::string& ASubs, int APicId,
                                      TIMUserState AState) {
    if (FInfoFrame)
        FInfoFrame->InitInfo(AName, ASubs, APicId, AState);
}

void TIMSingleInfoDisplayer::UpdateUserStatus(TIMUserState AStatus) {
    if (FInfoFrame)
        FInfoFrame->UpdateStatus(AStatus);
}

void TIMSingleInfoDisplayer::AutoReConnected() {
    if (FInfoFrame)
        FInfoFrame->AutoReConnected();
}

void TIMSingleInfoDisplayer::Disconnect() {
    if (FInfoFrame)
        FInfoFrame->Disconnect();
}

void TIMSingleInfoDisplayer::SetParent(QWidget* AParent) {
    if (!FInfoFrame)
        return;
    FInfoFrame->setParent(AParent);
    FInfoFrame->setGeometry(0, 0, AParent ? AParent->width() : FInfoFrame->width(), FInfoFrame->height());
    FInfoFrame->show();
}

void TIMSingleInfoDisplayer::ModifyInfoEvent() {
    if (FInfoFrame)
        FInfoFrame->SetInfoEvent();
}

void TIMSingleInfoDisplayer::UndoSubs() {
    if (FInfoFrame)
        FInfoFrame->UndoSubs();
}

}  // namespace im::ui
