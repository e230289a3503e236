#include "updater/UserConfig.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/des/Des.h"
#include "core/des/ObfuscationKeys.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "updater/LevelLog.h"
#include "updater/UpgradeIni.h"
#include "updater/XmlDocument.h"

namespace updater {
namespace {

// Passwords never reach a log, in either of their forms.
constexpr const char* kMasked = "***";

bool loadDocument(const std::optional<std::filesystem::path>& path, CXmlDocument& doc) {
    if (!path)
        return false;
    std::string text, report;
    std::uint32_t flags = 0;
    return CXmlDocument::LoadFile(*path, text, report, flags) && doc.SetText(text);
}

std::string cut(std::string_view text, std::size_t bytes) { return platform::text::truncateCp936(text, bytes); }

}  // namespace

std::optional<std::string> DecodePasswordGroups(std::string_view text) {
    constexpr std::size_t kMaxText = 640;  // 128 groups fill the 256-byte buffer
    if (text.size() > kMaxText)
        return std::nullopt;
    const std::uint16_t offset = core::obfuscationKeys().passwordGroupOffset;
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); at += 5) {
        const std::uint32_t unit = static_cast<std::uint32_t>(ProfileInt(text.substr(at, 5), 0)) + offset;
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>((unit >> 8) & 0xFF);
    }
    if (bytes.empty())
        return std::nullopt;
    const int n = static_cast<signed char>(bytes[0]);
    if (n < 0 || static_cast<std::size_t>(n) > bytes.size() - 1)
        return std::nullopt;
    return platform::text::cp936ToUtf8(platform::text::untilNul(std::string_view(bytes).substr(1, n)));
}

