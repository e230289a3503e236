#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/contracts/ZrTypes.h"

// Small functions shared by the modules of the main program: input checks,
// versions, files and processes, the XSLT transform, the readers of marked
// answers, dates, XML from a text and splitting of texts and addresses.
// (The digit pictures belong to the UI library.)
namespace core {

// Items of a split text, read as name=value pairs by their separator.
struct TZrSplitList {
    TStringList Strings;
    char NameValueSeparator = '=';
    std::string Names(std::size_t index) const;
    std::string ValueFromIndex(std::size_t index) const;
    // Value of the first item with that name (case ignored); empty when none.
    std::string Values(std::string_view name) const;
};

class TZrFunctions {
public:
    static bool CheckPhone(std::string_view phone);
    static bool CheckUserName(std::string_view name);
    // -1, 0 or 1; a part that is not a whole number throws EConvertError.
    static std::int32_t CompareVersion(std::string_view version1, std::string_view version2);
    static bool DelDirectory(const std::filesystem::path& path);
    // Path of the produced ".html" file, or empty on any failure.
    static std::string DoTransform(const std::filesystem::path& xmlFile, const std::filesystem::path& xsltFile);
    // What DoTransform writes (code page 936, CR LF), without writing it;
    // empty on any failure.
    static std::string DoTransformAnsi(const std::filesystem::path& xmlFile, const std::filesystem::path& xsltFile);
    // The transform's text as UTF-8 (no file is written); empty when a file
    // is missing or the transform fails, which AError, when given, then
    // says (it stays empty for a missing file). Stylesheets read no file or
    // network.
    static std::string DoTransformText(const std::filesystem::path& xmlFile, const std::filesystem::path& xsltFile,
                                       std::string* AError = nullptr);
    // The deciphered payload of a marked answer, as UTF-8. False with
    // "数据流验证失败" (no marker) or "数据解密失败" (anything else wrong).
    static bool ExtractDESData(std::string_view data, std::string_view key, std::string& oResult, std::string& oMsg);
    // True when the marked answer's 32-bit value is 1; `position` then stands
    // behind it.
    static bool ExtractZIPData(std::string_view data, std::string& oMsg, std::size_t* position = nullptr);
    static std::int32_t FindMSPosition(std::string_view data);
    // Our programs and libraries carry no version resource: "unknown".
    static std::string FileVersion(const std::filesystem::path& file);
    // Dates with "-" and times with ":" read by the given formats (the order
    // of y, m and d in the date format counts); throws EConvertError.
    static TDateTime GetDateTimeFromStr(std::string_view text, std::string_view dateFormat,
                                        std::string_view timeFormat);
    // Null when the text does not parse.
    static std::unique_ptr<pugi::xml_document> GetXmlDoc(std::string_view xmlText);
    static std::string IfThen2(bool value, const std::string& ifTrue, const std::string& ifFalse) {
        return value ? ifTrue : ifFalse;
    }
    static bool IsExecutableRunning(const std::filesystem::path& file);
    // Starts the command line (program and arguments, double quotes group;
    // no shell) in runDirectory. The program is an absolute path or one in
    // the installation's program folder, never looked up through PATH. 0
    // when it cannot start; with wait, the exit code; otherwise 1, and the
    // child is reaped when it ends.
    static std::uint32_t RunProcess(const std::string& commandLine, const std::filesystem::path& runDirectory,
                                    bool wait);
    static void SplitServerPort(std::string_view src, std::string& oServer, std::int32_t& oPort);
    static TZrSplitList SplitStr(std::string_view source, char splitChar, char nameSplitChar);
};

// Starts a program by its full path in its own folder (ours stays put),
// each argument passed as one argument, never through a shell; nobody waits
// for it and it is reaped when it ends. False, with the reason in AError,
// when it cannot start.
bool StartTradingProgram(const std::filesystem::path& AProgram, const std::vector<std::string>& AArguments,
                         std::string& AError);

// A new GUID in its registry form, "{8-4-4-4-12}" in upper case (random,
// version 4): transfer tags, identity tags, names of pictures, cache busters.
std::string NewGuidText();

}  // namespace core
