#include "im/ui/IMMainFormPanes.h"

#include <QPointer>
#include <QVBoxLayout>

#include "im/ui/uIMFriendListFrame.h"
#include "im/ui/uIMGroupListFrame.h"
#include "im/ui/ufrmIMMainFrame.h"
#include "im/ui/ufrmSearchSmart.h"

namespace im::ui {
namespace {

// The main frame with its three lists and the log-on frame, both in the
// function area (client-aligned), the main frame hidden until the log-on
// completes.
class TIMMainFormPanesImpl : public IIMMainFormPanes {
public:
    TIMMainFormPanesImpl(QWidget* AFunParent, TIMMainFormPanesHooks AHooks) {
        QLayout* layout = AFunParent ? AFunParent->layout() : nullptr;
        if (AFunParent && !layout) {
            layout = new QVBoxLayout(AFunParent);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        FFrame = new TfrmIMMainFrame(AHooks.Main, AFunParent);
        FFrame->FileManager = std::move(AHooks.FileManager);
        FFrame->SetOnConnectChanged(std::move(AHooks.OnConnectChanged));
        FFrame->hide();
        FLogOn = new TIMLogOnFrame(AHooks.Main, AFunParent);
        FLogOn->SetLogEvent(std::move(AHooks.OnLogEvent));
        if (layout) {
            layout->addWidget(FFrame);
            layout->addWidget(FLogOn);
        }
        FLogOn->show();
    }
    ~TIMMainFormPanesImpl() override {
        delete FLogOn.data();
        delete FFrame.data();
    }

    QWidget* MainFrame() const override { return FFrame; }
    void Disconnect() override {
        if (FFrame)
            FFrame->Disconnect();
    }
    void AutoReConnected() override {
        if (FFrame)
            FFrame->AutoReConnected();
    }
    void AutoReConnectFailed() override {
        if (FFrame)
            FFrame->AutoReConnectFailed();
    }
    void HideSearchForm() override {
        if (FFrame)
            FFrame->HideSearchForm();
    }
    QWidget* SearchForm() const override { return FFrame ? FFrame->SearchFormHandle() : nullptr; }
    void FocusList() override {
        if (FFrame)
            FFrame->WMFocusList();
    }

    QWidget* LogOnFrame() const override { return FLogOn; }
    void StartLog() override {
        if (FLogOn)
            FLogOn->StartLog();
    }
    void EndLog() override {
        if (FLogOn) {
            FLogOn->hide();
            FLogOn->EndLog();
            FLogOn->deleteLater();
            FLogOn = nullptr;
        }
        if (FFrame)
            FFrame->show();
    }

    void InitFrdList() override {
        if (TIMFrdListManager* m = Friends())
            m->InitFrdList();
    }
    void AddFriend(std::uint32_t AUserId, std::uint16_t ATeamId) override {
        if (TIMFrdListManager* m = Friends())
            m->AddFriend(AUserId, ATeamId);
    }
    void InitBlackList() override {
        if (TIMFrdListManager* m = Friends())
            m->InitBlackList();
    }
    void UpdateAllTeam() override {
        if (TIMFrdListManager* m = Friends())
            m->UpdateAllTeam();
    }
    void UpdateFriendState(std::uint32_t AUserId) override {
        if (TIMFrdListManager* m = Friends())
            m->UpdateFriendState(AUserId);
    }
    void AddTeam(std::uint16_t ATeamId) override {
        if (TIMFrdListManager* m = Friends())
            m->AddTeam(ATeamId);
    }
    void DeleteTeam(std::uint8_t ATeamId) override {
        if (TIMFrdListManager* m = Friends())
            m->DeleteTeam(ATeamId);
    }
    void FriendLoggedOn(std::uint32_t AUserId) override {
        if (TIMFriendListFrame* f = FriendFrame())
            f->PostMessage(WM_FRDLIST_ONLINE_HINT, AUserId);
    }
    void LocateFriend(std::uint32_t AUserId) override {
        if (TIMFriendListFrame* f = FriendFrame())
            f->PostMessage(WM_FRDLIST_SELECT, AUserId);
    }
    void UpdateFriendPersonInfo(std::uint32_t AUserId) override {
        if (TIMFrdListManager* m = Friends())
            m->UpdateFriendPersonInfo(AUserId);
        if (TIMRecentListFrame* r = Recent())
            r->UpdateFriendPersonInfo(AUserId);
    }

    bool HasGroupList() const override { return Groups() != nullptr; }
    void AddAGroup(std::uint32_t AGrpId) override {
        if (TIMGroupListFrame* g = Groups())
            g->AddAGroup(AGrpId);
    }
    void RemoveGroup(std::uint32_t AGrpId) override {
        if (TIMGroupListFrame* g = Groups())
            g->DelAGrp(AGrpId);
    }
    void InitGroups() override {
        if (TIMGroupListFrame* g = Groups())
            g->InitGroups();
    }
    void UpdateGroupInfo(std::uint32_t AGrpId) override {
        if (TIMGroupListFrame* g = Groups())
            g->UpdateInfo(AGrpId);
    }

    void InitRecent() override {
        if (TIMRecentListFrame* r = Recent())
            r->InitRecent();
    }
    void DelRecentMember(std::uint32_t ARank) override {
        if (TIMRecentListFrame* r = Recent())
            r->DelAMember(static_cast<std::int32_t>(ARank));
    }
    void AddRecentMember() override {
        if (TIMRecentListFrame* r = Recent())
            r->AddAMember();
    }
    void UpdateRecentMembers() override {
        if (TIMRecentListFrame* r = Recent())
            r->UpdateMembers();
    }
    void UpdateRecentDetail(const TFRDDetail& ADetail) override {
        if (TIMRecentListFrame* r = Recent())
            r->UpdateFriendDetail(ADetail);
    }

    TfrmIMMainFrame* Frame() const { return FFrame; }

private:
    TIMFriendListFrame* FriendFrame() const { return FFrame ? FFrame->GetFrdListFrame() : nullptr; }
    TIMFrdListManager* Friends() const {
        TIMFriendListFrame* f = FriendFrame();
        return f ? &f->ListManager() : nullptr;
    }
    TIMGroupListFrame* Groups() const { return FFrame ? FFrame->GetGrpListFrame() : nullptr; }
    TIMRecentListFrame* Recent() const { return FFrame ? FFrame->GetRctListFrame() : nullptr; }

    // The host control may free them first (the panel going).
    QPointer<TfrmIMMainFrame> FFrame;
    QPointer<TIMLogOnFrame> FLogOn;
};

}  // namespace

TIMMainFormPanesFactory DefaultMainFormPanesFactory() {
    return [](QWidget* AFunParent, TIMMainFormPanesHooks AHooks) -> std::unique_ptr<IIMMainFormPanes> {
        return std::make_unique<TIMMainFormPanesImpl>(AFunParent, std::move(AHooks));
    };
}

}  // namespace im::ui
