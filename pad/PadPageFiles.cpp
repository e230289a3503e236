/*
 * Brings pages and views in from archives and writes pages out to them. Import and template
 * opening share one path: PrepareTmp makes an empty work folder inside the view's folder, Unpack
 * fills it and names the page folder found there, and that folder is moved to its final place
 * before the page joins the view. CreateDefaultView does the same for a whole view, beside the
 * other views. The work folder has one fixed name per parent, so two runs on the same parent must
 * not overlap. Apart from the constructor, the class's methods begin with FThread.check().
 */
#include "pad/PadPageFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "outside/Ctulo/CtuloZip.h"
#include "pad/CompositeWidgetsMgr.h"
#include "pad/FreePadModel.h"
#include "pad/PadNames.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQUtils.h"

namespace fs = std::filesystem;

namespace pad {

namespace {

constexpr const char* kBadNameText = "页面名不能包含 \\ / : * ? \" < > |";

// Looks at the entry itself and not at what a link points to, so a dangling link still counts as
// occupying the path. An empty path counts as absent.
bool Exists(const std::string& APath) {
    std::error_code ec;
    return !APath.empty() && fs::exists(fs::symlink_status(APath, ec));
}

// Finds the page by object identity, not by name; -1 means the view does not hold it.
std::int32_t IndexOfPage(IFreePadView* AView, IFreePadPage* APage) {
    for (std::int32_t i = 0; i < AView->GetPageCount(); ++i)
        if (AView->GetPageByIndex(i).get() == APage)
            return i;
    return -1;
}

// The page knows its parent view from here on, but the view does not list it until the caller runs
// AddPage, so a caller that fails before that can simply drop it.
ZrPtr<TFreePadPage> NewPage(TCompositeWidgetsMgr& AMgr, IFreePadView* AView) {
    ZrPtr<TFreePadPage> page = zrMake<TFreePadPage>();
    page->SetSelfIsDirty(true);
    page->SetIsUsers(true);
    page->SetMgr(&AMgr);
    page->SetParentView(AView);
    return page;
}

}  // namespace

// A directory listing has no fixed order, so the names are sorted to make the choice repeatable:
// with "b" and "a" present, "a" is taken. Links to folders are passed over, since is_directory
// alone would follow them. The result is empty when there is no folder.
std::string FirstFolderIn(const std::string& ADir) {
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(ADir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec))
            names.push_back(it->path().filename().string());
    if (names.empty())
        return {};
    std::sort(names.begin(), names.end());
    return (fs::path(ADir) / names.front()).string();
}

TPadPageFiles::TPadPageFiles(TCompositeWidgetsMgr& AMgr, std::string AUserConfigDir, TPadPanelHooks AHooks)
    : FMgr(AMgr), FUserConfigDir(std::move(AUserConfigDir)), FHooks(std::move(AHooks)) {}

// The folder is made on demand. A failure to make it is not reported here, and the path is
// returned either way.
std::string TPadPageFiles::PageFilesFolder() const {
    FThread.check();
    const fs::path dir = fs::path(FUserConfigDir) / "kvx";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir.string();
}

// Shows the message itself, so a caller that gets true only has to stop.
bool TPadPageFiles::PageLimitReached(IFreePadView* AView) {
    FThread.check();
    if (AView->GetPageCount() < kMaxPageCount)
        return false;
    FMgr.ShowMessage("最大页面数不能超过" + std::to_string(kMaxPageCount) + "个！", "ZelmPad", TPadMsgIcon::Warning);
    return true;
}

std::string TPadPageFiles::PrepareTmp(const std::string& AParent) {
    FThread.check();
    const std::string tmp = (fs::path(AParent) / kImportTmpFolder).string();
    // Leftovers of an earlier run must go first: FirstFolderIn takes the first folder by name and
    // could pick an old page instead of the one just unpacked.
    RemoveTmp(tmp);
    std::error_code ec;
    fs::create_directories(tmp, ec);
    return tmp;
}

