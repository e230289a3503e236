#pragma once

// The report data-server contract: a list widget hands its visible codes,
// its report definition and two callbacks to a server chosen by class name;
// the server subscribes, ranks whole lists and fills grid cells. The base
// holds what every server shares: the services, the special columns and the
// number, text and date formatting of a cell. Main thread only: the servers
// are driven by their list widgets through the graphics frame's checked
// dispatch, and the registry of server classes keeps a
// platform::ThreadAffinity of its own.

#include "core/contracts/ZrInterface.h"
#include "hqcalc/uZrTavroTypes.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/QuoteDataText.h"
#include "quotedata/reports/uZrLoadReport.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

class IZrSecurity;
class TZrParamInfo;

namespace widgets {
struct tagGridItem;
}

namespace quotedata {
class TZrHQRequestDataImpl;
class IGlobalRealTimeData;
class TZrHQDictionaryImpl;
class TZrHQExpressionsImpl;
class TZrHQFormatManager;
class TZrHQFormatItem;
class IZrHQSecurityManager;
class IZrWorldClock;
}  // namespace quotedata

namespace quotes::reports {

class TReportConfigModel;

using hqcalc::TZrSortDirection;
using quotedata::reports::TZrReportFieldInfo;
using quotedata::reports::TZrReportInfo;

enum TZrReportRankStatus { rsOpen, rsSuspend, rsClose };

// Code -> the names of the columns whose values changed; valid for the call.
using TZrReportUpdateList = std::map<std::string, std::vector<std::string>>;
using TZrReportDataUpdateEvent = std::function<void(const TZrReportUpdateList& AUpdateList)>;
// Codes in ranked order; valid for the call.
using TZrReprotListUpdateEvent = std::function<void(const std::vector<std::string>& AList)>;
// A raw cell value of servers that keep their own tables.
using TZrReportValue = std::variant<std::monostate, double, std::string>;

// What a server and a report widget take from the application (the quote
// add-in fills one set at start-up; tests hand their own). Null members and
// empty functions mean the service is missing: what needs it gives nothing.
struct TReportServices {
    quotedata::TZrHQRequestDataImpl* RequestData = nullptr;
    quotedata::IGlobalRealTimeData* Store = nullptr;
    const quotedata::TZrHQDictionaryImpl* Dictionary = nullptr;
    const quotedata::TZrHQExpressionsImpl* Expressions = nullptr;
    const quotedata::TZrHQFormatManager* Formats = nullptr;
    quotedata::IZrHQSecurityManager* HQSecurityManager = nullptr;
    quotedata::IZrWorldClock* WorldClock = nullptr;
    // "ISecurityInfoManager": the English name of an upper-case code.
    std::function<std::optional<std::string>(const std::string& ACode)> EnglishName;
    // The frame's security of a code (null when unknown).
    std::function<ZrPtr<IZrSecurity>(const std::string& ACode)> SecurityByCode;
    // "IUserSectorSort": a user sector's stored order as comma text, and storing one.
    std::function<std::string(const std::string& ASector)> UserSectorOrder;
    std::function<void(const std::string& ASector, const std::vector<std::string>& ACodes)> StoreUserSectorOrder;
    // "IRelatedSymbol": the A-share ("A") or H-share (else) codes of all A/H
    // pairs, and the A/H partner of a code (empty without one).
    std::function<std::vector<std::string>(const std::string& AKind)> AHCodeList;
    std::function<std::string(const std::string& ACode)> AHRelateCode;
    // The index-sector, belonging-sector and related-symbol services: the
    // constituent sector of an index code (empty when none), the sectors a
    // code belongs to, and all codes related to a code.
    std::function<std::string(const std::string& ACode)> IndexSector;
    std::function<std::vector<std::string>(const std::string& ACode)> BelongSectors;
    std::function<std::vector<std::string>(const std::string& ACode)> RelatedSymbols;
    // The application's command manager: runs the command of that id with
    // its parameters (none: null); false when it has no such command.
    std::function<bool(std::uint32_t AId, TZrParamInfo* AParams)> RunCommand;
    // The research view's assessment page of a code ("IOrvaneManager.
    // GetStockAssess": code, date yyyymmdd or 0, data type, organisation
    // text); empty while there is no research view.
    std::function<void(const std::string& ACode, std::int32_t ADate, std::int32_t ADataType,
                       const std::string& AOrganization)>
        StockAssess;
    // The logged-in user's role.
    std::function<std::string()> UserRole;
    // Shows the column chooser modally over the model; true when confirmed.
    std::function<bool(TReportConfigModel& AModel)> ShowColumnChooser;
    // A repeating main-loop timer: ATick runs every AIntervalMs until the
    // handle goes. Without it a live ranking is asked once, never refreshed.
    std::function<std::shared_ptr<void>(std::uint32_t AIntervalMs, std::function<void()> ATick)> StartTimer;
};

// The process's services (the quote add-in's, set once); tests replace them.
TReportServices& ReportServices();

// A cell's display format: unresolved, none for the column, or the item.
struct TCellFormat {
    enum TState : std::uint8_t { fsUnresolved, fsNone, fsItem };
    TState State = fsUnresolved;
    const quotedata::TZrHQFormatItem* Item = nullptr;
};

// A column whose cells show the row's place (its serial number), not the
// code's data: the one a re-sort of the same rows refills.
bool ShowsRowPlace(const TZrReportFieldInfo& AFieldInfo);

class IDynamicReportServer {
public:
    virtual ~IDynamicReportServer() = default;
    virtual void RequestData(const std::vector<std::string>& ARequestList) = 0;
    virtual void TerminateData() = 0;
    virtual void FillItemData(const std::string& AStockCode, int ARowIndex, const TZrReportFieldInfo& AFieldInfo,
                              ::widgets::tagGridItem& AItem) = 0;
    virtual TZrReportValue GetDataVale(const std::string& AStockCode, const std::string& AIndexName,
                                       std::int32_t AIndexId, int ARowIndex, int AColIndex) = 0;
    virtual void RequestList(const std::string& AListName, const TZrReportFieldInfo& AFieldInfo,
                             TZrSortDirection ASortType) = 0;
    // The value a code's cell of the column shows, unformatted, as a ranking
    // orders it; none when the code has none.
    virtual std::optional<double> RankValue(const std::string& AStockCode, const TZrReportFieldInfo& AFieldInfo) = 0;
    virtual void RestartRank() = 0;
    virtual TZrReportRankStatus GetRankStatus() = 0;
    virtual void SetReportInfo(const TZrReportInfo* Value) = 0;
    virtual void SetOnDataUpdate(TZrReportDataUpdateEvent Value) = 0;
    virtual void SetOnListUpdate(TZrReprotListUpdateEvent Value) = 0;
    virtual void SetRankStatus(TZrReportRankStatus Value) = 0;
    virtual std::uint32_t GetParam() = 0;
    virtual void SetParam(std::uint32_t Value) = 0;
};

class TZrDynamicReportServerBase : public IDynamicReportServer {
public:
    ~TZrDynamicReportServerBase() override;

