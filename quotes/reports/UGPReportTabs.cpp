/*
 * Turns tab definitions from the layout, a stored text list, the user's sectors or a stock file
 * into tabs that drive one dynamic report. Definitions are gathered first, AddTab makes a page of
 * each and records which definition its ID stands for, and OnSelPage looks that up to set the
 * report's sector before refreshing it. Tabs refer to definitions by pointer, so a definition has
 * to outlive its tab and must not move. The custom container also lets the user add, close and
 * reset tabs, and the global view reads stock codes from a file on first need.
 */
#include "quotes/reports/UGPReportTabs.h"

#include "core/base/ZrTrace.h"
#include "outside/Bindoka/Bindoka.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"
#include "quotes/navigation/NavigationHost.h"
#include "quotes/navigation/SectorTree.h"
#include "quotes/reports/UGPDynamicReport.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <pugixml.hpp>

namespace quotes::reports {

namespace nav = quotes::navigation;

namespace {

// Keeps empty pieces, so the count is one more than the number of separators: "a,,b" gives "a", ""
// and "b", and an empty text gives one empty piece. ParseCustomList relies on this to count
// fields.
std::vector<std::string> SplitAll(const std::string& AText, char ASep) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = AText.find(ASep, from);
        out.push_back(AText.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return out;
        from = at + 1;
    }
}

std::string Attr(const bindoka::TBinNode& node, const char* name) { return node.AttributeValue(name).value_or(""); }

TReportTabData TabDataOf(const bindoka::TBinNode& node, bool withMarket) {
    TReportTabData d{Attr(node, "caption"),    Attr(node, "sectorname"),   Attr(node, "configname"),
                     Attr(node, "reportname"), Attr(node, "subtitlename"), {}};
    if (withMarket)
        d.FMarketName = Attr(node, "marketname");
    return d;
}

// The value of the first attribute named "NAME" in any case, upper case.
std::string NameOf(const pugi::xml_node& n) {
    for (const pugi::xml_attribute& a : n.attributes())
        if (platform::text::asciiEqualNoCase(a.name(), "NAME"))
            return platform::text::asciiUpper(a.value());
    return {};
}

}  // namespace

// Entries are separated by "|" and hold exactly four fields: caption, sector, configuration and
// report name. From "A,S,C,R|x,y" the first entry is kept and the second, with two fields, is
// skipped. Blank text gives an empty list, which SetCustomListString takes as a request for the
// defaults.
std::vector<TReportTabData> ParseCustomList(const std::string& AText) {
    std::vector<TReportTabData> list;
    if (platform::text::trim(AText).empty())
        return list;
    for (const std::string& entry : SplitAll(AText, '|')) {
        const std::vector<std::string> f = SplitAll(entry, ',');
        if (f.size() != 4)
            continue;
        list.push_back({f[0], f[1], f[2], f[3], {}, {}});
    }
    return list;
}

// The inverse of ParseCustomList for entries whose fields hold no separator. The market name and
// sub-title are not written, so they do not survive a round trip.
std::string JoinCustomList(const std::vector<TReportTabData>& AList) {
    std::string out;
    for (std::size_t i = 0; i < AList.size(); ++i) {
        const TReportTabData& d = AList[i];
        out += (i ? "|" : "") + d.FCaption + "," + d.FSectorName + "," + d.FConfigName + "," + d.FReportName;
    }
    return out;
}

bool CustomListCanHold(const std::string& AName) { return AName.find_first_of(",|") == std::string::npos; }

// Adds to the map instead of replacing it: names that occur again, within a file or across calls,
// collect their codes under one key. A file that cannot be loaded leaves the map unchanged. Market
// and sector names become upper case, while codes keep the spelling of the file.
void LoadStockFileInto(const std::filesystem::path& AFile, TStockFileMarkets& AMarkets) {
    pugi::xml_document doc;
    if (!platform::xml::loadXmlFile(doc, AFile, nullptr, pugi::parse_default))
        return;
    for (const pugi::xml_node& market : doc.document_element().children()) {
        // Comments and other non-element nodes are passed over, and a market without content gets
        // no entry in the map.
        if (market.type() != pugi::node_element || !market.first_child())
            continue;
        auto& sectors = AMarkets[NameOf(market)];
        for (const pugi::xml_node& sector : market.children()) {
            if (sector.type() != pugi::node_element)
                continue;
            const std::string name = NameOf(sector);
            if (name.empty())
                continue;
            auto& codes = sectors[name];
            for (const pugi::xml_node& member : sector.children())
                for (const pugi::xml_attribute& a : member.attributes())
                    if (platform::text::asciiEqualNoCase(a.name(), "ZELMCODE"))
                        codes.push_back(a.value());
        }
    }
}