void TPadPageFiles::RemoveTmp(const std::string& ATmp) {
    FThread.check();
    if (Exists(ATmp))
        PadFolderOp(&FMgr, ATmp, {}, quotedata::FO_DELETE, false);
}

// Returns the page folder found under ATmp. An empty result means that the user has already seen a
// message and ATmp has been removed, so callers return without doing either again. Skipped entries
// are logged but do not make the unpacking fail.
std::string TPadPageFiles::Unpack(const std::string& AArchive, const std::string& ATmp, const std::string& AFailed,
                                  const std::string& ABadFormat, const std::string& ACaption) {
    FThread.check();
    std::vector<std::string> skipped;
    std::string why;
    const int rc = UnZipFile(AArchive, ATmp + "/", &skipped, UnzipLimits, &why);
    for (const std::string& s : skipped)
        PadLog("entry of " + AArchive + " skipped, it leaves its folder: \"" + s + "\"");
    if (rc != kCtuloZipOk)
        PadLog(AArchive + " not unpacked: " + why);
    std::string folder;
    if (rc == kCtuloZipOk) {
        // An archive without a folder entry holds no page.
        folder = FirstFolderIn(ATmp);
        if (folder.empty())
            FMgr.ShowMessage(ABadFormat, ACaption, TPadMsgIcon::Error);
    } else {
        // A damaged or oversized archive is blamed on the file's format; other failures, such as
        // an I/O error, get the general text.
        FMgr.ShowMessage(rc == kCtuloZipBadArchive || rc == kCtuloZipTooLarge ? ABadFormat : AFailed, ACaption,
                         TPadMsgIcon::Error);
    }
    if (folder.empty())
        RemoveTmp(ATmp);
    return folder;
}

bool TPadPageFiles::ExportPage(IFreePadPage* APage) {
    FThread.check();
    if (!APage || !APage->GetParentView())
        return false;
    // The archive is made from the page's folder on disk, so changes held in memory have to be
    // saved first. This happens before the dialog, so the page is saved even when the user then
    // cancels.
    if (APage->GetIsDirty())
        APage->Save();
    if (!FMgr.Dialogs)
        return false;
    const std::optional<std::string> chosen =
        FMgr.Dialogs->SaveFileName(PageFilesFolder(), APage->GetName() + kPageFileExt, "*.kvx");
    if (!chosen || chosen->empty())
        return false;
    if (Exists(*chosen)) {
        if (FMgr.ShowMessage("文件" + *chosen + "已存在，是否覆盖？", "导出页面", TPadMsgIcon::Question,
                             TPadMsgButtons::YesNo) != TPadMsgResult::Yes)
            return false;
        std::error_code ec;
        fs::remove(*chosen, ec);
    }
    if (ZipDir(*chosen, APage->GetDir()) != kCtuloZipOk) {
        FMgr.ShowMessage("导出页面失败!", "错误", TPadMsgIcon::Error);
        return false;
    }
    FMgr.WriteAudit("ZELMPAD\\EXPORTPAGE", {"NAME"}, {APage->GetName()});
    return true;
}

// An empty result means cancelled, or no dialogs to ask with. The validator keeps the box open
// until it answers true. A name already in use passes once the user agrees to overwrite, but
// nothing is deleted here: ImportPage does that with the returned name.
std::string TPadPageFiles::AskImportName(IFreePadView* AView, const std::string& AInitial) {
    FThread.check();
    const auto validate = [&](const std::string& AName) {
        if (!quotedata::IsLegalFileName(AName) || !IsValidPadName(AName)) {
            // Only excess length has its own text; the other reasons for refusal share the one
            // about characters.
            if (platform::text::utf16Length(AName) > kMaxPadNameLength)
                FMgr.ShowMessage("页面名不能大于50字符!", "提示", TPadMsgIcon::Warning);
            else
                FMgr.ShowMessage(kBadNameText, "提示", TPadMsgIcon::Warning);
            return false;
        }
        for (std::int32_t i = 0; i < AView->GetPageCount(); ++i)
            if (AView->GetPageByIndex(i)->GetName() == AName)
                return FMgr.ShowMessage("页面名“" + AName + "”已存在,是否覆盖？", "提示", TPadMsgIcon::Question,
                                        TPadMsgButtons::YesNo) == TPadMsgResult::Yes;
        return true;
    };
    if (!FMgr.Dialogs)
        return {};
    return FMgr.Dialogs->InputQuery("页面名称", "重命名导入页面名称：", AInitial, validate).value_or("");
}

