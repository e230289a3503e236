/*
 * Keeps a user's watch-list tree in memory, mirrors it to a local file and exchanges it with the
 * user-sector service. An edit on a sector passes the sector's own Commit, which refuses when it
 * is read-only or tied to no store, then the store's Commit, which records the old state, runs the
 * change, writes the file and undoes the change if writing fails. Load takes the tree from the
 * service, the local file or a default, and the pending mark decides whether local edits outrank
 * the service. Sectors point back to parent and store with raw pointers, which must be cleared
 * when a sector is detached or outlives them.
 */
#include "session/ZrSector.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "core/contracts/ZrExceptions.h"
#include "core/log/AppLogs.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "session/WebFormat.h"

namespace session {

namespace {

// The form in which codes are compared, and stored by AddElements, AddToOrder and Deserialize;
// only ASCII letters are folded.
std::string codeKey(const std::string& code) { return platform::text::asciiUpper(code); }

bool hasCode(const std::vector<std::string>& codes, const std::string& code) {
    const std::string key = codeKey(code);
    return std::any_of(codes.begin(), codes.end(), [&](const std::string& c) { return codeKey(c) == key; });
}

// The whole field must be a number that fits 32 bits: "12" and "-1" pass, while "", "12x", "+5"
// and an overflowing value throw, which makes Deserialize reject the text.
std::int32_t sectorToInt(const std::string& s) {
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        throw EReadError("bad number");
    return v;
}

}  // namespace

// --- TZrBaseSector ---------------------------------------------------------

TZrBaseSector::TZrBaseSector(std::string AID, std::string AName, std::int32_t AType, bool AReadOnly)
    : FSectorID(std::move(AID)), FSectorName(std::move(AName)), FSectorType(AType), FIsReadOnly(AReadOnly) {}

// A caller's ZrPtr can keep a sub-sector alive longer than its parent; without this reset GetLevel
// and GetParent would follow a dangling pointer.
TZrBaseSector::~TZrBaseSector() {
    for (auto& s : FSubSectors)
        s->FParent = nullptr;
}

// Counts the steps up to the top: 0 for the root or a detached sector, 1 for a sector directly
// below the root.
std::int32_t TZrBaseSector::GetLevel() {
    std::int32_t n = 0;
    for (TZrBaseSector* p = FParent; p; p = p->FParent)
        ++n;
    return n;
}

std::string TZrBaseSector::GetElement(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetElementTotal())
        return {};
    return FElements[static_cast<std::size_t>(AIndex)];
}

ZrPtr<IZrSector> TZrBaseSector::GetSubSector(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetSubSectorTotal())
        return nullptr;
    return ZrPtr<IZrSector>(FSubSectors[static_cast<std::size_t>(AIndex)].get());
}

// Looks at direct children only and compares the exact case, unlike the store's FindByName, which
// searches all depths and ignores ASCII case.
ZrPtr<IZrSector> TZrBaseSector::GetSubSectorByName(const std::string& AName) {
    for (auto& s : FSubSectors)
        if (s->FSectorName == AName)
            return ZrPtr<IZrSector>(s.get());
    return nullptr;
}

// Counts all descendants without the sector itself: two children, one of which has three of its
// own, give (1 + 3) + (1 + 0) = 5.
std::int32_t TZrBaseSector::GetSubSectorTotalCount() {
    std::int32_t n = 0;
    for (auto& s : FSubSectors)
        n += 1 + s->GetSubSectorTotalCount();
    return n;
}

bool TZrBaseSector::Contains(const std::string& AZelmCode, bool AIsIncludeSubSectors) {
    if (hasCode(FElements, AZelmCode))
        return true;
    if (AIsIncludeSubSectors)
        for (auto& s : FSubSectors)
            if (s->Contains(AZelmCode, true))
                return true;
    return false;
}

// Links the sector in memory only, so edits of a live tree call it inside Commit. The store
// pointer is set on ASector alone, not on sectors below it; Deserialize attaches while there is no
// store yet and leaves it to SetTree to hand the pointer down.
void TZrBaseSector::AttachSubSector(ZrPtr<TZrBaseSector> ASector) {
    ASector->FParent = this;
    ASector->FAdjustHandler = FAdjustHandler;
    FSubSectors.push_back(std::move(ASector));
}

// Reaches the whole subtree, so a null store stops edits at every depth: Commit then returns false
// while the getters still work.
void TZrBaseSector::SetAdjustHandler(TZrUserSectorStore* AStore) {
    FAdjustHandler = AStore;
    for (auto& s : FSubSectors)
        s->SetAdjustHandler(AStore);
}

