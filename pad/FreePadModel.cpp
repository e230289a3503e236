/*
 * Keeps views, pages and component layouts in step with their folders on disk. Saving runs
 * downwards: the set saves its dirty views, and each view carries out its pending rename, writes
 * its config, saves its dirty pages and refreshes its backup. Moves, copies and deletes go through
 * PadFolderOp, which checks the paths first; renames that change only letter case and the mirrored
 * backup take their own way. The manager supplies the dialogs and the window host, and most steps
 * that need them are skipped when it is null. A view released while its saved flag is false
 * deletes its folder, so that flag has to be right before the last reference goes.
 */
#include "pad/FreePadModel.h"

#include <filesystem>
#include <system_error>

#include "core/log/AppLogs.h"
#include "pad/CompositeWidgetsMgr.h"
#include "pad/PadFileWrites.h"
#include "pad/PadNames.h"
#include "platform/text/Text.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/uZrHQUtils.h"

namespace fs = std::filesystem;
using quotedata::ShellFileOperation;
using quotedata::TShellFileOp;

namespace pad {

// Must not throw: the view's destructor reaches it through DeleteFolder and PadFolderOp, and an
// exception leaving a destructor ends the process.
void PadLog(const std::string& AText) {
    try {
        AppLog::AppLine("ZelmPad: " + AText);
    } catch (...) {  // a log that cannot be written loses the line, nothing else
    }
}

namespace {

// The retry prompt of the shell file operation, through the pad's dialogs.
class RetryBox : public quotedata::IQuoteMessageBox {
public:
    explicit RetryBox(TCompositeWidgetsMgr* AMgr) : mgr_(AMgr) {}
    quotedata::TMsgResult ShowMessageBox(const std::string& AText, const std::string& ACaption, quotedata::TMsgIcon,
                                         quotedata::TMsgButtons) override {
        // With no dialogs to ask through, the answer is Cancel, so a failed operation is not
        // repeated unasked.
        if (!mgr_ || !mgr_->Dialogs)
            return quotedata::TMsgResult::Cancel;
        return mgr_->Dialogs->MessageBox(AText, ACaption, TPadMsgIcon::Warning, TPadMsgButtons::RetryCancel) ==
                       TPadMsgResult::Retry
                   ? quotedata::TMsgResult::Retry
                   : quotedata::TMsgResult::Cancel;
    }

private:
    TCompositeWidgetsMgr* mgr_;
};

// One plain folder part at the end and no part that climbs: the operation
// then stays inside the folder the path was built from.
bool IsPlainFolderPath(const std::string& APath) {
    if (APath.empty())
        return false;
    const fs::path p(APath);
    // Whole parts are compared, so a folder named "a..b" passes while "a/../b" is refused.
    for (const fs::path& part : p)
        if (part == "..")
            return false;
    // "views/Main" passes with "Main" as its last part. "views/Main/" has an empty last part and
    // "views/." one made only of dots, so both are refused.
    const std::string last = p.filename().string();
    return !last.empty() && last.find_first_not_of('.') != std::string::npos;
}

bool FolderExists(const std::string& ADir) {
    std::error_code ec;
    // The error_code form makes a failed check count as "no folder" instead of throwing. A plain
    // file of that name gives false too.
    return !ADir.empty() && fs::is_directory(ADir, ec);
}

// Same path apart from letter case.
bool SameTextNoCase(const std::string& a, const std::string& b) {
    return platform::text::asciiUpper(a) == platform::text::asciiUpper(b);
}

}  // namespace

bool PadFolderOp(TCompositeWidgetsMgr* AMgr, const std::string& AFrom, const std::string& ATo, std::uint32_t AOp,
                 bool ARetry) {
    // A delete has no target, and DeleteFolder passes an empty one, so ATo is checked only for the
    // other operations.
    if (!IsPlainFolderPath(AFrom) || (AOp != quotedata::FO_DELETE && !IsPlainFolderPath(ATo))) {
        PadLog("folder operation refused: \"" + AFrom + "\" -> \"" + ATo + "\"");
        return false;
    }
    RetryBox box(AMgr);
    return ShellFileOperation(AFrom, ATo, static_cast<TShellFileOp>(AOp), ARetry, &box);
}

namespace {

bool DeleteFolder(TCompositeWidgetsMgr* AMgr, const std::string& ADir) {
    return PadFolderOp(AMgr, ADir, {}, quotedata::FO_DELETE, false);
}

void FreeWindowOf(TCompositeWidgetsMgr* AMgr, IComponentsLayoutInfo& AInfo) {
    if (QWidget* w = AInfo.GetComposite()) {
        // The entry forgets the window before it is freed, so a later call, such as the page's
        // destructor after Close, finds null and does not free it twice.
        AInfo.SetComposite(nullptr);
        if (AMgr && AMgr->WindowHost)
            AMgr->WindowHost->FreeWindow(w);
    }
}

}  // namespace

// --- groups -------------------------------------------------------------------

bool TFreePadGroup::AddComponentName(const std::string& ANameID) {
    std::string name, id;
    if (!SplitComponentNameID(ANameID, name, id)) {
        FSelfIsDirty = true;
        return false;
    }
    // Both name and id have to match, so two instances of one component can be in the same group.
    // A pair already listed leaves the dirty flag alone.
    for (const TComponentNameID& c : FListComponents)
        if (c.Name == name && c.GUID == id)
            return false;
    FListComponents.push_back({name, id});
    FSelfIsDirty = true;
    return false;
}

bool TFreePadGroup::RemoveComponentByName(const TComponentNameID& AName) {
    for (auto it = FListComponents.begin(); it != FListComponents.end(); ++it)
        if (it->Name == AName.Name && it->GUID == AName.GUID) {
            // The erase invalidates the iterator, so the loop has to end here.
            FListComponents.erase(it);
            return true;
        }
    FSelfIsDirty = true;
    return false;
}

TComponentNameID TFreePadGroup::GetComponentNameByIndex(std::int32_t AIndex) {
    // Negative values are turned away before the cast below, which would make a huge index of -1.
    // The caller gets a default entry.
    if (AIndex < 0 || AIndex >= GetComponentNamesCount())
        return {};
    return FListComponents[static_cast<std::size_t>(AIndex)];
}

bool TFreePadGroups::AddGroup(IFreePadGroup* AGroup) {
    // The new ZrPtr holds the list's own reference, so the caller may drop its pointer. AGroup
    // must not be null: GetIsDirty calls through each entry unchecked.
    m_lstGroups.emplace_back(AGroup);
    FSelfIsDirty = true;
    return true;
}

ZrPtr<IFreePadGroup> TFreePadGroups::GetGroupByIndex(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetGroupCount())
        return nullptr;
    return m_lstGroups[static_cast<std::size_t>(AIndex)];
}

