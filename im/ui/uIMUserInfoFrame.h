#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "im/protocol/uIMCommonType.h"
#include "im/ui/IMControl.h"
#include "im/user/uIMUser.h"

class QLabel;
class QLineEdit;
class QMenu;

namespace gfx {
class Bitmap;
class ImageList;
}  // namespace gfx

// The own-user band at the top of the IM: portrait with its state badge,
// name, state text and the signature, edited in place. Status and
// signature changes go to OnSetStatus, which publishes them; the band
// shows them either way. Main thread only.
namespace im::ui {

// The signature label's caption: the text, or its longest prefix (in
// characters) short of the width less that of "...", followed by "...".
// Labels take no accelerators, so "&" stays as typed.
std::string ElideSignCaption(std::string_view AText, int AAvailable,
                             const std::function<int(std::string_view)>& AWidth);
// "[我在线上]", "[忙碌]", "[请勿打扰]", "[离开]", "[隐身]"; empty for any other.
std::string StateCaption(TIMUserState AState);

// The portrait: framed under the mouse, clipped to a rounded rectangle
// inside Edge, the state mark at its bottom right. Left button: the own
// information; right button: the status menu.
class THeadControl : public TIMControl {
public:
    void Paint(gfx::Canvas& ACanvas) override;
    void MouseDown(TIMMouseButton AButton, gfx::Point, bool) override;
    void MouseMove(gfx::Point) override;
    void MouseLeave() override;

    // Not owned; the portrait frame keeps its pictures.
    void AssignHeadImg(const gfx::Bitmap* AImg);
    void AssignStateImg(int AIndex);
    void SetStateImgList(const gfx::ImageList* AList) { FStateImgList = AList; }
    void SetEdge(int AValue) { FEdge = AValue; }
    void SetEnabled(bool AValue) { FEnabled = AValue; }
    bool Enabled() const { return FEnabled; }
    bool IsAtCursor() const { return FIsAtCursor; }
    int StateImgIndex() const { return FStateImgIndex; }
    const gfx::Bitmap* HeadImg() const { return FHeadImg; }
    bool CanSetInfo = true;
    std::function<void()> OnHeadClickEvent;
    std::function<void()> OnStateClickEvent;

private:
    const gfx::Bitmap* FHeadImg = nullptr;
    int FStateImgIndex = 0;
    const gfx::ImageList* FStateImgList = nullptr;
    int FEdge = 0;
    bool FIsAtCursor = false;
    bool FEnabled = true;
};

using TSetStatusEvent = std::function<void(TIMStates AStates, const TStateValue& AStateValue)>;

class TIMUserInfoFrame : public QWidget {
public:
    explicit TIMUserInfoFrame(QWidget* AParent = nullptr);
    ~TIMUserInfoFrame() override;

    void InitInfo(const std::string& AName, const std::string& ASubs, int APicId, TIMUserState AState);
    void UpdateStatus(TIMUserState AStatus);
    void AutoReConnected();
    void Disconnect();
    // The own-information window, shown modally with its events pointing
    // here (portrait, signature and state as it saves them).
    void SetInfoEvent();
    // Esc in the editor: back to the text before, then as leaving it.
    void UndoSubs();
    // A status chosen (menu, own information, reconnection): published, shown.
    void SetStatus(TIMUserState AStatus);

    TSetStatusEvent OnSetStatus;

    QLabel* lblName() const { return FName; }
    QLabel* lblState() const { return FState; }
    QLabel* lblSubs() const { return FSubs; }
    QLineEdit* edtSubs() const { return FEdit; }
    QWidget* pnlSubs() const { return FSubsPanel; }
    QWidget* pnlPortrait() const { return FPortraitPanel; }
    QMenu* mnuPopupState() const { return FMenu; }
    THeadControl& HeadControl() { return FHeadControl; }
    TIMControlHost* HeadHost() const { return FHeadHost; }
    TIMUserState LastStatus() const { return FLastStatus; }

    void lblSubsClick();
    void edtSubsExit();

protected:
    // Gray without text on the white band, the window text with it.
    virtual std::uint32_t SignLabelColor(bool AHasText) const;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    // The band's gradient, top to bottom (0x00BBGGRR).
    std::uint32_t FGradientFrom = 12566463, FGradientTo = 14671839;
    virtual void Layout();
    void RelabelSubs();
    void SetHeadPortrait(bool AGray);
    void SetInfoFormConnected(bool AValue);

    THeadControl FHeadControl;
    QLabel* FName = nullptr;
    QLabel* FState = nullptr;
    QLabel* FSubs = nullptr;
    QLineEdit* FEdit = nullptr;
    QWidget* FSubsPanel = nullptr;
    QWidget* FPortraitPanel = nullptr;
    TIMControlHost* FHeadHost = nullptr;
    QMenu* FMenu = nullptr;
    std::string FSign;
    int FPicId = 0;
    TIMUserState FLastStatus = STONLINE;
    bool FIsConnect = true;
    platform::ThreadAffinity FThread;
};

// The band of the event/notice panel: dark, with the skin's logo
// ("TIMLumoUserInfo" "imglogo" path below etc/IM) left of the portrait.
class TIMLumoUserInfo : public TIMUserInfoFrame {
public:
    explicit TIMLumoUserInfo(QWidget* AParent = nullptr);
    QLabel* imgLogo() const { return FLogo; }

protected:
    std::uint32_t SignLabelColor(bool AHasText) const override;
    void Layout() override;

private:
    QLabel* FLogo = nullptr;
};

// How the IM engine window drives the band; each call does nothing
// without a frame.
class IIMUserInfoDisplay {
public:
    virtual ~IIMUserInfoDisplay() = default;
    virtual void InitInfo(const std::string& AName, const std::string& ASubs, int APicId, TIMUserState AState) = 0;
    virtual void UpdateUserStatus(TIMUserState AStatus) = 0;
    virtual void AutoReConnected() = 0;
    virtual void Disconnect() = 0;
    // The band goes into the parent, at its top.
    virtual void SetParent(QWidget* AParent) = 0;
    virtual void ModifyInfoEvent() = 0;
    virtual void UndoSubs() = 0;
};

enum TInfoMode { tfmSingle, tfmInplace };

// The plain band (tfmSingle) or the panel's (tfmInplace), owned.
class TIMSingleInfoDisplayer : public IIMUserInfoDisplay {
public:
    TIMSingleInfoDisplayer(TSetStatusEvent ASetInfoEvent, TInfoMode AInfoMode);
    ~TIMSingleInfoDisplayer() override;
    void InitInfo(const std::string& AName, const std::string& ASubs, int APicId, TIMUserState AState) override;
    void UpdateUserStatus(TIMUserState AStatus) override;
    void AutoReConnected() override;
    void Disconnect() override;
    void SetParent(QWidget* AParent) override;
    void ModifyInfoEvent() override;
    void UndoSubs() override;
    TIMUserInfoFrame* Frame() const { return FInfoFrame.data(); }
    TInfoMode InfoMode() const { return FInfoDisplayMode; }

private:
    TInfoMode FInfoDisplayMode;
    // Freed here, or with the parent it was given when that goes first.
    QPointer<TIMUserInfoFrame> FInfoFrame;
};

}  // namespace im::ui
