#include "session/ZrUserConfig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "core/des/Des.h"
#include "core/des/ObfuscationKeys.h"
#include "core/xml/XmlHelpers.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "session/WebFormat.h"

namespace session {

namespace {

const char* boolText(bool b) { return b ? "TRUE" : "FALSE"; }

bool readBool(pugi::xml_node node, const char* name, bool def) {
    if (!node.attribute(name))
        return def;
    return core::GetXMLDOMAttrBool(node, name);
}

pugi::xml_node child(pugi::xml_node parent, const char* name) {
    pugi::xml_node n = parent.child(name);
    return n ? n : parent.append_child(name);
}

void setAttr(pugi::xml_node node, const char* name, const std::string& value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(value.c_str());
}

// Writes beside the target and renames, so a crash never leaves half a file.
void saveDocument(const pugi::xml_document& doc, const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    const auto tmp = path.string() + ".tmp";
    if (!doc.save_file(tmp.c_str(), "  ", pugi::format_default, pugi::encoding_utf8))
        throw EWriteError("cannot write " + path.string());
    std::filesystem::rename(tmp, path);
}

pugi::xml_node rootOf(pugi::xml_document& doc, const char* name) {
    pugi::xml_node root = doc.document_element();
    if (!root) {
        auto decl = doc.prepend_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "utf-8";
        root = doc.append_child(name);
    }
    return root;
}

bool loadEtc(pugi::xml_document& doc, const char* name) {
    const auto path = platform::paths::findEtcFile(name);
    return path && core::loadXmlFile(doc, *path);
}

// User.Config names the proxy every request goes through and hands the
// proxy credentials to: a pushed file must not choose it.
constexpr const char* kUserConfig = "User.Config";

bool loadUserConfig(pugi::xml_document& doc) {
    const auto path = platform::paths::findTrustedEtcFile(kUserConfig);
    return path && core::loadXmlFile(doc, *path);
}

}  // namespace

std::filesystem::path UserEtcFile(const std::string& AName) { return platform::paths::userEtcDir() / AName; }

std::string ProxyPasswordKey() { return core::obfuscationKeys().proxyPasswordKey; }

void SetProxyPasswordKey(std::string AKey) {
    core::ObfuscationKeys keys = core::obfuscationKeys();
    keys.proxyPasswordKey = std::move(AKey);
    core::setObfuscationKeys(std::move(keys));
}

TZrUserConfig TZrUserConfig::Load() {
    TZrUserConfig c;
    pugi::xml_document doc;
    if (!loadUserConfig(doc))
        return c;
    pugi::xml_node root = doc.document_element();
    if (pugi::xml_node p = root.child("proxySettings")) {
        c.Proxy.Enabled = platform::text::asciiUpper(p.attribute("proxyEnable").value()) == "TRUE";
        c.Proxy.Host = p.attribute("proxyHost").value();
        c.Proxy.Port = p.attribute("proxyPort").as_int(0);
        c.Proxy.UserName = p.attribute("proxyUserName").value();
        c.Proxy.Domain = p.attribute("domainName").value();
        const std::string hex = p.attribute("proxyPassword").value();
        if (!hex.empty()) {
            try {
                c.Proxy.Password = platform::text::cp936ToUtf8(core::TDes::DecryStrHex(hex, ProxyPasswordKey()));
            } catch (const std::exception&) {
                c.Proxy.Password.clear();  // a damaged value reads as no password
            }
        }
    }
    if (pugi::xml_node last = root.child("client").child("lastLogin")) {
        c.LastLoginUser = last.attribute("name").value();
        if (c.LastLoginUser.empty())
            c.LastLoginUser = last.attribute("lastLoginUser").value();
    }
    if (pugi::xml_node u = root.child("upgradeSettings")) {
        c.Upgrade.DontAskAgain = readBool(u, "dontAskAgain", false);
        c.Upgrade.DoNotSystemUpgrade = readBool(u, "doNotSystemUpgrade", false);
        c.Upgrade.LocalUpgrade = readBool(u, "localUpgrade", false);
    }
    return c;
}

void TZrUserConfig::Save() const {
    pugi::xml_document doc;
    loadUserConfig(doc);
    pugi::xml_node root = rootOf(doc, "configuration");
    pugi::xml_node p = child(root, "proxySettings");
    setAttr(p, "proxyEnable", boolText(Proxy.Enabled));
    setAttr(p, "proxyHost", Proxy.Host);
    setAttr(p, "proxyPort", std::to_string(Proxy.Port));
    setAttr(p, "proxyUserName", Proxy.UserName);
    // The updater reads this form; it is obfuscation, not protection.
    std::string hex;
    if (!Proxy.Password.empty()) {
        try {
            hex = platform::text::asciiLower(
                core::TDes::EncryStrHex(platform::text::utf8ToCp936(Proxy.Password), ProxyPasswordKey()));
        } catch (const std::exception&) {
            hex.clear();  // a password ending in a zero byte cannot be written
        }
    }
    setAttr(p, "proxyPassword", hex);
    setAttr(p, "domainName", Proxy.Domain);
    pugi::xml_node last = child(child(root, "client"), "lastLogin");
    setAttr(last, "name", LastLoginUser);
    setAttr(last, "lastLoginUser", LastLoginUser);
    pugi::xml_node u = child(root, "upgradeSettings");
    setAttr(u, "dontAskAgain", boolText(Upgrade.DontAskAgain));
    setAttr(u, "doNotSystemUpgrade", boolText(Upgrade.DoNotSystemUpgrade));
    setAttr(u, "localUpgrade", boolText(Upgrade.LocalUpgrade));
    saveDocument(doc, UserEtcFile(kUserConfig));
}

std::vector<std::pair<std::string, std::string>> LoadGeneralConfig() {
    std::vector<std::pair<std::string, std::string>> items;
    pugi::xml_document doc;
    if (!loadEtc(doc, "general.config"))
        return items;
    for (pugi::xml_node oem : doc.document_element().child("OemInfo").children("oem"))
        items.emplace_back(oem.attribute("name").value(), oem.attribute("value").value());
    return items;
}

void SaveGeneralConfig(const std::vector<std::pair<std::string, std::string>>& AOemItems) {
    pugi::xml_document doc;
    loadEtc(doc, "general.config");
    pugi::xml_node root = rootOf(doc, "configuration");
    pugi::xml_node info = child(root, "OemInfo");
    for (const auto& [name, value] : AOemItems) {
        pugi::xml_node found;
        for (pugi::xml_node oem : info.children("oem"))
            if (platform::text::asciiEqualNoCase(oem.attribute("name").value(), name)) {
                found = oem;
                break;
            }
        if (!found) {
            found = info.append_child("oem");
            setAttr(found, "name", name);
        }
        setAttr(found, "value", value);
    }
    saveDocument(doc, UserEtcFile("general.config"));
}

std::string GeneralConfigAppTitle() {
    for (const auto& [name, value] : LoadGeneralConfig())
        if (platform::text::asciiUpper(name) == "APPTITLE")
            return value;
    return {};
}

namespace {
std::filesystem::path autoLoginPath() { return platform::paths::userDir() / "AutoLogin"; }
}  // namespace

std::optional<TZrAutoLogin> TZrAutoLogin::Load() {
    std::ifstream in(autoLoginPath(), std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        const TNameValueText v = TNameValueText::Parse(text);
        TZrAutoLogin a{v.Value("username"), v.Value("token")};
        if (a.UserName.empty() || a.Token.empty())
            return std::nullopt;
        return a;
    } catch (const EReadError&) {
        return std::nullopt;
    }
}

void TZrAutoLogin::Save() const {
    TNameValueText v;
    v.Add("username", UserName);
    v.Add("token", Token);
    const auto path = autoLoginPath();
    std::filesystem::create_directories(path.parent_path());
    const auto tmp = path.string() + ".tmp";
    // Private to the user from its first byte.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw EWriteError("cannot write the automatic login");
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    const std::string text = v.Text();
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!ok)
        throw EWriteError("cannot write the automatic login");
    std::filesystem::rename(tmp, path);
}

void TZrAutoLogin::Clear() {
    std::error_code ec;
    std::filesystem::remove(autoLoginPath(), ec);
}

}  // namespace session
