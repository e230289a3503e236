/*
 * Answers SOAP requests for a table of share figures, and gives single figures to callers in the
 * same process. The constructor picks the shares out of the universe; answer parses the request,
 * checks its items and codes, and packs one fixed-width row per share into base64. Both answer and
 * value take their numbers from figures, so the two agree for the same bars. The position of a
 * name in items is what ties a request to a figure.
 */
#include "testkit/standin/MatrixService.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include <pugixml.hpp>

namespace testkit::standin {

namespace {

constexpr const char* kMatrixNs = "http://tarsk.example/MatrixDataService/";

// Drops a namespace prefix, so "soap:Body" and "Body" compare alike whatever prefix the sender
// chose.
std::string soapLocalName(const char* AName) {
    const char* colon = std::strchr(AName, ':');
    return colon ? colon + 1 : AName;
}

// Gives the first matching element, or an empty node. An empty pugixml node has no children and
// empty text, so lookups can be chained without a check at each step.
pugi::xml_node soapChild(pugi::xml_node ANode, const std::string& AName) {
    for (pugi::xml_node c : ANode.children())
        if (c.type() == pugi::node_element && soapLocalName(c.name()) == AName)
            return c;
    return {};
}

// Takes three bytes to four characters; a rest of one or two bytes is padded with '='. "Man"
// becomes "TWFu", "Ma" becomes "TWE=" and "M" becomes "TQ==".
std::string base64Of(std::string_view ABytes) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < ABytes.size(); i += 3) {
        // The casts to uint8_t matter where char is signed: a byte above 127 would otherwise widen
        // to a negative number and spoil the bits above it.
        const unsigned v = (uint8_t(ABytes[i]) << 16) | (uint8_t(ABytes[i + 1]) << 8) | uint8_t(ABytes[i + 2]);
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
    }
    if (i + 1 == ABytes.size()) {
        const unsigned v = uint8_t(ABytes[i]) << 16;
        out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == ABytes.size()) {
        const unsigned v = (uint8_t(ABytes[i]) << 16) | (uint8_t(ABytes[i + 1]) << 8);
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
    }
    return out;
}

HttpAnswer matrixFault(const std::string& AText) {
    return httpAnswer(500,
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                      "<faultcode>soap:Client</faultcode><faultstring>" +
                          AText + "</faultstring></soap:Fault></soap:Body></soap:Envelope>",
                      "text/xml; charset=utf-8");
}

// Rounds halves away from zero: 12.346 becomes 12.35.
double hundredths(double AValue) { return std::round(AValue * 100.0) / 100.0; }

}  // namespace

// A name's place here is the index of its value in the vector figures returns, so a name added or
// moved needs the same change there.
const std::vector<std::string>& MatrixService::items() {
    static const std::vector<std::string> names = {"PE",    "PB",       "DIVYIELD",   "EPS",       "ROE",
                                                   "CLOSE", "CHGPCT20", "BREAKOUT20", "VOLRATIO5", "VOLCHG5"};
    return names;
}

// FShares keeps the universe's order, which is the row order of an answer to a request that lists
// no codes.
MatrixService::MatrixService(const std::vector<Security>& AUniverse, uint64_t ASeed, MatrixDayBars ADayBars)
    : FDayBars(std::move(ADayBars)), FSeed(ASeed) {
    for (const Security& s : AUniverse)
        if (kindOf(s) == Kind::Share) {
            FIndex.emplace(s.code, FShares.size());
            FShares.push_back(s.code);
        }
}

std::vector<double> MatrixService::figures(const std::string& ACode) const {
    // Every share draws its figures in one order, so each item is the same
    // in every answer whatever else is asked with it.
    Rng rng(mix(FSeed, "matrix " + ACode));
    const bool loss = rng.between(0, 9) == 0;
    // Negative for a loss, otherwise positive, and never 0: its size is at least 3, which the
    // divisions by pe in the return rely on.
    const double pe = loss ? -rng.between(500, 5000) / 100.0 : rng.between(300, 9000) / 100.0;
    const double pb = rng.between(50, 1200) / 100.0;
    const double yield = rng.between(0, 600) / 100.0;
    // This and the next four draws stand when there are fewer than 21 bars; otherwise the bars
    // replace them.
    double close = rng.between(200, 20000) / 100.0;
    double change = rng.between(-2500, 3500) / 100.0;
    double breakout = rng.between(-3000, 800) / 100.0;
    double ratio = rng.between(30, 400) / 100.0;
    double volume = rng.between(-6000, 15000) / 100.0;
    // The quote items from the bars the quote pages show: the last close,
    // its change on 20 days before, its rise over the 20 days' high before
    // it, the last volume on the 5 days' before, the 5 days' on the 20's.
    const std::vector<quote::Bar> bars = FDayBars ? FDayBars(ACode) : std::vector<quote::Bar>{};
    // The change needs the close 20 days before the last, so 21 bars is the least. With fewer, the
    // unsigned n - 21 would wrap round to a huge index.
    if (const std::size_t n = bars.size(); n >= 21) {
        // The average volume of ACount bars from index AFrom on.
        const auto volumes = [&](std::size_t AFrom, std::size_t ACount) {
            double sum = 0;
            for (std::size_t i = AFrom; i < AFrom + ACount; ++i)
                sum += static_cast<double>(bars[i].volume);
            return sum / static_cast<double>(ACount);
        };
        int64_t high = 0;
        // Stops short of the last bar, so a new high shows as a positive breakout: a last close of
        // 1155 over an earlier high of 1100 gives 5.
        for (std::size_t i = n - 21; i < n - 1; ++i)
            high = std::max(high, bars[i].high);
        const double last = static_cast<double>(bars[n - 1].close);
        // before5 ends the day before the last bar, while last5 and last20 include it.
        const double before5 = volumes(n - 6, 5), last5 = volumes(n - 5, 5), last20 = volumes(n - 20, 20);
        close = hundredths(last / std::pow(10.0, priceUnit(Kind::Share)));
        // Here and below, a base that is not positive gives 0 instead of a division by zero.
        change = bars[n - 21].close > 0 ? hundredths((last / static_cast<double>(bars[n - 21].close) - 1) * 100) : 0;
        breakout = high > 0 ? hundredths((last / static_cast<double>(high) - 1) * 100) : 0;
        ratio = before5 > 0 ? hundredths(static_cast<double>(bars[n - 1].volume) / before5) : 0;
        volume = last20 > 0 ? hundredths((last5 / last20 - 1) * 100) : 0;
    }
    // EPS and ROE are derived here, after the bars have had their say, so EPS fits the close
    // returned with it. A close of 20, pe of 10 and pb of 2 give an EPS of 2 and a ROE of 20 per
    // cent; a loss makes both negative.
    return {pe, pb, yield, hundredths(close / pe), hundredths(pb / pe * 100.0), close, change, breakout, ratio, volume};
}

