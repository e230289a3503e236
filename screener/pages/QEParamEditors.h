/*
 * Declares a common editor widget for one parameter and a subclass for each kind of control. The
 * base owns the frame, the label, the macro items and the choice between macro and direct value; a
 * subclass adds its control in CreateEditor and translates between it and Variant. The order is
 * construction, CreateLayout, CreateEditor, then tables and values. Callers work through the base
 * class and ask Refusal before taking the value.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QWidget>

#include "platform/thread/ThreadAffinity.h"
#include "screener/SecQuery/QEValueKinds.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace screener::secquery {
class TQELookupTable;
class TQELookupTableManager;
}  // namespace screener::secquery

// The editors of one plan parameter: a label column, a direct-value row with
// the type's control, and the radio items of the parameter's macro table.
// Main thread only.
namespace screener::pages {

using secquery::TQEFuncType;
using secquery::Variant;

class TQEPlanParamEditor : public QWidget {
public:
    // Laid out as the radio group of the form: items 15 high, 3 apart.
    static constexpr int kMacroItemHeight = 15;
    // AdjustHeight counts 15 + 3 = 18 for each row of macros, so these constants set both the
    // layout and the fixed height.
    static constexpr int kMacroVerticalSpacing = 3;
    static constexpr int kGroupBorderWidth = 3;

    // ATables null: the program's lookup tables.
    explicit TQEPlanParamEditor(QWidget* AOwner, secquery::TQELookupTableManager* ATables = nullptr);
    ~TQEPlanParamEditor() override;

    // Builds the sub-controls once the editor is placed; CreateEditor then adds the type's control.
    void CreateLayout();
    virtual void CreateEditor() = 0;
    // Hook for sizing inside the cell; the base does nothing, and TQEYQParamEditor uses it to fix
    // the width of its quarter box.
    virtual void AlignEditor();
    // GetValue and SetValue use the control without a check, so both need CreateEditor to have
    // run.
    virtual Variant GetValue() const = 0;
    virtual void SetValue(const Variant& AValue) = 0;
    // Why the typed value cannot be taken (a message for the user), or an
    // empty text when it can.
    virtual std::string Refusal() const { return {}; }
    virtual void SetLookupTableName(const std::string& AValue);
    void UpdateEditorColor();
    void AdjustHeight();

    std::string LabelName() const;
    void SetLabelName(const std::string& AValue);
    void SetLabelHint(const std::string& AValue);
    int LabelControlWidth() const { return FLabelControlWidth; }
    int EditorPanelHeight() const;
    void SetEditorPanelHeight(int AValue);
    bool ShowLine() const { return FShowLine; }
    void SetShowLine(bool AValue);
    TQEFuncType ParamType() const { return FParamType; }
    void SetParamType(TQEFuncType AValue) { FParamType = AValue; }
    const Variant& DefaultValue() const { return FDefaultValue; }
    // Only stores the value; the control does not change. TQELookupParamEditor applies it when its
    // table is set.
    virtual void SetDefaultValue(const Variant& AValue) { FDefaultValue = AValue; }
    const std::string& LookupTableName() const { return FLookupTableName; }
    const std::string& MacroTableName() const { return FMacroTableName; }
    // Throws when the table is not among the lookup tables.
    void SetMacroTableName(const std::string& AValue);
    bool MacroSelected() const { return FMacroSelected; }
    void SetMacroSelected(bool AValue);
    std::string MacroName() const;
    void SetMacroName(const std::string& AValue);

    // The parts tests and the dialog reach.
    QRadioButton* RadioEditor() const { return radEditor; }
    QWidget* MacroGroup() const { return radMacro; }
    int MacroColumns() const { return FMacroColumns; }
    int MacroItemCount() const;
    // The type's control.
    virtual QWidget* EditorControl() const = 0;

protected:
    secquery::TQELookupTableManager& Tables() const;
    QWidget* EditorCell() const { return pnlEditor; }
    // Put the control into the editor cell; a click on it chooses the direct value.
    void PlaceControl(QWidget* AControl);
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

    // Belongs to the table manager and must outlive its use here; null until a known table name is
    // set.
    secquery::TQELookupTable* FLookupTable = nullptr;
    // Checked on entry to CreateLayout and to the SetValue overrides, since they touch widgets.
    platform::ThreadAffinity FThread;

private:
    void LayoutMacros();

    // Read once by CreateLayout, as the fixed width of the label column.
    int FLabelControlWidth = 150;
    TQEFuncType FParamType = secquery::ftVariant;
    Variant FDefaultValue = Variant::Null();
    std::string FLookupTableName;
    // Not owned. Null while no macro table is set, and then the group has no items.
    secquery::TQELookupTable* FMacroTable = nullptr;
    std::string FMacroTableName;
    secquery::TQELookupTableManager* FTables;
    // The widgets below are null until CreateLayout and are owned by their Qt parents; several
    // methods use that null to do nothing early.
    QFrame* pnlGroup = nullptr;
    QWidget* pnlLeft = nullptr;
    QLabel* lblTitle = nullptr;
    QWidget* pnlRight = nullptr;
    QWidget* pnlEditorGroup = nullptr;
    QWidget* pnlLeftEditorGroup = nullptr;
    QWidget* pnlEditor = nullptr;
    QRadioButton* radEditor = nullptr;
    QWidget* radMacro = nullptr;
    QGridLayout* macroLayout = nullptr;
    // Button ids are positions in FMacroTable. The group is exclusive except for the moment in
    // which SetMacroSelected clears it.
    QButtonGroup* macroButtons = nullptr;
    int FMacroColumns = 1;
    bool FShowLine = false;
    // Can be true with no item marked, in which case MacroName is empty.
    bool FMacroSelected = false;
};

class TQEStringParamEditor : public TQEPlanParamEditor {
public:
    using TQEPlanParamEditor::TQEPlanParamEditor;
    void CreateEditor() override;
    Variant GetValue() const override;
    void SetValue(const Variant& AValue) override;
    QWidget* EditorControl() const override;

private:
    QLineEdit* FEditControl = nullptr;
};

// Shows the item names of a lookup table and gives back the value behind the chosen name. It needs
// SetLookupTableName after CreateEditor, because that call fills the box.
class TQELookupParamEditor : public TQEPlanParamEditor {
public:
    using TQEPlanParamEditor::TQEPlanParamEditor;
    void CreateEditor() override;
    void SetLookupTableName(const std::string& AValue) override;
    Variant GetValue() const override;
    void SetValue(const Variant& AValue) override;
    QWidget* EditorControl() const override;

private:
    QComboBox* FComboBox = nullptr;
};

class TQEDateParamEditor : public TQEPlanParamEditor {
public:
    using TQEPlanParamEditor::TQEPlanParamEditor;
    void CreateEditor() override;
    void SetDefaultValue(const Variant& AValue) override;
    Variant GetValue() const override;
    void SetValue(const Variant& AValue) override;
    QWidget* EditorControl() const override;

private:
    QDateTimeEdit* FDateTimePicker = nullptr;
};

// Offers the years of OfferedYears and exchanges them as whole numbers.
class TQEYearParamEditor : public TQEPlanParamEditor {
public:
    using TQEPlanParamEditor::TQEPlanParamEditor;
    void CreateEditor() override;
    Variant GetValue() const override;
    void SetValue(const Variant& AValue) override;
    QWidget* EditorControl() const override;

private:
    QComboBox* FYearComboBox = nullptr;
};

// Two boxes in one container. EditorControl returns that container, so colouring and clicks cover
// both boxes.
class TQEYQParamEditor : public TQEPlanParamEditor {
public:
    using TQEPlanParamEditor::TQEPlanParamEditor;
    void CreateEditor() override;
    void AlignEditor() override;
    Variant GetValue() const override;
    void SetValue(const Variant& AValue) override;
    QWidget* EditorControl() const override;
    QComboBox* QuarterComboBox() const { return FQuarterComboBox; }

private:
    QComboBox* FYearComboBox = nullptr;
    QComboBox* FQuarterComboBox = nullptr;
};

class TQEBooleanParamEditor : public TQEPlanParamEditor {
public:
    using TQEPlanParamEditor::TQEPlanParamEditor;
    void CreateEditor() override;
    Variant GetValue() const override;
    void SetValue(const Variant& AValue) override;
    QWidget* EditorControl() const override;

private:
    QComboBox* FBooleanComboBox = nullptr;
};

// A free text field whose content is judged only in Refusal, so the user can leave half-typed text
// while editing.
class TQEFloatParamEditor : public TQEPlanParamEditor {
public:
    using TQEPlanParamEditor::TQEPlanParamEditor;
    void CreateEditor() override;
    Variant GetValue() const override;
    void SetValue(const Variant& AValue) override;
    std::string Refusal() const override;
    QWidget* EditorControl() const override;

protected:
    // Picks the reader and the message in Refusal, which lets the integer editor share that
    // method.
    virtual bool IntegersOnly() const { return false; }
    QLineEdit* FNumericEdit = nullptr;
};

// Differs from the float editor in how it reads and writes the number; the field and its creation
// are inherited.
class TQEIntegerParamEditor : public TQEFloatParamEditor {
public:
    using TQEFloatParamEditor::TQEFloatParamEditor;
    Variant GetValue() const override;
    void SetValue(const Variant& AValue) override;

protected:
    bool IntegersOnly() const override { return true; }
};

// The years the year lists offer: this year down to 1990, newest first.
std::vector<int> OfferedYears();

}  // namespace screener::pages
