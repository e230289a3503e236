#include "pad/ui/FormComposite.h"

#include "core/ui/QtKeys.h"
#include "pad/ui/CompositeRules.h"
#include "widgets/UGdiMgr.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace pad::ui {

namespace {

using quotedata::CodeData;

gfx::Font gdiFont(int id) {
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(id))
        return *f;
    return gfx::Font{};
}

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

CodeData emptyCode() {
    CodeData c;
    c.Clear();
    return c;
}

}  // namespace

TFormComposite::TFormComposite(const PadWindowLink& link, ICompositeHost* host, QWidget* owner)
    : TfrmFreePadBase(owner), host_(host) {
    setWindowFlag(Qt::Tool);
    setWindowTitle(QString::fromUtf8("灵活屏"));
    Info = link;
    ShowMinButton = false;
    ShowOptionButton = false;
    ShowFileButton = false;
    if (host_)
        m_nSupportScreenCount = host_->SupportScreenCount();
}

TFormComposite::~TFormComposite() {
    if (FreePadMainHandle)
        FreePadMainHandle->ComponentWindowDestroyed(this);
    // The manager keeps the window last activated by a plain pointer, which
    // the pad's commands and broadcasts read later: it must not outlive us.
    if (host_ && host_->ActiveHQForm() == this)
        host_->SetActiveHQForm(nullptr);
    m_frame.reset();
}

void TFormComposite::ReleaseFrame() {
    FThread.check();
    // The manager must not keep running commands on the frame that goes.
    if (host_ && host_->ActiveHQForm() == this)
        host_->SetActiveHQForm(nullptr);
    m_frame.reset();
    host_ = nullptr;
}

void TFormComposite::SkinFormCreate() {
    if (host_)
        m_frame = host_->CreateFrame(ClientArea(), Info);
    if (m_frame && m_frame->Widget())
        m_frame->Widget()->setParent(ClientArea());
    SkinFormResize();
}

void TFormComposite::SkinFormResize() {
    if (m_frame && m_frame->Widget())
        m_frame->Widget()->setGeometry(0, 0, ClientArea()->width(), ClientArea()->height());
    if (OnStateChangeEvent)
        OnStateChangeEvent(this);
}

void TFormComposite::SkinFormActivate() {
    if (m_frame && m_frame->Widget() && isVisible())
        m_frame->Widget()->setFocus();
    if (host_) {
        host_->SetActiveHQForm(this);
        host_->SetDefComponent(Info.FrameName, Info.GUID);
    }
}

void TFormComposite::SkinFormClose() {
    if (OnStateChangeEvent)
        OnStateChangeEvent(this);
    // The handler may release this window: it goes after the close event.
    if (OnCloseEvent)
        OnCloseEvent(this);
}

void TFormComposite::SkinFormShow() {
    TfrmFreePadBase::SkinFormShow();
    if (m_frame)
        m_frame->OnFrameShow();
}

void TFormComposite::SkinFormHide() {
    if (m_frame)
        m_frame->OnFrameHide();
}

void TFormComposite::SkinFormMove() {
    if (OnStateChangeEvent)
        OnStateChangeEvent(this);
}

void TFormComposite::SetCaption(const std::string& text) {
    FThread.check();
    caption_ = text;
    RepaintFrame();
}

void TFormComposite::RefreshCaption() {
    FThread.check();
    if (!host_)
        return;
    const CompositeRegistration* reg = host_->FindComponentByName(Info.FrameName);
    if (!reg || !host_->HasLayout(Info.FrameName, Info.GUID))
        return;
    std::string text = reg->caption + "." + Info.GUID;
    const CodeData code = WindowCodeData();
    if (reg->captionType == CompositeCaptionType::Sector && (code.t & 2))
        text += "  [" + code.GetSectorName() + "]";
    if (reg->captionType == CompositeCaptionType::ZelmCode && (code.t & 1)) {
        const std::string zelmCode = code.GetZelmCode();
        if (const auto name = host_->StockName(zelmCode))
            text += "  [" + zelmCode + " " + *name + "]";
    }
    SetCaption(text);
}

void TFormComposite::PaintCaptionText(gfx::Canvas& c, const gfx::Rect&) {
    PaintCompositeCaption(c, caption_, CaptionFont(), gdiFont(12));
}

void TFormComposite::FileButtonClick() {
    if (OnEditShortKeys)
        OnEditShortKeys(this);
    if (FreePadMainHandle)
        FreePadMainHandle->ShortKeysChanged();
}

void TFormComposite::OptionButtonClick() {
    if (FreePadMainHandle)
        FreePadMainHandle->CopyComponent(this);
}

void TFormComposite::HelpButtonClick() {
    if (FreePadMainHandle)
        FreePadMainHandle->CopyComponent(this);
}

std::vector<TFormComposite*> TFormComposite::PageComposites() {
    std::vector<TFormComposite*> out;
    if (!Site)
        return out;
    for (QWidget* w : Site->PageWindows())
        if (auto* c = dynamic_cast<TFormComposite*>(w))
            out.push_back(c);
    return out;
}

