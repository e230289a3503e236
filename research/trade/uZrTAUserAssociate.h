#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"
#include "research/trade/uZrTADefine.h"

namespace core {
class IComm;
}

// The user's trading applications: one item per application that is
// installed or being installed, the file that lists the installed ones with
// their use counts, starting and removing a program, and the notice other
// running terminals of the user receive when one is added or removed.
// The association object and its items live on the main thread; the
// download threads see of an item only its status, its request ids and the
// copies made when it was queued.
namespace research::trade {

enum TZrAssociateStatus {
    asUnknow,
    asPrepareDownload,
    asDownloading,
    asDownloaded,
    asInstalling,
    asInstallFailue,
    asInstalled,
    asAssociated,
};
std::string StatusName(TZrAssociateStatus AStatus);
// A status by its name, ignoring case; nullopt for any other text.
std::optional<TZrAssociateStatus> StatusOfName(std::string_view AName);

class TZrUserAssociateItem;
using TZrAssociateItemPtr = std::shared_ptr<TZrUserAssociateItem>;

// The settings window, as the items and threads reach it: each notice
// carries the item (the window finds its panel or row from it).
class ITradeFormMessages {
public:
    virtual ~ITradeFormMessages() = default;
    virtual void TradeFormMessage(int AMessage, const TZrAssociateItemPtr& AItem, std::int32_t ALParam) = 0;
};

// What cuts the download threads' waits when their manager ends: once
// fired, a send waiting on the window returns at once (its notice, if the
// window has not taken it yet, never runs). Any thread.
struct TZrTAStop {
    void Fire();
    bool Fired() const;

    // Guard what the stoppable sends share with the window's thread.
    mutable std::mutex Lock;
    std::condition_variable Changed;
    bool Stopped = false;
};

// Where the notices go: the window's message target and a weak handle of
// it, so a window that is gone fails a send at once and drops a post.
struct TZrTAFormLink {
    platform::MsgTarget::Handle Target;
    platform::WeakRef<ITradeFormMessages> Sink;

    // Runs the notice on the window's thread and waits for it (up to
    // ATimeout); false when the window is gone or did not take it. With a
    // stop, the wait also ends when the stop fires.
    bool Send(int AMessage, const TZrAssociateItemPtr& AItem, std::int32_t ALParam, std::chrono::milliseconds ATimeout,
              const std::shared_ptr<TZrTAStop>& AStop = nullptr) const;
    bool Post(int AMessage, const TZrAssociateItemPtr& AItem, std::int32_t ALParam) const;
};

// What the integration takes from the terminal, each a setting or a hook so
// tests give their own.
struct TZrTAEnvironment {
    // The communication object of the cache ("vasko"); null when none.
    std::function<ZrPtr<core::IComm>()> Comm;
    // Host and port of the login's "fileserver" entry; nullopt when none.
    std::function<std::optional<std::pair<std::string, std::int32_t>>()> FileServer;
    // The user's role and the login user type ("IPlovanUser"; nullopt when
    // there is none), for the start parameter of a program marked on top.
    std::function<std::string()> Role;
    std::function<std::optional<std::string>()> LoginUserType;
    // Starts a program with its arguments in its folder; false with the
    // reason when it cannot.
    std::function<bool(const std::filesystem::path&, const std::vector<std::string>&, std::string&)> Launch;
    // The installation's public key that packages are signed with.
    std::function<std::optional<std::filesystem::path>()> UpdateKey;
    // Sends the packed notice to the other terminals of the user.
    std::function<void(const std::string&)> Broadcast;
    // This integration object's own id, which its notices carry.
    std::string InstanceId;
    // How long a thread waits for the window to take a sent notice.
    std::chrono::milliseconds SendTimeout{30000};
    // The HTTP object's time limit argument of a request.
    std::int32_t RequestTimeout = 3000;
    // The environment of the running terminal (missing hooks filled in):
    // launcher, key, notice and a fresh instance id.
    static TZrTAEnvironment Completed(TZrTAEnvironment AEnv);
};

// The packed value of a notice: serial << 16 + application id * 2 + 1 for a
// removal; nullopt when the serial does not fit 16 bits or the id 15.
std::optional<std::uint32_t> PackTANotice(int ASerial, std::int32_t AAppID, bool ARemoval);
struct TZrTANotice {
    std::string InstanceId;
    std::uint32_t Packed = 0;
    int Serial() const { return static_cast<int>(Packed >> 16); }
    std::int32_t AppID() const { return static_cast<std::int32_t>((Packed & 0xFFFF) / 2); }
    bool Removal() const { return (Packed & 1) != 0; }
};
std::string EncodeTANotice(const std::string& AInstanceId, std::uint32_t APacked);
// nullopt for anything another program might have sent.
std::optional<TZrTANotice> DecodeTANotice(std::string_view APayload);
std::string NewTAInstanceId();

// One entry of the association file as it stands.
struct TZrTAAssociationEntry {
    std::string TradeItemID;
    std::string AppID;
    std::string AssociateStatus;
    std::string UseTimes;
};
// The UserItem entries of an association file; nullopt when it does not
// parse.
std::optional<std::vector<TZrTAAssociationEntry>> ReadAssociationEntries(std::string_view AXml);

class TZrTAUserAssociate;
struct TZrTradeItemDownloadObject;

class TZrUserAssociateItem : public std::enable_shared_from_this<TZrUserAssociateItem> {
public:
    TZrUserAssociateItem(TZrTATradeItem* ATradeItem, std::int32_t AAppID);
    ~TZrUserAssociateItem();