// ---- TGPZHPReportTabContainer -------------------------------------------------------------------

TGPZHPReportTabContainer::TGPZHPReportTabContainer() { m_bHaveParamChild = true; }
TGPZHPReportTabContainer::~TGPZHPReportTabContainer() = default;

bool TGPZHPReportTabContainer::KnowsSector(const std::string& AName) const {
    return static_cast<bool>(nav::SectorByName(ParentFrame(), AName));
}

// The page is checked before the map, so a definition whose page has gone is not returned. Callers
// get null for an unknown ID.
const TReportTabData* TGPZHPReportTabContainer::EntryOf(std::uint32_t dwID) const {
    if (!GetPageByID(dwID))
        return nullptr;
    const auto it = m_tabEntries.find(dwID);
    return it == m_tabEntries.end() ? nullptr : it->second;
}

void TGPZHPReportTabContainer::AddTab(std::uint32_t AID, const TReportTabData& AEntry) {
    Thread().check();
    AddPage(int(AID), AEntry.FCaption, AID, 0, AEntry.FSectorName, AEntry.FCaption);
    // Stores the address, not a copy. The lists hold their definitions through unique_ptr, so a
    // growing vector does not move them.
    m_tabEntries[AID] = &AEntry;
}

void TGPZHPReportTabContainer::LoadConfig(const bindoka::TBinNode& node) {
    Thread().check();
    TCustomTabContainer::LoadConfig(node);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const bindoka::TBinNode child = node.Child(i);
        // The definitions are only collected here; OnFirstShow turns them into pages.
        if (platform::text::asciiUpper(child.Name()) == "TABDATA")
            m_TabReportList.push_back(std::make_unique<TReportTabData>(TabDataOf(child, false)));
    }
}

void TGPZHPReportTabContainer::OnGlyphChange() {
    Thread().check();
    TCustomTabContainer::OnGlyphChange();
    // Cleared before the search, so that the pointer does not outlast a report that is no longer
    // among the children. The first matching child wins.
    m_DynamicReport = nullptr;
    for (widgets::TGraphicsObject* c : Children())
        if (auto* r = dynamic_cast<TGPDynamicReport*>(c); r && r->GetWidgetType() == kWidgetTypeDynamicReport) {
            m_DynamicReport = r;
            break;
        }
}

void TGPZHPReportTabContainer::OnFirstShow() {
    Thread().check();
    TCustomTabContainer::OnFirstShow();
    // The position in the list serves as the tab ID.
    for (std::size_t i = 0; i < m_TabReportList.size(); ++i)
        AddTab(std::uint32_t(i), *m_TabReportList[i]);
    if (const widgets::CustomTabData* first = GetPageByOrder(0)) {
        FCurPageId = int(first->dwID);
        SetCurTabIDQuiet(FCurPageId);
    }
    if (FCurPageId != -1)
        OnSelPage(std::uint32_t(FCurPageId));
}

void TGPZHPReportTabContainer::OnSelPage(std::uint32_t dwID) {
    Thread().check();
    const TReportTabData* entry = EntryOf(dwID);
    // A tab whose sector is not known is ignored, and both the current tab and the report stay as
    // they were.
    if (!entry || !KnowsSector(entry->FSectorName))
        return;
    SetCurTabID(int(dwID));
    FCurPageId = int(dwID);
    if (m_DynamicReport) {
        // The sector and configuration are set first, because the refresh works on them.
        m_DynamicReport->SetSectorAndReport(entry->FSectorName, entry->FConfigName);
        m_DynamicReport->RefreshReport(entry->FReportName);
    }
}

