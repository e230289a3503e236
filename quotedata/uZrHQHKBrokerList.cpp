/*
 * Loads the Hong Kong broker file once, on construction, into a flat list with one entry per
 * broker number, which GetBrokerByCode searches from the front.
 */
#include "quotedata/uZrHQHKBrokerList.h"

#include "core/xml/XmlHelpers.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQUtils.h"

namespace fs = std::filesystem;

namespace quotedata {

TZrHKBrokerList::TZrHKBrokerList(const fs::path& AEtcDir) { LoadBrokerList(AEtcDir); }

void TZrHKBrokerList::LoadBrokerList(const fs::path& AEtcDir) {
    FThread.check();
    const auto file = platform::paths::findNoCase(AEtcDir / "Go.Zelm" / "HKBrokersList.xml");
    if (!file)
        return;
    pugi::xml_document doc;
    if (LoadQuoteXml(*file, doc, "Hong Kong broker list") != TXmlLoad::Loaded)
        return;
    for (const pugi::xpath_node& x : doc.select_nodes("/gomsg/brokerList/brokerItem")) {
        const pugi::xml_node item = x.node();
        const std::string code = core::GetXMLDOMPathText(item, "code");
        // A broker without a code is left out together with all its numbers.
        if (code.empty())
            continue;
        const std::string name = core::GetXMLDOMPathText(item, "name");
        const std::string shortName = core::GetXMLDOMPathText(item, "shortname");
        for (pugi::xml_node num : item.children("brokernum")) {
            const std::string number = core::GetXMLDOMNodeText(num);
            if (number.empty())
                continue;
            // A broker with three numbers gives three entries that repeat its code and names. The
            // two English fields stay empty.
            FBrokerList.push_back({code, {}, {}, name, shortName, platform::text::truncateCp936(number, 255)});
        }
    }
}

// The pointer leads into the vector and stays valid for the life of the list, since entries are
// added only during construction.
const TZRHKBrokerInfoItem* TZrHKBrokerList::GetBrokerByCode(std::string_view ANumber) const {
    FThread.check();
    for (const TZRHKBrokerInfoItem& b : FBrokerList)
        if (platform::text::asciiEqualNoCase(b.Number, ANumber))
            return &b;
    return nullptr;
}

}  // namespace quotedata
