#include "news/ii/uZrIIConfig.h"

#include <cmath>
#include <fstream>

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"

namespace news::ii {

namespace {

std::string attr(pugi::xml_node n, const char* name) { return n.attribute(name).as_string(""); }
bool flag(pugi::xml_node n, const char* name) { return attr(n, name) == "1"; }
std::int32_t intAttr(pugi::xml_node n, const char* name, std::int32_t def) {
    return platform::text::parseInt32(attr(n, name)).value_or(def);
}

}  // namespace

std::int32_t IIRefreshTimeMs(std::string_view AText) {
    double minutes = 5;
    if (const std::optional<double> v = platform::text::parseDecimal(AText); v && std::fabs(*v) < 35000)
        minutes = *v;
    return static_cast<std::int32_t>(std::llround(minutes * 60000.0));
}

const TZrIIAdvSearchInfo* TZrIIAdvSearchInfoList::GetInfo(std::string_view AName) const {
    for (const TZrIIAdvSearchInfo& i : FList)
        if (i.FName == AName)
            return &i;
    return nullptr;
}

std::unique_ptr<TZrIIConfigManager> TZrIIConfigManager::LoadFromFile(const std::filesystem::path& AFile) {
    auto config = std::make_unique<TZrIIConfigManager>();
    std::ifstream in(AFile, std::ios::binary);
    if (in) {
        std::ostringstream s;
        s << in.rdbuf();
        config->LoadFromText(s.str());
    }
    return config;
}

const TZrIIColumnInfo* TZrIIConfigManager::FindColumn(std::string_view AID) const {
    for (const auto& [id, column] : ColumnInfos)
        if (id == AID)
            return column.get();
    return nullptr;
}

void TZrIIConfigManager::ResolveColumns(std::string_view AFields, TZrIIColumnList& AList) const {
    AList.clear();
    if (AFields.empty())
        return;
    for (const std::string& id : platform::text::splitDelimited(AFields)) {
        const TZrIIColumnInfo* c = FindColumn(id);
        if (!c)
            throw Exception("List index out of bounds: no column " + id);
        AList.emplace_back(id, c);
    }
}

void TZrIIConfigManager::LoadFromText(std::string_view AXml) {
    pugi::xml_document doc;
    if (!platform::xml::loadXmlText(doc, AXml, nullptr, pugi::parse_default))
        return;
    const pugi::xml_node root = doc.document_element();

    for (pugi::xml_node e : root.child("fields").children()) {
        if (e.type() != pugi::node_element)
            continue;
        auto c = std::make_unique<TZrIIColumnInfo>();
        c->FName = attr(e, "name");
        c->FWidth = intAttr(e, "width", 30);
        c->FDisplayName = attr(e, "displayname");
        c->FFormat = attr(e, "format");
        c->FAlign = StrToIIAlignment(attr(e, "align"));
        c->FWidthType = StrToIIWidthType(attr(e, "wtype"));
        c->FDrawType = StrToIIDrawType(attr(e, "drawt"));
        c->FCommandID = intAttr(e, "cid", 0);
        c->FID = intAttr(e, "id", 0);
        ColumnInfos.emplace_back(attr(e, "id"), std::move(c));
    }

    for (pugi::xml_node e : root.child("subjects").children()) {
        if (e.type() != pugi::node_element)
            continue;
        try {
            auto s = std::make_unique<TZrIISubjectInfo>();
            ResolveColumns(attr(e, "fields"), s->ColumnLst);
            s->BarVisible = attr(e, "barVisible") != "false";
            if (s->BarVisible)
                for (pugi::xml_node b : e.child("bars").children()) {
                    if (b.type() != pugi::node_element)
                        continue;
                    try {
                        auto bar = std::make_unique<TZrIISubjectBar>();
                        bar->BarName = platform::text::asciiLower(attr(b, "name"));
                        if (bar->BarName.empty())
                            throw EConfigurationError("Bar.Name 为空。");
                        bar->DisplayName = attr(b, "displayName");
                        bar->RefreshTime = IIRefreshTimeMs(attr(b, "refreshT"));
                        bar->BarType = StrToIIBarType(attr(b, "type"));
                        if (bar->BarType == btNormal) {
                            bar->ShowHeader = flag(b, "sh");
                            bar->ServerName = attr(b, "server");
                            bar->Command = attr(b, "cmd");
                            bar->DetailServer = attr(b, "ds");
                            bar->PageCount = intAttr(b, "count", 10);
                            bar->DownloadType = StrToIIDownloadType(attr(b, "dtype"));
                            bar->QueryDetail = flag(b, "qd");
                            bar->RightBType = StrToIIRightButtonType(attr(b, "rbt"));
                            bar->DblClickType = StrToIIDblClickType(attr(b, "dbl"));
                            ResolveColumns(attr(b, "fields"), bar->ColumnLst);
                        } else {
                            for (pugi::xml_node h : b.child("sheets").children()) {
                                if (h.type() != pugi::node_element)
                                    continue;
                                try {
                                    auto sh = std::make_unique<TZrIISubjectSheet>();
                                    ResolveColumns(attr(h, "fields"), sh->ColumnLst);
                                    sh->DisplayName = attr(h, "displayName");
                                    sh->Name = platform::text::asciiLower(attr(h, "name"));
                                    sh->ServerName = attr(h, "server");
                                    sh->Active = flag(h, "active");
                                    sh->ShowHeader = flag(h, "sh");
                                    sh->QueryDetail = flag(h, "qd");
                                    sh->Command = attr(h, "cmd");
                                    sh->RightBType = StrToIIRightButtonType(attr(h, "rbt"));
                                    sh->DblClickType = StrToIIDblClickType(attr(h, "dbl"));
                                    sh->DownloadType = StrToIIDownloadType(attr(h, "dtype"));
                                    sh->PageCount = intAttr(h, "count", 10);
                                    // The detail server is the bar's, whatever the sheet says.
                                    sh->DetailServer = attr(b, "ds");
                                    bar->SheetLst.push_back(std::move(sh));
                                } catch (const Exception&) {
                                    // A sheet naming an unknown column is left out.
                                }
                            }
                        }
                        if (pugi::xml_node cb = b.child("combobox"))
                            bar->ComponentLst.push_back(
                                {attr(cb, "name"), attr(cb, "items"), intAttr(cb, "default", 0)});
                        std::string name = bar->BarName;
                        s->BarList.emplace_back(std::move(name), std::move(bar));
                    } catch (const Exception&) {
                        // A bar without name or with an unknown column is left out.
                    }
                }
            s->RefreshTime = IIRefreshTimeMs(attr(e, "refreshT"));
            s->SubjectType = attr(e, "type");
            s->TopicType = attr(e, "topictype");
            s->MoreNewsType = attr(e, "mt");
            s->ServerName = attr(e, "server");
            s->PageCount = intAttr(e, "count", 10);
            s->DownloadType = StrToIIDownloadType(attr(e, "dtype"));
            s->QueryDetail = flag(e, "qd");
            s->ShowAreaOption = flag(e, "sa");
            s->ShowReportSearch = flag(e, "rs");
            s->ShowAdvReportSearch = flag(e, "advrs");
            s->DefSubject = flag(e, "default");
            std::string type = s->SubjectType;
            Subjects.emplace_back(std::move(type), std::move(s));
        } catch (const Exception&) {
            // A subject naming an unknown column is not offered.
        }
    }

    if (pugi::xml_node ids = root.child("columnids")) {
        IndicatorIDs.clear();
        for (pugi::xml_node e : ids.children()) {
            if (e.type() != pugi::node_element)
                continue;
            TZrIIIndicator i;
            i.FID = static_cast<std::uint16_t>(intAttr(e, "name", 0));
            i.FName = attr(e, "value");
            i.FIsEXPO = attr(e, "EXPO") != "0";
            IndicatorIDs.push_back(std::move(i));
        }
    }

    for (pugi::xml_node e : root.child("commands").children()) {
        if (e.type() != pugi::node_element)
            continue;
        TZrIICommandInfo c;
        c.FCommand = attr(e, "command");
        c.FID = attr(e, "id");
        c.FCnName = attr(e, "cn");
        c.FEnName = attr(e, "en");
        c.FDisplay = flag(e, "display");
        c.FOther = flag(e, "o");
        c.FDisplayType = attr(e, "dtype");
        c.FFunctionID = attr(e, "fid");
        CommandList.push_back(std::move(c));
    }

    const auto readFavorite = [&](const char* name, TZrIIFavoriteInfo& f) {
        if (pugi::xml_node e = root.child(name))
            f = {attr(e, "type"), attr(e, "role"), attr(e, "cn"), attr(e, "en"), attr(e, "cmd"), attr(e, "fid")};
    };
    readFavorite("favorite", FavoriteInfo);
    readFavorite("subscribe", SubscribeInfo);
    readFavorite("topnews", TopNewsInfo);

    for (pugi::xml_node e : root.child("newstype").children()) {
        if (e.type() != pugi::node_element)
            continue;
        NewsTypes.push_back(
            {attr(e, "name"), static_cast<std::uint8_t>(intAttr(e, "id", 0)), attr(e, "display"), attr(e, "type")});
    }
    for (pugi::xml_node e : root.child("advsearch").children()) {
        if (e.type() != pugi::node_element)
            continue;
        AdvSearchInfo.FList.push_back({attr(e, "name"), intAttr(e, "id", 0)});
    }
}

const TZrIISubjectInfo* TZrIIConfigManager::GetSubject(std::string_view ASubjectName) const {
    if (ASubjectName.empty())
        return nullptr;
    for (const auto& [type, s] : Subjects)
        if (platform::text::asciiEqualNoCase(type, ASubjectName))
            return s.get();
    return nullptr;
}

const TZrIISubjectInfo* TZrIIConfigManager::GetDefaultSubject() const {
    for (const auto& [type, s] : Subjects)
        if (s->DefSubject)
            return s.get();
    return Subjects.empty() ? nullptr : Subjects.front().second.get();
}

std::string TZrIIConfigManager::GetIndicatorName(int AID) const {
    for (const TZrIIIndicator& i : IndicatorIDs)
        if (i.FID == AID)
            return i.FName;
    return {};
}

const TZrIINewsType* TZrIIConfigManager::GetNewsType(std::string_view AName) const {
    if (NewsTypes.empty())
        return nullptr;
    const int id = platform::text::parseInt32(AName).value_or(-1);
    for (const TZrIINewsType& t : NewsTypes)
        if (t.FID == id || t.FName == AName)
            return &t;
    return &NewsTypes.front();
}

}  // namespace news::ii
