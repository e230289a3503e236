#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/contracts/ZrTypes.h"

class TZrParamInfo;

// The URL catalogue: UrlInfo.xml under etc (or its enciphered form "UrlInfo")
// turns into commands that open pages of the news services, whose query
// parameters may be macros (":RANDOM,5", ":ZELMSESSION", ":NOW,yyyymmdd")
// expanded when the command runs. The macros take the session, user and
// current security from the news add-in's context.
namespace news {

enum TZrURLFormType : std::uint8_t { uftForm, uftFloat };

struct TZrURLParam {
    std::string NodeName;
    std::string NodeValue;
};

class TZrURLInfo {
public:
    std::int32_t ID = -1;
    std::string Caption;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    TZrURLFormType FormType = uftFloat;
    std::string ServerName;  // a server alias of the session, or a host
    std::string URL;         // the path after the host
    // In the order of the file; names are unique (the first one counts).
    std::vector<TZrURLParam> Params;
    std::string Purview = "F_BASE";
    std::string Key;
    bool IsShowInSmartInput = true;
    bool IsShowURL = false;
    std::string Protocol;
    TStringList Aliases;

    // The page's address for the command's parameters: protocol, the
    // alias's server, the path, then "?" and every parameter whose value
    // expands to a text ("name=value" joined by "&"). Throws EConvertError
    // when a macro lacks its argument (":RANDOM", ":NOW"). ALog receives
    // what was left out for safety.
    std::string GetFullURL(const TZrParamInfo* AParams, const std::function<void(const std::string&)>& ALog = {}) const;
    // "protocol://server/path" without the query.
    std::string BaseURL() const;
};

// A parameter value: a literal as written, or a macro (":NAME[,argument]",
// the name in any case) expanded. AAllowSession: whether the session id may
// be given to this page's server. Throws EConvertError for RANDOM or NOW
// without their argument.
std::string ExpandURLParamValue(const std::string& AValue, const TZrParamInfo* AParams, bool AAllowSession);

struct TZrURLManagerSettings {
    // The screen's work area, the size of a floating page that names none.
    std::int32_t WorkAreaWidth = 1024;
    std::int32_t WorkAreaHeight = 768;
    // Where problems of the file go (the news log unless set).
    std::function<void(const std::string&)> Log;
};

class TZrURLManager {
public:
    explicit TZrURLManager(TZrURLManagerSettings ASettings = {});
    // Loads UrlInfo.xml (or "UrlInfo") of etc.
    void LoadURLInfo();
    // Loads the file, or the enciphered file of its name without extension;
    // with neither, logs "配置文件<path>文件未找到，请检查！" and stays empty.
    // Throws EReadError when the document does not parse (the catalogue
    // stays as it was).
    void LoadFromFile(const std::filesystem::path& AFile);
    // Replaces the catalogue with the entries of the document's bytes.
    void LoadFromText(std::string_view AText);

    const std::map<std::int32_t, std::unique_ptr<TZrURLInfo>>& URLList() const { return FURLList; }
    const TZrURLInfo* Find(std::int32_t AID) const;
    const TZrURLManagerSettings& Settings() const { return FSettings; }
    void Log(const std::string& AText) const;

private:
    TZrURLManagerSettings FSettings;
    std::map<std::int32_t, std::unique_ptr<TZrURLInfo>> FURLList;
};

// The catalogue of the process: made and loaded on the first call.
TZrURLManager& GetURLManager();
// Frees it (the next GetURLManager makes and loads a new one).
void FreeURLManager();
// The settings the next catalogue is made with.
void SetURLManagerSettings(TZrURLManagerSettings ASettings);

}  // namespace news