    // --- main thread ---
    TZrAssociateStatus Status() const { return static_cast<TZrAssociateStatus>(FStatus.load()); }
    // With the side effects: the list window's refresh, the save when
    // Saved is set, the notice of an addition.
    void SetStatus(TZrAssociateStatus AStatus);
    // Only the value (the threads and the queue set it so).
    void SetStatusField(TZrAssociateStatus AStatus) { FStatus = AStatus; }
    void ReInit() { InitItem(); }
    void* Panel() const { return FPanel; }
    void SetPanel(void* APanel) { FPanel = APanel; }
    int UseTimes() const { return FUseTimes; }
    void SetUseTimes(int AValue) { FUseTimes = AValue; }
    bool OnTop() const { return FOnTop; }
    bool Saved() const { return FSaved; }
    void SetSaved(bool AValue) { FSaved = AValue; }
    TZrTATradeItem* TradeItem() const { return FTradeItem; }
    std::int32_t AppID() const { return FAppID; }
    PZrTATradeAppInfo App() const { return FTradeItem ? FTradeItem->FindAppByID(FAppID) : nullptr; }
    TZrTAUserAssociate* UserAssociate() const { return FUserAssociate; }

    std::string GetTradeItemName() const;
    std::string GetTradeAppName() const;
    std::string GetIconURL() const;
    // The application folder (made when missing) and its program file;
    // empty without the application.
    std::filesystem::path GetAppInstallDir() const;
    std::filesystem::path GetExeFileName() const;
    const std::filesystem::path& ExeName() const { return FExeName; }
    std::filesystem::path GetAppDownloadDir() const;
    std::filesystem::path PackageFile() const;

    void StartTradeProgram();
    bool DeleteTradePrograme();
    // Queues the item for download.
    void InitializeApp();
    // Unpacks the stored package once its signature holds.
    void Install();
    // Cancels its requests (or its place in the queue); true when there
    // was something to cancel.
    bool DoCancelDownload();

    // --- any thread ---
    std::uint32_t RequestID(int AIndex) const { return FThreadID[static_cast<std::size_t>(AIndex)].load(); }
    bool CancelRequested() const { return FCancelled.load(); }
    // The application's name as copied when it was queued.
    const std::string& DownloadName() const { return FCopies.Name; }
    // The request of that slot (0 icon, 1 package) has ended.
    void ClearRequestID(int AIndex) { FThreadID[static_cast<std::size_t>(AIndex)] = 0; }

private:
    friend class TZrTAUserAssociate;
    friend class TZrTATradeAppDownloadThreadManager;
    void InitItem();
    // Thread side (copies only).
    std::shared_ptr<TZrTradeItemDownloadObject> StartRequest(int AType, const std::string& APath);
    // On a download thread; AStop cuts their sends to the window.
    bool InstallIconFile(const std::string& AData, const std::shared_ptr<TZrTAStop>& AStop);
    bool InstallTradeAppFile(const std::string& AData, const std::string* ASignature,
                             const std::shared_ptr<TZrTAStop>& AStop);

