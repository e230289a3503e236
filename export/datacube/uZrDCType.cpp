/*
 * Answers small questions about securities, rights, the user and server addresses by walking from
 * the add-in to its context and on to the cache, principal or session. Any link of that chain may
 * be null, and each function then falls back to a harmless result: false, an empty text or a fixed
 * user. The user id and address functions also catch exceptions; the security and rights look-ups
 * let them through to the caller.
 */
#include "export/datacube/uZrDCType.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/url/ServerAddress.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEShared.h"

namespace datacube {

ZrPtr<IZrContext> DCContext() {
    const ZrPtr<TZrUserAddInBase> addIn = screener::secquery::GetDataCubeAddIn();
    return addIn ? addIn->GetContext() : nullptr;
}

// Without a context or a principal the right is denied.
bool HasDCFunctionRight(const std::string& AFunctionID) {
    const ZrPtr<IZrContext> context = DCContext();
    const ZrPtr<IZrPrincipal> principal = context ? context->GetPrincipal() : nullptr;
    return principal && principal->IsAuthorized(AFunctionID);
}

bool GetDCSecurityInfo(const std::string& ACode, TZrDCSecurityInfo& AInfo) {
    const ZrPtr<IZrContext> context = DCContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    const ZrPtr<IZrSecurity> security = cache ? cache->GetSecurity(ACode) : nullptr;
    if (!security)
        return false;
    // Three fields are filled and the others keep what the caller had in them; when the code is
    // unknown nothing is touched.
    AInfo.FZelmCode = security->GetZelmCode();
    AInfo.FOriginalTradeCode = security->GetStockCode();
    AInfo.FShortName = security->GetStockName();
    return true;
}

std::string GetDCSecTypeName(const std::string& ACode) {
    const ZrPtr<IZrContext> context = DCContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    const ZrPtr<IZrSecurity> security = cache ? cache->GetSecurity(ACode) : nullptr;
    if (!security)
        return {};
    const std::string type = security->GetStockType();
    // Whole texts are compared, not first letters: "Q" and "Z" are bonds, while "QZ" belongs to
    // the shares.
    const auto in = [&type](std::initializer_list<const char*> ATypes) {
        for (const char* t : ATypes)
            if (type == t)
                return true;
        return false;
    };
    if (in({"J", "OF", "ET", "LO"}))
        return "基金";
    if (in({"K", "Q", "Z"}))
        return "债券";
    if (in({"A", "B", "T", "QZ"}))
        return "沪深股票";
    if (type == "S")
        return "指数";
    return {};
}

std::string GetDCSecurityShortName(const std::string& ACode) {
    TZrDCSecurityInfo info;
    // The cache look-up takes the code as written, so "600000.sh" has to become "600000.SH" first.
    return GetDCSecurityInfo(platform::text::asciiUpper(ACode), info) ? info.FShortName : std::string();
}

std::string GetDCUserID() {
    try {
        const ZrPtr<IZrContext> context = DCContext();
        if (context)
            return context->GetUserID();
    } catch (const std::exception&) {
        // No user to ask: the settings go to the fallback user's folder.
    }
    // Reached both when there is no context and when asking it failed.
    return "testuser";
}

std::string GetDCServerAddress(const std::string& AAlias) {
    try {
        const ZrPtr<IZrContext> context = DCContext();
        const ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
        // A null session falls through to the same empty address as an exception.
        if (session)
            return session->GetQualifiedServerByAlias(AAlias);
    } catch (const std::exception&) {
        // No session to ask: no address, so nothing is posted.
    }
    return {};
}

std::string GetPelmoServerAddress() { return GetDCServerAddress("pelmodataserver"); }

std::string DCHelpDocumentUrl(const std::string& ADocument) {
    const std::string server = GetDCServerAddress("netserver");
    // With no server the text starts with "/zelmnet" and fails the check below. The check covers
    // the whole address, including the document's name.
    const std::string url = server + "/zelmnet/Bulletin/help/" + ADocument;
    // Only a web address of the help server is opened, never a program.
    return core::url::IsWebAddress(url) ? url : std::string();
}

// An empty text passes, since it holds none of these characters.
bool IsInvalidDCFileName(std::string_view AText) { return AText.find_first_of(":\\/?*[]") != std::string_view::npos; }

}  // namespace datacube
