#include "news/uZrFinaInfoConfig.h"

#include <sstream>
#include <system_error>

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/xml/XmlHelpers.h"
#include "news/uZrFinaFilePaths.h"
#include "news/uZrFinaView.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace news {

namespace fs = std::filesystem;
using platform::text::asciiEqualNoCase;

namespace {

constexpr const char* kDefaultDocument =
    "<?xml version=\"1.0\" encoding=\"gb2312\" ?><config><subjects/><news><columns/></news>"
    "<report><columns/></report></config>";

// The element children of a node whose name equals AName ignoring case.
template <class F>
void ForEachNamed(pugi::xml_node AParent, std::string_view AName, F AEach) {
    for (pugi::xml_node n : AParent.children())
        if (n.type() == pugi::node_element && asciiEqualNoCase(n.name(), AName))
            AEach(n);
}

pugi::xml_node Path(pugi::xml_node ARoot, std::initializer_list<const char*> ANames) {
    pugi::xml_node n = ARoot;
    for (const char* name : ANames)
        n = n ? n.child(name) : pugi::xml_node();
    return n;
}

// False when the file is missing; a file that does not parse raises.
bool LoadIfExists(pugi::xml_document& ADoc, const fs::path& AFile) {
    std::error_code ec;
    if (!fs::is_regular_file(AFile, ec))
        return false;
    std::string error;
    if (!core::loadXmlFile(ADoc, AFile, &error))
        throw EReadError(error);
    return true;
}

// The user's document, or the default one when there is none.
void OpenUserDocument(pugi::xml_document& ADoc, const fs::path& AFile) {
    if (!LoadIfExists(ADoc, AFile) && !core::loadXmlText(ADoc, kDefaultDocument))
        throw EReadError("document.config");
}

pugi::xml_node Ensure(pugi::xml_node AParent, const char* AName) {
    pugi::xml_node n = AParent.child(AName);
    return n ? n : AParent.append_child(AName);
}

struct StringWriter : pugi::xml_writer {
    std::string bytes;
    void write(const void* data, std::size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

// Written as GB2312 (characters the code page lacks become "?"), replacing
// the file whole so a failed save leaves the last good one.
void SaveGb2312(pugi::xml_document& ADoc, const fs::path& AFile) {
    for (pugi::xml_node n = ADoc.first_child(); n;) {
        pugi::xml_node next = n.next_sibling();
        if (n.type() == pugi::node_declaration)
            ADoc.remove_child(n);
        n = next;
    }
    pugi::xml_node decl = ADoc.prepend_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "gb2312";
    StringWriter out;
    ADoc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    try {
        ForceFileFolder(AFile);
        platform::file::writeFileAtomic(AFile, {platform::text::utf8ToCp936(out.bytes)});
    } catch (const std::system_error& e) {
        throw EWriteError(e.what());
    }
}

void SetAttr(pugi::xml_node ANode, const char* AName, const std::string& AValue) {
    pugi::xml_attribute a = ANode.attribute(AName);
    (a ? a : ANode.append_attribute(AName)).set_value(AValue.c_str());
}

void AddText(pugi::xml_node AParent, const char* AName, const std::string& AValue) {
    pugi::xml_node n = AParent.append_child(AName);
    if (!AValue.empty())
        n.text().set(AValue.c_str());
}

std::string ChildText(pugi::xml_node ANode, const char* AName) { return ANode.child(AName).text().get(); }

TDateTime DateOf(const std::string& AText) {
    if (AText.empty())
        return 0;
    try {
        return tools::EncodeDateFromString(AText);
    } catch (const tools::EInvalidDate&) {
        // A hand-edited date that does not read leaves that end open.
        return 0;
    }
}

std::string DateText(TDateTime ADate) { return ADate == 0 ? std::string() : core::format::FormatDate(ADate); }

std::string JoinTexts(pugi::xml_node AParent) {
    std::string out;
    for (pugi::xml_node n : AParent.children()) {
        if (n.type() != pugi::node_element)
            continue;
        if (!out.empty())
            out += ',';
        out += n.text().get();
    }
    return out;
}

// The fields of a "usersubject" list that the view knows, in list order.
bool FieldsOfSubjects(pugi::xml_node ASubjects, const TZrFinaView& AView, const std::string& AKey,
                      std::vector<PZrFinaInfoField>& AList) {
    pugi::xml_node subject;
    ForEachNamed(ASubjects, "usersubject", [&](pugi::xml_node n) {
        if (!subject && asciiEqualNoCase(n.attribute("type").value(), AKey))
            subject = n;
    });
    if (!subject)
        return false;
    for (const std::string& item : platform::text::splitDelimited(subject.attribute("fields").value())) {
        const std::optional<std::int32_t> id = platform::text::parseInt32(item);
        if (!id)
            throw EConvertError("'" + item + "' is not a valid integer value");
        if (PZrFinaInfoField f = AView.FindFieldByID(*id))
            AList.push_back(f);
    }
    return !AList.empty();
}

const char* const kFavoriteTexts[] = {"FID",        "FCaption",   "FViceCaption", "FSource",       "FAuthor",
                                      "FCompany",   "FLink",      "FSubject",     "FTable",        "FTextID",
                                      "FStockType", "FStockCode", "FStockName",   "FStockCompany", "FKeyword",
                                      "FInstitute", "FTrade",     "FZone"};

std::string* FavoriteText(TZrRecordItem& AItem, std::size_t AIndex) {
    std::string* fields[] = {&AItem.FID,        &AItem.FCaption,      &AItem.FViceCaption, &AItem.FSource,
                             &AItem.FAuthor,    &AItem.FCompany,      &AItem.FLink,        &AItem.FSubject,
                             &AItem.FTable,     &AItem.FTextID,       &AItem.FStockType,   &AItem.FStockCode,
                             &AItem.FStockName, &AItem.FStockCompany, &AItem.FKeyword,     &AItem.FInstitute,
                             &AItem.FTrade,     &AItem.FZone};
    return fields[AIndex];
}

}  // namespace

void TZrFinaInfoConfigReader::LoadView(TZrFinaView& AView) {
    pugi::xml_document doc;
    if (!LoadIfExists(doc, GetFieldsConfigPath()))
        throw EConfigurationError(std::string("配置文件 [") + kFieldsConfigFile + "] 未找到！");
    ForEachNamed(Path(doc, {"config", "fields"}), "field", [&](pugi::xml_node n) {
        auto field = std::make_unique<TZrFinaInfoField>();
        auto style = std::make_unique<TZrFinaInfoStyle>();
        field->FID = style->FFieldID = core::GetXMLDOMAttrInt(n, "id", -1);
        field->FCustom = core::GetXmlAttrBool(n, "custom", false);
        field->FName = core::GetXmlAttrText(n, "name");
        field->FDisplayName = core::GetXmlAttrText(n, "displayname");
        field->FDataType = ParseDataType(core::GetXmlAttrText(n, "datatype"));
        style->FClassName = core::GetXmlAttrText(n, "class");
        style->FWidth = core::GetXMLDOMAttrInt(n, "width", 50);
        style->FAlign = ParseAlign(core::GetXmlAttrText(n, "align"));
        style->FVAlign = ParseVAlign(core::GetXmlAttrText(n, "valign"));
        // A missing or unreadable background takes the grid's.
        style->FBgColor = ParseColor(core::GetXmlAttrText(n, "bgcolor"), kFinaGridTheme.FGridColor);
        style->FColor = ParseColor(core::GetXmlAttrText(n, "color"), kFinaGridTheme.FFontColor);
        const std::string font = core::GetXmlAttrText(n, "fontname");
        style->FFontName = font.empty() ? kFinaGridTheme.FFontName : font;
        style->FFontSize = core::GetXMLDOMAttrInt(n, "fontsize", kFinaGridTheme.FFontSize);
        style->FFontStyles = ParseFontStyles(core::GetXmlAttrText(n, "fontstyles"));
        style->FFormat = core::GetXmlAttrText(n, "format");
        AView.AddField(std::move(field));
        AView.AddStyle(std::move(style));
    });
}

void TZrFinaInfoConfigReader::LoadSources(TStringList& AList) {
    AList.clear();
    pugi::xml_document doc;
    if (!LoadIfExists(doc, GetInfoConfigPath()))
        return;
    for (pugi::xml_node n : Path(doc, {"Root", "NewsSource"}).children())
        if (n.type() == pugi::node_element)
            AList.push_back(n.text().get());
}

void TZrFinaInfoConfigReader::LoadDefaultIDs(std::map<std::string, std::string>& AMap) {
    AMap.clear();
    pugi::xml_document doc;
    if (!LoadIfExists(doc, GetInfoConfigPath()))
        return;
    for (pugi::xml_node n : Path(doc, {"Root", "DefaultSelectColumn"}).children())
        if (n.type() == pugi::node_element)
            AMap.emplace(platform::text::asciiLower(n.name()), n.text().get());
}

void TZrFinaInfoConfigReader::LoadUserFavorites(TZrRecordItems& AList, const fs::path& AUserFolder) {
    AList.clear();
    pugi::xml_document doc;
    if (!LoadIfExists(doc, GetFavoritesPath(AUserFolder)))
        return;
    for (pugi::xml_node n : Path(doc, {"Root", "Favorite"}).children()) {
        if (n.type() != pugi::node_element)
            continue;
        auto item = std::make_unique<TZrRecordItem>();
        for (std::size_t i = 0; i < std::size(kFavoriteTexts); ++i)
            *FavoriteText(*item, i) = core::GetXmlAttrText(n, kFavoriteTexts[i]);
        item->FImportant = core::GetXmlAttrBool(n, "FImportant", false);
        item->FIsFree = core::GetXmlAttrBool(n, "FIsFree", true);
        item->FDateTime = core::GetXmlAttrFloat(n, "FDateTime", 0);
        item->FPublishDateTime = core::GetXmlAttrFloat(n, "FPublishDateTime", 0);
        AList.push_back(std::move(item));
    }
}

void TZrFinaInfoConfigReader::LoadUserView(const TZrFinaView& AView, std::vector<PZrFinaInfoField>& AList,
                                           std::uint8_t AType, const fs::path& AUserFolder) {
    AList.clear();
    const std::string key = InfoTypeKey(AType);
    pugi::xml_document user;
    if (LoadIfExists(user, GetDocumentConfigPath(AUserFolder)) &&
        FieldsOfSubjects(Path(user, {"config", "subjects"}), AView, key, AList))
        return;
    AList.clear();
    pugi::xml_document fields;
    if (!LoadIfExists(fields, GetFieldsConfigPath()))
        throw EConfigurationError(std::string("配置文件 [") + kFieldsConfigFile + "] 未找到！");
    FieldsOfSubjects(Path(fields, {"config", "subjects"}), AView, key, AList);
}

void TZrFinaInfoConfigReader::LoadUserSubscribes(TZrFinaInfoConditions& AList, std::uint8_t AType,
                                                 const fs::path& AUserFolder) {
    AList.clear();
    const std::string key = InfoTypeKey(AType);
    pugi::xml_document doc;
    if (key.empty() || !LoadIfExists(doc, GetDocumentConfigPath(AUserFolder)))
        return;
    const pugi::xml_node columns = Path(doc, {"config", key.c_str(), "columns"});
    for (pugi::xml_node n : columns.children()) {
        if (n.type() != pugi::node_element)
            continue;
        auto c = NewInfoCondition();
        c->FID = core::GetXMLDOMAttrInt(n, "id", -1);
        c->FName = core::GetXmlAttrText(n, "name");
        const pugi::xml_node cond = n.child("condition");
        c->FStartTime = DateOf(ChildText(cond, "startime"));
        c->FEndTime = DateOf(ChildText(cond, "endtime"));
        c->FKeyword = ChildText(cond, "keyword");
        c->FRelatedStock = ChildText(cond, "relatedstock");
        c->FStockType = ChildText(cond, "StockType");
        c->FSource = ChildText(cond, "source");
        c->FAuthor = ChildText(cond, "author");
        c->FCodes = ChildText(cond, "codes");
        c->FSubjectIDs = JoinTexts(cond.child("subjectids"));
        if (AType == 1)
            c->FSectorNames = ChildText(cond, "sectornames");
        else if (AType == 2)
            c->FSectorNames = JoinTexts(cond.child("sectornames"));
        AList.push_back(std::move(c));
    }
}

void TZrFinaInfoConfigWriter::SaveUserView(const std::vector<PZrFinaInfoField>& AList, std::uint8_t AType,
                                           const fs::path& AUserFolder) {
    const fs::path file = GetDocumentConfigPath(AUserFolder);
    pugi::xml_document doc;
    OpenUserDocument(doc, file);
    const std::string key = InfoTypeKey(AType);
    pugi::xml_node subjects = Ensure(Ensure(doc, "config"), "subjects");
    pugi::xml_node subject;
    ForEachNamed(subjects, "usersubject", [&](pugi::xml_node n) {
        if (!subject && asciiEqualNoCase(n.attribute("type").value(), key))
            subject = n;
    });
    if (!subject)
        subject = subjects.append_child("usersubject");
    std::string ids;
    for (PZrFinaInfoField f : AList) {
        if (!ids.empty())
            ids += ',';
        ids += std::to_string(f->FID);
    }
    SetAttr(subject, "type", key);
    SetAttr(subject, "name", "default");
    SetAttr(subject, "fields", ids);
    SaveGb2312(doc, file);
}

void TZrFinaInfoConfigWriter::SaveUserSubscribes(const TZrFinaInfoConditions& AList, std::uint8_t AType,
                                                 const fs::path& AUserFolder) {
    const std::string key = InfoTypeKey(AType);
    if (key.empty())
        return;
    const fs::path file = GetDocumentConfigPath(AUserFolder);
    pugi::xml_document doc;
    OpenUserDocument(doc, file);
    pugi::xml_node columns = Ensure(Ensure(Ensure(doc, "config"), key.c_str()), "columns");
    while (pugi::xml_node last = columns.last_child())
        columns.remove_child(last);
    // Conditions are written as elements, so every text (markup characters
    // included) is escaped by the document and reads back as it was.
    for (const auto& c : AList) {
        pugi::xml_node column = columns.append_child("column");
        SetAttr(column, "name", c->FName);
        SetAttr(column, "id", "-101");
        pugi::xml_node cond = column.append_child("condition");
        AddText(cond, "startime", DateText(c->FStartTime));
        AddText(cond, "endtime", DateText(c->FEndTime));
        AddText(cond, "keyword", c->FKeyword);
        AddText(cond, "relatedstock", c->FRelatedStock);
        AddText(cond, "StockType", c->FStockType);
        AddText(cond, "source", c->FSource);
        AddText(cond, "author", c->FAuthor);
        AddText(cond, "codes", c->FCodes);
        pugi::xml_node subjects = cond.append_child("subjectids");
        if (!c->FSubjectIDs.empty())
            for (const std::string& id : platform::text::splitDelimited(c->FSubjectIDs))
                AddText(subjects, "subjectid", id);
        if (AType == 1) {
            AddText(cond, "sectornames", c->FSectorNames);
        } else if (AType == 2) {
            pugi::xml_node sectors = cond.append_child("sectornames");
            if (!c->FSectorNames.empty())
                for (const std::string& name : platform::text::splitDelimited(c->FSectorNames))
                    AddText(sectors, "sectorname", name);
        }
    }
    SaveGb2312(doc, file);
}

void TZrFinaInfoConfigWriter::SaveUserFavorites(const TZrRecordItems& AList, const fs::path& AUserFolder) {
    pugi::xml_document doc;
    core::loadXmlText(doc, kEmptyFavorites);
    pugi::xml_node favorite = Ensure(doc, "Root").append_child("Favorite");
    for (const auto& item : AList) {
        pugi::xml_node d = favorite.append_child("Document");
        for (std::size_t i = 0; i < std::size(kFavoriteTexts); ++i)
            SetAttr(d, kFavoriteTexts[i], *FavoriteText(*item, i));
        SetAttr(d, "FImportant", item->FImportant ? "true" : "false");
        SetAttr(d, "FIsFree", item->FIsFree ? "true" : "false");
        SetAttr(d, "FDateTime", core::format::FloatToStr(item->FDateTime));
        SetAttr(d, "FPublishDateTime", core::format::FloatToStr(item->FPublishDateTime));
    }
    SaveGb2312(doc, GetFavoritesPath(AUserFolder));
}

}  // namespace news
