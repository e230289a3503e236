#include "quotedata/uZrHQUtils.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/contracts/IContext.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/log/AppLogs.h"
#include "core/log/uZrlog.h"
#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace quotedata {
namespace {

bool IsBlank(std::string_view s) { return platform::text::trim(s, " ").empty(); }

bool RunFileOperation(const std::string& AFrom, const std::string& ATo, TShellFileOp AOperation) {
    if (platform::text::utf16Length(AFrom) > 254 || platform::text::utf16Length(ATo) > 254 || AFrom.empty())
        return false;
    const fs::path from(AFrom), to(ATo);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(from, ec)))
        return false;
    if ((AOperation == FO_MOVE || AOperation == FO_COPY) && to.has_parent_path())
        fs::create_directories(to.parent_path(), ec);
    ec.clear();
    switch (AOperation) {
        case FO_MOVE:
            fs::rename(from, to, ec);
            if (ec == std::errc::cross_device_link) {
                ec.clear();
                fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
                if (!ec)
                    fs::remove_all(from, ec);
            }
            return !ec;
        case FO_COPY:
            fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
            return !ec;
        case FO_DELETE:
            fs::remove_all(from, ec);
            return !ec;
        case FO_RENAME:
            if (ATo.empty())
                return false;
            fs::rename(from, to, ec);
            return !ec;
    }
    return false;
}

}  // namespace

void SplitToList(std::string_view AText, char ASeparator, std::vector<std::string>& AList) {
    if (IsBlank(AText))
        return;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = AText.find(ASeparator, start);
        AList.emplace_back(AText.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos)
            return;
        start = p + 1;
    }
}

std::vector<std::string> SplitString(std::string_view AText, char ASeparator) {
    std::vector<std::string> out;
    SplitToList(AText, ASeparator, out);
    return out;
}

std::string AppendCommaItem(std::string_view AList, std::string_view AItem) {
    if (AItem.empty())
        return std::string(AList);
    if (AList.empty())
        return std::string(AItem);
    return std::string(AList) + "," + std::string(AItem);
}

std::string RemoveCommaItem(std::string_view AList, std::string_view AItem) {
    std::string out;
    for (const std::string& piece : SplitString(AList, ',')) {
        std::string_view p = piece;
        while (!p.empty() && p.front() == ' ')
            p.remove_prefix(1);
        if (p.empty() || p == AItem)
            continue;
        out = AppendCommaItem(out, p);
    }
    return out;
}

bool HasSubText(std::string_view AText, std::string_view ASub) { return AText.find(ASub) != std::string_view::npos; }

std::string StripCodeSuffix(std::string_view ACode) { return std::string(ACode.substr(0, ACode.find('.'))); }

std::string ExtractVariableName(std::string_view AText) {
    if (AText.size() > 3 && AText.substr(0, 2) == "{$" && AText.back() == '}')
        return std::string(AText.substr(2, AText.size() - 3));
    return std::string(AText);
}

std::string ToForwardSlashes(std::string_view APath) {
    std::string out(APath);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::u16string Utf8ToStr(std::string_view AUtf8) { return platform::text::utf8ToUtf16(AUtf8); }

std::int32_t StrToInt(std::string_view AText) {
    if (auto v = platform::text::parseInt32(AText))
        return *v;
    throw EConvertError("'" + std::string(AText) + "' is not a valid integer value");
}

double StrToFloat(std::string_view AText) {
    if (const std::optional<double> v = platform::text::parseDecimal(AText))
        return *v;
    throw EConvertError("'" + std::string(AText) + "' is not a valid floating point value");
}

TXmlLoad LoadQuoteXml(const fs::path& AFile, pugi::xml_document& ADoc, std::string_view AWhat) {
    std::error_code ec;
    if (!fs::exists(AFile, ec))
        return TXmlLoad::Missing;
    std::string error;
    if (core::loadXmlFile(ADoc, AFile, &error))
        return TXmlLoad::Loaded;
    LogQuoteError(std::string(AWhat) + " not read: " + error);
    return TXmlLoad::Broken;
}

std::string GetNodeAttribute(pugi::xml_node ANode, std::string_view AName) {
    for (pugi::xml_attribute a : ANode.attributes())
        if (platform::text::asciiEqualNoCase(a.name(), AName))
            return a.value();
    return {};
}

TDateTime GetCurrentDateTime(IZrContext* AContext) {
    if (AContext)
        return AContext->GetServerDateTime();
    return TSystemQuoteClock().Now();
}

TDateTime TSystemQuoteClock::Now() {
    if (FContext)
        return FContext->GetServerDateTime();
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    return hqcalc::EncodeDateTimeParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                       local.tm_min, local.tm_sec) +
           (ts.tv_nsec / 1000000) / 86400000.0;
}