// ---- TGPCustomReportTabContainer ----------------------------------------------------------------

TGPCustomReportTabContainer::TGPCustomReportTabContainer() = default;
TGPCustomReportTabContainer::~TGPCustomReportTabContainer() = default;

void TGPCustomReportTabContainer::SetCustomListString(const std::string& v) {
    Thread().check();
    // Pages and the ID map go first, since the map points into m_customEntries, which is emptied
    // further down.
    Clear();
    m_tabEntries.clear();
    FMaxIndex = 0;
    m_CustomList = ParseCustomList(v);
    // Without usable entries the list is filled from the layout's own tabs, which is how an empty
    // string restores the defaults.
    if (m_CustomList.empty())
        for (const auto& d : m_TabReportList)
            m_CustomList.push_back({d->FCaption, d->FSectorName, d->FConfigName, d->FReportName, {}, {}});
    m_customEntries.clear();
    for (const TReportTabData& d : m_CustomList) {
        m_customEntries.push_back(std::make_unique<TReportTabData>(d));
        // An entry with an unknown sector gets no tab but stays in the list and uses up an ID.
        // With three entries of which the second is unknown, the tabs have the IDs 0 and 2 and the
        // next new one gets 3.
        if (KnowsSector(d.FSectorName))
            AddTab(std::uint32_t(FMaxIndex), *m_customEntries.back());
        ++FMaxIndex;
    }
}

// Only marks the tab and its ID; the callers run OnSelPage afterwards to load the report. With no
// tabs left the ID becomes -1, which they test for.
void TGPCustomReportTabContainer::SelectFirstTab() {
    const widgets::CustomTabData* first = GetPageByOrder(0);
    FCurPageId = first ? int(first->dwID) : -1;
    if (first)
        SetCurTabIDQuiet(FCurPageId);
}

void TGPCustomReportTabContainer::OnFirstShow() {
    Thread().check();
    // Not the framework's first show: no layout first-show event, no close button.
    if (auto reports = GetAssocWidget("TGPDynamicReport"); reports && !reports->empty())
        if (auto* r = dynamic_cast<TGPDynamicReport*>(reports->front()))
            r->SetNotifyAcceptDropData([this](const widgets::recDragData& d) {
                // The pointer form of any_cast gives null for other payloads, so a drop that
                // carries no string is ignored instead of throwing.
                if (const std::string* s = std::any_cast<std::string>(&d.data))
                    AcceptDrop(*s);
            });
    m_PopSectorManager.clear();
    const auto entry = [](int ACommand, const char* ACaption) {
        widgets::TMenuItem item;
        item.Command = ACommand;
        item.Caption = ACaption;
        return item;
    };
    m_PopSectorManager.push_back(entry(1, "添加板块(&A)"));
    m_PopSectorManager.push_back(entry(2, "关闭选中板块(&D)"));
    widgets::TMenuItem sep;
    sep.Caption = "-";
    sep.Separator = true;
    m_PopSectorManager.push_back(sep);
    m_PopSectorManager.push_back(entry(3, "恢复默认(&R)"));
    // A list the layout set before the container joined its frame could not
    // look its sectors up then: its tabs are made now.
    if (Count() == 0 && !m_CustomList.empty())
        SetCustomListString(CustomListString());
    // Still no tabs means that none of the listed sectors is known, or that there was no list, so
    // the layout's defaults are tried.
    if (Count() == 0)
        SetCustomListString("");
    SelectFirstTab();
    if (FCurPageId != -1)
        OnSelPage(std::uint32_t(FCurPageId));
}

