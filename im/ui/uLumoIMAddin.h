#pragma once

#include <QFrame>
#include <QPointer>

#include <functional>
#include <memory>

#include "platform/thread/ThreadAffinity.h"

class QWidget;

// The instant-messaging function of the event panel: the engine window
// taken apart into the panel's areas. The add-in owns the engine window
// (hidden for good: its parts live in the host frames), makes the empty
// host frames it builds into and hands the panel's requests on to it.
// Main thread only.
namespace im {
class ILumoCenter;
}

namespace im::ui {

class IIMTrayEvent;
class TfrmIMMainForm;

// The base of every area frame of the panel.
class TfrmLumoBaseFrame : public QFrame {
public:
    explicit TfrmLumoBaseFrame(QWidget* AParent = nullptr);
};

// The own-user band, the contact lists, the chats and the title area.
class TfrmLumoIMInfo : public TfrmLumoBaseFrame {
public:
    using TfrmLumoBaseFrame::TfrmLumoBaseFrame;
};
class TfrmLumoIMMainList : public TfrmLumoBaseFrame {
public:
    using TfrmLumoBaseFrame::TfrmLumoBaseFrame;
};
class TfrmLumoIMChatList : public TfrmLumoBaseFrame {
public:
    using TfrmLumoBaseFrame::TfrmLumoBaseFrame;
};
class TfrmLumoIMTooList : public TfrmLumoBaseFrame {
public:
    using TfrmLumoBaseFrame::TfrmLumoBaseFrame;
};

class TLumoIMAddin {
public:
    // Makes the engine window (tests hand in one over fake parts).
    using TMainFormFactory = std::function<std::unique_ptr<TfrmIMMainForm>()>;

    explicit TLumoIMAddin(TMainFormFactory AFactory = {});
    ~TLumoIMAddin();
    TLumoIMAddin(const TLumoIMAddin&) = delete;
    TLumoIMAddin& operator=(const TLumoIMAddin&) = delete;

    // Each makes its frame client-aligned in AParent, which owns it.
    TfrmLumoIMInfo* BuildInfoArea(QWidget* AParent);
    TfrmLumoIMMainList* BuildFuncArea(QWidget* AParent);
    TfrmLumoIMChatList* BuildDetailArea(QWidget* AParent);
    TfrmLumoIMTooList* BuildTitleArea(QWidget* AParent);
    // The engine window builds into the frames, then logs on.
    void Excute();

    // Null without an engine window.
    IIMTrayEvent* GetITrayEventIntf() const;
    bool CheckExit();
    void CheckModalForm();
    // The panel lost the activation to AOther.
    void InformActiveMsg(QWidget* AOther);
    void DoMainFormMove();
    void SetCheckMainFrontEvent(std::function<bool()> AEvent);
    // The IM page came to the front (2075 to the engine window).
    void DoActive();

    ILumoCenter* LumoIntf() const { return FLumoIntf; }
    void SetLumoIntf(ILumoCenter* AValue) { FLumoIntf = AValue; }
    TfrmIMMainForm* MainForm() const { return FMainForm.get(); }

private:
    void ChangeCurrent();

    platform::ThreadAffinity FThread;
    std::unique_ptr<TfrmIMMainForm> FMainForm;
    // The frames belong to their parents: held weakly.
    QPointer<TfrmLumoIMMainList> FFuncParent;
    QPointer<TfrmLumoIMTooList> FTitleParent;
    QPointer<TfrmLumoIMChatList> FDetailParent;
    QPointer<TfrmLumoIMInfo> FInfoParent;
    ILumoCenter* FLumoIntf = nullptr;
};

}  // namespace im::ui
