/*
 * Builds a subject tree from an XML file or from XML text in memory. Both entry points parse into
 * a local document and hand it to readDocument, which checks the root element and the nesting
 * depth before readSubject walks the tree and fills one TZrSubject per element. The tree keeps its
 * own strings, so the document can go when the load returns. The caller owns the result; a null
 * result means the text could not be parsed or was refused.
 */
#include "deepinfo/data/uZrF9SubjectReader.h"

#include <system_error>

#include "core/contracts/ZrExceptions.h"
#include "core/xml/XmlHelpers.h"
#include "deepinfo/data/uZrF9DataReader.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace deepinfo::data {

using platform::text::asciiEqualNoCase;

// Spaces are removed everywhere, inside names too, before the split: "Net Profit; Cash;" gives
// "NetProfit" and "Cash". An empty piece between two semicolons is kept, so "a;;b" gives three
// pieces, while a text of spaces alone gives none.
std::vector<std::string> SplitF9List(std::string_view AText) {
    std::string text;
    for (char c : AText)
        if (c != ' ')
            text += c;
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    std::size_t from = 0;
    for (;;) {
        const std::size_t semi = text.find(';', from);
        if (semi == std::string::npos) {
            pieces.push_back(text.substr(from));
            break;
        }
        pieces.push_back(text.substr(from, semi - from));
        from = semi + 1;
        if (from == text.size())
            break;  // a last ";" adds no piece
    }
    return pieces;
}

// The prefix runs straight into the file name: "stock" gives "F9/stocksubjects.xml".
std::filesystem::path F9SubjectFile(std::string_view APrefix) {
    return tools::ResolveEtcFile("F9/" + std::string(APrefix) + "subjects.xml");
}

namespace {

bool isTrue(const std::string& AText) { return asciiEqualNoCase(AText, "true"); }

// Values from -128 to 127 come through unchanged; others wrap: 300 keeps 44, and 200 has its top
// bit set and becomes -56.
std::int8_t low8(std::int32_t AValue) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(AValue & 0xFF)); }

TZrSecToolButtonSet buttonsWithout(std::string_view AHidden) {
    // The position in this list is cast to TZrSecToolButton, so the names must follow the enum's
    // order and end with the one for tbHKReportYear. A button added to the enum needs its name
    // here and a new loop bound.
    static constexpr const char* kNames[] = {"Reset",          "Turn",     "Split",        "Excel",
                                             "Notepad",        "Filter",   "SortByTime",   "Find",
                                             "RecordShowType", "Currency", "CurrencyUnit", "DuBangReportCompare",
                                             "ReportStyle",    "Language", "HkReportType", "HKReportYear"};
    // Starts from all buttons, so a subject that hides none gets the full set, not the two a new
    // TZrSubject begins with. A name not in the list changes nothing.
    TZrSecToolButtonSet buttons = kAllToolButtons;
    for (const std::string& name : SplitF9List(AHidden))
        for (int b = 0; b <= tbHKReportYear; ++b)
            if (asciiEqualNoCase(name, kNames[b]))
                buttons.Exclude(static_cast<TZrSecToolButton>(b));
    return buttons;
}

// Any other text, the empty one included, means rsAuto.
TZrSecRecordShowType recordShowTypeOf(const std::string& AText) {
    if (asciiEqualNoCase(AText, "day"))
        return rsDay;
    if (asciiEqualNoCase(AText, "quarter"))
        return rsQuarter;
    if (asciiEqualNoCase(AText, "RecNo"))
        return rsRecNo;
    return rsAuto;
}