std::optional<std::string> DecryptHexPassword(std::string_view hex, std::string_view key) {
    if (hex.empty() || hex.size() % 16 != 0)
        return std::nullopt;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    try {
        const std::string plain = core::TDes::DecryStrHex(hex, key);
        return platform::text::cp936ToUtf8(platform::text::untilNul(plain));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> ReadProxyPassword(std::string_view encrypt, std::string_view hex) {
    if (!encrypt.empty())
        return DecodePasswordGroups(encrypt);
    if (!hex.empty())
        return DecryptHexPassword(hex, core::obfuscationKeys().proxyPasswordKey);
    return std::string();
}

std::string EncodePasswordGroups(std::string_view password) {
    std::string text = platform::text::utf8ToCp936(platform::text::trim(password));
    if (text.empty())
        return {};
    if (text.size() > 255)
        text = platform::text::truncateCp936(text, 255);
    const std::size_t n = text.size();
    std::string bytes(1, static_cast<char>(n));
    bytes += text;
    std::size_t covered = n % 2 ? n + 1 : n + 2;
    covered = std::max<std::size_t>(covered, 10);
    // The bytes after the password mean nothing; repeating it fills them.
    for (std::size_t i = 0; bytes.size() < covered; ++i)
        bytes += text[i % n];
    bytes.resize(covered);
    const std::uint16_t offset = core::obfuscationKeys().passwordGroupOffset;
    std::string out;
    char group[8];
    for (std::size_t at = 0; at < covered; at += 2) {
        const std::uint32_t word = static_cast<unsigned char>(bytes[at]) |
                                   (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8);
        std::snprintf(group, sizeof group, "%05u", (word + 65536u - offset) % 65536u);
        out += group;
    }
    return out;
}

int ReadUserConfig(UpdateContext& c, LevelLog& log) {
    const auto found = platform::paths::findTrustedEtcFile("User.Config");
    const std::string shown = found ? found->string() : (platform::paths::userEtcDir() / "User.Config").string();
    log.LogMessage(LOG_INFO, kRunLogTag, "The user config path is %s", shown.c_str());
    CXmlDocument doc;
    if (!loadDocument(found, doc)) {
        log.LogMessage(LOG_ERROR, kRunLogTag, "Load file failed!");
        return -1;
    }
    int result = 1;
    doc.ResetPos();
    if (!doc.FindChildElement("proxySettings")) {
        c.proxyEnabled = false;
        result = -1;
        log.LogMessage(LOG_ERROR, kRunLogTag, "Can't find the proxySettings label!");
    } else {
        log.LogMessage(LOG_TRACE, kRunLogTag, "Find the proxySettings label");
        const std::uint32_t p = doc.ChildPos();
        const std::string enable = doc.GetAttribute(p, "proxyEnable");
        log.LogMessage(LOG_TRACE, kRunLogTag, "The proxyEnable attribute is %s", enable.c_str());
        const std::string upper = platform::text::asciiUpper(enable);
        if (upper == "FALSE") {
            c.proxyEnabled = false;
        } else if (upper == "TRUE") {
            c.proxyEnabled = true;
            ProxySettings& x = c.proxy;
            x.proxyType = ProfileInt(doc.GetAttribute(p, "proxyType"), 0);
            log.LogMessage(LOG_TRACE, kRunLogTag, "The proxyType attribute is %d", x.proxyType);
            x.proxyHost = cut(doc.GetAttribute(p, "proxyHost"), ProxySettings::kHostBytes);
            log.LogMessage(LOG_TRACE, kRunLogTag, "The proxyHost attribute is %s", x.proxyHost.c_str());
            x.proxyPort = ProfileInt(doc.GetAttribute(p, "proxyPort"), 0);
            log.LogMessage(LOG_TRACE, kRunLogTag, "The proxyPort attribute is %d", x.proxyPort);
            x.proxyUserName = cut(doc.GetAttribute(p, "proxyUserName"), ProxySettings::kTextBytes);
            log.LogMessage(LOG_TRACE, kRunLogTag, "The proxyUserName attribute is %s", x.proxyUserName.c_str());
            const std::string groups = doc.GetAttribute(p, "proxyPasswordEncrypt");
            const std::string hex = doc.GetAttribute(p, "proxyPassword");
            const auto password = ReadProxyPassword(groups, hex);
            if (!groups.empty() || !hex.empty()) {
                if (password)
                    x.proxyPassword = cut(*password, ProxySettings::kTextBytes);
                else if (!groups.empty())
                    log.LogMessage(LOG_ERROR, kRunLogTag, "Can't decode the proxyPasswordEncrypt attribute");
                else
                    log.LogMessage(LOG_ERROR, kRunLogTag, "DecryStrHex proxy Password(%s) error", kMasked);
            } else {
                log.LogMessage(LOG_ERROR, kRunLogTag,
                               "Can't find the proxyPasswordEncrypt and proxyPassword attribute");
            }
            log.LogMessage(LOG_TRACE, kRunLogTag, "The proxyPasswordEncrypt attribute is %s", kMasked);
            x.proxyDomain = cut(doc.GetAttribute(p, "domainName"), ProxySettings::kTextBytes);
            log.LogMessage(LOG_TRACE, kRunLogTag, "The domainName attribute is %s", x.proxyDomain.c_str());
        } else {
            c.proxyEnabled = false;
            result = -1;
            log.LogMessage(LOG_ERROR, kRunLogTag,
                           "Can't understand the content(%s) of the proxyEnable attribute int the proxySettings "
                           "label of the file!",
                           upper.c_str());
        }
    }

    doc.ResetPos();
    if (!doc.FindChildElement("client")) {
        result = -1;
        log.LogMessage(LOG_ERROR, kRunLogTag, "Can't find the client label!");
    } else {
        doc.EnterElement();
        if (!doc.FindChildElement("lastLogin")) {
            result = -1;
            log.LogMessage(LOG_ERROR, kRunLogTag, "Can't find the lastLogin label!");
        } else {
            std::string name = doc.GetAttribute(doc.ChildPos(), "name");
            if (name.empty())
                name = doc.GetAttribute(doc.ChildPos(), "lastLoginUser");
            if (name.empty())
                log.LogMessage(LOG_ERROR, kRunLogTag,
                               "Can't find the name or lastLoginUser attribute int the lastLogin label !");
            else
                c.lastLoginUser = name;
        }
        doc.LeaveElement();
    }
    return result;
}

int ReadGeneralConfig(UpdateContext& target, LevelLog& log) {
    const auto found = platform::paths::findEtcFile("general.config");
    const std::string shown = found ? found->string() : (platform::paths::etcDir() / "general.config").string();
    log.LogMessage(LOG_INFO, kRunLogTag, "The general.config path is %s", shown.c_str());
    CXmlDocument doc;
    if (!loadDocument(found, doc)) {
        log.LogMessage(LOG_WARN, kRunLogTag, "Load file failed!");
        return -1;
    }
    doc.ResetPos();
    if (!doc.FindChildElement("OemInfo")) {
        log.LogMessage(LOG_ERROR, kRunLogTag, "Can't find the OemInfo label!");
        return -1;
    }
    doc.EnterElement();
    while (doc.FindChildElement("oem")) {
        if (platform::text::asciiUpper(doc.GetAttribute(doc.ChildPos(), "name")) == "APPTITLE") {
            target.appTitle = doc.GetAttribute(doc.ChildPos(), "value");
            return 1;
        }
    }
    log.LogMessage(LOG_ERROR, kRunLogTag, "Can't find the AppTitle attribute!");
    return -1;
}

int ReadProductInfo(UpdateContext& c) {
    CXmlDocument doc;
    if (!loadDocument(platform::paths::findNoCase(GetEtcDir() / "productInfo.xml"), doc))
        return -1;
    doc.ResetPos();
    // One search after the other: an element before one already found is not seen.
    const std::pair<const char*, std::string*> texts[] = {{"name", &c.productName},
                                                          {"type", &c.productType},
                                                          {"www", &c.productWww},
                                                          {"hotline", &c.productHotline},
                                                          {"email", &c.productEmail}};
    for (const auto& [name, field] : texts)
        if (doc.FindChildElement(name))
            *field = doc.GetChildData();
    if (doc.FindChildElement("maxUpdateFailedCount"))
        c.maxUpdateFailedCount = ProfileInt(doc.GetChildData(), 0);
    return 1;
}

}  // namespace updater
