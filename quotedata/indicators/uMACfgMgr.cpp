/*
 * Loads, holds and saves the user's moving-average groups and volume averages beside the
 * installation's defaults. LoadParamSet reads the defaults first and then either the user file or,
 * when that cannot be used, a copy of the defaults. The accessors work on the sets in memory, so a
 * change made by a setter reaches the disk only through SaveParamSet, which writes the user's set
 * and never the defaults. The file paths must be set before loading. Methods that use the
 * manager's state check the thread first; the static conversions between names and codes do not.
 */
#include "quotedata/indicators/uMACfgMgr.h"

#include <system_error>

#include "core/xml/XmlHelpers.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace indicators {

namespace {

// Fills `items` from the first `places` children of `list`: every `item`
// child takes the next entry; other children use a place but no entry.
// Returns true when a hidden item carried a value (now cleared).
template <std::size_t N>
bool readItems(const pugi::xml_node& list, std::array<TMAParamItem, N>& items, std::size_t places) {
    // Resetting first means that entries without an item end as value 0 and hidden, with nothing
    // left from an earlier load.
    items = {};
    bool cleared = false;
    std::size_t next = 0, seen = 0;
    // seen counts every child and next only the items, so next never passes seen. With eight
    // places, a comment followed by eight items fills entries 0 to 6; the eighth item is not
    // reached. Both callers pass the array's own size, which keeps the index in range.
    for (pugi::xml_node child = list.first_child(); child && seen < places; child = child.next_sibling(), ++seen) {
        if (!nameIs(child, "item"))
            continue;
        TMAParamItem& item = items[next++];
        item.Value = intAttribute(child, "value");
        // An item without a visible attribute counts as hidden, so its value is cleared below too.
        item.Visible = core::GetXmlAttrBool(child, "visible", false);
        // For example, value 20 with visible "false" becomes 0 and is reported to the caller; a
        // hidden item that already holds 0 is not.
        if (!item.Visible && item.Value != 0) {
            item.Value = 0;
            cleared = true;
        }
    }
    return cleared;
}

// Takes any number of groups in file order. A missing list gives an empty set, since a null
// pugixml node has no children. Missing attributes read as empty text, which gives an empty title,
// period 1120 and type 1130.
TMACfgParamSet readGroups(const pugi::xml_node& list) {
    TMACfgParamSet groups;
    for (pugi::xml_node p = list.first_child(); p; p = p.next_sibling()) {
        if (!nameIs(p, "param"))
            continue;
        TMACfgParam g;
        g.Title = p.attribute("title").value();
        g.Period = TMACfgMgr::GetKLinePeriod(p.attribute("period").value());
        g.MAType = TMACfgMgr::GetMAType(p.attribute("matype").value());
        // The result is not used: a hidden value in a group is cleared in memory but does not by
        // itself cause the user file to be rewritten.
        readItems(p, g.Data, g.Data.size());
        groups.push_back(std::move(g));
    }
    return groups;
}

// Hidden items are written too, so each entry keeps its place when the file is read again. pugixml
// copies the assigned text, so the temporary strings may end with their statements.
void writeItem(pugi::xml_node parent, const std::string& title, const TMAParamItem& item) {
    pugi::xml_node e = parent.append_child("item");
    e.append_attribute("title") = title.c_str();
    e.append_attribute("value") = std::to_string(item.Value).c_str();
    e.append_attribute("visible") = item.Visible ? "true" : "false";
}

}  // namespace

void TMACfgMgr::LoadParamSet() {
    FThread.check();
    // The search ignores case in the file name. When nothing is found the path is empty and the
    // load returns without a log line, leaving the sets as they were.
    const fs::path def = platform::paths::findNoCase(FFileDef).value_or(fs::path());
    if (def.empty())
        return;
    pugi::xml_document sys;
    std::string error;
    if (!core::loadXmlFile(sys, def, &error)) {
        // The installation's file is left as it is: it may be shared and
        // read-only, and a later fixed copy must still be found there.
        log("installation file not used: " + error);
        return;
    }
    // A missing element gives a null node rather than an error, so the readers below then produce
    // empty groups and zero items.
    const pugi::xml_node sysRoot = sys.child("configuration");
    FItemsDefault = readGroups(sysRoot.child("defaultParams"));
    readItems(sysRoot.child("defaultVolParams"), FItemsVolDefault, FItemsVolDefault.size());

    const fs::path user = userFile();
    std::error_code ec;
    pugi::xml_document doc;
    // This form of exists does not throw; when the state of the file cannot be read it returns
    // false, which is handled like a missing file.
    bool useDefaults = !fs::exists(user, ec);
    if (!useDefaults && !core::loadXmlFile(doc, user, &error)) {
        // The copy must be made before SaveParamSet replaces the file, or the user's text would be
        // lost.
        const fs::path copy = backUpFile(user);
        log("user file rebuilt from the defaults: " + error +
            (copy.empty() ? std::string(" (no copy could be kept)") : " (kept as " + copy.string() + ")"));
        useDefaults = true;
    }
    if (useDefaults) {
        // The defaults are copied, so later edits to the user's groups leave them unchanged. The
        // selected index is not touched on this path and is saved with its present value.
        FItems = FItemsDefault;
        FItemsVol = FItemsVolDefault;
        // A failed save is logged by SaveParamSet itself; the copied groups remain usable in
        // memory.
        SaveParamSet();
        return;
    }
    const pugi::xml_node root = doc.child("configuration");
    FItems = readGroups(root.child("userParams"));
    const bool cleared = readItems(root.child("userVolParams"), FItemsVol, FItemsVol.size());
    // The selected group is read before a rewrite, so the rewrite keeps it.
    FUserParamSet = intAttribute(root.child("userParamsValue").child("item"), "value");
    if (cleared)
        SaveParamSet();
}