void TFormComposite::SetPageSignalsDisabled(bool disabled) {
    FThread.check();
    for (TFormComposite* w : PageComposites())
        w->DisableProcessSignal = disabled;
}

void TFormComposite::GroupChanged(int, int newGroup) {
    FThread.check();
    if (newGroup == 0)
        return;
    for (TFormComposite* w : PageComposites()) {
        if (w == this || w->GroupID() != newGroup)
            continue;
        const CodeData code = w->WindowCodeData();
        if (code.t != 0)
            OnFireSignalProc(nullptr, code);
        return;
    }
}

void TFormComposite::CtrlKeyDown(int key) {
    TfrmFreePadBase::CtrlKeyDown(key);
    if (!FreePadMainHandle)
        return;
    if (key == Qt::Key_H)
        FreePadMainHandle->ToggleCaptions();
    else if (key == Qt::Key_S)
        FreePadMainHandle->SaveView();
}

CodeData TFormComposite::WindowCodeData() const {
    if (m_frame && m_frame->HasCurrentPage())
        return m_frame->CurrentCode();
    return emptyCode();
}

std::string TFormComposite::GetCurrentCode() const {
    const CodeData code = WindowCodeData();
    return (code.t & 1) ? code.GetZelmCode() : std::string();
}

std::string TFormComposite::MonitorOfCentre() {
    return std::to_string(host_->ScreenIDFromPoint(WindowCentre(WindowRect())));
}

void TFormComposite::BroadcastCommand(ICompositeFrame* sender, const LinkCommand* command, bool excludeSender) {
    FThread.check();
    if (!command || !host_)
        return;
    QWidget* remembered = host_->ActiveHQForm();
    for (TFormComposite* target : PageComposites()) {
        const CompositeRegistration* reg = host_->FindComponentByName(target->Info.FrameName);
        if (!reg || !InLink(GroupID(), target == this, target->GroupID()))
            continue;
        host_->SetActiveHQForm(target);
        bool accepts = contains(reg->acceptSignals, command->className) ||
                       (command->className == "TZrHQConfigCommand" && !reg->acceptHQConfigCommands.empty());
        if (excludeSender && target->Frame() && target->Frame() == sender)
            accepts = false;
        if (accepts && command->className != "TZrSecurityCommand") {
            if ((reg->acceptHQConfigCommands.empty() || contains(reg->acceptHQConfigCommands, command->name)) &&
                command->execute)
                command->execute({{"type", "FreePad"}, {"zelmcode", command->name}});
        } else if (accepts) {
            std::vector<std::string> args = reg->signalParams;
            for (std::string& a : args)
                for (std::size_t at = a.find("[ZELMCODE]"); at != std::string::npos;
                     at = a.find("[ZELMCODE]", at + command->name.size()))
                    a.replace(at, 10, command->name);
            if (target->Frame())
                target->Frame()->DoHQCommand(reg->signalAction, args);
            host_->WriteAudit("ZELMPAD\\CHANGECODE", GetCurrentCode(), {"NAME", "DISP"},
                              {Info.FrameName, MonitorOfCentre()});
        }
        target->RefreshCaption();
    }
    host_->SetActiveHQForm(remembered);
}

void TFormComposite::BroadcastSector(ICompositeFrame* sender, const CodeData& code, bool excludeSender) {
    FThread.check();
    if (!host_)
        return;
    QWidget* remembered = host_->ActiveHQForm();
    for (TFormComposite* target : PageComposites()) {
        const CompositeRegistration* reg = host_->FindComponentByName(target->Info.FrameName);
        if (!reg || !InLink(GroupID(), target == this, target->GroupID()))
            continue;
        host_->SetActiveHQForm(target);
        bool accepts = contains(reg->acceptSignals, "TZrHQConfigCommand");
        if (excludeSender && target->Frame() && target->Frame() == sender)
            accepts = false;
        if (accepts && target->Frame() && target->Frame()->HasCurrentPage()) {
            target->Frame()->FireSetCode(code);
            target->RefreshCaption();
            host_->WriteAudit("ZELMPAD\\CHANGESECTOR", "", {"SECTOR", "NAME", "DISP"},
                              {code.GetSectorName(), Info.FrameName, MonitorOfCentre()});
        }
    }
    host_->SetActiveHQForm(remembered);
    if (remembered)
        remembered->setFocus();
}

void TFormComposite::OnFireSignalProc(ICompositeFrame* sender, const CodeData& code) {
    FThread.check();
    if (DisableProcessSignal || !host_)
        return;
    // While a broadcast runs, no window of the page starts another one from
    // the signals it raises itself.
    SetPageSignalsDisabled(true);
    if (code.t & 1)
        if (const auto command = host_->CommandForCode(code.GetZelmCode()))
            BroadcastCommand(sender, &*command, true);
    if (code.t & 2)
        BroadcastSector(sender, code, true);
    SetPageSignalsDisabled(false);
}

