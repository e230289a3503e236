#pragma once

// Page files (".kvx": one zipped page folder), the system page templates
// (".kvxt" in the system views folder), the default view made from the
// blank view template, and the one-time renaming of an old user view to the
// default name. The main panel runs them from its menus; what it does
// around them (opening a page, rebuilding its page buttons) comes in
// through the hooks. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "outside/Ctulo/CtuloZip.h"
#include "pad/FreePadIntf.h"
#include "platform/thread/ThreadAffinity.h"

namespace pad {

inline constexpr std::int32_t kMaxPageCount = 9;
inline constexpr const char* kImportTmpFolder = "import_tmp";
inline constexpr const char* kPageFileExt = ".kvx";
inline constexpr const char* kTemplateFileExt = ".kvxt";

struct TPadPanelHooks {
    std::function<void(IFreePadPage*)> OpenPage;
    std::function<void()> RebuildPageButtons;
};

class TPadPageFiles {
public:
    // AUserConfigDir: the user's "Config" folder; page files are offered in
    // its "kvx" folder.
    TPadPageFiles(TCompositeWidgetsMgr& AMgr, std::string AUserConfigDir, TPadPanelHooks AHooks = {});

    // The folder of page files, made when missing.
    std::string PageFilesFolder() const;
    // True when the file was written.
    bool ExportPage(IFreePadPage* APage);
    // The page added to the view, or null.
    ZrPtr<IFreePadPage> ImportPage(IFreePadView* AView);
    // Opens the manager's page template AIndex: replaces ACurrent when it
    // holds no component, else adds a page. The page added, or null.
    ZrPtr<IFreePadPage> OpenTemplate(IFreePadView* AView, IFreePadPage* ACurrent, std::int32_t AIndex);
    // A new default view from the blank template (not added to the user's
    // set); null when it could not be made.
    ZrPtr<IFreePadView> CreateDefaultView();
    // Renames the first old user view to the default name when the user's
    // set has no view of that name. False when a save failed.
    bool MigrateOldView();

    // What a page file or template may unpack to; over it, the file is
    // refused before anything is written.
    TCtuloUnzipLimits UnzipLimits;

private:
    bool PageLimitReached(IFreePadView* AView);
    std::string PrepareTmp(const std::string& AParent);
    void RemoveTmp(const std::string& ATmp);
    // Unpacks AArchive into ATmp; the unpacked top folder, or empty with
    // the message shown (ABadFormat for an archive that is not one, or holds
    // no folder; AFailed for any other failure).
    std::string Unpack(const std::string& AArchive, const std::string& ATmp, const std::string& AFailed,
                       const std::string& ABadFormat, const std::string& ACaption);
    // The name box of an imported page; empty when cancelled.
    std::string AskImportName(IFreePadView* AView, const std::string& AInitial);

    TCompositeWidgetsMgr& FMgr;
    std::string FUserConfigDir;
    TPadPanelHooks FHooks;
    platform::ThreadAffinity FThread;
};

// The first folder in ADir, by name; empty when there is none.
std::string FirstFolderIn(const std::string& ADir);

}  // namespace pad
