#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// The user's online trading programs ("providers": a display name and the
// program to start). The list joins the installation's list with the user's
// own and is written back to the user's list only. Not synchronised: a list
// serves one thread at a time.
namespace quotes::addin::personal {

struct TZrOnlineTradingProviderItem {
    std::string FExeFileName;  // full path of the program
    std::string FProviderName;
    bool FIsDefault = false;
};

class TZrOnlineTradingProviders {
public:
    // Loads the lists of the installation and of the user `AUserID`.
    explicit TZrOnlineTradingProviders(std::string AUserID);

    // Installation's list first, then the user's; a name already listed is
    // skipped. Clears the list first.
    void LoadProvidersList();
    // Writes every provider to the user's list (folder created when missing).
    // Throws std::system_error when the file cannot be written.
    void SaveProvidersList() const;

    // Ignored when the name is already listed (exact comparison).
    void AddProvider(const std::string& AProviderName, const std::string& AExeFileName, bool AIsDefault);
    // Nothing when the old name is unknown.
    void UpdateProvider(const std::string& AOldProviderName, const std::string& AProviderName,
                        const std::string& AExeFileName);
    void RemoveProvider(const std::string& AProviderName);

    int GetCount() const { return static_cast<int>(FProviders.size()); }
    // Null out of range / when unknown.
    TZrOnlineTradingProviderItem* GetProvider(int AIndex);
    TZrOnlineTradingProviderItem* GetProviderByName(const std::string& AName);
    // Makes the provider at AIndex the only default; -1 clears every default.
    void SetDefault(int AIndex);

    const std::string& UserID() const { return FUserID; }
    // etc/trading/providers.xml (the user's etc copy first, never a pushed
    // file); its programs are relative to the installation's bin/.
    static std::filesystem::path SystemListPath();
    // <user's folder>/trading/providers.xml; its programs are full paths.
    static std::filesystem::path UserListPath(const std::string& AUserID);

private:
    // A file that does not parse is logged; the user's is renamed aside.
    void LoadFile(const std::filesystem::path& AFile, bool AIsSystem);

    std::string FUserID;
    std::vector<TZrOnlineTradingProviderItem> FProviders;
};

}  // namespace quotes::addin::personal
