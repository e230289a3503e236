/*
 * Loads a catalogue of web addresses from plain or enciphered XML into a map keyed by integer id,
 * and builds an entry's full address on request. Parameter values that begin with a colon are
 * macros, expanded anew at each request, so the result follows the current session and context.
 * One manager serves the process and is made on first use with a copy of the pending settings.
 * Settings therefore have to be set before that, or they wait until the manager is freed and made
 * again.
 */
#include "news/ZrURLManager.h"

#include <random>

#include <pugixml.hpp>

#include "core/context/ZrContextFunctions.h"
#include "core/contracts/ZrExceptions.h"
#include "core/des/ObfuscationKeys.h"
#include "core/format/ZrFormat.h"
#include "core/http/HostPolicy.h"
#include "core/product/uIPlovanUser.h"
#include "core/xml/XmlHelpers.h"
#include "news/uZrFinaInfoTypes.h"
#include "news/uZrFinaLog.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace news {

namespace fs = std::filesystem;
using platform::text::asciiEqualNoCase;
using platform::text::asciiUpper;

namespace {

// The largest catalogue read; a real one is a few kilobytes.
constexpr std::size_t kMaxCatalogueBytes = std::size_t{16} << 20;

// Empty or non-integer text gives the default, so width="" counts the same as no width at all.
std::int32_t IntOr(const std::string& AText, std::int32_t ADefault) {
    const std::optional<std::int32_t> v = platform::text::parseInt32(AText);
    return v && !AText.empty() ? *v : ADefault;
}

// For a missing attribute pugixml yields an empty string, so callers cannot tell missing from
// empty.
std::string Attr(pugi::xml_node ANode, const char* AName) { return ANode.attribute(AName).value(); }

// One "URLITEM" into an entry; null when its id is missing or no integer.
std::unique_ptr<TZrURLInfo> ReadItem(pugi::xml_node AItem, const TZrURLManagerSettings& ASettings) {
    auto info = std::make_unique<TZrURLInfo>();
    info->ID = IntOr(Attr(AItem, "id"), -1);
    // -1 doubles as the "no id" mark, so an entry that really carries id="-1" is dropped too.
    if (info->ID == -1)
        return nullptr;
    info->Key = Attr(AItem, "key");
    info->Caption = Attr(AItem, "caption");
    const std::string purview = Attr(AItem, "purview");
    info->Purview = purview.empty() ? "F_BASE" : purview;
    info->FormType = asciiEqualNoCase(Attr(AItem, "type"), "FORM") ? uftForm : uftFloat;
    if (info->FormType == uftFloat) {
        info->Width = IntOr(Attr(AItem, "width"), ASettings.WorkAreaWidth);
        // The default leaves 90 units of the work area free: a height of 1040 gives 950.
        info->Height = IntOr(Attr(AItem, "height"), ASettings.WorkAreaHeight - 90);
    }
    // The two flags default in opposite ways: without its attribute an entry is shown in smart
    // input, but its address is not shown.
    info->IsShowInSmartInput = Attr(AItem, "smartinput") != "0";
    info->IsShowURL = Attr(AItem, "showaddr") == "1";
    for (pugi::xml_node child : AItem.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string name = asciiUpper(child.name());
        if (name == "SERVER") {
            info->ServerName = child.text().get();
        } else if (name == "URL") {
            info->URL = child.text().get();
        } else if (name == "PROTOCOL") {
            info->Protocol = child.text().get();
        } else if (name == "PARAMS") {
            for (pugi::xml_node p : child.children()) {
                if (p.type() != pugi::node_element)
                    continue;
                const std::string pname = Attr(p, "name");
                if (pname.empty())
                    continue;
                bool repeated = false;
                for (const TZrURLParam& have : info->Params)
                    repeated = repeated || have.NodeName == pname;
                // The first parameter of a name wins. Names are compared with case, and file order
                // is kept because it becomes the order in the query.
                if (!repeated)
                    info->Params.push_back({pname, Attr(p, "value")});
            }
        } else if (name == "ALIASES") {
            // A second ALIASES element replaces the first, whereas several PARAMS elements add up.
            info->Aliases.clear();
            for (pugi::xml_node a : child.children())
                if (a.type() == pugi::node_element && *a.text().get())
                    info->Aliases.push_back(a.text().get());
        }
        if (info->Protocol.empty())
            info->Protocol = "http";
    }
    return info;
}

std::string MacroArgument(const std::vector<std::string>& AItems, const std::string& AName) {
    if (AItems.size() < 2)
        throw EConvertError("URL macro " + AName + " wants an argument after a comma");
    return AItems[1];
}

// Random numbers of RANDOM: one generator for the process, seeded once.
std::uint32_t RandomBelow(std::uint32_t AN) {
    static std::mt19937 engine{std::random_device{}()};
    // Both bounds are inclusive, hence AN - 1. AN must be at least 1, because 0 would wrap to
    // 4294967295.
    return std::uniform_int_distribution<std::uint32_t>(0, AN - 1)(engine);
}

std::unique_ptr<TZrURLManager>& Instance() {
    static std::unique_ptr<TZrURLManager> instance;
    return instance;
}

TZrURLManagerSettings& NextSettings() {
    static TZrURLManagerSettings settings;
    return settings;
}

}  // namespace