double MatrixService::value(const std::string& AItem, const std::string& ACode) const {
    const auto& all = items();
    const auto item = std::find(all.begin(), all.end(), AItem);
    // Both checks come before figures, which would draw numbers for any text given as a code.
    if (!FIndex.count(ACode) || item == all.end())
        return std::numeric_limits<double>::quiet_NaN();
    return figures(ACode)[static_cast<std::size_t>(item - all.begin())];
}

HttpAnswer MatrixService::answer(const std::string& ABody) const {
    pugi::xml_document doc;
    if (!doc.load_buffer(ABody.data(), ABody.size()))
        return matrixFault("the request is no XML");
    const pugi::xml_node body = soapChild(soapChild(doc, "Envelope"), "Body");
    pugi::xml_node operation;
    // Has no break, so with several elements in the body the last one is the operation.
    for (pugi::xml_node c : body.children())
        if (c.type() == pugi::node_element)
            operation = c;
    const std::string op = operation ? soapLocalName(operation.name()) : std::string();
    // Past this check op is one of two fixed names, so it can go into the answer's tags unescaped.
    if (op != "GetMarketData" && op != "GetInternationalData")
        return matrixFault("unknown operation " + op);
    const pugi::xml_node request = soapChild(operation, "request");
    std::vector<std::string> names;
    for (pugi::xml_node item : soapChild(request, "Items").children()) {
        if (item.type() != pugi::node_element)
            continue;
        std::string name = soapChild(item, "Name").text().get();
        const auto& known = items();
        // One unknown name fails the whole request. A name asked for twice is kept and gives two
        // columns.
        if (std::find(known.begin(), known.end(), name) == known.end())
            return matrixFault("unknown data item " + name);
        names.push_back(std::move(name));
    }
    if (names.empty())
        return matrixFault("no data items");
    std::vector<std::string> codes;
    // Tells a request without a code list, which gets every share, from one whose codes are all
    // unknown, which gets a table of no rows.
    bool listed = false;
    for (pugi::xml_node s : soapChild(request, "ZelmCodes").children()) {
        listed = true;
        const std::string list = s.text().get();
        // Splits at commas. For "A,B" start goes 0, 2, 4 and stops past the size of 3; a missing
        // comma reads as the end of the text. Blanks are not trimmed, and codes that are no share
        // are passed over without a fault.
        for (size_t start = 0; start <= list.size();) {
            const size_t comma = std::min(list.find(',', start), list.size());
            const std::string code = list.substr(start, comma - start);
            if (FIndex.count(code))
                codes.push_back(code);
            start = comma + 1;
        }
    }
    if (!listed)
        codes = FShares;

    // A row: the code in 16 bytes, then one little-endian double per item.
    std::string data;
    for (const std::string& code : codes) {
        std::string cell = code;
        // Pads a short code with zero bytes and cuts a long one, so each row has the same width:
        // 16 + 8 * 3 = 40 bytes for three items.
        cell.resize(16, '\0');
        data += cell;
        const std::vector<double> all = figures(code);
        for (const std::string& name : names) {
            // The search cannot miss, as every name was checked against items() above.
            const double v =
                all[static_cast<std::size_t>(std::find(items().begin(), items().end(), name) - items().begin())];
            // The bytes go out as they lie in memory, so the cells are little-endian on a
            // little-endian host.
            data.append(reinterpret_cast<const char*>(&v), sizeof v);
        }
    }
    // Describes the code column at the front of each row, which is why ColumnCount is one more
    // than the number of items.
    std::string columns = "<DataColumn><Name>0</Name><Type>ptZelmCode</Type><Length>16</Length></DataColumn>";
    for (const std::string& name : names)
        columns += "<DataColumn><Name>" + name + "</Name><Type>ptDouble</Type><Length>8</Length></DataColumn>";
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
        op + "Response xmlns=\"" + kMatrixNs + "\"><" + op + "Result><Status>Success</Status><MetaData><ColumnCount>" +
        std::to_string(names.size() + 1) + "</ColumnCount><RowCount>" + std::to_string(codes.size()) +
        "</RowCount><CharSet>GB2312</CharSet><Compressed>false</Compressed><Columns>" + columns +
        "</Columns></MetaData><Data>" + base64Of(data) + "</Data><OptionalData></OptionalData></" + op + "Result></" +
        op + "Response></soap:Body></soap:Envelope>";
    return httpAnswer(200, xml, "text/xml; charset=utf-8");
}

}  // namespace testkit::standin
