/*
 * Gives the pad's callers abstract types to work through: a view set hands out views by index, a
 * view its pages, and a page its component layouts and link groups. Owned objects come back as
 * counted ZrPtr references, while the manager and a page's parent view pass as plain pointers that
 * keep nothing alive. Changes gather in memory as pending names and dirty flags until Save carries
 * them to the folders. The Load calls work the other way, filling an object from a folder and
 * answering with a result code and an error text.
 */
#pragma once

// The pad model's interfaces: the view sets, views, pages and link groups
// of the pad workspace, reference counted, with their operations in their
// given order. Nothing below the pad reaches them yet, so they are declared
// here, at the bottom of the pad module.

#include <cstdint>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "quotedata/UFreePadIntf.h"

namespace pad {

class TCompositeWidgetsMgr;
class IFreePadView;
class IFreePadPage;
class IFreePadGroups;
class IFreePadGroup;

using quotedata::CodeData;
using quotedata::IComponentsLayoutInfo;
using quotedata::PageData;
using quotedata::TComponentNameID;
using quotedata::TResolution;

// The part every view set, view and page shares.
class ZR_INTERFACE IFreePadInfo : public virtual IZrUnknown {
public:
    virtual bool GetIsUsers() = 0;
    virtual void SetIsUsers(bool Value) = 0;
    virtual std::string GetDir() = 0;
    // Moves nothing on disk. A view and a set store the path, while a page derives its folder from
    // its parent view and stores nothing.
    virtual void SetDir(const std::string& Value) = 0;
    virtual std::string GetConfigFileName() = 0;
    virtual void SetConfigFileName(const std::string& Value) = 0;
    // Changed since the last save, including the objects below.
    virtual bool GetIsDirty() = 0;
    // Sets the object's own flag only, so GetIsDirty can stay true after SetIsDirty(false) while
    // something below is still changed.
    virtual void SetIsDirty(bool Value) = 0;
    virtual bool GetSelfIsDirty() = 0;
    virtual void SetSelfIsDirty(bool Value) = 0;
    // Not counted. The manager has to outlive the objects that hold it, because the destructors of
    // views and pages still use it.
    virtual TCompositeWidgetsMgr* GetMgr() = 0;
    virtual void SetMgr(TCompositeWidgetsMgr* Value) = 0;
    // The folder reflects a successful load or save.
    virtual bool GetIsSaved() = 0;
    virtual void SetIsSaved(bool Value) = 0;
    virtual IZrUnknown* GetInstance() = 0;
};

class ZR_INTERFACE IFreePadViews : public virtual IFreePadInfo {
public:
    virtual std::int32_t GetViewCount() = 0;
    // Null when the index is outside 0 to GetViewCount() - 1.
    virtual ZrPtr<IFreePadView> GetViewByIndex(std::int32_t AIndex) = 0;
    // Drops the set's reference. If it was the last one and the view is not marked saved, the
    // view's folder is deleted with it.
    virtual void RemoveView(std::int32_t AIndex) = 0;
    virtual void Clear() = 0;
    // False when a view of the same name is present.
    virtual bool AddView(IFreePadView* AView) = 0;
    virtual bool AddView(const std::string& AName, const std::string& ADir) = 0;
    virtual std::int32_t LoadViewsDir(const std::string& ADir, std::string& AErrStr) = 0;
    virtual bool Save() = 0;
};

class ZR_INTERFACE IFreePadView : public virtual IFreePadInfo {
public:
    virtual void SetName(const std::string& Value) = 0;
    // The pending new name when one is set, else the name.
    virtual std::string GetName() = 0;
    // The name without a pending rename; it differs from GetName between SetNewName and Save.
    virtual std::string GetOrgName() = 0;
    // An empty text withdraws a pending rename.
    virtual void SetNewName(const std::string& Value) = 0;
    virtual std::string GetNewName() = 0;
    virtual void SetDesc(const std::string& Value) = 0;
    virtual std::string GetDesc() = 0;
    virtual std::int32_t GetPageCount() = 0;
    virtual ZrPtr<IFreePadPage> GetPageByIndex(std::int32_t AIndex) = 0;
    virtual std::string GetLastPage() = 0;
    virtual void SetLastPage(const std::string& Value) = 0;
    virtual std::int32_t LoadViewDir(const std::string& ADir, std::string& AErrStr) = 0;
    virtual void ResetAllFrameDirs() = 0;
    virtual void RemovePage(std::int32_t AIndex) = 0;
    virtual void AddPage(IFreePadPage* APage) = 0;
    virtual bool Copy(const std::string& ATarget) = 0;
    virtual bool Package(const std::string& AFile) = 0;
    // The backup lies beside the view's folder under the same name plus "_bak". RemoveBak and
    // Restore both answer true when there is none.
    virtual bool MakeBak() = 0;
    virtual bool RemoveBak() = 0;
    virtual bool Restore() = 0;
    // Lets go of the pages in memory and leaves the disk alone, unlike a page's Clear, which also
    // deletes component folders.
    virtual void Clear() = 0;
    virtual bool Save() = 0;
    virtual void Close() = 0;
    virtual void Delete() = 0;
};

class ZR_INTERFACE IFreePadPage : public virtual IFreePadInfo {
public:
    virtual void SetName(const std::string& Value) = 0;
    virtual std::string GetName() = 0;
    virtual void SetNewName(const std::string& Value) = 0;
    virtual std::string GetNewName() = 0;
    virtual void SetDesc(const std::string& Value) = 0;
    virtual std::string GetDesc() = 0;
    virtual void SetShortKey(const std::string& Value) = 0;
    virtual std::string GetShortKey() = 0;
    // Not counted, since the view owns the page. It is null after the page leaves its view or the
    // view is cleared.
    virtual IFreePadView* GetParentView() = 0;
    virtual void SetParentView(IFreePadView* Value) = 0;
    virtual ZrPtr<IFreePadGroups> GetGroups() = 0;
    virtual void SetGroups(IFreePadGroups* Value) = 0;
    virtual std::int32_t GetComponentCount() = 0;
    virtual ZrPtr<IComponentsLayoutInfo> GetComponentInfoByIndex(std::int32_t AIndex) = 0;
    virtual std::string GetDefComponentName() = 0;
    virtual void SetDefComponentName(const std::string& Value) = 0;
    virtual std::string GetDefComponentID() = 0;
    virtual void SetDefComponentID(const std::string& Value) = 0;
    // While true, the two default component setters ignore what they are given.
    virtual bool GetDisableSaveDefComponent() = 0;
    virtual void SetDisableSaveDefComponent(bool Value) = 0;
    virtual std::int32_t LoadPageDir(const std::string& ADir, std::string& AErrStr) = 0;
    virtual void Clear() = 0;
    // False for null, for a name and id that do not split back into the same name, and for a pair
    // the page already holds.
    virtual bool AddComponentLayoutInfo(IComponentsLayoutInfo* AInfo) = 0;
    virtual void RemoveComponentLayoutInfo(const std::string& AName, const std::string& AID) = 0;
    virtual bool Save() = 0;
    virtual void Close() = 0;
    virtual void Delete() = 0;
    // The resolution stored for the screen; false when none.
    virtual bool GetPageResolution(std::int32_t AScreenID, TResolution& AResolution) = 0;
};

class ZR_INTERFACE IFreePadGroups : public virtual IZrUnknown {
public:
    virtual void Clear() = 0;
    virtual bool AddGroup(IFreePadGroup* AGroup) = 0;
    virtual ZrPtr<IFreePadGroup> GetGroupByIndex(std::int32_t AIndex) = 0;
    virtual std::int32_t GetGroupCount() = 0;
    virtual bool GetIsDirty() = 0;
    virtual void SetIsDirty(bool Value) = 0;
    virtual bool GetSelfIsDirty() = 0;
    virtual void SetSelfIsDirty(bool Value) = 0;
};

class ZR_INTERFACE IFreePadGroup : public virtual IZrUnknown {
public:
    virtual void Clear() = 0;
    virtual std::int32_t GetComponentNamesCount() = 0;
    virtual bool AddComponentName(const std::string& ANameID) = 0;
    virtual bool RemoveComponentByName(const TComponentNameID& AName) = 0;
    virtual TComponentNameID GetComponentNameByIndex(std::int32_t AIndex) = 0;
    virtual bool GetIsDirty() = 0;
    virtual void SetIsDirty(bool Value) = 0;
    virtual bool GetSelfIsDirty() = 0;
    virtual void SetSelfIsDirty(bool Value) = 0;
    // 1 to 9 for the groups a page makes itself, 0 for a group that was given no number.
    virtual std::int32_t GetID() = 0;
    virtual void SetID(std::int32_t Value) = 0;
};

}  // namespace pad
