#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reportcentre/layout/URCFormInfo.h"

// A topic's report list as the data server sends it (code page 936 XML:
// root "r" with its topic type "f", categories "c" and reports "t" to any
// depth) read into the nodes of the report tree, and the finance-area tree
// (root "r", every element a node with "n" and "code"). Qt-free; any thread.
namespace reportcentre::layout {

inline constexpr const char* kURCListFolder = "/pelmo/URC110519/";

struct TURCReportNode {
    std::string Caption;
    // A report's facts; null for a category.
    std::unique_ptr<TURCFormInfo> Info;
    std::vector<TURCReportNode> Children;
    // Images: 1 closed category, 2 open, 3 report, 4 new report.
    int Image = 1;
    bool Expanded = false;
};

struct TURCReportList {
    // The root's topic type; -1 when it names none.
    int FrameType = -1;
    std::vector<TURCReportNode> Nodes;
    // The child indexes down to the report to select; empty for none.
    std::vector<int> Selected;
};

// The list's path on the server: "/pelmo/URC110519/" + AID + ".xml".
std::string URCReportListPath(std::string_view AID);
// Reads the list's bytes (code page 936). Captions follow the interface
// language; a report without "f" takes the list's type. The first report is
// selected unless a report carries AReportID (the last such wins). A
// document that does not parse, has no "r" or nests deeper than the
// program's server-tree depth gives an empty list (the last logged).
TURCReportList ParseReportList(std::string_view ABytes, std::string_view AReportID);

struct TURCAreaNode {
    std::string Caption, Code;
    std::vector<TURCAreaNode> Children;
};
// The finance-area tree's nodes below "r" (codes cut to 50 characters);
// empty for a document that does not parse or nests too deep (logged).
std::vector<TURCAreaNode> ParseFinanceAreaTree(std::string_view ABytes);

}  // namespace reportcentre::layout