bool TFormComposite::FormKeyDown(int key, Qt::KeyboardModifiers mods) {
    bool used = TfrmFreePadBase::FormKeyDown(key, mods);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        const std::uint16_t virtualKey = core::VirtualKeyFromQt(key, mods);
        const CompositeRegistration* reg = host_ ? host_->FindComponentByName(Info.FrameName) : nullptr;
        if (reg && m_frame)
            for (const auto& command : reg->commands)
                if (command.shortKey == virtualKey) {
                    m_frame->DoHQCommand(command.name, command.params);
                    return true;
                }
        return used;
    }
    if (key == Qt::Key_Escape && m_frame) {
        if (m_frame->OfferKeyToWidgets(27))
            return true;
        m_frame->UndoPage();
        const CodeData code = WindowCodeData();
        if ((code.t & 1) && host_)
            if (const auto command = host_->CommandForCode(code.GetZelmCode()))
                BroadcastCommand(m_frame.get(), &*command, false);
        return true;
    }
    return used;
}

void TFormComposite::FormKeyPress(const std::string& text) {
    FThread.check();
    if (text.empty() || static_cast<unsigned char>(text[0]) < 0x21 || text[0] == 0x7F || !ShowSmartInput ||
        m_bHadShowSmartInput)
        return;
    const gfx::Rect r = WindowRect();
    const gfx::Point at{r.left + r.width() / 2 + 150, r.top + r.height() / 2 + 150};
    if (text == ".") {
        if (FreePadMainHandle)
            FreePadMainHandle->DotTyped();
        return;
    }
    if (!host_)
        return;
    m_bHadShowSmartInput = true;
    const std::optional<LinkCommand> command = host_->ShowSmartInput(at, text);
    if (command && m_frame && m_frame->HasCurrentPage()) {
        host_->SetPageDirty();
        SetPageSignalsDisabled(true);
        BroadcastCommand(m_frame.get(), &*command, false);
        SetPageSignalsDisabled(false);
    }
    m_bHadShowSmartInput = false;
}

bool TFormComposite::FixedToPermissionRange() {
    if (!host_)
        return false;
    m_rcSize = WindowRect();
    gfx::Point centre = WindowCentre(m_rcSize);
    if (host_->ScreenIDFromPoint(centre) < m_nSupportScreenCount)
        return false;
    const int permitted = host_->ScreenIDFromPointPermission(centre);
    const std::vector<gfx::Rect> monitors = Site ? Site->MonitorRects() : std::vector<gfx::Rect>{};
    if (permitted < 0 || permitted >= int(monitors.size()))
        return false;
    const bool outside = ClampCentre(centre, monitors[std::size_t(permitted)]);
    SetWindowRect(CentredRect(centre, m_rcSize.width(), m_rcSize.height()));
    m_rcSize = WindowRect();
    return outside;
}

void TFormComposite::Moving(gfx::Rect& r) {
    // The proposed rectangle decides, so a window never lands on a monitor
    // the user may not use, not even for one step of the drag.
    gfx::Point centre = WindowCentre(r);
    if (!host_ || host_->ScreenIDFromPoint(centre) < m_nSupportScreenCount) {
        TfrmFreePadBase::Moving(r);
        return;
    }
    const int permitted = host_->ScreenIDFromPointPermission(centre);
    const std::vector<gfx::Rect> monitors = Site ? Site->MonitorRects() : std::vector<gfx::Rect>{};
    if (permitted < 0 || permitted >= int(monitors.size()))
        return;
    // The centre stops at the permitted monitor's edge and the drag ends.
    if (ClampCentre(centre, monitors[std::size_t(permitted)]))
        ReleaseCapture();
    const gfx::Rect size = m_rcSize.isEmpty() ? WindowRect() : m_rcSize;
    r = CentredRect(centre, size.width(), size.height());
}

void TFormComposite::NcLButtonDblClk(int, gfx::Point screen) {
    const gfx::Rect r = WindowRect();
    if (screen.y >= r.top && screen.y < r.top + Borders().top) {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
    }
}

void TFormComposite::resizeEvent(QResizeEvent* e) {
    TfrmFreePadBase::resizeEvent(e);
    if (FixedToPermissionRange())
        ReleaseCapture();
}

void TFormComposite::moveEvent(QMoveEvent* e) {
    TfrmFreePadBase::moveEvent(e);
    if (host_)
        m_rcSize = WindowRect();
}

void ShakeWindow(QWidget* window, int radius, int stepMs) {
    if (!window)
        return;
    const QRect g = window->geometry();
    const gfx::Point start{g.x(), g.y()};
    auto positions = std::make_shared<std::vector<gfx::Point>>(
        ShakePositions(gfx::rectXYWH(g.x(), g.y(), g.width(), g.height()), radius));
    positions->push_back(start);
    auto* timer = new QTimer(window);
    timer->setInterval(stepMs);
    auto next = std::make_shared<std::size_t>(0);
    QPointer<QWidget> target(window);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, target, positions, next] {
        if (!target || *next >= positions->size()) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        const gfx::Point p = (*positions)[(*next)++];
        target->move(p.x, p.y);
    });
    timer->start();
}

}  // namespace pad::ui