std::string ExpandURLParamValue(const std::string& AValue, const TZrParamInfo* AParams, bool AAllowSession) {
    // The whole text is upper-cased so that macro names match in any case; a value without a
    // leading colon is returned in its own spelling.
    const std::string upper = asciiUpper(AValue);
    if (upper.empty() || upper[0] != ':')
        return AValue;
    const std::vector<std::string> items = platform::text::splitDelimited(std::string_view(upper).substr(1));
    const std::string name = items.empty() ? std::string() : items[0];
    if (name == "RANDOM") {
        const std::int32_t n = IntOr(MacroArgument(items, name), 1);
        // ":RANDOM,100" gives 0 to 99. An argument that is zero, negative or no number counts as
        // 1, so the result is "0".
        return std::to_string(RandomBelow(n > 0 ? static_cast<std::uint32_t>(n) : 1));
    }
    if (name == "ZELMSESSION")
        return AAllowSession ? GetCurrentSessionID() : std::string();
    if (name == "USERSECTOR")
        return GetMyWatchListCodes();
    if (name == "CURRENTZELMCODE")
        return core::NewsAddInContext()->GetCurrentZelmCode();
    if (name == "SECTORNAME")
        return GetSectorNameParamEncoded(AParams);
    // The format was upper-cased together with the macro name, so it is lowered again here; its
    // original case is lost.
    if (name == "NOW")
        return core::format::FormatDateTime(platform::text::asciiLower(MacroArgument(items, name)), ServerNow());
    if (name == "PLOVANUSERTYPE")
        return GetUserTypeOrRole();
    if (name == "ZELMCODE")
        return GetCommandSecurityCodes(AParams);
    // An unknown macro expands to nothing, which makes GetFullURL leave the parameter out.
    return {};
}

// Nothing is put between server and URL, so a separating slash has to come from one of them.
std::string TZrURLInfo::BaseURL() const { return Protocol + "://" + ResolveServerAlias(ServerName) + URL; }

std::string TZrURLInfo::GetFullURL(const TZrParamInfo* AParams,
                                   const std::function<void(const std::string&)>& ALog) const {
    std::string url = BaseURL();
    if (Params.empty())
        return url;
    // The session id goes only to a server the session names, on one of the
    // system's own hosts: an entry pointing elsewhere never learns it.
    bool allowSession = false;
    const ZrPtr<IZrSession> session = core::NewsAddInContext()->GetSession();
    if (session && !ServerName.empty() && session->GetServerByAlias(ServerName)) {
        core::THostPolicy policy;
        policy.SetHostsFromSession(session.get());
        // The check runs on the bare address, before the query is added.
        allowSession = policy.IsOwnUrl(url);
    }
    url += '?';
    for (const TZrURLParam& p : Params) {
        const std::string value = ExpandURLParamValue(p.NodeValue, AParams, allowSession);
        if (!allowSession && asciiUpper(p.NodeValue).rfind(":ZELMSESSION", 0) == 0 && ALog)
            ALog("URL " + std::to_string(ID) + ": the session id is not sent to " + BaseURL() + " (parameter " +
                 p.NodeName + " left out)");
        if (!value.empty())
            url += p.NodeName + "=" + value + "&";
    }
    // Each parameter leaves a trailing '&', and the last is cut: "?a=1&b=2&" becomes "?a=1&b=2".
    // If no parameter had a value, the '?' stays.
    if (url.back() == '&')
        url.pop_back();
    return url;
}

