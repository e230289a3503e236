#include "upgrader/UpgradeConfig.h"

#include <pugixml.hpp>

#include <array>
#include <memory>

#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"
#include "updater/UpdaterSettings.h"
#include "updater/UpgradeIni.h"
#include "updater/UserConfig.h"
#include "upgrader/UpgradeHelpers.h"
#include "upgrader/UpgradeLog.h"

namespace fs = std::filesystem;

namespace upgrader {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kMessages{{
    {"UpdateFileSize", "系统有新版需要升级，需下载%s的文件，您是否立即升级？"},
    {"DownLoadError1", "未能下载"},
    {"DownLoadError2", "文件不一致"},
    {"DownLoadError3", "文件HASH值不一致"},
    {"DownLoadError4", "设定文件时间失败"},
    {"DownLoadError5", "解压缩的目标文件删除失败"},
    {"DownLoadError6", "文件解压缩失败"},
    {"DownLoadError7", "解压后设定文件时间失败"},
    {"DownLoadFileError", "下载文件%s失败：%s"},
    {"CopyFileError1", "%s未能更新，请您删除文件后重新运行更新程序，否则您的系统可能会运行不正常！%s"},
    {"CopyFileError2", "复制文件错误：%s"},
    {"LocalServerError", "您本地的服务器%s无法正常使用，请与我们的服务人员联系，系统将自动从外部服务器更新，请确认！"},
    {"PermissionError", "无法运行Tarsk，请确认在安装目录下有运行程序的权限或足够的硬盘空间。"},
    {"RestartMainApp", "为了升级文件，即将重新启动主程序！"},
    {"CloseMainApp", "请您手工关闭您的主程序！"},
    {"CloseExcel", "为了升级文件，请您关闭EXCEL！"},
    {"UpdateQuitWarning", "系统升级尚未完成，您确定要取消本次升级吗？"},
}};

std::string keyOf(std::string_view section, std::string_view key) {
    return platform::text::asciiUpper(section) + "\n" + platform::text::asciiUpper(key);
}

const char* boolText(bool b) { return b ? "True" : "False"; }

std::mutex& infoLock() {
    static std::mutex m;
    return m;
}
std::unique_ptr<TZrZelmInfo>& infoSlot() {
    static std::unique_ptr<TZrZelmInfo> info;
    return info;
}

}  // namespace

TZrUpdateIniItem TZrUpdateIniHelper::ReadUpdateIni(const fs::path& path) {
    platform::IniFile ini(path.empty() ? updater::UpgradeIniPath() : path);
    try {
        ini.load();
    } catch (const std::exception&) {
        // An unreadable file reads as a missing one.
    }
    auto text = [&ini](const char* section, const char* key) {
        return updater::CutUtf16Units(ini.readString(section, key), updater::kProfileStringUnits);
    };
    auto flag = [&ini](const char* section, const char* key) {
        return updater::ProfileInt(ini.readString(section, key), 0) != 0;
    };
    TZrUpdateIniItem r;
    r.RemoteUpgradeServer = text("Servers", "RemoteUpgradeServer");
    r.LoginServer = text("Servers", "LoginServer");
    r.LocalUpgradeServer = text("Servers", "LocalUpgradeServer");
    r.IsForceUpgrade = flag("UpgradeInfo", "IsForceUpgrade");
    r.UserID = text("UpgradeInfo", "UserID");
    r.MainAppName_IsSame = flag("AppInfo", "MainAppName_IsSame");
    r.MainAppName = text("AppInfo", "MainAppName");
    r.MainAppName_EX = text("AppInfo", "MainAppName_EX");
    r.MainAppName_RUN = text("AppInfo", "MainAppName_RUN");
    r.MainApp_RUNParams = text("AppInfo", "MainApp_RUNParams");
    r.MainApp_ClassName = text("AppInfo", "MainApp_ClassName");
    r.RunImageName = text("AppInfo", "RunImageName");
    r.AgentName = text("AgentInfo", "AgentName");
    r.AgentMP = text("AgentInfo", "AgentMP");
    r.AgentEMail = text("AgentInfo", "AgentEMail");
    if (r.MainAppName_IsSame) {
        std::string name = !r.MainAppName.empty()      ? r.MainAppName
                           : !r.MainAppName_EX.empty() ? r.MainAppName_EX
                                                       : r.MainAppName_RUN;
        r.MainAppName = r.MainAppName_EX = r.MainAppName_RUN = name;
    }
    return r;
}

TZrZelmInfo::TZrZelmInfo(const std::optional<fs::path>& file) {
    if (!file)
        return;
    platform::IniFile ini(*file);
    try {
        ini.load();
    } catch (const std::exception&) {
        return;
    }
    for (const std::string& section : ini.sections())
        for (const std::string& key : ini.keys(section))
            values_.emplace(keyOf(section, key), ini.readString(section, key));
}

std::string TZrZelmInfo::Read(std::string_view section, std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(keyOf(section, key));
    return it == values_.end() || it->second.empty() ? std::string(fallback) : it->second;
}

std::string TZrZelmInfo::Message(std::string_view key) const { return Read("Messages", key, FallbackMessage(key)); }

bool TZrZelmInfo::ShowUser() const {
    const auto it = values_.find(keyOf("ZelmInfo", "blnShowUser"));
    if (it == values_.end() || it->second.empty())
        return true;
    return ParseBool(it->second);
}

const TZrZelmInfo& TZrZelmInfoHelper::GetInfoFile() {
    std::lock_guard guard(infoLock());
    auto& slot = infoSlot();
    if (!slot)
        slot = std::make_unique<TZrZelmInfo>(platform::paths::findEtcFile("zelminfo.ini"));
    return *slot;
}

