#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/contracts/ZrTypes.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

// The catalogue of trading applications: which brokers' offers (trade
// items) exist, which programs each holds, where they are downloaded from
// and installed to, and in a build for a few brokers (OEM mode) which of
// them are offered at all. Built on the main thread and read-only after,
// except for each application's IsAssociated; the download threads read
// nothing of it (the association items keep copies).
namespace research::trade {

enum TZrTATradeType { taStock, taFuture };
enum TZrTATradeCatalog { taCatalogAF, taCatalogGJ, taCatalogKX, taCatalogYZ, taUnknow };
// "AF", "GJ", "KX", "YZ" in any case; taUnknow otherwise.
TZrTATradeCatalog CatalogOf(const std::string& ACode);

struct TZrTATradeAppInfo {
    std::int32_t AppID = 0;
    std::string Name;
    std::string DisplayName;
    std::string URL;          // package path below the catalogue's PrxUrl
    std::string ExeFileName;  // program file inside the application folder
    bool IsAssociated = false;
    bool OnTop = false;
    bool DefaultInstalled = false;
    bool Visible = true;
};
using PZrTATradeAppInfo = TZrTATradeAppInfo*;

class TZrTADefine;

class TZrTATradeItem {
public:
    TZrTATradeItem(TZrTADefine* ADefine, TZrTATradeType AType) : FTradeType(AType), FTADefine(ADefine) {}

    int AppsCount() const { return static_cast<int>(FAppInfoList.size()); }
    PZrTATradeAppInfo GetAppInfo(int AIndex) const;
    PZrTATradeAppInfo FindAppByID(std::int32_t AID) const;
    PZrTATradeAppInfo AddAppInfo();
    void RemoveAppInfo(PZrTATradeAppInfo AInfo);

    const std::string& TradeID() const { return FTradeID; }
    TZrTATradeCatalog TradeCatalog() const { return FTradeCatalog; }
    const std::string& TradeCatalogName() const { return FTradeCatalogName; }
    const std::string& TradeName() const { return FTradeName; }
    const std::string& TradeDisplayName() const { return FTradeDisplayName; }
    TZrTATradeType TradeType() const { return FTradeType; }
    const std::string& IconURL() const { return FIconIndex; }
    // Also sets the local icon file (and makes its folder).
    void SetIconURL(const std::string& AValue);
    TZrTADefine* TADefine() const { return FTADefine; }
    bool Visible() const { return FVisible; }
    const std::string& WebSite() const { return FWebSite; }
    // Its position in the catalogue's list of all items; -1 when not there.
    int SerialID() const;
    int InstalledAppCount() const;
    const std::filesystem::path& LocalIconFileName() const { return FLocalIconFileName; }
    // InstallPath/TradeID/ and TempInstallPath/TradeID/.
    std::filesystem::path GetInstallDir() const;
    std::filesystem::path GetTempInstallDir() const;

private:
    friend class TZrTADefine;
    std::vector<std::unique_ptr<TZrTATradeAppInfo>> FAppInfoList;
    TZrTATradeType FTradeType;
    std::string FTradeName;
    TZrTATradeCatalog FTradeCatalog = taUnknow;
    std::string FIconIndex;
    std::string FTradeCatalogName;
    std::string FTradeID;
    TZrTADefine* FTADefine;
    std::string FTradeDisplayName;
    bool FVisible = true;
    std::string FWebSite;
    std::filesystem::path FLocalIconFileName;
};

// One catalog of a type: its code text, its caption and its items in file
// order (the catalogue keeps the catalogs sorted by "code=caption").
struct TZrTACatalog {
    std::string Code;
    std::string Name;
    std::vector<std::unique_ptr<TZrTATradeItem>> Items;
};

class TZrTAZelmAD {
public:
    std::string Comment;
    std::string Caption;
    bool Visible = true;
    std::string ImagePath;
};

class TZrTAOemInfo {
public:
    TStringList OrderTradeApps;
    TStringList DefaultTradeApps;
    std::string BrokerID;
    bool LoadAllApps = false;
};

// What the catalogue is read from. The texts are the files' bytes; the
// folders are where the installation keeps its programs (InstallPath is
// UserRoot + the file's Path) and its downloads (TempRoot + "Trade").
struct TZrTADefineInput {
    std::string CatalogueXml;
    std::optional<std::string> OEMListXml;  // nullopt: no OEMBrokerList.xml
    // The login's OEM items ("IOEMInfo"): a value by name, nullopt when
    // absent; null when the login registered none.
    std::function<std::optional<std::string>(const std::string&)> OEMInfoValue;
    std::filesystem::path UserRoot;
    std::filesystem::path TempRoot;
    bool MakeFolders = true;
};

class TZrTADefine {
public:
    // Reads everything; a text that does not parse shows its message and
    // throws EReadError("Read Integeration XML File Error.").
    explicit TZrTADefine(const TZrTADefineInput& AInput);
    ~TZrTADefine();
    TZrTADefine(const TZrTADefine&) = delete;
    TZrTADefine& operator=(const TZrTADefine&) = delete;

