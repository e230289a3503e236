/*
 * Fetches news by request and answer. A receiver builds a command from its grid, Post sends it,
 * and DecodeResponse reads the answer on the client's thread; UpdateUI then orders the items and
 * posts them to the grid's thread. The top list receiver can put a second request in between: the
 * first answer gives the ids, and its NewsReceiver fetches the items. The topic receiver instead
 * takes the raw answer to the main thread and decodes it there.
 */
#include "news/ii/uZrIIPullDataReceiver.h"

#include <algorithm>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/nimra/uZrNimraClientWrapper.h"
#include "news/ii/uZrIIAttachment.h"
#include "news/ii/uZrIIDecoder.h"
#include "news/ii/uZrIILog.h"
#include "news/ii/uZrIITopic.h"

namespace news::ii {

namespace {

// The search goes on behind the inserted text, so putting "\{" for "{" does not find its own
// result: "a{b" becomes "a\{b" and the next search starts at "b". The text searched for must not
// be empty, or the loop would not end.
std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

// A copy of the bytes, so that the body can outlive the callback that lends the stream.
std::string bodyOf(msgframe::TMemoryStream& AStream) {
    return std::string(AStream.Memory(), static_cast<std::size_t>(AStream.Size()));
}

// Log lines of a request start with its grid's handle.
std::string RequestNameOf(std::intptr_t AHandle) {
    // A handle of 42 gives "R42".
    std::string name(1, 'R');
    name += std::to_string(AHandle);
    return name;
}

}  // namespace

// An empty result means there is nothing to send. The grid's own Command goes before its
// conditions. For the server "news", the conditions a=1 and b=2, PageCount 20 and PageNo 2 the
// result is "calltype=C#&name=news&param=a:1;b:2&pagesize=20&pageno=2".
std::string BuildIIPullCommand(const TZrIIGridModel* AGrid) {
    if (!AGrid || AGrid->Handle == 0 || AGrid->ServerName.empty())
        return {};
    std::string param = AGrid->Command;
    if (param.empty())
        for (const TZrIIIndicator& i : AGrid->SubscribeList)
            if (!i.FValue.empty()) {
                if (!param.empty())
                    param += ';';
                param += i.FName + ":" + i.FValue;
            }
    if (param.empty())
        return {};
    std::string cmd =
        "calltype=C#&name=" + AGrid->ServerName + "&param=" + param + "&pagesize=" + std::to_string(AGrid->PageCount);
    // The first page is asked for by leaving the number out.
    if (AGrid->PageNo > 1)
        cmd += "&pageno=" + std::to_string(AGrid->PageNo);
    if (AGrid->BeginDate != IINoDate)
        cmd += "&begindate=" + core::format::FormatDateTime("yyyymmdd", AGrid->BeginDate);
    if (AGrid->EndDate != IINoDate)
        cmd += "&enddate=" + core::format::FormatDateTime("yyyymmdd", AGrid->EndDate);
    return cmd;
}

std::string IIThemesCommand(std::string ACommand) {
    const std::size_t p = ACommand.find("section");
    // Replaces the first "section", seven characters long, by "q": "param=section:12" becomes
    // "param=q:12". A command without that word comes back unchanged.
    if (p != std::string::npos)
        ACommand = ACommand.substr(0, p).append("q").append(ACommand, p + 7);
    return ACommand;
}

// --- TZrIIPullReceiver ----------------------------------------------------

TZrIIPullReceiver::TZrIIPullReceiver(core::TZrNimraClientWrapper* AWrapper, TZrIIPullSettings ASettings)
    : FWrapper(AWrapper), FSettings(std::move(ASettings)) {}

TZrIIPullReceiver::~TZrIIPullReceiver() {
    if (FWrapper)
        FWrapper->RemoveMessage(this);
}

void TZrIIPullReceiver::SetGrid(TZrIIGridModel* AGrid) {
    FGrid = AGrid;
    UseGridCommand = true;
    // Both are copied here because UpdateUI runs on the client's thread and must reach the grid by
    // posting, without touching FGrid.
    if (AGrid) {
        FTarget = AGrid->Target();
        FGridRef = AGrid->Ref();
    }
}

void TZrIIPullReceiver::Log(const std::string& AText) const { IILog().AddLog(AText); }

// Not a plain getter: it also gives up a request that has waited too long. Moving FGeneration on
// makes DecodeResponse refuse that answer if it still comes. Sent at 1000 with a time-out of
// 30000, a request is given up from 31000 on.
bool TZrIIPullReceiver::Loading() {
    if (FLoading && FSettings.Clock->nowMs() - FSentAt >= FSettings.TimeoutMs) {
        // A lost answer must not keep the grid from asking again.
        ++FGeneration;
        FLoading = false;
        Log("Name:" + FRequestName + " no answer in " + std::to_string(FSettings.TimeoutMs) + " ms; asking again.");
    }
    return FLoading;
}

// The command is emptied for either value, so the next one has to be set or built anew.
void TZrIIPullReceiver::SetReload(bool AValue) {
    std::lock_guard lock(FLock);
    FReload = AValue;
    FCommand.clear();
}

std::string TZrIIPullReceiver::Command() const {
    std::lock_guard lock(FLock);
    return FCommand;
}

void TZrIIPullReceiver::SetCommand(std::string ACommand) {
    std::lock_guard lock(FLock);
    FCommand = std::move(ACommand);
}

bool TZrIIPullReceiver::Post(TZrIIPullTag ATag) {
    core::TZrSCRequestInfo info;
    core::TZrNimraClientWrapper::InitRequestInfo(&info);
    info.FCommand = Command();
    info.FCommandTag = static_cast<std::uint32_t>(ATag);
    const std::uint64_t generation = ++FGeneration;
    FSentAt = FSettings.Clock->nowMs();
    // Loading before the request goes: its answer, decoded on the client's
    // thread, may come before SendMessage returns, and must end the wait.
    FLoading = true;
    // The receiver must be owned by a shared_ptr, or lock() below finds nothing and the answer is
    // dropped. The weak pointer keeps a waiting request from prolonging the receiver's life.
    std::weak_ptr<TZrIIPullReceiver> self = weak_from_this();
    const std::int32_t r =
        FWrapper->SendMessage(this, &info, [self, generation](void*, msgframe::TMemoryStream& AStream) {
            if (auto me = self.lock())
                me->DecodeResponse(generation, bodyOf(AStream));
        });
    // No answer will come for a request that was not accepted, so the wait ends here and OnSent is
    // not called.
    if (r != core::TZrNimraClientWrapper::kPosted) {
        FLoading = false;
        return false;
    }
    if (FSettings.OnSent)
        FSettings.OnSent();
    return true;
}

bool TZrIIPullReceiver::BeginSend(bool AWithDetail) {
    FReload = false;
    if (!FWrapper) {
        Log("FNimraWrapper is null.");
        return false;
    }
    if (FGrid) {
        FRequestName = RequestNameOf(FGrid->Handle);
        // Copied while the request is being prepared, so that AfterDecode need not read the grid
        // from the client's thread.
        if (AWithDetail) {
            FQueryDetail = FGrid->IsQueryDetail;
            FDetailServer = FGrid->DetailServer;
        }
        // When another receiver takes a token from the same grid later, ShowPulled refuses the
        // rows of this one.
        FToken = FGrid->NewPullToken();
    }
    return true;
}

// With UseGridCommand off, the command set beforehand is sent as it stands.
bool TZrIIPullReceiver::TakeGridCommand() {
    if (UseGridCommand)
        SetCommand(BuildIIPullCommand(FGrid));
    if (Command().empty()) {
        Log("Command is empty.");
        return false;
    }
    return true;
}

void TZrIIPullReceiver::SendMessage() {
    if (!BeginSend(true))
        return;
    if (!TakeGridCommand())
        return;
    Post(TZrIIPullTag::News);
}

std::unique_ptr<TZrIINewsDecoder> TZrIIPullReceiver::MakeDecoder() const {
    return std::make_unique<TZrIINewsXMLDecoder>();
}

void TZrIIPullReceiver::DecodeResponse(std::uint64_t AGeneration, const std::string& ABody) {
    if (AGeneration != FGeneration)
        return;  // the answer of a request given up after its time-out
    // Cleared before decoding, so an answer that cannot be read also ends the wait.
    FLoading = false;
    std::unique_ptr<TZrIINewsDecoder> decoder = MakeDecoder();
    decoder->Buffer = ABody;
    try {
        if (!decoder->Deserialize()) {
            Log("Name:" + FRequestName + " FResponse.Deserialize failed.");
            return;
        }
    } catch (const std::exception& e) {
        Log("Name:" + FRequestName + " FResponse.Deserialize Error: " + e.what());
    }
    // After an exception the code still gets here: the items the decoder had stored by then are
    // shown. A plain false from Deserialize shows nothing.
    TZrIINewsList items;
    {
        std::lock_guard lock(decoder->Lock);
        items = std::move(decoder->NewsLst);
    }
    AfterDecode(std::move(items));
}

void TZrIIPullReceiver::AfterDecode(TZrIINewsList AItems) { UpdateUI(std::move(AItems)); }

void TZrIIPullReceiver::UpdateUI(TZrIINewsList AItems) {
    if (IsExitting || !FGridRef)
        return;
    TZrIINewsList shown;
    {
        // FNewsList may already hold slots with an id and no item, set up by BuildIIDetailCommand
        // in the order of the top list. Arriving items fill their slots, so the rows follow that
        // order: slots 7, 8, 9 and an answer with 9, 7 show 7, 9. Items without an id, without a
        // slot or with a filled one are added at the end. With no slots the answer's own order
        // stays.
        std::lock_guard lock(FLock);
        for (auto& item : AItems) {
            if (item->FID.empty()) {
                FNewsList.emplace_back(std::string(), std::move(item));
                continue;
            }
            auto it =
                std::find_if(FNewsList.begin(), FNewsList.end(), [&](const auto& e) { return e.first == item->FID; });
            if (it != FNewsList.end() && !it->second)
                it->second = std::move(item);
            else {
                std::string id = item->FID;
                FNewsList.emplace_back(std::move(id), std::move(item));
            }
        }
        for (auto& [id, item] : FNewsList)
            if (item) {
                item->FAttechmentCount = 0;
                BuildAttachmentURLs(*item, FSettings.SnapshotAddress);
                shown.push_back(std::move(item));
            }
        // Slots that got no item go too, or they would take part in the next answer.
        FNewsList.clear();
    }
    const std::uint64_t token = FToken;
    FTarget.post(FGridRef, [token, items = std::move(shown)](TZrIIGridModel& grid) mutable {
        grid.ShowPulled(token, std::move(items));
    });
}

// --- today's news, themes -------------------------------------------------

void TZrIITodayNewsReceiver::SendMessage() {
    if (!BeginSend(false))
        return;
    // A fixed request that ignores the grid's command and conditions. ShowPulled still cuts the
    // ten items to the grid's PageCount.
    SetCommand("calltype=C#&name=Importancenewsinfo&param=&pagesize=10");
    Post(TZrIIPullTag::News);
}

void TZrIIThemesReceiver::SendMessage() {
    if (!BeginSend(false))
        return;
    if (!TakeGridCommand())
        return;
    SetCommand(IIThemesCommand(Command()));
    Post(TZrIIPullTag::Themes);
}

std::unique_ptr<TZrIINewsDecoder> TZrIIThemesReceiver::MakeDecoder() const {
    return std::make_unique<TZrIIThemesXMLDecoder>();
}

// --- top lists --------------------------------------------------------------

TZrIITopReceiver::TZrIITopReceiver(core::TZrNimraClientWrapper* AWrapper, TZrIIPullSettings ASettings)
    : TZrIIPullReceiver(AWrapper, ASettings), NewsReceiver(std::make_shared<TZrIINewsReceiver>(AWrapper, ASettings)) {}

TZrIITopReceiver::~TZrIITopReceiver() = default;

std::unique_ptr<TZrIINewsDecoder> TZrIITopReceiver::MakeDecoder() const {
    return std::make_unique<TZrIITopNewsXMLDecoder>();
}

void TZrIITopReceiver::SendMessage() {
    if (!BeginSend(true))
        return;
    FLoading = true;
    // Unlike the other receivers, this one builds the grid's command only when none is stored.
    // SetReload and the detail step in AfterDecode empty it, after which the next send builds it
    // again.
    if (Command().empty())
        SetCommand(BuildIIPullCommand(FGrid));
    if (Command().empty()) {
        // Nothing went out: nothing to wait for.
        FLoading = false;
        Log("Name:" + FRequestName + " Command is empty.");
        return;
    }
    Post(TZrIIPullTag::Top);
}

// Registers an empty slot in ADetail for each item and joins the ids. Items 7 and 8 without a
// detail server give "calltype=C#&name=livenewsnormal&param=newsid:7,8", or
// "name=afficheindex&param=id:7,8" if the list's own command holds "codetype:2;" after its start.
std::string TZrIITopReceiver::BuildIIDetailCommand(const TZrIINewsList& AItems, TZrIINewsReceiver& ADetail) const {
    std::string ids;
    {
        std::lock_guard lock(ADetail.FLock);
        for (const auto& item : AItems) {
            if (!ids.empty())
                ids += ',';
            ids += item->FID;
            ADetail.FNewsList.emplace_back(item->FID, nullptr);
        }
    }
    std::string alias, key;
    const std::string own = Command();
    if (!FDetailServer.empty()) {
        alias = FDetailServer;
        key = "id";
    } else if (const std::size_t p = own.find("codetype:2;"); p != std::string::npos && p > 0) {
        alias = "afficheindex";
        key = "id";
    } else {
        alias = "livenewsnormal";
        key = "newsid";
    }
    std::string cmd = "calltype=C#&name=" + alias + "&param=" + key + ":" + ids;
    // Braces in ids get a backslash: "{A1}" is sent as "\{A1\}".
    cmd = replaceAll(cmd, "{", "\\{");
    return replaceAll(cmd, "}", "\\}");
}

void TZrIITopReceiver::AfterDecode(TZrIINewsList AItems) {
    if (!FQueryDetail) {
        try {
            UpdateUI(std::move(AItems));
        } catch (const std::exception& e) {
            Log("Name:" + FRequestName + "TZrIITopReceiver.DecodeResponse UpdateUI failed. " + e.what());
        }
        return;
    }
    // An empty list asks for no details and posts nothing, so the grid keeps its rows.
    if (AItems.empty())
        return;
    try {
        TZrIINewsReceiver& detail = *NewsReceiver;
        {
            std::lock_guard lock(detail.FLock);
            // Removes slots left by an earlier list before BuildIIDetailCommand adds the new ones.
            detail.FNewsList.clear();
        }
        const std::string cmd = BuildIIDetailCommand(AItems, detail);
        // Has to follow BuildIIDetailCommand, which reads this command to choose the detail
        // server.
        SetCommand({});
        // The detail receiver posts to the same grid with the same token, so its rows are accepted
        // as the answer to this request.
        detail.FTarget = FTarget;
        detail.FGridRef = FGridRef;
        detail.FToken = FToken;
        detail.FRequestName = FRequestName;
        detail.UseGridCommand = false;
        if (detail.FLoading) {
            detail.SetReload(true);
            return;
        }
        detail.SetCommand(cmd);
        detail.Post(TZrIIPullTag::News);
    } catch (const std::exception& e) {
        Log("Name:" + FRequestName + "TZrIITopReceiver.DecodeResponse RequestNewsDetail failed. " + e.what());
    }
}

// --- topics -------------------------------------------------------------------

TZrIITopicReceiver::TZrIITopicReceiver(core::TZrNimraClientWrapper* AWrapper, platform::MsgTarget::Handle AMain)
    : FWrapper(AWrapper), FMain(std::move(AMain)) {}

TZrIITopicReceiver::~TZrIITopicReceiver() {
    if (FWrapper)
        FWrapper->RemoveMessage(this);
}

void TZrIITopicReceiver::SetEvent(TZrTopicReceiveEvent AEvent) { FEvent = std::move(AEvent); }

bool TZrIITopicReceiver::SendMessage(const std::string& AType, TZrTopicReceiveEvent AEvent) {
    if (AType.empty())
        return false;
    if (!FWrapper) {
        IILog().AddLog("FNimraWrapper is null.");
        return false;
    }
    // Deliver reads both when the answer arrives, so they belong to the latest request.
    FType = AType;
    FEvent = std::move(AEvent);
    core::TZrSCRequestInfo info;
    core::TZrNimraClientWrapper::InitRequestInfo(&info);
    info.FCommand = "calltype=C#&name=code&param=type:" + AType;
    info.FCommandTag = static_cast<std::uint32_t>(TZrIIPullTag::News);
    std::weak_ptr<TZrIITopicReceiver> self = weak_from_this();
    // A copy for the callback, which runs on the client's thread and may find the receiver gone.
    platform::MsgTarget::Handle main = FMain;
    return FWrapper->SendMessage(this, &info, [self, main](void*, msgframe::TMemoryStream& AStream) {
        // An empty answer ends here; the event is not called.
        if (AStream.Size() == 0)
            return;
        // Topics join the tree, which only the main thread touches.
        main.post([self, body = bodyOf(AStream)] {
            if (auto me = self.lock())
                me->Deliver(body);
        });
    }) == core::TZrNimraClientWrapper::kPosted;
}

void TZrIITopicReceiver::Deliver(const std::string& ABody) {
    TZrIITopicXMLDecoder decoder(Tree);
    decoder.Buffer = ABody;
    try {
        if (!decoder.Deserialize()) {
            IILog().AddLog("TZrIITopicReceiver.DecodeResponse failed.");
            return;
        }
    } catch (const std::exception& e) {
        IILog().AddLog(std::string("TZrIITopicReceiver.DecodeResponse Error: ") + e.what());
        // Unlike the news path, an exception ends the delivery and drops a partly read topic.
        return;
    }
    for (const std::string& note : decoder.Notes)
        IILog().AddLog(note);
    // The topic gets the requested type and then passes to the event, which becomes its owner.
    // Without an event it is freed with the decoder.
    if (decoder.Topic && FEvent) {
        decoder.Topic->TType = FType;
        FEvent(FType, std::move(decoder.Topic));
    }
}

}  // namespace news::ii