ZrPtr<IFreePadPage> TPadPageFiles::ImportPage(IFreePadView* AView) {
    FThread.check();
    if (!AView || PageLimitReached(AView) || !FMgr.Dialogs)
        return nullptr;
    const std::optional<std::string> file = FMgr.Dialogs->OpenFileName(PageFilesFolder(), "*.kvx");
    if (!file || file->empty())
        return nullptr;
    const std::string tmp = PrepareTmp(AView->GetDir());
    const std::string unpacked = Unpack(*file, tmp, "导入页面失败!", "导入的文件格式不正确!", "错误");
    if (unpacked.empty())
        return nullptr;

    // Loaded from the work folder first, because the page's name comes from its content and
    // decides the target folder.
    ZrPtr<TFreePadPage> page = NewPage(FMgr, AView);
    std::string err;
    page->LoadPageDir(unpacked, err);
    std::string name = page->GetName();
    // A name that cannot be a folder is treated like a clash, so the user is asked for another in
    // both cases. Names pending from a rename count as taken too.
    bool clash = !IsValidPadName(name);
    for (std::int32_t i = 0; i < AView->GetPageCount() && !clash; ++i) {
        ZrPtr<IFreePadPage> p = AView->GetPageByIndex(i);
        clash = p->GetName() == name || p->GetNewName() == name;
    }
    if (clash) {
        name = AskImportName(AView, name);
        if (name.empty()) {
            RemoveTmp(tmp);
            return nullptr;
        }
        page->SetName(name);
        for (std::int32_t i = 0; i < AView->GetPageCount(); ++i) {
            ZrPtr<IFreePadPage> other = AView->GetPageByIndex(i);
            if (other->GetName() == name) {
                other->Delete();
                AView->RemovePage(i);
                // The removal shifts the indexes of later pages, so the walk must not go on with
                // the old ones.
                break;
            }
        }
    }
    const std::string target = (fs::path(AView->GetDir()) / name).string();
    // An existing folder is never merged into: one that still stands at the target ends the
    // import, even when no page of the view bears that name.
    if (Exists(target) || !PadFolderOp(&FMgr, unpacked, target, quotedata::FO_MOVE, true)) {
        FMgr.ShowMessage("由于目录操作失败，致使导入页面失败!", "错误", TPadMsgIcon::Error);
        RemoveTmp(tmp);
        return nullptr;
    }
    AView->AddPage(page.get());
    if (FHooks.OpenPage)
        FHooks.OpenPage(page.get());
    page->SetIsSaved(false);
    if (FHooks.RebuildPageButtons)
        FHooks.RebuildPageButtons();
    RemoveTmp(tmp);
    FMgr.WriteAudit("ZELMPAD\\IMPORTPAGE", {"NAME"}, {name});
    return page;
}