std::int32_t TSystemQuoteClock::StandardOffsetHours() {
    tzset();
    // timezone: seconds west of UTC of the zone's standard time; halves go to
    // the even hour.
    return static_cast<std::int32_t>(std::nearbyint(-static_cast<double>(timezone) / 3600.0));
}

std::string ScriptFloat(double x) { return core::format::FloatToStr(x); }

std::string ScriptInteger(std::int64_t n) { return std::to_string(n); }

std::string ScriptString(std::string_view AText) {
    std::string out = "\"";
    for (char c : AText) {
        switch (c) {
            case '\t':
                out += "\\x09";
                break;
            case '\n':
                out += "\\x0A";
                break;
            case '\r':
                out += "\\x0D";
                break;
            case '\\':
                out += "\\x5C";
                break;
            case '"':
                out += "\\x22";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

std::string ScriptSymbol(std::string_view AText) { return "'" + std::string(AText); }

std::string ScriptList(const std::vector<std::string>& AItems) {
    std::string out = "(";
    for (std::size_t i = 0; i < AItems.size(); ++i)
        out += (i ? " " : "") + AItems[i];
    return out + ")";
}

std::string ScriptCall(std::string_view AName, const std::vector<std::string>& AArgs, std::string_view APrefix,
                       std::string_view ASuffix) {
    std::string out = std::string(APrefix) + " (" + std::string(AName) + " ";
    for (std::size_t i = 0; i < AArgs.size(); ++i)
        out += (i ? " " : "") + AArgs[i];
    return out + ") " + std::string(ASuffix);
}

std::string EvalQuoteScriptText(IQuoteScriptLibrary& ALibrary, std::string_view AScript) {
    std::string script(AScript);
    for (char& c : script) {
        if (c != '\t' && c != '\r' && c != '\n')
            break;
        c = ' ';
    }
    return ALibrary.HQEvalStr(script);
}

std::string EvalScriptCall(IQuoteScriptLibrary& ALibrary, std::string_view AName, const std::vector<std::string>& AArgs,
                           std::string_view APrefix, std::string_view ASuffix) {
    return EvalQuoteScriptText(ALibrary, ScriptCall(AName, AArgs, APrefix, ASuffix));
}

std::string EvalQuoteScriptFile(IQuoteScriptLibrary& ALibrary, std::string_view AName) {
    const char* script = ALibrary.DeSpt(std::string(AName) + ".hqs");
    if (!script)
        return {};
    std::string answer;
    try {
        answer = ALibrary.HQEvalStr(script);
    } catch (...) {
        ALibrary.FreeSpt(script);
        throw;
    }
    ALibrary.FreeSpt(script);
    return answer;
}

bool IsLegalFileName(std::string_view AName) {
    if (AName.find_first_of("\\/:*?\"<>|_") != std::string_view::npos)
        return false;
    const std::string upper = platform::text::asciiUpper(AName);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL")
        return false;
    if (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
        upper[3] <= '9')
        return false;
    return true;
}

bool ShellFileOperation(const std::string& AFrom, const std::string& ATo, TShellFileOp AOperation, bool ARetry,
                        IQuoteMessageBox* ABox) {
    if (RunFileOperation(AFrom, ATo, AOperation))
        return true;
    if (!ARetry)
        return false;
    for (;;) {
        if (!ABox || ABox->ShowMessageBox("文件\"" + AFrom + "\"操作失败！", "内部错误", TMsgIcon::Warning,
                                          TMsgButtons::RetryCancel) != TMsgResult::Retry)
            return false;
        if (RunFileOperation(AFrom, ATo, AOperation) || RunFileOperation(AFrom, ATo, AOperation))
            return true;
    }
}

ZrPtr<ILogger> GetLogByName(const std::string& AName) { return TZrLogMgr::GetInstance()->GetLogInterface(AName); }

void DebugOutput(const std::string& AText) {
    if (ZrPtr<ILogger> log = GetLogByName("Debug"))
        log->AppLine("%s", {AText});
}

void LogQuoteError(const std::string& AText) {
    try {
        AppLog::AppLine(AText);
    } catch (...) {  // a log that cannot be written loses the line, nothing else
    }
}

}  // namespace quotedata
