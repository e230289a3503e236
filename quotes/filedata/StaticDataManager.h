#pragma once

// The static-data manager serves the sector-analysis files ("SA01.xml" ...):
// on the first request for a file it brings the local copy up to date
// through the downloader, reads it into a data table indexed by security
// code and keeps the table for the life of the manager. One per process,
// owned by the shared cache ("IStaticDataManager"). Main thread only: the
// manager keeps a platform::ThreadAffinity and checks it at each request.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotes/filedata/ZrDownLoader.h"

class IZrCache;
class IZrContext;

namespace quotes::filedata {

class TQEDataTable;

// Where the managers fetch their files.
struct TFileServerSettings {
    ZrPtr<core::IComm> Comm;
    // The address of the server alias "BaseFile"; empty: nothing is downloaded.
    std::string FileServer;
    // Runs each request (the progress window in the program); null: pumped.
    TJobRunner Runner;
};

// The communication object "vasko" of the context's cache and the address
// the login session gives for "BaseFile" (empty when it knows none).
TFileServerSettings FileServerSettingsOf(IZrContext* AContext, TJobRunner ARunner);

class ZR_INTERFACE IStaticDataManager : public virtual IZrUnknown {
public:
    // The table of the file; the manager owns it. Malformed XML throws
    // EReadError and caches nothing.
    virtual TQEDataTable* GetStaticData(const std::string& ADataName) = 0;
};

// The column set and bucket count of a sector-analysis file, chosen by its
// name ignoring letter case; unknown names give no columns and 10 buckets.
struct TStaticColumnSet {
    int Buckets = 10;
    std::vector<std::string> Columns;
};
const TStaticColumnSet& StaticColumnSetOf(const std::string& ADataName);

// Reads a sector-analysis document into the table: every child of the
// document element is a row, every child element of a row a cell of the
// column of its name (letter case ignored). False, with the reason, when
// the bytes are not well-formed XML.
bool LoadStaticTable(TQEDataTable& ATable, std::string_view AXml, std::string* AError = nullptr);

class TZrStaticDataManager : public TZrRefCounted, public IStaticDataManager {
public:
    static constexpr const char* kCacheKey = "IStaticDataManager";
    static constexpr const char* kDataDomain = "/FileServer/DataFile.aspx?cfg=data";

    explicit TZrStaticDataManager(TFileServerSettings ASettings);
    ~TZrStaticDataManager() override;

    // The cache's manager, made and registered there when it has none.
    static ZrPtr<IStaticDataManager> InitInstance(IZrCache* ACache, TFileServerSettings ASettings);

    TQEDataTable* GetStaticData(const std::string& ADataName) override;

    // Files read so far (tests and benchmarks check their work).
    int LoadCount() const { return FLoads; }

private:
    TFileServerSettings FSettings;
    std::map<std::string, std::unique_ptr<TQEDataTable>> FHtTables;  // upper-case name
    int FLoads = 0;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::filedata
