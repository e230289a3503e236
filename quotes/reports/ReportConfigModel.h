#pragma once

// The column chooser's lists without their window: the columns the user may
// add (left) and the shown columns in display order (right). Columns whose
// show state is stDefShow are fixed: never listed, always first in the
// result. Not synchronised: plain values, one thread at a time.

#include "quotedata/reports/uZrLoadReport.h"

#include <memory>
#include <string>
#include <vector>

namespace quotes::reports {

using TFieldList = std::vector<std::shared_ptr<quotedata::reports::TZrReportFieldInfo>>;

class TReportConfigModel {
public:
    struct TEntry {
        const quotedata::reports::TZrReportFieldInfo* Field;
        bool Selected = false;
    };

    // The default definition's and the current (merged) columns; neither owned.
    void SetIndexItems(const TFieldList* ADefColumnsConfig, const TFieldList* AColumnsConfig);
    void SelAll();          // "全部加入>>"
    void Sel();             // "加入>" and a double click on the left list
    void DelAll();          // "<<全部删除"
    void Del();             // "<删除" and a double click on the right list
    void Up();              // "^"
    void Down();            // "V"
    void ResumeDefIndex();  // "恢复默认指标"
    // The fixed columns' names in definition order, then the right list's.
    std::string GetShowColumns() const;

    std::vector<TEntry>& Left() { return m_left; }
    std::vector<TEntry>& Right() { return m_right; }
    std::vector<std::string> LeftCaptions() const { return Captions(m_left); }
    std::vector<std::string> RightCaptions() const { return Captions(m_right); }

private:
    static std::vector<std::string> Captions(const std::vector<TEntry>& AList);
    bool InRight(const std::string& ACaption) const;
    static void MoveSelected(std::vector<TEntry>& AFrom, std::vector<TEntry>& ATo, bool AAll);

    const TFieldList* FDefColumnsConfig = nullptr;
    const TFieldList* FColumnsConfig = nullptr;
    std::vector<TEntry> m_left;
    std::vector<TEntry> m_right;
};

}  // namespace quotes::reports