// On refusal AChange is not run at all, so a change may rely on FAdjustHandler being set. Only
// this sector's own read-only flag counts, not its parent's.
bool TZrBaseSector::Commit(const std::function<bool()>& AChange) {
    if (FIsReadOnly || !FAdjustHandler)
        return false;
    return FAdjustHandler->Commit(AChange);
}

// A code that is not there returns early, which spares the store a snapshot of the whole tree.
bool TZrBaseSector::RemoveElement(const std::string& ACode) {
    if (!hasCode(FElements, ACode))
        return false;
    return Commit([this, key = codeKey(ACode)] {
        auto it =
            std::find_if(FElements.begin(), FElements.end(), [&](const std::string& c) { return codeKey(c) == key; });
        if (it == FElements.end())
            return false;
        FElements.erase(it);
        return true;
    });
}

// False also means that nothing new was added; the file is then not written and the tree not
// marked pending.
bool TZrBaseSector::AddElements(const TStringList& ACodes) {
    return Commit([this, ACodes] {
        bool changed = false;
        for (const auto& code : ACodes) {
            // The test runs against the growing list, so repeats within ACodes are dropped too:
            // "ab", "AB" and "" added to an empty sector leave just "AB".
            if (code.empty() || hasCode(FElements, code))
                continue;
            FElements.push_back(codeKey(code));
            changed = true;
        }
        return changed;
    });
}

bool TZrBaseSector::RemoveElements(const TStringList& ACodes) {
    return Commit([this, ACodes] {
        const auto before = FElements.size();
        std::erase_if(FElements, [&](const std::string& c) { return hasCode(ACodes, c); });
        return FElements.size() != before;
    });
}

bool TZrBaseSector::AddSubSector(const std::string& AName, ZrPtr<IZrSector>& ASector) {
    return AddSubSector(AName, 0, ASector);
}

bool TZrBaseSector::AddSubSector(const std::string& AName, std::int32_t ASectorType, ZrPtr<IZrSector>& ASector) {
    // Cleared first so that the caller gets null on each failure path, and the new sector only
    // once it has been written to the file.
    ASector = nullptr;
    if (AName.empty() || !FAdjustHandler)
        return false;
    ZrPtr<TZrBaseSector> made;
    const bool ok = Commit([&] {
        made = zrMake<TZrBaseSector>(FAdjustHandler->NewSectorID(), AName, ASectorType, false);
        AttachSubSector(made);
        return true;
    });
    if (ok)
        ASector = ZrPtr<IZrSector>(made.get());
    return ok;
}

// Callers may still hold the removed sectors, so their links to this parent and to the store are
// cut before the list is emptied. Deeper sectors stay linked to their own parents.
bool TZrBaseSector::RemoveAllSubSectors() {
    return Commit([this] {
        if (FSubSectors.empty())
            return false;
        for (auto& s : FSubSectors) {
            s->FParent = nullptr;
            s->SetAdjustHandler(nullptr);
        }
        FSubSectors.clear();
        return true;
    });
}

// --- TZrUserSectorStore ----------------------------------------------------

TZrUserSectorStore::TZrUserSectorStore(std::string AUserID, TZrSessionSettings ASettings, std::string AServerAddress,
                                       std::string ASessionHeader)
    : FUserID(std::move(AUserID)),
      FSettings(std::move(ASettings)),
      FServerAddress(std::move(AServerAddress)),
      FSessionHeader(std::move(ASessionHeader)) {
    // The root has the fixed id "0", which top-level sector rows name as their parent; Serialize
    // writes no row for the root itself.
    SetTree(zrMake<TZrBaseSector>("0", "", 0, false));
}

TZrUserSectorStore::~TZrUserSectorStore() {
    // Sectors callers still hold stay readable but no longer commit here.
    if (FRoot)
        FRoot->SetAdjustHandler(nullptr);
}

// ARoot must not be null. The old tree is cut loose first, so an edit through a sector still held
// from it cannot write the new tree's file. FOnChanged is not called here.
void TZrUserSectorStore::SetTree(ZrPtr<TZrBaseSector> ARoot) {
    if (FRoot)
        FRoot->SetAdjustHandler(nullptr);
    FRoot = std::move(ARoot);
    FRoot->SetAdjustHandler(this);
}

std::filesystem::path TZrUserSectorStore::LocalFile() const {
    return platform::paths::userIdDir(FUserID) / "UserSectors.txt";
}

