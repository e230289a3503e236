#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ZrTypes.h"

namespace core {
class TZrHTTPRIO;
}

// The news SOAP service ("/newsservice/newsdataservice.asmx" of the alias
// "NEWSSERVER"): the five operations the information reader calls, as
// document/literal envelopes (NewsService.md gives their form). The SOAP
// action is the namespace followed by the operation's name.
namespace news {

// Our namespace of the service and its types; a setting of the client.
inline constexpr const char* kNewsServiceNamespace = "urn:tarsk:newsdataservice/";
inline constexpr const char* kNewsServiceAction = "/newsservice/newsdataservice.asmx";
inline constexpr const char* kNewsServiceAlias = "NEWSSERVER";

struct Column {
    std::int32_t ID = 0;
    std::string Name;
    std::int32_t ParentID = 0;
    std::int32_t Index = 0;
};
using ArrayOfColumn = std::vector<Column>;

struct NewsUserType {
    std::string UserType;
};

struct FocusTopic {
    std::string TopicName;
    std::string TopicID;
    std::string StopDateTime;
    std::string StartDateTime;
};
using ArrayOfFocusTopic = std::vector<FocusTopic>;

struct Title {
    std::string ID, Caption, ViceCaption, Source;
    bool Important = false;
    bool isFree = false;
    TDateTime DateTime = 0;
    TDateTime PublishDateTime = 0;
    std::string Author, Company, Link, Subject, Table, TextID, StockType, StockCode, StockName, StockCompany, Keyword,
        Institute, Trade, Zone;
};
using ArrayOfTitle = std::vector<Title>;

// A page of titles with the totals the service reports.
struct TitlePage {
    ArrayOfTitle Titles;
    std::int32_t totalNum = 0;
    std::int32_t totalPage = 0;
};

// The service as the reader calls it. Failures throw core::ESOAPFault for a
// fault and core::ESOAPError for a failed or unreadable call.
class NewsDataServiceSoap {
public:
    virtual ~NewsDataServiceSoap() = default;
    virtual ArrayOfFocusTopic GetFocusTopicEx(const NewsUserType& usertype, const std::string& ADateTime) = 0;
    virtual ArrayOfColumn GetColumnByIDEx(const NewsUserType& usertype, std::int32_t typeID) = 0;
    virtual TitlePage AdvanceSearchTitle2Ex(const NewsUserType& usertype, std::int32_t typeID, TDateTime dateTimeFrom,
                                            TDateTime dateTimeTo, const std::vector<std::int32_t>& columns,
                                            const TStringList& stocks, const std::string& keyword,
                                            const std::string& relateStock, const std::string& source,
                                            const std::string& author, std::int32_t pageIndex) = 0;
    virtual TitlePage GetFocusTopicTitleEx(const NewsUserType& usertype, const std::string& focusTopics,
                                           const std::string& keyWord, std::int32_t pageIndex) = 0;
    // The content's bytes as sent (base64 decoded): zlib or gzip.
    virtual std::string GetContent(const Title& title) = 0;
};

// The client over a SOAP object (which carries the address and session).
class TZrNewsDataServiceClient : public NewsDataServiceSoap {
public:
    explicit TZrNewsDataServiceClient(std::unique_ptr<core::TZrHTTPRIO> ARIO,
                                      std::string ANamespace = kNewsServiceNamespace);
    ~TZrNewsDataServiceClient() override;

    ArrayOfFocusTopic GetFocusTopicEx(const NewsUserType& usertype, const std::string& ADateTime) override;
    ArrayOfColumn GetColumnByIDEx(const NewsUserType& usertype, std::int32_t typeID) override;
    TitlePage AdvanceSearchTitle2Ex(const NewsUserType& usertype, std::int32_t typeID, TDateTime dateTimeFrom,
                                    TDateTime dateTimeTo, const std::vector<std::int32_t>& columns,
                                    const TStringList& stocks, const std::string& keyword,
                                    const std::string& relateStock, const std::string& source,
                                    const std::string& author, std::int32_t pageIndex) override;
    TitlePage GetFocusTopicTitleEx(const NewsUserType& usertype, const std::string& focusTopics,
                                   const std::string& keyWord, std::int32_t pageIndex) override;
    std::string GetContent(const Title& title) override;

    core::TZrHTTPRIO& RIO() const { return *FRIO; }

private:
    std::unique_ptr<core::TZrHTTPRIO> FRIO;
    std::string FNamespace;
};

// xs:dateTime texts of date-times ("2024-03-15T09:30:00") and back; an
// unreadable text throws core::ESOAPError.
std::string XmlDateTimeText(TDateTime AValue);
TDateTime XmlDateTimeValue(const std::string& AText);

}  // namespace news