TZrURLManager::TZrURLManager(TZrURLManagerSettings ASettings) : FSettings(std::move(ASettings)) {}

void TZrURLManager::Log(const std::string& AText) const {
    if (FSettings.Log)
        FSettings.Log(AText);
    else
        TZrFinaLog::CreateLog().AddOneLog(AText);
}

void TZrURLManager::LoadURLInfo() { LoadFromFile(tools::ResolveEtcFile("UrlInfo.xml")); }

// The plain file is preferred to the enciphered one. A file that exists but cannot be read or
// deciphered throws, while finding neither is only logged and leaves the current list in place.
void TZrURLManager::LoadFromFile(const fs::path& AFile) {
    std::error_code ec;
    if (fs::is_regular_file(AFile, ec)) {
        const std::optional<std::string> bytes = platform::file::readFile(AFile, kMaxCatalogueBytes);
        if (!bytes)
            throw EReadError("cannot read " + AFile.string());
        LoadFromText(*bytes);
        return;
    }
    fs::path plain = AFile;
    // Called without an argument this removes the extension: UrlInfo.xml becomes UrlInfo.
    plain.replace_extension();
    // The enciphered form lies beside it under the name without extension.
    const fs::path& ciphered = plain;
    if (fs::is_regular_file(ciphered, ec)) {
        const std::optional<std::string> bytes = platform::file::readFile(ciphered, kMaxCatalogueBytes);
        std::string text;
        const std::string& key = core::obfuscationKeys().urlInfoKey;
        // The order matters: the bytes are dereferenced only when present, and the fixed-size span
        // requires a key of exactly 16 bytes.
        if (!bytes || key.size() != 16 ||
            !tools::RijndaelDecodeStreamWithKey(
                *bytes, text, std::span<const std::uint8_t, 16>(reinterpret_cast<const std::uint8_t*>(key.data()), 16)))
            throw EReadError("cannot decipher " + ciphered.string());
        LoadFromText(text);
        return;
    }
    Log("配置文件" + plain.string() + "文件未找到，请检查！");
}

void TZrURLManager::LoadFromText(std::string_view AText) {
    pugi::xml_document doc;
    std::string error;
    if (!core::loadXmlText(doc, AText, &error))
        throw EReadError("UrlInfo.xml: " + error);
    // Entries gather in a local map that replaces the member at the end, so text that does not
    // parse leaves the old catalogue untouched.
    std::map<std::int32_t, std::unique_ptr<TZrURLInfo>> list;
    for (pugi::xml_node item : doc.document_element().children()) {
        if (item.type() != pugi::node_element || asciiUpper(item.name()) != "URLITEM")
            continue;
        std::unique_ptr<TZrURLInfo> info = ReadItem(item, FSettings);
        // The first entry with an id wins; later ones with the same id are dropped.
        if (info && !list.count(info->ID))
            list.emplace(info->ID, std::move(info));
    }
    FURLList = std::move(list);
}

// The entry still belongs to the manager: the pointer ends with the next successful load or with
// FreeURLManager.
const TZrURLInfo* TZrURLManager::Find(std::int32_t AID) const {
    const auto it = FURLList.find(AID);
    return it == FURLList.end() ? nullptr : it->second.get();
}

TZrURLManager& GetURLManager() {
    if (!Instance()) {
        auto made = std::make_unique<TZrURLManager>(NextSettings());
        made->LoadURLInfo();
        // Stored only after loading succeeded, so when loading throws no manager remains and the
        // next call tries again.
        Instance() = std::move(made);
    }
    return *Instance();
}

void FreeURLManager() {
    // Moved out first, so the shared pointer is already null while the manager is destroyed.
    // References obtained earlier from GetURLManager end here.
    std::unique_ptr<TZrURLManager> gone = std::move(Instance());
    gone.reset();
}

void SetURLManagerSettings(TZrURLManagerSettings ASettings) { NextSettings() = std::move(ASettings); }

}  // namespace news