bool TFreePadGroups::GetIsDirty() {
    if (FSelfIsDirty)
        return true;
    for (const auto& g : m_lstGroups)
        if (g->GetIsDirty())
            return true;
    return false;
}

// --- page -----------------------------------------------------------------------

TFreePadPage::TFreePadPage() {
    ZrPtr<TFreePadGroups> groups = zrMake<TFreePadGroups>();
    for (std::int32_t i = 1; i <= kPageGroupCount; ++i) {
        ZrPtr<TFreePadGroup> g = zrMake<TFreePadGroup>();
        g->SetID(i);
        groups->AddGroup(g.get());
    }
    // AddGroup has marked the collection dirty nine times by now; without this reset each new page
    // would count as changed.
    groups->SetSelfIsDirty(false);
    m_Groups = groups;
}

TFreePadPage::~TFreePadPage() {
    // Only windows are freed here. The folders stay, as a page can leave memory while its files
    // are still wanted.
    for (const auto& c : m_lstComponents)
        FreeWindowOf(FMgr, *c);
}

std::string TFreePadPage::GetDir() {
    if (!FParentView)
        return {};
    // GetName prefers the pending name. With FName "A", FNewName "B" and the view in "v", this
    // gives "v/B" although the folder is "v/A" until Save moves it.
    return FParentView->GetDir() + "/" + GetName();
}

void TFreePadPage::SetDir(const std::string&) {
    if (FParentView)
        FParentView->ResetAllFrameDirs();
}

// Adding or removing a component does not set the flag; the caller has to mark the page dirty, or
// the view's Save passes it by. The null check allows for SetGroups(nullptr).
bool TFreePadPage::GetIsDirty() { return FSelfIsDirty || (m_Groups && m_Groups->GetIsDirty()); }

void TFreePadPage::SetName(const std::string& Value) {
    if (!IsValidPadName(Value)) {
        PadLog("page name refused: \"" + Value + "\"");
        return;
    }
    FName = Value;
}

