/*
 * Downloads packed news lists and turns them into plain records that can be handed between
 * threads. A request is entered in a locked table under a token, the token travels through the
 * communication object as user data, and OnDownloaded exchanges it for the reader and receiver
 * stored there. The readers unpack the body, convert it to UTF-8 and parse the XML, grouping items
 * of equal date-time into stars. Forgetting a job only removes its table entry, so an answer that
 * arrives later finds nothing to call.
 */
#include "quotes/charts/addins/UInfoMineData.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/http/UHttpCommIntf.h"
#include "outside/tools/Tools.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"
#include "quotes/charts/addins/AddinLog.h"
#include "quotes/charts/addins/UDataCycleMapping.h"

#include <pugixml.hpp>

#include <cctype>
#include <chrono>
#include <map>
#include <mutex>

namespace quotes::charts::addins {

namespace {

constexpr const char* kParseError = "解析信息地雷xml出错";

// The digits of s[from, from + n) as a number; `fallback` when they are not
// all digits or the text is short.
int Digits(std::string_view s, std::size_t from, std::size_t n, int fallback) {
    // Checked before any character is read, so a short text yields the fallback: "2024" has no
    // month digits and gets month 1 from ParseMineDateTime.
    if (from + n > s.size())
        return fallback;
    int v = 0;
    for (std::size_t i = from; i < from + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return fallback;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::string ChildText(const pugi::xml_node& n, const char* name) { return n.child(name).text().get(); }

// The unpacked bytes as UTF-8 XML text: the server writes code page 936.
bool Unpack(std::string_view packed, std::size_t maxUnpacked, std::string& text) {
    std::string raw;
    std::string error;
    // The size limit goes into the unpacking itself. On failure the reason is logged and text is
    // left as it was.
    if (!tools::UnZipToStream(packed, raw, &error, maxUnpacked)) {
        AddinDebugMessage("info mine: answer refused: " + error);
        return false;
    }
    text = platform::text::cp936ToUtf8(raw);
    return true;
}

// The jobs whose answers are still wanted, by token.
struct TJobs {
    // Guards both Next and Live, which the starting thread and the communication worker use.
    std::mutex Lock;
    // Incremented before use, so the first token is 1 and a default TInfoMineJob with token 0
    // matches no entry.
    std::uint64_t Next = 0;
    std::map<std::uint64_t, std::pair<TInfoMineReader, TInfoMineDeliver>> Live;
};

TJobs& Jobs() {
    static TJobs jobs;
    return jobs;
}

void OnDownloaded(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool&,
                  const std::string& osErrInfo, const std::string&) {
    // The user data is the token's number, not a pointer, so nothing can dangle when the job was
    // forgotten in the meantime.
    const auto token = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pUserData));
    std::pair<TInfoMineReader, TInfoMineDeliver> job;
    {
        TJobs& jobs = Jobs();
        std::lock_guard<std::mutex> lock(jobs.Lock);
        const auto it = jobs.Live.find(token);
        if (it == jobs.Live.end())
            return;  // forgotten: its receiver is gone or asked again
        // The job is moved out and erased under the lock, so it is delivered at most once. The
        // reader and receiver run after the lock is released: they may start or forget downloads,
        // which take the same non-recursive mutex. From here on forgetting no longer stops the
        // delivery, and the receiver has to compare the token.
        job = std::move(it->second);
        jobs.Live.erase(it);
    }
    const std::string_view body = ocStream ? std::string_view(*ocStream) : std::string_view{};
    // The reader also runs for a failed download, with bRet false; body views ocStream and is
    // valid only during this callback.
    TInfoMineAnswer answer = job.first ? job.first(bRet, body, osErrInfo) : TInfoMineAnswer{};
    if (job.second)
        job.second(token, bRet && !body.empty(), std::move(answer), osErrInfo);
}

}  // namespace

double ParseMineDateTime(std::string_view text) {
    // Trimming first means that a date followed only by blanks has no separator left and reads as
    // 0.
    text = Trim(text);
    const std::size_t blank = text.find(' ');
    if (text.empty() || blank == std::string_view::npos)
        return 0;
    const std::string_view date = text.substr(0, blank), time = Trim(text.substr(blank + 1));
    const int year = Digits(date, 0, 4, 1990), month = Digits(date, 4, 2, 1), day = Digits(date, 6, 2, 1);
    const int hour = Digits(time, 0, 2, 0), minute = Digits(time, 2, 2, 0), second = Digits(time, 4, 2, 0);
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                             std::chrono::day{static_cast<unsigned>(day)}};
    // EncodeDateTime does not validate, so impossible values such as 20240230 or hour 24 are
    // stopped here.
    if (!ymd.ok() || hour > 23 || minute > 59 || second > 59)
        return 0;
    return EncodeDateTime(year * 10000 + month * 100 + day, hour * 10000 + minute * 100 + second);
}

std::string HistoryMinePath(const std::string& code) {
    return "/zelmmine/historymine.aspx?StockCode=" + platform::http::percentEncode(code);
}

