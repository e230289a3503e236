/*
 * Carries one update of the news files from request to disk. Run asks DownLoad for the rows after
 * an order number; DownLoad calls the fetch function it was given, unzips and parses the answer,
 * and Run merges the rows into the all-news file first and the category files after it. The
 * constructor of TZrETNNetNewsThread does this on a detached thread, which reports through a
 * process-wide running flag, a shared finished flag and the callback. The order number in the
 * result is where the next request starts.
 */
#include "news/uZrETNDownloader.h"

#include <algorithm>
#include <sstream>
#include <thread>

#include "core/context/ZrContextFunctions.h"
#include "core/contracts/ICommPool.h"
#include "core/contracts/IContext.h"
#include "core/xml/XmlHelpers.h"
#include "news/uZrDJNTools.h"
#include "news/uZrETNETTools.h"
#include "news/uZrETNLog.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"

namespace news {

namespace {

// Shared by every TZrETNNetNewsThread in the process; atomic because the constructing thread sets
// it and the detached worker clears it.
std::atomic<bool>& RunningFlag() {
    static std::atomic<bool> running{false};
    return running;
}

// A category's file; the code cannot lead out of the news folder.
std::string ETNCategoryFile(const std::string& ACode) { return "ETN" + StripFileNameChars(ACode) + ".xml"; }

void TraceETN(const std::string& AText) {
    try {
        TZrETNLog::GetETNLog().AddLog(AText, "ETN", true);
    } catch (const std::exception&) {
        // The trace is for developers; an update does not stop for it.
    }
}

}  // namespace

TZrETNFetch PoolFetch(IZrContext* AContext) {
    ZrPtr<IZrContext> context(AContext);
    return [context](const std::string& AAlias, const std::string& AAction) -> std::optional<std::string> {
        // The pool is looked up on each call of the returned function, so a missing context or
        // pool shows as a failed request.
        const ZrPtr<IZrCommPool> pool = context ? context->GetCommPool() : nullptr;
        if (!pool)
            return std::nullopt;
        TZrDataReq req;
        req.FReqID = "NEWS";
        req.FServerAlias = AAlias;
        req.FAction = AAction;
        req.FCompressed = false;
        req.FEncrypted = false;
        // Starts as failed, so a call that leaves the status alone is not taken for an answer.
        TZrResponseStatus status = rsFailed;
        std::string answer;
        pool->HTTPGet(&req, {}, status, answer, nullptr);
        if (status != rsSuccess)
            return std::nullopt;
        return answer;
    };
}

TZrETNDownloader::TZrETNDownloader(TZrETNFetch AFetch, std::string AServerAddress)
    : FFetch(std::move(AFetch)), FServerAddress(std::move(AServerAddress)) {}

// FReceived is cleared on each call but FStop is not: once a bad answer has set it, later calls
// return 0 until the caller clears it. AAnswer stays as it was on the paths that return 0.
int TZrETNDownloader::DownLoad(pugi::xml_document& AAnswer) {
    FReceived = false;
    const std::string address = "http://" + FServerAddress + kETNAction + FQueryString;
    TraceETN("Post :" + address);
    std::optional<std::string> stream = FFetch ? FFetch(kETNServerAlias, kETNAction + FQueryString) : std::nullopt;
    TraceETN("Response :" + address);
    if (FReceived || FStop)
        return 0;
    if (!stream || stream->empty()) {
        FStop = true;
        return 0;
    }
    std::string xml;
    if (!tools::UnZipToStream(*stream, xml, nullptr, kMaxETNAnswerBytes)) {
        FStop = true;
        return 0;
    }
    pugi::xml_document doc;
    if (!core::loadXmlText(doc, xml)) {
        FStop = true;
        return 0;
    }
    if (const std::optional<std::filesystem::path> dump = TZrETNLog::GetETNLog().DecodeDumpFile()) {
        try {
            SaveFeedDocument(doc, *dump);
        } catch (const std::exception&) {
            // A dump that cannot be written costs the dump only.
        }
    }
    // reset copies the tree, so AAnswer stays valid after doc is gone.
    AAnswer.reset(doc);
    FReceived = true;
    return 1;
}

TZrETNNetNewsThread::TZrETNNetNewsThread(std::filesystem::path AFolder, std::vector<std::string> ACategoryCodes,
                                         std::string AOrder, TZrETNDownloader ADownloader, TDone ADone) {
    // Set before the thread starts, so IsRunning is already true when the constructor returns.
    RunningFlag() = true;
    // The worker owns all it uses: the page may go while its request hangs.
    std::thread([downloader = std::move(ADownloader), finished = FFinished, folder = std::move(AFolder),
                 codes = std::move(ACategoryCodes), order = std::move(AOrder), done = std::move(ADone)]() mutable {
        // Filled in before Run, so a run that throws reports ukFailed with the order number it was
        // given, and the next update can ask for the same rows again.
        TZrETNUpdateResult result;
        result.Order = order;
        try {
            result = Run(folder, codes, order, downloader);
        } catch (const std::exception& e) {
            // Any fault ends the run quietly; the files are as they were or whole.
            TraceETN(std::string("Update failed: ") + e.what());
        }
        // Both flags change before the callback, so the callback already finds this run marked as
        // over. The finished flag is shared, so it can be set after the thread object is gone.
        RunningFlag() = false;
        *finished = true;
        if (done)
            done(result);
    }).detach();
}

TZrETNNetNewsThread::~TZrETNNetNewsThread() = default;

bool TZrETNNetNewsThread::IsRunning() { return RunningFlag().load(); }

TZrETNUpdateResult TZrETNNetNewsThread::Run(const std::filesystem::path& AFolder,
                                            const std::vector<std::string>& ACategoryCodes, const std::string& AOrder,
                                            TZrETNDownloader& ADownloader) {
    TZrETNUpdateResult result;
    result.Order = AOrder;
    ADownloader.FQueryString = "funcname=GetETNETNews&NewsID=" + AOrder;
    pugi::xml_document answer;
    if (ADownloader.DownLoad(answer) != 1)
        return result;
    const std::vector<TZrETNItem> rows = ReadETNRowsReversed(answer);
    if (rows.empty()) {
        result.Kind = TZrETNUpdateResult::ukNoNews;
        return result;
    }
    const std::filesystem::path all = AFolder / "ETNALL.xml";
    pugi::xml_document file;
    // A missing all-news file starts empty; one that does not read is
    // replaced by the new rows only, as the working document then is.
    core::loadXmlFile(file, all);
    MergeETNRows(file, rows);
    // Saved before any category file is opened: when this throws, the category files are untouched
    // and the order number has not moved on.
    SaveFeedDocument(file, all);
    result.Order = NextETNOrder(rows, AOrder);
    result.NewRows = static_cast<int>(rows.size());

    // Category files, opened once each and only when they read.
    std::vector<std::pair<std::string, pugi::xml_document>> opened;
    std::vector<std::string> refused;
    // Rows come last to first and each goes to the head, so a category file ends up with the
    // answer's first row on top, as the all-news file does.
    for (const TZrETNItem& row : rows) {
        for (const std::string& code : ETNCategoriesOf(row.FPubCategory, ACategoryCodes)) {
            pugi::xml_document* doc = nullptr;
            // Looked up anew for each code, since emplace_back below may move the documents and
            // leave an older pointer dangling.
            for (auto& [c, d] : opened)
                if (c == code)
                    doc = &d;
            if (!doc) {
                if (std::find(refused.begin(), refused.end(), code) != refused.end())
                    continue;
                pugi::xml_document loaded;
                // A category file has to exist and read before it can receive rows; a code that
                // fails is remembered, so its load is tried once per run.
                if (!core::loadXmlFile(loaded, AFolder / ETNCategoryFile(code))) {
                    refused.push_back(code);
                    continue;
                }
                opened.emplace_back(code, pugi::xml_document());
                opened.back().second.reset(loaded);
                doc = &opened.back().second;
            }
            MergeETNRows(*doc, {row});
        }
    }
    for (auto& [code, doc] : opened) {
        // A category file that cannot be saved is traced and the others are still written; the run
        // counts as updated all the same.
        try {
            SaveFeedDocument(doc, AFolder / ETNCategoryFile(code));
        } catch (const std::exception& e) {
            TraceETN("ETN" + code + ".xml: " + e.what());
        }
    }
    result.Kind = TZrETNUpdateResult::ukUpdated;
    return result;
}

std::string InitialETNOrder(const std::filesystem::path& AAllNewsFile) {
    pugi::xml_document doc;
    if (!core::loadXmlFile(doc, AAllNewsFile))
        return "0";
    const pugi::xml_node first = doc.child("NewDataSet").child("Table");
    if (!first)
        return "0";
    // The seventh child of a row the feed wrote.
    pugi::xml_node seventh = first.first_child();
    // Six steps lead from F1_4048 past F3, F4, F5, F6 and F8 to F9_4048, the order MergeETNRows
    // writes. A row with something else in seventh place gives an empty text, not "0".
    for (int i = 0; i < 6 && seventh; ++i)
        seventh = seventh.next_sibling();
    return seventh && std::string_view(seventh.name()) == "F9_4048" ? seventh.child_value() : std::string();
}

void SaveFeedDocument(const pugi::xml_document& ADoc, const std::filesystem::path& AFile) {
    pugi::xml_document copy;
    // ADoc is const, so its declarations are removed from a copy.
    copy.reset(ADoc);
    // The text is UTF-8 whatever the file declared before.
    while (copy.first_child().type() == pugi::node_declaration)
        copy.remove_child(copy.first_child());
    std::ostringstream body;
    // format_no_declaration keeps pugixml from adding a declaration of its own; together with the
    // one written below, the file would have two and be malformed.
    copy.save(body, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + body.str();
    std::filesystem::create_directories(AFile.parent_path());
    platform::file::writeFileAtomic(AFile, {text}, platform::file::Flush::Lazily);
}

}  // namespace news
