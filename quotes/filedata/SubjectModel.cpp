/*
 * Turns the subject service's zipped XML answers into item lists, and works out the ids, widths
 * and texts that requests and widgets use. Both list parsers go through ReadSubjectAnswer, which
 * yields plain name and text records, then pick their fields with GetFieldValue and sort by time
 * as text. An answer that cannot be read ends as an empty list, just like one without records.
 * Nothing is kept between calls, so the functions can be called in any order.
 */
#include "quotes/filedata/SubjectModel.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/contracts/ISession.h"
#include "core/http/UHttpCommIntf.h"
#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"

namespace quotes::filedata {

namespace {

// Text without a readable number becomes 0, so callers cannot tell it from a field that really
// holds 0.
std::int32_t IntOf(const std::string& AText) {
    return platform::text::parseInt32(platform::text::trim(AText)).value_or(0);
}

// Ids are cut to 10 bytes before joining. An empty id still adds its comma once the list has text:
// "12" and then "" give "12,".
void Append(std::string& AList, const std::string& AId) {
    const std::string id = AId.substr(0, 10);
    AList = AList.empty() ? id : AList + "," + id;
}

}  // namespace

// The list is cleared first, so a false return leaves no old records behind. The root's name is
// not checked, and true can come with no records, so a caller that needs one must test for that.
bool ReadSubjectAnswer(std::string_view AAnswer, std::vector<TSubjectRecord>& ARecords) {
    ARecords.clear();
    if (AAnswer.empty())
        return false;
    std::string xml;
    // An exception from unpacking ends in the same false as an entry that cannot be read.
    try {
        if (!core::UnzipFirstEntry(AAnswer, xml))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    pugi::xml_document doc;
    if (!core::loadXmlText(doc, xml))
        return false;
    pugi::xml_node root = doc.document_element();
    if (!root)
        return false;
    for (pugi::xml_node rec = root.first_child(); rec; rec = rec.next_sibling()) {
        if (rec.type() != pugi::node_element)
            continue;
        TSubjectRecord record;
        for (pugi::xml_node field = rec.first_child(); field; field = field.next_sibling()) {
            if (field.type() != pugi::node_element)
                continue;
            // The field's name is the value of its first attribute, whatever that attribute is
            // called; the element's own name is not used.
            const pugi::xml_attribute first = field.first_attribute();
            const std::string name(platform::text::trim(first ? first.value() : ""));
            record.emplace_back(name, field.child_value());
        }
        ARecords.push_back(std::move(record));
    }
    return true;
}

std::string GetFieldValue(const TSubjectRecord& ARecord, std::string_view AName) {
    // Searching from the back makes the later of two equal names win. Stored names are trimmed, so
    // AName must come without blanks around it.
    for (auto it = ARecord.rbegin(); it != ARecord.rend(); ++it)
        if (it->first == AName)
            return it->second;
    return {};
}

std::vector<TGPSubjectItem> ParseSubjectList(std::string_view AAnswer) {
    std::vector<TSubjectRecord> records;
    if (!ReadSubjectAnswer(AAnswer, records))
        return {};
    std::map<std::string, TGPSubjectItem> index;  // by the subject id's text
    for (const auto& r : records) {
        TGPSubjectItem item;
        // The untouched text is the key, so records without an id share the empty key and only the
        // first of them stays.
        const std::string key = GetFieldValue(r, "subjectid");
        item.SubjectID = IntOf(key);
        item.SubjectName = GetFieldValue(r, "subjectname");
        item.AffectValue = IntOf(GetFieldValue(r, "affectvalue"));
        item.subjectstatus = IntOf(GetFieldValue(r, "subjectstatus"));
        item.Affecttype = IntOf(GetFieldValue(r, "affecttype"));
        item.CreateDateTime = GetFieldValue(r, "createtime");
        item.Authororiginate = GetFieldValue(r, "authororiginate");
        item.SubjectType = IntOf(GetFieldValue(r, "subjecttype"));
        item.ZelmCode = GetFieldValue(r, "zelmcode");
        // A repeated subject id keeps its first record.
        index.emplace(key, std::move(item));
    }
    std::vector<TGPSubjectItem> items;
    items.reserve(index.size());
    for (auto& [key, item] : index)
        items.push_back(std::move(item));
    // Times are compared as text, which means newest first only for fixed-width, year-first forms.
    // Equal times keep the map's text order, where "10" stands before "9".
    std::stable_sort(items.begin(), items.end(), [](const TGPSubjectItem& a, const TGPSubjectItem& b) {
        return a.CreateDateTime > b.CreateDateTime;
    });
    return items;
}

std::string SubjectStatusText(std::int32_t AStatus) {
    switch (AStatus) {
        case 1:
            return "传闻";
        case 2:
            return "进行";
        case 3:
            return "结束";
        default:
            return {};
    }
}

// The last column takes what is left, so rounding never loses a pixel: for 303, 242.4 gives 242,
// half of 61 is 30.5 and gives 30, and 31 remain.
std::array<int, 3> SubjectColumnWidths(int AGridWidth) {
    const int w0 = static_cast<int>(std::nearbyint(0.8 * AGridWidth));  // the default mode rounds half to even
    const int w1 = static_cast<int>(std::nearbyint(0.5 * (AGridWidth - w0)));
    return {w0, w1, AGridWidth - w0 - w1};
}

// Unlike the subject list, repeated ids stay, since one subject can have many entries.
std::vector<TGPSubjectTrackItem> ParseTrackList(std::string_view AAnswer) {
    std::vector<TSubjectRecord> records;
    std::vector<TGPSubjectTrackItem> items;
    if (!ReadSubjectAnswer(AAnswer, records))
        return items;
    for (const auto& r : records) {
        TGPSubjectTrackItem item;
        item.SubjectID = IntOf(GetFieldValue(r, "subjectid"));
        // Parsed as 64 bits so that ids above 2147483647 still fit the unsigned field.
        item.Followid = static_cast<std::uint32_t>(
            platform::text::parseInt64(platform::text::trim(GetFieldValue(r, "followid"))).value_or(0));
        item.SubjectTitle = GetFieldValue(r, "subjecttitle");
        item.Createtime = FormatTrackDate(GetFieldValue(r, "createtime"));
        items.push_back(std::move(item));
    }
    // Createtime is already cut to its date part here, so entries of one day keep the order of the
    // answer.
    std::stable_sort(items.begin(), items.end(), [](const TGPSubjectTrackItem& a, const TGPSubjectTrackItem& b) {
        return a.Createtime > b.Createtime;
    });
    return items;
}

// Lengths count UTF-16 units, not bytes. A 16-character date and time gives its 10-character date,
// while a bare 10-character date gives an empty text.
std::string FormatTrackDate(std::string_view AText) {
    const std::u16string wide = platform::text::utf8ToUtf16(AText);
    if (wide.size() < 12)
        return {};
    return platform::text::utf16ToUtf8(wide.substr(0, 10));
}

// A grid 300 wide gives 80 and 220; one only 50 wide gives 50 and 0.
std::pair<int, int> TrackColumnWidths(int AGridWidth) {
    const int w0 = std::min(80, AGridWidth);
    return {w0, std::max(0, AGridWidth - w0)};
}

// Without a "_" the search starts at the front, so "123.SUB" and "123" both give "123". With a "_"
// the dot is required: "S_123" gives an empty text.
std::string SubjectIDFromCode(std::string_view ACode) {
    const std::size_t underscore = ACode.find('_');
    std::string_view s = underscore == std::string_view::npos ? ACode : ACode.substr(underscore + 1);
    const std::size_t dot = s.find('.');
    if (dot == std::string_view::npos)
        return underscore == std::string_view::npos ? std::string(s) : std::string();
    return std::string(s.substr(0, dot));
}

// 0 gives 1, 9999 gives 10000, and 10000 gives 1 again, so 0 is never handed out.
int NextSubjectRequestID(int ACurrent) { return (ACurrent >= 10000 ? 0 : ACurrent) + 1; }

// Climbs from each named sector towards the root and files an id whenever the parent has one of
// the known root names. Names without a sector are skipped.
TBelongSectorIDs GetBelongSectorIDs(const std::vector<std::string>& AParentNames,
                                    const std::function<ZrPtr<IZrSector>(const std::string&)>& ASectorByName) {
    TBelongSectorIDs ids;
    for (const auto& name : AParentNames) {
        ZrPtr<IZrSector> s0 = ASectorByName ? ASectorByName(name) : nullptr;
        if (!s0)
            continue;
        ZrPtr<IZrSector> s = s0;
        // The limit of 64 steps ends the climb even if the parents form a ring.
        for (int guard = 0; s && guard < 64; ++guard) {
            ZrPtr<IZrSector> parent = s->GetParent();
            if (!parent)
                break;
            const std::string parentName = parent->GetSectorName();
            if (parentName == "Zelm行业板块（全球通用标准）" || parentName == "Zelm行业类") {
                // P takes the named sector itself, however deep below the root it lies, and G
                // takes its direct parent, which can be the root.
                Append(ids.P, s0->GetSectorID());
                ZrPtr<IZrSector> p0 = s0->GetParent();
                Append(ids.G, p0 ? p0->GetSectorID() : std::string());
            } else if (parentName == "概念板块") {
                Append(ids.C, s0->GetSectorID());
            } else if (parentName == "地域板块" || parentName == "地域类") {
                // Regions take s, the ancestor directly below the region root, not the named
                // sector: a city below a province gives the province.
                Append(ids.R, s->GetSectorID());
            }
            s = parent;
        }
    }
    return ids;
}

// Empty parts keep their commas so that positions stay fixed: code "X" with only C = "7" gives
// "X,,,7,".
std::string SubjectListValue(const std::string& ACode, const TBelongSectorIDs& AIds) {
    return ACode + "," + AIds.P + "," + AIds.G + "," + AIds.C + "," + AIds.R;
}

std::string SubjectDetailText(TContextSource ASource, const std::vector<std::string>& ABackground,
                              const std::vector<std::string>& AImpact, const std::vector<std::string>& ATrack) {
    std::vector<std::string> lines;
    if (ASource == CS_SUBJECT) {
        if (!ABackground.empty()) {
            lines.push_back("【题材背景】");
            for (const auto& l : ABackground)
                lines.emplace_back(platform::text::trim(l));
            lines.push_back(" ");
        }
        // An empty first line hides the whole impact section. Otherwise blank lines are dropped
        // and the rest are added untrimmed, unlike the background lines.
        if (!AImpact.empty() && !AImpact.front().empty()) {
            lines.push_back("【影响说明】");
            for (const auto& l : AImpact)
                if (!platform::text::trim(l).empty())
                    lines.push_back(l);
        }
    } else {
        lines = ATrack;
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    return text;
}

}  // namespace quotes::filedata