void TFreePadPage::SetNewName(const std::string& Value) {
    FThread.check();
    if (!Value.empty() && !IsValidPadName(Value)) {
        PadLog("page name refused: \"" + Value + "\"");
        return;
    }
    // Only noted here: GetName answers with it at once, and the folder moves in Save.
    FNewName = Value;
    FSelfIsDirty = true;
}

ZrPtr<IComponentsLayoutInfo> TFreePadPage::GetComponentInfoByIndex(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetComponentCount())
        return nullptr;
    return m_lstComponents[static_cast<std::size_t>(AIndex)];
}

void TFreePadPage::SetDefComponentName(const std::string& Value) {
    if (!FDisableSaveDefComponent)
        FDefComponentName = Value;
}

void TFreePadPage::SetDefComponentID(const std::string& Value) {
    if (!FDisableSaveDefComponent)
        FDefComponentID = Value;
}

void TFreePadPage::DeleteComponentFolders() {
    const std::string dir = GetDir();
    // Without a parent view the paths below would begin with "/" and point at the root of the
    // disk.
    if (dir.empty())
        return;
    for (const auto& c : m_lstComponents)
        DeleteFolder(FMgr, dir + "/" + c->GetComponentName() + "_" + c->GetGUID());
}

void TFreePadPage::Clear() {
    FThread.check();
    // Has to come before the list is emptied, because the folder names are built from its entries.
    DeleteComponentFolders();
    m_lstComponents.clear();
}

bool TFreePadPage::AddComponentLayoutInfo(IComponentsLayoutInfo* AInfo) {
    FThread.check();
    if (!AInfo)
        return false;
    const std::string name = AInfo->GetComponentName();
    const std::string id = AInfo->GetGUID();
    std::string n, i;
    // The folder name must split back into the same parts. Name "A_B" with id "1" joins to
    // "A_B_1", which splits at the first "_" into "A" and "B_1", so it is refused.
    if (!SplitComponentNameID(name + "_" + id, n, i) || n != name) {
        PadLog("component refused: \"" + name + "_" + id + "\"");
        return false;
    }
    // A second entry with the same pair would share the first one's folder.
    for (const auto& c : m_lstComponents)
        if (c->GetComponentName() == name && c->GetGUID() == id)
            return false;
    m_lstComponents.emplace_back(AInfo);
    return true;
}

void TFreePadPage::RemoveComponentLayoutInfo(const std::string& AName, const std::string& AID) {
    FThread.check();
    for (auto it = m_lstComponents.begin(); it != m_lstComponents.end(); ++it) {
        if ((*it)->GetComponentName() != AName || (*it)->GetGUID() != AID)
            continue;
        // The window goes first, so no open frame still belongs to the folder when it is deleted.
        FreeWindowOf(FMgr, **it);
        if (const std::string dir = GetDir(); !dir.empty())
            DeleteFolder(FMgr, dir + "/" + AName + "_" + AID);
        m_lstComponents.erase(it);
        return;
    }
}

bool TFreePadPage::Save() {
    FThread.check();
    if (!FNewName.empty() && FParentView) {
        const std::string viewDir = FParentView->GetDir();
        // Built from FName and not from GetDir, which would already give the new path.
        const std::string current = viewDir + "/" + FName;
        const std::string target = viewDir + "/" + FNewName;
        if (current != target) {
            std::error_code ec;
            bool moved = false;
            // Where the file system ignores case, "main" and "Main" are one folder, so the
            // existence check further down would refuse this rename.
            if (SameTextNoCase(current, target)) {
                // Only the letter case changes: the folder is renamed in place.
                fs::rename(current, target, ec);
                moved = !ec || !FolderExists(current);
            } else if (FolderExists(target)) {
                // Another folder of that name is never replaced.
                PadLog("page rename onto an existing folder refused: \"" + target + "\"");
            } else {
                // A page that has no folder yet has nothing to move, so taking the new name is
                // enough.
                moved = !FolderExists(current) || PadFolderOp(FMgr, current, target, quotedata::FO_MOVE, false);
            }
            if (!moved) {
                if (FMgr)
                    FMgr->ShowMessage("试图保存页面“" + GetName() + "”配置时目录读写失败！", "保存出错",
                                      TPadMsgIcon::Error);
                // FName, the pending name and the dirty flag are unchanged, so the save can be
                // tried again.
                return false;
            }
        }
        FName = FNewName;
        FNewName.clear();
        // Open windows still hold the old page name in their settings path and need the new one.
        FParentView->ResetAllFrameDirs();
    }
    // Takes over what each open window shows now before the config is written. A component with no
    // window, or whose frame reports nothing, keeps its stored code and page.
    if (FMgr && FMgr->WindowHost)
        for (const auto& c : m_lstComponents)
            if (QWidget* w = c->GetComposite()) {
                CodeData code{};
                PageData page;
                if (FMgr->WindowHost->GetFrameCurrentPage(w, code, page)) {
                    c->SetCode(code);
                    c->SetPage(page);
                }
            }
    if (!SavePageConfig())
        return false;
    FIsSaved = true;
    return true;
}

