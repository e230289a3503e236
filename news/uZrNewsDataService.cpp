/*
 * Builds the XML request of each news service operation, sends it through the SOAP object and
 * turns the answer into plain structs. The client methods share one path: a Body holds the
 * operation element, FRIO->Call gets the action and the request text, and Result picks the element
 * that is then read. Answer nodes are only handles into the document passed to Call, so their
 * values are copied out before a method returns. A missing result element, a malformed integer or
 * date, or bad base64 throws core::ESOAPError.
 */
#include "news/uZrNewsDataService.h"

#include <cmath>
#include <sstream>

#include <pugixml.hpp>

#include "core/format/ZrFormat.h"
#include "core/soap/ZrHTTPRIO.h"
#include "outside/tools/Tools.h"
#include "platform/text/Base64.h"
#include "platform/text/Text.h"

namespace news {

namespace {

// Cuts after the first colon: "soap:Body" gives "Body", and a name without a prefix comes back
// whole. The result is a view into the argument's memory and must not outlive it.
std::string_view LocalName(std::string_view AName) {
    const std::size_t colon = AName.find(':');
    return colon == std::string_view::npos ? AName : AName.substr(colon + 1);
}

// The first element child with that local name, so the prefix the server picks does not matter,
// though case does. When none matches the node is null, which pugixml lets callers read as empty.
pugi::xml_node Child(pugi::xml_node ANode, std::string_view AName) {
    for (pugi::xml_node c : ANode.children())
        if (c.type() == pugi::node_element && LocalName(c.name()) == AName)
            return c;
    return {};
}

// A missing element and an empty one both give "", because text() of a null node reads as an empty
// string.
std::string Text(pugi::xml_node ANode, std::string_view AName) { return Child(ANode, AName).text().get(); }

// An absent or empty element counts as 0. Text that parseInt32 rejects throws, naming the field,
// so a garbled total is not taken for "no titles".
std::int32_t Int(pugi::xml_node ANode, std::string_view AName) {
    const std::string text = Text(ANode, AName);
    if (text.empty())
        return 0;
    const std::optional<std::int32_t> v = platform::text::parseInt32(text);
    if (!v)
        throw core::ESOAPError("news service: " + std::string(AName) + " is no integer: " + text);
    return *v;
}

// Accepts the two true forms of xs:boolean. Everything else is false without an error, including a
// missing element and "True".
bool Bool(pugi::xml_node ANode, std::string_view AName) {
    const std::string text = Text(ANode, AName);
    return text == "true" || text == "1";
}

// The request element of one operation in the service's namespace.
class Body {
public:
    // The xmlns attribute sets the default namespace, so the children, added without a prefix,
    // belong to the service's namespace too.
    Body(const char* AOperation, const std::string& ANamespace) {
        op_ = doc_.append_child(AOperation);
        op_.append_attribute("xmlns") = ANamespace.c_str();
    }
    pugi::xml_node Op() const { return op_; }
    // The element is written even for an empty value, as in <keyword/>, so the service sees each
    // parameter. The new node is returned so that callers can nest under it.
    static pugi::xml_node Add(pugi::xml_node AParent, const char* AName, const std::string& AValue) {
        pugi::xml_node n = AParent.append_child(AName);
        if (!AValue.empty())
            n.text().set(AValue.c_str());
        return n;
    }
    // Nests twice: the outer "usertype" is the operation's parameter, the inner "UserType" the
    // field of that type. For "Tarsk" this gives <usertype><UserType>Tarsk</UserType></usertype>.
    void UserType(const NewsUserType& AType) { Add(op_.append_child("usertype"), "UserType", AType.UserType); }
    std::string Xml() const {
        std::ostringstream out;
        // Raw format adds no indentation or line breaks, and without a declaration the text is a
        // bare element instead of a whole document.
        doc_.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        return out.str();
    }

private:
    pugi::xml_document doc_;
    pugi::xml_node op_;
};

// The "<Operation>Result" element of an answer.
pugi::xml_node Result(pugi::xml_node AAnswer, const char* AOperation) {
    // Only direct children of the answer are searched; "GetContent" looks for "GetContentResult".
    // An absent result throws, while one that is present but empty passes and gives an empty list
    // or text.
    const pugi::xml_node r = Child(AAnswer, std::string(AOperation) + "Result");
    if (!r)
        throw core::ESOAPError(std::string("news service: no ") + AOperation + "Result");
    return r;
}

// Fields are found by name, so their order in the answer is free and absent ones stay blank. Only
// the two dates can throw, and then the whole page fails, not just this title.
Title ReadTitle(pugi::xml_node N) {
    Title t;
    t.ID = Text(N, "ID");
    t.Caption = Text(N, "Caption");
    t.ViceCaption = Text(N, "ViceCaption");
    t.Source = Text(N, "Source");
    t.Important = Bool(N, "Important");
    t.isFree = Bool(N, "isFree");
    t.DateTime = XmlDateTimeValue(Text(N, "DateTime"));
    t.PublishDateTime = XmlDateTimeValue(Text(N, "PublishDateTime"));
    t.Author = Text(N, "Author");
    t.Company = Text(N, "Company");
    t.Link = Text(N, "Link");
    t.Subject = Text(N, "Subject");
    t.Table = Text(N, "Table");
    t.TextID = Text(N, "TextID");
    t.StockType = Text(N, "StockType");
    t.StockCode = Text(N, "StockCode");
    t.StockName = Text(N, "StockName");
    t.StockCompany = Text(N, "StockCompany");
    t.Keyword = Text(N, "Keyword");
    t.Institute = Text(N, "Institute");
    t.Trade = Text(N, "Trade");
    t.Zone = Text(N, "Zone");
    return t;
}

// The counterpart of ReadTitle, with the same names in the same order. GetContent sends a title
// back this way, so a field added to one function belongs in the other as well.
void WriteTitle(pugi::xml_node P, const Title& t) {
    Body::Add(P, "ID", t.ID);
    Body::Add(P, "Caption", t.Caption);
    Body::Add(P, "ViceCaption", t.ViceCaption);
    Body::Add(P, "Source", t.Source);
    Body::Add(P, "Important", t.Important ? "true" : "false");
    Body::Add(P, "isFree", t.isFree ? "true" : "false");
    Body::Add(P, "DateTime", XmlDateTimeText(t.DateTime));
    Body::Add(P, "PublishDateTime", XmlDateTimeText(t.PublishDateTime));
    Body::Add(P, "Author", t.Author);
    Body::Add(P, "Company", t.Company);
    Body::Add(P, "Link", t.Link);
    Body::Add(P, "Subject", t.Subject);
    Body::Add(P, "Table", t.Table);
    Body::Add(P, "TextID", t.TextID);
    Body::Add(P, "StockType", t.StockType);
    Body::Add(P, "StockCode", t.StockCode);
    Body::Add(P, "StockName", t.StockName);
    Body::Add(P, "StockCompany", t.StockCompany);
    Body::Add(P, "Keyword", t.Keyword);
    Body::Add(P, "Institute", t.Institute);
    Body::Add(P, "Trade", t.Trade);
    Body::Add(P, "Zone", t.Zone);
}

// Elements under the result are read as titles whatever their name; the type check skips
// whitespace text and comments.
TitlePage ReadTitlePage(pugi::xml_node AAnswer, const char* AOperation) {
    TitlePage page;
    for (pugi::xml_node t : Result(AAnswer, AOperation).children())
        if (t.type() == pugi::node_element)
            page.Titles.push_back(ReadTitle(t));
    // The totals are siblings of the result element, not children of it, so they are read from the
    // answer itself.
    page.totalNum = Int(AAnswer, "totalNum");
    page.totalPage = Int(AAnswer, "totalPage");
    return page;
}

}  // namespace

// The quoted 'T' is a literal, and "nn" stands for minutes because "mm" is the month.
std::string XmlDateTimeText(TDateTime AValue) { return core::format::FormatDateTime("yyyy-mm-dd'T'hh:nn:ss", AValue); }

TDateTime XmlDateTimeValue(const std::string& AText) {
    if (AText.empty())
        return 0;
    // Fractions and a zone are dropped: the service speaks the servers' time.
    std::string text = AText.substr(0, 19);
    // Turns the XML form into the one with a space: "2024-03-15T09:30:00.123+08:00" was cut to 19
    // characters and becomes "2024-03-15 09:30:00". A bare date of 10 characters passes unchanged.
    if (text.size() > 10 && text[10] == 'T')
        text[10] = ' ';
    // The tools exception is translated so that callers meet the same error type for a bad date as
    // for other unreadable answers. The message carries the uncut text.
    try {
        return tools::EncodeDateFromString(text);
    } catch (const tools::EInvalidDate&) {
        throw core::ESOAPError("news service: no date-time: " + AText);
    }
}

// Takes over the SOAP object, which must not be null since each call dereferences it. The
// namespace is also the front part of the SOAP action, joined without a separator, so it has to
// bring its own final "/".
TZrNewsDataServiceClient::TZrNewsDataServiceClient(std::unique_ptr<core::TZrHTTPRIO> ARIO, std::string ANamespace)
    : FRIO(std::move(ARIO)), FNamespace(std::move(ANamespace)) {}

// Defined here because the header only forward-declares TZrHTTPRIO, and the unique_ptr needs the
// complete type to delete it.
TZrNewsDataServiceClient::~TZrNewsDataServiceClient() = default;

// The date goes out as the caller wrote it, and the topics' start and stop times stay text, so
// neither is checked here.
ArrayOfFocusTopic TZrNewsDataServiceClient::GetFocusTopicEx(const NewsUserType& usertype,
                                                            const std::string& ADateTime) {
    Body body("GetFocusTopicEx", FNamespace);
    body.UserType(usertype);
    Body::Add(body.Op(), "ADateTime", ADateTime);
    // Declared outside the loop because the nodes being walked live in this document; it has to
    // last until the final topic is copied.
    pugi::xml_document doc;
    ArrayOfFocusTopic out;
    for (pugi::xml_node t :
         Result(FRIO->Call(FNamespace + "GetFocusTopicEx", body.Xml(), doc), "GetFocusTopicEx").children())
        if (t.type() == pugi::node_element)
            out.push_back(
                {Text(t, "TopicName"), Text(t, "TopicID"), Text(t, "StopDateTime"), Text(t, "StartDateTime")});
    return out;
}

// Returns the columns as a flat list in the answer's order. ParentID links them, and building the
// tree is left to the caller.
ArrayOfColumn TZrNewsDataServiceClient::GetColumnByIDEx(const NewsUserType& usertype, std::int32_t typeID) {
    Body body("GetColumnByIDEx", FNamespace);
    body.UserType(usertype);
    Body::Add(body.Op(), "typeID", std::to_string(typeID));
    pugi::xml_document doc;
    ArrayOfColumn out;
    for (pugi::xml_node c :
         Result(FRIO->Call(FNamespace + "GetColumnByIDEx", body.Xml(), doc), "GetColumnByIDEx").children())
        if (c.type() == pugi::node_element)
            out.push_back({Int(c, "ID"), Text(c, "Name"), Int(c, "ParentID"), Int(c, "Index")});
    return out;
}

// Sends both dates in any case, even when they are 0, and passes pageIndex on unchanged. The
// totals come back in the page next to the titles.
TitlePage TZrNewsDataServiceClient::AdvanceSearchTitle2Ex(const NewsUserType& usertype, std::int32_t typeID,
                                                          TDateTime dateTimeFrom, TDateTime dateTimeTo,
                                                          const std::vector<std::int32_t>& columns,
                                                          const TStringList& stocks, const std::string& keyword,
                                                          const std::string& relateStock, const std::string& source,
                                                          const std::string& author, std::int32_t pageIndex) {
    Body body("AdvanceSearchTitle2Ex", FNamespace);
    body.UserType(usertype);
    pugi::xml_node op = body.Op();
    Body::Add(op, "typeID", std::to_string(typeID));
    Body::Add(op, "dateTimeFrom", XmlDateTimeText(dateTimeFrom));
    Body::Add(op, "dateTimeTo", XmlDateTimeText(dateTimeTo));
    // Lists are a wrapper with one element per item, named after the item type: 3 and 7 give
    // <columns><int>3</int><int>7</int></columns>. An empty list still sends the empty wrapper.
    pugi::xml_node cols = op.append_child("columns");
    for (std::int32_t c : columns)
        Body::Add(cols, "int", std::to_string(c));
    pugi::xml_node codes = op.append_child("stocks");
    for (const std::string& s : stocks)
        Body::Add(codes, "string", s);
    Body::Add(op, "keyword", keyword);
    Body::Add(op, "relateStock", relateStock);
    Body::Add(op, "source", source);
    Body::Add(op, "author", author);
    Body::Add(op, "pageIndex", std::to_string(pageIndex));
    pugi::xml_document doc;
    return ReadTitlePage(FRIO->Call(FNamespace + "AdvanceSearchTitle2Ex", body.Xml(), doc), "AdvanceSearchTitle2Ex");
}

TitlePage TZrNewsDataServiceClient::GetFocusTopicTitleEx(const NewsUserType& usertype, const std::string& focusTopics,
                                                         const std::string& keyWord, std::int32_t pageIndex) {
    Body body("GetFocusTopicTitleEx", FNamespace);
    body.UserType(usertype);
    Body::Add(body.Op(), "focusTopics", focusTopics);
    Body::Add(body.Op(), "keyWord", keyWord);
    Body::Add(body.Op(), "pageIndex", std::to_string(pageIndex));
    pugi::xml_document doc;
    return ReadTitlePage(FRIO->Call(FNamespace + "GetFocusTopicTitleEx", body.Xml(), doc), "GetFocusTopicTitleEx");
}

// Sends the whole title, not just its ID, and unlike the other operations no user type. The bytes
// returned are still compressed; unpacking is the caller's part.
std::string TZrNewsDataServiceClient::GetContent(const Title& title) {
    Body body("GetContent", FNamespace);
    WriteTitle(body.Op().append_child("title"), title);
    pugi::xml_document doc;
    const std::string text = Result(FRIO->Call(FNamespace + "GetContent", body.Xml(), doc), "GetContent").text().get();
    if (text.empty())
        return {};
    // An empty result was returned above as empty content; from here on, text that does not decode
    // is an error and not missing content.
    std::optional<std::string> bytes = platform::text::base64DecodeStrict(text);
    if (!bytes)
        throw core::ESOAPError("news service: GetContentResult is no base64");
    return std::move(*bytes);
}

}  // namespace news
