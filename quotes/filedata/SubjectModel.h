#pragma once

// The subject service's answers and the pure steps of the subject widgets:
// reading the zipped "resultset" answers, the subject list's records and
// its repeat rule, column widths, dates, the subject id of a code, request
// ids, the sector ids a request names and the detail form's text.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/contracts/ZrInterface.h"

class IZrSector;

namespace quotes::filedata {

// One record of an answer: its fields (name attribute trimmed, text) in order.
using TSubjectRecord = std::vector<std::pair<std::string, std::string>>;

// The records of an answer: a zip whose first entry is UTF-8 XML with the
// root "resultset". False (no records) when it is no zip, no XML, or has
// no root element.
bool ReadSubjectAnswer(std::string_view AAnswer, std::vector<TSubjectRecord>& ARecords);
// The text of the last field of that name (exact); empty when none.
std::string GetFieldValue(const TSubjectRecord& ARecord, std::string_view AName);

struct TGPSubjectItem {
    std::int32_t SubjectID = 0;
    std::string SubjectName;
    std::int32_t SubjectType = 0;
    std::string Authororiginate;
    std::string CreateDateTime;
    std::int32_t AffectValue = 0;
    std::int32_t subjectstatus = 0;
    std::int32_t Affecttype = 0;
    std::string ZelmCode;
};

// The subject list's items in display order: the first record of each
// subject id, by id text, then by creation time descending.
std::vector<TGPSubjectItem> ParseSubjectList(std::string_view AAnswer);
// 1 "传闻", 2 "进行", 3 "结束", anything else empty.
std::string SubjectStatusText(std::int32_t AStatus);
// Widths of the title, impact and status columns for a grid width: 0.8 W,
// half of the rest, the rest (products rounded half to even).
std::array<int, 3> SubjectColumnWidths(int AGridWidth);

struct TGPSubjectTrackItem {
    std::int32_t SubjectID = 0;
    std::string Createtime;
    std::string SubjectTitle;
    std::uint32_t Followid = 0;
};
std::vector<TGPSubjectTrackItem> ParseTrackList(std::string_view AAnswer);
// The first 10 characters of a text of at least 12; otherwise empty.
std::string FormatTrackDate(std::string_view AText);
// Date column min(80, W), comment column the rest (never below 0).
std::pair<int, int> TrackColumnWidths(int AGridWidth);

// "S_123.SUB" gives "123": the text after the first "_" up to its first ".".
std::string SubjectIDFromCode(std::string_view ACode);
// The viewer's request ids run 1 to 10000 and wrap.
int NextSubjectRequestID(int ACurrent);

// The sector ids of a code: direct industries (P) and their parents (G),
// concepts (C) and regions (R), each joined by ",".
struct TBelongSectorIDs {
    std::string P, G, C, R;
};
TBelongSectorIDs GetBelongSectorIDs(const std::vector<std::string>& AParentNames,
                                    const std::function<ZrPtr<IZrSector>(const std::string&)>& ASectorByName);
// The second value of a subject-list request: code, P, G, C, R joined by ",".
std::string SubjectListValue(const std::string& ACode, const TBelongSectorIDs& AIds);

// The detail form's text.
enum TContextSource { CS_SUBJECT, CS_SUBJECTTRACK };
std::string SubjectDetailText(TContextSource ASource, const std::vector<std::string>& ABackground,
                              const std::vector<std::string>& AImpact, const std::vector<std::string>& ATrack);

}  // namespace quotes::filedata