void TGPCustomReportTabContainer::AddSectorTab(const std::string& AName) {
    Thread().check();
    if (!KnowsSector(AName))
        return;
    // A tab already carrying that name, in any letter case, is made current instead of adding a
    // second one. The report is not loaded here; MenuClick and AcceptDrop do that next.
    for (int i = 0; i < Count(); ++i)
        if (const widgets::CustomTabData* t = GetPageByOrder(i);
            t && platform::text::asciiEqualNoCase(t->strName, AName)) {
            FCurPageId = int(t->dwID);
            SetCurTabIDQuiet(FCurPageId);
            return;
        }
    // The list text has no escape: such a name would break the stored list.
    if (!CustomListCanHold(AName)) {
        core::ZrTrace("[ReportTabs] sector name refused (holds \",\" or \"|\"): " + AName);
        return;
    }
    m_CustomList.push_back({AName, AName, FDefConfigName, FDefReportName, {}, {}});
    // The tab gets its own heap copy, because elements of m_CustomList move when that vector grows
    // or an entry is erased.
    m_customEntries.push_back(std::make_unique<TReportTabData>(m_CustomList.back()));
    AddTab(std::uint32_t(FMaxIndex), *m_customEntries.back());
    FCurPageId = FMaxIndex;
    SetCurTabIDQuiet(FCurPageId);
    // The counter only rises while tabs are added and closed, so the ID of a closed tab is not
    // given out again until the list is rebuilt.
    ++FMaxIndex;
}

void TGPCustomReportTabContainer::MenuClick(int ATag) {
    if (ATag == 1) {
        const nav::TSectorSelectRunner& run = nav::SectorSelectRunner();
        const std::optional<std::string> name = run ? run(ParentFrame(), m_frmSectorSelect) : std::nullopt;
        if (!name)
            return;
        AddSectorTab(*name);
    } else if (ATag == 2) {
        // The last remaining entry cannot be closed.
        if (m_CustomList.size() < 2)
            return;
        if (const widgets::CustomTabData* t = FCurPageId >= 0 ? GetPageByID(std::uint32_t(FCurPageId)) : nullptr) {
            // The sector is copied and the map entry erased while the page still exists, because t
            // is not to be used once RemovePage has run.
            const std::string sector = t->strData;
            for (std::size_t i = 0; i < m_CustomList.size(); ++i)
                if (m_CustomList[i].FSectorName == sector) {
                    m_CustomList.erase(m_CustomList.begin() + std::ptrdiff_t(i));
                    break;
                }
            m_tabEntries.erase(t->dwID);
            RemovePage(t->dwID, true);
        }
        SelectFirstTab();
    } else if (ATag == 3) {
        SetCustomListString("");
        SelectFirstTab();
    }
    // Reached by all three commands, so the report follows whichever tab is now current. A
    // cancelled sector choice has already returned above.
    if (FCurPageId != -1)
        OnSelPage(std::uint32_t(FCurPageId));
}

void TGPCustomReportTabContainer::AcceptDrop(const std::string& AValue) {
    AddSectorTab(AValue);
    if (FCurPageId != -1)
        OnSelPage(std::uint32_t(FCurPageId));
}

bool TGPCustomReportTabContainer::OnRButtonDown(std::uint32_t, gfx::Point& ptMouse) {
    widgets::TGraphicsFrame* f = ParentFrame();
    if (!f || !f->Host() || !GetPaintRect().contains(ptMouse))
        return false;
    // A zero result means that nothing was chosen. The click counts as handled even then, since
    // the menu was shown.
    const int chosen = f->Host()->PopupMenu(m_PopSectorManager, f->Host()->ClientToScreen(ptMouse));
    if (chosen)
        MenuClick(chosen);
    return true;
}

// ---- TGPUserSectorReportTabContainer ------------------------------------------------------------

void TGPUserSectorReportTabContainer::OnInitialize() {
    Thread().check();
    TGPZHPReportTabContainer::OnInitialize();
    // Appends one definition per user sector in time for OnFirstShow to make the tabs. A sector of
    // type 5 gets the configuration name "SECTOR_5", and its name serves as both caption and
    // sector name.
    const ZrPtr<IZrSector> root = nav::UserSectorRoot(ParentFrame());
    if (!root)
        return;
    for (std::int32_t i = 0; i < root->GetSubSectorTotal(); ++i)
        if (ZrPtr<IZrSector> s = root->GetSubSector(i)) {
            const std::string name = s->GetSectorName();
            m_TabReportList.push_back(std::make_unique<TReportTabData>(
                TReportTabData{name, name, "SECTOR_" + std::to_string(s->GetSectorType()), "报价", {}, {}}));
        }
}

// ---- TGPGlobalViewTabContainer ------------------------------------------------------------------

