#include "widgets/pageframe/FrameFiles.h"

#include <filesystem>
#include <system_error>

#include "core/log/AppLogs.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/uZrHQUtils.h"

namespace widgets {

namespace {

void LogLine(const std::string& AText) {
    try {
        AppLog::AppLine(AText);
    } catch (const std::exception&) {
        // A log that cannot be written must not stop the frame.
    }
}

std::string ForwardSlashes(std::string AText) {
    for (char& c : AText)
        if (c == '\\')
            c = '/';
    return AText;
}

bool IsErrorAnswer(const std::string& AAnswer) { return AAnswer.rfind("ERR", 0) == 0; }

}  // namespace

bool IsSafeFolderName(std::string_view AName) {
    if (AName.empty() || AName.find("..") != std::string_view::npos)
        return false;
    for (unsigned char c : AName)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    return true;
}

std::optional<std::string> MakeFrameConfigPath(const std::string& AUserConfigPath, const TFreePadInfo& AInfo) {
    // The parts come from layouts and pad views; one of them naming another
    // folder would let a component read and write files outside its own.
    for (const std::string* part : {&AInfo.ViewName, &AInfo.PageName, &AInfo.FrameName, &AInfo.GUID})
        if (!IsSafeFolderName(*part)) {
            LogLine("Frame folder refused: view \"" + AInfo.ViewName + "\", page \"" + AInfo.PageName + "\", frame \"" +
                    AInfo.FrameName + "\", GUID \"" + AInfo.GUID + "\"");
            return std::nullopt;
        }
    return AUserConfigPath + "Views/" + AInfo.ViewName + "/" + AInfo.PageName + "/" + AInfo.FrameName + "_" +
           AInfo.GUID + "/";
}

bool IsPlainScriptSymbol(std::string_view AText) {
    if (AText.empty() || (AText.front() >= '0' && AText.front() <= '9'))
        return false;
    for (unsigned char c : AText)
        if (c <= 0x20 || c == 0x7F || c == '(' || c == ')' || c == '\'' || c == '"' || c == ';' || c == '\\')
            return false;
    return true;
}

std::string LoadScriptDataText(const std::string& AFile) {
    // A script string, so that a quote in the path cannot end the literal.
    return "(load " + quotedata::ScriptString(ForwardSlashes(AFile)) + ")";
}

std::optional<std::string> SaveScriptDataText(const TFreePadInfo& AInfo, const std::string& AFile) {
    if (AInfo.FrameName.empty())
        return std::nullopt;
    const std::string c = AInfo.FrameName + "_" + AInfo.GUID;
    // The context name is written into the script unquoted.
    if (!IsPlainScriptSymbol(c))
        return std::nullopt;
    const std::string q = quotedata::ScriptString(ForwardSlashes(AFile));
    return "(context '" + c + ") (context MAIN) (if (> (length (symbols '" + c + ")) 0) (save " + q + " '" + c + "))";
}

bool LoadScriptData(quotedata::IQuoteScriptLibrary& ALibrary, const std::string& AFrameConfigPath) {
    const std::string file = AFrameConfigPath + kScriptDataFile;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    const std::string answer = ALibrary.HQEvalStr(LoadScriptDataText(file));
    if (IsErrorAnswer(answer)) {
        LogLine("Script data not loaded from " + file + ": " + answer);
        return false;
    }
    return true;
}

bool SaveScriptData(quotedata::IQuoteScriptLibrary& ALibrary, const TFreePadInfo& AInfo,
                    const std::string& AFrameConfigPath) {
    const std::optional<std::string> text = SaveScriptDataText(AInfo, AFrameConfigPath + kScriptDataFile);
    if (!text)
        return false;
    const std::string answer = ALibrary.HQEvalStr(*text);
    if (IsErrorAnswer(answer)) {
        LogLine("Script data not saved to " + AFrameConfigPath + kScriptDataFile + ": " + answer);
        return false;
    }
    return true;
}

}  // namespace widgets
