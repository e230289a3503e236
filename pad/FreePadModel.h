#pragma once

// The pad model: a view set holds views, a view pages, a page the layout of
// each component window on it and its link groups; each object mirrors a
// folder (the set's folder, <set>/<view>, <view>/<page>,
// <page>/<component>_<id>). Main thread only: a set, a view and a page keep a
// platform::ThreadAffinity and check it at every change that reaches their
// folders.
//
// Every name that becomes a folder passes IsValidPadName (component parts
// IsValidComponentPart) where it enters the model, from a file or a caller,
// so every move, copy and delete stays inside the set's folder.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pad/FreePadIntf.h"
#include "platform/thread/ThreadAffinity.h"

namespace pad {

class TFreePadView;

// The result codes of the loaders.
enum TFreePadLoadResult : std::int32_t {
    flrOK = 0,
    flrDirCreated = 1,      // LoadViewsDir: the folder was missing and has been made
    flrViewsConfigBad = 2,  // LoadViewsDir: ViewsConfig.xml could not be read
    flrViewConfigBad = 4,   // LoadViewDir: ViewConfig.xml could not be parsed
    flrPageDirMissing = 5,  // LoadPageDir: no page folder
    flrPageConfigBad = 6,   // LoadPageDir: PageConfig.xml could not be read
};

inline constexpr const char* kViewsConfigFile = "ViewsConfig.xml";
inline constexpr const char* kViewConfigFile = "ViewConfig.xml";
inline constexpr const char* kPageConfigFile = "PageConfig.xml";
inline constexpr const char* kBlankViewName = "ViewBlank";
inline constexpr const char* kBakSuffix = "_bak";
inline constexpr std::int32_t kPageGroupCount = 9;

class TFreePadGroup : public TZrRefCounted, public IFreePadGroup {
public:
    void Clear() override { FListComponents.clear(); }
    std::int32_t GetComponentNamesCount() override { return static_cast<std::int32_t>(FListComponents.size()); }
    // Splits at the first "_"; always false. A text that is no component
    // instance adds nothing but still marks the group dirty.
    bool AddComponentName(const std::string& ANameID) override;
    // True (dirty flag untouched) when an equal entry was removed; false
    // and dirty when there was none.
    bool RemoveComponentByName(const TComponentNameID& AName) override;
    TComponentNameID GetComponentNameByIndex(std::int32_t AIndex) override;
    bool GetIsDirty() override { return FSelfIsDirty; }
    void SetIsDirty(bool Value) override { FSelfIsDirty = Value; }
    bool GetSelfIsDirty() override { return FSelfIsDirty; }
    void SetSelfIsDirty(bool Value) override { FSelfIsDirty = Value; }
    std::int32_t GetID() override { return FID; }
    void SetID(std::int32_t Value) override { FID = Value; }

private:
    std::vector<TComponentNameID> FListComponents;
    bool FSelfIsDirty = false;
    CodeData FCode{};
    std::int32_t FID = 0;
};

class TFreePadGroups : public TZrRefCounted, public IFreePadGroups {
public:
    void Clear() override { m_lstGroups.clear(); }
    bool AddGroup(IFreePadGroup* AGroup) override;
    ZrPtr<IFreePadGroup> GetGroupByIndex(std::int32_t AIndex) override;
    std::int32_t GetGroupCount() override { return static_cast<std::int32_t>(m_lstGroups.size()); }
    bool GetIsDirty() override;
    void SetIsDirty(bool Value) override { FSelfIsDirty = Value; }
    bool GetSelfIsDirty() override { return FSelfIsDirty; }
    void SetSelfIsDirty(bool Value) override { FSelfIsDirty = Value; }

private:
    bool FSelfIsDirty = false;
    std::vector<ZrPtr<IFreePadGroup>> m_lstGroups;
};

class TFreePadPage : public TZrRefCounted, public IFreePadPage {
public:
    // Nine clean groups numbered 1 to 9, nothing else.
    TFreePadPage();
    // Frees the windows still open.
    ~TFreePadPage() override;

    bool GetIsUsers() override { return FIsUsers; }
    void SetIsUsers(bool Value) override { FIsUsers = Value; }
    // The parent view's folder + the page's name; empty without a parent.
    std::string GetDir() override;
    // Ignores the folder; resets the parent view's frame folders.
    void SetDir(const std::string& Value) override;
    std::string GetConfigFileName() override { return FConfigFileName; }
    void SetConfigFileName(const std::string& Value) override { FConfigFileName = Value; }
    bool GetIsDirty() override;
    void SetIsDirty(bool Value) override { FSelfIsDirty = Value; }
    bool GetSelfIsDirty() override { return FSelfIsDirty; }
    void SetSelfIsDirty(bool Value) override { FSelfIsDirty = Value; }
    TCompositeWidgetsMgr* GetMgr() override { return FMgr; }
    void SetMgr(TCompositeWidgetsMgr* Value) override { FMgr = Value; }
    bool GetIsSaved() override { return FIsSaved; }
    void SetIsSaved(bool Value) override { FIsSaved = Value; }
    IZrUnknown* GetInstance() override { return static_cast<IFreePadPage*>(this); }

