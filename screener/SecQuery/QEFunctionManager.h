#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/base/ZrSingleton.h"
#include "screener/SecQuery/QEBaseCollections.h"
#include "screener/SecQuery/QEFunctionDefine.h"

// The indicator catalogue: the tree of groups and functions, the table from
// names to functions, and the user's own indicators in a file of their own.
// The sector catalogue is the same over other files.
namespace screener::secquery {

class TQEFunctionTableItem : public TQEHashItem {
public:
    TQEFunctionDefine* FunctionDefine = nullptr;  // not owned
};

class TQEFunctionTable : public TQEHashCollection {
public:
    TQEFunctionTable() : TQEHashCollection(4000) {}
};

// Where a catalogue comes from. Empty paths are not read.
struct TQECatalogueFiles {
    std::filesystem::path BinFile;   // the binary cache, read when present
    std::filesystem::path XmlFile;   // the catalogue XML otherwise
    std::filesystem::path UserFile;  // the user's indicators
};

class TQEFunctionManager : public TZrBaseSingleton {
public:
    // Loads the installed catalogue (and the signed-in user's file).
    TQEFunctionManager();
    // Loads the given files (tests and tools).
    explicit TQEFunctionManager(TQECatalogueFiles AFiles);
    static TQEFunctionManager* CreateInstance();

    virtual std::filesystem::path GetBinDataFileName() const;
    virtual void Load();

    // Binary cache of a define and its subtree.
    void LoadBin(TQEFunctionDefine& ADefine, const std::filesystem::path& AFile);
    void SaveBin(TQEFunctionDefine& ADefine, const std::filesystem::path& AFile);

    void LoadFunctionTable();
    // Null when absent and not checked; "FunctionTableItem is null - <name>" when checked.
    TQEFunctionDefine* GetFunctionDefine(std::string_view AName, bool ACheck = false) const;

    TQEFunctionDefine* UserGroup() const { return userGroup_; }
    TQEFunctionDefine* CreateUserGroup();
    TQEFunctionDefine* NewUserFunctionDefine(TQEFuncDisplays AFuncDisplays);
    void DeleteUserFunctionDefine(TQEFunctionDefine* ADefine);
    void SaveUserFunctionDefine();

    // The lock that the plans hold while they read the tree; re-entrant.
    void Lock() { lock_.lock(); }
    void Unlock() { lock_.unlock(); }

    TQEFunctionDefine& RootGroup() { return *root_; }
    TQEFunctionTable& FunctionTable() { return table_; }
    const TQECatalogueFiles& Files() const { return files_; }

    // The installed catalogue's files; the user file from the context's user.
    static TQECatalogueFiles InstalledFiles(std::string_view ABinName, std::string_view AXmlName, bool AWithUser);

protected:
    struct NoLoad {};
    TQEFunctionManager(NoLoad, TQECatalogueFiles AFiles);
    void LoadCatalogue(bool AWithUser);

private:
    TQECatalogueFiles files_;
    std::unique_ptr<TQEFunctionDefine> root_ = std::make_unique<TQEFunctionDefine>();
    TQEFunctionTable table_;
    std::recursive_mutex lock_;
    TQEFunctionDefine* userGroup_ = nullptr;
};

class TQESectorFunctionManager : public TQEFunctionManager {
public:
    TQESectorFunctionManager();
    explicit TQESectorFunctionManager(TQECatalogueFiles AFiles);
    static TQESectorFunctionManager* CreateInstance();
    std::filesystem::path GetBinDataFileName() const override;
    void Load() override;
};

}  // namespace screener::secquery
