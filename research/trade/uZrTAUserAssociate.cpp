/*
 * Keeps the user's list of associated trading programs and takes each item through download,
 * installation, start and removal. InitializeApp copies what the download threads need and queues
 * the item; when the package is stored, Install verifies and unpacks it, and SetStatus then saves
 * the list and notifies other terminals. TZrTAUserAssociate owns the lists, reads them from an XML
 * file in Load, and in Save merges them with what other terminals wrote there, using FKnown as the
 * common base. TZrTAFormLink carries notices from the threads and items to the window's thread.
 */
#include "research/trade/uZrTAUserAssociate.h"

#include <openssl/rand.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "core/functions/uZrFunctions.h"
#include "core/http/UHttpCommIntf.h"
#include "core/xml/XmlHelpers.h"
#include "outside/Ctulo/CtuloZip.h"
#include "platform/file/AtomicFile.h"
#include "platform/ipc/Ipc.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "research/trade/uZrTADownloadThread.h"
#include "research/trade/uZrTAMessageUtil.h"
#include "updater/ListTrust.h"

namespace research::trade {

namespace fs = std::filesystem;
using platform::text::asciiEqualNoCase;

namespace {

// The order is that of TZrAssociateStatus, since the index is cast to and from it. The spellings
// are written to the association file, so changing one makes existing entries unreadable as that
// status.
constexpr const char* kStatusNames[] = {"asUnknow",     "asPrepareDownload", "asDownloading", "asDownloaded",
                                        "asInstalling", "asInstallFailue",   "asInstalled",   "asAssociated"};
// The association file lists a few dozen programs.
constexpr std::size_t kMaxAssociationBytes = std::size_t{1} << 20;
// A package's signature file is the 64 bytes of its Ed25519 signature.
constexpr std::size_t kMaxSignatureBytes = 1024;
// First word of a notice; DecodeTANotice rejects a payload that starts with another.
constexpr const char* kNoticeTag = "TA1";

// Errors are swallowed: a folder that could not be made shows up when something is written into
// it.
void makeFolder(const fs::path& AFolder) {
    if (AFolder.empty())
        return;
    std::error_code ec;
    fs::create_directories(AFolder, ec);
}

// An empty path, a folder and a path that cannot be examined all give false.
bool isFile(const fs::path& AFile) {
    std::error_code ec;
    return !AFile.empty() && fs::is_regular_file(AFile, ec);
}

}  // namespace

std::string StatusName(TZrAssociateStatus AStatus) {
    const int i = static_cast<int>(AStatus);
    return i >= 0 && i < 8 ? kStatusNames[i] : "asUnknow";
}

// The inverse of StatusName, ignoring ASCII case: "ASINSTALLED" gives the status at index 6.
// Unlike StatusName, it reports an unknown value, as nullopt.
std::optional<TZrAssociateStatus> StatusOfName(std::string_view AName) {
    for (int i = 0; i < 8; ++i)
        if (asciiEqualNoCase(AName, kStatusNames[i]))
            return static_cast<TZrAssociateStatus>(i);
    return std::nullopt;
}

// --- the form link -----------------------------------------------------------

void TZrTAStop::Fire() {
    {
        // Set under the lock that the senders wait with, so a sender between testing Stopped and
        // falling asleep cannot miss it.
        std::lock_guard lock(Lock);
        Stopped = true;
    }
    Changed.notify_all();
}

bool TZrTAStop::Fired() const {
    std::lock_guard lock(Lock);
    return Stopped;
}

namespace {

// A notice posted for a stoppable send: it runs at most once, never after
// its sender gave up, and says when it ran or was dropped unrun (the window
// went), so that the sender stops waiting either way.
struct TStoppableSend {
    // Its Lock also guards the flags below and its Changed signals them, so a sender can wait for
    // its result and for the stop with one condition variable.
    std::shared_ptr<TZrTAStop> Stop;
    // Taken: the handler may start. Ran: it has returned. GaveUp: the sender left before the
    // start. Ended: the posted closure was destroyed, run or not.
    bool Taken = false, Ran = false, GaveUp = false, Ended = false;
};
// Owned by the posted closure alone; its destructor reports that the closure is gone. Copying is
// deleted because the end of a copy would report that too early.
struct TStoppableSendEnd {
    explicit TStoppableSendEnd(std::shared_ptr<TStoppableSend> ASend) : Send(std::move(ASend)) {}
    TStoppableSendEnd(const TStoppableSendEnd&) = delete;
    TStoppableSendEnd& operator=(const TStoppableSendEnd&) = delete;
    std::shared_ptr<TStoppableSend> Send;
    ~TStoppableSendEnd() {
        {
            std::lock_guard lock(Send->Stop->Lock);
            Send->Ended = true;
        }
        Send->Stop->Changed.notify_all();
    }
};

}  // namespace

// Runs the window's handler on the thread of Target and waits for it. With AStop the wait can also
// be cut short, and true means that the notice ran to its end before this returned.
bool TZrTAFormLink::Send(int AMessage, const TZrAssociateItemPtr& AItem, std::int32_t ALParam,
                         std::chrono::milliseconds ATimeout, const std::shared_ptr<TZrTAStop>& AStop) const {
    if (AStop) {
        auto state = std::make_shared<TStoppableSend>();
        state->Stop = AStop;
        auto end = std::make_shared<TStoppableSendEnd>(state);
        if (AStop->Fired())
            return false;
        // The end guard is moved, not copied, into the closure. If this function kept a share,
        // dropping the closure unrun would not set Ended, and the sender would sit out its whole
        // time-out.
        const bool posted = Target.post([sink = Sink, AMessage, AItem, ALParam, state, end = std::move(end)] {
            {
                // Taken and GaveUp are decided under one lock, so either the notice runs or the
                // sender has given up before it began. The lock is not held while the handler
                // runs.
                std::lock_guard lock(state->Stop->Lock);
                if (state->GaveUp)
                    return;
                state->Taken = true;
            }
            if (ITradeFormMessages* s = sink.get())
                s->TradeFormMessage(AMessage, AItem, ALParam);
            {
                std::lock_guard lock(state->Stop->Lock);
                state->Ran = true;
            }
            state->Stop->Changed.notify_all();
        });
        if (!posted)
            return false;
        std::unique_lock lock(AStop->Lock);
        const auto settled = [&] { return state->Ran || state->Ended || AStop->Stopped; };
        // The time-out limits the wait for the start, not the handler's run. With a limit of 5 s,
        // a notice not begun by then is given up and yields false; one begun at 4 s that takes 3 s
        // is waited for until 7 s and yields true.
        if (!AStop->Changed.wait_for(lock, ATimeout, settled) && state->Taken)
            // Started on the window's thread: it is waited for (or the stop).
            AStop->Changed.wait(lock, settled);
        // Also reached when the stop fired: a notice that has not started is then kept from
        // running later.
        if (!state->Taken)
            state->GaveUp = true;
        return state->Ran;
    }
    return Target.send(
        [sink = Sink, AMessage, AItem, ALParam] {
            if (ITradeFormMessages* s = sink.get())
                s->TradeFormMessage(AMessage, AItem, ALParam);
        },
        ATimeout);
}

// Returns without waiting for the handler. The closure holds the item, which therefore lives until
// the notice has run or been dropped, and the sink is looked up at that moment, not now.
bool TZrTAFormLink::Post(int AMessage, const TZrAssociateItemPtr& AItem, std::int32_t ALParam) const {
    return Target.post([sink = Sink, AMessage, AItem, ALParam] {
        if (ITradeFormMessages* s = sink.get())
            s->TradeFormMessage(AMessage, AItem, ALParam);
    });
}

// --- the environment and the notice -------------------------------------------

TZrTAEnvironment TZrTAEnvironment::Completed(TZrTAEnvironment AEnv) {
    // Fills in just the members that are empty, so a caller's own functions and id stay. Install
    // calls UpdateKey without testing it, which relies on that default or on a caller's own
    // function.
    if (!AEnv.Launch)
        AEnv.Launch = [](const fs::path& AProgram, const std::vector<std::string>& AArgs, std::string& AError) {
            return core::StartTradingProgram(AProgram, AArgs, AError);
        };
    if (!AEnv.UpdateKey)
        AEnv.UpdateKey = [] { return platform::paths::findTrustedEtcFile("UpdateKey.pem"); };
    if (!AEnv.Broadcast)
        AEnv.Broadcast = [](const std::string& APayload) {
            // Telling other terminals is a courtesy: a failure is logged and does not undo the
            // change that is being announced.
            try {
                platform::ipc::signalEvent(kTAAssociationEventName, APayload);
            } catch (const platform::ipc::IpcError& e) {
                AddTALog(std::string("通知其他终端失败: ") + e.what());
            }
        };
    if (AEnv.InstanceId.empty())
        AEnv.InstanceId = NewTAInstanceId();
    return AEnv;
}

// Packs a notice into 32 bits: serial number in the upper 16, application id in bits 1 to 15,
// removal in bit 0. Serial 3, application 5, removal gives 3 * 65536 + 5 * 2 + 1 = 196619.
std::optional<std::uint32_t> PackTANotice(int ASerial, std::int32_t AAppID, bool ARemoval) {
    // The limits keep the fields apart: the largest id gives 0x7FFF * 2 + 1 = 65535, which just
    // fits below the serial number.
    if (ASerial < 0 || ASerial > 0xFFFF || AAppID < 0 || AAppID > 0x7FFF)
        return std::nullopt;
    return (static_cast<std::uint32_t>(ASerial) << 16) + static_cast<std::uint32_t>(AAppID) * 2 + (ARemoval ? 1 : 0);
}

// Three words separated by single spaces, which DecodeTANotice splits again; the instance id must
// therefore contain no space and have 1 to 64 characters.
std::string EncodeTANotice(const std::string& AInstanceId, std::uint32_t APacked) {
    return std::string(kNoticeTag) + " " + AInstanceId + " " + std::to_string(APacked);
}

std::optional<TZrTANotice> DecodeTANotice(std::string_view APayload) {
    const auto parts = platform::text::splitDelimited(APayload, ' ');
    if (parts.size() != 3 || parts[0] != kNoticeTag || parts[1].empty() || parts[1].size() > 64)
        return std::nullopt;
    // Parsed as 64 bits, so that the full unsigned 32-bit range is accepted and a larger number is
    // rejected instead of wrapping.
    const auto packed = platform::text::parseInt64(parts[2]);
    if (!packed || *packed < 0 || *packed > 0xFFFFFFFFll)
        return std::nullopt;
    return TZrTANotice{parts[1], static_cast<std::uint32_t>(*packed)};
}

std::string NewTAInstanceId() {
    unsigned char raw[8] = {};
    // Throws when no random bytes come, rather than going on with the zeroed buffer, which would
    // give terminals the same id.
    if (RAND_bytes(raw, sizeof raw) != 1)
        throw Exception("no random bytes for the instance id");
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    // High half first: the byte 0xA7 becomes "a7", and 8 bytes become 16 digits.
    for (unsigned char c : raw) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

// Nullopt means that the text is not loadable XML. A document without a TradeAssociate root gives
// an empty list, which callers treat as a valid file.
std::optional<std::vector<TZrTAAssociationEntry>> ReadAssociationEntries(std::string_view AXml) {
    pugi::xml_document doc;
    std::string error;
    if (!core::loadXmlText(doc, AXml, &error)) {
        AddTALog(error);
        return std::nullopt;
    }
    std::vector<TZrTAAssociationEntry> out;
    for (pugi::xml_node n = doc.child("TradeAssociate").first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element || !asciiEqualNoCase(n.name(), "UserItem"))
            continue;
        // A missing attribute arrives as an empty string; judging the values is left to the
        // callers.
        out.push_back({n.attribute("TradeItemID").value(), n.attribute("AppID").value(),
                       n.attribute("AssociateStatus").value(), n.attribute("UseTimes").value()});
    }
    return out;
}

// --- an item ------------------------------------------------------------------

TZrUserAssociateItem::TZrUserAssociateItem(TZrTATradeItem* ATradeItem, std::int32_t AAppID)
    : FTradeItem(ATradeItem), FAppID(AAppID) {
    InitItem();
}

TZrUserAssociateItem::~TZrUserAssociateItem() = default;

void TZrUserAssociateItem::InitItem() {
    FStatus = asUnknow;
    const PZrTATradeAppInfo app = App();
    FOnTop = app && app->OnTop;
    // The same prefix goes before the package's and the icon's URL. A missing trade item or
    // application leaves the strings empty.
    const std::string prefix = FTradeItem && FTradeItem->TADefine() ? FTradeItem->TADefine()->PrxUrl() : "";
    FAppURL = app ? prefix + app->URL : "";
    FIconURL = FTradeItem ? prefix + FTradeItem->IconURL() : "";
    FExeName = GetExeFileName();
}

std::string TZrUserAssociateItem::GetTradeItemName() const { return FTradeItem ? FTradeItem->TradeDisplayName() : ""; }

std::string TZrUserAssociateItem::GetTradeAppName() const {
    const PZrTATradeAppInfo app = App();
    return app ? app->DisplayName : "";
}

// The broker's URL without the prefix; FIconURL, which the download uses, has it.
std::string TZrUserAssociateItem::GetIconURL() const { return FTradeItem ? FTradeItem->IconURL() : ""; }

// An empty result means that there is no folder, and callers test for it before they delete or
// unpack. Asking can create the folder when the catalogue's MakeFolders is on.
fs::path TZrUserAssociateItem::GetAppInstallDir() const {
    if (!App() || FTradeItem->GetInstallDir().empty())
        return {};
    const fs::path dir = FTradeItem->GetInstallDir() / std::to_string(FAppID);
    if (FTradeItem->TADefine()->MakeFolders())
        makeFolder(dir);
    return dir;
}

// Empty when the application, its folder or a usable program path is missing. The catalogue's path
// goes through SplitListPath and is joined part by part under the application's folder.
fs::path TZrUserAssociateItem::GetExeFileName() const {
    const PZrTATradeAppInfo app = App();
    if (!app)
        return {};
    const fs::path dir = GetAppInstallDir();
    const auto parts = updater::SplitListPath(app->ExeFileName);
    if (dir.empty() || !parts)
        return {};
    fs::path exe = dir;
    for (const std::string& p : *parts)
        exe /= p;
    return exe;
}

// Creates the folder as a side effect, whatever MakeFolders says, because the download is about to
// be stored there.
fs::path TZrUserAssociateItem::GetAppDownloadDir() const {
    if (!App() || FTradeItem->GetTempInstallDir().empty())
        return {};
    const fs::path dir = FTradeItem->GetTempInstallDir() / std::to_string(FAppID);
    makeFolder(dir);
    AddTALog("返回临时安装文件存放目录  。。。");
    return dir;
}

// One fixed name in a folder per application id, so a new download of an application replaces its
// previous package.
fs::path TZrUserAssociateItem::PackageFile() const {
    const fs::path dir = GetAppDownloadDir();
    return dir.empty() ? fs::path() : dir / "install.zip";
}

// The states of a download are merely recorded. Reaching asUnknow or asAssociated also tells the
// list's listener, saves if FSaved is set and, for asAssociated, notifies other terminals. Setting
// the present status again does nothing.
void TZrUserAssociateItem::SetStatus(TZrAssociateStatus AStatus) {
    if (Status() == AStatus)
        return;
    FStatus = AStatus;
    if (AStatus != asUnknow && AStatus != asAssociated)
        return;
    if (FUserAssociate) {
        if (FUserAssociate->OnListChanged)
            FUserAssociate->OnListChanged();
        if (FSaved)
            FUserAssociate->Save();
    }
    // FSaved is a request for one save; Install sets it just before its call.
    FSaved = false;
    // Comes after the save, so a terminal that reacts to the notice finds the entry in the file.
    // DeleteItem sends the notice of a removal.
    if (AStatus == asAssociated && FUserAssociate)
        FUserAssociate->Broadcast(*this, false);
}

void TZrUserAssociateItem::StartTradeProgram() {
    TZrTAUserAssociate* owner = FUserAssociate;
    // Condition 0 is held false while the program is started and set true again at the end. The
    // catch below lies between the two, so a failed start does not leave it false.
    if (owner)
        owner->CloseCondition(0, false);
    try {
        const fs::path exe = GetExeFileName();
        if (isFile(exe) && owner) {
            std::vector<std::string> args;
            if (FOnTop) {
                const TZrTAEnvironment& env = owner->Environment();
                const std::string role = env.Role ? env.Role() : "";
                // An on-top program gets one argument: the role when it is s2 or s7 in either
                // case, otherwise the login user type if there is one. With neither it starts
                // without arguments.
                if (asciiEqualNoCase(role, "s2") || asciiEqualNoCase(role, "s7"))
                    args.push_back(role);
                else if (const auto type = env.LoginUserType ? env.LoginUserType() : std::nullopt)
                    args.push_back(*type);
            }
            // Counted in memory; the next Save adds it to the number in the file.
            ++FUseTimes;
            std::string error;
            if (!owner->Environment().Launch || !owner->Environment().Launch(exe, args, error))
                AddTALog("启动交易程序失败: " + exe.string() + " " + error);
        } else {
            AddTALog("交易程序不存在: " + exe.string());
        }
    } catch (const std::exception& e) {
        AddTALog(std::string("启动交易程序失败: ") + e.what());
    }
    if (owner)
        owner->CloseCondition(0, true);
}

bool TZrUserAssociateItem::DeleteTradePrograme() {
    bool result = true;
    const PZrTATradeAppInfo app = App();
    const int installed = FTradeItem ? FTradeItem->InstalledAppCount() : 0;
    // The broker's programs share one icon, so it goes only if this is the single installed one or
    // none is installed. With two installed, it stays for the other.
    if (FTradeItem && ((installed == 1 && app && app->IsAssociated) || installed == 0)) {
        std::lock_guard lock(TAShared().TAIconLock);
        std::error_code ec;
        const fs::path icon = FTradeItem->LocalIconFileName();
        if (!icon.empty() && fs::exists(icon, ec) && !fs::remove(icon, ec))
            result = false;
    }
    {
        std::lock_guard lock(TAShared().TAFileLock);
        const fs::path dir = GetAppInstallDir();
        std::error_code ec;
        if (!dir.empty())
            fs::remove_all(dir, ec);
        // Ends before the broker's folder is touched, since something of the program is still in
        // it.
        if (ec) {
            AddTALog("删除交易程序目录失败: " + dir.string() + " " + ec.message());
            return false;
        }
    }
    if (installed == 1 && FTradeItem) {
        std::error_code ec;
        const fs::path dir = FTradeItem->GetInstallDir();
        // The broker's folder goes only when it is empty; other files in it keep it.
        if (!dir.empty() && fs::is_directory(dir, ec) && fs::is_empty(dir, ec))
            fs::remove(dir, ec);
    }
    return result;
}

// Prepares the item for a download thread, which then works from FCopies and leaves the catalogue
// alone.
void TZrUserAssociateItem::InitializeApp() {
    FStatus = asPrepareDownload;
    // Clears a cancel from an earlier attempt, which would otherwise end this one after the icon.
    FCancelled = false;
    FCopies.Name = GetTradeAppName();
    FCopies.AppURL = FAppURL;
    FCopies.IconURL = FIconURL;
    FCopies.IconFile = FTradeItem ? FTradeItem->LocalIconFileName() : fs::path();
    FCopies.PackageFile = PackageFile();
    if (FUserAssociate) {
        const TZrTAEnvironment& env = FUserAssociate->Environment();
        FCopies.Link = FUserAssociate->FormLink();
        FCopies.Comm = env.Comm ? env.Comm() : nullptr;
        FCopies.Server = env.FileServer ? env.FileServer() : std::nullopt;
        FCopies.SendTimeout = env.SendTimeout;
        FCopies.RequestTimeout = env.RequestTimeout;
    }
    AddTALog(FCopies.Name + " 进入下载队列...");
    // Must stay last: a thread may take the item at once and read FCopies without a lock. The item
    // has to be owned by a shared pointer for shared_from_this to work.
    TZrTATradeAppDownloadThreadManager::GetInstance()->AddTaskItem(shared_from_this());
}

// Verifies, unpacks and registers a stored package. It needs status asDownloaded, set by
// InstallTradeAppFile before it sends kTAInstallNow, and leaves the item at asAssociated or
// asInstallFailue.
void TZrUserAssociateItem::Install() {
    AddTALog("开始安装。。。");
    const PZrTATradeAppInfo app = App();
    if (!app || Status() != asDownloaded) {
        AddTALog(std::string("未安装，直接退出. assigned(APP) :") + (app ? "True" : "False") +
                 "status :" + StatusName(Status()));
        return;
    }
    // Keeps the item alive while the window's handlers run during the sends below.
    const TZrAssociateItemPtr self = shared_from_this();
    const TZrTAFormLink link = FUserAssociate ? FUserAssociate->FormLink() : TZrTAFormLink{};
    AddTALog("获取临时安装文件。。。");
    const fs::path package = PackageFile();
    const fs::path signature = package.string() + ".sig";
    AddTALog("获取交易程序安装路径....");
    const fs::path target = GetAppInstallDir();
    AddTALog("创建目标文件夹。。。");
    makeFolder(target);
    AddTALog("开始解压。。。");
    // Tested anew before each notice, since DeleteItem and the owner's destructor set it to null.
    if (FPanel)
        link.Send(kTAUnzipStarts, self, 0, FCopies.SendTimeout);
    FStatus = asInstalling;
    bool ok = false;
    try {
        // A package is code the user will run: it counts only when its
        // signature verifies under the installation's own key.
        const auto key = FUserAssociate ? FUserAssociate->Environment().UpdateKey() : std::nullopt;
        const auto bytes = platform::file::readFile(package, core::kDefaultMaxAnswerBytes);
        const auto sig = platform::file::readFile(signature, kMaxSignatureBytes);
        // No key, no package, no signature file and a signature that does not match all lead to
        // the same refusal, before anything is unpacked.
        if (!key || !bytes || !sig || !updater::VerifyListSignature(*bytes, *sig, *key)) {
            AddTALog(FCopies.Name + " 安装包签名无效，未解压。");
        } else {
            std::vector<std::string> skipped;
            std::string error;
            const int rc = UnZipFile(package.string(), target.string(), &skipped, TCtuloUnzipLimits{}, &error);
            // A refused entry fails the whole installation, so a partly unpacked program is not
            // registered.
            ok = rc == kCtuloZipOk && skipped.empty();
            if (!ok)
                AddTALog(FCopies.Name + " 解压失败: " + error + (skipped.empty() ? "" : " 拒绝的条目: " + skipped[0]));
        }
        // The program file alone may run (the unpacker writes plain files).
        if (ok) {
            const auto parts = updater::SplitListPath(app->ExeFileName);
            const auto exe = parts ? updater::ResolveUnderRoot(target, *parts) : std::nullopt;
            std::error_code ec;
            // symlink_status does not follow links, so a link in place of the program file is not
            // a regular file and fails here.
            ok = exe && fs::is_regular_file(fs::symlink_status(*exe, ec));
            if (ok)
                fs::permissions(*exe, fs::perms::owner_exec, fs::perm_options::add, ec);
            else
                AddTALog(FCopies.Name + " 安装包中没有交易程序文件。");
        }
    } catch (const std::exception& e) {
        ok = false;
        AddTALog("(发生异常)" + FExeName.string() + " 解压过程发生异常。。。" + e.what());
    }
    {
        // Package and signature go after success and failure alike; the unpacked files go only
        // after a failure. The empty test matters because GetAppInstallDir can return no folder.
        std::lock_guard lock(TAShared().TAFileLock);
        std::error_code ec;
        fs::remove(package, ec);
        fs::remove(signature, ec);
        if (!ok && !target.empty())
            fs::remove_all(target, ec);
    }
    if (!ok) {
        if (FPanel) {
            AddTALog("发送解压失败消息。。。");
            link.Send(kTAUnzipFailed, self, 0, FCopies.SendTimeout);
        }
        FStatus = asInstallFailue;
        return;
    }
    if (FPanel) {
        AddTALog("发送解压成功消息。。。");
        link.Send(kTAUnzipped, self, 0, FCopies.SendTimeout);
    }
    AddTALog("改变交易软件安装状态。。。");
    // Set before SetStatus, which saves the list only when this is true.
    FSaved = true;
    SetStatus(asAssociated);
    AddTALog("安装结束。。。");
}

// True when a running request was aborted or the item had not yet left the queue; false when there
// was nothing to stop.
bool TZrUserAssociateItem::DoCancelDownload() {
    bool result = false;
    // Set before the aborts: a thread between two requests has nothing to abort and learns of the
    // cancel from its own check in Work.
    FCancelled = true;
    if (const PZrTATradeAppInfo app = App())
        app->IsAssociated = false;
    // Prefers the object copied by InitializeApp, because the request ids in FThreadID came from
    // it.
    const ZrPtr<core::IComm> comm =
        FCopies.Comm
            ? FCopies.Comm
            : (FUserAssociate && FUserAssociate->Environment().Comm ? FUserAssociate->Environment().Comm() : nullptr);
    if (comm) {
        for (auto& id : FThreadID) {
            const std::uint32_t request = id.load();
            if (request != 0 && comm->Abort(request)) {
                id = 0;
                result = true;
            }
        }
    }
    // Still queued: NextTask drops an item at asUnknow when it reaches it.
    if (Status() == asPrepareDownload) {
        FStatus = asUnknow;
        result = true;
    }
    return result;
}

// --- the association object ------------------------------------------------------

TZrTAUserAssociate::TZrTAUserAssociate(TZrTADefine* ADefine, TZrTAEnvironment AEnv)
    : FTADefine(ADefine), FEnv(std::move(AEnv)) {
    TAShared().SetLogFileName(platform::paths::userEtcDir() / "IntegrateTradeError.log");
    makeFolder(FileName().parent_path());
    // Throws when the file exists but cannot be read. The object is then not constructed and its
    // destructor does not run, so the file is not overwritten by the Save there.
    Load();
    // After Load, because AddOEMTradeItem leaves out pairs that are already associated.
    for (const auto& broker : FTADefine->OEMBrokerList()) {
        TZrTATradeItem* trade = FTADefine->FindTradeItem(broker->BrokerID);
        for (const std::string& id : broker->DefaultTradeApps) {
            const std::int32_t app = platform::text::parseInt32(id).value_or(-1);
            if (trade && trade->FindAppByID(app))
                AddOEMTradeItem(std::make_shared<TZrUserAssociateItem>(trade, app));
        }
    }
}

TZrTAUserAssociate::~TZrTAUserAssociate() {
    // An exception leaving a destructor would terminate the process, so it is logged here.
    try {
        Save();
        CancelAllDownload();
    } catch (const std::exception& e) {
        AddTALog(std::string("释放交易关联对象: ") + e.what());
    }
    // Threads and posted notices can hold items longer than this object lives, so the pointers
    // back to it and to the panels are cut.
    for (const auto& list : {&FItemList, &FOEMTradeItemList})
        for (const TZrAssociateItemPtr& item : *list) {
            if (const PZrTATradeAppInfo app = item->App())
                app->IsAssociated = false;
            item->FUserAssociate = nullptr;
            item->FPanel = nullptr;
        }
}

fs::path TZrTAUserAssociate::FileName() const {
    return FTADefine->InstallPath().empty() ? fs::path() : FTADefine->InstallPath() / "UserTradeAssociate.xml";
}

void TZrTAUserAssociate::Load() {
    const fs::path file = FileName();
    std::error_code ec;
    // A missing file is normal and leaves the list empty; one that exists but cannot be read is an
    // error below.
    if (file.empty() || !fs::exists(file, ec))
        return;
    const auto text = platform::file::readFile(file, kMaxAssociationBytes);
    const auto entries = text ? ReadAssociationEntries(*text) : std::nullopt;
    if (!entries) {
        TAShared().Error("读用户配置交易软件列表文件时发生错误！");
        throw EReadError("Read UserConfigration XML File Error.");
    }
    for (const TZrTAAssociationEntry& e : *entries) {
        TZrTATradeItem* trade = FTADefine->FindTradeItem(e.TradeItemID);
        const auto id = platform::text::parseInt32(e.AppID);
        // Remembers the count as read, the first entry of a pair deciding. MergedEntries needs it
        // to tell this terminal's own uses from those of others.
        if (trade && id && !FKnown.count({trade, *id}))
            FKnown[{trade, *id}] = platform::text::parseInt32(e.UseTimes).value_or(0);
        // A second entry of a pair already associated changes nothing.
        if (!trade || !id || !trade->FindAppByID(*id) || FindAssociate(trade, *id))
            continue;
        auto item = std::make_shared<TZrUserAssociateItem>(trade, *id);
        const std::string status(platform::text::trim(e.AssociateStatus));
        // The numbers 1 and 7 are accepted beside the names; 7 is the position of asAssociated.
        std::optional<TZrAssociateStatus> s =
            status == "1" || status == "7" ? std::optional(asAssociated) : StatusOfName(status);
        if (!s) {
            AddOEMTradeItem(item);
            continue;
        }
        // Assigned directly: SetStatus would save and notify while the list is still being read.
        item->FStatus = *s;
        item->FUseTimes = platform::text::parseInt32(e.UseTimes).value_or(0);
        const PZrTATradeAppInfo app = item->App();
        app->IsAssociated = *s == asAssociated;
        if (*s != asAssociated)
            continue;
        // An association counts only with program and icon both on disk. Otherwise the item starts
        // over at asUnknow and goes to the OEM list.
        if (isFile(item->GetExeFileName()) && isFile(trade->LocalIconFileName())) {
            AddItem(item);
        } else {
            app->IsAssociated = false;
            item->FStatus = asUnknow;
            AddOEMTradeItem(item);
        }
    }
}

TZrAssociateItemPtr TZrTAUserAssociate::GetItem(int AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? FItemList[static_cast<std::size_t>(AIndex)] : nullptr;
}

TZrAssociateItemPtr TZrTAUserAssociate::GetOEMTradeItem(int AIndex) const {
    return AIndex >= 0 && AIndex < OEMTradeItemCount() ? FOEMTradeItemList[static_cast<std::size_t>(AIndex)] : nullptr;
}

int TZrTAUserAssociate::DownloadingTradeItemCount() const {
    return static_cast<int>(std::count_if(FItemList.begin(), FItemList.end(), [](const TZrAssociateItemPtr& i) {
        // A range over the enumeration's order, from asPrepareDownload (1) to asInstalling (4). It
        // includes packages waiting for or under installation, which AnyDownloading does not.
        return i->Status() >= asPrepareDownload && i->Status() <= asInstalling;
    }));
}

bool TZrTAUserAssociate::Holds(const TZrUserAssociateItem* AItem) const {
    return std::any_of(FItemList.begin(), FItemList.end(),
                       [AItem](const TZrAssociateItemPtr& i) { return i.get() == AItem; });
}

void TZrTAUserAssociate::AddItem(const TZrAssociateItemPtr& AItem) {
    // Compares objects, not pairs; FindOrAddItem looks for an item with the same pair first.
    if (!AItem || Holds(AItem.get()))
        return;
    AItem->FUserAssociate = this;
    const TZrTATradeItem* trade = AItem->TradeItem();
    // Items of these two terminals go to the front, so the one added last comes first; others keep
    // the order in which they were added.
    if (trade && (trade == FTADefine->ZelmStockTerminal() || trade == FTADefine->ZelmFutureTerminal()))
        FItemList.insert(FItemList.begin(), AItem);
    else
        FItemList.push_back(AItem);
}

// Refuses a pair that is in either list, so a default application is not offered beside its
// association.
void TZrTAUserAssociate::AddOEMTradeItem(const TZrAssociateItemPtr& AItem) {
    if (!AItem || FindAssociate(AItem->TradeItem(), AItem->AppID()))
        return;
    for (const TZrAssociateItemPtr& c : FOEMTradeItemList)
        if (c->TradeItem() == AItem->TradeItem() && c->AppID() == AItem->AppID())
            return;
    AItem->FUserAssociate = this;
    FOEMTradeItemList.push_back(AItem);
}

TZrAssociateItemPtr TZrTAUserAssociate::FindAssociate(const TZrTATradeItem* ATradeItem, std::int32_t AAppID) const {
    for (const TZrAssociateItemPtr& i : FItemList)
        if (i->TradeItem() == ATradeItem && i->AppID() == AAppID)
            return i;
    return nullptr;
}

TZrAssociateItemPtr TZrTAUserAssociate::FindOrAddItem(TZrTATradeItem* ATradeItem, std::int32_t AAppID) {
    TZrAssociateItemPtr item = FindAssociate(ATradeItem, AAppID);
    if (!item) {
        item = std::make_shared<TZrUserAssociateItem>(ATradeItem, AAppID);
        AddItem(item);
    }
    return item;
}

bool TZrTAUserAssociate::AnyDownloading() const {
    return std::any_of(FItemList.begin(), FItemList.end(), [](const TZrAssociateItemPtr& i) {
        return i->Status() == asPrepareDownload || i->Status() == asDownloading;
    });
}

void TZrTAUserAssociate::DeleteItem(const TZrAssociateItemPtr& AItem) {
    if (!AItem)
        return;
    AItem->FPanel = nullptr;
    const auto it = std::find(FItemList.begin(), FItemList.end(), AItem);
    if (it != FItemList.end()) {
        // The item is moved to the end rather than dropped. Once at asUnknow it is left out of the
        // file by MergedEntries, yet FindOrAddItem can still reuse it.
        FItemList.erase(it);
        FItemList.push_back(AItem);
    }
    if (const PZrTATradeAppInfo app = AItem->App())
        app->IsAssociated = false;
    // Saved first, so a terminal that hears of it reads the new file.
    const bool wasAssociated = AItem->Status() == asAssociated;
    AItem->SetStatus(asUnknow);
    if (wasAssociated)
        Broadcast(*AItem, true);
}

// A three-way merge of the file as it is now, this terminal's items and FKnown, the state it last
// read or wrote. It also updates the items' use counts and FKnown, so it belongs inside Save and
// is no plain query.
std::vector<TZrTAAssociationEntry> TZrTAUserAssociate::MergedEntries(
    const std::vector<TZrTAAssociationEntry>& AOnDisk) {
    // The file as another terminal may have left it: pair by pair, what it
    // holds now.
    std::map<TPairKey, const TZrTAAssociationEntry*> disk;
    std::vector<const TZrTAAssociationEntry*> foreign;
    for (const TZrTAAssociationEntry& e : AOnDisk) {
        TZrTATradeItem* trade = FTADefine->FindTradeItem(e.TradeItemID);
        const auto id = platform::text::parseInt32(e.AppID);
        if (!trade || !id)
            foreign.push_back(&e);  // not this catalogue's: kept as it stands
        else if (!disk.count({trade, *id}))
            disk[{trade, *id}] = &e;
    }
    std::vector<TZrTAAssociationEntry> out;
    std::map<TPairKey, int> known;
    std::set<TPairKey> written;
    for (const TZrAssociateItemPtr& i : FItemList) {
        if (i->Status() != asAssociated || !i->TradeItem())
            continue;
        const TPairKey key{i->TradeItem(), i->AppID()};
        if (!written.insert(key).second)
            continue;
        const auto onDisk = disk.find(key);
        const auto seen = FKnown.find(key);
        // Removed by another terminal since this one read it, its program
        // gone with it.
        if (onDisk == disk.end() && seen != FKnown.end() && !isFile(i->ExeName()))
            continue;
        // The uses of both: what the file counts now, and this terminal's
        // own since it last read or wrote the file.
        if (onDisk != disk.end())
            i->FUseTimes = platform::text::parseInt32(onDisk->second->UseTimes).value_or(0) + i->FUseTimes -
                           (seen != FKnown.end() ? seen->second : 0);
        // Uses are merged by difference: 5 when last read, 7 here and 9 in the file now give 9 + 7
        // - 5 = 11. Remembering 11 keeps these uses from being added again next time.
        known[key] = i->FUseTimes;
        out.push_back({i->TradeItem()->TradeID(), std::to_string(i->AppID()), StatusName(asAssociated),
                       std::to_string(i->UseTimes())});
    }
    // Another terminal's pairs this one has not seen stay; those it has seen
    // and does not hold now it removed.
    for (const TZrTAAssociationEntry& e : AOnDisk) {
        TZrTATradeItem* trade = FTADefine->FindTradeItem(e.TradeItemID);
        const auto id = platform::text::parseInt32(e.AppID);
        if (!trade || !id) {
            out.push_back(e);
            continue;
        }
        const TPairKey key{trade, *id};
        // The pointer comparison picks the first of duplicate entries. A pair that is in FKnown
        // but was not written above was given up here and drops out; an unknown one was added by
        // another terminal and stays.
        if (disk[key] == &e && !written.count(key) && !FKnown.count(key))
            out.push_back(e);
    }
    FKnown = std::move(known);
    return out;
}

bool TZrTAUserAssociate::Save() {
    const fs::path file = FileName();
    if (file.empty())
        return false;
    // Keeps this process's threads apart; the named mutex below does the same between processes.
    std::lock_guard lock(TAShared().TAFileLock);
    // Terminals of the user share the file: read, merge and write under one
    // lock, so that none loses what another wrote meanwhile.
    std::optional<platform::ipc::NamedMutex> shared;
    try {
        shared.emplace("UserTradeAssociate-" + file.string());
        shared->lock();
    } catch (const platform::ipc::IpcError& e) {
        // Saving goes on without the shared lock, since losing the list would be worse than a
        // possible clash with another terminal.
        shared.reset();
        AddTALog(std::string("交易软件列表未加锁: ") + e.what());
    }
    std::vector<TZrTAAssociationEntry> onDisk;
    if (std::error_code ec; fs::exists(file, ec)) {
        const auto text = platform::file::readFile(file, kMaxAssociationBytes);
        // An unreadable file counts as empty, so the list is written from this terminal's items
        // alone.
        if (auto entries = text ? ReadAssociationEntries(*text) : std::nullopt)
            onDisk = std::move(*entries);
        else
            AddTALog("交易软件列表无法读取，以本终端的列表写入: " + file.string());
    }
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("TradeAssociate");
    for (const TZrTAAssociationEntry& e : MergedEntries(onDisk)) {
        pugi::xml_node n = root.append_child("UserItem");
        n.append_attribute("TradeItemID") = e.TradeItemID.c_str();
        n.append_attribute("AppID") = e.AppID.c_str();
        n.append_attribute("AssociateStatus") = e.AssociateStatus.c_str();
        n.append_attribute("UseTimes") = e.UseTimes.c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    try {
        makeFolder(file.parent_path());
        // Replaces the file as a whole, so a terminal reading meanwhile finds the old list or the
        // new one.
        platform::file::writeFileAtomic(file, {out.str()});
        return true;
    } catch (const std::system_error& e) {
        AddTALog(std::string("保存用户交易软件列表失败: ") + e.what());
        return false;
    }
}

bool TZrTAUserAssociate::CancelAllDownload() {
    bool result = true;
    // Counts down from the last item: with three items it visits 2, 1, 0, and with none the body
    // does not run. The result stays true unless an item in one of these states had nothing to
    // stop.
    for (std::size_t i = FItemList.size(); i-- > 0;) {
        const TZrAssociateItemPtr item = FItemList[i];
        const TZrAssociateStatus s = item->Status();
        if ((s == asPrepareDownload || s == asDownloading || s == asDownloaded) && !item->DoCancelDownload())
            result = false;
    }
    return result;
}

bool TZrTAUserAssociate::CanClose() const {
    return TAShared().TAMainClosing ||
           std::all_of(FColsedCondition.begin(), FColsedCondition.end(), [](bool b) { return b; });
}

// Returns 1 when closing is possible after the change. OnCanClose runs on each such call, not just
// on the first, and while TAMainClosing is set even a false value leads to it.
int TZrTAUserAssociate::CloseCondition(int AEntry, bool AValue) {
    if (AEntry < 0 || AEntry > 2)
        return 0;
    FColsedCondition[static_cast<std::size_t>(AEntry)] = AValue;
    if (!CanClose())
        return 0;
    if (OnCanClose)
        OnCanClose();
    return 1;
}

// Reads the file afresh instead of the lists in memory, so it also sees what another terminal has
// changed. An unreadable file gives false.
bool TZrTAUserAssociate::ListedInFile(const TZrTATradeItem* ATradeItem, std::int32_t AAppID) const {
    if (!ATradeItem)
        return false;
    const auto text = platform::file::readFile(FileName(), kMaxAssociationBytes);
    const auto entries = text ? ReadAssociationEntries(*text) : std::nullopt;
    if (!entries)
        return false;
    for (const TZrTAAssociationEntry& e : *entries) {
        const std::string status(platform::text::trim(e.AssociateStatus));
        // The same readings of the status as in Load: 1, 7 or the name.
        const bool associated = status == "1" || status == "7" || StatusOfName(status) == asAssociated;
        if (associated && FTADefine->FindTradeItem(e.TradeItemID) == ATradeItem &&
            platform::text::parseInt32(e.AppID) == AAppID)
            return true;
    }
    return false;
}

void TZrTAUserAssociate::Broadcast(const TZrUserAssociateItem& AItem, bool ARemoval) const {
    // An item without a trade item gets -1, which PackTANotice refuses; the case is then logged
    // like a number that is too large.
    const int serial = AItem.TradeItem() ? AItem.TradeItem()->SerialID() : -1;
    const auto packed = PackTANotice(serial, AItem.AppID(), ARemoval);
    if (!packed) {
        AddTALog("交易软件编号超出通知范围，未通知其他终端: " + std::to_string(serial) + "/" +
                 std::to_string(AItem.AppID()));
        return;
    }
    if (FEnv.Broadcast)
        FEnv.Broadcast(EncodeTANotice(FEnv.InstanceId, *packed));
}

}  // namespace research::trade
