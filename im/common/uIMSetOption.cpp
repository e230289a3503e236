#include "im/common/uIMSetOption.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <system_error>

#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uZrIMLog.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace im {
namespace {

// Far above any option file; a larger file is not an option file.
constexpr std::size_t kMaxOptionFileBytes = 1 << 20;

// An option file holds key=value lines whose integers may be hexadecimal
// ("$10"), as an ini file's may.
std::optional<int> toInt(std::string_view s) { return platform::text::parseIntOrHex32(s); }

}  // namespace

std::vector<std::pair<std::string, std::string>> ReadIMOptionLines(std::string_view ABytes) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const std::string& line : platform::text::splitLines(platform::text::cp936ToUtf8(ABytes))) {
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos && eq > 0)
            lines.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    return lines;
}

TIMSetOption& TIMSetOption::CreateIMSetOption() {
    return *TIMSingleton<TIMSetOption>::Slot().GetOrMake([] {
        WriteIMLog("g_IMSetOption = nil");
        // The receive folder is made only when the option falls back to it.
        return std::make_unique<TIMSetOption>(IMUserDir() / "IMOption.dat", IMUserDir() / "ReceiveFile");
    });
}

void TIMSetOption::FreeIMSetOption() { TIMSingleton<TIMSetOption>::Slot().Free(); }

TIMSetOption::TIMSetOption(fs::path AFile, fs::path AReceiveFolder) : FFile(std::move(AFile)) {
    const std::string receive = AReceiveFolder.string();
    const std::pair<const char*, std::string> defaults[] = {
        {"AutoRun", "0"},
        {"ExitConfirm", "-1"},
        {"MinTray", "0"},
        {"CurStatus", "0"},
        {"LogOnHint", "-1"},
        {"NoPic", "-1"},
        {"BroadCastType", "1"},
        {"RecvFilePath", receive},
        {"RecvFileType", "0"},
        {"LASTSTATUS", "1"},
        {"AUTOAWAYTIME", "5"},
        {"AUTOAWAY", "-1"},
        {"AutoResponse", "-1"},
        {"AutoResponseString", "你好，我暂时不在，请留言"},
        {"FontName", "-1"},
        {"FontSize", "2"},
        {"FontBold", "0"},
        {"FontItalic", "0"},
        {"FontUnderLine", "0"},
        {"FontForeColor", "0"},
        {"FontBackColor", "16777215"},
        {"SortMode", "0"},
        {"AutoMsg", "0"},
        {"MsgKey", "1"},
        {"ScreenCutKey", "1"},
    };
    for (const auto& [name, value] : defaults)
        RegisteDefaultOption(name, value);

    std::error_code ec;
    if (fs::exists(FFile, ec)) {
        if (std::optional<std::string> bytes = platform::file::readFile(FFile, kMaxOptionFileBytes)) {
            FOptions = ReadIMOptionLines(*bytes);
        } else {
            WriteIMLog("ReadFromFile: cannot read " + FFile.string());
        }
    }

    const std::string folder = GetStrOption("RecvFilePath");
    if (folder.empty() || !fs::is_directory(folder, ec)) {
        fs::create_directories(AReceiveFolder, ec);
        SetStrOption("RecvFilePath", receive);
    }
    FAutoAway = GetBooleanOption("AUTOAWAY");
    FAutoAwayTime = std::abs(GetIntOption("AUTOAWAYTIME"));
}

TIMSetOption::~TIMSetOption() { SaveToFile(); }

TIMSetOption::TLines::iterator TIMSetOption::Find(TLines& ALines, std::string_view AName) {
    for (auto it = ALines.begin(); it != ALines.end(); ++it)
        if (platform::text::asciiEqualNoCase(it->first, AName))
            return it;
    return ALines.end();
}

bool TIMSetOption::UserValue(std::string_view AName, std::string& AValue) {
    auto it = Find(FOptions, AName);
    if (it == FOptions.end())
        return false;
    AValue = it->second;
    return true;
}

std::string TIMSetOption::DefaultValue(std::string_view AName) {
    auto it = Find(FDefaluts, AName);
    return it == FDefaluts.end() ? std::string() : it->second;
}

std::string TIMSetOption::GetStrOption(std::string_view AIMOptionName) {
    std::lock_guard lock(FLock);
    std::string v;
    return UserValue(AIMOptionName, v) ? v : DefaultValue(AIMOptionName);
}

int TIMSetOption::GetIntOption(std::string_view AIMOptionName) {
    std::lock_guard lock(FLock);
    const int fallback = toInt(DefaultValue(AIMOptionName)).value_or(0);
    std::string v;
    if (!UserValue(AIMOptionName, v))
        return fallback;
    return toInt(v).value_or(fallback);
}

bool TIMSetOption::GetBooleanOption(std::string_view AIMOptionName) {
    std::lock_guard lock(FLock);
    const bool fallback = platform::text::parseBoolText(DefaultValue(AIMOptionName)).value_or(false);
    std::string v;
    if (!UserValue(AIMOptionName, v))
        return fallback;
    return platform::text::parseBoolText(v).value_or(fallback);
}

void TIMSetOption::SetValue(std::string_view AName, std::string AValue) {
    auto it = Find(FOptions, AName);
    if (it == FOptions.end())
        FOptions.emplace_back(std::string(AName), std::move(AValue));
    else
        it->second = std::move(AValue);
}

void TIMSetOption::SetBooleanOption(std::string_view AIMOptionName, bool ABoolean) {
    if (AIMOptionName.empty())
        return;
    std::lock_guard lock(FLock);
    SetValue(AIMOptionName, ABoolean ? "-1" : "0");
    if (AIMOptionName == "AUTOAWAY")
        FAutoAway = ABoolean;
}

void TIMSetOption::SetIntOption(std::string_view AIMOptionName, int AInt) {
    if (AIMOptionName.empty())
        return;
    std::lock_guard lock(FLock);
    SetValue(AIMOptionName, std::to_string(AInt));
    if (AIMOptionName == "AUTOAWAYTIME")
        FAutoAwayTime = std::abs(AInt);
}

void TIMSetOption::SetStrOption(std::string_view AIMOptionName, std::string_view AString) {
    if (AIMOptionName.empty())
        return;
    std::lock_guard lock(FLock);
    auto it = Find(FOptions, AIMOptionName);
    if (AString.empty() && it != FOptions.end())
        FOptions.erase(it);
    else
        SetValue(AIMOptionName, std::string(AString));
}

void TIMSetOption::RegisteDefaultOption(std::string_view AIMOptionName, std::string_view AString) {
    std::lock_guard lock(FLock);
    FDefaluts.emplace_back(std::string(AIMOptionName), std::string(AString));
}

bool TIMSetOption::SaveToFile() {
    std::string text;
    {
        std::lock_guard lock(FLock);
        for (const auto& [name, value] : FOptions)
            text += name + "=" + value + "\r\n";
    }
    try {
        std::error_code ec;
        fs::create_directories(FFile.parent_path(), ec);
        platform::file::writeFileAtomic(FFile, {platform::text::utf8ToCp936(text)});
        return true;
    } catch (const std::system_error& e) {
        WriteIMLog(std::string("SaveToFile: ") + e.what());
        return false;
    }
}

bool TIMSetOption::AutoAway() {
    std::lock_guard lock(FLock);
    return FAutoAway;
}

int TIMSetOption::AutoAwayTime() {
    std::lock_guard lock(FLock);
    return FAutoAwayTime;
}

}  // namespace im
