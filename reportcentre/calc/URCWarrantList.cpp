/*
 * Keeps a list of warrants from two XML files, one of system warrants with exercise tables and one
 * of the user's own, and writes the user's part back. LoadWarrants has to run first: it stores
 * both paths and fills the shared item list, system warrants ahead of user ones. SaveUserWarrant,
 * GetNewExerciseInfo and WarrantTreeOf then work on that list and its tables. The free functions
 * at the end build the files' paths and store a delivered file in the data folder.
 */
#include "reportcentre/calc/URCWarrantList.h"

#include <pugixml.hpp>
#include <sstream>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/xml/XmlHelpers.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCCalcFunctions.h"

namespace reportcentre::calc {

namespace {

// The user file's attributes in the order they are written.
constexpr const char* kWarrantAttrOrder[] = {
    "warrantZelmCode", "warrantName", "stockName",  "stockZelmCode", "行权类型", "行权方式",
    "权证类型",        "到期日期",    "回售价格",   "最新余额",      "行权价",   "行权比例",
    "存续起始日",      "行权起始日",  "行权截止日", "权证时价",      "总股本",   "正股价格"};

// A missing attribute reads as an empty text, so it ends up as 0 just like one that holds no
// number.
double WarrantAttrNumber(pugi::xml_node ANode, const char* AName) {
    return platform::text::parseDecimal(ANode.attribute(AName).as_string()).value_or(0.0);
}

std::string WarrantAttrText(pugi::xml_node ANode, const char* AName) { return ANode.attribute(AName).as_string(); }

// The first ACount characters of a text (not bytes: codes may be Chinese).
std::string FirstChars(const std::string& AText, std::size_t ACount) {
    // The count is in UTF-16 units: a Chinese character of the basic plane counts as one, where
    // cutting the UTF-8 bytes could split it.
    const std::u16string wide = platform::text::utf8ToUtf16(AText);
    return wide.size() <= ACount ? AText : platform::text::utf16ToUtf8(wide.substr(0, ACount));
}

// An empty path or an absent file is an ordinary case and returns false; the readers then add
// nothing to the list.
bool LoadWarrantXml(pugi::xml_document& ADoc, const std::filesystem::path& AFile) {
    std::error_code ec;
    if (AFile.empty() || !std::filesystem::is_regular_file(AFile, ec))
        return false;
    return core::loadXmlFile(ADoc, AFile);
}

}  // namespace

void TwlWarrantList::LoadWarrants(const std::filesystem::path& ASystemFile, const std::filesystem::path& AUserFile) {
    // Items and exercise tables are emptied together, so a second load does not append to the
    // first. The user path is kept because SaveUserWarrant writes to it later.
    FItems.clear();
    FSystemFileName = ASystemFile;
    FUserFileName = AUserFile;
    FExerciseInfos.clear();
    ReadSystemFile();
    ReadUserFile();
}

void TwlWarrantList::ReadSystemFile() {
    pugi::xml_document doc;
    if (!LoadWarrantXml(doc, FSystemFileName))
        return;
    for (pugi::xml_node child : doc.document_element().children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string name = child.name();
        if (name == "FreeRiskRate") {
            const std::optional<double> rate = platform::text::parseDecimal(child.text().as_string());
            // A rate element that holds no number gives the default instead of 0.
            FFreeRiskRate = rate ? static_cast<float>(*rate) : kDefaultFreeRiskRate;
        } else if (name == "warrant") {
            TwlWarrantItem item;
            item.warrantCode = WarrantAttrText(child, "warrantZelmCode");
            item.warrantName = WarrantAttrText(child, "warrantName");
            item.underlyingSecurityCode = WarrantAttrText(child, "stockZelmCode");
            item.underlyingSecurityName = WarrantAttrText(child, "stockName");
            item.maturityDate = WarrantAttrText(child, "到期日期");
            item.warrantType = TwlWarrantType::wtSystem;
            item.warrantStyle = TwlWarrantStyle::wsCovered;
            FItems.push_back(std::move(item));
            // A warrant without its exercise table has an empty one.
            TaExerciseInfo table;
            // Taken from the stored item, since the local one has just been moved from.
            // GetNewExerciseInfo compares with this code cut to 20 characters, not with the item's
            // full one.
            table.WarrantZelmCode = FirstChars(FItems.back().warrantCode, 20);
            for (pugi::xml_node entry : child.child("行权表").children()) {
                if (entry.type() != pugi::node_element)
                    continue;
                TExerciseInfo info;
                info.WarrantZelmCode = table.WarrantZelmCode;
                // Cut to 8 characters because the dates are later compared as texts, which orders
                // them correctly only in a fixed-width form such as yyyymmdd.
                info.ExerciseDate = FirstChars(WarrantAttrText(entry, "日期"), 8);
                info.ExercisePrice = WarrantAttrNumber(entry, "行权价");
                info.ExerciseRatio = WarrantAttrNumber(entry, "行权比例");
                table.ExerciseInfos.push_back(std::move(info));
            }
            // Added even when it has no entries, so each system warrant has its table and the
            // tables follow the order of the system items.
            FExerciseInfos.push_back(std::move(table));
        }
    }
}

void TwlWarrantList::ReadUserFile() {
    pugi::xml_document doc;
    if (!LoadWarrantXml(doc, FUserFileName))
        return;
    for (pugi::xml_node child : doc.document_element().children("warrant")) {
        TwlWarrantItem item;
        item.warrantType = TwlWarrantType::wtUser;
        item.warrantCode = WarrantAttrText(child, "warrantZelmCode");
        item.warrantName = WarrantAttrText(child, "warrantName");
        item.underlyingSecurityCode = WarrantAttrText(child, "stockZelmCode");
        item.underlyingSecurityName = WarrantAttrText(child, "stockName");
        item.putPrice = WarrantAttrNumber(child, "回售价格");
        item.warrantShare = WarrantAttrNumber(child, "最新余额");
        item.exercisePrice = WarrantAttrNumber(child, "行权价");
        item.exerciseRatio = WarrantAttrNumber(child, "行权比例");
        item.warrantPrice = WarrantAttrNumber(child, "权证时价");
        item.capitalStock = WarrantAttrNumber(child, "总股本");
        item.securityPrice = WarrantAttrNumber(child, "正股价格");
        item.maturityDate = WarrantAttrText(child, "到期日期");
        item.CunXuQiShiRi = WarrantAttrText(child, "存续起始日");
        item.XingQuanQiShiRi = WarrantAttrText(child, "行权起始日");
        item.XingQuanJieZhiRi = WarrantAttrText(child, "行权截止日");
        // Older editors wrote the words, newer ones the values.
        const std::string cls = WarrantAttrText(child, "行权类型");
        // An unknown or missing value falls to European. SaveUserWarrant writes the enum's
        // integer, so American must stay 1 and Bermudan 2 for a saved warrant to load unchanged.
        item.exerciseClass = cls == "百慕大式" || cls == "2" ? TwlWarrantExerciseClass::wecBermudan
                             : cls == "美式" || cls == "1"   ? TwlWarrantExerciseClass::wecAmerican
                                                             : TwlWarrantExerciseClass::wecEuropean;
        const std::string kind = WarrantAttrText(child, "行权方式");
        // Anything but the put's word or "1" is read as a call, a missing attribute included; the
        // enum's numbers have to agree with this too.
        item.exerciseType =
            kind == "认沽权证" || kind == "1" ? TwlWarrantExerciseType::wetPut : TwlWarrantExerciseType::wetCall;
        const std::string style = WarrantAttrText(child, "权证类型");
        // The same scheme with wsCapital as the fallback. System warrants do not pass here;
        // ReadSystemFile sets them to wsCovered.
        item.warrantStyle =
            style == "备兑权证" || style == "1" ? TwlWarrantStyle::wsCovered : TwlWarrantStyle::wsCapital;
        FItems.push_back(std::move(item));
    }
}

void TwlWarrantList::SaveUserWarrant() const {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    // This is a label only and pugixml does not act on it. The conversion to code page 936 at the
    // end makes the bytes agree with it, so the two must be changed together.
    decl.append_attribute("encoding") = "GB2312";
    pugi::xml_node root = doc.append_child("warrants");
    // What the file held besides its warrants stays: its root's attributes.
    pugi::xml_document old;
    // The old file has to be read before the write below replaces it. When it is missing or
    // unreadable, the new root simply has no attributes.
    if (LoadWarrantXml(old, FUserFileName))
        for (pugi::xml_attribute a : old.document_element().attributes())
            root.append_attribute(a.name()) = a.value();
    const auto put = [](pugi::xml_node ANode, const char* AName, const std::string& AValue) {
        ANode.append_attribute(AName) = AValue.c_str();
    };
    for (const TwlWarrantItem& item : FItems) {
        // System warrants share the list but belong to the other file; without this test a save
        // would copy them into the user's, and the next load would show them twice.
        if (item.warrantType != TwlWarrantType::wtUser)
            continue;
        pugi::xml_node w = root.append_child("warrant");
        // The values pair with kWarrantAttrOrder by position, 18 on each side. A new attribute has
        // to be inserted at the same place in both, or the later values land under wrong names.
        // The fixed decimals round what is stored: an exercise ratio of 0.12345 is saved as 0.123
        // and comes back as that.
        const std::string values[] = {
            item.warrantCode,
            item.warrantName,
            item.underlyingSecurityName,
            item.underlyingSecurityCode,
            std::to_string(static_cast<int>(item.exerciseClass)),
            std::to_string(static_cast<int>(item.exerciseType)),
            std::to_string(static_cast<int>(item.warrantStyle)),
            item.maturityDate,
            core::format::FormatFloat("0.000", item.putPrice),
            core::format::FormatFloat("0.0000", item.warrantShare),
            core::format::FormatFloat("0.0000", item.exercisePrice),
            core::format::FormatFloat("0.000", item.exerciseRatio),
            item.CunXuQiShiRi,
            item.XingQuanQiShiRi,
            item.XingQuanJieZhiRi,
            core::format::FormatFloat("0.000", item.warrantPrice),
            core::format::FormatFloat("0.0000", item.capitalStock),
            core::format::FormatFloat("0.00", item.securityPrice),
        };
        for (std::size_t i = 0; i < std::size(kWarrantAttrOrder); ++i)
            put(w, kWarrantAttrOrder[i], values[i]);
    }
    std::ostringstream text;
    // pugixml writes UTF-8 here and the text is converted as a whole afterwards, so the XML is
    // complete in memory before the folder or file is touched.
    doc.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    std::filesystem::create_directories(FUserFileName.parent_path());
    platform::file::writeFileAtomic(FUserFileName, {platform::text::utf8ToCp936(text.str())});
}

// Finds the exercise terms in force on a trade date. The first table with the code decides, and an
// unknown code or an empty table gives a default TExerciseInfo.
TExerciseInfo TwlWarrantList::GetNewExerciseInfo(const std::string& AZelmCode, const std::string& ATradeDate) const {
    for (const TaExerciseInfo& table : FExerciseInfos) {
        if (table.WarrantZelmCode != AZelmCode)
            continue;
        const std::vector<TExerciseInfo>& entries = table.ExerciseInfos;
        // Needs entries in ascending date order. With 20080101, 20080601 and 20090101, trade date
        // 20080715 stops at the third and returns the second; 20080601 itself also gives the
        // second. The loop starts at 1, so a date before the first entry still gets the first, and
        // one past the last gets the last.
        for (std::size_t j = 1; j < entries.size(); ++j)
            if (entries[j].ExerciseDate > ATradeDate)
                return entries[j - 1];
        return entries.empty() ? TExerciseInfo() : entries.back();
    }
    return {};
}

TWarrantTree WarrantTreeOf(const TwlWarrantList& AList) {
    TWarrantTree tree;
    const std::vector<TwlWarrantItem>& items = AList.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TwlWarrantItem& item = items[i];
        TWarrantInfo info;
        info.WarrantName = item.warrantName;
        info.SystemWarrant = item.warrantType == TwlWarrantType::wtSystem;
        // The index counts through the whole list, not within one branch of the tree. It holds
        // until the list is loaded again, so the tree has to be rebuilt after that.
        info.IndexOfList = static_cast<int>(i);
        // The field's meaning depends on the branch: a system entry carries the warrant's own
        // code, a user entry the code of its underlying security.
        info.WarrantZelmCode = info.SystemWarrant ? item.warrantCode : item.underlyingSecurityCode;
        (info.SystemWarrant ? tree.Listed : tree.User).push_back(std::move(info));
    }
    return tree;
}

