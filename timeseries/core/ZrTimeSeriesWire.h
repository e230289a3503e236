#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screener/broker/PelmoRequest.h"
#include "timeseries/core/ZrTimeSeriesContext.h"

namespace kovra {
class TKovraTree;
}

// The bytes the time-series page exchanges with its data service: request
// bodies, property lists, tree answers and the paths they travel on. Every
// reader bounds counts and lengths by the bytes left. Qt-free.
namespace timeseries {

inline constexpr const char* kTreePath = "/Pelmo/TreeAccess.aspx?";
inline constexpr const char* kPropsPath = "/Pelmo/TreeNodeAccess.aspx?id=1";
inline constexpr const char* kDataBrokerPath = "/pelmo/DataBroker.aspx?groupname=matrix";
inline constexpr const char* kTemplatePath = "/PelmoUIService/Template/TimeSeries/";
inline constexpr const char* kOldFuncListName = "OldFuncList.xml";
// The most bytes a zipped tree may inflate to.
inline constexpr std::size_t kMaxTreeBytes = std::size_t{64} << 20;

// "/Pelmo/TreeAccess.aspx?lan=2052" or "...lan=1033".
std::string TreePathFor(int ALanguage);

// The data query's body: the data broker's (the 32-bit byte count, then the
// command in code page 936; empty for an empty command).
inline std::string DataRequestBody(std::string_view ACommandUtf8) {
    return screener::broker::PelmoRequestBody(ACommandUtf8);
}
// A property request's body: the 32-bit count, then the 32-bit ids.
std::string PropsRequestBody(const std::vector<std::uint32_t>& AIds);
// The ids of "name=id" entries (0 for a value that is no number).
std::vector<std::uint32_t> IdsOfNameIdEntries(const std::vector<std::string>& AEntries);
std::string NameOfNameIdEntry(std::string_view AEntry);

// A property list: count, then Func, IsHasHelp, cnUnit, enUnit per entry,
// texts as a 32-bit length and code page 936 bytes. Throws EReadError when
// it ends early or a count or length exceeds what is left.
std::vector<TTimeSeriesNodeProps> ParsePropsList(std::string_view AStream);

// A tree answer: a zip archive whose first entry is a tree file, unzipped
// within kMaxTreeBytes. Throws EReadError for anything else.
std::string UnzipTreeAnswer(std::string_view AAnswer);

// The maker template's base name (any folder part dropped, so a name from
// the server never leaves the templates' folder); empty when none is left.
std::string TemplateBaseName(std::string_view AFileName);
// kTemplatePath + the base name with its extension replaced by ".xml".
std::string MakerTemplatePath(std::string_view AFileName);

// Copies records to the rows that have no function text yet, by name
// (ignoring ASCII case; the last match wins). Returns how many rows changed.
int ApplyPropsToRows(TQueryContext& AContext, const std::vector<std::string>& ANames,
                     const std::vector<TTimeSeriesNodeProps>& ARecords);

}  // namespace timeseries