    // Keeps the services; subclasses call it first.
    virtual void InitInstance(const TReportServices& AServices);

    void RequestData(const std::vector<std::string>&) override {}
    void TerminateData() override {}
    void FillItemData(const std::string& AStockCode, int ARowIndex, const TZrReportFieldInfo& AFieldInfo,
                      ::widgets::tagGridItem& AItem) override;
    TZrReportValue GetDataVale(const std::string&, const std::string&, std::int32_t, int, int) override { return {}; }
    void RequestList(const std::string&, const TZrReportFieldInfo&, TZrSortDirection) override {}
    std::optional<double> RankValue(const std::string& AStockCode, const TZrReportFieldInfo& AFieldInfo) override;
    void RestartRank() override {}
    TZrReportRankStatus GetRankStatus() override { return FRankStatus; }
    void SetReportInfo(const TZrReportInfo* Value) override { FReportInfo = Value; }
    void SetOnDataUpdate(TZrReportDataUpdateEvent Value) override { FOnDataUpdate = std::move(Value); }
    void SetOnListUpdate(TZrReprotListUpdateEvent Value) override { FOnListUpdate = std::move(Value); }
    void SetRankStatus(TZrReportRankStatus) override {}
    std::uint32_t GetParam() override { return FParam; }
    void SetParam(std::uint32_t Value) override { FParam = Value; }