std::string TZrUserSectorStore::NewSectorID() {
    // Ids are unique within the tree: above every numeric id loaded.
    return "u" + std::to_string(FNextID++);
}

// Writes each sector's row before those of its children, the order Deserialize insists on. A row
// is id, parent id, name, type, then the codes: a top-level sector u1 named Tech with code X gives
// u1, 0, Tech, 0, X.
std::string TZrUserSectorStore::Serialize(bool APending) const {
    TNameValueText text;
    if (APending)
        text.Add("pending", "1");
    std::function<void(const TZrBaseSector&)> walk = [&](const TZrBaseSector& parent) {
        for (const auto& s : parent.SubSectors()) {
            std::vector<std::string> row{s->FSectorID, parent.FSectorID, s->FSectorName,
                                         std::to_string(s->FSectorType)};
            row.insert(row.end(), s->Elements().begin(), s->Elements().end());
            text.AddRow("sector", row);
            walk(*s);
        }
    };
    walk(*FRoot);
    for (const auto& [name, codes] : FOrder) {
        std::vector<std::string> row{name};
        row.insert(row.end(), codes.begin(), codes.end());
        text.AddRow("order", row);
    }
    return text.Text();
}

// Everything is built in locals and the members are set only at the end, so bad text throws with
// the current tree, orders and pending mark untouched.
void TZrUserSectorStore::Deserialize(const std::string& AText) {
    const TNameValueText text = TNameValueText::Parse(AText);
    auto root = zrMake<TZrBaseSector>("0", "", 0, false);
    std::map<std::string, TZrBaseSector*> byID{{"0", root.get()}};
    std::int64_t next = 1;
    for (const auto& row : text.Values("sector")) {
        const auto f = SplitRow(row);
        // The root is in byID from the start, so a row with id "0" is refused as a duplicate, like
        // any other repeated id.
        if (f.size() < 4 || f[0].empty() || byID.count(f[0]))
            throw EReadError("bad sector row");
        auto parent = byID.find(f[1]);
        if (parent == byID.end())
            throw EReadError("sector row before its parent");
        auto s = zrMake<TZrBaseSector>(f[0], f[2], sectorToInt(f[3]), false);
        std::vector<std::string> codes;
        for (std::size_t i = 4; i < f.size(); ++i)
            if (!f[i].empty() && !hasCode(codes, f[i]))
                codes.push_back(codeKey(f[i]));
        s->SetElements(std::move(codes));
        byID[f[0]] = s.get();
        parent->second->AttachSubSector(s);
        // "u7" moves the next id to at least 8; ids of another shape, such as "u" or "uab", cannot
        // clash with NewSectorID and are passed over.
        if (f[0].size() > 1 && f[0][0] == 'u') {
            if (const std::optional<std::int64_t> n = platform::text::parseInt64(f[0].substr(1)))
                next = std::max<std::int64_t>(next, *n + 1);
        }
    }
    std::map<std::string, std::vector<std::string>> order;
    for (const auto& row : text.Values("order")) {
        auto f = SplitRow(row);
        // An order row without a name is skipped rather than failing the load; when two rows give
        // the same name in different case, the later one wins.
        if (f.empty() || f[0].empty())
            continue;
        order[platform::text::asciiUpper(f[0])].assign(f.begin() + 1, f.end());
    }
    FPending = text.Value("pending") == "1";
    // The counter never goes back on a reload, so ids already handed out in this store are not
    // given to other sectors.
    FNextID = std::max(FNextID, next);
    FOrder = std::move(order);
    SetTree(root);
}

// Writes a temporary file beside the target and renames it over the old one, so a failed write
// leaves the previous copy whole. Throws on failure; Commit relies on that to undo.
void TZrUserSectorStore::WriteLocal() {
    const auto path = LocalFile();
    std::filesystem::create_directories(path.parent_path());
    const auto tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << Serialize(FPending);
        // Flushing before the check brings out errors of buffered data, which the stream's
        // destructor would swallow. The block closes the file before the rename.
        out.flush();
        if (!out)
            throw EWriteError("cannot write " + path.string());
    }
    std::filesystem::rename(tmp, path);
}