ZrPtr<IFreePadPage> TPadPageFiles::OpenTemplate(IFreePadView* AView, IFreePadPage* ACurrent, std::int32_t AIndex) {
    FThread.check();
    const std::vector<TCompositePageTempInfo>& templates = FMgr.PageTemplates();
    if (!AView || AIndex < 0 || AIndex >= static_cast<std::int32_t>(templates.size()))
        return nullptr;
    const TCompositePageTempInfo& temp = templates[static_cast<std::size_t>(AIndex)];
    // An empty current page of this view gives its place and name to the template. The page count
    // then stays the same, which is why the limit is tested only when a page is added.
    const bool replace = ACurrent && ACurrent->GetComponentCount() == 0 && AView->GetPageCount() > 0 &&
                         IndexOfPage(AView, ACurrent) >= 0;
    if (!replace && PageLimitReached(AView))
        return nullptr;
    std::string name;
    if (replace) {
        name = ACurrent->GetName();
    } else {
        // Takes the lowest free number: with 页1 and 页3 present the new page becomes 页2. The loop
        // ends because the view holds a finite number of pages.
        for (std::int32_t n = 1; name.empty(); ++n) {
            const std::string candidate = "页" + std::to_string(n);
            bool used = false;
            for (std::int32_t i = 0; i < AView->GetPageCount() && !used; ++i)
                used = AView->GetPageByIndex(i)->GetName() == candidate;
            if (!used)
                name = candidate;
        }
    }

    std::string file;
    // Both names become path parts, so they are checked first; one such as ".." could lead out of
    // the system views. A refused name leaves the file empty and ends in the same message as a
    // missing template.
    if (IsValidPadName(temp.FPLink.ViewName) && IsValidPadName(temp.FPLink.PageName)) {
        const fs::path path =
            fs::path(FMgr.SysViewsPath()) / temp.FPLink.ViewName / (temp.FPLink.PageName + kTemplateFileExt);
        if (const auto found = platform::paths::findNoCase(path))
            file = found->string();
    }
    if (file.empty()) {
        FMgr.ShowMessage("系统页面模板“" + temp.Name + "”不存在!", "错误", TPadMsgIcon::Error);
        return nullptr;
    }
    const std::string tmp = PrepareTmp(AView->GetDir());
    const std::string unpacked = Unpack(file, tmp, "导入系统模板失败!", "导入的系统模板文件格式不正确!", "错误");
    if (unpacked.empty())
        return nullptr;

    // The empty page goes only once the template is known to be good.
    if (replace) {
        ACurrent->Close();
        ACurrent->Delete();
        // The new page reuses this name and so the same target path. A folder still standing there
        // would make the Exists test below refuse the template.
        AView->RemovePage(IndexOfPage(AView, ACurrent));
    }
    ZrPtr<TFreePadPage> page = NewPage(FMgr, AView);
    page->SetName(name);
    const std::string target = (fs::path(AView->GetDir()) / name).string();
    if (Exists(target) || !PadFolderOp(&FMgr, unpacked, target, quotedata::FO_MOVE, true)) {
        FMgr.ShowMessage("加载系统页面模板文件“" + temp.Name + "”错误!", "错误", TPadMsgIcon::Error);
        RemoveTmp(tmp);
        return nullptr;
    }
    std::string err;
    if (page->LoadPageDir(target, err) != flrOK) {
        FMgr.ShowMessage("加载系统页面模板“" + temp.Name + "”错误!", "错误", TPadMsgIcon::Error);
        RemoveTmp(tmp);
        return nullptr;
    }
    // Loading can bring in the name stored in the template, so the chosen one is set again to
    // match the folder.
    page->SetName(name);
    AView->AddPage(page.get());
    if (FHooks.OpenPage)
        FHooks.OpenPage(page.get());
    page->SetIsSaved(false);
    if (FHooks.RebuildPageButtons)
        FHooks.RebuildPageButtons();
    RemoveTmp(tmp);
    FMgr.WriteAudit("ZELMPAD\\OPENTEMPLATE", {"NAME"}, {temp.Name});
    return page;
}

