#include "core/product/uIPlovanUser.h"

#include <cstdio>

#include "core/commands/ZrCommand.h"
#include "core/context/ZrContextFunctions.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "platform/text/Text.h"

namespace {

bool blankOnly(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) > ' ')
            return false;
    return true;
}

std::string joinCodes(IZrSector* sector, bool skipBlank) {
    std::string out;
    bool first = true;
    for (std::int32_t i = 0; i < sector->GetElementTotal(); ++i) {
        std::string code = sector->GetElement(i);
        if (skipBlank && blankOnly(code))
            continue;
        if (!first)
            out += ',';
        out += code;
        first = false;
    }
    return out;
}

}  // namespace

std::string ByteToUrlEscape(std::uint8_t AByte) {
    char b[4];
    std::snprintf(b, sizeof b, "%%%02x", AByte);
    return b;
}

std::string UrlEncodeText(const std::string& AText) {
    static const std::string kEscaped = "^`{}|][\"<>\\ ";
    std::string out;
    for (std::size_t i = 0; i < AText.size();) {
        auto lead = static_cast<unsigned char>(AText[i]);
        std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        len = std::min(len, AText.size() - i);
        if (len == 1) {
            if (kEscaped.find(AText[i]) != std::string::npos)
                out += ByteToUrlEscape(lead);
            else
                out += AText[i];
        } else {
            // Two-byte forms up to U+00FF (lead byte 0xC2 or 0xC3) stay as they are.
            bool latin1 = len == 2 && lead <= 0xC3;
            for (std::size_t k = 0; k < len; ++k)
                out += latin1 ? std::string(1, AText[i + k]) : ByteToUrlEscape(static_cast<std::uint8_t>(AText[i + k]));
        }
        i += len;
    }
    return out;
}

std::string GetSectorNameParamEncoded(const TZrParamInfo* AParamInfo) {
    if (!AParamInfo)
        return {};
    std::string name = AParamInfo->GetParam("SectorName");
    return blankOnly(name) ? name : UrlEncodeText(name);
}

std::string GetCommandSecurityCodes(const TZrParamInfo* AParamInfo) {
    ZrPtr<IZrContext> context = core::NewsAddInContext();
    if (AParamInfo) {
        std::string name = AParamInfo->GetParam("SectorName");
        if (!blankOnly(name) && AParamInfo->GetParam("IsSector") == "True") {
            ZrPtr<IZrCache> cache = context->GetCache();
            ZrPtr<IZrSector> sector = cache ? cache->GetSector(name) : nullptr;
            return sector ? joinCodes(sector.get(), false) : std::string();
        }
    }
    return context->GetCurrentZelmCode();
}

std::string ResolveServerAlias(const std::string& AAlias) {
    if (AAlias.empty())
        return {};
    ZrPtr<IZrSession> session = core::NewsAddInContext()->GetSession();
    const TZrServerItem* server = session ? session->GetServerByAlias(AAlias) : nullptr;
    return server ? server->FServerAddress : AAlias;
}

std::string GetUserTypeOrRole() {
    ZrPtr<IZrContext> context = core::NewsAddInContext();
    if (auto user = zrCacheGet<IPlovanUser>(context->GetCache().get(), "IPLOVANUSER"))
        return user->GetLoginUserType();
    ZrPtr<IZrUser> user = context->GetUser();
    return user ? user->GetRole() : std::string();
}

std::string GetCurrentSessionID() {
    ZrPtr<IZrSession> session = core::NewsAddInContext()->GetSession();
    return session ? session->GetSessionID() : std::string();
}

std::string GetMyWatchListCodes() {
    ZrPtr<IZrCache> cache = core::NewsAddInContext()->GetCache();
    ZrPtr<IZrSector> root = cache ? cache->GetUserSectorRoot() : nullptr;
    ZrPtr<IZrSector> watch = root ? root->GetSubSectorByName("我的自选股") : nullptr;
    return watch ? joinCodes(watch.get(), true) : std::string();
}
