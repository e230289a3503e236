/*
 * Turns XML report definitions into SQL and keeps the downloaded reports in a local SQLite
 * database. CloudFile.xml leads from a view name to a definition file; asking for a report item
 * reads that file and creates table, view and indexes, while a data item only reads.
 * RunCloudImport writes an answer into its table in one transaction over its own connection, and
 * StartImport runs a job on a thread that the store joins later. The lock covers the thread list
 * alone, not the maps of views and items.
 */
#include "quotedata/cloud/uZrCloudDataMgr.h"

#include <charconv>
#include <system_error>

#include <pugixml.hpp>

#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/functions/uZrFunctions.h"
#include "core/log/AppLogs.h"
#include "core/url/UrlMgr.h"
#include "core/xml/XmlHelpers.h"
#include "outside/Sqorra/Sqorra.h"
#include "platform/text/Text.h"
#include "quotedata/cloud/uZrCloudDataRequest.h"
#include "screener/broker/PelmoResponse.h"

namespace quotedata::cloud {

namespace {

std::string upper(std::string_view s) { return platform::text::asciiUpper(s); }

// pugixml lists text among the children too, and comments if they were parsed; the callback sees
// elements only.
template <class F>
void forElements(pugi::xml_node parent, F f) {
    for (pugi::xml_node n : parent.children())
        if (n.type() == pugi::node_element)
            f(n);
}

std::string attr(pugi::xml_node n, std::string_view name) { return core::GetXMLDOMAttrText(n, name); }

// to_chars picks the shortest text that reads back as the same float, so 0.1f gives "0.1" and not
// the longer digits of its double. It writes no end mark, hence the length from r.ptr.
std::string shortest(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Empty pieces are dropped and blanks are kept: "A,,B," gives A and B, and an empty string gives
// nothing.
std::vector<std::string> splitComma(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        const std::size_t comma = s.find(',', start);
        const std::string piece = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!piece.empty())
            out.push_back(piece);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

}  // namespace

// --- TCloudRequestCmd ----------------------------------------------------------

void TCloudRequestCmd::SetParam(const std::string& name, const std::string& value) {
    // Names are compared exactly. The list keeps the order in which they were first set, and that
    // is the order in the command text.
    for (auto& [n, v] : m_dicParamOfValue)
        if (n == name) {
            v = value;
            return;
        }
    m_dicParamOfValue.emplace_back(name, value);
}

// An unknown name reads the same as a parameter whose value is empty.
std::string TCloudRequestCmd::GetParamValue(const std::string& name) const {
    for (const auto& [n, v] : m_dicParamOfValue)
        if (n == name)
            return v;
    return {};
}

std::string TCloudRequestCmd::GetParams() const {
    std::string out;
    for (const auto& [n, v] : m_dicParamOfValue)
        out += (out.empty() ? "" : ",") + n;
    return out;
}

// Command Get with code 1 and an empty day gives "Get code=[1] day=[]"; without parameters the
// command stands alone, with no blank after it.
std::string TCloudRequestCmd::GetRequestCmd() const {
    std::string params;
    for (const auto& [n, v] : m_dicParamOfValue) {
        // The server reads a value up to its "]"; brackets inside one would
        // let a value end early and add parameters of its own.
        if (v.find_first_of("[]") != std::string::npos)
            throw EConvertError("Invalid request value for " + n + ": " + v);
        params += (params.empty() ? "" : " ") + n + "=[" + v + "]";
    }
    return params.empty() ? FCmd : FCmd + " " + params;
}

// Names and order are kept, so a request made from the copy still sends each parameter, with empty
// brackets until it is set.
TCloudRequestCmd TCloudRequestCmd::WithoutValues() const {
    TCloudRequestCmd copy;
    copy.FCmd = FCmd;
    for (const auto& [n, v] : m_dicParamOfValue)
        copy.m_dicParamOfValue.emplace_back(n, std::string());
    return copy;
}

// --- definitions -----------------------------------------------------------------

bool LoadCloudReportDefinition(const std::filesystem::path& file, TCloudReportDefinition& def) {
    pugi::xml_document doc;
    if (!core::loadXmlFile(doc, file))
        return false;
    // Cleared only once the file has loaded: a failure leaves def as it was, and a success carries
    // nothing over from earlier use.
    def = TCloudReportDefinition{};
    // Kept in document order, because the import later fills the columns by position.
    std::vector<std::string> fields;
    std::vector<std::string> viewFields, viewMaps;
    forElements(doc.document_element(), [&](pugi::xml_node node) {
        const std::string kind = upper(node.name());
        if (kind == "TABLE") {
            TCloudRequestItem& t = def.Table;
            t.FTableName = attr(node, "name");
            t.FbAppend = core::GetXMLDOMAttrBool(node, "bappend");
            t.FConstraint = attr(node, "constraint");
            t.FIndexs = attr(node, "index");
            forElements(node, [&](pugi::xml_node part) {
                const std::string partKind = upper(part.name());
                if (partKind == "FIELDS") {
                    forElements(part, [&](pugi::xml_node f) {
                        fields.push_back(attr(f, "name"));
                        ++t.FnCount;
                    });
                } else if (partKind == "REQUESTCMD") {
                    def.Cmd.FCmd = attr(part, "cmd");
                    forElements(part, [&](pugi::xml_node p) { def.Cmd.SetParam(attr(p, "name"), attr(p, "value")); });
                }
            });
        } else if (kind == "VIEW") {
            TCloudViewRequest& v = def.View;
            v.FViewName = attr(node, "name");
            v.FRelateTables = attr(node, "relatetable");
            v.FContions = attr(node, "contion");
            forElements(node, [&](pugi::xml_node c) {
                const std::string name = attr(c, "name");
                // Skipped before either push, so names and mapped names stay the same length and
                // pair up by index.
                if (name.empty())
                    return;
                viewFields.push_back(name);
                viewMaps.push_back(attr(c, "mapname"));
            });
        }
    });
    TCloudRequestItem& t = def.Table;
    std::string cols, values;
    // Fields A and B give "A TEXT, B TEXT" for the table, "$A, $B" for the insert and "A,B" for
    // the field list.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        cols += (i ? ", " : "") + fields[i] + " TEXT";
        values += (i ? ", $" : "$") + fields[i];
        t.FFields += (i ? "," : "") + fields[i];
    }
    // A table that is already in the database file keeps its old columns, even if the definition
    // has changed since.
    t.FCreateQuery = "CREATE TABLE IF NOT EXISTS " + t.FTableName + " (" + cols +
                     (t.FConstraint.empty() ? "" : "," + t.FConstraint) + ");";
    // SQLite numbers named parameters in the order they first appear, so with distinct field names
    // parameter i + 1 belongs to field i. Without a column list the values must match the table's
    // columns in number.
    t.FInsertQuery = "INSERT INTO " + t.FTableName + " VALUES(" + values + ");";
    t.FRequest = def.Cmd.FCmd;
    TCloudViewRequest& v = def.View;
    std::string select;
    for (std::size_t i = 0; i < viewFields.size(); ++i) {
        // A column X mapped to A becomes "A AS X".
        select += (i ? ", " : "") + viewMaps[i] + " AS " + viewFields[i];
        v.FViewFileds += (i ? "," : "") + viewFields[i];
        v.FViewMapNames += (i ? "," : "") + viewMaps[i];
    }
    v.FCreateQuery = "CREATE VIEW IF NOT EXISTS " + v.FViewName + " AS SELECT " + select + " FROM " + v.FRelateTables +
                     " " + v.FContions + ";";
    return true;
}

std::string CloudColumnValueToText(const screener::broker::TPelmoReport& report, int row, int col) {
    using namespace screener::broker;
    // A position outside the report reads as empty text. The row is checked against this column's
    // own values.
    if (col < 0 || static_cast<std::size_t>(col) >= report.Columns.size())
        return {};
    const TPelmoReportColumn& c = *report.Columns[static_cast<std::size_t>(col)];
    if (row < 0 || static_cast<std::size_t>(row) >= c.DataValues.size())
        return {};
    const TPelmoValue& v = c.DataValues[static_cast<std::size_t>(row)];
    // Has to come before the switch, whose first case reads the first byte.
    if (v.empty())
        return {};
    switch (c.DataType) {
        case qdtBool:
            return v[0] != 0 ? "1" : "0";
        case qdtString:
        case qdtMemo:
            // The raw text is in code page 936 and the database takes UTF-8. A memo is converted
            // in the same way as a string.
            return platform::text::cp936ToUtf8(RawValueToAnsiString(v, qdtString));
        case qdtByte:
            // The byte is promoted to an integer, so 65 becomes "65" and not "A".
            return std::to_string(PelmoRead<std::uint8_t>(v));
        case qdtSmallInt:
            return std::to_string(PelmoRead<std::int16_t>(v));
        case qdtWord:
            return std::to_string(PelmoRead<std::uint16_t>(v));
        case qdtInteger:
            return std::to_string(PelmoRead<std::int32_t>(v));
        case qdtDWord:
            return std::to_string(PelmoRead<std::uint32_t>(v));
        case qdtInt64:
            return std::to_string(PelmoRead<std::int64_t>(v));
        case qdtFloat:
            // Formatted as a float, because widening to double first would bring in digits the
            // value never had.
            return shortest(PelmoRead<float>(v));
        case qdtDouble:
        case qdtDateTime:
            // A date-time is stored as its number and not as a date text.
            return core::format::FloatToStr(PelmoRead<double>(v));
        case qdtChar8Date:
            return RawValueToAnsiString(v, qdtChar8Date);
        default:
            return {};
    }
}

// Expects the table to exist already, as GetCloudReportItem creates it. Failures of opening,
// parsing or writing come back as false with a text in error, and the old rows stay.
bool RunCloudImport(const std::filesystem::path& dbFile, const TCloudRequestItem& table,
                    const std::shared_ptr<ICloudReportAnalysis>& analysis, const std::string& answer,
                    std::size_t maxReportBytes, std::string& error) {
    std::shared_ptr<sqorra::ISqliteDataBase> db;
    if (!sqorra::OpenDB(dbFile.string(), db)) {
        error = "sqlite open failed";
        return false;
    }
    screener::broker::TPelmoResponse response;
    response.MaxReportBytes = maxReportBytes;
    try {
        // Parsed before the transaction begins, so a malformed answer does not touch the table.
        response.Deserialize(answer);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // An answer may carry a message in place of a report; that message becomes the error the
    // caller sees.
    if (!response.Report) {
        error = response.Information.empty() ? "no report in the answer" : response.Information;
        return false;
    }
    screener::broker::TPelmoReport& report = *response.Report;
    try {
        db->BeginTransaction();
        // The delete is part of the transaction, so a failure further down brings the old rows
        // back.
        if (!table.FbAppend)
            db->ExecSQL("DELETE FROM " + table.FTableName);
        auto st = db->Prepare(table.FInsertQuery);
        const int params = st->ParamCount();
        // With three report columns and two parameters two are bound; with one column the second
        // parameter stays NULL.
        const int n = static_cast<int>(report.Columns.size());
        int rows;
        if (analysis) {
            // The analysis takes in the whole report first; the row count and the cell texts are
            // then asked from it.
            analysis->AnalysisReport(&report);
            rows = analysis->GetRowCount();
        } else {
            rows = report.RecCount();
        }
        // Columns past the table's are left out; missing ones stay NULL. An
        // analysis reshapes the report into the table's columns, so it
        // gives every one of them whatever the report's width.
        const int bound = analysis ? params : std::min(n, params);
        st->BatchStart();
        // Every row binds the same parameters (those past `bound` stay NULL),
        // each to its text in the row's buffers, where the store reads it
        // without a copy of its own.
        std::vector<std::string> texts(static_cast<std::size_t>(std::max(bound, 0)));
        for (int row = 0; row < rows; ++row) {
            // SQLite does not accept new bindings on a statement that has run until it is reset.
            st->ResetKeepingBindings();
            for (int i = 0; i < bound; ++i) {
                std::string& text = texts[static_cast<std::size_t>(i)];
                // The statement points into this buffer, so the text must stay unchanged until
                // Execute has run.
                text = analysis ? analysis->GetValueText(row, i) : CloudColumnValueToText(report, row, i);
                // SQLite counts parameters from 1.
                st->BindTextInPlace(i + 1, text);
            }
            st->Execute();
        }
        st->BatchEnd();
        // Released before the commit, so no prepared statement is still open when the transaction
        // ends.
        st.reset();
        db->Commit();
    } catch (const std::exception& e) {
        error = e.what();
        // The rollback can fail too, for example when no transaction was begun. That is only
        // logged, and error keeps the first cause.
        try {
            db->Rollback();
        } catch (const std::exception& e) {
            AppLog::Caught("cloud data: the rollback after " + error, e);
        }
        return false;
    }
    return true;
}

void ReadCloudServer(IZrContext* context, const core::TURLMgr* urls, TCloudStoreSettings& settings) {
    try {
        ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
        // Thrown just to reach the handler below, so that a missing context, a missing session and
        // a failing lookup end in the same message.
        if (!session)
            throw Exception("no session");
        settings.ServerAddress = session->GetQualifiedServerByAlias("PelmoDATASERVER");
    } catch (const std::exception&) {
        throw Exception("找不到cloud数据服务器!");
    }
    // Cleared first: without templates or without the item, the result is an empty address and not
    // the old one.
    settings.Url.clear();
    if (urls)
        if (ZrPtr<core::IURLItem> item = urls->GetTheUrlItem("Celvis"))
            settings.Url = item->GetTheUrl();
}

// --- the store ---------------------------------------------------------------------

TCloudDataMgr::TCloudDataMgr(const TCloudStoreSettings& settings) : FSettings(settings) {}

std::shared_ptr<TCloudDataMgr> TCloudDataMgr::Create(const TCloudStoreSettings& settings) {
    // Held by a shared pointer from the start, because report items are given a weak pointer to
    // the store.
    std::shared_ptr<TCloudDataMgr> mgr(new TCloudDataMgr(settings));
    const std::filesystem::path folder = settings.UserDataPath / "data" / "HQ";
    std::error_code ec;
    // The result is not checked here; a folder that could not be made shows up as the failure to
    // open the database.
    std::filesystem::create_directories(folder, ec);
    mgr->FDbFile = folder / "cloud";
    if (!sqorra::OpenDB(mgr->FDbFile.string(), mgr->m_iDataBase))
        throw Exception("sqlite create failed!");
    core::TZrFunctions::SplitServerPort(settings.ServerAddress, mgr->FHost, mgr->FPort);
    // For an empty address the host is set to empty and the port to 80, whatever the split has
    // left in them.
    if (settings.ServerAddress.empty()) {
        mgr->FHost.clear();
        mgr->FPort = 80;
    }
    mgr->LoadCloudFile();
    return mgr;
}

TCloudDataMgr::~TCloudDataMgr() {
    std::vector<TImportThread> threads;
    {
        // The list is taken out under the lock and joined outside it, so the lock is not held
        // during the wait.
        std::lock_guard<std::mutex> lock(FThreadsLock);
        threads.swap(FThreads);
    }
    for (TImportThread& t : threads)
        t.Thread.join();
    // Comes after the joins, so no table is dropped while an import is writing to it.
    DropTemporaryObjects();
}

void TCloudDataMgr::LoadCloudFile() {
    const std::filesystem::path file = FSettings.EtcPath / "HQ" / "CLOUD" / "CloudFile.xml";
    std::error_code ec;
    // Without the file the store still opens, but it knows no views.
    if (!std::filesystem::exists(file, ec))
        return;
    m_DicViewOfFile.clear();
    pugi::xml_document doc;
    if (!core::loadXmlFile(doc, file))
        return;
    for (pugi::xml_node entry : doc.document_element().children()) {
        if (entry.type() != pugi::node_element)
            continue;
        // The values are given by position, so their order has to match the members of
        // TReportInfo.
        TReportInfo info{attr(entry, "name"), attr(entry, "droptable"), attr(entry, "dropview")};
        // The first child element alone names the view: the Sample.xml entry with a view V leads
        // from V to Sample.xml.
        pugi::xml_node first;
        for (pugi::xml_node c : entry.children())
            if (c.type() == pugi::node_element) {
                first = c;
                break;
            }
        const std::string view = attr(first, "name");
        // A second entry of one view ends the reading, as a duplicate key did.
        if (!m_DicViewOfFile.emplace(view, info).second)
            break;
    }
}

void TCloudDataMgr::DropTemporaryObjects() {
    if (!m_iDataBase)
        return;
    for (const auto& [view, info] : m_DicViewOfFile) {
        // The try stands inside the loop, so a failed drop ends its own entry and the next one
        // still gets its turn. Entries without drop names keep their objects for the next session.
        try {
            if (!info.FDropViewName.empty())
                m_iDataBase->ExecSQL("DROP VIEW IF EXISTS " + info.FDropViewName);
            if (!info.FDropTableName.empty())
                m_iDataBase->ExecSQL("DROP TABLE IF EXISTS " + info.FDropTableName);
        } catch (const std::exception&) {  // a store closing keeps going
        }
    }
}

std::shared_ptr<ICloudReportItem> TCloudDataMgr::GetCloudReportItem(const std::string& viewName) {
    // The map holds weak pointers: an item lives as long as a caller holds it, and after that it
    // is built anew from the file.
    if (auto it = m_DicViewOfReq.find(viewName); it != m_DicViewOfReq.end())
        if (auto item = it->second.lock())
            return item;
    const auto file = m_DicViewOfFile.find(viewName);
    if (file == m_DicViewOfFile.end())
        return nullptr;
    TCloudReportDefinition def;
    if (!LoadCloudReportDefinition(FSettings.EtcPath / "HQ" / "CLOUD" / file->second.FReportFileName, def))
        return nullptr;
    try {
        m_iDataBase->ExecSQL(def.Table.FCreateQuery + def.View.FCreateQuery);
    } catch (const std::exception&) {  // objects that exist already stay
    }
    for (const std::string& column : splitComma(def.Table.FIndexs)) {
        // Caught per column, so one index that fails does not keep the others from being made.
        try {
            m_iDataBase->CreateIndex(def.Table.FTableName, column);
        } catch (const std::exception& e) {
            AppLog::Caught("cloud data: index " + column + " of " + def.Table.FTableName, e);
        }
    }
    auto item = std::make_shared<TCloudReportItem>(viewName, std::move(def), weak_from_this());
    item->SetParams(FHost, FPort, FSettings.Url);
    // Assigned and not emplaced, because an expired pointer may still stand under this name.
    m_DicViewOfReq[viewName] = item;
    return item;
}

std::shared_ptr<ICloudDataRequest> TCloudDataMgr::GetCloudDataRequest(const std::string& viewName) {
    auto item = GetCloudReportItem(viewName);
    return item ? item->GetCloudDataRequest() : nullptr;
}

// Creates neither table nor view, so a report item must have been asked for once before rows can
// be read. It queries by the view's own name from the definition: MAINCONTRACT reads
// V_MAINCONTRACT.
std::shared_ptr<ICloudDataItem> TCloudDataMgr::GetCloudDataItem(const std::string& viewName) {
    const auto file = m_DicViewOfFile.find(viewName);
    if (file == m_DicViewOfFile.end())
        return nullptr;
    TCloudReportDefinition def;
    if (!LoadCloudReportDefinition(FSettings.EtcPath / "HQ" / "CLOUD" / file->second.FReportFileName, def))
        return nullptr;
    return std::make_shared<TCloudDataItem>(def.View.FViewName, m_iDataBase, FSettings.Log);
}

void TCloudDataMgr::RemoveRequestItem(const std::string& viewName) {
    auto it = m_DicViewOfReq.find(viewName);
    // A new item may have been made under the name since the old one went; its entry must stay.
    if (it != m_DicViewOfReq.end() && it->second.expired())
        m_DicViewOfReq.erase(it);
}

// The context is kept as a bare pointer, so it has to outlive its use by the store.
void TCloudDataMgr::SetHostExecutor(platform::HostPostFn post, void* context) {
    FHostPost = post;
    FHostContext = context;
}

void TCloudDataMgr::StartImport(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(FThreadsLock);
    // Imports that have ended are joined here, so a long session keeps no
    // more threads than are running.
    std::erase_if(FThreads, [](TImportThread& t) {
        // The flag is set as the last step of the thread, so joining here waits for hardly more
        // than its exit.
        if (!t.Done->load())
            return false;
        t.Thread.join();
        return true;
    });
    // Shared by the thread and its list entry, because entries move when the vector grows or is
    // erased from.
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The job has to deal with its own exceptions, as one that leaves a thread ends the program.
    FThreads.push_back({std::thread([job = std::move(job), done] {
                            job();
                            done->store(true);
                        }),
                        done});
}

}  // namespace quotedata::cloud