void TZrZelmInfoHelper::Reset() {
    std::lock_guard guard(infoLock());
    infoSlot().reset();
}

std::string_view FallbackMessage(std::string_view key) {
    for (const auto& [k, text] : kMessages)
        if (k == key)
            return text;
    return {};
}

std::string FillMessage(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
            if (next != values.end())
                out += *next++;
            ++i;
        } else if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void TZrProxySetting::ReadFromXml(const pugi::xml_node& node) {
    applyToIE = ParseBool(node.attribute("applyToIE").value());
    proxyEnable = ParseBool(node.attribute("proxyEnable").value());
    proxyType = ParseIntOr(node.attribute("proxyType").value(), 0);
    proxyHost = node.attribute("proxyHost").value();
    domainName = node.attribute("domainName").value();
    proxyPort = ParseIntOr(node.attribute("proxyPort").value(), 0);
    proxyUserName = node.attribute("proxyUserName").value();
    const std::string encrypt = node.attribute("proxyPasswordEncrypt").value();
    const std::string hex = node.attribute("proxyPassword").value();
    // One reader for both update programs: the group form first, else the
    // session library's DES-hex form; kept here in the group form.
    if (!encrypt.empty())
        proxyPasswordEncrypt = encrypt;
    else
        proxyPasswordEncrypt = updater::EncodePasswordGroups(updater::ReadProxyPassword({}, hex).value_or(""));
}

std::string TZrProxySetting::GetUserName() const {
    if (!platform::text::trim(domainName).empty())
        return domainName + "\\" + proxyUserName;
    return proxyUserName;
}

std::string TZrProxySetting::GetPassword() const {
    if (platform::text::trim(proxyPasswordEncrypt).empty())
        return {};
    return updater::DecodePasswordGroups(proxyPasswordEncrypt).value_or("");
}

std::string TZrProxySetting::GetProxyAddress() const { return proxyHost + ":" + std::to_string(proxyPort); }

std::string TZrProxySetting::ToXml() const {
    std::string x = "<proxySettings \r\n";
    x += std::string("proxyEnable=\"") + boolText(proxyEnable) + "\"\r\n";
    x += std::string("applyToIE=\"") + boolText(applyToIE) + "\"\r\n";
    x += "proxyType=\"" + std::to_string(proxyType) + "\"\r\n";
    x += "proxyHost=\"" + proxyHost + "\"\r\n";
    x += "proxyPort=\"" + std::to_string(proxyPort) + "\"\r\n";
    x += "domainName=\"" + domainName + "\"\r\n";
    x += "proxyUserName=\"" + proxyUserName + "\"\r\n";
    // Even scrambled, the password is one step from clear: never logged.
    x += "proxyPasswordEncrypt=\"***\"\r\n";
    x += "/>\r\n";
    return x;
}

void TZrUpgradeSetting::ReadFromXml(const pugi::xml_node& node) {
    dontAskAgain = ParseBool(node.attribute("dontAskAgain").value());
    doNotSystemUpgrade = ParseBool(node.attribute("doNotSystemUpgrade").value());
    localUpgrade = ParseBool(node.attribute("localUpgrade").value());
}

void TZrConfigManager::Load(const std::optional<fs::path>& file) {
    const auto path = file ? file : platform::paths::findTrustedEtcFile("User.Config");
    std::error_code ec;
    if (!path || !fs::is_regular_file(*path, ec))
        return;
    pugi::xml_document doc;
    if (!platform::xml::loadXmlFile(doc, *path, nullptr, pugi::parse_default)) {
        TLogHelper::WriteLog(path->string() + "格式错误，请重新更新文件！");
        return;
    }
    if (const auto proxy = doc.select_node("configuration/proxySettings"))
        ProxySetting.ReadFromXml(proxy.node());
    if (const auto upgrade = doc.select_node("configuration/upgradeSettings"))
        UpgradeSetting.ReadFromXml(upgrade.node());
}

UpgraderSettings ReadUpgraderSettings(const fs::path& etcDir) {
    UpgraderSettings s;
    s.keyFile = etcDir / "UpdateKey.pem";
    const auto found = platform::paths::findNoCase(etcDir / "ZelmUpgrade.ini");
    if (!found)
        return s;
    platform::IniFile ini(*found);
    try {
        ini.load();
    } catch (const std::exception&) {
        return s;
    }
    updater::ReadTrustPaths(ini, etcDir, s.caFile, s.keyFile);
    if (const std::string module = ini.readString("Probe", "ModuleName"); !module.empty())
        s.moduleName = module;
    auto ms = [&ini](const char* section, const char* key, std::chrono::milliseconds& field) {
        const std::int64_t v = ini.readInt(section, key, field.count());
        if (v >= 0)
            field = std::chrono::milliseconds(v);
    };
    ms("Probe", "Limit", s.probeLimit);
    ms("Intervals", "ConnectTimeout", s.connectTimeout);
    ms("Intervals", "IdleTimeout", s.idleTimeout);
    ms("Intervals", "CopyRetryWait", s.copyRetryWait);
    ms("Intervals", "CloseWait", s.closeWait);
    ms("Intervals", "ClosePoll", s.closePoll);
    auto bytes = [&ini](const char* key, std::int64_t& field) {
        const std::int64_t v = ini.readInt("Limits", key, field);
        if (v > 0)
            field = v;
    };
    bytes("MaxListBytes", s.maxListBytes);
    bytes("MaxFileBytes", s.maxFileBytes);
    return s;
}

}  // namespace upgrader