std::string TZrUserSectorStore::Load() {
    std::optional<std::string> local;
    {
        std::ifstream in(LocalFile(), std::ios::binary);
        if (in)
            local.emplace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The mark is read ahead of the full parse, because it decides whether the service is asked at
    // all: its answer would overwrite edits it has not received.
    bool localPending = false;
    if (local) {
        try {
            localPending = TNameValueText::Parse(*local).Value("pending") == "1";
        } catch (const EReadError&) {
            local.reset();  // a damaged file is not used; the service's copy wins
        }
    }

    if (!localPending && !FServerAddress.empty()) {
        std::string answer, error;
        const std::string script = std::string(kUserSectorAction) + "action=get&userid=" + PercentEncode(FUserID);
        if (GetFrom(FServerAddress, script, FSettings, FSessionHeader, answer, error)) {
            const auto payload = ReadMarkedAnswer(answer);
            try {
                if (payload && TNameValueText::Parse(*payload).Value("flag") == "1") {
                    Deserialize(*payload);
                    // A tree that came from the service counts as confirmed, whatever Deserialize
                    // read from the text. If the tree is empty, the Commit below adds the default
                    // sector and sets the mark again, as the service lacks that sector.
                    FPending = false;
                    if (FRoot->SubSectors().empty())
                        Commit([this] {
                            FRoot->AttachSubSector(zrMake<TZrBaseSector>(NewSectorID(), kDefaultSectorName, 0, false));
                            return true;
                        });
                    else
                        WriteLocal();
                    return "server";
                }
            } catch (const std::exception&) {
                // A bad answer: fall back to the local file below.
            }
        }
    }
    if (local) {
        try {
            Deserialize(*local);
            return "local";
        } catch (const EReadError&) {
            local.reset();
        }
    }
    if (!local) {
        // A damaged local file is kept aside, not overwritten.
        std::error_code ec;
        // The error_code overloads keep a failed check or rename from throwing out of Load.
        if (std::filesystem::exists(LocalFile(), ec))
            std::filesystem::rename(LocalFile(), LocalFile().string() + ".bad", ec);
    }
    // Built without Commit, which would take the default sector away again if the file could not
    // be written; here the failure is logged and the sector stays usable in memory.
    SetTree(zrMake<TZrBaseSector>("0", "", 0, false));
    FRoot->AttachSubSector(zrMake<TZrBaseSector>(NewSectorID(), kDefaultSectorName, 0, false));
    FPending = true;
    try {
        WriteLocal();
    } catch (const std::exception& e) {
        AppLog::Caught("user sectors: the local copy", e);
    }
    return "new";
}

// The tree is sent without the pending mark, which concerns the local file only. Any failure
// leaves FPending as it was, so the edits can be sent again.
bool TZrUserSectorStore::SaveToServer(std::string* AError) {
    std::string answer, error;
    const std::string script = std::string(kUserSectorAction) + "action=save&userid=" + PercentEncode(FUserID);
    bool ok = false;
    if (FServerAddress.empty()) {
        error = "no user-sector server";
    } else if (PostTo(FServerAddress, script, Serialize(false), FSettings, FSessionHeader, answer, error)) {
        const auto payload = ReadMarkedAnswer(answer);
        try {
            const TNameValueText v = payload ? TNameValueText::Parse(*payload) : TNameValueText();
            ok = payload && v.Value("flag") == "1";
            if (!ok)
                error = payload ? v.Value("error") : "bad answer";
        } catch (const EReadError&) {
            error = "bad answer";
        }
    }
    if (ok) {
        // Cleared before WriteLocal so that the file loses its mark too. If that write fails the
        // save still counts, but the file on disk keeps the mark and the next Load prefers it to
        // the service.
        FPending = false;
        try {
            WriteLocal();
        } catch (const std::exception& e) {
            AppLog::Caught("user sectors: the local copy", e);
        }
    } else if (AError) {
        *AError = error;
    }
    return ok;
}

namespace {

// The state of every sector of a tree, to put back in place: the sector
// objects callers (and the shared cache) hold stay the tree's own.
struct TSectorState {
    // This reference keeps a sector that the change removes alive until Commit returns, so that it
    // can be put back.
    ZrPtr<TZrBaseSector> Sector;
    std::vector<std::string> Elements;
    std::vector<ZrPtr<TZrBaseSector>> SubSectors;
};

void snapshot(const ZrPtr<TZrBaseSector>& ASector, std::vector<TSectorState>& AStates) {
    AStates.push_back({ASector, ASector->Elements(), ASector->SubSectors()});
    for (const auto& s : ASector->SubSectors())
        snapshot(s, AStates);
}

}  // namespace

// AChange must leave everything as it was when it returns false, because that path neither undoes
// nor writes anything.
bool TZrUserSectorStore::Commit(const std::function<bool()>& AChange) {
    std::vector<TSectorState> before;
    snapshot(FRoot, before);
    const auto orderBefore = FOrder;
    const auto nextIDBefore = FNextID;
    const bool wasPending = FPending;
    if (!AChange())
        return false;
    FPending = true;
    try {
        WriteLocal();
    } catch (const std::exception&) {
        // Undo in place; sectors the change made are let go.
        for (auto& st : before) {
            // Detaches the children as the change left them, including new ones, before the saved
            // lists go back in.
            for (auto& s : st.Sector->FSubSectors) {
                s->FParent = nullptr;
                s->SetAdjustHandler(nullptr);
            }
            st.Sector->FElements = std::move(st.Elements);
            st.Sector->FSubSectors = std::move(st.SubSectors);
        }
        // Parents are set in a second pass, once no more detaching can reset them;
        // SetAdjustHandler then gives the whole tree its store back, since the first pass cleared
        // it.
        for (auto& st : before)
            for (auto& s : st.Sector->FSubSectors)
                s->FParent = st.Sector.get();
        FRoot->SetAdjustHandler(this);
        FOrder = orderBefore;
        FNextID = nextIDBefore;
        FPending = wasPending;
        return false;
    }
    // Runs after the file is written, so the handler sees the final tree and is not called for a
    // change that was undone.
    if (FOnChanged)
        FOnChanged();
    return true;
}

// Goes depth first: a sector's whole subtree is searched before its next sibling. The root itself
// is not compared.
ZrPtr<TZrBaseSector> TZrUserSectorStore::FindByName(const std::string& AName) const {
    std::function<TZrBaseSector*(TZrBaseSector&)> walk = [&](TZrBaseSector& s) -> TZrBaseSector* {
        for (auto& sub : s.SubSectors()) {
            if (platform::text::asciiEqualNoCase(sub->GetSectorName(), AName))
                return sub.get();
            if (auto* found = walk(*sub))
                return found;
        }
        return nullptr;
    };
    return ZrPtr<TZrBaseSector>(walk(*FRoot));
}

// A name appears once for each sector that holds the code, so sectors of the same name give
// repeats.
std::vector<std::string> TZrUserSectorStore::SectorsHolding(const std::string& ACode) const {
    std::vector<std::string> names;
    std::function<void(TZrBaseSector&)> walk = [&](TZrBaseSector& s) {
        for (auto& sub : s.SubSectors()) {
            if (!sub->GetSectorName().empty() && hasCode(sub->Elements(), ACode))
                names.push_back(sub->GetSectorName());
            walk(*sub);
        }
    };
    walk(*FRoot);
    return names;
}

// Joins the codes with commas, as in "A,B". An unknown name and an empty order both give an empty
// string.
std::string TZrUserSectorStore::GetOrder(const std::string& ASectorName) const {
    auto it = FOrder.find(platform::text::asciiUpper(ASectorName));
    if (it == FOrder.end())
        return {};
    std::string out;
    for (const auto& c : it->second) {
        if (!out.empty())
            out += ',';
        out += c;
    }
    return out;
}

// Stores the codes as given, without folding case or dropping repeats, and writes the file even if
// the order is unchanged.
void TZrUserSectorStore::SetOrder(const std::string& ASectorName, const std::vector<std::string>& ACodes) {
    Commit([&] {
        FOrder[platform::text::asciiUpper(ASectorName)] = ACodes;
        return true;
    });
}

void TZrUserSectorStore::AddToOrder(const std::string& ASectorName, const std::string& ACode) {
    Commit([&] {
        // Indexing creates an empty list for a new name, but the code cannot be found in an empty
        // list, so the false return below leaves no stray entry behind.
        auto& codes = FOrder[platform::text::asciiUpper(ASectorName)];
        if (hasCode(codes, ACode))
            return false;
        codes.push_back(codeKey(ACode));
        return true;
    });
}

void TZrUserSectorStore::DelFromOrder(const std::string& ASectorName, const std::string& ACode) {
    Commit([&] {
        auto it = FOrder.find(platform::text::asciiUpper(ASectorName));
        if (it == FOrder.end())
            return false;
        const auto before = it->second.size();
        // Removes every match whatever its case. The entry stays when its last code goes, and is
        // saved as an order row holding just the name.
        std::erase_if(it->second, [&](const std::string& c) { return codeKey(c) == codeKey(ACode); });
        return it->second.size() != before;
    });
}

}  // namespace session