    // Names that are no plain folder name are refused (logged).
    void SetName(const std::string& Value) override;
    std::string GetName() override { return FNewName.empty() ? FName : FNewName; }
    void SetNewName(const std::string& Value) override;
    std::string GetNewName() override { return FNewName; }
    void SetDesc(const std::string& Value) override { FDesc = Value; }
    std::string GetDesc() override { return FDesc; }
    void SetShortKey(const std::string& Value) override { FShortKey = Value; }
    std::string GetShortKey() override { return FShortKey; }
    IFreePadView* GetParentView() override { return FParentView; }
    void SetParentView(IFreePadView* Value) override { FParentView = Value; }
    ZrPtr<IFreePadGroups> GetGroups() override { return m_Groups; }
    void SetGroups(IFreePadGroups* Value) override { m_Groups = Value; }
    std::int32_t GetComponentCount() override { return static_cast<std::int32_t>(m_lstComponents.size()); }
    ZrPtr<IComponentsLayoutInfo> GetComponentInfoByIndex(std::int32_t AIndex) override;
    std::string GetDefComponentName() override { return FDefComponentName; }
    void SetDefComponentName(const std::string& Value) override;
    std::string GetDefComponentID() override { return FDefComponentID; }
    void SetDefComponentID(const std::string& Value) override;
    bool GetDisableSaveDefComponent() override { return FDisableSaveDefComponent; }
    void SetDisableSaveDefComponent(bool Value) override { FDisableSaveDefComponent = Value; }
    std::int32_t LoadPageDir(const std::string& ADir, std::string& AErrStr) override;
    // Deletes the components' folders and empties the list. (LoadPageDir
    // empties the list in memory only: it reads those folders again.)
    void Clear() override;
    bool AddComponentLayoutInfo(IComponentsLayoutInfo* AInfo) override;
    // Frees the window, deletes the component's folder, drops the entry.
    void RemoveComponentLayoutInfo(const std::string& AName, const std::string& AID) override;
    bool Save() override;
    void Close() override;
    void Delete() override;
    bool GetPageResolution(std::int32_t AScreenID, TResolution& AResolution) override;

    // Writes PageConfig.xml when dirty; false without a manager or on error.
    bool SavePageConfig();
    const std::map<std::int32_t, TResolution>& PageResolutions() const { return m_lstPageResolutions; }

private:
    void DeleteComponentFolders();

    bool FIsUsers = false;
    std::string FName;
    std::string FNewName;
    std::string FDesc;
    std::string FShortKey;
    std::string FConfigFileName;
    bool FSelfIsDirty = false;
    TCompositeWidgetsMgr* FMgr = nullptr;
    IFreePadView* FParentView = nullptr;  // the owning view, not counted
    bool FIsSaved = false;
    std::string FDefComponentID;
    std::string FDefComponentName;
    bool FDisableSaveDefComponent = false;
    std::vector<ZrPtr<IComponentsLayoutInfo>> m_lstComponents;
    std::map<std::int32_t, TResolution> m_lstPageResolutions;
    ZrPtr<IFreePadGroups> m_Groups;
    platform::ThreadAffinity FThread;
};

class TFreePadView : public TZrRefCounted, public IFreePadView {
public:
    TFreePadView() = default;
    // A view that is not saved removes its folder.
    ~TFreePadView() override;

    bool GetIsUsers() override { return FIsUsers; }
    void SetIsUsers(bool Value) override;
    std::string GetDir() override { return FDir; }
    // Stores the folder and resets the frame folders.
    void SetDir(const std::string& Value) override;
    std::string GetConfigFileName() override { return FConfigFileName; }
    void SetConfigFileName(const std::string& Value) override { FConfigFileName = Value; }
    bool GetIsDirty() override;
    void SetIsDirty(bool Value) override { FSelfIsDirty = Value; }
    bool GetSelfIsDirty() override { return FSelfIsDirty; }
    void SetSelfIsDirty(bool Value) override { FSelfIsDirty = Value; }
    TCompositeWidgetsMgr* GetMgr() override { return FMgr; }
    void SetMgr(TCompositeWidgetsMgr* Value) override;
    bool GetIsSaved() override { return FIsSaved; }
    void SetIsSaved(bool Value) override { FIsSaved = Value; }
    IZrUnknown* GetInstance() override { return static_cast<IFreePadView*>(this); }