    // The catalogue of the installation: trading/TradeAssociateDefine.xml
    // and trading/OEMBrokerList.xml of the trusted etc files (never a pushed
    // one), the user's folder and the temporary folder. A missing catalogue
    // shows its message and throws as above.
    static std::unique_ptr<TZrTADefine> LoadInstalled(
        std::function<std::optional<std::string>(const std::string&)> AOEMInfoValue);

    TZrTATradeItem* ZelmStockTerminal() const { return FindTradeItem("zelmstock"); }
    TZrTATradeItem* ZelmFutureTerminal() const { return FindTradeItem("zelmfuture"); }
    const std::vector<TZrTACatalog>& StockTrader() const { return FStockTradeItemList; }
    const std::vector<TZrTACatalog>& FutureTrader() const { return FFutureTradeItemList; }
    const std::filesystem::path& InstallPath() const { return FInstallPath; }
    const std::string& PrxUrl() const { return FPrxUrl; }
    const std::string& TopMark() const { return FTopMarket; }
    const std::filesystem::path& TempInstallPath() const { return FTempInstallPath; }
    bool OEMMode() const { return FNeedFilterBroker; }
    const std::vector<std::unique_ptr<TZrTAOemInfo>>& OEMBrokerList() const { return FOEMBrokerList; }
    const TZrTAZelmAD& ZelmStockAD() const { return FZelmStockAD; }
    const TZrTAZelmAD& ZelmFutureAD() const { return FZelmFutureAD; }
    int ItemCount() const { return static_cast<int>(FAllItemList.size()); }

    // (application id as text, its item) of every default application, in
    // serial order.
    std::vector<std::pair<std::string, TZrTATradeItem*>> GetDefaultInstallTradeItem() const;
    // By name, id or display name, ignoring case; null when none.
    TZrTATradeItem* FindTradeItem(const std::string& AKey) const;
    TZrTATradeItem* TradeItemBySerial(int ASerial) const;
    TZrTAOemInfo* FindOEMInfo(const TZrTATradeItem* AItem) const;
    int SerialOf(const TZrTATradeItem* AItem) const;
    bool MakeFolders() const { return FMakeFolders; }

private:
    void LoadOEMList(const pugi::xml_document& ADoc);
    void LoadOEMInfo(const std::function<std::optional<std::string>(const std::string&)>& AValue);
    void LoadTradeDefine(const pugi::xml_document& ADoc);
    void LoadItems(pugi::xml_node ANode, TZrTATradeType AType, std::vector<TZrTACatalog>& AList);
    void TrimBroker(TZrTAOemInfo& ABroker) const;

    std::vector<TZrTATradeItem*> FAllItemList;
    std::vector<std::unique_ptr<TZrTAOemInfo>> FOEMBrokerList;
    std::vector<TZrTACatalog> FStockTradeItemList;
    std::vector<TZrTACatalog> FFutureTradeItemList;
    std::filesystem::path FInstallPath;
    std::filesystem::path FTempInstallPath;
    std::string FTopMarket;
    std::string FPrxUrl;
    bool FNeedFilterBroker = false;
    TZrTAZelmAD FZelmStockAD;
    TZrTAZelmAD FZelmFutureAD;
    std::filesystem::path FUserRoot;
    std::filesystem::path FTempRoot;
    bool FMakeFolders = true;
};

// A boolean attribute: "true"/"false" in any case or a number (0 false);
// nullopt for anything else.
std::optional<bool> TABoolOf(const std::string& AText);

}  // namespace research::trade