void readConditions(pugi::xml_node AElement, TZrConditions& AConditions) {
    TZrSecTimeConditionTypeSet hidden;
    for (const std::string& tab : SplitF9List(core::GetXMLDOMAttrText(AElement, "hideTimeConditionTabs"))) {
        if (asciiEqualNoCase(tab, "custom"))
            hidden.Include(tcCustom);
        else if (asciiEqualNoCase(tab, "date"))
            hidden.Include(tcDate);
        else if (asciiEqualNoCase(tab, "reportyear"))
            hidden.Include(tcReportYear);
    }
    AConditions.FHideTimeConditionTabs = hidden;
    for (pugi::xml_node c : AElement.children("condition")) {
        TZrCondition* condition = AConditions.Add(core::GetXMLDOMAttrText(c, "name"));
        // A missing or unknown kind gives ckRadio, although a new TZrCondition starts as ckCheck.
        condition->FKind = asciiEqualNoCase(core::GetXMLDOMAttrText(c, "kind"), "check") ? ckCheck : ckRadio;
        condition->FIsTimeCondition = core::GetXMLDOMAttrBool(c, "isTimeCondition");
        for (pugi::xml_node i : c.children("item")) {
            auto item = std::make_unique<TZrConditionItem>(core::GetXMLDOMAttrText(i, "name"));
            item->FValue = core::GetXMLDOMAttrText(i, "xWhere");
            condition->InsertItem(condition->ItemCount(), std::move(item));
        }
        // The condition itself stays in the collection; only its default names are passed over, as
        // there is nothing to match them with.
        if (condition->ItemCount() == 0)
            continue;
        // Runs after the items are in, because the names are looked up among them. With items A
        // and B and the default "b;C", FDefaultSelected becomes 1 and -1, and only B is selected.
        for (const std::string& name : SplitF9List(core::GetXMLDOMAttrText(c, "default"))) {
            const int at = condition->IndexOfObject(name);
            condition->FDefaultSelected.push_back(at);
            // Items gives null for -1, so the check above has to guard this access.
            if (at >= 0)
                condition->Items(at)->FSelected = true;
        }
    }
}

// The name is set by the constructor, not here. When two sibling elements have the same name,
// AddSubSubject returns the first child again and the second element is read onto it: single
// values are replaced, hidden fields, field plans and conditions are added, and the two style
// lists start afresh.
void readSubject(pugi::xml_node AElement, TZrSubject& ASubject) {
    using core::GetXMLDOMAttrText;
    ASubject.FDefaultSubjectName = GetXMLDOMAttrText(AElement, "defaultSubject");
    ASubject.SetNameEN(GetXMLDOMAttrText(AElement, "DEN"));
    ASubject.FPath = GetXMLDOMAttrText(AElement, "path");

    ASubject.FVisible = core::GetXMLDOMAttrBool(AElement, "visible");
    ASubject.FWidth = low8(core::GetXMLDOMAttrInt(AElement, "width", -1));
    ASubject.FHeight = low8(core::GetXMLDOMAttrInt(AElement, "height", -1));
    // The fallbacks 120 and 20 replace the -1 a new subject starts with, so a loaded subject
    // without these attributes has real sizes here; width and height keep -1.
    ASubject.FTimeColumnWidth = low8(core::GetXMLDOMAttrInt(AElement, "timeColumnWidth", 120));
    ASubject.FTimeRowHeight = low8(core::GetXMLDOMAttrInt(AElement, "timeGridHeight", 20));
    // Begins empty and is assigned as a whole, so the voAutoHideRecordNo that a new subject
    // carries is dropped on loading.
    TZrSecViewerOptions options;
    if (isTrue(GetXMLDOMAttrText(AElement, "isSplitRecord")))
        options.Include(voSplitRecord);
    if (isTrue(GetXMLDOMAttrText(AElement, "isTurn")))
        options.Include(voTurn);
    if (isTrue(GetXMLDOMAttrText(AElement, "isHideGridHeader")))
        options.Include(voHideGridHeader);
    if (isTrue(GetXMLDOMAttrText(AElement, "isSortByTime")))
        options.Include(voSortByTime);
    if (isTrue(GetXMLDOMAttrText(AElement, "expand")))
        options.Include(voExpand);
    ASubject.FViewOptions = options;
    ASubject.FButtons = buttonsWithout(GetXMLDOMAttrText(AElement, "hideToolButtons"));
    ASubject.FUrl = GetXMLDOMAttrText(AElement, "url");
    ASubject.FServerAlias = GetXMLDOMAttrText(AElement, "serverAlias");
    ASubject.FAuthMethod = GetXMLDOMAttrText(AElement, "authMethod");
    ASubject.FRecordShowType = recordShowTypeOf(core::GetXMLDOMNodeValueDef(AElement, "recordShowType"));

    for (std::string& field : SplitF9List(GetXMLDOMAttrText(AElement, "hideFields")))
        ASubject.FHideFields.push_back(std::move(field));

    for (pugi::xml_node plans : AElement.children("fieldPlans"))
        for (pugi::xml_node p : plans.children("fieldPlan")) {
            TZrFieldPlan* plan = ASubject.FFieldPlans.Add(GetXMLDOMAttrText(p, "name"));
            for (pugi::xml_node f : p.children("field")) {
                auto field = std::make_unique<TZrField>(GetXMLDOMAttrText(f, "name"));
                field->SetNameEN(GetXMLDOMAttrText(f, "enname"));
                // The cast keeps the low 8 bits: 257 becomes 1.
                field->FIndent = static_cast<std::uint8_t>(core::GetXMLDOMAttrInt(f, "indent", 0));
                plan->InsertField(plan->ItemCount(), std::move(field));
            }
        }

    // Takes the first "conditions" element only; an absent one gives a null node, which tests
    // false.
    if (pugi::xml_node conditions = AElement.child("conditions"))
        readConditions(conditions, ASubject.FConditions);

    ASubject.FReportStyleList.clear();
    for (pugi::xml_node styles : AElement.children("reportstyle"))
        for (pugi::xml_node item : styles.children("item"))
            ASubject.FReportStyleList.push_back(GetXMLDOMAttrText(item, "name"));
    ASubject.FHKReportStyleList.clear();
    // Unlike the filter conditions above, this goes through all "conditions" elements and gathers
    // the item names of all their conditions into one list, in document order.
    for (pugi::xml_node conditions : AElement.children("conditions"))
        for (pugi::xml_node condition : conditions.children("condition"))
            for (pugi::xml_node item : condition.children("item"))
                ASubject.FHKReportStyleList.push_back(GetXMLDOMAttrText(item, "name"));

    // Depth is bounded by the check before the walk.
    for (pugi::xml_node child : AElement.children("subject"))
        readSubject(child, *ASubject.AddSubSubject(GetXMLDOMAttrText(child, "name")));
}

