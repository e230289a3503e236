/*
 * Delivers sector-analysis files as indexed tables, loading each one on its first request.
 * GetStaticData looks in its own map first, then has the downloader refresh the local copy,
 * creates a table with the columns fixed for that file name, and fills it from the XML on disk.
 * The columns must exist before loading, because elements are matched to them by name and
 * unmatched ones are dropped. A table enters the map only after a successful load, or when there
 * is no local file to read.
 */
#include "quotes/filedata/StaticDataManager.h"

#include <pugixml.hpp>

#include <fstream>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ZrExceptions.h"
#include "core/http/UHttpCommIntf.h"
#include "core/xml/XmlHelpers.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "quotes/filedata/QEDataTable.h"

namespace quotes::filedata {

TFileServerSettings FileServerSettingsOf(IZrContext* AContext, TJobRunner ARunner) {
    TFileServerSettings s;
    s.Runner = std::move(ARunner);
    // Without a context only the runner is set. GetStaticData then skips the download and reads
    // whatever local copy exists; the same happens when the session does not know the alias.
    if (!AContext)
        return s;
    ZrPtr<IZrCache> cache = AContext->GetCache();
    s.Comm = zrCacheGet<core::IComm>(cache.get(), "vasko");
    ZrPtr<IZrSession> session = AContext->GetSession();
    if (const TZrServerItem* server = session ? session->GetServerByAlias("BaseFile") : nullptr)
        s.FileServer = server->FServerAddress;
    return s;
}

namespace {

using Set = TStaticColumnSet;

// Shared by several files below. JYDM stands first because the table indexes its rows by the first
// cell.
const std::vector<std::string> kSA11 = {"JYDM",  "StockID", "SPJ",   "LXZDTS", "YNZG",   "YNZD", "ZDF5",
                                        "ZDF10", "ZDF20",   "ZDF60", "ZDF120", "ZDF250", "JZRQ"};
const std::vector<std::string> kSA25 = {"JYDM",  "SPJ",    "YNZG",   "YNZD",   "LXZDTS", "ZDF5", "ZDF10", "ZDF20",
                                        "ZDF60", "ZDF120", "ZDF250", "TTMSYL", "SJL",    "LTSZ", "ZSZ",   "JZRQ"};

// Built once, on the first call. Keys must be upper case, since the lookup converts the requested
// name. The number in each entry only reserves index space: a file with more rows than that still
// loads in full.
const std::map<std::string, Set>& Sets() {
    static const std::map<std::string, Set> sets = {
        {"SA01.XML",
         {2000,
          {"JYDM", "REPORTDATE", "MGSY", "MGSYTBZZ", "MGSYKC", "MGSYKCTBZZ", "MGJZC", "JZCSYL", "ZYYWSR", "ZYYWSRTBZZ",
           "MLL", "MGXJL", "MGJYXXJL"}}},
        {"SA02.XML", {100, {"JYDM", "ZPRQ", "ZPSGJ", "ZPSMGJZC"}}},
        {"SA03.XML",
         {1700,
          {"JYDM", "ZHPJ", "ZF", "PPYS", "LDYS", "ZBGD", "HYJQ", "JZCS", "DTZL", "MLLD", "MGJY", "DBZJ", "DGDQ", "HLLD",
           "JJCC", "QFII", "DTSY", "LGYS", "ZDSJ"}}},
        {"SA04.XML", {400, {"JYDM", "FE", "ZJFD"}}},
        {"SA05.XML",
         {500,
          {"JYDM", "NEWDATE", "NEWNET", "lastNet", "lastday", "DZF", "DINC", "WKINC", "MINC", "QINC", "HYINC", "YINC",
           "YTINC", "SINC", "YAINC", "newTNet", "newShare", "fundmanager"}}},
        {"SA06.XML",
         {500, {"JYDM", "NEWDATE", "ZCZZ", "GPSZ", "GPBL", "ZQSZ", "ZQBL", "XJSZ", "XJBL", "QTZC", "QTZCBL"}}},
        {"SA07.XML", {1400, {"JYDM", "YCBGQ", "SJMGSY", "YCTBZZ", "AvgMGSY", "MaxMGSY", "MinMGSY", "KXD", "YYYCBD"}}},
        {"SA08.XML", {1000, {"JYDM", "PJPJ", "KXD", "PJTZD5", "PJTZD10", "PJTZD30"}}},
        {"SA10.XML", {400, {"JYDM", "AWRAR", "AWRAR1", "AWRAR2", "AWRAR3", "Column1"}}},
        {"SA11.XML", {50, kSA11}},
        {"SA12.XML", {300, kSA11}},
        // Its columns have no names yet, so no element of the file fills them.
        {"SA13.XML", {1, {"", "", "", "", ""}}},
        {"SA14.XML", {300, {"JYDM", "ZSBZQBL", "f5_1265"}}},
        {"SA15.XML", {1400, kSA11}},
        {"SA16.XML",
         {1500, {"JYDM", "StockID", "SPJ", "ZDF", "ZD", "CJL", "OpenPrice", "MaxPrice", "MinPrice", "JZRQ"}}},
        {"SA17.XML", {10, kSA11}},
        {"SA18.XML", {10, kSA11}},
        {"SA19.XML", {50, kSA11}},
        {"SA20.XML", {200, kSA11}},
        {"SA21.XML", {5, kSA11}},
        {"SA22.XML", {1500, {"JYDM", "PTG", "MGSY", "BGQ"}}},
        {"SA23_A.XML",
         {1600,
          {"JYDM",
           "GDHS",
           "GDHSLastRptDate",
           "GDHSZJFD",
           "JiJinCCJS",
           "JiJinCGS",
           "JiJinCCZLTGBL",
           "JiJinCCZJ",
           "JiJinCCZJFD",
           "JiJinRptDate",
           "QFIICCJS",
           "QFIICGS",
           "QFIICCZLTGBL",
           "QFIICCZJ",
           "QFIICCZJFD",
           "QFIIRptDate",
           "ShiBaoCCJS",
           "ShiBaoCGS",
           "ShiBaoCCZLTGBL",
           "ShiBaoCCZJ",
           "ShiBaoCCZJFD",
           "ShiBaoRptDate",
           "QuanShangCCJS",
           "QuanShangCGS",
           "QuanShangCCZLTGBL",
           "QuanShangCCZJ",
           "QuanShangCCZJFD",
           "QuanShangRptDate",
           "insuranceCCJS",
           "insuranceCGS",
           "insuranceCCZLTGBL",
           "insuranceCCZJ",
           "insuranceCCZJFD",
           "insuranceRptDate"}}},
        {"SA23_B.XML", {110, {"JYDM", "GDHS", "ZJFD"}}},
        {"SA24.XML",
         {50,
          {"JYDM", "newdate", "DWSY", "NSYL", "ZPJSYL", "NEWNET", "LASTNET", "newShare", "fundmanager", "DINC", "WKINC",
           "MINC", "M3INC", "M6INC", "YINC", "YTINC", "SINC", "YAINC"}}},
        {"SA25_A.XML", {1600, kSA25}},
        {"SA25_B.XML", {110, kSA25}},
        {"SA26.XML",
         {2000,
          {"JYDM", "ZGB", "LTAG", "GQFZXS", "LTBG", "LTHG", "JWSSG", "GJG", "GYFRG", "GYGBL", "JMFRG", "FSSWZG",
           "NBZGG", "ZRRG", "YXG"}}},
    };
    return sets;
}

}  // namespace

const TStaticColumnSet& StaticColumnSetOf(const std::string& ADataName) {
    static const Set none;
    const auto& sets = Sets();
    auto it = sets.find(platform::text::asciiUpper(ADataName));
    // The result refers to static data, so it stays valid after the call. A table made from the
    // default set has no columns, so its rows hold no cells and no key finds them.
    return it == sets.end() ? none : it->second;
}

bool LoadStaticTable(TQEDataTable& ATable, std::string_view AXml, std::string* AError) {
    pugi::xml_document doc;
    // Parsing ends before the first row is added, so malformed input leaves the table as it was.
    if (!core::loadXmlText(doc, AXml, AError))
        return false;
    pugi::xml_node root = doc.document_element();
    // Column positions by name, looked up once per distinct element name.
    std::map<std::string, int, std::less<>> positions;
    // A name without a column is remembered as -1, so it too is searched for only once. The
    // positions hold only as long as the columns do not change during the load.
    auto positionOf = [&](const char* name) {
        auto it = positions.find(name);
        if (it == positions.end())
            it = positions.emplace(name, ATable.Columns().GetColIDByName(name)).first;
        return it->second;
    };
    for (pugi::xml_node rowNode = root.first_child(); rowNode; rowNode = rowNode.next_sibling()) {
        // Text and comments between the elements are not rows.
        if (rowNode.type() != pugi::node_element)
            continue;
        // The row is in the table before its cells are set, and setting the first column's cell
        // files it in the index. The order of the elements within a row therefore does not matter.
        TQEDataRow* row = ATable.Rows().Add();
        for (pugi::xml_node cell = rowNode.first_child(); cell; cell = cell.next_sibling()) {
            if (cell.type() != pugi::node_element)
                continue;
            const int col = positionOf(cell.name());
            // An element without text stores an empty string, while a missing element leaves the
            // cell absent; BuildStaticRow shows a dash for an absent cell. If an element is
            // repeated, the last one stays in the cell.
            if (col >= 0)
                row->SetData(col, std::string(cell.child_value()));
        }
    }
    return true;
}

TZrStaticDataManager::TZrStaticDataManager(TFileServerSettings ASettings) : FSettings(std::move(ASettings)) {}

// Defined here because the header only declares TQEDataTable, and destroying the owned tables
// needs the full type.
TZrStaticDataManager::~TZrStaticDataManager() = default;

ZrPtr<IStaticDataManager> TZrStaticDataManager::InitInstance(IZrCache* ACache, TFileServerSettings ASettings) {
    // When the cache already has a manager, ASettings is ignored and the first settings stay in
    // force.
    if (ZrPtr<IStaticDataManager> known = zrCacheGet<IStaticDataManager>(ACache, kCacheKey))
        return known;
    ZrPtr<IStaticDataManager> made(new TZrStaticDataManager(std::move(ASettings)));
    // Without a cache nothing is registered, so each such call makes a separate manager with its
    // own tables.
    if (ACache)
        ACache->SetObject(kCacheKey, made);
    return made;
}

TQEDataTable* TZrStaticDataManager::GetStaticData(const std::string& ADataName) {
    FThread.check();
    // Requests for "sa01.xml" and "SA01.XML" share one table. The download still uses the name as
    // given, and the local search ignores letter case.
    const std::string key = platform::text::asciiUpper(ADataName);
    if (auto it = FHtTables.find(key); it != FHtTables.end())
        return it->second.get();
    const std::string relative = "SECTORANALYSIS\\" + ADataName;
    if (!FSettings.FileServer.empty() && FSettings.Comm) {
        TzrDownLoader loader(FSettings.Comm, FSettings.Runner);
        // Nothing is taken from the call here: whatever copy is in the data directory afterwards
        // is the one read.
        loader.DownLoadbyPB(FSettings.FileServer, kDataDomain, rsFileCheck, {relative});
    }
    const TStaticColumnSet& set = StaticColumnSetOf(ADataName);
    // The index is requested because the static report looks rows up with FindByKey, which throws
    // without one.
    auto table = std::make_unique<TQEDataTable>(true, set.Buckets);
    for (const auto& name : set.Columns)
        table->Columns().Add(name);
    // With no local file the table keeps its columns and has no rows. It is stored all the same,
    // so later requests get the empty table without another download or search.
    if (auto file = platform::paths::findNoCase(platform::paths::dataDir() / "SECTORANALYSIS" / ADataName)) {
        std::ifstream in(*file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        // Counted before parsing, so a malformed file counts as read.
        ++FLoads;
        // Throwing before the table is stored means the next request starts again, download
        // included.
        if (!LoadStaticTable(*table, bytes, &error))
            throw EReadError(error);
    }
    // The map holds the table by pointer, so the address returned stays good while further files
    // are added.
    return FHtTables.emplace(key, std::move(table)).first->second.get();
}

}  // namespace quotes::filedata