std::filesystem::path SystemWarrantPath(const std::filesystem::path& ADataFolder) {
    return ADataFolder / "WarrantCalculator" / kSystemWarrantFile;
}

std::filesystem::path UserWarrantPath(const std::filesystem::path& AUserFolder) {
    return AUserFolder / "Warrant" / kUserWarrantFile;
}

void SaveWarrantFile(const std::filesystem::path& ADataFolder, const std::string& AFileName,
                     const std::string& AContent) {
    // Empty content is ignored before the name is looked at, so it neither raises nor replaces a
    // file already there.
    if (AContent.empty())
        return;
    // Only a plain file name lands in the folder; a path from the caller
    // never leaves it.
    const std::filesystem::path name = std::filesystem::path(AFileName).filename();
    // For "a/b.xml" filename() gives "b.xml", which differs from the input and raises. "." and
    // ".." equal their own filename(), so they need tests of their own.
    if (name.empty() || name != std::filesystem::path(AFileName) || name == "." || name == "..")
        throw EWriteError("Invalid warrant file name: " + AFileName);
    const std::filesystem::path folder = ADataFolder / "WarrantCalculator";
    std::filesystem::create_directories(folder);
    // The content is written as passed in, with no change of encoding, unlike the user file above.
    platform::file::writeFileAtomic(folder / name, {AContent});
}

}  // namespace reportcentre::calc
