/*
 * Connects the calculators to the context's services: requests go through its communication pool,
 * sector questions to its cache, and the help server's address comes from its session. Each lookup
 * tests the context and the service before use; the plain queries then answer false or empty,
 * while a request throws. PostURCData and DownloadWarrantFile both fill a request and hand it to
 * PoolExchange, which turns a failed status into an exception. The bank-product log stands apart,
 * as one shared object reached through CreateLog.
 */
#include "reportcentre/calc/URCCalcServices.h"

#include <pugixml.hpp>

#include "core/contracts/ICache.h"
#include "core/contracts/ICommPool.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPublisher.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/url/ServerAddress.h"
#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "platform/paths/Paths.h"
#include "reportcentre/calc/URCCalcFunctions.h"
#include "reportcentre/calc/URCWarrantList.h"

namespace reportcentre::calc {

namespace {

std::string PoolExchange(IZrContext* AContext, TZrDataReq& ARequest) {
    // A null context and a context without a pool end in the same exception below.
    const ZrPtr<IZrCommPool> pool = AContext ? AContext->GetCommPool() : nullptr;
    if (!pool)
        throw Exception("no communication pool");
    // Starts as failed, so a pool call that returns without setting the status is treated as an
    // error and not as an empty answer.
    TZrResponseStatus status = rsFailed;
    std::string answer;
    if (ARequest.FIsPost)
        pool->HTTPPost(&ARequest, {}, status, answer, nullptr);
    else
        pool->HTTPGet(&ARequest, {}, status, answer, nullptr);
    if (status != rsSuccess)
        throw Exception("request " + ARequest.FAction + " failed (" + std::to_string(static_cast<int>(status)) + ")");
    return answer;
}

}  // namespace

std::string PostURCData(IZrContext* AContext, const std::string& AURL, const std::string& AReqID,
                        const std::string& AServerAlias, const std::string& APostData) {
    try {
        const std::unique_ptr<TZrDataReq> request = NewDataReq();
        request->FReqID = AReqID;
        request->FServerAlias = AServerAlias;
        request->FDataType = dtSnapshot;
        request->FIsPost = true;
        request->FPostStream = APostData;
        // Only the path of AURL is used; the server is chosen by the alias, so a host written in
        // AURL has no effect on where the request goes.
        request->FAction = core::url::GetURLPath(AURL);
        request->FCompressed = false;
        request->FEncrypted = false;
        return PoolExchange(AContext, *request);
    } catch (const std::exception& e) {
        // Failures from building the request and from the exchange alike leave with this one
        // prefix, so a caller has a single form of message to handle.
        throw Exception(std::string("Error Message") + e.what());
    }
}

bool SectorContainsCode(IZrContext* AContext, const std::string& ASectorName, const std::string& ACode) {
    const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    const ZrPtr<IZrSector> sector = cache ? cache->GetSector(ASectorName) : nullptr;
    // The flag true extends the search to the sub-sectors.
    return sector && sector->Contains(ACode, true);
}

std::string GetHelpServerAddress(IZrContext* AContext) {
    const ZrPtr<IZrSession> session = AContext ? AContext->GetSession() : nullptr;
    return session ? session->GetQualifiedServerByAlias(kHelpServerAlias) : std::string();
}

bool LoadXMLFile(pugi::xml_document& ADocument, const std::filesystem::path& AFileName) {
    std::error_code ec;
    // The error_code overload reports an unreadable path as false instead of throwing; a folder of
    // that name is refused here too.
    if (!std::filesystem::is_regular_file(AFileName, ec))
        return false;
    return core::loadXmlFile(ADocument, AFileName);
}

void DownloadWarrantFile(IZrContext* AContext, const std::string& AFileName, const std::filesystem::path& ADataFolder) {
    const std::unique_ptr<TZrDataReq> request = NewDataReq();
    request->FReqID = "Warrants";
    request->FServerAlias = kHelpServerAlias;
    request->FDataType = dtSnapshot;
    request->FIsPost = false;
    request->FAction = "/RunImage/data/WarrantCalculator/" + AFileName;
    request->FCompressed = true;
    request->FEncrypted = false;
    // The download is an argument, so it finishes before SaveWarrantFile is entered: a failed
    // request throws first and the file already in the folder stays as it was. The error keeps its
    // own text, without the prefix PostURCData adds.
    SaveWarrantFile(ADataFolder, AFileName, PoolExchange(AContext, *request));
}

std::filesystem::path GetDataFolder() { return tools::GetDataPath(); }

std::string GetContextUserID(IZrContext* AContext) { return AContext ? AContext->GetUserID() : std::string(); }

std::filesystem::path GetUserFolder(const std::string& AUserID) { return tools::GetUserPath(AUserID); }

TZrBankFinancingLogger::TZrBankFinancingLogger(std::filesystem::path AFolder) : FFolder(std::move(AFolder)) {
    ModuleName = "BankFinancing";
}

std::filesystem::path TZrBankFinancingLogger::GetLogFolder() const {
    // An empty folder, the constructor's default, selects the standard place; it is resolved on
    // each call and not stored.
    return FFolder.empty() ? platform::paths::logDir() / "BankFinancing" : FFolder;
}

TZrBankFinancingLogger& TZrBankFinancingLogger::CreateLog() {
    // Initialisation of a local static is thread-safe, so threads logging at the same time get the
    // same object. If making it throws, the next call tries again.
    static const std::unique_ptr<TZrBankFinancingLogger> log = TZrBaseLogger::Make<TZrBankFinancingLogger>();
    return *log;
}

void BankFinancingLog(const std::string& AText) noexcept {
    try {
        // CreateLog is called inside the try block as well, since an exception leaving this
        // noexcept function would end the program.
        TZrBankFinancingLogger::CreateLog().AddLog(AText);
    } catch (const std::exception&) {
        // The log is the last resort: a line it cannot take is dropped.
        return;
    }
}

}  // namespace reportcentre::calc