    TZrTAUserAssociate* FUserAssociate = nullptr;
    std::atomic<int> FStatus{asUnknow};
    void* FPanel = nullptr;
    int FUseTimes = 0;
    bool FOnTop = false;
    TZrTATradeItem* FTradeItem;
    std::int32_t FAppID;
    std::array<std::atomic<std::uint32_t>, 2> FThreadID{};
    std::atomic<bool> FCancelled{false};
    bool FSaved = false;
    std::string FAppURL;
    std::string FIconURL;
    std::filesystem::path FExeName;
    // Copies the download thread reads, made when the item is queued.
    struct Copies {
        std::string Name;
        std::string AppURL, IconURL;
        std::filesystem::path IconFile, PackageFile;
        TZrTAFormLink Link;
        ZrPtr<core::IComm> Comm;
        std::optional<std::pair<std::string, std::int32_t>> Server;
        std::chrono::milliseconds SendTimeout{30000};
        std::int32_t RequestTimeout = 3000;
    } FCopies;
};

class TZrTAUserAssociate {
public:
    // Loads the user's file (InstallPath/UserTradeAssociate.xml). A file
    // that cannot be read shows its message and throws EReadError.
    TZrTAUserAssociate(TZrTADefine* ADefine, TZrTAEnvironment AEnv);
    ~TZrTAUserAssociate();
    TZrTAUserAssociate(const TZrTAUserAssociate&) = delete;
    TZrTAUserAssociate& operator=(const TZrTAUserAssociate&) = delete;

    TZrTADefine* Define() const { return FTADefine; }
    const TZrTAEnvironment& Environment() const { return FEnv; }
    std::filesystem::path FileName() const;

    int Count() const { return static_cast<int>(FItemList.size()); }
    TZrAssociateItemPtr GetItem(int AIndex) const;
    int DownloadingTradeItemCount() const;
    int OEMTradeItemCount() const { return static_cast<int>(FOEMTradeItemList.size()); }
    TZrAssociateItemPtr GetOEMTradeItem(int AIndex) const;
    bool Holds(const TZrUserAssociateItem* AItem) const;

    void AddItem(const TZrAssociateItemPtr& AItem);
    void AddOEMTradeItem(const TZrAssociateItemPtr& AItem);
    TZrAssociateItemPtr FindAssociate(const TZrTATradeItem* ATradeItem, std::int32_t AAppID) const;
    // The pair's item, made and added when there is none.
    TZrAssociateItemPtr FindOrAddItem(TZrTATradeItem* ATradeItem, std::int32_t AAppID);
    // Whether an item waits in the queue or downloads.
    bool AnyDownloading() const;
    void DeleteItem(const TZrAssociateItemPtr& AItem);
    // Writes the file under TAFileLock and a lock the user's terminals
    // share, merged with what the file holds then: another terminal's pairs
    // stay, those this terminal removed go, use counts add up. False
    // (logged) when it cannot.
    bool Save();
    bool CancelAllDownload();

    void SetFormLink(TZrTAFormLink ALink) { FFormLink = std::move(ALink); }
    const TZrTAFormLink& FormLink() const { return FFormLink; }
    // Called (main thread) whenever an item becomes associated or unknown.
    std::function<void()> OnListChanged;
    // Called once the close conditions hold after a change: the integration
    // then releases itself (later, never inside this call's caller).
    std::function<void()> OnCanClose;

    // The close condition: entry 0 (a program starting), 1 (the list window
    // shown) or 2 (the settings window shown) := AValue; 1 when the
    // integration may close now.
    int CloseCondition(int AEntry, bool AValue);
    bool CanClose() const;

    // Whether the file on disk lists the pair as associated now (what
    // another terminal's notice is checked against).
    bool ListedInFile(const TZrTATradeItem* ATradeItem, std::int32_t AAppID) const;

    // The notice of an addition or removal to the other terminals.
    void Broadcast(const TZrUserAssociateItem& AItem, bool ARemoval) const;

private:
    using TPairKey = std::pair<const TZrTATradeItem*, std::int32_t>;
    void Load();
    // What to write, given the file's entries now; FKnown follows.
    std::vector<TZrTAAssociationEntry> MergedEntries(const std::vector<TZrTAAssociationEntry>& AOnDisk);

    TZrTADefine* FTADefine;
    // The pairs as this terminal last read or wrote them, with their use
    // counts: what another terminal changed since shows against it.
    std::map<TPairKey, int> FKnown;
    TZrTAEnvironment FEnv;
    std::vector<TZrAssociateItemPtr> FItemList;
    std::vector<TZrAssociateItemPtr> FOEMTradeItemList;
    TZrTAFormLink FFormLink;
    std::array<bool, 3> FColsedCondition{true, true, true};
};

}  // namespace research::trade
