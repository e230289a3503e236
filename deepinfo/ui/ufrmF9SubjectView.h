#pragma once

// The data view of the deep-information page: the subject's data set laid
// out as captions, notices and data grids stacked in a scrolling area, in
// the chosen currency, unit and report style, turned or split by record.
// Main thread only.

#include <QScrollArea>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "deepinfo/data/uZrF9Data.h"
#include "deepinfo/data/uZrF9Subject.h"
#include "platform/thread/ThreadAffinity.h"

class QVBoxLayout;

namespace widgets {
class TZrF9DataGridView;
}

namespace deepinfo::ui {

class TfrmF9SubjectView : public QScrollArea {
public:
    explicit TfrmF9SubjectView(QWidget* AParent = nullptr);
    ~TfrmF9SubjectView() override;

    // The subject shown; a node of the page's tree (not owned).
    void SetSubject(const data::TZrSubject* ASubject);
    const data::TZrSubject* Subject() const { return FSubject; }
    void SetData(std::unique_ptr<data::TZrDataSet> AData);
    const data::TZrDataSet* Data() const { return FData.get(); }
    void ClearData();
    // Lays the data out again with the current settings.
    void Refresh();

    data::TZrCurrencySetting CurrencySetting;
    data::TZrReportStyle ReportStyle = data::rpNormal;
    bool IsPivot = false;
    bool IsSplit = false;
    bool IsTimeAsc = false;
    bool IsChinese = true;
    bool IsHKStock = false;
    data::TZrHKReportType HKReportStyle = data::rtHkAllReport;
    std::string ConditionText;
    // The filter dialog's answer: whether the subject's own time conditions
    // hold, else the custom time condition (owned).
    void UpdateConditions(bool AIsCustomTimeCondition, std::unique_ptr<data::TZrQueryConditionItem> ACondition);
    bool IsCustomTimeCondition() const { return FIsCustomTimeCondition; }
    const data::TZrQueryConditionItem* CustomTimeCondition() const { return FCustomTimeCondition.get(); }
    // The subject's name and the active conditions, as the caption shows.
    std::string SubjectCaption() const;
    // The security code exports name their sheets after.
    std::string ZelmCode;

    // The clock the subject's relative spans of time ("近三月") start from.
    std::function<std::chrono::system_clock::time_point()> Now;

    // The grids shown, top to bottom.
    const std::vector<widgets::TZrF9DataGridView*>& Grids() const { return FGrids; }
    // Each grid's first table (its rows), in the grids' order.
    std::vector<const data::TZrDataTable*> GridTables() const { return FGridTables; }

private:
    void clearLayout();
    void addCaption(const std::string& AText);
    void addNotice();
    // A grid of the table's rows (all, or only ARow), turned when AVertical.
    void addGrid(data::TZrDataTable& ATable, bool AVertical, int ARow, bool AReverse);

    const data::TZrSubject* FSubject = nullptr;
    std::unique_ptr<data::TZrDataSet> FData;
    bool FIsCustomTimeCondition = true;
    std::unique_ptr<data::TZrQueryConditionItem> FCustomTimeCondition;
    // The row filter of the last layout.
    std::vector<data::TZrQueryConditionItem> FConditionList;
    QWidget* FBody;
    QVBoxLayout* FLayout;
    std::vector<widgets::TZrF9DataGridView*> FGrids;
    std::vector<const data::TZrDataTable*> FGridTables;
    platform::ThreadAffinity FThread;
};

}  // namespace deepinfo::ui
