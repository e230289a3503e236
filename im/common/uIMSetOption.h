#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The IM add-in's user options: name=value texts with registered defaults;
// the values the user changed are kept in "IMOption.dat" (code page 936
// lines) in the user's IM folder. Names are compared ignoring ASCII letter
// case. Booleans are stored as -1 and 0, integers as decimal text. Any
// thread; one lock guards the values.
namespace im {

// The name=value lines of an option file's bytes (code page 936); lines
// without a name are skipped.
std::vector<std::pair<std::string, std::string>> ReadIMOptionLines(std::string_view ABytes);

class TIMSetOption {
public:
    // The library's options, made on first use in the IM user's folder.
    static TIMSetOption& CreateIMSetOption();
    // Saves and frees them (library unload; tests between folders).
    static void FreeIMSetOption();

    // Options of the file, with the receive folder used when the stored one
    // is gone. Reads the file at once; the destructor saves.
    TIMSetOption(std::filesystem::path AFile, std::filesystem::path AReceiveFolder);
    ~TIMSetOption();
    TIMSetOption(const TIMSetOption&) = delete;
    TIMSetOption& operator=(const TIMSetOption&) = delete;

    bool GetBooleanOption(std::string_view AIMOptionName);
    int GetIntOption(std::string_view AIMOptionName);
    std::string GetStrOption(std::string_view AIMOptionName);

    void SetBooleanOption(std::string_view AIMOptionName, bool ABoolean);
    void SetIntOption(std::string_view AIMOptionName, int AInt);
    // An empty text takes an existing user value away (the default applies
    // again); for a name without one it stores an empty value.
    void SetStrOption(std::string_view AIMOptionName, std::string_view AString);
    void RegisteDefaultOption(std::string_view AIMOptionName, std::string_view AString);

    // Writes the user values (never the defaults) to the file, replacing it
    // whole; a failed write keeps the file as it was (logged).
    bool SaveToFile();

    // What idle detection reads: the automatic-away switch and time (minutes).
    bool AutoAway();
    int AutoAwayTime();

private:
    using TLines = std::vector<std::pair<std::string, std::string>>;
    static TLines::iterator Find(TLines& ALines, std::string_view AName);
    bool UserValue(std::string_view AName, std::string& AValue);
    std::string DefaultValue(std::string_view AName);
    void SetValue(std::string_view AName, std::string AValue);

    std::filesystem::path FFile;
    std::mutex FLock;
    TLines FOptions;
    TLines FDefaluts;
    bool FAutoAway = true;
    int FAutoAwayTime = 5;
};

}  // namespace im
