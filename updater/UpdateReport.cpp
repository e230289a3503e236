// The result report: one SOAP 1.1 call "UpdateLog" to the customer-service
// web service, over verified HTTPS and never through a proxy. Its outcome is
// only logged.
#include <cstdio>
#include <fstream>

#include "core/soap/ZrHTTPRIO.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "updater/LevelLog.h"
#include "updater/ListTrust.h"
#include "updater/ModuleVersion.h"
#include "updater/SystemServices.h"
#include "updater/UserConfig.h"
#include "updater/XmlDocument.h"
#include "updater/ZelmUpdateApp.h"

namespace fs = std::filesystem;

namespace updater {
namespace {

// Failure codes of UpdateLog, printed in the run log ("code: %d"): the
// standard result codes E_FAIL, DISP_E_EXCEPTION and E_UNEXPECTED, so that a
// reader of the log tells a lost connection from a fault or a bad answer.
constexpr int kReportTransportFailed = static_cast<int>(0x80004005u);  // E_FAIL
constexpr int kReportFault = static_cast<int>(0x80020009u);            // DISP_E_EXCEPTION
constexpr int kReportBadAnswer = static_cast<int>(0x8000FFFFu);        // E_UNEXPECTED

std::string element(const char* name, const std::string& text) {
    return std::string("<") + name + ">" + CXmlDocument::EncodeEntities(text) + "</" + name + ">";
}

std::string moduleVersion(const fs::path& file) {
    return CModuleVersion(platform::paths::findNoCase(file)).GetStringValue("ProductVersion");
}

}  // namespace

int CZelmUpdateApp::SendUpdateReport(int isSuccess) {
    std::string type = ctx_.productType;
    std::string version;
    const fs::path bin = root_ / "bin";
    if (type == "Ludex") {
        version = moduleVersion(bin / "ZelmNETCore.bin");
    } else if (type == "Plovan") {
        const fs::path vr = bin / "vr";
        std::ifstream in(vr, std::ios::binary);
        if (!in) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "Can't open the file %s, error=%d", vr.c_str(), errno);
        } else {
            std::string bytes(255, '\0');
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            bytes.resize(static_cast<std::size_t>(in.gcount()));
            version = platform::text::cp936ToUtf8(platform::text::untilNul(bytes));
        }
        if (ReadGeneralConfig(ctx_, log_) > 0)
            type = ctx_.appTitle;
    } else {
        version = moduleVersion(bin / "Tarsk");
    }
    std::string osName;
    if (GetOsVersionName(GetOsVersionCode(), osName) < 0) {
        log_.LogMessage(LOG_WARN, kRunLogTag, "Can't know os version");
        osName = "Can't know os version";
    }
    const std::string otherInfo = "OS version:" + osName + "; languageID:" + std::to_string(SystemDefaultLangId());
    const auto server = NormalizeServer(ctx_.UpdateStatusServer);
    const std::string url = server ? "https://" + *server + "/CustomerServiceWeb/CIntf.asmx?op=UpdateLog" : "";
    log_.LogMessage(LOG_INFO, kRunLogTag, "Update log server url: %s", url.c_str());
    log_.LogMessage(LOG_INFO, kRunLogTag,
                    "UserName: %s, terminalType: %s, productVersion: %s, isSuccess: %d, otherInfo: %s",
                    ctx_.lastLoginUser.c_str(), type.c_str(), version.c_str(), isSuccess, otherInfo.c_str());
    const int hr = UpdateLog(url, ctx_.lastLoginUser, type, version, isSuccess, otherInfo);
    if (hr != 0)
        log_.LogMessage(LOG_ERROR, kRunLogTag, "Send update status to server error, code: %d", hr);
    else
        log_.LogMessage(LOG_INFO, kRunLogTag, "Send update status to server success");
    return 1;
}

int CZelmUpdateApp::UpdateLog(const std::string& url, const std::string& loginName, const std::string& terminalType,
                              const std::string& version, std::int32_t updateStatus, const std::string& otherInfo) {
    if (url.empty())
        return kReportTransportFailed;
    const std::string ns = settings_.reportNamespace;
    const std::string body = "<UpdateLog xmlns=\"" + CXmlDocument::EncodeEntities(ns, CXmlDocument::kEncodeAttribute) +
                             "\">" + element("loginName", loginName) + element("terminalType", terminalType) +
                             element("version", version) + element("updateStatus", std::to_string(updateStatus)) +
                             element("otherInfo", otherInfo) + "</UpdateLog>";
    auto rio = core::TZrHTTPRIO::CreateEx({});
    rio->URL = url;
    rio->Proxy.kind = platform::http::ProxyKind::Direct;
    rio->HttpSettings.caFile = settings_.caFile.string();
    rio->Timeout = settings_.reportTimeout;
    try {
        pugi::xml_document answer;
        const pugi::xml_node result = rio->Call(ns + "UpdateLog", body, answer);
        std::string_view name = result.name();
        name = name.substr(name.find(':') == std::string_view::npos ? 0 : name.find(':') + 1);
        return name == "UpdateLogResponse" ? 0 : kReportBadAnswer;
    } catch (const core::ESOAPFault&) {
        return kReportFault;
    } catch (const std::exception&) {
        return kReportTransportFailed;
    }
}

}  // namespace updater
