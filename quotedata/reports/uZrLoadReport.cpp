/*
 * Turns XML definition files into report objects and lays one user's saved choices over them. The
 * field collection has to be loaded before the report definitions, because each report column
 * starts as a copy of its collection entry and then takes its own attributes. The user's file goes
 * into a keyed map, which updates change in memory and merging reads to choose columns, widths and
 * sort. Saving writes that map back in the order its entries were first added, and the destructor
 * does so once more. Names are mostly compared without regard to case, and maps get this by using
 * upper-case keys.
 */
#include "quotedata/reports/uZrLoadReport.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"

namespace quotedata::reports {

namespace {

using platform::text::asciiCompareNoCase;
using platform::text::asciiUpper;

bool sameText(std::string_view a, std::string_view b) { return asciiCompareNoCase(a, b) == 0; }

// An attribute by its name in any case; empty when missing.
std::string attr(pugi::xml_node node, std::string_view name) {
    // The first matching attribute wins. An attribute that is present but empty gives the same
    // result as a missing one, so callers cannot tell the two apart.
    for (pugi::xml_attribute a : node.attributes())
        if (sameText(a.name(), name))
            return a.value();
    return {};
}

// Passes on element nodes only, so comments and text between the elements of a definition file
// never reach the callbacks.
template <class F>
void forChildren(pugi::xml_node parent, F f) {
    for (pugi::xml_node n : parent.children())
        if (n.type() == pugi::node_element)
            f(n);
}

// Numbers and Booleans as the shared readers read them; a text that is none
// fails the definition.
std::int32_t toInt(const std::string& text) {
    if (const std::optional<std::int32_t> v = platform::text::parseInt32(text))
        return *v;
    throw EConvertError("'" + text + "' is not a valid integer value");
}

// A saved column width: a non-negative integer exactly as the settings
// write one ("+" allowed), or nothing.
std::optional<std::int32_t> toWidth(const std::string& text) {
    std::int32_t v = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars takes no leading plus sign, so it is stepped over here: "+80" gives 80.
    if (first != last && *first == '+')
        ++first;
    const auto r = std::from_chars(first, last, v);
    // The whole text must be used up: "80" passes, while "80px" stops before the end and "-5"
    // parses but is below zero, so both give nothing. A lone "+" leaves first equal to last and is
    // refused too.
    if (first == last || r.ec != std::errc() || r.ptr != last || v < 0)
        return std::nullopt;
    return v;
}

double toFloat(const std::string& text) {
    if (const std::optional<double> v = platform::text::parseDecimal(text))
        return *v;
    throw EConvertError("'" + text + "' is not a valid floating point value");
}

bool toBool(const std::string& text) {
    if (const std::optional<bool> v = platform::text::parseBoolText(text))
        return *v;
    throw EConvertError("'" + text + "' is not a valid boolean value");
}

// The member of that name (any case); the current value for an unknown name.
template <class E, std::size_t N>
E toMember(const std::string& text, const char* const (&names)[N], E current) {
    // The index of the matching name becomes the enum value, so a name table must list its members
    // in the order of the enum, starting at value 0. "stNoShow" stands at index 2 of kShowTypes
    // and so gives stNoShow.
    for (std::size_t i = 0; i < N; ++i)
        if (sameText(text, names[i]))
            return static_cast<E>(i);
    return current;
}

// This table and the ones below are indexed by enum value; a member added or moved in an enum
// needs the same change here.
const char* const kParamTypes[] = {"ptUrl", "ptZelmCode", "ptParam"};
const char* const kShowTypes[] = {"stDefShow", "stShow", "stNoShow"};
const char* const kDataTypes[] = {"rpString", "rpSingle", "rpDatetime"};
const char* const kContainerTypes[] = {"ctReport", "ctCCTV"};
const char* const kSortDirections[] = {"sdAsc", "sdDesc", "sdNone"};

// Applies a column element's non-empty attributes over the column.
void readColumn(pugi::xml_node node, TZrReportFieldInfo& f) {
    std::string v;
    // Each call overwrites v, so a value must be used before the next attribute is asked for. An
    // empty attribute counts as absent and therefore cannot clear a value the column already has.
    auto has = [&](const char* name) {
        v = attr(node, name);
        return !v.empty();
    };
    if (has("caption"))
        f.Caption = v;
    if (has("name"))
        f.Name = v;
    // An unknown word leaves the state as it was, whereas a number or Boolean that does not
    // convert throws.
    if (has("showstate"))
        f.ShowState = toMember(v, kShowTypes, f.ShowState);
    if (has("mapname"))
        f.MapName = v;
    if (has("textstyle"))
        f.TextStyle = asciiUpper(v);
    // Any word other than CENTER or RIGHT means left, so align="left" on a report column turns an
    // inherited 2 back into 0.
    if (has("align")) {
        const std::string a = asciiUpper(v);
        f.Align = a == "CENTER" ? 1 : a == "RIGHT" ? 2 : 0;
    }
    if (has("width"))
        f.Width = toInt(v);
    if (has("checknull"))
        f.Checknull = toBool(v);
    if (has("issort"))
        f.IsSort = toBool(v);
    if (has("islocal"))
        f.IsLocal = toBool(v);
    if (has("isownerdraw"))
        f.IsOwnerDraw = toBool(v);
    if (has("format"))
        f.Format = v;
    // The setter stores 1 for a divisor of 0, so DivNum() never returns zero.
    if (has("divnum"))
        f.SetDivNum(toFloat(v));
    if (has("datatype"))
        f.DataType = toMember(v, kDataTypes, f.DataType);
    if (has("hintwidth"))
        f.HintWidth = toInt(v);
    if (has("hintheight"))
        f.HintHeight = toInt(v);
    // Since an empty attribute is ignored, the word NONE is how a report column drops the rights
    // it took over from the field collection and becomes visible to everybody.
    if (has("permission"))
        f.Permission = sameText(v, "NONE") ? std::string() : v;
}

// A file that is missing, unreadable or does not parse loads nothing.
bool loadDoc(pugi::xml_document& doc, const std::filesystem::path& file) {
    // A false result and an exception from the reader come out alike, so callers have a single
    // failure case and keep their defaults.
    try {
        return core::loadXmlFile(doc, file);
    } catch (const std::exception&) {
        return false;
    }
}

// Builds the map key in upper case, so "grid1" and "quotes.xml" give "GRID1_QUOTES.XML" however
// the caller spells them. Loading, updating and merging must all go through here to meet the same
// entry.
std::string customKey(const std::string& control, const std::string& file) { return asciiUpper(control + "_" + file); }

}  // namespace

std::vector<std::string> SplitConfigValue(const std::string& value, char sep) {
    std::vector<std::string> out;
    // Without this test a blank value would come back as one piece, and callers would take it for
    // a name.
    if (value.find_first_not_of(" \t\r\n") == std::string::npos)
        return out;
    std::size_t start = 0;
    // With "a,,b" the separators are found at 1 and 2, which gives "a", an empty piece, and then
    // "b" as the rest from 3. A separator at the end likewise leaves a last empty piece.
    for (;;) {
        const std::size_t at = value.find(sep, start);
        if (at == std::string::npos) {
            out.push_back(value.substr(start));
            return out;
        }
        out.push_back(value.substr(start, at - start));
        start = at + 1;
    }
}

// --- custom configuration records ------------------------------------------------

TzrCustomConfigInfo* TzrCustomReportConfig::GetConfigInfo(const std::string& type) {
    // The pointer returned leads into the vector, so it holds only until an entry is added to that
    // list.
    for (auto& i : ConfigInfoList)
        if (sameText(i.ConfigType, type))
            return &i;
    return nullptr;
}

// Returns a pointer into ReportConfigList, to be fetched again after a report is added. Null means
// the user has saved nothing for this report.
TzrCustomReportConfig* TzrCustomFileConfig::GetReportConfigInfo(const std::string& report) {
    for (auto& r : ReportConfigList)
        if (sameText(r.ReportName, report))
            return &r;
    return nullptr;
}

// --- merge -----------------------------------------------------------------------------

void TzrMergeReportInfo::Merge(const TZrReportInfo& src, const std::vector<std::string>* showList,
                               const std::map<std::string, std::string>* widths, const std::string& sortColumn,
                               TZrSortDirection sortDirection) {
    // The definition's values come first, and the saved choices then replace some of them.
    // Sorttype in particular keeps the definition's direction unless the saved sort column is
    // among the columns taken.
    Name = src.Name;
    Caption = src.Caption;
    MapName = src.MapName;
    ContainerTypes = src.ContainerTypes;
    Lockcol = src.Lockcol;
    ThreeSort = src.ThreeSort;
    Sorttype = src.Sorttype;
    SortcolName.clear();
    // Emptying the lists lets one merged object be used again for another merge. The source must
    // be a different object, as its columns and sort column are still read below.
    FieldInfos.clear();
    auto take = [&](const std::shared_ptr<TZrReportFieldInfo>& column) {
        // A saved width that is no count of pixels is passed over alone: the column keeps its own and the
        // other saved choices still apply.
        if (widths)
            if (auto w = widths->find(column->Name); w != widths->end())
                if (const std::optional<std::int32_t> width = toWidth(w->second))
                    column->Width = *width;
        FieldInfos.push_back(column);
        // SortcolName is set only when the column is really taken, so a sort on a column that is
        // not displayed leaves it empty. The comparison is exact in case, unlike the one for the
        // shown columns, and so is the lookup of widths.
        if (sortColumn != "null" && sortColumn == column->Name) {
            SortcolName = column->Name;
            Sorttype = sortDirection;
        } else if (sortColumn == "null" && column->Name == src.SortcolName) {
            SortcolName = column->Name;
        }
    };
    // No saved list is different from an empty one: without a list the stDefShow and stShow
    // columns are taken in definition order, while an empty list leaves only the stDefShow ones.
    if (!showList) {
        for (const auto& c : src.FieldInfos)
            if (c->ShowState == stDefShow || c->ShowState == stShow)
                take(c);
        return;
    }
    // Columns marked stDefShow are displayed whatever the user chose, and come first. Given A as
    // stDefShow, B and C as stShow, and a saved list "c,a", the result is A, C: A is already noted
    // when the list reaches it, and B was not chosen.
    std::set<std::string> noted;
    for (const auto& c : src.FieldInfos)
        if (c->ShowState == stDefShow) {
            noted.insert(asciiUpper(c->Name));
            take(c);
        }
    for (const std::string& name : *showList) {
        if (noted.count(asciiUpper(name)))
            continue;
        // A saved name that the definition no longer has matches nothing and is dropped without an
        // error.
        for (const auto& c : src.FieldInfos)
            if (sameText(c->Name, name)) {
                take(c);
                break;
            }
    }
}

// --- the loader ----------------------------------------------------------------------------

TzrLoadReport::TzrLoadReport(std::shared_ptr<TzrReportTables> tables, TRightsCheck checkRight)
    : FTables(tables ? std::move(tables) : std::make_shared<TzrReportTables>()), FCheckRight(std::move(checkRight)) {}

TzrLoadReport::~TzrLoadReport() {
    try {
        SaveCustomConfig();
    } catch (const std::exception&) {  // the user's choices of this session are lost, nothing else
    }
}

void TzrLoadReport::LoadReportFileConfig(const std::filesystem::path& path, const std::string& fileName) {
    FThread.check();
    if (FTables->ReportFileMap)
        return;
    // The map is created before the file is read and its presence marks the table as loaded. A
    // missing file thus leaves an empty map, and later calls return at once whatever path they
    // give.
    FTables->ReportFileMap = std::make_unique<std::map<std::string, std::string>>();
    pugi::xml_document doc;
    if (!loadDoc(doc, path / fileName))
        return;
    forChildren(doc.document_element(), [&](pugi::xml_node group) {
        // The group's name is the definition file, and each element inside it is a report kept
        // there. If a report is listed twice, the later group replaces the earlier.
        const std::string file = attr(group, "name");
        forChildren(group,
                    [&](pugi::xml_node report) { (*FTables->ReportFileMap)[asciiUpper(attr(report, "name"))] = file; });
    });
}

void TzrLoadReport::LoadFieldCollection(const std::filesystem::path& path, const std::string& fileName) {
    FThread.check();
    if (FTables->FieldCollection)
        return;
    // As with the report-file map, presence alone means loaded, so a file that cannot be read is
    // not tried again by any loader sharing these tables.
    FTables->FieldCollection = std::make_unique<std::map<std::string, std::shared_ptr<TZrReportFieldInfo>>>();
    pugi::xml_document doc;
    if (!loadDoc(doc, path / fileName))
        return;
    forChildren(doc.document_element(), [&](pugi::xml_node node) {
        auto f = std::make_shared<TZrReportFieldInfo>();
        readColumn(node, *f);
        forChildren(node, [&](pugi::xml_node p) {
            TZrReportParamInfo param;
            param.Name = attr(p, "name");
            // A missing or unknown type keeps the default, ptUrl.
            param.ParamType = toMember(attr(p, "type"), kParamTypes, param.ParamType);
            param.Value = attr(p, "value");
            f->ParamList.push_back(std::move(param));
        });
        // emplace does not overwrite, so the first of two columns with the same name stays, the
        // reverse of the report-file map.
        FTables->FieldCollection->emplace(asciiUpper(f->Name), f);
    });
}

void TzrLoadReport::LoadReportConfig(const std::filesystem::path& path, const std::string& fileName,
                                     std::vector<std::unique_ptr<TZrReportInfo>>& list) {
    FThread.check();
    pugi::xml_document doc;
    if (!loadDoc(doc, path / fileName))
        return;
    forChildren(doc.document_element(), [&](pugi::xml_node node) {
        // A fresh object per element, so an attribute that is absent keeps the default from the
        // class and nothing carries over from the report before.
        auto info = std::make_unique<TZrReportInfo>();
        std::string v;
        auto has = [&](const char* name) {
            v = attr(node, name);
            return !v.empty();
        };
        if (has("name"))
            info->Name = v;
        if (has("caption"))
            info->Caption = v;
        if (has("mapname"))
            info->MapName = v;
        if (has("lockcol"))
            info->Lockcol = toInt(v);
        // Unlike the other converted attributes, an unreadable value here counts as false and does
        // not stop the load.
        if (has("threesort")) {
            try {
                info->ThreeSort = toBool(v);
            } catch (const EConvertError&) {
                info->ThreeSort = false;
            }
        }
        if (has("sortcolname"))
            info->SortcolName = v;
        if (has("sorttype"))
            info->Sorttype = toMember(v, kSortDirections, info->Sorttype);
        // Without the attribute the report keeps all containers. "ctReport,ctCCTV" sets bits 0 and
        // 1, giving 3, and "ctCCTV" alone gives 2. Unknown pieces add no bit, and pieces are not
        // trimmed, so a blank after the comma makes a piece unknown.
        if (has("containertypes")) {
            if (v == "none") {
                info->ContainerTypes = 0;
            } else {
                TzrReportContainerTypes set = 0;
                for (const std::string& piece : SplitConfigValue(v, ','))
                    for (std::size_t i = 0; i < std::size(kContainerTypes); ++i)
                        if (sameText(piece, kContainerTypes[i]))
                            set |= static_cast<TzrReportContainerTypes>(1u << i);
                info->ContainerTypes = set;
            }
        }
        forChildren(node, [&](pugi::xml_node c) {
            auto f = std::make_shared<TZrReportFieldInfo>();
            // If the field collection has not been loaded, or has no column of this name, the
            // column is built from the class defaults and its own attributes alone.
            if (FTables->FieldCollection) {
                auto t = FTables->FieldCollection->find(asciiUpper(attr(c, "name")));
                if (t != FTables->FieldCollection->end()) {
                    const TZrReportFieldInfo& tpl = *t->second;
                    // The values are copied rather than the pointer shared, because merging writes
                    // widths into a report's columns and those must not reach the collection or
                    // other reports. A member added to the column type is inherited only if it is
                    // copied here too. Name is left out since it comes from the column's own
                    // element.
                    f->Caption = tpl.Caption;
                    f->MapName = tpl.MapName;
                    f->TextStyle = tpl.TextStyle;
                    f->ShowState = tpl.ShowState;
                    f->Align = tpl.Align;
                    f->Width = tpl.Width;
                    f->Checknull = tpl.Checknull;
                    f->IsSort = tpl.IsSort;
                    f->IsLocal = tpl.IsLocal;
                    f->IsOwnerDraw = tpl.IsOwnerDraw;
                    f->Format = tpl.Format;
                    f->SetDivNum(tpl.DivNum());
                    f->DataType = tpl.DataType;
                    f->HintWidth = tpl.HintWidth;
                    f->HintHeight = tpl.HintHeight;
                    f->Permission = tpl.Permission;
                    f->ParamList = tpl.ParamList;
                }
            }
            // Must follow the copy above, so that the report's own attributes win over the
            // collection's.
            readColumn(c, *f);
            // One held right out of the list is enough. For "R1,R2" the check is asked about R1,
            // and about R2 only if R1 is refused. Columns are dropped here, before any merge, so a
            // saved column list cannot bring one back; a change of rights shows only after the
            // definitions are loaded again.
            bool keep = f->Permission.empty();
            for (const std::string& right : SplitConfigValue(f->Permission, ','))
                if (!keep && FCheckRight && FCheckRight(right))
                    keep = true;
            if (keep)
                info->FieldInfos.push_back(std::move(f));
        });
        // Reports are added behind whatever the caller's list already holds. If a later element
        // throws, those before it stay in the list.
        list.push_back(std::move(info));
    });
}

void TzrLoadReport::LoadCustomConfig(const std::filesystem::path& path, const std::string& fileName,
                                     const std::string& userId) {
    FThread.check();
    FUserId = userId;
    // No folder given (a frame without a user's folder): no user file, read or
    // written, rather than one in whatever folder the process runs in.
    FCustomPath = path.empty() ? std::filesystem::path() : path / fileName;
    if (FCustomPath.empty())
        return;
    // FCustomPath is already set at this point, so a user without a file yet gets one at the first
    // save.
    pugi::xml_document doc;
    if (!loadDoc(doc, FCustomPath))
        return;
    forChildren(doc.document_element(), [&](pugi::xml_node node) {
        const std::string control = attr(node, "controlid");
        // The control is part of the key, so an element without one cannot be looked up and is
        // skipped.
        if (control.empty())
            return;
        TzrCustomFileConfig file;
        file.ControlID = control;
        file.FileName = attr(node, "name");
        forChildren(node, [&](pugi::xml_node r) {
            TzrCustomReportConfig report;
            report.ReportName = attr(r, "report");
            // Only these three settings are taken from the file; other attributes are not kept and
            // will be missing after the next save.
            for (const char* type : {"showcolumns", "columnwidths", "sortcolumn"}) {
                const std::string value = attr(r, type);
                if (!value.empty())
                    report.ConfigInfoList.push_back({type, value});
            }
            file.ReportConfigList.push_back(std::move(report));
        });
        // The key goes into FCustomOrder only when it is new. Saving walks that list, so a key
        // noted twice would write its entry twice.
        const std::string key = customKey(file.ControlID, file.FileName);
        // A second entry of one control and file replaces the first.
        if (m_diCustomFileConfigList.find(key) == m_diCustomFileConfigList.end())
            FCustomOrder.push_back(key);
        m_diCustomFileConfigList[key] = std::move(file);
    });
}

// Looks up the user's settings by control, file and report name, turns their text into lists, and
// leaves the choice of columns to Merge. When nothing is saved, the result is the plain
// definition. An existing merged object is refilled, so pointers to it stay valid.
void TzrLoadReport::GetMergeReportInfo(const std::string& control, const std::string& fileName,
                                       const TZrReportInfo& def, std::unique_ptr<TzrMergeReportInfo>& merged) {
    FThread.check();
    if (!merged)
        merged = std::make_unique<TzrMergeReportInfo>();
    std::vector<std::string> showList;
    std::map<std::string, std::string> widths;
    // These flags keep a setting that is absent apart from one that is present but blank; Merge
    // receives a null pointer only for the former.
    bool hasShow = false, hasWidths = false;
    // "null" is the mark for no choice, on which Merge falls back to the definition's own sort
    // column.
    std::string sortColumn = "null";
    TZrSortDirection direction = hqcalc::sdNone;
    auto entry = m_diCustomFileConfigList.find(customKey(control, fileName));
    if (entry != m_diCustomFileConfigList.end()) {
        if (TzrCustomReportConfig* report = entry->second.GetReportConfigInfo(def.Name)) {
            if (TzrCustomConfigInfo* show = report->GetConfigInfo("showcolumns")) {
                hasShow = true;
                showList = SplitConfigValue(show->ConfigValue, ',');
            }
            if (TzrCustomConfigInfo* w = report->GetConfigInfo("columnwidths")) {
                hasWidths = true;
                for (const std::string& piece : SplitConfigValue(w->ConfigValue, ',')) {
                    // "Price:80,Name:120" is cut at the commas first and then at the colons,
                    // giving Price the text 80 and Name the text 120. The texts are checked as
                    // numbers only in Merge, one column at a time.
                    const std::vector<std::string> kv = SplitConfigValue(piece, ':');
                    // A piece without a width is passed over; a later one of the same column wins.
                    if (kv.size() >= 2)
                        widths[kv[0]] = kv[1];
                }
            }
            if (TzrCustomConfigInfo* s = report->GetConfigInfo("sortcolumn")) {
                // "Price:sdDesc" sorts by Price descending. "Price" alone, or with an unknown
                // direction, sorts with sdNone, and a blank value leaves the mark for no choice in
                // place.
                const std::vector<std::string> kv = SplitConfigValue(s->ConfigValue, ':');
                if (!kv.empty())
                    sortColumn = kv[0];
                if (kv.size() >= 2)
                    direction = toMember(kv[1], kSortDirections, direction);
            }
        }
    }
    merged->Merge(def, hasShow ? &showList : nullptr, hasWidths ? &widths : nullptr, sortColumn, direction);
}

// Changes the settings in memory only; they reach the disk with SaveCustomConfig or the
// destructor. Entries are created as needed at each level: control and file, report, then setting.
void TzrLoadReport::UpdateCustomConfig(const std::string& control, const std::string& fileName,
                                       const std::string& reportName, const std::string& type,
                                       const std::string& value) {
    FThread.check();
    const std::string key = customKey(control, fileName);
    auto entry = m_diCustomFileConfigList.find(key);
    if (entry == m_diCustomFileConfigList.end()) {
        TzrCustomFileConfig file;
        file.ControlID = control;
        file.FileName = fileName;
        entry = m_diCustomFileConfigList.emplace(key, std::move(file)).first;
        // Every key in the map must also stand in this list, since saving goes by the list and
        // would leave out an entry that is not there.
        FCustomOrder.push_back(key);
    }
    TzrCustomReportConfig* report = entry->second.GetReportConfigInfo(reportName);
    if (!report) {
        entry->second.ReportConfigList.push_back(TzrCustomReportConfig{reportName, {}});
        // The pointer is taken after the insertion because push_back may move the reports to new
        // storage.
        report = &entry->second.ReportConfigList.back();
    }
    // The setting is matched in any case and overwritten, so each type occurs once per report and
    // is written as a single attribute.
    if (TzrCustomConfigInfo* info = report->GetConfigInfo(type))
        info->ConfigValue = value;
    else
        report->ConfigInfoList.push_back({type, value});
}

std::string TzrLoadReport::GetConfigFileName(const std::string& reportName) const {
    FThread.check();
    // A map that was never loaded and an unknown report both give an empty name, so the caller has
    // one case to test.
    if (!FTables->ReportFileMap)
        return {};
    auto it = FTables->ReportFileMap->find(asciiUpper(reportName));
    return it == FTables->ReportFileMap->end() ? std::string() : it->second;
}

void TzrLoadReport::SaveCustomConfig() const {
    FThread.check();
    if (FCustomPath.empty())
        return;
    pugi::xml_document doc;
    // The declaration has to be the first node of the document, so it is added before the root.
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child("ReprotColumnConfig");
    for (const std::string& key : FCustomOrder) {
        // at() throws for a key the map does not hold, which relies on loading and updating always
        // filling the list and the map together.
        const TzrCustomFileConfig& file = m_diCustomFileConfigList.at(key);
        pugi::xml_node f = root.append_child("ConfigFile");
        f.append_attribute("controlid") = file.ControlID.c_str();
        f.append_attribute("name") = file.FileName.c_str();
        for (const TzrCustomReportConfig& report : file.ReportConfigList) {
            pugi::xml_node r = f.append_child("ConfigColumn");
            r.append_attribute("report") = report.ReportName.c_str();
            for (const TzrCustomConfigInfo& info : report.ConfigInfoList)
                r.append_attribute(info.ConfigType.c_str()) = info.ConfigValue.c_str();
        }
    }
    std::error_code ec;
    // The error code is not looked at here: if the folder could not be made, opening the temporary
    // file fails and is reported below.
    std::filesystem::create_directories(FCustomPath.parent_path(), ec);
    // Written beside the file and renamed over it, so the user's file is
    // either the old one or the new one whole.
    const std::filesystem::path temp = FCustomPath.string() + ".tmp";
    {
        // The inner block closes the stream before the rename, as some platforms refuse to rename
        // a file that is still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out)
            doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        // Buffered data may fail only when it is written out, so the flush comes before the test.
        // That one test covers a failed open, a failed write and a full disk, and the old file is
        // still untouched.
        out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            throw EWriteError("Cannot write " + FCustomPath.string());
        }
    }
    // The rename replaces an existing file. The temporary file lies in the same folder, so no move
    // between volumes is involved.
    std::filesystem::rename(temp, FCustomPath, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw EWriteError("Cannot replace " + FCustomPath.string());
    }
}

}  // namespace quotedata::reports
