/*
 * Keeps curve templates in two places: the XML document FDoc, which is what gets saved, and
 * TemplateList, which the program searches. Loading fills FDoc, and InsertXmlToList then copies
 * its templates into the list. After that the two are changed separately: SaveTemplateToXML and
 * DelTemplateFromXml touch the document and the file, Put and Remove only the list. A caller that
 * wants both to agree must make both calls.
 */
#include "bond/yieldcurve/uZrYCTemplate.h"

#include <algorithm>
#include <sstream>

#include "core/xml/XmlHelpers.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace bond::yieldcurve {

bool TYCConfigManager::LoadFromText(std::string_view AText, std::string& AError) {
    pugi::xml_document doc;
    // Parsing goes into a local document first, so text that fails to parse leaves FDoc as it was.
    if (!core::loadXmlText(doc, AText, &AError))
        return false;
    FDoc.reset(doc);
    if (!FDoc.child("Templates"))
        FDoc.append_child("Templates");
    return true;
}

bool TYCConfigManager::LoadFromXML(std::string& AError) {
    // No file yet is not an error: it loads as an empty set of templates. Only a file that exists
    // but cannot be read returns false with the message below.
    if (ReadFile.empty() || !std::filesystem::exists(ReadFile))
        return LoadFromText("<Templates/>", AError);
    const std::optional<std::string> bytes = platform::file::readFile(ReadFile, std::size_t{4} << 20);
    if (!bytes) {
        AError = "读取配置文件错误！";
        return false;
    }
    return LoadFromText(*bytes, AError);
}

// Appends without clearing TemplateList, so a second call on a filled list would enter the
// templates twice.
void TYCConfigManager::InsertXmlToList() {
    for (pugi::xml_node t = FDoc.child("Templates").first_child(); t; t = t.next_sibling()) {
        if (t.type() != pugi::node_element || std::string_view(t.name()) != "Template")
            continue;
        auto tpl = std::make_unique<TYCTemplate>();
        tpl->TemplateName = t.attribute("name").value();
        // The number in the element name is the slot, so gaps survive: with only curve1 and curve3
        // present, slots 0 and 2 are filled and slot 1 keeps its defaults. CurveArray needs at
        // least five entries.
        for (int k = 1; k <= 5; ++k) {
            const pugi::xml_node c = t.child(("curve" + std::to_string(k)).c_str());
            if (!c)
                continue;
            tpl->CurveArray[std::size_t(k - 1)].CurveName = c.text().get();
            tpl->CurveArray[std::size_t(k - 1)].longTimeTerm = c.attribute("longtimeTerm").value();
        }
        TemplateList.push_back(std::move(tpl));
    }
}

bool TYCConfigManager::Save(std::string& AError) {
    std::error_code ec;
    std::filesystem::create_directories(WriteFile.parent_path(), ec);
    return core::saveXmlFile(FDoc, WriteFile, AError, core::TXmlFileEncoding::Gb2312);
}

bool TYCConfigManager::SaveTemplateToXML(const TYCTemplate& ATemplate, std::string& AError) {
    pugi::xml_node root = FDoc.child("Templates");
    if (!root)
        root = FDoc.append_child("Templates");
    for (pugi::xml_node t = root.child("Template"); t;) {
        // The next sibling is fetched before the removal, since removing t destroys it. All
        // templates of the name go, and the new one is appended at the end.
        const pugi::xml_node next = t.next_sibling("Template");
        if (ATemplate.TemplateName == t.attribute("name").value())
            root.remove_child(t);
        t = next;
    }
    pugi::xml_node e = root.append_child("Template");
    e.append_attribute("name") = ATemplate.TemplateName.c_str();
    for (std::size_t i = 0; i < ATemplate.CurveArray.size(); ++i) {
        const TCurveInterfixpProperty& c = ATemplate.CurveArray[i];
        // A blank name means an unused slot and is left out; the others keep their own number.
        if (platform::text::trim(c.CurveName).empty())
            continue;
        pugi::xml_node curve = e.append_child(("curve" + std::to_string(i + 1)).c_str());
        curve.text() = c.CurveName.c_str();
        // "0" and empty both mean no attribute, so a stored "0" reads back as an empty text.
        if (!c.longTimeTerm.empty() && c.longTimeTerm != "0")
            curve.append_attribute("longtimeTerm") = c.longTimeTerm.c_str();
    }
    return Save(AError);
}

bool TYCConfigManager::DelTemplateFromXml(const std::string& ATemplateName, std::string& AError) {
    // The document keeps the template when the file could not be written,
    // so that a later save does not drop it either.
    pugi::xml_document before;
    // A deep copy, as an xml_document owns its nodes; a plain node handle would see the removals
    // too.
    before.reset(FDoc);
    pugi::xml_node root = FDoc.child("Templates");
    for (pugi::xml_node t = root.last_child(); t;) {
        const pugi::xml_node previous = t.previous_sibling();
        if (ATemplateName == t.attribute("name").value())
            root.remove_child(t);
        t = previous;
    }
    // The file is rewritten even if no template had the name, and that counts as success.
    if (Save(AError))
        return true;
    FDoc.reset(before);
    return false;
}

std::string TYCConfigManager::DocumentText() const {
    std::ostringstream out;
    FDoc.save(out, "  ", pugi::format_default | pugi::format_no_declaration);
    return out.str();
}

// The list keeps ownership. The pointer survives growth of the list but not a Put or Remove of the
// same name.
TYCTemplate* TYCConfigManager::Find(const std::string& AName) const {
    for (const auto& t : TemplateList)
        if (t->TemplateName == AName)
            return t.get();
    return nullptr;
}

void TYCConfigManager::Put(std::unique_ptr<TYCTemplate> ATemplate) {
    for (auto& t : TemplateList)
        if (t->TemplateName == ATemplate->TemplateName) {
            // Replaces in place, so the template keeps its position. The return must follow at
            // once: ATemplate is now null and the next comparison would dereference it.
            t = std::move(ATemplate);
            return;
        }
    TemplateList.push_back(std::move(ATemplate));
}

void TYCConfigManager::Remove(const std::string& AName) {
    TemplateList.erase(std::remove_if(TemplateList.begin(), TemplateList.end(),
                                      [&](const auto& t) { return t->TemplateName == AName; }),
                       TemplateList.end());
}

std::string TYCConfigManager::NewTemplateName(const std::vector<std::string>& ATaken) const {
    auto taken = [&](const std::string& n) { return std::find(ATaken.begin(), ATaken.end(), n) != ATaken.end(); };
    std::string name = "我的模板";
    // With "我的模板" and "我的模板1" taken, the loop tries both and returns "我的模板2". It ends because
    // ATaken is finite.
    for (int i = 1; taken(name); ++i)
        name = "我的模板" + std::to_string(i);
    return name;
}

}  // namespace bond::yieldcurve