ZrPtr<IFreePadView> TPadPageFiles::CreateDefaultView() {
    FThread.check();
    const std::string usrViews = FMgr.UsrViewsPath();
    // The name must be checked before the delete below: joined with an empty name, the target
    // would be the folder of all the user's views.
    if (usrViews.empty() || !IsValidPadName(FMgr.DefView)) {
        FMgr.ShowMessage("创建默认视图失败！", "ZelmPad", TPadMsgIcon::Error);
        return nullptr;
    }
    const std::string target = (fs::path(usrViews) / FMgr.DefView).string();
    if (Exists(target))
        PadFolderOp(&FMgr, target, {}, quotedata::FO_DELETE, false);
    const auto blank =
        platform::paths::findNoCase(fs::path(FMgr.SysViewsPath()) / (std::string(kBlankViewName) + kTemplateFileExt));
    // Unpacked beside the views, never over them.
    const std::string tmp = PrepareTmp(usrViews);
    std::vector<std::string> skipped;
    // A missing template is turned into an I/O error, so it shares the clean-up and message of a
    // failed unpacking.
    const int rc = blank ? UnZipFile(blank->string(), tmp + "/", &skipped, UnzipLimits) : kCtuloZipIoError;
    for (const std::string& s : skipped)
        PadLog("entry of the blank view template skipped, it leaves its folder: \"" + s + "\"");
    const std::string unpacked = (fs::path(tmp) / kBlankViewName).string();
    if (rc != kCtuloZipOk || !fs::is_directory(unpacked)) {
        RemoveTmp(tmp);
        FMgr.ShowMessage("创建默认视图失败！", "ZelmPad", TPadMsgIcon::Error);
        return nullptr;
    }
    const bool moved = PadFolderOp(&FMgr, unpacked, target, quotedata::FO_MOVE, true);
    // Removed before the result is looked at, so success and failure both leave no work folder
    // behind.
    RemoveTmp(tmp);
    if (!moved) {
        FMgr.ShowMessage("创建默认视图失败！", "ZelmPad", TPadMsgIcon::Error);
        return nullptr;
    }
    ZrPtr<TFreePadView> view = zrMake<TFreePadView>();
    view->SetMgr(&FMgr);
    std::string err;
    view->LoadViewDir(target, err);
    if (view->GetDir().empty())
        view->SetDir(target);  // its folder is its own: released unsaved, it goes
    view->SetIsSaved(false);
    view->SetName(FMgr.DefView);
    view->SetSelfIsDirty(false);
    if (view->GetPageCount() > 0) {
        view->GetPageByIndex(0)->SetSelfIsDirty(false);
        if (FHooks.RebuildPageButtons)
            FHooks.RebuildPageButtons();
    } else {
        // The view is still returned in this case, so a non-null result does not promise a page.
        FMgr.ShowMessage("由于视图模板创建失败，创建默认视图失败！", "ZelmPad", TPadMsgIcon::Error);
    }
    return view;
}

// Gives the default name to the first view that is neither the blank view nor "ViewMain", and only
// when no view has that name yet. True also covers having nothing to convert; false means that a
// save failed.
bool TPadPageFiles::MigrateOldView() {
    FThread.check();
    ZrPtr<IFreePadViews> views = FMgr.UsrViews();
    for (std::int32_t i = 0; i < views->GetViewCount(); ++i)
        if (views->GetViewByIndex(i)->GetName() == FMgr.DefView)
            return true;
    for (std::int32_t i = 0; i < views->GetViewCount(); ++i) {
        ZrPtr<IFreePadView> v = views->GetViewByIndex(i);
        if (v->GetName() == kBlankViewName || v->GetName() == "ViewMain")
            continue;
        v->SetNewName(FMgr.DefView);
        bool ok = v->Save();
        // The list is saved only after the view, so a failed view save leaves the list as it was.
        if (ok) {
            views->SetSelfIsDirty(true);
            ok = views->Save();
        }
        if (!ok)
            FMgr.ShowMessage("ZelmPad配置转换失败！", "ZelmPad", TPadMsgIcon::Error);
        return ok;
    }
    return true;
}

}  // namespace pad
