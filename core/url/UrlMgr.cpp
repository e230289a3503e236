#include "core/url/UrlMgr.h"

#include <fstream>
#include <iterator>

#include "core/des/ObfuscationKeys.h"
#include "core/http/UHttpCommIntf.h"
#include "core/xml/XmlHelpers.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"

namespace core {

using platform::text::asciiLower;
using platform::text::asciiUpper;

// --- TUrlItem --------------------------------------------------------------

TUrlItem::TUrlItem(TUrlMessageSink showMessage) : showMessage_(std::move(showMessage)) {}

void TUrlItem::setParamsWithValues(const std::vector<std::string>& namesAndValues) {
    if (namesAndValues.size() % 2 != 0 && showMessage_)
        showMessage_("要添加的参数缺少参数名或参数值，请检查！");
    for (std::size_t i = 0; i + 1 < namesAndValues.size(); i += 2) {
        const std::string& value = namesAndValues[i + 1];
        m_lstParams.emplace_back(namesAndValues[i], value.empty() ? std::string(" ") : value);
        ++m_ParamsCount;
    }
}

void TUrlItem::setValues(const std::vector<std::string>& values) {
    if (static_cast<std::int32_t>(values.size()) != m_ParamsCount && showMessage_)
        showMessage_("参数个数和默认参数个数不匹配，请先Clear，然后使用setParamsWithValues方法！");
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i >= m_lstParams.size())
            throw EListError("List index out of bounds (" + std::to_string(i) + ")");
        const std::string name = m_lstParams[i].first;
        for (auto& entry : m_lstParams) {
            if (entry.first == name) {  // a name twice: its first entry takes the value
                entry.second = values[i].empty() ? std::string(" ") : values[i];
                break;
            }
        }
    }
}

std::string TUrlItem::ParamText() const {
    std::string text;
    for (const auto& [name, value] : m_lstParams) {
        text += "&" + name + "=";
        if (value != " ")
            text += platform::http::percentEncode(value);
    }
    return text;
}

std::string TUrlItem::GetTheUrl() {
    if (m_lstParams.empty())
        return m_Url;
    const std::string params = ParamText();
    if (m_Url.find('?') != std::string::npos)
        return m_Url + params;
    return m_Url + "?" + params.substr(1);
}

std::string TUrlItem::GetParams() {
    const std::string params = ParamText();
    return params.empty() ? params : params.substr(1);
}

void TUrlItem::Clear() {
    m_lstParams.clear();
    m_ParamsCount = 0;
    m_PostContent.clear();
}

// --- TURLMgr ---------------------------------------------------------------

TURLMgr::TURLMgr(std::filesystem::path AUrlPath, TUrlMessageSink showMessage)
    : FUrlPath(std::move(AUrlPath)), showMessage_(std::move(showMessage)) {
    Load();
}

void TURLMgr::Show(const std::string& text) const {
    if (showMessage_)
        showMessage_(text);
}

void TURLMgr::Load() {
    std::ifstream in(FUrlPath, std::ios::binary);
    if (!in)
        return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return;

    pugi::xml_document doc;
    std::string unpacked;
    bool zipped = false;
    try {
        zipped = UnpackScrambledZip(bytes, unpacked, obfuscationKeys().templateZipKey);
    } catch (const std::exception&) {
        return;  // a damaged archive: no templates
    }
    if (zipped) {
        // The zipped file holds UTF-8 XML.
        if (!doc.load_buffer(unpacked.data(), unpacked.size(), pugi::parse_default, pugi::encoding_utf8))
            return;
    } else if (!loadXmlText(doc, bytes)) {
        return;
    }

    for (pugi::xml_node item : doc.document_element().children()) {
        if (item.type() != pugi::node_element || std::string(item.name()) != "UrlItem")
            continue;
        const std::string name = asciiLower(GetXMLDOMAttrText(item, "name"));
        if (m_lstItems.count(name))
            Show("存在重复UrlItem名称" + name + ",请检查!");
        URLItem fresh;
        URLItem* current = &fresh;
        // A duplicate name keeps the first template; its parameter list grows.
        const bool duplicate = m_lstItems.count(name) != 0;
        if (duplicate)
            current = &m_lstItems[name];
        for (pugi::xml_node child : item.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string tag = asciiUpper(child.name());
            if (tag == "URL") {
                if (!duplicate)
                    current->URL = child.text().get();
            } else if (tag == "POSTCONTENT") {
                if (!duplicate)
                    current->PostContent = child.text().get();
            } else if (tag == "PARAMS") {
                for (pugi::xml_node p : child.children()) {
                    if (p.type() != pugi::node_element)
                        continue;
                    current->urlParams.push_back({asciiLower(GetXMLDOMAttrText(p, "name")), "", 0});
                }
            }
        }
        if (!duplicate)
            m_lstItems.emplace(name, std::move(fresh));
    }
}

ZrPtr<IURLItem> TURLMgr::GetTheUrlItem(const std::string& AURLItemName) const {
    const auto it = m_lstItems.find(asciiLower(AURLItemName));
    if (it == m_lstItems.end())
        return nullptr;
    ZrPtr<TUrlItem> item = zrMake<TUrlItem>(showMessage_);
    std::vector<std::string> pairs;
    for (const URLParamItem& p : it->second.urlParams) {
        pairs.push_back(p.Name);
        pairs.push_back(" ");
    }
    item->setParamsWithValues(pairs);
    item->m_Url = it->second.URL;
    item->m_PostContent = it->second.PostContent;
    item->m_ParamsCount = static_cast<std::int32_t>(it->second.urlParams.size());
    return item;
}

}  // namespace core
