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
#include "deepinfo/ui/uZrF9Export.h"
#include "platform/thread/ThreadAffinity.h"

class TZrParamInfo;

namespace widgets {
class TZrF9DataGridView;
}

namespace deepinfo::ui {

class TZrF9GridContainer;

class TfrmF9SubjectView : public QScrollArea {
public:
    explicit TfrmF9SubjectView(QWidget* AParent = nullptr);
    ~TfrmF9SubjectView() override;

    // The subject shown; a node of the page's tree (not owned). Another
    // subject brings its defaults: view options, the caption of its default
    // conditions, no custom time span.
    void SetSubject(const data::TZrSubject* ASubject);
    // Back to the subject's defaults ("还原"), the report style too, and laid
    // out again.
    void Reset();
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

    // The workbook's sheets of what the view shows: the rows its conditions
    // keep, in its order, currency, unit, report style and quarter style.
    std::vector<TZrF9ExportSheet> ExportSheets() const;
    // Writes them into a workbook the desktop opens ("当前没有数据" without
    // data).
    void ExportToExcel();

    // Report periods as quarters (the caption names "单季度").
    bool IsQuarter() const { return FIsQuarter; }

    // The clock the subject's relative spans of time ("近三月") start from.
    std::function<std::chrono::system_clock::time_point()> Now;

    // The grids shown, top to bottom.
    const std::vector<widgets::TZrF9DataGridView*>& Grids() const;
    // Each grid's table, in the grids' order.
    std::vector<const data::TZrDataTable*> GridTables() const;
    TZrF9GridContainer* GridContainer() const { return FGridContainer; }

    // What the page does with the clicks of the grids: another security
    // (a code), a news text (its parameters) and an attachment (the
    // subject's server alias and the link).
    std::function<void(const std::string&)> OnZelmcodeChange;
    std::function<void(TZrParamInfo&)> OnShowNewsContent;
    std::function<void(const std::string&, const std::string&)> OnShowAttachment;
    // Opens a web or mail link with the desktop; tests record it instead.
    std::function<void(const std::string&)> OpenLink;

    // The grids' click handlers (the detail window's grids use them too).
    void DoLinkClick(const data::TZrDataColumn& AColumn, data::TZrDataRow& ARow);
    void DoAttachmentClick(const data::TZrDataColumn& AColumn, data::TZrDataRow& ARow);
    // Opens the detail window of the cell's nested table (window modal,
    // without a loop of its own).
    void DoEmbeddedTableClick(const data::TZrDataColumn& AColumn, data::TZrDataRow& ARow);

private:
    void showNewsContent(const std::string& ALink, const data::TZrDataRow& ARow);
    void takeSubjectDefaults();

    const data::TZrSubject* FSubject = nullptr;
    std::unique_ptr<data::TZrDataSet> FData;
    bool FIsCustomTimeCondition = true;
    bool FIsQuarter = false;
    std::unique_ptr<data::TZrQueryConditionItem> FCustomTimeCondition;
    // The row filter of the last layout.
    std::vector<data::TZrQueryConditionItem> FConditionList;
    TZrF9GridContainer* FGridContainer;
    platform::ThreadAffinity FThread;
};

}  // namespace deepinfo::ui
