/*
 * Keeps a user's favourites as a tree of groups and entries, stored in an XML file under the
 * user's folder. The manager's constructor prepares the folder, creates the file if there is none,
 * filling it from the older report file where it can, and then loads the tree from disk. SaveFile
 * writes the tree back, and TreeRows flattens it for display. Parents own their children, so item
 * pointers, including those in the rows, last only as long as the item stays in the tree. Faults
 * in reading or writing the favourites file are logged, not thrown.
 */
#include "reportcentre/layout/URCFavourite.h"

#include <exception>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

#include "core/format/UILanguage.h"
#include "core/xml/XmlHelpers.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Text.h"
#include "reportcentre/common/URCCommon.h"

namespace reportcentre::layout {

namespace {

// The converted entries are bare elements in a row, so they need this single root around them
// before they can be parsed as a document.
constexpr const char* kFavDocumentStart = "<?xml version=\"1.0\" encoding=\"utf-8\"?><r>";
constexpr const char* kFavDocumentEnd = "</r>";

std::string FavNodeXml(const pugi::xml_node& ANode) {
    std::ostringstream out;
    ANode.print(out, "", pugi::format_raw);
    return out.str();
}

// A group becomes a "c" element with its children nested inside, an entry a "t" element. On a "t",
// the attribute "c" is the catalogue and has nothing to do with the folder element. The "h" and
// "s" flags are written only when set, which matches the "0" that LoadFromXmlNode takes as their
// default.
void InsertFavXmlNode(pugi::xml_node AParent, const TZrURCFavItem& AItem) {
    if (AItem.IsGroup) {
        pugi::xml_node folder = AParent.append_child("c");
        folder.append_attribute("n").set_value(AItem.Name.c_str());
        for (int i = 0; i < AItem.Count(); ++i)
            InsertFavXmlNode(folder, *AItem.GetItem(i));
        return;
    }
    pugi::xml_node entry = AParent.append_child("t");
    entry.append_attribute("c").set_value(AItem.Catalog.c_str());
    entry.append_attribute("id").set_value(AItem.ID.c_str());
    entry.append_attribute("n").set_value(AItem.Name.c_str());
    entry.append_attribute("en").set_value(AItem.EnName.c_str());
    if (AItem.IsHot)
        entry.append_attribute("h").set_value("1");
    if (AItem.ShowSector)
        entry.append_attribute("s").set_value("1");
    entry.append_attribute("r").set_value(FrameTypeToFavCode(AItem.ReportType).c_str());
}

// Writes beside the file first, so that a fault leaves the old file whole.
bool SaveFavDocument(const pugi::xml_document& ADoc, const std::filesystem::path& APath) {
    // The temporary file sits in the same folder, "urc.xml.new" for "urc.xml", so the rename stays
    // on one file system and replaces the old file in one step.
    const std::filesystem::path temporary = APath.string() + ".new";
    if (!ADoc.save_file(temporary.c_str(), "", pugi::format_raw, pugi::encoding_utf8)) {
        URCWriteLog("Save favourites Error : cannot write " + temporary.string());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, APath, ec);
    if (ec) {
        URCWriteLog("Save favourites Error : " + ec.message());
        // The message has to be logged before this call, which reuses ec; a failure to remove the
        // leftover is ignored.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

// Walks nested "catalog" elements but adds only the reports found in them, so the old folders are
// flattened into one list. A report without an "original" name, or whose name is not in the report
// list, is dropped.
void CollectOldReports(const pugi::xml_node& AParent, const std::string& AReportList, std::string& AResult) {
    for (pugi::xml_node child : AParent.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string name = child.name();
        if (name == "catalog") {
            CollectOldReports(child, AReportList, AResult);
        } else if (name == "tsform") {
            const std::string original = child.attribute("original").value();
            if (original.empty())
                continue;
            const std::string xml = TZrURCFavManager::FindReportXml(AReportList, original);
            if (!xml.empty())
                AResult += xml + "\r\n";
        }
    }
}

// Each parent's row comes before those of its children, which are one level deeper, so the order
// of the rows together with Depth describes the tree.
void AddFavRows(const TZrURCFavItem& AItem, int ADepth, std::vector<TZrURCFavRow>& ARows, bool AEnglish) {
    for (int i = 0; i < AItem.Count(); ++i) {
        TZrURCFavItem* child = AItem.GetItem(i);
        TZrURCFavRow row;
        row.Caption = AEnglish ? child->EnName : child->Name;
        row.ImageIndex = child->IsGroup ? 1 : (child->IsHot ? 4 : 3);
        row.Depth = ADepth;
        row.Item = child;
        ARows.push_back(row);
        AddFavRows(*child, ADepth + 1, ARows, AEnglish);
    }
}

}  // namespace

// --- TZrURCFavItem ---------------------------------------------------------------

TZrURCFavItem* TZrURCFavItem::Add() {
    // Items are held through unique_ptr, so the returned pointer stays valid when the list grows
    // or shifts; it dies when the item is deleted.
    FItems.push_back(std::make_unique<TZrURCFavItem>(this));
    return FItems.back().get();
}

TZrURCFavItem* TZrURCFavItem::AddFirst() {
    FItems.insert(FItems.begin(), std::make_unique<TZrURCFavItem>(this));
    return FItems.front().get();
}

TZrURCFavItem* TZrURCFavItem::AddGroup() {
    TZrURCFavItem* item = Add();
    item->IsGroup = true;
    return item;
}

// Destroys the child with its whole subtree; an index out of range is ignored.
void TZrURCFavItem::Delete(int AIndex) {
    if (AIndex >= 0 && AIndex < Count())
        FItems.erase(FItems.begin() + AIndex);
}

// Looks by address among the direct children only, not deeper. After true is returned, AChild
// points to a destroyed item.
bool TZrURCFavItem::Remove(const TZrURCFavItem* AChild) {
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        if (FItems[i].get() == AChild) {
            FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

void TZrURCFavItem::Clear() { FItems.clear(); }

TZrURCFavItem* TZrURCFavItem::GetItem(int AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? FItems[static_cast<std::size_t>(AIndex)].get() : nullptr;
}

// Makes a deep copy and discards the children ADest had. ADest must be neither this item nor one
// below it, since its children are cleared before the copying starts.
void TZrURCFavItem::AssignTo(TZrURCFavItem& ADest) const {
    ADest.IsGroup = IsGroup;
    ADest.IsHot = IsHot;
    ADest.ShowSector = ShowSector;
    ADest.Catalog = Catalog;
    ADest.ID = ID;
    ADest.EnName = EnName;
    ADest.Name = Name;
    ADest.ReportType = ReportType;
    ADest.Clear();
    for (const auto& child : FItems)
        child->AssignTo(*ADest.Add());
}

// Adds the node as a new child of this item rather than filling the item itself. Comments and
// other non-element nodes are skipped.
void TZrURCFavItem::LoadFromXmlNode(const pugi::xml_node& ANode) {
    if (ANode.type() != pugi::node_element)
        return;
    // An empty folder is still a folder: the element's name says so.
    if (std::string_view(ANode.name()) == "c" || ANode.first_child().type() == pugi::node_element) {
        TZrURCFavItem* folder = AddGroup();
        folder->Name = ANode.attribute("n").value();
        for (pugi::xml_node child : ANode.children())
            folder->LoadFromXmlNode(child);
        return;
    }
    TZrURCFavItem* entry = Add();
    entry->IsHot = platform::text::asciiEqualNoCase(core::GetXMLDOMAttrDef(ANode, "h", "0"), "1");
    entry->ShowSector = platform::text::asciiEqualNoCase(core::GetXMLDOMAttrDef(ANode, "s", "0"), "1");
    entry->Catalog = ANode.attribute("c").value();
    entry->ID = ANode.attribute("id").value();
    entry->Name = ANode.attribute("n").value();
    // Name has to be read first, as it is the default for the English name.
    entry->EnName = core::GetXMLDOMAttrDef(ANode, "en", entry->Name);
    entry->ReportType = FrameTypeOfFavCode(core::GetXMLDOMAttrDef(ANode, "r", "s"));
}

// --- TZrURCFavManager -------------------------------------------------------------

TZrURCFavManager::TZrURCFavManager(const std::filesystem::path& AUserFolder, TReportListFetcher AFetcher)
    : FRoot(std::make_unique<TZrURCFavItem>()), FFetcher(std::move(AFetcher)) {
    FRoot->IsGroup = true;
    FRoot->Name = "收藏夹";
    FRoot->EnName = "Favourite";
    std::error_code ec;
    // The folder must exist before the ini file and the favourites file are written into it. A
    // failure is only logged, and construction goes on.
    std::filesystem::create_directories(AUserFolder / "urc", ec);
    if (ec)
        URCWriteLog("Favourites : cannot make " + (AUserFolder / "urc").string() + ": " + ec.message());
    FUserFilePath = AUserFolder / "urc" / "urc.xml";
    FUserIniFile = AUserFolder / "urc" / "config.ini";
    FOldUserFilePath = AUserFolder / "topic" / "userreport.xml";
    if (!std::filesystem::exists(FUserFilePath, ec))
        CreateFavouriteFile();
    // Reads from disk even when the file has just been created, so converted entries reach the
    // tree by the same path as saved ones.
    LoadFromFile();
}

TZrURCFavManager::~TZrURCFavManager() = default;

void TZrURCFavManager::LoadFromFile() {
    pugi::xml_document doc;
    std::string error;
    if (!core::loadXmlFile(doc, FUserFilePath, &error)) {
        URCWriteLog("Load favourites Error : " + error);
        return;
    }
    // Appends to the root without clearing it, so a second call would add the same entries again.
    for (pugi::xml_node child : doc.child("r").children())
        FRoot->LoadFromXmlNode(child);
}

bool TZrURCFavManager::SaveFile() const {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    decl.append_attribute("encoding").set_value("utf-8");
    // The root group itself is not written; its children go straight under "r", where LoadFromFile
    // looks for them.
    pugi::xml_node r = doc.append_child("r");
    for (int i = 0; i < FRoot->Count(); ++i)
        InsertFavXmlNode(r, *FRoot->GetItem(i));
    return SaveFavDocument(doc, FUserFilePath);
}

std::vector<TZrURCFavRow> TZrURCFavManager::TreeRows() const {
    const bool english = core::format::UILanguageID() == core::format::kLanguageEnglish;
    std::vector<TZrURCFavRow> rows;
    rows.push_back({english ? FRoot->EnName : FRoot->Name, 7, 0, FRoot.get()});
    AddFavRows(*FRoot, 1, rows, english);
    return rows;
}

// Searches all entries by "n" before trying "oldn", so a report's current name wins over a former
// name of another report. The test that the attribute exists keeps an empty name from matching
// entries that lack it. Returns the element as raw XML, or an empty string if the list cannot be
// parsed or nothing matches.
std::string TZrURCFavManager::FindReportXml(const std::string& AReportList, const std::string& AName) {
    pugi::xml_document doc;
    if (!core::loadXmlText(doc, AReportList))
        return {};
    // Attributes compared here, not in a query built from the name: a name
    // may hold any character, quotes included.
    for (const char* attribute : {"n", "oldn"})
        for (pugi::xml_node t : doc.child("r").children("t"))
            if (t.attribute(attribute) && AName == t.attribute(attribute).value())
                return FavNodeXml(t);
    return {};
}

// Answers true once: a missing setting counts as true, and the flag is cleared on that first call.
// As this happens before the conversion runs, a failed conversion is not tried again.
bool TZrURCFavManager::IsConvertNeeded() const {
    platform::IniFile ini(FUserIniFile);
    const bool needed = ini.readBool("all", "NeedConvert", true);
    if (needed) {
        ini.writeBool("all", "NeedConvert", false);
        ini.save();
    }
    return needed;
}

// The result is a run of elements without a common root. It is empty when the report list is empty
// or the old file cannot be loaded.
std::string TZrURCFavManager::ConvertUserReports(const std::string& AReportList) const {
    if (AReportList.empty())
        return {};
    pugi::xml_document old;
    if (!core::loadXmlFile(old, FOldUserFilePath))
        return {};
    std::string result;
    if (pugi::xml_node survey = old.child("topicsurvey"))
        CollectOldReports(survey, AReportList, result);
    return result;
}

void TZrURCFavManager::CreateFavouriteFile() {
    std::string entries;
    try {
        if (IsConvertNeeded()) {
            // A failed download has its own handler, so the list simply stays empty, the
            // conversion yields nothing and an empty favourites file is still made.
            std::string list;
            try {
                if (FFetcher)
                    list = FFetcher();
            } catch (const std::exception& e) {
                URCWriteLog(std::string("DownLoad All Reports Xml Error : ") + e.what());
            }
            entries = ConvertUserReports(list);
        }
    } catch (const std::exception& e) {
        URCWriteLog(std::string("Convert favourites Error : ") + e.what());
        entries.clear();
    }
    pugi::xml_document doc;
    // The entries are parsed before anything is saved; if they do not form valid XML, an empty "r"
    // document is stored instead.
    if (!core::loadXmlText(doc, kFavDocumentStart + entries + kFavDocumentEnd))
        core::loadXmlText(doc, std::string(kFavDocumentStart) + kFavDocumentEnd);
    SaveFavDocument(doc, FUserFilePath);
}

}  // namespace reportcentre::layout