void TFreePadPage::Close() {
    FThread.check();
    for (const auto& c : m_lstComponents)
        FreeWindowOf(FMgr, *c);
}

void TFreePadPage::Delete() {
    FThread.check();
    // Windows are closed before their folders go. Clear then removes the component folders, and
    // the page's own folder comes last.
    Close();
    Clear();
    if (const std::string dir = GetDir(); FolderExists(dir))
        DeleteFolder(FMgr, dir);
    FIsSaved = false;
}

bool TFreePadPage::GetPageResolution(std::int32_t AScreenID, TResolution& AResolution) {
    const auto it = m_lstPageResolutions.find(AScreenID);
    // AResolution is left as the caller set it when the screen has no entry.
    if (it == m_lstPageResolutions.end())
        return false;
    AResolution = it->second;
    return true;
}

// --- view -----------------------------------------------------------------------

TFreePadView::~TFreePadView() {
    if (!FIsSaved && FolderExists(FDir))
        DeleteFolder(FMgr, FDir);
    // Callers may still hold pages through their own references; this clears the parent pointers
    // that would otherwise point at a destroyed view.
    Clear();
}

void TFreePadView::SetIsUsers(bool Value) {
    FIsUsers = Value;
    for (const auto& p : m_lstPages)
        p->SetIsUsers(Value);
}

void TFreePadView::SetMgr(TCompositeWidgetsMgr* Value) {
    FMgr = Value;
    // Reaches only the pages already listed. AddPage does not pass the manager on, so a page added
    // later needs its own SetMgr.
    for (const auto& p : m_lstPages)
        p->SetMgr(Value);
}

void TFreePadView::SetDir(const std::string& Value) {
    FDir = Value;
    ResetAllFrameDirs();
}

bool TFreePadView::GetIsDirty() {
    if (FSelfIsDirty)
        return true;
    for (const auto& p : m_lstPages)
        if (p->GetIsDirty())
            return true;
    return false;
}

void TFreePadView::SetName(const std::string& Value) {
    if (!IsValidPadName(Value)) {
        PadLog("view name refused: \"" + Value + "\"");
        return;
    }
    FName = Value;
}

void TFreePadView::SetNewName(const std::string& Value) {
    FThread.check();
    if (!Value.empty() && !IsValidPadName(Value)) {
        PadLog("view name refused: \"" + Value + "\"");
        return;
    }
    FNewName = Value;
    FSelfIsDirty = true;
}

ZrPtr<IFreePadPage> TFreePadView::GetPageByIndex(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetPageCount())
        return nullptr;
    return m_lstPages[static_cast<std::size_t>(AIndex)];
}

void TFreePadView::ResetAllFrameDirs() {
    // Without a window host there is no one to tell.
    if (!FMgr || !FMgr->WindowHost)
        return;
    for (const auto& p : m_lstPages)
        for (std::int32_t i = 0; i < p->GetComponentCount(); ++i)
            if (QWidget* w = p->GetComponentInfoByIndex(i)->GetComposite())
                FMgr->WindowHost->SetFrameConfigPath(w, GetName(), p->GetName());
}

void TFreePadView::RemovePage(std::int32_t AIndex) {
    FThread.check();
    if (AIndex < 0 || AIndex >= GetPageCount())
        return;
    // The page may live on in a caller's hands. With no parent its GetDir is empty, so it can no
    // longer touch this view's folder.
    m_lstPages[static_cast<std::size_t>(AIndex)]->SetParentView(nullptr);
    m_lstPages.erase(m_lstPages.begin() + AIndex);
}

void TFreePadView::AddPage(IFreePadPage* APage) {
    FThread.check();
    if (!APage)
        return;
    // Null and a name already taken are dropped without a sign to the caller. Pending names count
    // in the comparison.
    for (const auto& p : m_lstPages)
        if (p->GetName() == APage->GetName())
            return;
    APage->SetParentView(this);
    m_lstPages.emplace_back(APage);
}