    // The display format of a code's column: resolved once per quote type
    // and format name and kept here, typed (the grid cell holds no address).
    TCellFormat CellFormat(const std::string& AStockCode, const std::string& AFormatName);

protected:
    virtual TCellFormat PrepareItemFormat(const std::string& AStockCode, const std::string& AFormatName);
    virtual bool DealSpecialField(const std::string& AStockCode, int ARowIndex, const TZrReportFieldInfo& AFieldInfo,
                                  ::widgets::tagGridItem& AItem);
    virtual bool FillFieldValue(const std::string& AStockCode, int ARowIndex, const TZrReportFieldInfo& AFieldInfo,
                                ::widgets::tagGridItem& AItem);
    virtual void FillNumberValue(const std::string& AStockCode, const TZrReportFieldInfo& AFieldInfo,
                                 ::widgets::tagGridItem& AItem);
    virtual void FillStringValue(const std::string& AStockCode, const TZrReportFieldInfo& AFieldInfo,
                                 ::widgets::tagGridItem& AItem);
    virtual void FillDateValue(const std::string& AStockCode, const TZrReportFieldInfo& AFieldInfo,
                               ::widgets::tagGridItem& AItem);
    virtual bool GetNumberValue(const std::string& AStockCode, const std::string& AName, double& AValue,
                                const TZrReportFieldInfo& AFieldInfo);
    virtual bool GetStringValue(const std::string& AStockCode, const std::string& AName, std::string& AText,
                                const TZrReportFieldInfo& AFieldInfo);

    // The quote type (id, name) of a code; (0, "") without the service.
    std::pair<std::int32_t, std::string> QuoteTypeOf(const std::string& AStockCode);
    // Stores the text, marking a change of a non-empty shown text.
    static void StoreText(::widgets::tagGridItem& AItem, const std::string& AText);

    std::uint32_t FParam = 0;
    const TZrReportInfo* FReportInfo = nullptr;
    TZrReportRankStatus FRankStatus = rsOpen;
    TZrReportDataUpdateEvent FOnDataUpdate;
    TZrReprotListUpdateEvent FOnListUpdate;
    TReportServices FServices;

private:
    // (quote type id, format name) -> format, the names compared without
    // regard to case and looked up as given: each cell's fill looks its
    // format up, and an upper-case copy of the name for each was most of that.
    struct TFormatKeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& ALeft, const B& ARight) const {
            if (ALeft.first != ARight.first)
                return ALeft.first < ARight.first;
            return quotedata::TNoCaseLess{}(ALeft.second, ARight.second);
        }
    };
    std::map<std::pair<std::int32_t, std::string>, TCellFormat, TFormatKeyLess> m_formats;
    // A cell's fill asks for its format up to three times (the cell, its
    // value, its colour): the first answer serves the fill's others.
    struct TFormatMemo {
        const std::string* Code;
        const std::string* Name;
        TCellFormat Format;
    };
    const TFormatMemo* FFormatMemo = nullptr;
    // The quote types of the codes found so far, and the last one asked.
    using TQuoteType = std::pair<std::int32_t, std::string>;
    std::unordered_map<std::string, TQuoteType> m_typeOfCode;
    const std::pair<const std::string, TQuoteType>* m_lastType = nullptr;
};

// The data-server class registry: the seven names in registration order; a
// name registered without a class here (a server not built) makes nothing.
class TReportServerRegistry {
public:
    using TFactory = std::function<std::unique_ptr<TZrDynamicReportServerBase>()>;
    // False for a name registered before.
    bool Register(const std::string& AName, TFactory AFactory);
    // Gives a name registered without a class its class (a module above
    // builds it); false for an unknown name or one that has a class.
    bool Bind(const std::string& AName, TFactory AFactory);
    bool Has(const std::string& AName) const;
    // A new server for the exact name, initialised; null for a name not
    // registered or registered without a class.
    std::unique_ptr<IDynamicReportServer> Create(const std::string& AName, const TReportServices& AServices) const;
    const std::vector<std::string>& Names() const { return m_order; }

private:
    std::map<std::string, TFactory> m_classes;
    std::vector<std::string> m_order;
    platform::ThreadAffinity FThread;
};

// The program's registry.
TReportServerRegistry& ReportServerRegistry();

}  // namespace quotes::reports
