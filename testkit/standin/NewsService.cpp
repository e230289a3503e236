/*
 * Makes up a list of news items from a seed and serves it over a local HTTP server as SOAP, packed
 * binary tables, web pages, attachments and RSS. The constructor builds the items, empties the
 * journal, registers the routes and starts the server last. Each handler first writes a line to
 * the journal through record and then answers from news_ or from its query. Handlers hold this
 * and, for single items, references into news_, so the list must stay as it is once the routes
 * exist. The mutex guards the sessions and the journal.
 */
#include "testkit/standin/NewsService.h"

#include "core/xml/XmlHelpers.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <pugixml.hpp>

#include "platform/text/Text.h"
#include "testkit/HttpServer.h"
#include "testkit/ServerClock.h"
#include "testkit/standin/FeedService.h"

namespace testkit::standin {

namespace {

constexpr const char* kNamespace = "urn:tarsk:newsdataservice/";
// Shared by the SOAP searches and the titles handler, whose pages start at 0 and at 1.
constexpr int32_t kPageSize = 20;

// The catalogue's sections in the order the client maps them to types:
// news (domestic users), macro, industry, unused, type 8, Dow Jones, news
// (global users), news (the product line).
struct Column {
    // 0 marks an empty slot; makeNews and the tree handler skip it.
    int32_t id;
    const char* name;
    int32_t type;
};
// Each row has three slots, filled up with id 0. Row i takes its name from kSections[i], so the
// two tables must keep the same length and order.
constexpr Column kCatalogue[][3] = {
    {{101, "要闻", 1}, {102, "公司新闻", 1}, {103, "市场评论", 1}},
    {{301, "宏观经济", 3}, {302, "货币政策", 3}, {0, "", 0}},
    {{401, "行业动态", 4}, {402, "产业政策", 4}, {0, "", 0}},
    {{0, "", 0}, {0, "", 0}, {0, "", 0}},
    {{801, "海外市场", 8}, {0, "", 0}, {0, "", 0}},
    {{1001, "道琼斯财讯", 10}, {0, "", 0}, {0, "", 0}},
    {{601, "全球要闻", 1}, {602, "环球市场", 1}, {0, "", 0}},
    {{701, "产品线资讯", 1}, {0, "", 0}, {0, "", 0}},
};
constexpr const char* kSections[] = {"财经新闻", "宏观经济新闻",   "行业经济新闻", "保留",
                                     "海外资讯", "道琼斯中文财讯", "全球财经",     "产品线资讯"};
// The SOAP service's types: company bulletins (2) and laws (5).
constexpr Column kSoapColumns[] = {{20, "定期报告", 2}, {21, "临时公告", 2}, {50, "法律", 5}, {51, "行政法规", 5}};
// Offered only in the column list for type 2; no item carries it as its column.
constexpr const char* kFocusColumn = "1020000";

// makeNews hands these to snprintf as the format with one string argument, so each needs exactly
// one %s and no other percent sign.
const char* const kNewsTemplates[] = {
    "%s发布年度业绩预告", "%s获机构调研",   "%s签订重大合同", "%s股东增持公司股份", "%s：关于召开股东大会的通知",
    "%s董事会决议公告",   "%s回购股份进展", "%s新产品上市",   "%s获得政府补助"};
const char* const kMarketTemplates[] = {"央行开展逆回购操作",   "统计局公布最新物价数据", "两市成交额回升",
                                        "北向资金净流入",       "新能源汽车销量创新高",   "多地出台楼市新政",
                                        "外汇储备规模保持稳定", "国债收益率小幅回落"};
const char* const kSources[] = {"新华社", "证券时报", "上海证券报", "中国证券报", "财经日报"};
const char* const kAuthors[] = {"本报记者", "特约评论员", "研究部", "综合报道"};

std::string xml(std::string_view s) { return core::XmlEscapeText(s); }

// EVP_EncodeBlock writes a zero byte after the text, hence the extra 1 in the buffer. It returns
// the length without that byte, and the resize cuts it off: 4 input bytes need a buffer of 9, of
// which 8 are kept.
std::string base64(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// Splits a date held as one decimal number: 20240305 gives 2024, 3 and 5, and so "2024-03-05".
std::string dateText(int32_t d) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d / 10000, d / 100 % 100, d % 100);
    return b;
}

// The time is packed as HHMMSS: 93005 becomes 09:30:05. sep is 'T' for the XML titles and a blank
// for pages and the titles table.
std::string dateTimeText(const NewsItem& n, char sep) {
    char b[32];
    std::snprintf(b, sizeof b, "%s%c%02d:%02d:%02d", dateText(n.date).c_str(), sep, n.time / 10000, n.time / 100 % 100,
                  n.time % 100);
    return b;
}

std::string_view localName(std::string_view name) {
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Looks at direct children only and ignores their prefix. Without a match the node is empty and
// reads as empty text, so calls can be nested.
pugi::xml_node child(pugi::xml_node n, std::string_view name) {
    for (pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element && localName(c.name()) == name)
            return c;
    return {};
}

// A missing element and one that is no number both read as 0, so an absent pageIndex means the
// first page.
int32_t intOf(pugi::xml_node n, std::string_view name) {
    return platform::text::parseInt32(child(n, name).text().get()).value_or(0);
}

// Puts inner in as it is; callers escape the text they build into it.
HttpAnswer soapAnswer(const std::string& op, const std::string& inner) {
    return httpAnswer(200,
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
                          op + "Response xmlns=\"" + kNamespace + "\">" + inner + "</" + op +
                          "Response></soap:Body></soap:Envelope>",
                      "text/xml; charset=utf-8");
}

// Escapes its text, unlike soapAnswer, because a fault can repeat the operation name from the
// request.
HttpAnswer soapFault(const std::string& text) {
    return httpAnswer(500,
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                      "<faultcode>soap:Client</faultcode><faultstring>" +
                          xml(text) + "</faultstring></soap:Fault></soap:Body></soap:Envelope>",
                      "text/xml; charset=utf-8");
}

// Where an item's attachment lies under "/ZelmNET/": a zipped PDF for most,
// a Word file written with backslashes for every seventh, and for every
// eleventh a file the server does not have. Empty without an attachment.
std::string attachmentLink(const NewsItem& n) {
    if (!n.attachment)
        return {};
    const std::string id = std::to_string(n.id);
    // Tested before the sevenths: 100100 divides by both 11 and 7 and gets the missing file. The
    // constructor tests in the same order when it registers the attachments, and the two must stay
    // in step.
    if (n.id % 11 == 0)
        return "bulletin/" + id + "/missing.pdf";
    // The constructor registers this path with forward slashes.
    if (n.id % 7 == 0)
        return "bulletin\\" + id + "\\notice.doc";
    return "bulletin/" + id + "/report.pdf.zip";
}

// The ID written here is what GetContent later looks the item up by.
std::string titleXml(const NewsItem& n) {
    std::string t = "<Title><ID>" + std::to_string(n.id) + "</ID><Caption>" + xml(n.caption) +
                    "</Caption><ViceCaption/><Source>" + xml(n.source) + "</Source><Important>" +
                    (n.important ? "true" : "false") + "</Important><isFree>true</isFree><DateTime>" +
                    dateTimeText(n, 'T') + "</DateTime><PublishDateTime>" + dateTimeText(n, 'T') +
                    "</PublishDateTime><Author>" + xml(n.author) + "</Author><Company>" + xml(n.company) +
                    "</Company><Link>" + xml(attachmentLink(n)) + "</Link><Subject/><Table>news</Table><TextID>" +
                    std::to_string(n.id) + "</TextID><StockType/><StockCode>" + n.code + "</StockCode><StockName>" +
                    xml(n.company) + "</StockName></Title>";
    return t;
}

// The page of an item's content.
std::string contentPage(const NewsItem& n) {
    std::string body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + xml(n.caption) +
                       "</title></head><body><h2>" + xml(n.caption) + "</h2><p>" + dateTimeText(n, ' ') + " " +
                       xml(n.source) + " " + xml(n.author) + "</p><p>" + xml(n.company) + "（" + n.code +
                       "）相关资讯正文。</p>";
    if (n.attachment)
        body += "<p>附件：<a href=\"/NewsContent/" + std::to_string(n.id) + ".pdf\">公告全文.pdf</a></p>";
    return body + "</body></html>";
}

std::string banner(const std::string& title) {
    // Six hex digits and the closing zero take 7 of the 8 bytes.
    char colour[8];
    std::snprintf(colour, sizeof colour, "%06X", kFullTextBannerColour);
    return std::string("<div style=\"background:#") + colour +
           ";color:#fff;height:96px;font-size:28px;padding:16px 24px;box-sizing:border-box\">" + xml(title) + "</div>";
}

// Escapes the title but not inner, which has to arrive as finished markup.
std::string htmlPage(const std::string& title, const std::string& inner) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + xml(title) +
           "</title></head><body style=\"margin:0;font-family:sans-serif;background:#fff\">" + banner(title) + inner +
           "</body></html>";
}

// Little-endian writers of the titles answer.
void u16(std::string& o, uint16_t v) {
    // Low byte first: 0x0102 goes out as 02 01.
    o += static_cast<char>(v & 0xFF);
    o += static_cast<char>(v >> 8);
}
void u32(std::string& o, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        o += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// The length in front counts the bytes after conversion, not characters: two Chinese characters
// give a length of 4.
void text(std::string& o, const std::string& utf8) {
    const std::string b = platform::text::utf8ToCp936(utf8);
    u32(o, static_cast<uint32_t>(b.size()));
    o += b;
}

// What a titles request asks for; nullopt when it does not read.
struct TitlesQuery {
    std::vector<std::string> columns;
    uint32_t page = 1;
    std::string keyword;
};
// Reads a count, that many column names, the page and the keyword, in little-endian numbers and
// length-prefixed CP936 text. The shortest request has 10 bytes: a 16-bit 0, a 32-bit page and a
// 32-bit keyword length of 0. Bytes after the keyword are ignored.
std::optional<TitlesQuery> readTitlesQuery(std::string_view b) {
    size_t at = 0;
    // at never passes the end, so the subtraction cannot wrap. Written as at + n, a huge length
    // from the request could overflow and pass the test.
    auto need = [&](size_t n) { return n <= b.size() - at; };
    // Moves at only when all n bytes are there. n is 2 or 4 here, which fits the 32-bit result.
    auto get = [&](size_t n) -> std::optional<uint32_t> {
        if (!need(n))
            return std::nullopt;
        uint32_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
        at += n;
        return v;
    };
    auto str = [&]() -> std::optional<std::string> {
        const auto n = get(4);
        // A length beyond what is left fails the whole request instead of giving a shortened text.
        if (!n || !need(*n))
            return std::nullopt;
        std::string s = platform::text::cp936ToUtf8(b.substr(at, *n));
        at += *n;
        return s;
    };
    TitlesQuery q;
    const auto count = get(2);
    if (!count)
        return std::nullopt;
    for (uint32_t i = 0; i < *count; ++i) {
        const auto c = str();
        if (!c)
            return std::nullopt;
        q.columns.push_back(*c);
    }
    // A request with columns has the 16-bit 0 after them; one without read
    // that 0 as its count.
    if (*count > 0 && !get(2))
        return std::nullopt;
    // Both are read before either is checked; a page that does not fit leaves fewer than four
    // bytes, so the keyword fails as well.
    const auto page = get(4);
    const auto keyword = str();
    if (!page || !keyword)
        return std::nullopt;
    q.page = *page;
    q.keyword = *keyword;
    return q;
}

}  // namespace

// Writes an archive of one uncompressed entry in the order the format needs: local header, data,
// central directory, end record. The sizes are 32-bit, so the bytes must stay below 4 GB.
std::string storedZip(const std::string& name, const std::string& bytes) {
    std::string out;
    const auto u16 = [&](uint32_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    const auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const auto crc =
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    // The local and the central header share most fields. The central one adds a version after the
    // signature, and the comment length, disk number, attributes and header offset before the
    // name.
    const auto header = [&](bool central) {
        u32(central ? 0x02014b50 : 0x04034b50);
        if (central)
            u16(20);
        u16(20);
        u16(0);
        u16(0);  // stored
        u16(0);
        // The packed date holds years since 1980, month and day: 0 * 512 + 1 * 32 + 1 = 33.
        u16(33);  // 1980-01-01
        u32(crc);
        // Written twice, as packed and as plain size; stored data has the same length in both.
        u32(static_cast<uint32_t>(bytes.size()));
        u32(static_cast<uint32_t>(bytes.size()));
        u16(static_cast<uint32_t>(name.size()));
        u16(0);
        if (central) {
            u16(0);
            u16(0);
            u16(0);
            u32(0);
            // Where the local header starts: 0, as it is the first thing written.
            u32(0);
        }
        out += name;
    };
    header(false);
    out += bytes;
    // Taken after the data and before the central header. The end record needs this position and
    // the size measured from it, so the two lines have to enclose header(true).
    const auto centralAt = static_cast<uint32_t>(out.size());
    header(true);
    const auto centralSize = static_cast<uint32_t>(out.size()) - centralAt;
    u32(0x06054b50);
    u16(0);
    u16(0);
    // The number of entries on this disk, then in total.
    u16(1);
    u16(1);
    u32(centralSize);
    u32(centralAt);
    u16(0);
    return out;
}

// All choices come from one generator in a fixed order, so a draw added, dropped or moved changes
// the items after it.
std::vector<NewsItem> makeNews(const std::vector<Security>& universe, uint64_t seed, int32_t today, size_t count) {
    // Points into universe, which outlives these pointers as they stay within this call.
    std::vector<const Security*> companies;
    for (const Security& s : universe)
        if (kindOf(s) == Kind::Share)
            companies.push_back(&s);
    std::vector<Column> columns;
    for (const auto& section : kCatalogue)
        for (const Column& c : section)
            if (c.id)
                columns.push_back(c);
    // Adds the bulletins and laws to the catalogue's columns, so items of types 2 and 5 arise for
    // the SOAP searches.
    for (const Column& c : kSoapColumns)
        columns.push_back(c);
    Rng rng(mix(seed, "news"));
    const std::chrono::sys_days day0 = dayOf(today);
    std::vector<NewsItem> out;
    // The date steps back i * 30 / count days. With 300 items, items 0 to 9 fall on today, item 10
    // on yesterday and item 299 on the 29th day back. The division is reached only when count is
    // above 0.
    for (size_t i = 0; i < count; ++i) {
        NewsItem n;
        // Ids are unique and rise by one; page and attachment paths and the GetContent lookup
        // depend on that.
        n.id = static_cast<int32_t>(100001 + i);
        // Newest first: about ten a day over 30 days.
        n.date = dateOf(day0 - std::chrono::days(static_cast<int>(i * 30 / count)));
        // Drawn on its own for each item, so the items within one day are not in order of time.
        n.time = static_cast<int32_t>(rng.between(7, 22) * 10000 + rng.between(0, 59) * 100 + rng.between(0, 59));
        const Column& column = columns[static_cast<size_t>(rng.between(0, static_cast<int64_t>(columns.size()) - 1))];
        n.column = column.id;
        n.type = column.type;
        // The test for empty comes first, so a universe without shares makes market news only and
        // never indexes into companies. With shares, the draw of 1 or 2 picks a company.
        const bool aboutCompany = !companies.empty() && rng.between(0, 2) > 0;
        // snprintf cuts a caption that does not fit and always ends it with a zero byte.
        char caption[256];
        if (aboutCompany) {
            const Security& s =
                *companies[static_cast<size_t>(rng.between(0, static_cast<int64_t>(companies.size()) - 1))];
            std::snprintf(caption, sizeof caption, kNewsTemplates[rng.between(0, std::size(kNewsTemplates) - 1)],
                          s.name.c_str());
            // Company and code are set in this branch only. The stock news page later tells
            // company news by the code not being empty.
            n.company = s.name;
            n.code = s.code;
        } else {
            std::snprintf(caption, sizeof caption, "%s",
                          kMarketTemplates[rng.between(0, std::size(kMarketTemplates) - 1)]);
        }
        n.caption = caption;
        n.source = kSources[rng.between(0, std::size(kSources) - 1)];
        n.author = kAuthors[rng.between(0, std::size(kAuthors) - 1)];
        n.important = rng.between(0, 9) == 0;
        // Bulletins always have an attachment. For them the draw is skipped, which shifts the
        // draws of the following items.
        n.attachment = n.type == 2 || rng.between(0, 11) == 0;
        out.push_back(std::move(n));
    }
    return out;
}

NewsService::NewsService(const std::vector<Security>& universe, uint64_t seed,
                         std::chrono::system_clock::time_point now, std::filesystem::path journal)
    : news_(makeNews(universe, seed, serverClockOf(now).date)), journal_(std::move(journal)) {
    // Empties the journal of an earlier run; the temporary stream closes at once, and record
    // appends from then on.
    std::ofstream(journal_, std::ios::trunc);
    http_ = std::make_unique<HttpServer>();
    // Asks for the port when a handler calls it, which is after start, and not while the routes
    // are being set up.
    const auto base = [this] { return "http://127.0.0.1:" + std::to_string(http_->port()); };

    http_->on("POST", "/newsservice/newsdataservice.asmx", [this](const HttpRequest& r) {
        record("POST " + r.target, {});
        pugi::xml_document doc;
        // Reads the body as a C string, so parsing ends at the first zero byte.
        if (!doc.load_string(r.body.c_str()))
            return soapFault("not XML");
        pugi::xml_node op;
        // Takes the root element as the envelope whatever its name, and the first element in Body
        // as the operation. Without one the name stays empty and the request runs through to the
        // fault at the end.
        for (pugi::xml_node c : child(doc.document_element(), "Body").children())
            if (c.type() == pugi::node_element) {
                op = c;
                break;
            }
        const std::string name(localName(op ? op.name() : ""));
        if (name == "GetColumnByIDEx") {
            // An absent or unknown type gives an empty result, not a fault.
            const int32_t type = intOf(op, "typeID");
            std::string inner;
            for (const Column& c : kSoapColumns)
                if (c.type == type)
                    inner += "<Column><ID>" + std::to_string(c.id) + "</ID><Name>" + c.name +
                             "</Name><ParentID>0</ParentID><Index>" + std::to_string(c.id % 10) + "</Index></Column>";
            // The focus column has index 9, behind the bulletin columns, whose index is the last
            // digit of their id (20 gives 0, 21 gives 1).
            if (type == 2)
                inner += std::string("<Column><ID>") + kFocusColumn +
                         "</ID><Name>焦点专题</Name><ParentID>0</ParentID><Index>9</Index></Column>";
            return soapAnswer(name, "<" + name + "Result>" + inner + "</" + name + "Result>");
        }
        if (name == "GetFocusTopicEx")
            return soapAnswer(name,
                              "<GetFocusTopicExResult><FocusTopic><TopicName>年报披露</TopicName><TopicID>T1</TopicID>"
                              "</FocusTopic><FocusTopic><TopicName>股东大会</TopicName><TopicID>T2</TopicID>"
                              "</FocusTopic></GetFocusTopicExResult>");
        // The two searches differ in two points only: the focus topic one is fixed to type 2, and
        // it spells its keyword element "keyWord". The topic asked for plays no part in the choice
        // of items.
        if (name == "AdvanceSearchTitle2Ex" || name == "GetFocusTopicTitleEx") {
            // An empty list means every column. An entry that is no number becomes 0, which no
            // item has, so it matches nothing but still narrows the search.
            std::vector<int32_t> columns;
            for (pugi::xml_node c : child(op, "columns").children())
                columns.push_back(platform::text::parseInt32(c.text().get()).value_or(0));
            const int32_t type = name == "GetFocusTopicTitleEx" ? 2 : intOf(op, "typeID");
            const std::string keyword = child(op, name == "GetFocusTopicTitleEx" ? "keyWord" : "keyword").text().get();
            std::vector<const NewsItem*> hits;
            for (const NewsItem& n : news_)
                if (n.type == type &&
                    (columns.empty() || std::find(columns.begin(), columns.end(), n.column) != columns.end()) &&
                    (keyword.empty() || n.caption.find(keyword) != std::string::npos))
                    hits.push_back(&n);
            // Counts from 0, with negative numbers raised to 0. Page 1 covers hits 20 to 39.
            const int32_t page = std::max(0, intOf(op, "pageIndex"));
            std::string inner = "<" + name + "Result>";
            for (size_t i = static_cast<size_t>(page) * kPageSize; i < hits.size() && i < (page + 1u) * kPageSize; ++i)
                inner += titleXml(*hits[i]);
            // Rounds up: 41 hits give (41 + 19) / 20 = 3 pages, and no hits give 0.
            const size_t pages = (hits.size() + kPageSize - 1) / kPageSize;
            inner += "</" + name + "Result><totalNum>" + std::to_string(hits.size()) + "</totalNum><totalPage>" +
                     std::to_string(pages) + "</totalPage>";
            return soapAnswer(name, inner);
        }
        if (name == "GetContent") {
            // A request without a title or ID looks for item 0, finds none and ends in the fault.
            const int32_t id = intOf(child(op, "title"), "ID");
            for (const NewsItem& n : news_)
                if (n.id == id)
                    return soapAnswer(name,
                                      "<GetContentResult>" + base64(gzipBytes(contentPage(n))) + "</GetContentResult>");
            return soapFault("no item " + std::to_string(id));
        }
        return soapFault("no operation " + name);
    });

    http_->on("GET", "/NewsWebHandler/LudexNewsTreeHandler.aspx", [this](const HttpRequest& r) {
        record("GET " + r.target, {});
        std::string tree = "<?xml version=\"1.0\" encoding=\"gb2312\"?><NewsTree><NewsTreeCatalogSection>";
        for (size_t i = 0; i < std::size(kCatalogue); ++i) {
            // The section ids are 100, 200 and so on by position. A section whose slots are all
            // empty still appears, without columns.
            tree += "<section id=\"" + std::to_string(i + 1) + "00\" name=\"" + kSections[i] + "\">";
            for (const Column& c : kCatalogue[i])
                if (c.id)
                    tree += "<column id=\"" + std::to_string(c.id) + "\" name=\"" + c.name + "\" mark=\"1\"/>";
            tree += "</section>";
        }
        tree += "</NewsTreeCatalogSection></NewsTree>";
        // The client asks for a packed answer and unpacks it itself.
        return HttpAnswer{.body = gzipBytes(platform::text::utf8ToCp936(tree)),
                          .contentType = "application/octet-stream"};
    });

    http_->on("POST", "/NewsWebHandler/LudexNewsHandler.aspx", [this, base](const HttpRequest& r) {
        record("POST " + r.target, {});
        // The body is binary, so it goes to the reader whole, zero bytes included.
        const std::optional<TitlesQuery> q = readTitlesQuery(r.body);
        if (!q)
            return httpAnswer(400, "bad titles request");
        std::vector<const NewsItem*> hits;
        for (const NewsItem& n : news_) {
            // The request sends column ids as text, so each item's id is turned into text for the
            // comparison.
            const bool inColumn = q->columns.empty() || std::find(q->columns.begin(), q->columns.end(),
                                                                  std::to_string(n.column)) != q->columns.end();
            // Leaves out bulletins and laws, which the SOAP searches serve.
            if (n.type != 2 && n.type != 5 && inColumn &&
                (q->keyword.empty() || n.caption.find(q->keyword) != std::string::npos))
                hits.push_back(&n);
        }
        // Pages count from 1 here, and 0 is read as 1. Page 3 starts at hit 40.
        const size_t first = static_cast<size_t>(std::max<uint32_t>(q->page, 1) - 1) * kPageSize;
        std::string out;
        const size_t end = std::min(hits.size(), first + kPageSize);
        // A page past the end puts first above end: with 25 hits page 3 has first 40 and end 25.
        // The test keeps the unsigned subtraction from wrapping, and the loop below then writes no
        // row.
        u16(out, static_cast<uint16_t>(end > first ? end - first : 0));
        for (size_t i = first; i < end; ++i) {
            const NewsItem& n = *hits[i];
            // The fields carry no names, so their order is the format: nine texts and a 32-bit
            // flag. The empty texts hold their places.
            text(out, dateTimeText(n, ' '));
            text(out, "");
            text(out, n.caption);
            text(out, n.company);
            text(out, n.author);
            text(out, n.source);
            text(out, "");
            text(out, base() + "/NewsContent/" + std::to_string(n.id) + ".html");
            text(out, base() + "/NewsContent/" + std::to_string(n.id) + ".html");
            u32(out, n.important ? 1 : 0);
        }
        return HttpAnswer{.body = gzipBytes(out), .contentType = "application/octet-stream"};
    });

    // Captures a reference to the element inside news_, not to a local copy, so it stays good as
    // long as the list is not resized.
    for (const NewsItem& n : news_) {
        http_->on("GET", "/NewsContent/" + std::to_string(n.id) + ".html", [this, &n](const HttpRequest& r) {
            record("GET " + r.target, {});
            return httpAnswer(200, contentPage(n), "text/html; charset=utf-8");
        });
    }

    // The items' attachments: a small PDF, zipped, or a Word file.
    for (const NewsItem& n : news_) {
        const std::string link = attachmentLink(n);
        // No route is made for every eleventh item, so its link leads to a file the server does
        // not have.
        if (link.empty() || n.id % 11 == 0)
            continue;
        // Decides as attachmentLink does; the elevenths are already gone at this point.
        const bool doc = n.id % 7 == 0;
        const std::string path =
            "/ZelmNET/bulletin/" + std::to_string(n.id) + (doc ? "/notice.doc" : "/report.pdf.zip");
        http_->on("GET", path, [this, doc, &n](const HttpRequest& r) {
            record("GET " + r.target, {});
            // Carries the id in a PDF comment, so the file of each item differs.
            const std::string pdf = "%PDF-1.4\n% " + std::to_string(n.id) + "\n%%EOF\n";
            if (doc)
                return HttpAnswer{.body = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'),
                                  .contentType = "application/msword"};
            // The entry inside the archive is named report.pdf for every item.
            return HttpAnswer{.body = storedZip("report.pdf", pdf), .contentType = "application/zip"};
        });
    }

    http_->on("GET", "/FullTextSearch/", [this](const HttpRequest& r) {
        // Passes the session id along, so the journal line can be marked as belonging to a known
        // session.
        record("GET " + r.target, r.queryValue("sid"));
        const std::string q = r.queryValue("q");
        std::string list = "<ul style=\"margin:16px 24px\">";
        // Goes up only for items that match, since the count stands last in the condition. The
        // list is newest first, so the page shows the 30 newest matches by date.
        int shown = 0;
        for (const NewsItem& n : news_)
            if ((q.empty() || n.caption.find(q) != std::string::npos) && shown++ < 30)
                list += "<li>" + dateText(n.date) + " <a href=\"/NewsContent/" + std::to_string(n.id) + ".html\">" +
                        xml(n.caption) + "</a></li>";
        list += "</ul>";
        const std::string form =
            "<form style=\"margin:16px 24px\" action=\"/FullTextSearch/\"><input name=\"q\" value=\"" + xml(q) +
            "\"><button>检索</button></form>";
        return httpAnswer(200, htmlPage("全文检索", form + list), "text/html; charset=utf-8");
    });

    // Builds the handler for one portal page. title is kept as a bare pointer, so it has to be a
    // string literal or something else that outlives the server.
    const auto portal = [this](const char* title, bool latest) {
        return [this, title, latest](const HttpRequest& r) {
            record("GET " + r.target, r.queryValue("sid"));
            std::string inner = "<p style=\"margin:16px 24px\">" + xml(r.queryValue("date")) + "</p><ul>";
            // The item's code is searched for in the parameter, not the other way round, so one
            // parameter can name several shares. An empty one lets through all company news.
            const std::string code = r.queryValue("code");
            int shown = 0;
            for (const NewsItem& n : news_)
                if ((latest || (!n.code.empty() && (code.empty() || code.find(n.code) != std::string::npos))) &&
                    shown++ < 20)
                    inner += "<li>" + xml(n.caption) + "</li>";
            return httpAnswer(200, htmlPage(title, inner + "</ul>"), "text/html; charset=utf-8");
        };
    };
    http_->on("GET", "/NewsPortal/Home.aspx", portal("资讯首页", true));
    http_->on("GET", "/NewsPortal/Review.aspx", portal("每日市场回顾", true));
    http_->on("GET", "/NewsPortal/Flash.aspx", portal("滚动快讯", true));
    http_->on("GET", "/NewsPortal/StockNews.aspx", portal("个股新闻", false));
    // The report centre's pages of a share: its rating or forecast, and its
    // research reports.
    http_->on("GET", "/Zelmrpphost/default.aspx", [this](const HttpRequest& r) {
        record("GET " + r.target, {});
        // Any module other than SingleEPS gets the rating title.
        const char* title = r.queryValue("module") == "SingleEPS" ? "盈利预测" : "投资评级";
        return httpAnswer(200, htmlPage(title, "<p>" + xml(r.queryValue("StockCode")) + "</p>"),
                          "text/html; charset=utf-8");
    });
    http_->on("GET", "/ZelmRCHost/report/reportqueryagent.aspx", [this](const HttpRequest& r) {
        // The answer only repeats the value asked for; no reports are looked up.
        record("GET " + r.target, {});
        return httpAnswer(200, htmlPage("研究报告", "<p>" + xml(r.queryValue("value")) + "</p>"),
                          "text/html; charset=utf-8");
    });
    // The RSS reader's recommended channels.
    for (const char* name : {"market", "company", "research"})
        http_->on("GET", std::string("/rss/") + name + ".xml", [this, name, now](const HttpRequest& r) {
            // now is a copy of the time given to the constructor, so the feed is built for that
            // moment however late the request comes.
            record("GET " + r.target, {});
            return HttpAnswer{.body = recommendedFeed(name, now), .contentType = "application/rss+xml"};
        });
    // Comes last, so that no request can arrive before its route is registered.
    http_->start();
}

// Stops the server while the members its handlers use are still alive.
NewsService::~NewsService() {
    if (http_)
        http_->stop();
}

uint16_t NewsService::port() const { return http_->port(); }

// Takes the same lock as record, which looks ids up from the handlers. Only requests recorded
// after this call get the session mark.
void NewsService::addSession(const std::string& id) {
    std::lock_guard lock(mutex_);
    sessions_.insert(id);
}

// One lock covers the lookup and the write, so lines from requests at the same time do not mix.
// The file is opened and closed on each call, which means a line can be read from the journal as
// soon as the call returns.
void NewsService::record(const std::string& line, const std::string& sid) {
    std::lock_guard lock(mutex_);
    std::ofstream out(journal_, std::ios::app);
    // A request without a session id, or with one not added before, is still recorded, but without
    // the mark.
    out << line << (!sid.empty() && sessions_.count(sid) ? " [session]" : "") << '\n';
}

}  // namespace testkit::standin
