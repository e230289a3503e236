#pragma once

// The page frame's own folder and its script data: the folder is built from
// the component's identity, whose parts must each stay one plain folder
// name; the script variables of the component are saved to and loaded from
// "ScriptData.dat" in it by the page-script engine.

#include <optional>
#include <string>
#include <string_view>

namespace quotedata {
class IQuoteScriptLibrary;
}

namespace widgets {

// The identity of a quote component.
struct TFreePadInfo {
    std::string LayoutStyle;
    std::string ViewName;
    std::string PageName;
    std::string FrameName;
    std::string GUID;
};

// One folder name: not empty, no separator, no "..", no drive colon, no
// control character.
bool IsSafeFolderName(std::string_view AName);

// AUserConfigPath + "Views/" + view + "/" + page + "/" + frame + "_" + GUID
// + "/"; nullopt (and a log line) when a part is empty or not a safe folder name.
std::optional<std::string> MakeFrameConfigPath(const std::string& AUserConfigPath, const TFreePadInfo& AInfo);

// A symbol the script engine reads as one symbol: no blank, control
// character, bracket, quote or semicolon, and not starting with a digit.
bool IsPlainScriptSymbol(std::string_view AText);

// (load "P"): the file's path as a script string.
std::string LoadScriptDataText(const std::string& AFile);
// (context 'C) (context MAIN) (if (> (length (symbols 'C)) 0) (save "P" 'C))
// with C = frame name + "_" + GUID; nullopt without a frame name or when C
// is not a plain symbol.
std::optional<std::string> SaveScriptDataText(const TFreePadInfo& AInfo, const std::string& AFile);

inline constexpr const char* kScriptDataFile = "ScriptData.dat";

// Evaluates the component's ScriptData.dat when it exists; a file the engine
// refuses is logged and otherwise ignored. False when nothing was loaded.
bool LoadScriptData(quotedata::IQuoteScriptLibrary& ALibrary, const std::string& AFrameConfigPath);
// Saves the component's context; false when nothing was saved.
bool SaveScriptData(quotedata::IQuoteScriptLibrary& ALibrary, const TFreePadInfo& AInfo,
                    const std::string& AFrameConfigPath);

}  // namespace widgets
