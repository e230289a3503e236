#pragma once

// The report layouts' lighter data grid over the shared data grid: columns
// of the report-centre kind keep each cell's own copy of its raw value and
// show, sort and convert it by data type and format; other columns get
// ready texts. Main thread only (the data grid checks).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"
#include "reportcentre/grid/URCF9Values.h"
#include "screener/broker/PelmoResponse.h"
#include "widgets/grid/uZrF9DataGrid.h"

namespace reportcentre::ui {

class TZrURCF9Column : public widgets::TZrF9DataGridColumn {
public:
    using TZrF9DataGridColumn::TZrF9DataGridColumn;
    std::string Format;
    TPelmoDataType DataType = screener::broker::qdtStop;
};

class TZrURCF9Grid : public widgets::TZrF9DataGrid {
public:
    TZrURCF9Grid();
    ~TZrURCF9Grid() override;

    std::string Command;
    std::function<void(TZrURCF9Grid&)> OnLoadData;
    std::function<void(TZrURCF9Grid&)> OnLoaded;

    TZrURCF9Column* AddURCColumn(const std::string& ACaption);
    void LoadGridData();
    // One node per row of the response's report; nothing without one.
    void BindReport(const screener::broker::TPelmoResponse* AResponse);
    void ClearNode();
    void ClearGrid();

    std::string NodeValue2Str(const widgets::TZrF9DataGridColumn* AColumn,
                              const widgets::TZrF9DataGridNode* ANode) const;
    // Throws Exception kNotConvertible for texts, memos and custom values.
    double NodeValue2Float(const widgets::TZrF9DataGridColumn* AColumn, const widgets::TZrF9DataGridNode* ANode) const;
    std::string Cell2Str(int ACol, int ARow) const;
    double Cell2Float(int ACol, int ARow) const;
    void SetCellText(int ACol, int ARow, const std::string& AText);
    void SetCellFloat(int ACol, int ARow, double AValue);

private:
    struct TCellInfo {
        TZrURCF9Column* Column;
        screener::broker::TPelmoValue Value;
        widgets::TZrF9DataGridNode* Node;
    };
    const TCellInfo* CellOf(const widgets::TZrF9DataGridColumn* AColumn, const widgets::TZrF9DataGridNode* ANode) const;

    std::vector<std::unique_ptr<TCellInfo>> FCellInfoLst;
    platform::ThreadAffinity FThread;
};

}  // namespace reportcentre::ui