void TGPGlobalViewTabContainer::LoadConfig(const bindoka::TBinNode& node) {
    Thread().check();
    // Calls the tab base directly and skips TGPZHPReportTabContainer::LoadConfig, which would add
    // the same TABDATA nodes a second time, without their market name.
    TCustomTabContainer::LoadConfig(node);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const bindoka::TBinNode child = node.Child(i);
        const std::string name = platform::text::asciiUpper(child.Name());
        if (name == "TABDATA") {
            m_TabReportList.push_back(std::make_unique<TReportTabData>(TabDataOf(child, true)));
        } else if (name == "STOCKLIST") {
            const std::string file = Attr(child, "filename");
            if (!file.empty()) {
                FLoadStockFromFile = true;
                // Naming a file marks it as not yet read; the reading waits for the first tab that
                // needs it. If several nodes name a file, the last one counts.
                FLoadedStockList = false;
                FStockFileName = file;
            }
        }
    }
}

void TGPGlobalViewTabContainer::OnGlyphChange() {
    Thread().check();
    TGPZHPReportTabContainer::OnGlyphChange();
    // Null when the report is not of the sub-title class; OnSelPage then falls back to the plain
    // report.
    m_SubTitleReport = dynamic_cast<TGPSubTitleDynamicReport*>(m_DynamicReport);
    if (m_DynamicReport)
        m_DynamicReport->IsColumnAutoFit = false;
}

void TGPGlobalViewTabContainer::LoadStockFile(const std::string& AFileBaseName) {
    Thread().check();
    // Created once and kept, so the pointer handed to the report through SetMarkets stays valid
    // over later reads.
    if (!m_Markets)
        m_Markets = std::make_unique<TStockFileMarkets>();
    // The container's own path comes first, and the frame's is used only when that is empty.
    std::filesystem::path folder = SysConfigPath;
    if (folder.empty())
        if (auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()))
            folder = f->FSysConfigPath;
    ++m_nReads;
    // A base name from the layout stays inside the configuration folder.
    if (AFileBaseName.find_first_of("/\\") != std::string::npos || AFileBaseName == "..") {
        core::ZrTrace("[ReportTabs] stock file name refused: " + AFileBaseName);
        return;
    }
    if (const auto file = platform::paths::findNoCase(folder / (AFileBaseName + ".xml")))
        LoadStockFileInto(*file, *m_Markets);
}

void TGPGlobalViewTabContainer::OnSelPage(std::uint32_t dwID) {
    Thread().check();
    const TReportTabData* entry = EntryOf(dwID);
    if (!entry)
        return;
    // A name that is no known sector is accepted only if it holds a comma and so lists several.
    // "A,B" goes on to the report, while an unknown "A" returns and leaves the current tab in
    // place.
    if (!KnowsSector(entry->FSectorName)) {
        if (entry->FSectorName.find(',') == std::string::npos)
            return;
        if (FLoadStockFromFile) {
            if (!FLoadedStockList) {
                if (m_SubTitleReport)
                    m_SubTitleReport->SetLoadFromFile(true);
                LoadStockFile(FStockFileName);
                // A missing or broken file counts as read: it is not tried again.
                FLoadedStockList = true;
            }
            if (m_SubTitleReport)
                m_SubTitleReport->SetMarkets(m_Markets.get(), entry->FMarketName);
        }
    }
    SetCurTabID(int(dwID));
    FCurPageId = int(dwID);
    if (m_SubTitleReport) {
        // The sub-title report takes one argument more than the plain one. Sector and markets are
        // both in place before the refresh that fills the rows; the markets pointer is null as
        // long as no stock file has been asked for.
        m_SubTitleReport->SetSectorAndReport(entry->FSectorName, entry->FConfigName, entry->FSubTitleName);
        m_SubTitleReport->SetMarkets(m_Markets.get(), entry->FMarketName);
        m_SubTitleReport->RefreshReport(entry->FReportName);
    } else if (m_DynamicReport) {
        m_DynamicReport->SetSectorAndReport(entry->FSectorName, entry->FConfigName);
        m_DynamicReport->RefreshReport(entry->FReportName);
    }
}

}  // namespace quotes::reports
