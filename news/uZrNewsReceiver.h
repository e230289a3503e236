#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrTypes.h"

class IZrContext;
namespace pugi {
class xml_node;
}

// The client of the news catalogue service's two HTTP handlers (alias
// "MARVEKNEWSSERVER"): the catalogue tree (XML) and the titles (a binary
// request and answer, little-endian, texts in code page 936 with a 32-bit
// byte length in front).
namespace news {

inline constexpr const char* kCatalogueAlias = "MARVEKNEWSSERVER";
inline constexpr const char* kCatalogueTreeAction = "/NewsWebHandler/LudexNewsTreeHandler.aspx";
inline constexpr const char* kCatalogueTitlesAction = "/NewsWebHandler/LudexNewsHandler.aspx";

// What one titles request asks for.
struct TZrTitlesRequest {
    // The column ids; none: no column list is written (only the count 0).
    std::vector<std::string> Columns;
    std::int32_t PageNo = 0;  // from 0; the wire counts from 1
    std::string Keyword;
    TDateTime StartTime = 0;  // 0: open
    TDateTime EndTime = 0;
    std::string Source;
};
std::string EncodeTitlesRequest(const TZrTitlesRequest& ARequest);

// One record of a titles answer.
struct TZrMarvekTitle {
    std::string Date, Caption, Company, Author, Source, Address, Snapshot;
    bool Important = false;
};
// The records of an answer (none for an empty one). Throws EReadError when a
// count or a length runs past the body.
std::vector<TZrMarvekTitle> DecodeTitlesAnswer(std::string_view ABody);

class TZrNewsReceiver {
public:
    using TDecodeXMLNodeEvent = std::function<void(pugi::xml_node)>;
    // Shows a message to the user (text, caption); the module's plain
    // message box unless set.
    using TMessageEvent = std::function<void(const std::string& AText, const std::string& ACaption)>;

    explicit TZrNewsReceiver(TMessageEvent AMessage = {});

    // Fetches the catalogue tree and hands its "NewsTreeCatalogSection"
    // element (null when absent) to ADecodeEvent; an unreadable answer shows
    // "取新闻目录树出错！" instead.
    void GetNewsCataLog(IZrContext* AContext, const TDecodeXMLNodeEvent& ADecodeEvent);
    // Posts a titles request; the answer's bytes go to AOutput. A refusal
    // for lack of rights shows "您没有此功能权限。".
    void GetNewsTitles(IZrContext* AContext, const std::string& AInput, std::string& AOutput);

private:
    void Message(const std::string& AText, const std::string& ACaption) const;
    TMessageEvent FMessage;
};

}  // namespace news