std::string RealMinePath(const std::string& code) {
    return "/zelmmine/realmine.aspx?StockCode=" + platform::http::percentEncode(code);
}

std::string MineContentPath(const std::string& guid) {
    return "/zelmmine/historymine.aspx?guid=" + platform::http::percentEncode(guid);
}

TInfoMineAnswer ReadInfoMineAnswer(std::string_view packed, std::size_t maxUnpacked, bool withContent) {
    TInfoMineAnswer a;
    std::string text;
    if (!Unpack(packed, maxUnpacked, text))
        return a;
    a.Unpacked = true;
    pugi::xml_document doc;
    // No external resources: pugixml resolves none.
    const pugi::xml_parse_result r =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    // A broken document does not end the reading: pugixml keeps the nodes parsed before the error,
    // and they are still collected below.
    if (!r) {
        a.ParseError = true;
        AddinDebugMessage(kParseError);
    }
    const pugi::xml_node root = doc.document_element();
    if (!root)
        return a;
    a.HadDocument = true;
    std::vector<pugi::xml_node> nodes;
    for (const pugi::xpath_node& x : doc.select_nodes("/mines/mine"))
        nodes.push_back(x.node());
    // Maps a date-time to an index in Stars, not to a pointer, because push_back may move the
    // elements. Equal texts encode to the same double, so exact comparison is enough; items whose
    // date reads 0 share one star.
    std::map<double, std::size_t> starAt;
    // Walked backwards, so the last item of a date-time in the document gives the star its GUID.
    // With titles A then B at the same time, the tooltip is B, a carriage return, A.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        tagInfoMine m;
        m.dtDate = ParseMineDateTime(ChildText(*it, "datetime"));
        m.strTitle = ChildText(*it, "title");
        m.strGUID = ChildText(*it, "guid");
        if (withContent)
            m.strContent = ChildText(*it, "content");
        const auto s = starAt.find(m.dtDate);
        if (s != starAt.end()) {
            TInfoMineStar& star = a.Stars[s->second];
            star.Tooltip += "\r" + m.strTitle;
        } else {
            starAt[m.dtDate] = a.Stars.size();
            a.Stars.push_back({m.dtDate, m.strGUID, m.strTitle});
        }
        // Moved only now, since the star code above still copies from m.
        a.Mines.push_back(std::move(m));
    }
    return a;
}

bool ReadMineContent(std::string_view packed, std::size_t maxUnpacked, std::string& content) {
    std::string text;
    if (!Unpack(packed, maxUnpacked, text))
        return false;
    pugi::xml_document doc;
    // Stricter than the list reader: a parse error rejects the whole answer, and content is
    // written only on success.
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
        return false;
    const pugi::xml_node root = doc.document_element();
    int n = 0;
    pugi::xml_node found;
    for (pugi::xml_node c = root.child("content"); c; c = c.next_sibling("content")) {
        ++n;
        found = c;
    }
    if (n != 1)
        return false;
    content = found.text().get();
    return true;
}

TMineServer ResolveMineServer() {
    TMineServer s;
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    const ZrPtr<IZrContext> ctx = addIn ? addIn->GetContext() : nullptr;
    const ZrPtr<IZrSession> session = ctx ? ctx->GetSession() : nullptr;
    const TZrServerItem* item = session ? session->GetServerByAlias("infomineserver") : nullptr;
    if (!item)
        return s;
    // A port inside the address is cut off and not used; the port comes from FServerPort, or stays
    // 80 when that is not positive. Without the alias Host remains empty.
    s.Host = item->FServerAddress.substr(0, item->FServerAddress.find(':'));
    if (item->FServerPort > 0)
        s.Port = item->FServerPort;
    return s;
}

TInfoMineJob StartInfoMineDownload(core::IComm& comm, const TMineServer& server, const std::string& path,
                                   int timeoutSeconds, TInfoMineReader read, TInfoMineDeliver deliver) {
    TInfoMineJob job;
    TJobs& jobs = Jobs();
    {
        // The entry is made before the request goes out, because the worker may answer before
        // ExecuteByGetAsync returns. The lock is released first, as the callback and the
        // forgetting below both take it.
        std::lock_guard<std::mutex> lock(jobs.Lock);
        job.Token = ++jobs.Next;
        jobs.Live[job.Token] = {std::move(read), std::move(deliver)};
    }
    // The server speaks plain HTTP.
    job.Job = comm.ExecuteByGetAsync(server.Host, server.Port, path, timeoutSeconds,
                                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(job.Token)), OnDownloaded, {},
                                     {}, false);
    // A request that did not start gets no answer to clear its entry, so it is removed here.
    if (job.Job == 0)
        ForgetInfoMineDownload(job);
    return job;
}

void ForgetInfoMineDownload(const TInfoMineJob& job) {
    TJobs& jobs = Jobs();
    std::lock_guard<std::mutex> lock(jobs.Lock);
    // The transfer itself is not cancelled; erasing an unknown or already delivered token does
    // nothing.
    jobs.Live.erase(job.Token);
}

}  // namespace quotes::charts::addins