// Builds the whole document from the groups, the volume items and the selected index. Content of
// the old file that is not held in these fields is not carried over.
bool TMACfgMgr::SaveParamSet() {
    FThread.check();
    pugi::xml_document doc;
    // This must come first, because the lookup of the root element below relies on it.
    newConfigurationDocument(doc);
    pugi::xml_node root = doc.child("configuration");
    pugi::xml_node groups = root.append_child("userParams");
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        const TMACfgParam& g = FItems[i];
        pugi::xml_node p = groups.append_child("param");
        p.append_attribute("fullname") = ("第" + std::to_string(i + 1) + "组均线").c_str();
        p.append_attribute("title") = g.Title.c_str();
        p.append_attribute("matype") = GetMATypeString(g.MAType).c_str();
        p.append_attribute("period") = GetKLinePeriodName(g.Period).c_str();
        for (std::size_t j = 0; j < g.Data.size(); ++j)
            writeItem(p, "天数" + std::to_string(j + 1), g.Data[j]);
    }
    pugi::xml_node vol = root.append_child("userVolParams");
    for (std::size_t i = 0; i < FItemsVol.size(); ++i)
        writeItem(vol, "天数" + std::to_string(i), FItemsVol[i]);
    root.append_child("userParamsValue").append_child("item").append_attribute("value") =
        std::to_string(FUserParamSet).c_str();
    std::string error;
    if (core::saveXmlFile(doc, userFile(), error))
        return true;
    log(error);
    return false;
}

bool TMACfgMgr::GetParam(int32_t Index, TMACfgParam& Param) const {
    FThread.check();
    // The negative test comes before the cast, which would turn -1 into a very large unsigned
    // number.
    if (Index < 0 || static_cast<std::size_t>(Index) >= FItems.size())
        return false;
    Param = FItems[static_cast<std::size_t>(Index)];
    return true;
}

bool TMACfgMgr::GetDefaultParam(int32_t Index, TMACfgParam& Param) const {
    FThread.check();
    if (Index < 0 || static_cast<std::size_t>(Index) >= FItemsDefault.size())
        return false;
    Param = FItemsDefault[static_cast<std::size_t>(Index)];
    return true;
}

// Replaces an existing group only; an Index equal to the number of groups is refused, so the set
// cannot grow here.
bool TMACfgMgr::SetParam(int32_t Index, const TMACfgParam& Param) {
    FThread.check();
    if (Index < 0 || static_cast<std::size_t>(Index) >= FItems.size())
        return false;
    FItems[static_cast<std::size_t>(Index)] = Param;
    return true;
}

bool TMACfgMgr::GetVolItem(int32_t Index, TMAParamItem& Item) const {
    FThread.check();
    if (Index < 0 || Index >= static_cast<int32_t>(FItemsVol.size()))
        return false;
    Item = FItemsVol[static_cast<std::size_t>(Index)];
    return true;
}

bool TMACfgMgr::GetDefaultVolItem(int32_t Index, TMAParamItem& Item) const {
    FThread.check();
    if (Index < 0 || Index >= static_cast<int32_t>(FItemsVolDefault.size()))
        return false;
    Item = FItemsVolDefault[static_cast<std::size_t>(Index)];
    return true;
}

void TMACfgMgr::SetVolItem(int32_t Index, const TMAParamItem& Item) {
    FThread.check();
    if (Index < 0 || Index >= static_cast<int32_t>(FItemsVol.size()))
        return;
    FItemsVol[static_cast<std::size_t>(Index)] = Item;
}

// Compares without regard to ASCII case. Every other text, including an empty one, gives 1130, so
// a damaged file still yields a usable type.
uint32_t TMACfgMgr::GetMAType(std::string_view MATypeString) {
    const std::string s = platform::text::asciiUpper(MATypeString);
    if (s == "EXPMA")
        return 1131;
    if (s == "HMA")
        return 1132;
    if (s == "LMA")
        return 1133;
    return 1130;
}

// The reverse of GetMAType: the codes 1130 to 1133 come back unchanged after writing and reading,
// while any other code is written as "PMA" and returns as 1130.
std::string TMACfgMgr::GetMATypeString(uint32_t mat) {
    switch (mat) {
        case 1131:
            return "EXPMA";
        case 1132:
            return "HMA";
        case 1133:
            return "LMA";
        default:
            return "PMA";
    }
}

uint32_t TMACfgMgr::GetKLinePeriod(std::string_view PeriodString) {
    const std::string s = platform::text::asciiUpper(PeriodString);
    if (s == "WEEK")
        return 1121;
    if (s == "MONTH")
        return 1122;
    return 1120;
}

// Gives the text that SaveParamSet writes for the period. Codes other than 1121 to 1123 give the
// day name.
std::string TMACfgMgr::GetKLinePeriodName(uint32_t Period) {
    switch (Period) {
        case 1121:
            return "周线";
        case 1122:
            return "月线";
        case 1123:
            return "年线";
        default:
            return "日线";
    }
}

}  // namespace indicators