bool TFreePadView::Copy(const std::string& ATarget) {
    FThread.check();
    return PadFolderOp(FMgr, FDir, ATarget, quotedata::FO_COPY, true);
}

bool TFreePadView::Package(const std::string&) {
    FThread.check();
    if (FMgr)
        FMgr->ShowMessage("Package not impl", "", TPadMsgIcon::None);
    return false;
}

bool TFreePadView::MakeBak() {
    FThread.check();
    // With an empty folder the backup path would be just "_bak", relative to the working
    // directory.
    if (FDir.empty())
        return false;
    const std::string bak = FDir + kBakSuffix;
    // The backup is brought up to date: after a save, most of a view's files
    // (the frames' settings above all) are already equal to their copies.
    if (IsPlainFolderPath(FDir) && IsPlainFolderPath(bak) && MirrorFolder(FDir, bak))
        return true;
    // Otherwise it is made anew, with the retry prompt of the shell copy.
    if (FolderExists(bak) && !DeleteFolder(FMgr, bak))
        return false;
    if (!PadFolderOp(FMgr, FDir, bak, quotedata::FO_COPY, true)) {
        if (FMgr)
            FMgr->ShowMessage("创建视图文件失败！", "ZelmPad", TPadMsgIcon::Error);
        return false;
    }
    return true;
}

bool TFreePadView::RemoveBak() {
    FThread.check();
    const std::string bak = FDir + kBakSuffix;
    if (FDir.empty() || !FolderExists(bak))
        return true;
    return DeleteFolder(FMgr, bak);
}

bool TFreePadView::Restore() {
    FThread.check();
    const std::string bak = FDir + kBakSuffix;
    if (FDir.empty() || !FolderExists(bak))
        return true;
    Close();
    Delete();
    // Delete does not report a failed removal, so a folder that is still there gets a second try
    // before the copy.
    if (FolderExists(FDir))
        DeleteFolder(FMgr, FDir);
    // Copied and not moved, so the backup is still whole if the copy fails.
    if (!PadFolderOp(FMgr, bak, FDir, quotedata::FO_COPY, true))
        return false;
    // The pending rename belongs to the state being thrown away, and Save would otherwise apply it
    // to the restored view.
    FNewName.clear();
    std::string err;
    LoadViewDir(FDir, err);
    FSelfIsDirty = false;
    FIsSaved = true;
    return DeleteFolder(FMgr, bak);
}

void TFreePadView::Clear() {
    FThread.check();
    for (const auto& p : m_lstPages)
        p->SetParentView(nullptr);
    m_lstPages.clear();
}

bool TFreePadView::Save() {
    FThread.check();
    // The blank view is not saved under its own name; a pending new name lets it through.
    if (GetName() == kBlankViewName && FNewName.empty())
        return false;
    if (!FNewName.empty()) {
        const std::string current = FDir;
        // With FDir "views/Old" and the new name "New" this is the folder "New" inside "views".
        // FDir must not end in a slash, or parent_path would give the view's own folder.
        const std::string target = (fs::path(FDir).parent_path() / FNewName).string();
        if (current != target) {
            std::error_code ec;
            if (SameTextNoCase(current, target)) {
                fs::rename(current, target, ec);
                // The names and FDir are untouched so far, so the rename stays pending.
                if (ec)
                    return false;
            } else {
                // A rename onto another folder of that name is refused: the
                // folder may be another view the user still has.
                if (FolderExists(target)) {
                    PadLog("view rename onto an existing folder refused: \"" + target + "\"");
                    return false;
                }
                if (!PadFolderOp(FMgr, current, target, quotedata::FO_MOVE, false))
                    return false;
            }
            // This backup carries the old name and nothing would look for it again; MakeBak below
            // makes one beside the new folder.
            if (FolderExists(current + kBakSuffix))
                DeleteFolder(FMgr, current + kBakSuffix);
        }
        FName = FNewName;
        FNewName.clear();
        // Goes through SetDir so that open frames get the new path as well.
        SetDir(target);
    }
    if (!SaveViewConfig())
        return false;
    bool ok = true;
    // One page that fails does not stop the others from being written, but the view then counts as
    // not saved and its backup stays as it was.
    for (const auto& p : m_lstPages)
        if (p->GetIsDirty() && !p->Save())
            ok = false;
    if (!ok)
        return false;
    FIsSaved = true;
    // The result is ignored: the view is already on disk, and a missing backup does not undo that.
    MakeBak();
    return true;
}

