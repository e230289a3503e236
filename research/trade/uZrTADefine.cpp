/*
 * Builds the catalogue in one pass inside the constructor: the broker restriction is read first,
 * because it decides which items and programs the XML loader keeps. Each item is owned by its
 * catalog in the stock or future list, while FAllItemList holds plain pointers to the same items
 * and gives them their serial numbers. After loading, the brokers are checked against the items
 * that exist, and a restriction that matches nothing is dropped and the catalogue loaded again
 * without it. Catalogue paths are joined to the user's folder only after their parts have been
 * checked.
 */
#include "research/trade/uZrTADefine.h"

#include <algorithm>
#include <system_error>

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "research/trade/uZrTAMessageUtil.h"
#include "updater/ListTrust.h"

namespace research::trade {

namespace fs = std::filesystem;
using platform::text::asciiEqualNoCase;
using platform::text::asciiLower;

namespace {

// Shared by every failure to find, read or parse a file; the message shown beforehand tells the
// cases apart.
constexpr const char* kReadError = "Read Integeration XML File Error.";
// Catalogue files are a few kilobytes; a bigger one is not ours.
constexpr std::size_t kMaxCatalogueBytes = std::size_t{4} << 20;

std::string attr(pugi::xml_node ANode, const char* AName, const std::string& ADefault = {}) {
    // The default stands in for an absent attribute only: DisplayName="" stays empty and does not
    // fall back to Name.
    const pugi::xml_attribute a = ANode.attribute(AName);
    return a ? std::string(a.value()) : ADefault;
}

bool hasAttr(pugi::xml_node ANode, const char* AName) { return static_cast<bool>(ANode.attribute(AName)); }

// A boolean attribute: absent gives AAbsent, not a boolean gives ABad.
bool boolAttr(pugi::xml_node ANode, const char* AName, bool AAbsent, bool ABad) {
    if (!hasAttr(ANode, AName))
        return AAbsent;
    // Visible="yes" is not a boolean, so it hides an item or a program (ABad false) but shows an
    // advertisement (ABad true).
    return TABoolOf(attr(ANode, AName)).value_or(ABad);
}

pugi::xml_node childNoCase(pugi::xml_node AParent, std::string_view AName) {
    for (pugi::xml_node n = AParent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && asciiEqualNoCase(n.name(), AName))
            return n;
    // The null node has no children, so a caller's loop over it simply does not run.
    return {};
}

void makeFolder(const fs::path& AFolder, bool AMake) {
    if (!AMake || AFolder.empty())
        return;
    std::error_code ec;
    // The error code keeps this from throwing: a folder that can't be made does not stop the
    // catalogue from loading.
    fs::create_directories(AFolder, ec);
}

// A path the catalogue names below one of our folders, its parts checked as
// the updater checks a list's paths (no root, no "..").
std::optional<fs::path> below(const fs::path& ARoot, const std::string& ARelative) {
    const auto parts = updater::SplitListPath(ARelative);
    if (!parts)
        return std::nullopt;
    fs::path p = ARoot;
    for (const std::string& part : *parts)
        p /= part;
    return p;
}

void parseOrThrow(pugi::xml_document& ADoc, const std::string& AText, const std::string& AMessage) {
    std::string error;
    if (!core::loadXmlText(ADoc, AText, &error)) {
        AddTALog(error);
        TAShared().Error(AMessage);
        throw EReadError(kReadError);
    }
}

}  // namespace

std::optional<bool> TABoolOf(const std::string& AText) {
    const std::string t(platform::text::trim(AText));
    if (asciiEqualNoCase(t, "true"))
        return true;
    if (asciiEqualNoCase(t, "false"))
        return false;
    // Any number but zero is true, so "2" and "-1" count as true.
    if (const auto n = platform::text::parseInt64(t))
        return *n != 0;
    return std::nullopt;
}

TZrTATradeCatalog CatalogOf(const std::string& ACode) {
    static const std::pair<const char*, TZrTATradeCatalog> kCodes[] = {
        {"AF", taCatalogAF}, {"GJ", taCatalogGJ}, {"KX", taCatalogKX}, {"YZ", taCatalogYZ}};
    for (const auto& [code, catalog] : kCodes)
        if (asciiEqualNoCase(ACode, code))
            return catalog;
    return taUnknow;
}

// --- TZrTATradeItem --------------------------------------------------------

PZrTATradeAppInfo TZrTATradeItem::GetAppInfo(int AIndex) const {
    if (AIndex < 0 || AIndex >= AppsCount())
        return nullptr;
    return FAppInfoList[static_cast<std::size_t>(AIndex)].get();
}

PZrTATradeAppInfo TZrTATradeItem::FindAppByID(std::int32_t AID) const {
    for (const auto& app : FAppInfoList)
        if (app->AppID == AID)
            return app.get();
    return nullptr;
}

// Each record is allocated on its own, so the returned pointer stays valid while the list grows,
// until RemoveAppInfo or the end of the item.
PZrTATradeAppInfo TZrTATradeItem::AddAppInfo() {
    FAppInfoList.push_back(std::make_unique<TZrTATradeAppInfo>());
    return FAppInfoList.back().get();
}

void TZrTATradeItem::RemoveAppInfo(PZrTATradeAppInfo AInfo) {
    // Compares addresses, not ids, so another program with the same AppID stays. AInfo dangles
    // afterwards.
    std::erase_if(FAppInfoList, [AInfo](const auto& p) { return p.get() == AInfo; });
}

void TZrTATradeItem::SetIconURL(const std::string& AValue) {
    FIconIndex = AValue;
    // Cleared first, so that a rejected or empty value does not leave the previous icon's path
    // behind.
    FLocalIconFileName.clear();
    if (AValue.empty() || !FTADefine || FTADefine->InstallPath().empty())
        return;
    // A URL path: its leading '/' is not a root here.
    const std::size_t start = AValue.find_first_not_of("/\\");
    // A value made only of slashes has no start, and substr would throw on npos. "/img/a.ico"
    // becomes img/a.ico below the install folder.
    if (const auto file = below(FTADefine->InstallPath(), start == std::string::npos ? "" : AValue.substr(start))) {
        FLocalIconFileName = *file;
        makeFolder(file->parent_path(), FTADefine->MakeFolders());
        AddTALog("返回图标文件路径 。。。");
    } else {
        AddTALog("图标路径无效: " + AValue);
    }
}

int TZrTATradeItem::SerialID() const { return FTADefine ? FTADefine->SerialOf(this) : -1; }

int TZrTATradeItem::InstalledAppCount() const {
    return static_cast<int>(
        std::count_if(FAppInfoList.begin(), FAppInfoList.end(), [](const auto& a) { return a->IsAssociated; }));
}

fs::path TZrTATradeItem::GetInstallDir() const {
    // The id becomes a folder name, so it must be a single name. Otherwise the result is an empty
    // path, which callers have to check for before using it.
    if (!FTADefine || FTADefine->InstallPath().empty() || !updater::IsOneFileName(FTradeID))
        return {};
    return FTADefine->InstallPath() / FTradeID;
}

fs::path TZrTATradeItem::GetTempInstallDir() const {
    if (!FTADefine || FTADefine->TempInstallPath().empty() || !updater::IsOneFileName(FTradeID))
        return {};
    return FTADefine->TempInstallPath() / FTradeID;
}

// --- TZrTADefine -----------------------------------------------------------

TZrTADefine::TZrTADefine(const TZrTADefineInput& AInput)
    : FUserRoot(AInput.UserRoot), FTempRoot(AInput.TempRoot), FMakeFolders(AInput.MakeFolders) {
    // The list file takes precedence: when it is present the login's values are not asked for,
    // even if the list names no broker.
    if (AInput.OEMListXml) {
        pugi::xml_document oem;
        parseOrThrow(oem, *AInput.OEMListXml, "读OEM交易软件列表文件时发生错误！");
        LoadOEMList(oem);
    } else if (AInput.OEMInfoValue) {
        LoadOEMInfo(AInput.OEMInfoValue);
    }
    // LoadItems reads this flag, so it must be set before the catalogue is loaded.
    FNeedFilterBroker = !FOEMBrokerList.empty();
    pugi::xml_document doc;
    parseOrThrow(doc, AInput.CatalogueXml, "读交易软件列表时发生错误！");
    LoadTradeDefine(doc);
    // Runs backwards, because erasing an entry shifts only those already visited.
    for (std::size_t i = FOEMBrokerList.size(); i-- > 0;) {
        TrimBroker(*FOEMBrokerList[i]);
        if (!FindTradeItem(FOEMBrokerList[i]->BrokerID))
            FOEMBrokerList.erase(FOEMBrokerList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    FNeedFilterBroker = !FOEMBrokerList.empty();
    // If the only broker is "B1" and the catalogue has no such item, the first load keeps nothing
    // and the broker is erased. This second load then runs unfiltered and offers the normal items.
    if (!FNeedFilterBroker && FAllItemList.empty())
        LoadTradeDefine(doc);
}

TZrTADefine::~TZrTADefine() = default;

std::unique_ptr<TZrTADefine> TZrTADefine::LoadInstalled(
    std::function<std::optional<std::string>(const std::string&)> AOEMInfoValue) {
    TZrTADefineInput input;
    const auto catalogue = platform::paths::findTrustedEtcFile("trading/TradeAssociateDefine.xml");
    if (!catalogue) {
        TAShared().Error("交易软件列表文件不存在！");
        throw EReadError(kReadError);
    }
    const auto text = platform::file::readFile(*catalogue, kMaxCatalogueBytes);
    if (!text) {
        TAShared().Error("读交易软件列表时发生错误！");
        throw EReadError(kReadError);
    }
    input.CatalogueXml = *text;
    if (const auto oem = platform::paths::findTrustedEtcFile("trading/OEMBrokerList.xml")) {
        input.OEMListXml = platform::file::readFile(*oem, kMaxCatalogueBytes);
        // A list that exists but can't be read must fail here: left as nullopt it would count as
        // no list at all, and the catalogue could load without its restriction.
        if (!input.OEMListXml) {
            TAShared().Error("读OEM交易软件列表文件时发生错误！");
            throw EReadError(kReadError);
        }
    }
    input.OEMInfoValue = std::move(AOEMInfoValue);
    input.UserRoot = platform::paths::userDir();
    input.TempRoot = fs::path(tools::GetTmpPath());
    return std::make_unique<TZrTADefine>(input);
}

void TZrTADefine::LoadOEMList(const pugi::xml_document& ADoc) {
    const pugi::xml_node list = childNoCase(ADoc, "BrokerList");
    for (pugi::xml_node b = list.first_child(); b; b = b.next_sibling()) {
        if (b.type() != pugi::node_element || !asciiEqualNoCase(b.name(), "BrokerItem"))
            continue;
        const std::string id = attr(b, "ID");
        TZrTAOemInfo* broker = nullptr;
        // Elements with the same broker ID in any case are merged into one entry, so their
        // programs add up.
        for (const auto& e : FOEMBrokerList)
            if (asciiEqualNoCase(e->BrokerID, id))
                broker = e.get();
        if (!broker) {
            FOEMBrokerList.push_back(std::make_unique<TZrTAOemInfo>());
            broker = FOEMBrokerList.back().get();
            broker->BrokerID = id;
        }
        for (pugi::xml_node a = b.first_child(); a; a = a.next_sibling()) {
            if (a.type() != pugi::node_element || !asciiEqualNoCase(a.name(), "App"))
                continue;
            const std::string app = attr(a, "ID");
            auto addOnce = [&app](TStringList& AList) {
                if (std::find(AList.begin(), AList.end(), app) == AList.end())
                    AList.push_back(app);
            };
            // A default program is also entered as an ordered one, which TrimBroker relies on when
            // it checks the defaults.
            addOnce(broker->OrderTradeApps);
            if (boolAttr(a, "Default", false, false))
                addOnce(broker->DefaultTradeApps);
        }
    }
}

void TZrTADefine::LoadOEMInfo(const std::function<std::optional<std::string>(const std::string&)>& AValue) {
    const auto item = AValue("StockItemID");
    if (!item || item->empty())
        return;
    auto broker = std::make_unique<TZrTAOemInfo>();
    broker->BrokerID = *item;
    // The login names one item and at most one default program, so all programs of that item are
    // let through. TrimBroker later replaces OrderTradeApps with the full list.
    broker->LoadAllApps = true;
    if (const auto app = AValue("StockAppInfoID"); app && !app->empty()) {
        broker->OrderTradeApps.push_back(*app);
        broker->DefaultTradeApps.push_back(*app);
    }
    FOEMBrokerList.push_back(std::move(broker));
}

void TZrTADefine::LoadTradeDefine(const pugi::xml_document& ADoc) {
    const pugi::xml_node root = ADoc.child("TradeDefine");
    if (!root)
        return;
    // Must come before the items: their icon paths need FInstallPath and their OnTop flags need
    // FTopMarket.
    if (const pugi::xml_node install = root.child("InstallPath")) {
        FPrxUrl = attr(install, "PrxUrl");
        FTopMarket = attr(install, "TopMark");
        // The installation may be read-only: programs go into the user's folder.
        if (const auto folder = below(FUserRoot, attr(install, "Path", "trading"))) {
            FInstallPath = *folder;
        } else {
            AddTALog("安装目录无效: " + attr(install, "Path"));
            FInstallPath = FUserRoot / "trading";
        }
        makeFolder(FInstallPath, FMakeFolders);
        // Without the attribute the current debug setting is left alone; a value that is not a
        // boolean turns it off.
        if (hasAttr(install, "Debug"))
            TAShared().SetDebug(TABoolOf(attr(install, "Debug")).value_or(false));
        FTempInstallPath = FTempRoot / "Trade";
        makeFolder(FTempInstallPath, FMakeFolders);
    }
    // The plain pointers go before LoadItems destroys the items they point to, which matters on a
    // second load. Stock items are added first: with 3 of them, the first future item has serial
    // 3.
    FAllItemList.clear();
    LoadItems(root.child("taStock"), taStock, FStockTradeItemList);
    LoadItems(root.child("taFuture"), taFuture, FFutureTradeItemList);
    if (const pugi::xml_node ad = root.child("ZelmAD")) {
        for (pugi::xml_node n = ad.first_child(); n; n = n.next_sibling()) {
            TZrTAZelmAD* target = asciiEqualNoCase(n.name(), "taStock")    ? &FZelmStockAD
                                  : asciiEqualNoCase(n.name(), "taFuture") ? &FZelmFutureAD
                                                                           : nullptr;
            if (!target || n.type() != pugi::node_element)
                continue;
            target->Visible = boolAttr(n, "Visible", true, true);
            // Absent texts keep the value the advertisement already has.
            if (hasAttr(n, "Caption"))
                target->Caption = attr(n, "Caption");
            if (hasAttr(n, "Comment"))
                target->Comment = attr(n, "Comment");
            if (hasAttr(n, "ImagePath"))
                target->ImagePath = attr(n, "ImagePath");
        }
    }
}

void TZrTADefine::LoadItems(pugi::xml_node ANode, TZrTATradeType AType, std::vector<TZrTACatalog>& AList) {
    AList.clear();
    for (pugi::xml_node e = ANode.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element)
            continue;
        auto item = std::make_unique<TZrTATradeItem>(this, AType);
        item->FTradeID = attr(e, "Id");
        item->FTradeName = attr(e, "Name");
        item->FTradeDisplayName = attr(e, "DisplayName", item->FTradeName);
        item->FVisible = boolAttr(e, "Visible", true, false);
        TZrTAOemInfo* broker = nullptr;
        // With a broker restriction the item's own Visible and Default do not count, only whether
        // a broker has its TradeID, which is why FTradeID is set above. Without one, a hidden item
        // is still kept if it is marked Default.
        if (FNeedFilterBroker) {
            broker = FindOEMInfo(item.get());
            if (!broker)
                continue;
        } else if (!boolAttr(e, "Default", false, false) && !item->FVisible) {
            continue;
        }
        item->FWebSite = attr(e, "WebSite");
        const std::string code = attr(e, "TradeCatalog");
        item->FTradeCatalog = CatalogOf(code);
        item->FTradeCatalogName = attr(e, "TradeCatalogName");
        item->SetIconURL(attr(e, "IconIndex"));
        for (pugi::xml_node a = e.first_child(); a; a = a.next_sibling()) {
            if (a.type() != pugi::node_element)
                continue;
            const auto id = platform::text::parseInt32(attr(a, "Id"));
            if (!id) {
                AddTALog("应用编号无效: " + attr(a, "Id"));
                continue;
            }
            PZrTATradeAppInfo app = item->AddAppInfo();
            app->AppID = *id;
            app->Name = attr(a, "Name");
            app->DisplayName = attr(a, "DisplayName", app->Name);
            app->URL = attr(a, "Url");
            app->ExeFileName = attr(a, "ExeFileName");
            // The presence check matters: an absent Release reads as empty and would otherwise
            // equal an empty TopMark.
            app->OnTop = hasAttr(a, "Release") && asciiEqualNoCase(attr(a, "Release"), FTopMarket);
            app->DefaultInstalled = boolAttr(a, "Default", false, false);
            app->Visible = boolAttr(a, "Visible", true, false);
            // The program must lie inside its application folder.
            const bool exeInside = updater::SplitListPath(app->ExeFileName).has_value();
            if (!exeInside)
                AddTALog("交易程序文件名无效，已忽略: " + app->ExeFileName);
            // Ids are compared as text in the form to_string gives, so "07" in a broker's list
            // does not select program 7. The broker pointer is set whenever the filter is on,
            // since items without one were skipped above.
            const bool keep =
                exeInside &&
                (FNeedFilterBroker
                     ? broker->LoadAllApps || std::find(broker->OrderTradeApps.begin(), broker->OrderTradeApps.end(),
                                                        std::to_string(app->AppID)) != broker->OrderTradeApps.end()
                     : app->Visible);
            if (!keep)
                item->RemoveAppInfo(app);
        }
        auto catalog = std::find_if(AList.begin(), AList.end(),
                                    [&code](const TZrTACatalog& c) { return asciiEqualNoCase(c.Code, code); });
        // The first item with a code creates the catalog and so decides its caption and the
        // spelling of its code.
        if (catalog == AList.end()) {
            AList.push_back(TZrTACatalog{code, item->FTradeCatalogName, {}});
            catalog = AList.end() - 1;
        }
        // Added even if no program was kept, so AppsCount may be 0. The pointer outlives the move
        // below and the sort, as both move the owner and not the item.
        FAllItemList.push_back(item.get());
        catalog->Items.push_back(std::move(item));
    }
    // Reorders the catalogs only; serials keep the order of the file.
    std::stable_sort(AList.begin(), AList.end(), [](const TZrTACatalog& a, const TZrTACatalog& b) {
        return asciiLower(a.Code + "=" + a.Name) < asciiLower(b.Code + "=" + b.Name);
    });
}

void TZrTADefine::TrimBroker(TZrTAOemInfo& ABroker) const {
    const TZrTATradeItem* item = FindTradeItem(ABroker.BrokerID);
    if (!item) {
        ABroker.OrderTradeApps.clear();
        ABroker.DefaultTradeApps.clear();
        return;
    }
    if (ABroker.LoadAllApps) {
        ABroker.OrderTradeApps.clear();
        for (int i = 0; i < item->AppsCount(); ++i)
            ABroker.OrderTradeApps.push_back(std::to_string(item->GetAppInfo(i)->AppID));
    } else {
        // An id that is not a number is looked up as -1. The programs were already filtered on
        // loading, so this drops ids the catalogue doesn't have.
        std::erase_if(ABroker.OrderTradeApps, [item](const std::string& id) {
            return !item->FindAppByID(platform::text::parseInt32(id).value_or(-1));
        });
    }
    // Has to follow the settling of OrderTradeApps, because a default survives only if it is still
    // in that list.
    std::erase_if(ABroker.DefaultTradeApps, [&ABroker](const std::string& id) {
        return std::find(ABroker.OrderTradeApps.begin(), ABroker.OrderTradeApps.end(), id) ==
               ABroker.OrderTradeApps.end();
    });
}

// Goes by the catalogue's Default flags, not by a broker's DefaultTradeApps. An id can appear more
// than once when several items use it, so the item is part of the result.
std::vector<std::pair<std::string, TZrTATradeItem*>> TZrTADefine::GetDefaultInstallTradeItem() const {
    std::vector<std::pair<std::string, TZrTATradeItem*>> out;
    for (TZrTATradeItem* item : FAllItemList)
        for (int i = 0; i < item->AppsCount(); ++i)
            if (item->GetAppInfo(i)->DefaultInstalled)
                out.emplace_back(std::to_string(item->GetAppInfo(i)->AppID), item);
    return out;
}

// The first item in serial order wins on any of the three texts, so an earlier item's name beats a
// later item's id.
TZrTATradeItem* TZrTADefine::FindTradeItem(const std::string& AKey) const {
    for (TZrTATradeItem* item : FAllItemList)
        if (asciiEqualNoCase(item->TradeName(), AKey) || asciiEqualNoCase(item->TradeID(), AKey) ||
            asciiEqualNoCase(item->TradeDisplayName(), AKey))
            return item;
    return nullptr;
}

TZrTATradeItem* TZrTADefine::TradeItemBySerial(int ASerial) const {
    if (ASerial < 0 || ASerial >= ItemCount())
        return nullptr;
    return FAllItemList[static_cast<std::size_t>(ASerial)];
}

TZrTAOemInfo* TZrTADefine::FindOEMInfo(const TZrTATradeItem* AItem) const {
    if (!FNeedFilterBroker || !AItem)
        return nullptr;
    // Matches the id alone, unlike FindTradeItem, which also takes names.
    for (const auto& b : FOEMBrokerList)
        if (asciiEqualNoCase(b->BrokerID, AItem->TradeID()))
            return b.get();
    return nullptr;
}

int TZrTADefine::SerialOf(const TZrTATradeItem* AItem) const {
    // Searches by address and reverses TradeItemBySerial; an item still being loaded is not in the
    // list yet and gives -1.
    const auto it = std::find(FAllItemList.begin(), FAllItemList.end(), AItem);
    return it == FAllItemList.end() ? -1 : static_cast<int>(it - FAllItemList.begin());
}

}  // namespace research::trade
