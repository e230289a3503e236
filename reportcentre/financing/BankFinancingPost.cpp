/*
 * Sends one request body to the data broker through the communication pool and hands back the
 * answer as text. DataBrokerURL builds the address; PostURCData reduces it with GetURLPath, since
 * the request carries a path and a server alias instead of a host. BankFinancingLog stands apart
 * from the posts and writes to one shared day log.
 */
#include "reportcentre/financing/BankFinancingPost.h"

#include <exception>

#include "core/contracts/ICommPool.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace reportcentre::financing {

std::string GetURLPath(std::string_view AURL) {
    std::string url = platform::text::asciiUpper(AURL);
    // The scheme goes, https as well as http.
    if (url.rfind("HTTPS://", 0) == 0)
        url.erase(0, 8);
    else if (const std::size_t p = url.find("HTTP://"); p != std::string::npos)
        url.erase(p, 7);
    // Host and port fall away here: "H:80/A?B" gives "/A?B", while "H:80" without a slash stays
    // whole.
    const std::size_t slash = url.find('/');
    return slash == std::string::npos ? url : url.substr(slash);
}

std::string PostURCData(IZrCommPool* APool, const std::string& AURL, const std::string& AReqID,
                        const std::string& AServerAlias, const std::string& APostData) {
    try {
        // Thrown inside the try, so a null pool gets the same "Error Message" prefix as a failed
        // post.
        if (!APool)
            throw Exception("no communication pool");
        TZrDataReq req;
        req.FReqID = AReqID;
        req.FServerAlias = AServerAlias;
        req.FDataType = dtSnapshot;
        req.FIsPost = true;
        req.FPostStream = APostData;
        req.FAction = GetURLPath(AURL);
        req.FCompressed = false;
        req.FEncrypted = false;
        TZrResponseStatus status = rsSuccess;
        std::string answer;
        APool->HTTPPost(&req, {}, status, answer, nullptr);
        if (status != rsSuccess)
            throw Exception("the data server could not be reached (status " + std::to_string(status) + ")");
        return answer;
    } catch (const std::exception& e) {
        throw Exception(std::string("Error Message") + e.what());
    }
}

std::string DataBrokerURL(const std::string& AServerAddress) {
    const bool schemed = AServerAddress.rfind("http://", 0) == 0 || AServerAddress.rfind("https://", 0) == 0;
    return (schemed ? "" : "http://") + AServerAddress + "/Pelmo/DataBroker.aspx?groupname=stock";
}

TZrBankFinancingLogger& TZrBankFinancingLogger::CreateLog() {
    // Built on the first call and shared from then on; the language runs this construction once
    // even when several threads call together.
    static TZrBankFinancingLogger log;
    return log;
}

TZrBankFinancingLogger::TZrBankFinancingLogger(core::log::WallClock AClock) : TZrBaseLog(std::move(AClock)) {
    // Virtual calls made from this constructor reach the GetLogPath below; from the base
    // constructor they would not.
    CleanOldDays();
}

std::filesystem::path TZrBankFinancingLogger::GetLogPath() const { return platform::paths::logDir() / "BankFinancing"; }

void BankFinancingLog(std::string_view AText) noexcept {
    try {
        TZrBankFinancingLogger::CreateLog().AddOneLog(AText);
    } catch (const std::exception&) {
        // The log is the last resort: a line it cannot take is dropped.
        return;
    }
}

}  // namespace reportcentre::financing
