#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "platform/thread/ThreadAffinity.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;

namespace screener::secquery {
class TQECondition;
class TQEFunctionDefine;
class TQELookupTableManager;
class TQESectorCondition;
}  // namespace screener::secquery

// The modal dialog that edits the parameters of one condition, one editor
// per parameter, with the choice of several report periods for functions
// that take one. Main thread only.
namespace screener::pages {

class TQEPlanParamEditor;

class TdlgPlanParamsEditor : public QDialog {
public:
    static constexpr int kMaxClientHeight = 560;
    static constexpr int kMultiYQHeight = 52;

    // ATables null: the program's lookup tables.
    explicit TdlgPlanParamsEditor(QWidget* AOwner = nullptr, secquery::TQELookupTableManager* ATables = nullptr);
    ~TdlgPlanParamsEditor() override;

    // Rebuilds the editors from a copy of the condition; AOperate offers the
    // multi-period choice where the function takes a report period.
    virtual void SetCondition(const secquery::TQECondition& ACondition, bool AOperate);
    virtual void SetConditionA(const secquery::TQECondition& ACondition, std::int32_t& AParamCount, bool AOperate);
    // The copy with the editors' values stored into it (owned by the dialog).
    virtual secquery::TQECondition& GetCondition();
    // A new sector condition from the editors; "单位设置" gives its scalar name.
    std::unique_ptr<secquery::TQESectorCondition> GetSectorCondition();

    void LoadYQTime(const std::vector<std::string>& AYear, const std::vector<std::string>& AYQ);
    void SetYQTime(bool& AUseMultiYQ, std::vector<std::string>& AYear, std::vector<std::string>& AYQ) const;
    void RzCheckMultiYQClick();
    // Closes the dialog accepted unless an editor refuses its typed value,
    // which a message then names (the editor keeps the focus and its text).
    void btnOKClick();

    const std::vector<TQEPlanParamEditor*>& EditorList() const { return FEditorList; }
    QWidget* ButtonPanel() const { return pnlButtons; }

    // The controls tests and callers reach by role.
    QCheckBox* CheckMultiYQ() const { return RzCheckMultiYQ; }
    QCheckBox* CheckYQ(int AIndex) const { return RzCheckYQ[AIndex]; }
    QSpinBox* FirstYear() const { return RzSpFirstYear; }
    QSpinBox* LastYear() const { return RzSpLastYear; }
    QLabel* MultiYQCaption() const { return RzPanel3; }
    QWidget* MultiYQPanel() const { return RzPanel2; }
    int ClientHeight() const { return FClientHeight; }

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void ClearEditors();
    void StoreValues(secquery::TQECondition& ACondition) const;
    bool TakesSeveralPeriods() const;
    void SetMultiYQCaptions();
    void SetClientHeight(int AHeight);
    // Year and period editors, and the lookup editors of single quarters.
    bool FollowsMultiYQ(TQEPlanParamEditor* AEditor) const;

    secquery::TQELookupTableManager* FTables;
    QWidget* pnlRoot = nullptr;
    QWidget* pnlClient = nullptr;
    QScrollArea* pnlContainer = nullptr;
    QWidget* pnlEditors = nullptr;
    QVBoxLayout* editorLayout = nullptr;
    QWidget* RzPanel1 = nullptr;
    QWidget* pnlButtons = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOKAll = nullptr;
    QCheckBox* RzCheckMultiYQ = nullptr;
    QWidget* RzPanel2 = nullptr;
    QLabel* RzPanel3 = nullptr;
    QSpinBox* RzSpFirstYear = nullptr;
    QSpinBox* RzSpLastYear = nullptr;
    QCheckBox* RzCheckYQ[4] = {};
    std::vector<TQEPlanParamEditor*> FEditorList;
    std::int32_t FLastTop = 0;
    int FClientHeight = 0;
    std::unique_ptr<secquery::TQECondition> FCondition;
    secquery::TQEFunctionDefine* FFunctionDefine = nullptr;
    platform::ThreadAffinity FThread;
};

}  // namespace screener::pages