    void SetName(const std::string& Value) override;
    std::string GetName() override { return FNewName.empty() ? FName : FNewName; }
    std::string GetOrgName() override { return FName; }
    void SetNewName(const std::string& Value) override;
    std::string GetNewName() override { return FNewName; }
    void SetDesc(const std::string& Value) override { FDesc = Value; }
    std::string GetDesc() override { return FDesc; }
    std::int32_t GetPageCount() override { return static_cast<std::int32_t>(m_lstPages.size()); }
    ZrPtr<IFreePadPage> GetPageByIndex(std::int32_t AIndex) override;
    std::string GetLastPage() override { return FLastPage; }
    void SetLastPage(const std::string& Value) override { FLastPage = Value; }
    std::int32_t LoadViewDir(const std::string& ADir, std::string& AErrStr) override;
    void ResetAllFrameDirs() override;
    void RemovePage(std::int32_t AIndex) override;
    void AddPage(IFreePadPage* APage) override;
    bool Copy(const std::string& ATarget) override;
    bool Package(const std::string& AFile) override;
    bool MakeBak() override;
    bool RemoveBak() override;
    bool Restore() override;
    void Clear() override;
    bool Save() override;
    void Close() override;
    void Delete() override;

    // Writes ViewConfig.xml when dirty.
    bool SaveViewConfig();

private:
    std::vector<ZrPtr<IFreePadPage>> m_lstPages;
    std::string FLastPage;
    std::string FName;
    std::string FNewName;
    std::string FDesc;
    std::string FDir;
    bool FIsUsers = false;
    std::string FConfigFileName;
    bool FSelfIsDirty = false;
    TCompositeWidgetsMgr* FMgr = nullptr;
    bool FIsSaved = false;
    platform::ThreadAffinity FThread;
};

class TFreePadViews : public TZrRefCounted, public IFreePadViews {
public:
    bool GetIsUsers() override { return FIsUsers; }
    void SetIsUsers(bool Value) override;
    std::string GetDir() override { return FDir; }
    void SetDir(const std::string& Value) override { FDir = Value; }
    std::string GetConfigFileName() override { return FConfigFileName; }
    void SetConfigFileName(const std::string& Value) override { FConfigFileName = Value; }
    bool GetIsDirty() override;
    void SetIsDirty(bool Value) override { FSelfIsDirty = Value; }
    bool GetSelfIsDirty() override { return FSelfIsDirty; }
    void SetSelfIsDirty(bool Value) override { FSelfIsDirty = Value; }
    TCompositeWidgetsMgr* GetMgr() override { return FMgr; }
    void SetMgr(TCompositeWidgetsMgr* Value) override;
    bool GetIsSaved() override { return FIsSaved; }
    void SetIsSaved(bool Value) override { FIsSaved = Value; }
    IZrUnknown* GetInstance() override { return static_cast<IFreePadViews*>(this); }

    std::int32_t GetViewCount() override { return static_cast<std::int32_t>(m_lstViews.size()); }
    ZrPtr<IFreePadView> GetViewByIndex(std::int32_t AIndex) override;
    void RemoveView(std::int32_t AIndex) override;
    void Clear() override { m_lstViews.clear(); }
    bool AddView(IFreePadView* AView) override;
    bool AddView(const std::string& AName, const std::string& ADir) override;
    std::int32_t LoadViewsDir(const std::string& ADir, std::string& AErrStr) override;
    bool Save() override;

    // Writes ViewsConfig.xml.
    bool SaveViewsConfig();

private:
    std::vector<ZrPtr<IFreePadView>> m_lstViews;
    std::string FDir;
    bool FIsUsers = false;
    std::string FConfigFileName;
    bool FSelfIsDirty = false;
    TCompositeWidgetsMgr* FMgr = nullptr;
    bool FIsSaved = false;
    platform::ThreadAffinity FThread;
};

// Saves AView as a view of the user's set ASet: it takes the place of the
// first other view of its name, whose folder is deleted unless it is
// AView's own folder (a new default view made over an old one), and the set
// is saved (which carries out AView's pending rename, so a name the user
// chose to overwrite is free by then). False when the set could not be
// saved.
bool SaveViewInSet(IFreePadViews& ASet, IFreePadView& AView);

// The folder operations of the model: a move, copy or delete whose target's
// last part is not a plain pad folder name is refused (and logged).
bool PadFolderOp(TCompositeWidgetsMgr* AMgr, const std::string& AFrom, const std::string& ATo, std::uint32_t AOp,
                 bool ARetry);
// Logs a line of the pad in the application log.
void PadLog(const std::string& AText);

}  // namespace pad
