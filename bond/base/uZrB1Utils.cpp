/*
 * Answers small questions and carries out small terminal actions for the bond modules, reaching
 * the session, cache, configuration, commands and pages through the context passed in. Security
 * and sector functions go through private helpers that turn a missing context, a missing cache or
 * a raised look-up into a null pointer, which the public functions turn into an empty string,
 * false or a default. The one piece of state held here is the settings object, whose default
 * server address feeds the URL functions. Checks on file names, code suffixes, hours and curve
 * names work from their arguments alone.
 */
#include "bond/base/uZrB1Utils.h"

#include <algorithm>

#include "core/commands/ZrCommand.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ITradeDate.h"
#include "core/datetime/ServerClock.h"
#include "core/format/ZrFormat.h"
#include "core/log/LogFiles.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "core/url/ServerAddress.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace bond::base {

namespace {

// One list serves both the check and the refusal message, so a character added here is refused and
// named to the user together.
constexpr std::string_view kInvalidFileNameChars = ":\\/?*[]";

// A null context gives a null cache, so the helpers below need to test the cache alone.
ZrPtr<IZrCache> cacheOf(IZrContext* AContext) { return AContext ? AContext->GetCache() : nullptr; }

// A look-up of the outside cache that raises counts as an unknown key.
ZrPtr<IZrSecurity> securityOf(IZrContext* AContext, const std::string& ACode) {
    const ZrPtr<IZrCache> cache = cacheOf(AContext);
    if (!cache || ACode.empty())
        return nullptr;
    try {
        return cache->GetSecurity(ACode);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Looks up by name when AName is set, otherwise by ID, so a caller that passes a null AName must
// pass an AID.
ZrPtr<IZrSector> sectorOf(IZrContext* AContext, const std::string* AName, const std::string* AID) {
    const ZrPtr<IZrCache> cache = cacheOf(AContext);
    if (!cache)
        return nullptr;
    try {
        return AName ? cache->GetSector(*AName) : cache->GetSectorByID(*AID);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Whether the sector (by name or by ID) lists the code.
bool sectorHolds(IZrContext* AContext, const std::string* AName, const std::string* AID, const std::string& ACode) {
    const ZrPtr<IZrSector> sector = sectorOf(AContext, AName, AID);
    if (!sector)
        return false;
    const TStringList all = sector->GetElementAll();
    // The comparison is exact and case-sensitive, so the code must be spelled just as the sector
    // lists it. The scan is linear and fetches the whole list on each call.
    return std::find(all.begin(), all.end(), ACode) != all.end();
}

bool contains(const std::string& AText, std::string_view APart) { return AText.find(APart) != std::string::npos; }

}  // namespace

// The object is created on first use and handed out by reference: assigning DefaultServerAddress
// changes the fallback for later address look-ups in the whole process.
TZrB1ServiceSettings& B1ServiceSettings() {
    static TZrB1ServiceSettings settings;
    return settings;
}

// --- server and URL ------------------------------------------------------------------

std::string GetServerAddressByAlias(IZrContext* AContext, const std::string& AAlias) {
    const ZrPtr<IZrSession> session = AContext ? AContext->GetSession() : nullptr;
    // A listed server with an empty address falls through to the default, just like an unlisted
    // alias or a missing session.
    if (session)
        if (const TZrServerItem* server = session->GetServerByAlias(AAlias))
            if (!server->FServerAddress.empty())
                return server->FServerAddress;
    return B1ServiceSettings().DefaultServerAddress;
}

std::string GetB1ServerAddress(IZrContext* AContext) { return GetServerAddressByAlias(AContext, "urcserver"); }

std::string GetB1Url(IZrContext* AContext) {
    const std::string address = GetB1ServerAddress(AContext);
    return address.empty() ? std::string()
                           : core::url::UrlOnAddress(core::url::StripHttpPrefix(address), "/b1/b1.aspx");
}

// --- folders and files ---------------------------------------------------------------

std::filesystem::path GetContextUserPath(IZrContext* AContext) {
    return tools::GetUserPath(AContext ? AContext->GetUserID() : std::string());
}

std::filesystem::path GetB1ModulePath(const std::filesystem::path& AUserFolder, std::string_view AModule) {
    return AUserFolder / "B1" / std::string(AModule);
}

bool ForceB1Directory(const std::filesystem::path& AFolder) {
    std::error_code ec;
    std::filesystem::create_directories(AFolder, ec);
    // The result comes from this test and not from create_directories, which returns false when
    // the folder already exists. A plain file at that path answers false. The error-code overloads
    // keep file system errors from being thrown.
    return std::filesystem::is_directory(AFolder, ec);
}

std::string GetFileMD5(const std::filesystem::path& AFile, std::size_t AMaxBytes) {
    // The whole file is held in memory for the digest, so AMaxBytes also bounds the memory used.
    // An empty result means no digest, so two empty results do not show that two files are equal.
    const std::optional<std::string> bytes = platform::file::readFile(AFile, AMaxBytes);
    return bytes ? platform::text::asciiUpper(tools::MD5Encode(*bytes)) : std::string();
}

bool HasInvalidFileNameChar(std::string_view AFileName) {
    return AFileName.find_first_of(kInvalidFileNameChars) != std::string_view::npos;
}

std::string InvalidFileNameMessage() {
    std::string text = "文件名不能含有特殊字符：";
    // The separator goes before each character but the first, so seven characters get six
    // separators and the list starts ":"、"\"、"/".
    for (std::size_t i = 0; i < kInvalidFileNameChars.size(); ++i) {
        if (i > 0)
            text += "、";
        text += '"';
        text += kInvalidFileNameChars[i];
        text += '"';
    }
    return text + "，请重新输入。";
}

// --- language, terminal and commands ----------------------------------------------------

std::string GetLangText(IZrContext* AContext, const std::string& AChinese, const std::string& AEnglish) {
    const ZrPtr<IZrConfiguration> config = AContext ? AContext->GetConfiguration() : nullptr;
    // The match on "ENU" is exact; a missing context or configuration, or another locale, gives
    // the Chinese text.
    return config && config->GetLocale() == "ENU" ? AEnglish : AChinese;
}

void SetSmartInputEnabled(IZrContext* AContext, bool AEnabled) {
    // The context stores the opposite flag, "disabled", so AEnabled is inverted on the way in.
    if (AContext)
        AContext->SetIsDisableSmartInput(!AEnabled);
}

std::string GetContextUserID(IZrContext* AContext) { return AContext ? AContext->GetUserID() : std::string(); }

bool HasBondYieldRight(IZrContext* AContext) {
    const ZrPtr<IZrPrincipal> principal = AContext ? AContext->GetPrincipal() : nullptr;
    // Without a context or a principal the right is denied.
    return principal && principal->IsAuthorized("F_BONDYIELDDAC");
}

std::string GetContextZelmCode(IZrContext* AContext) {
    return AContext ? AContext->GetCurrentZelmCode() : std::string();
}

void SetContextZelmCode(IZrContext* AContext, const std::string& ACode) {
    if (AContext)
        AContext->SetCurrentZelmCode(ACode);
}

bool SetCurrentBondCode(IZrContext* AContext, std::string& ACode) {
    if (ACode.empty())
        return false;
    // Inter-bank codes come without their market.
    if (ACode.find('.') == std::string::npos)
        ACode += ".IB";
    if (!securityOf(AContext, ACode))
        return false;
    // AContext needs no test here, since securityOf finds nothing without a context.
    AContext->SetCurrentZelmCode(ACode);
    return true;
}

void ShowSecurityKLine(IZrContext* AContext, const std::string& ACode) {
    if (!securityOf(AContext, ACode))
        return;
    // The temporary cache pointer lives until the end of this statement, so the raw pointer taken
    // from it is valid during the look-up.
    const ZrPtr<IHQGlobalCommand> quotes =
        zrCacheGet<IHQGlobalCommand>(cacheOf(AContext).get(), core::kHQGlobalCommandKey);
    if (!quotes)
        return;
    // The form is requested before the command, so that the K-line command has a quotes form to
    // act on.
    quotes->CreateHQForm();
    quotes->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(ACode), ZrVariant(std::string("KLine"))});
}

void ExecuteB1Command(IZrContext* AContext, const std::string& AParamName, const std::string& ACommandName) {
    const ZrPtr<IZrCommand> commands = AContext ? AContext->GetCommands() : nullptr;
    if (!commands)
        return;
    // The parameter name is compared without regard to ASCII case, so "ActivePage" takes this
    // branch too, while "NotActivePage" goes on to the one with parameters.
    if (platform::text::asciiUpper(AParamName) == "ACTIVEPAGE") {
        commands->DoCommand(ACommandName, nullptr);
        return;
    }
    // The parameter object lives on this stack frame, so the pointer handed to the command is
    // valid only until this function returns.
    TZrParamInfo params;
    params.SetParam(AParamName, ACommandName);
    commands->DoCommand(ACommandName, &params);
    // The active page is asked for after the command has run, so the page shown is the one the
    // page list then holds as active.
    if (const ZrPtr<IZrPage> pages = AContext->GetPages())
        if (const ZrPtr<IZrChildPage> active = pages->GetActivePage())
            active->Show();
}

void RunB1CommandNotActive(IZrContext* AContext, const std::string& ACommandName) {
    ExecuteB1Command(AContext, "NotActivePage", ACommandName);
}

// --- securities and sectors -----------------------------------------------------------

std::string GetSecurityName(IZrContext* AContext, const std::string& ACode) {
    const ZrPtr<IZrSecurity> s = securityOf(AContext, ACode);
    // An unknown code and a security with an empty name give the same answer.
    return s ? s->GetStockName() : std::string();
}

std::string GetSecurityType(IZrContext* AContext, const std::string& ACode) {
    const ZrPtr<IZrSecurity> s = securityOf(AContext, ACode);
    return s ? s->GetStockType() : std::string();
}

std::string GetCodeSuffix(std::string_view ACode) {
    // The cut is at the first dot: "110003.SH" gives "SH", "A.B.C" gives "B.C", and a trailing dot
    // gives an empty string.
    const std::size_t dot = ACode.find('.');
    return dot == std::string_view::npos ? std::string() : std::string(ACode.substr(dot + 1));
}

bool IsBondTypeCode(std::string_view AType) {
    // Whole strings are compared, case included: "ZC" matches, "z" and "ZCX" do not.
    for (const char* t : {"Q", "Z", "ZC", "F", "DQ", "T", "K", "P"})
        if (AType == t)
            return true;
    return false;
}

bool IsCodeInSector(IZrContext* AContext, const std::string& ASectorName, const std::string& ACode) {
    return sectorHolds(AContext, &ASectorName, nullptr, ACode);
}

bool IsConvertibleBond(IZrContext* AContext, const std::string& ACode) {
    // The cache must know the code as well: a code the sector lists but the cache cannot find
    // answers false.
    if (!securityOf(AContext, ACode))
        return false;
    const std::string id = kB1ConvertibleSectorID;
    return sectorHolds(AContext, nullptr, &id, ACode);
}

std::string GetDefaultConvertibleBond(IZrContext* AContext) {
    const std::string id = kB1ConvertibleSectorID;
    // A missing cache, a failed look-up and an empty sector all end in the fixed default code, so
    // the result is never empty through them.
    if (const ZrPtr<IZrSector> sector = sectorOf(AContext, nullptr, &id))
        if (const TStringList all = sector->GetElementAll(); !all.empty())
            return all.front();
    return kB1DefaultConvertibleBond;
}

// --- time and dates ---------------------------------------------------------------------

bool IsBondTradingHours(std::chrono::system_clock::time_point AMoment) {
    const int hour = core::log::utc8(AMoment).hour;
    // Both ends are whole hours, so the span runs from 9:00 up to 17:59:59. Weekends and holidays
    // are not considered.
    return hour >= 9 && hour <= 17;
}

std::string GetBeijingTimeStamp(std::chrono::system_clock::time_point AMoment) {
    return core::log::utc8TimestampText(AMoment);
}

std::string FormatB1Date(TDateTime ADate) { return core::format::FormatDateTime("yyyymmdd", ADate); }

TDateTime GetLatestTradeDate(IZrContext* AContext, TDateTime AFallback) {
    try {
        const ZrPtr<ITradeDate> dates = zrCacheGet<ITradeDate>(cacheOf(AContext).get(), "ITradeDate");
        const std::int32_t n = dates ? dates->GetLatestDate() : 0;
        // Zero stands for a missing calendar as well, so both cases take the fallback before any
        // digits are split.
        if (n <= 0)
            return AFallback;
        // The date is packed as decimal digits: 20240310 gives 2024, then 310 / 100 = 3, then 10.
        return core::format::EncodeDate(n / 10000, n % 10000 / 100, n % 100);
    } catch (const std::exception&) {
        return AFallback;
    }
}

// --- curves -------------------------------------------------------------------

std::string GetCurveDisplayName(const std::string& ANode, const std::string* AParent, const std::string* AGrandparent) {
    // Both ancestors are needed to choose a mark, so a node near the root keeps its plain text.
    if (!AParent || !AGrandparent)
        return ANode;
    const std::string& family = *AGrandparent;
    const std::string& group = *AParent;
    std::string suffix;
    // The first matching branch wins. With family "中债即期" and group "点差", node "国债" becomes
    // "国债(中债点差即期)", and the last line puts "中国债券信息网 " in front.
    if (contains(family, "中债") && contains(family, "即期"))
        suffix = contains(group, "点差") ? "中债点差即期" : "中债即期";
    else if (contains(family, "中债") && contains(family, "到期"))
        suffix = contains(group, "点差") ? "中债点差到期" : "中债到期";
    else if (contains(family, "中证"))
        suffix = "中证" + platform::text::utf16ToUtf8(platform::text::utf8ToUtf16(group).substr(0, 4));
    std::string name = suffix.empty() ? ANode : ANode + "(" + suffix + ")";
    // The prefix depends on the family alone, so a "中债" family that matched no suffix still gets
    // it.
    return contains(family, "中债") ? "中国债券信息网 " + name : name;
}

}  // namespace bond::base
