#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "screener/SecQuery/QEBaseCollections.h"
#include "screener/SecQuery/ZrDataServiceBroker.h"

class IZrCommPool;

// The screener's data client: a whole table per data function and parameter
// values (one row per security of the scope), fetched from the data broker
// and cached, so a security's value is a look-up. Shared by the main thread
// (scope, cache clearing) and the executor's worker (the data routines);
// every cache operation is under the lock, and tables travel as shared
// pointers so a clear never frees one a reader holds.
namespace screener::secquery {

class TQECondition;
class TQEPlan;
using TQEDataTablePtr = std::shared_ptr<const TQEDataTable>;

class TJPDataManager {
public:
    // The pool to post through; by default the data-cube add-in's context's.
    using PoolSource = std::function<ZrPtr<IZrCommPool>()>;
    // ABroker: the matrix data-service client (a default one when null).
    explicit TJPDataManager(PoolSource APool = {}, std::unique_ptr<TZrDataServiceBroker> ABroker = nullptr);
    TJPDataManager(const TJPDataManager&) = delete;
    TJPDataManager& operator=(const TJPDataManager&) = delete;

    // The program's one client; ReCreate replaces it (with APool as its pool
    // and ABroker as its data-service client when given).
    static std::shared_ptr<TJPDataManager> InitInstance(bool AReCreate = false, PoolSource APool = {},
                                                        std::unique_ptr<TZrDataServiceBroker> ABroker = nullptr);

    // The data-service path with the key-list cache; null when nothing came.
    TQEDataTablePtr JPGetData(std::string_view AFuncID, std::string_view AParamValues);
    // The key-list cache, else a data-service request that is not kept.
    TQEDataTablePtr GetData2(std::string_view AFuncID, std::string_view AParamValues, std::string_view AZelmCode);
    // One data-service request for texts of a function id, ";" and its
    // parameter text; not kept.
    TQEDataTablePtr GetMultiFuncData(const std::vector<std::string>& AFuncStrList);
    // One request for the plan's conditions not cached yet; each condition's
    // table goes into the unique-id cache.
    void PreloadSystemData(const TQEPlan& APlan);
    // Makes GetData2's request and keeps nothing.
    void LoadData(std::string_view AZelmCode, std::string_view AFuncID, std::string_view AParamValues);

    // The data-broker path with the unique-id cache; null when nothing came.
    TQEDataTablePtr GetTWData(std::string_view AFuncID, std::string_view AParamValues, std::string_view AZelmCode);
    TQEDataTablePtr GetDataTableFromCache(std::string_view AFuncID, std::string_view AParamValues) const;
    void ClearData();
    static std::string GetUniqueID(std::string_view AFuncID, std::string_view AParamValues);
    // Empty when the catalogue lacks the function or the id is cached.
    std::string GetUniqueID(const TQECondition& ACondition) const;
    // The cached value of the code (0 when the table has none); Null without a table.
    Variant GetDataFromCache(std::string_view AZelmCode, std::string_view AFuncID, std::string_view AParamValues) const;
    bool IsSupported(std::string_view) const { return true; }

    std::vector<std::string> ZelmCodes() const;
    void SetZelmCodes(std::vector<std::string> ACodes);

    // Read gives the client's own (never set); write sets the data-service
    // client's.
    std::string URL() const { return url_; }
    void SetURL(std::string AURL);

    // Fired by JPGetData on the requesting thread: before every look-up, and
    // after one that gives nothing.
    std::function<void()> BeforeDownData;
    std::function<void()> AfterDownData;

    // Where a failed post is told (the screener page shows it); called on the
    // requesting thread.
    std::function<void(const std::string&)> OnNotice;

    // The page's clean-all-data command.
    static std::atomic<bool> CleanAllDataRequested;

    // The request body for a function, its parameter text and the codes
    // (code page 936, with its closing zero byte).
    static std::string BuildMatrixRequestText(std::string_view AFuncID, std::string_view AParamValues,
                                              const std::vector<std::string>& ACodes);
    // A data-broker answer as a table; throws on an error answer, no report
    // or an unsupported column type.
    static std::unique_ptr<TQEDataTable> DecodeMatrixResponse(std::string_view AAnswer, std::string_view AFuncID);

private:
    class TQEDataHashItem : public TQEHashItem {
    public:
        TQEDataTablePtr Data;
    };
    TQEDataTablePtr FindCachedTable(const std::string& AKey);
    TQEDataTablePtr RequestFromDataService(std::string_view AFuncID, std::string_view AParamValues);
    TQEDataTablePtr RequestPelmoMatrix(std::string_view AFuncID, std::string_view AParamValues);
    void Notice(const std::string& AText);

    PoolSource pool_;
    mutable std::mutex lock_;
    TQEHashCollection items_{1024};
    std::vector<std::string> zelmCodes_;
    std::unique_ptr<TZrDataServiceBroker> broker_;
    // The key-list cache: "<function>=<parameters>" (ASCII case ignored).
    std::vector<std::pair<std::string, TQEDataTablePtr>> keyList_;
    std::string url_;
};

}  // namespace screener::secquery
