#include "quotes/news/HttpNewsReaders.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "core/datetime/uZrTimeUtils.h"
#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "quotes/news/NimraScrollNewsModel.h"

namespace quotes::news {

namespace {

constexpr std::int32_t kMaxBinaryText = 1023;

bool Expand(std::string_view APacked, std::string& AOut) {
    return !APacked.empty() && tools::UnZipToStream(APacked, AOut);
}

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string AsciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::int32_t IdOf(const pugi::xml_node& item) {
    const char* text = item.attribute("id").value();
    std::int32_t id = 0;
    const std::size_t n = std::strlen(text);
    const auto [end, ec] = std::from_chars(text, text + n, id);
    return ec == std::errc() && end == text + n ? id : 0;
}

// Calls AEach for each "item" node of the answer's "items" node.
template <class F>
void ForEachXmlItem(std::string_view APacked, F AEach) {
    std::string xml;
    if (!Expand(APacked, xml))
        return;
    pugi::xml_document doc;
    if (!core::loadXmlText(doc, xml))
        return;
    pugi::xml_node items = doc.document_element();
    if (AsciiLower(items.name()) != "items")
        items = items.child("items");
    for (pugi::xml_node item : items.children())
        if (item.type() == pugi::node_element && AsciiLower(item.name()) == "item")
            AEach(item);
}

// Little-endian reader over the expanded answer that never reads past it.
class TBinaryReader {
public:
    explicit TBinaryReader(std::string_view AData) : FData(AData) {}
    bool Int16(std::int16_t& v) { return Read(&v, 2); }
    bool Int32(std::int32_t& v) { return Read(&v, 4); }
    // A length above the limit gives an empty text but its bytes are passed
    // over, so the next field is read from its own place.
    bool Text(std::string& v) {
        std::int32_t len = 0;
        if (!Int32(len) || len < 0 || static_cast<std::size_t>(len) > FData.size() - FPos)
            return false;
        v = len <= kMaxBinaryText ? platform::text::cp936ToUtf8(FData.substr(FPos, static_cast<std::size_t>(len)))
                                  : std::string();
        FPos += static_cast<std::size_t>(len);
        return true;
    }

private:
    bool Read(void* p, std::size_t n) {
        if (FData.size() - FPos < n)
            return false;
        std::memcpy(p, FData.data() + FPos, n);
        FPos += n;
        // The wire is little-endian, as is every machine this builds for.
        static_assert(std::endian::native == std::endian::little);
        return true;
    }
    std::string_view FData;
    std::size_t FPos = 0;
};

}  // namespace

std::string FormatXmlNewsDate(std::string_view ADate, std::int32_t AID) {
    if (ADate.size() < 12)
        return {};
    std::string out = std::string(ADate.substr(4, 2)) + "-" + std::string(ADate.substr(6, 2));
    if (AID != -1 && AID != -2)
        out += " " + std::string(ADate.substr(8, 2)) + ":" + std::string(ADate.substr(10, 2));
    return out;
}

TGPScrollNewsList ParseScrollNewsXml(std::string_view APacked) {
    TGPScrollNewsList out;
    ForEachXmlItem(APacked, [&](const pugi::xml_node& node) {
        TGPScrollNewsItem item;
        item.ID = IdOf(node);
        item.NewsDate = node.attribute("date").value();
        item.URL = node.attribute("link").value();
        item.Title = node.attribute("title").value();
        item.Column = node.attribute("type").value();
        item.Source = node.attribute("source").value();
        out.push_back(std::move(item));
    });
    return out;
}

TGPStockNewsList ParseStockNewsXml(std::string_view APacked) {
    TGPStockNewsList out;
    ForEachXmlItem(APacked, [&](const pugi::xml_node& node) {
        TGPStockNewsItem item;
        item.ID = IdOf(node);
        item.NewsDate = node.attribute("date").value();
        item.URL = node.attribute("link").value();
        item.Title = node.attribute("title").value();
        item.StockName = node.attribute("name").value();
        out.push_back(std::move(item));
    });
    return out;
}

TGPScrollNewsList ParseScrollNewsBinary(std::string_view APacked) {
    TGPScrollNewsList out;
    std::string data;
    if (!Expand(APacked, data))
        return out;
    TBinaryReader reader(data);
    std::int16_t count = 0;
    if (!reader.Int16(count))
        return out;
    for (std::int16_t i = 0; i < count; ++i) {
        std::string texts[9];
        for (std::string& t : texts)
            if (!reader.Text(t))
                return out;
        TGPScrollNewsItem item;
        item.NewsDate = FormatBinaryNewsDate(texts[0]);
        item.Title = std::move(texts[2]);
        item.Source = std::move(texts[3]);
        item.Column = std::move(texts[5]);
        item.URL = std::move(texts[7]);
        out.push_back(std::move(item));
    }
    return out;
}

std::string FormatBinaryNewsDate(const std::string& ADate) {
    TZrFormatSettings settings;
    settings.DateSeparator = '-';
    settings.TimeSeparator = ':';
    settings.ShortDateFormat = "YYYY-MM-DD";
    settings.LongDateFormat = "YYYY-MM-DD";
    settings.ShortTimeFormat = "HH:MM";
    settings.LongTimeFormat = "HH:MM:SS";
    try {
        const TDateTime when = StrToDateTimeWith(ADate, settings);
        return " " + FormatMonthDay('-', when) + " " + FormatHourMinute(':', when);
    } catch (const std::exception&) {
        return ADate;
    }
}

std::optional<std::string> ScrollNewsPageAddress(const std::string& AUrl, const std::string& ALoginUserType) {
    if (!IsWebAddress(AUrl))
        return std::nullopt;
    if (ALoginUserType != "5" && ALoginUserType != "6")
        return AUrl;
    return AUrl + (AUrl.find('?') == std::string::npos ? "?usertype=" : "&usertype=") + ALoginUserType;
}

TNewsNavigation DecideNewsNavigation(const std::string& AURL, bool AIsOwnHost, bool AFromTrustedPage) {
    TNewsNavigation out;
    out.NeedSession = AIsOwnHost;
    const std::size_t at = AsciiUpper(AURL).find("!PAGE(");
    if (at == std::string::npos)
        return out;
    out.Cancel = true;
    if (!AFromTrustedPage)
        return out;
    std::string args;
    for (char c : std::string_view(AURL).substr(at + 6))
        if (c != '\'' && c != '(' && c != ')')
            args += c;
    const std::size_t comma = args.find(',');
    const std::string page = args.substr(0, comma);
    const std::string code = comma == std::string::npos ? std::string() : args.substr(comma + 1);
    const std::string upper = AsciiUpper(page);
    if (upper == "KLINE" || upper == "MINUTE")
        out.Page = std::make_pair(page, code);
    return out;
}

}  // namespace quotes::news