std::unique_ptr<TZrSubject> readDocument(const pugi::xml_document& ADoc) {
    const pugi::xml_node root = ADoc.document_element();
    // The root's name is compared with its letter case, so "Subject" is refused.
    if (!root || std::string_view(root.name()) != "subject")
        return nullptr;
    // readSubject calls itself for each nested subject, and the finished tree is destroyed level
    // by level too, so the depth must be checked before anything is built. A refused document
    // gives no partial tree.
    if (core::XmlDeeperThan(root, core::ServerTreeDepth())) {
        F9DataLog("Subject file refused: nested deeper than " + std::to_string(core::ServerTreeDepth()) + " levels");
        return nullptr;
    }
    auto subject = std::make_unique<TZrSubject>(nullptr, core::GetXMLDOMAttrText(root, "name"));
    readSubject(root, *subject);
    return subject;
}

}  // namespace

std::unique_ptr<TZrSubject> TZrF9SubjectReader::Load(const std::filesystem::path& AFileName) {
    std::error_code ec;
    // Anything but a regular file, a directory included, throws here, while a file that exists but
    // cannot be used gives null. Callers have to handle both. With ec passed, a failing
    // file-system query counts as not found instead of throwing its own error.
    if (!std::filesystem::is_regular_file(AFileName, ec))
        throw EConfigurationError("配置文件 [ " + AFileName.string() + " ] 未找到！");
    pugi::xml_document doc;
    if (!core::loadXmlFile(doc, AFileName))
        return nullptr;
    return readDocument(doc);
}

// Has no file to miss, so text that cannot be parsed and a refused document both come back as
// null.
std::unique_ptr<TZrSubject> TZrF9SubjectReader::LoadFromText(std::string_view ABytes) {
    pugi::xml_document doc;
    if (!core::loadXmlText(doc, ABytes))
        return nullptr;
    return readDocument(doc);
}

}  // namespace deepinfo::data
