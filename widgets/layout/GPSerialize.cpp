/*
 * Moves published widget properties between live pages and an XML file through two tables kept per
 * market key: one shared by all widgets of a class, one per widget ID. Saving a page reads its
 * tree into the tables, and SaveConfig writes them out; in the other direction LoadFromFile fills
 * the tables and UnSerializePage writes them into the widgets. The file has to be loaded before
 * the first page is handled, because a market already in a table is not replaced. Getters, setters
 * and kinds come from the class registry, and a name it does not know is skipped.
 */
#include "widgets/layout/GPSerialize.h"

#include "core/base/ZrTrace.h"
#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/tabs/GPPage.h"

#include <charconv>
#include <system_error>

namespace widgets {

namespace {

using core::rtti::TPropValue;
using core::rtti::TTypeKind;

const core::rtti::TPublishedRegistry& reg() { return core::rtti::PublishedClasses(); }

// The classes whose widgets may have ID entries, and which properties.
const std::vector<std::pair<const char*, std::vector<std::string>>>& idRegistrations() {
    // Matched through base classes too, and stored per widget. The number of names doubles as a
    // version check: UnSerializeObjectByID skips an entry whose count differs, so adding or
    // removing a name here drops the values stored for those widgets.
    static const std::vector<std::pair<const char*, std::vector<std::string>>> r = {
        {"TGPKLineIndex", {"IndexType", "Height", "NoUse"}},
        {"TGPKLine", {"ShowVolume", "IndexGlyphCount", "AttachKLine", "Height", "CycleType", "NoUse"}},
        {"TGPMinute", {"Height"}},
        {"TGPShrinkObject", {"IsShrink"}},
        {"TGPScrollContainer", {"ScrollItemList"}},
        {"TGPFlowAlign", {"CurPortion"}},
        {"TGPContentNew", {"ManualFontSizeRate"}},
        {"TGPBaseReport", {"FontSizeChangeRate"}},
        {"TGPGlobalClockContainer", {"CurClockCount", "ShowCitys", "ChangeRateString"}},
        {"TGPCustomReportTabContainer", {"CustomListString"}},
        {"TGPKLineIndexTabContainer", {"KLineIndexType", "CustomIndexList", "ShowCount"}},
        {"TGPMinuteIndex", {"SelfVisible", "CurIndexType", "IsSelected", "Height"}},
        {"TGPMinuteIndexContainer", {"IsCustomTabSelected", "CustomTabStatus"}},
        {"TAutoTabContainer", {"CurTabID"}},
        {"TGPSectorToolBar", {"HisSecortStr"}},
        {"TGPShortSmart", {"AlertEventIDs"}},
        {"TGPNimraScrollNews", {"FontChangeRate", "NewsSector"}},
        {"TGPMultiContainer", {"RowCount", "ColumnCount"}},
        {"TGPMFReportToolBar", {"DefaultSector"}},
        {"TGPSectorMapReport", {"Height"}},
        {"TGPComBoBox", {"CurSel"}},
    };
    return r;
}

const std::vector<std::pair<const char*, std::vector<std::string>>>& typeRegistrations() {
    // Matched by exact class name and stored once per market, so widgets of one class share the
    // values. RegisterMarket merges a name added here into loaded entries without losing the
    // others.
    static const std::vector<std::pair<const char*, std::vector<std::string>>> r = {
        {"TGPKLine",
         {"Authority", "CoordType", "ShowChip", "MAGroup", "KLineCoord", "KLineType", "Suspention", "ShowMA",
          "ShowYBHLD", "ShowTargetPrice", "ShowInfoMine", "AttachIndex"}},
        {"TGPMinute", {"IsJoinIndex", "MultiDays"}},
        {"TIndexBarContainer", {"IndexList"}},
    };
    return r;
}

std::string typeText(TTypeKind k) {
    switch (k) {
        case TTypeKind::tkInteger:
            return "integer";
        case TTypeKind::tkFloat:
            return "float";
        case TTypeKind::tkEnumeration:
            return "enum";
        case TTypeKind::tkUString:
        case TTypeKind::tkWString:
            return "wstring";
        case TTypeKind::tkString:
        case TTypeKind::tkLString:
            return "string";
        default:
            return "unknown";
    }
}

// Coarser than the kinds typeText starts from: both wide string kinds come back as tkUString, both
// narrow ones as tkString. It also accepts bool, which typeText does not write.
TTypeKind kindOf(std::string_view t) {
    if (t == "integer")
        return TTypeKind::tkInteger;
    if (t == "float")
        return TTypeKind::tkFloat;
    if (t == "enum" || t == "bool")
        return TTypeKind::tkEnumeration;
    if (t == "wstring")
        return TTypeKind::tkUString;
    if (t == "string")
        return TTypeKind::tkString;
    return TTypeKind::tkUnknown;
}

// Floats travel in the C locale whatever the user's locale is, so a file
// reads back the same everywhere.
std::string floatText(double d) {
    // Fifteen significant digits turn the sum of 0.1 and 0.2 into 0.3 and stay far below 64
    // characters. to_chars adds no terminator, so the string ends at the returned pointer.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

// The widget's value of the property into `p`; a name its class does not
// publish is skipped.
void readProp(const core::rtti::TPublished& obj, TPropertySerial& p) {
    const core::rtti::TPropInfo* prop = reg().PropOf(obj, p.strPropName);
    if (!prop || !prop->Get)
        return;
    // The value is taken only if it holds the type its kind calls for; otherwise the function
    // returns before touching the kind and the valid flag, and p keeps what an earlier read left.
    const TPropValue v = prop->Get(obj);
    if (core::rtti::IsStringKind(prop->Kind) && std::holds_alternative<std::string>(v))
        p.strData = std::get<std::string>(v);
    else if (prop->Kind == TTypeKind::tkEnumeration && std::holds_alternative<std::int64_t>(v))
        p.strData = prop->EnumName(std::get<std::int64_t>(v));
    else if (prop->Kind == TTypeKind::tkInteger && std::holds_alternative<std::int64_t>(v))
        p.nData = std::int32_t(std::get<std::int64_t>(v));
    else if (prop->Kind == TTypeKind::tkFloat && std::holds_alternative<double>(v))
        p.dData = std::get<double>(v);
    else
        return;
    p.PropType = prop->Kind;
    p.bIsValid = true;
}

// The kind published by the class, not the one stored in p, decides which field of p is used.
void writeProp(core::rtti::TPublished& obj, const TPropertySerial& p) {
    if (!p.bIsValid)
        return;
    const core::rtti::TPropInfo* prop = reg().PropOf(obj, p.strPropName);
    if (!prop || !prop->Set)
        return;
    // A setter that throws is traced and passed over, so one refused value does not stop the rest
    // of the page.
    try {
        if (core::rtti::IsStringKind(prop->Kind)) {
            reg().SetProp(obj, p.strPropName, p.strData);
        } else if (prop->Kind == TTypeKind::tkEnumeration) {
            // An empty or unknown enumeration name leaves the widget's current value.
            if (!p.strData.empty())
                if (const auto v = prop->EnumValue(p.strData))
                    reg().SetProp(obj, p.strPropName, *v);
        } else if (prop->Kind == TTypeKind::tkInteger) {
            reg().SetProp(obj, p.strPropName, std::int64_t(p.nData));
        } else if (prop->Kind == TTypeKind::tkFloat) {
            reg().SetProp(obj, p.strPropName, p.dData);
        }
    } catch (const std::exception& e) {
        core::ZrTrace("[GPSerialize] " + p.strPropName + ": " + e.what());
    }
}

// Enumerations are stored by name, in strData like strings, so renumbering one does not change
// what a file means.
std::string valueText(const TPropertySerial& p) {
    switch (p.PropType) {
        case TTypeKind::tkInteger:
            return std::to_string(p.nData);
        case TTypeKind::tkFloat:
            return floatText(p.dData);
        default:
            return p.strData;
    }
}

// A bad value in the file ends the read.
struct EParse {};

}  // namespace

// Names that differ only in ASCII case count as the same key, such as SH and sh.
bool TNoCaseLess::operator()(const std::string& a, const std::string& b) const {
    return platform::text::asciiCompareNoCase(a, b) < 0;
}

TGPSerialize::TGPSerialize() {
    for (const auto& [cls, props] : idRegistrations())
        m_lstWidgetIDSerializeList.emplace(cls, props);
}

// With a user file set, the save reads the registered factory object through its stored pointer,
// so that object must outlive this one. The result of the save is dropped.
TGPSerialize::~TGPSerialize() { SaveConfig(); }

// Keeps the bare pointer under the class name, which is also the element name looked up below
// Objects in the file. Register before loading, or the object's attributes are passed over.
void TGPSerialize::AddObjectToSerialize(core::rtti::TPublished* obj) {
    FThread.check();
    if (obj)
        m_lstObjectToSerialize.emplace(std::string(obj->ClassName()), obj);
}

std::string TGPSerialize::MarketKey(const TGPPage& page) {
    std::vector<std::string> markets(page.AssocMarkets().begin(), page.AssocMarkets().end());
    // Sorting makes the key independent of the order the page gives: SZ and SH become SH,SZ either
    // way. A page without markets uses the empty key.
    std::sort(markets.begin(), markets.end(), TNoCaseLess());
    std::string key;
    for (const std::string& m : markets)
        key += (key.empty() ? "" : ",") + m;
    return key;
}

// Adds only the names a class entry lacks, so repeated calls change nothing and loaded values
// stay. A TGPMinute entry read with just MultiDays keeps its value and gains IsJoinIndex behind
// it.
void TGPSerialize::RegisterMarket(const std::string& market) {
    FThread.check();
    TEntryMap& classes = m_lstMapMarketToWidgetTypeList[market];
    for (const auto& [cls, props] : typeRegistrations()) {
        TPropList& list = classes[cls];
        for (const std::string& name : props) {
            const bool has =
                std::any_of(list.begin(), list.end(), [&](const TPropertySerial& p) { return p.strPropName == name; });
            if (!has)
                list.push_back(TPropertySerial{name});
        }
    }
}

const std::vector<std::string>* TGPSerialize::FindIDRegistration(const TGraphicsObject& obj) const {
    // Walks from the object's class towards its bases and takes the first registered one, so a
    // class without its own line uses that of its nearest listed ancestor. THQBaseWidget itself is
    // still looked up before the walk ends.
    for (const core::rtti::TPublishedClass* c = reg().ClassOf(obj); c; c = c->Base()) {
        if (const auto it = m_lstWidgetIDSerializeList.find(c->Name()); it != m_lstWidgetIDSerializeList.end())
            return &it->second;
        if (c->Name() == "THQBaseWidget")
            break;
    }
    return nullptr;
}

void TGPSerialize::SerializePage(TGPPage* page) {
    FThread.check();
    // Only a page that UnSerializePage has filled is saved; another would overwrite the stored
    // values with ones that never came from them. The flag is cleared at the end, so a second save
    // does nothing until the page is filled again.
    if (!page || !page->UnSerialized())
        return;
    const std::string market = MarketKey(*page);
    RegisterMarket(market);
    SerializeObject(market, m_lstMapMarketToWidgetTypeList[market], page);
    page->SetUnSerialized(false);
}

void TGPSerialize::UnSerializePage(TGPPage* page) {
    FThread.check();
    if (!page)
        return;
    const std::string market = MarketKey(*page);
    RegisterMarket(market);
    UnSerializeObject(market, m_lstMapMarketToWidgetTypeList[market], page);
    page->SetUnSerialized(true);
}

namespace {

template <class F>
void forChildren(TGraphicsObject* obj, F f) {
    if (!obj->IsContainer())
        return;
    if (auto* c = dynamic_cast<TContainerObject*>(obj))
        for (TGraphicsObject* child : c->Children())
            f(child);
}

}  // namespace

void TGPSerialize::SerializeObject(const std::string& market, TEntryMap& lstWidget, TGraphicsObject* obj) {
    // Widgets of one class share this list and children come after their parent, so the widget
    // read last decides: of two TGPKLine on a page, the second one's ShowMA is kept.
    if (const auto it = lstWidget.find(std::string(obj->ClassName())); it != lstWidget.end())
        for (TPropertySerial& p : it->second)
            readProp(*obj, p);
    SerializeObjectByID(market, obj);
    forChildren(obj, [&](TGraphicsObject* child) { SerializeObject(market, lstWidget, child); });
}

void TGPSerialize::UnSerializeObject(const std::string& market, TEntryMap& lstWidget, TGraphicsObject* obj) {
    // Class values go in before ID values, so the widget's own entry wins where both name a
    // property. Children are asked for only after the container's own properties are set.
    if (const auto it = lstWidget.find(std::string(obj->ClassName())); it != lstWidget.end())
        for (const TPropertySerial& p : it->second)
            writeProp(*obj, p);
    UnSerializeObjectByID(market, obj);
    forChildren(obj, [&](TGraphicsObject* child) { UnSerializeObject(market, lstWidget, child); });
}

void TGPSerialize::SerializeObjectByID(const std::string& market, TGraphicsObject* obj) {
    FThread.check();
    auto* w = dynamic_cast<THQBaseWidget*>(obj);
    const std::vector<std::string>* names = w && w->SaveProp() ? FindIDRegistration(*obj) : nullptr;
    if (!names)
        return;
    // The list is rebuilt with every registered name, even one that could not be read, so that its
    // length matches the registration when the entry is applied.
    TPropList& list = m_lstMapMarketToWidgetIDList[market][std::to_string(obj->ID())];
    list.clear();
    for (const std::string& name : *names) {
        TPropertySerial p{name};
        readProp(*obj, p);
        list.push_back(std::move(p));
    }
}

void TGPSerialize::UnSerializeObjectByID(const std::string& market, TGraphicsObject* obj) {
    FThread.check();
    auto* w = dynamic_cast<THQBaseWidget*>(obj);
    const std::vector<std::string>* names = w && w->SaveProp() ? FindIDRegistration(*obj) : nullptr;
    if (!names)
        return;
    // Looked up with find, as indexing would add an empty market that SaveConfig then writes.
    const auto m = m_lstMapMarketToWidgetIDList.find(market);
    if (m == m_lstMapMarketToWidgetIDList.end())
        return;
    // For example, an entry of three properties for a TGPMinuteIndex, which registers four, is
    // left out whole until the next save of that widget replaces it.
    const auto e = m->second.find(std::to_string(obj->ID()));
    // An entry from an older registration is not applied.
    if (e == m->second.end() || e->second.size() != names->size())
        return;
    for (const TPropertySerial& p : e->second)
        writeProp(*obj, p);
}

void TGPSerialize::CopySerializeProp(TGPSerialize& target) const {
    target.m_lstMapMarketToWidgetTypeList = m_lstMapMarketToWidgetTypeList;
    target.m_lstMapMarketToWidgetIDList = m_lstMapMarketToWidgetIDList;
}

bool TGPSerialize::LoadConfig() {
    FThread.check();
    std::error_code ec;
    // The system file stands in only when there is no user file. The overload with an error code
    // keeps exists from throwing, so a path that cannot be examined counts as missing.
    const std::filesystem::path file =
        !UserFileName.empty() && std::filesystem::exists(UserFileName, ec) ? UserFileName : SysFileName;
    if (file.empty() || !std::filesystem::exists(file, ec))
        return false;
    return LoadFromFile(file);
}

bool TGPSerialize::SaveConfig() const {
    FThread.check();
    // Saving goes to the user's file alone; without a name for it nothing is written.
    if (UserFileName.empty())
        return false;
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child("WidgetSerialize");
    // Every market with entries of either kind: a market known only by its
    // ID entries keeps them.
    std::map<std::string, bool, TNoCaseLess> markets;
    for (const auto& [m, e] : m_lstMapMarketToWidgetTypeList)
        markets[m] = true;
    for (const auto& [m, e] : m_lstMapMarketToWidgetIDList)
        markets[m] = true;
    for (const auto& [market, unused] : markets) {
        pugi::xml_node mk = root.append_child("Market");
        mk.append_attribute("name") = market.c_str();
        if (const auto t = m_lstMapMarketToWidgetTypeList.find(market); t != m_lstMapMarketToWidgetTypeList.end()) {
            for (const auto& [cls, props] : t->second) {
                pugi::xml_node w = mk.append_child("Widget");
                w.append_attribute("name") = cls.c_str();
                for (const TPropertySerial& p : props) {
                    if (p.PropType == TTypeKind::tkUnknown)
                        continue;
                    pugi::xml_node pr = w.append_child("Prop");
                    pr.append_attribute("name") = p.strPropName.c_str();
                    pr.append_attribute("type") = typeText(p.PropType).c_str();
                    pr.append_attribute("value") = valueText(p).c_str();
                }
            }
        }
        if (const auto i = m_lstMapMarketToWidgetIDList.find(market); i != m_lstMapMarketToWidgetIDList.end()) {
            // Text order puts 10 before 9, whatever order the table itself has. The pointers spare
            // a copy of each list.
            std::map<std::string, const TPropList*> byText;  // sorted as text
            for (const auto& [id, props] : i->second)
                byText[id] = &props;
            for (const auto& [id, props] : byText) {
                pugi::xml_node w = mk.append_child("Widget");
                w.append_attribute("id") = id.c_str();
                // No kind is skipped here, unlike above: the length of the entry has to survive
                // the round trip, or UnSerializeObjectByID would not apply it.
                for (const TPropertySerial& p : *props) {
                    pugi::xml_node pr = w.append_child("Prop");
                    pr.append_attribute("name") = p.strPropName.c_str();
                    pr.append_attribute("type") = typeText(p.PropType).c_str();
                    pr.append_attribute("value") = valueText(p).c_str();
                }
            }
        }
    }
    pugi::xml_node objects = root.append_child("Objects");
    if (const auto it = m_lstObjectToSerialize.find("TGraphicsFrameFactory"); it != m_lstObjectToSerialize.end()) {
        pugi::xml_node o = objects.append_child("TGraphicsFrameFactory");
        TPropertySerial p{"ColorStyle"};
        readProp(*it->second, p);
        if (p.bIsValid)
            o.append_attribute("ColorStyle") = valueText(p).c_str();
    }
    if (!doc.save_file(UserFileName.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
        core::ZrTrace("[GPSerialize] cannot write " + UserFileName.string());
        return false;
    }
    return true;
}

bool TGPSerialize::LoadFromFile(const std::filesystem::path& file) {
    FThread.check();
    pugi::xml_document doc;
    if (!core::loadXmlFile(doc, file))
        return false;
    const pugi::xml_node root = doc.document_element();
    // Runs twice over the same Market elements, once for widgets with a name and once for those
    // with an id. A widget lacking the requested attribute is passed over, and of two with the
    // same key in one market the first counts.
    const auto readEntries = [&](const char* keyAttr, TMarketMap& into) {
        for (pugi::xml_node mk = root.first_child(); mk; mk = mk.next_sibling()) {
            if (mk.type() != pugi::node_element || std::string_view(mk.name()) != "Market")
                continue;
            TEntryMap entries;
            for (pugi::xml_node w = mk.first_child(); w; w = w.next_sibling()) {
                const pugi::xml_attribute key = w.attribute(keyAttr);
                if (w.type() != pugi::node_element || !key || entries.count(key.value()))
                    continue;
                TPropList props;
                for (pugi::xml_node pr = w.first_child(); pr; pr = pr.next_sibling()) {
                    if (pr.type() != pugi::node_element)
                        continue;
                    TPropertySerial p{pr.attribute("name").value(), kindOf(pr.attribute("type").value())};
                    const pugi::xml_attribute value = pr.attribute("value");
                    if (p.PropType == TTypeKind::tkInteger) {
                        // A missing value attribute leaves the number at its initial value, but
                        // text that does not parse as a 32-bit decimal or hexadecimal number ends
                        // the whole read. An unreadable float becomes 0 instead.
                        if (value) {
                            const auto n = platform::text::parseIntOrHex32(value.value());
                            if (!n)
                                throw EParse();
                            p.nData = *n;
                        }
                    } else if (p.PropType == TTypeKind::tkFloat) {
                        p.dData = platform::text::parseDecimal(value.value()).value_or(0);
                    } else if (p.PropType == TTypeKind::tkEnumeration || p.PropType == TTypeKind::tkUString) {
                        p.strData = value.value();
                    }
                    p.bIsValid = true;
                    props.push_back(std::move(p));
                }
                entries.emplace(key.value(), std::move(props));
            }
            // A market enters the table only when read to its end, and only if the table does not
            // have it yet: loading a second file adds new markets and keeps the known ones as they
            // are.
            if (!entries.empty())
                into.emplace(mk.attribute("name").value(), std::move(entries));
        }
    };
    // A bad value ends the read at that point: markets already stored stay, the one being read is
    // dropped and later parts are not reached. The user gets a message and the result is still
    // true; false means that the file could not be loaded as XML.
    try {
        readEntries("name", m_lstMapMarketToWidgetTypeList);
        readEntries("id", m_lstMapMarketToWidgetIDList);
        const pugi::xml_node objects = root.child("Objects");
        for (pugi::xml_node o = objects.first_child(); o; o = o.next_sibling()) {
            const auto it = m_lstObjectToSerialize.find(o.name());
            if (o.type() != pugi::node_element || it == m_lstObjectToSerialize.end())
                continue;
            // These values go straight into the live object and are kept in no table. Unlike in
            // writeProp, an enumeration name the class does not know ends the read.
            for (pugi::xml_attribute a = o.first_attribute(); a; a = a.next_attribute()) {
                const core::rtti::TPropInfo* prop = reg().PropOf(*it->second, a.name());
                if (!prop || !prop->Set)
                    continue;
                if (core::rtti::IsStringKind(prop->Kind)) {
                    reg().SetProp(*it->second, a.name(), std::string(a.value()));
                } else if (prop->Kind == TTypeKind::tkEnumeration) {
                    const auto v = prop->EnumValue(a.value());
                    if (!v)
                        throw EParse();
                    reg().SetProp(*it->second, a.name(), *v);
                } else if (prop->Kind == TTypeKind::tkInteger) {
                    reg().SetProp(*it->second, a.name(),
                                  std::int64_t(platform::text::parseIntOrHex32(a.value()).value_or(0)));
                } else if (prop->Kind == TTypeKind::tkFloat) {
                    reg().SetProp(*it->second, a.name(), platform::text::parseDecimal(a.value()).value_or(0));
                }
            }
        }
    } catch (const EParse&) {
        ShowFrameMessage(nullptr, file.string() + "解析失败");
    }
    return true;
}

}  // namespace widgets