void TFreePadView::Close() {
    FThread.check();
    for (const auto& p : m_lstPages)
        p->Close();
}

void TFreePadView::Delete() {
    FThread.check();
    Close();
    if (FolderExists(FDir))
        DeleteFolder(FMgr, FDir);
    // Until the flag is set again, releasing this view also removes whatever folder lies at FDir
    // by then.
    FIsSaved = false;
}

// --- view set ---------------------------------------------------------------------

void TFreePadViews::SetIsUsers(bool Value) {
    FIsUsers = Value;
    for (const auto& v : m_lstViews)
        v->SetIsUsers(Value);
}

void TFreePadViews::SetMgr(TCompositeWidgetsMgr* Value) {
    FMgr = Value;
    for (const auto& v : m_lstViews)
        v->SetMgr(Value);
}

bool TFreePadViews::GetIsDirty() {
    if (FSelfIsDirty)
        return true;
    for (const auto& v : m_lstViews)
        if (v->GetIsDirty())
            return true;
    return false;
}

ZrPtr<IFreePadView> TFreePadViews::GetViewByIndex(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetViewCount())
        return nullptr;
    return m_lstViews[static_cast<std::size_t>(AIndex)];
}

void TFreePadViews::RemoveView(std::int32_t AIndex) {
    FThread.check();
    if (AIndex >= 0 && AIndex < GetViewCount())
        m_lstViews.erase(m_lstViews.begin() + AIndex);
}

bool TFreePadViews::AddView(IFreePadView* AView) {
    FThread.check();
    if (!AView)
        return false;
    // A pending rename counts: a view "A" about to become "B" already blocks another "B".
    for (const auto& v : m_lstViews)
        if (v->GetName() == AView->GetName())
            return false;
    m_lstViews.emplace_back(AView);
    return true;
}

bool TFreePadViews::AddView(const std::string& AName, const std::string& ADir) {
    FThread.check();
    // Checked here because SetName only logs a bad name and would leave the new view without one.
    if (!IsValidPadName(AName)) {
        PadLog("view name refused: \"" + AName + "\"");
        return false;
    }
    ZrPtr<TFreePadView> view = zrMake<TFreePadView>();
    view->SetName(AName);
    view->SetMgr(FMgr);
    std::string err;
    if (view->LoadViewDir(ADir, err) != flrOK)
        return false;
    view->SetIsDirty(false);
    view->SetIsUsers(FIsUsers);
    // The set takes its own reference, so the view outlives the local pointer.
    return AddView(view.get());
}

bool SaveViewInSet(IFreePadViews& ASet, IFreePadView& AView) {
    bool present = false;
    for (std::int32_t i = 0; i < ASet.GetViewCount(); ++i) {
        ZrPtr<IFreePadView> other = ASet.GetViewByIndex(i);
        if (other.get() == &AView) {
            present = true;
            continue;
        }
        if (other->GetName() != AView.GetName())
            continue;
        // Compares the normalized text without asking the disk: "v/./Main" and "v/Main" count as
        // the same folder.
        if (fs::path(other->GetDir()).lexically_normal() == fs::path(AView.GetDir()).lexically_normal()) {
            // The same folder: only the entry goes, and it can no longer
            // remove the folder when it is released.
            other->SetDir({});
            other->SetIsSaved(true);
        } else {
            other->Delete();
        }
        // Removal shifts the later indexes, so the loop stops here. The local pointer keeps the
        // removed view alive until then.
        ASet.RemoveView(i);
        break;
    }
    // The loop may have stopped before it reached AView. With the old "X" at 0 and AView "X" at 1,
    // present is still false, but AddView finds the name taken and does not list AView twice.
    if (!present)
        ASet.AddView(&AView);
    return ASet.Save();
}

bool TFreePadViews::Save() {
    FThread.check();
    // Views go first, so their renames are done when ViewsConfig.xml is written. The first failure
    // ends the save; views handled before it stay saved and the set stays dirty.
    for (const auto& v : m_lstViews)
        if (v->GetIsDirty() && !v->Save())
            return false;
    if (!SaveViewsConfig())
        return false;
    FSelfIsDirty = false;
    FIsSaved = true;
    return true;
}

}  // namespace pad
