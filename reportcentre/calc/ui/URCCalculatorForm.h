#pragma once

// What the beta and WACC calculator forms share: a toolbar over a panel
// that receives the calculator's downloaded layout, the frame manager that
// loads it and the layout's grids' data, the layout's controls by name, and
// the boxes and documents the forms show (seams tests replace). Main thread
// only.

#include <QDialog>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"
#include "reportcentre/layout/URCRequest.h"

class IZrContext;
class QToolBar;
class QAction;
class QLineEdit;
class QLabel;
class QComboBox;

namespace widgets {
class TZrF9DataGridView;
}

namespace reportcentre::ui {
class TfrmBinderFrame;
class TZrURCFrameManager;
class TZrURCF9Grid;
}  // namespace reportcentre::ui

namespace reportcentre::calc {
struct TExportCell;
struct TExportSheet;
}  // namespace reportcentre::calc

namespace reportcentre::calc::ui {

class TZrCalcCodeEntry;

// Writes the sheets as one workbook file: a cell is a number where its text
// reads as one and it is not marked as text.
void WriteExportSheets(const std::vector<TExportSheet>& ASheets, const std::filesystem::path& AFile);

// The request settings of the report centre's data server for a context.
layout::TURCRequestSettings CalculatorRequestSettings(IZrContext* AContext);

class TfrmURCCalculatorBase : public QDialog {
public:
    TfrmURCCalculatorBase(IZrContext* AContext, QWidget* AParent, const std::string& ACaption, int AWidth, int AHeight);
    ~TfrmURCCalculatorBase() override;

    // Asks for the layout (ALayoutID under APath); the toolbar stays
    // disabled until it is there.
    void LoadLayout(const std::string& ALayoutID, const std::string& APath);
    reportcentre::ui::TfrmBinderFrame* Frame() const;
    reportcentre::ui::TZrURCFrameManager& FrameManager() { return *FFrameManager; }
    QToolBar* ToolBar() const { return FToolBar; }
    QWidget* MainPanel() const { return FMainPanel; }

    // The layout's controls by name (null when absent or of another kind).
    QObject* Component(std::string_view AName) const;
    QLineEdit* Edit(std::string_view AName) const;
    QLabel* Label(std::string_view AName) const;
    QComboBox* Combo(std::string_view AName) const;
    reportcentre::ui::TZrURCF9Grid* Grid(std::string_view AName) const;
    widgets::TZrF9DataGridView* GridView(std::string_view AName) const;
    // A control's text as the exports read it (edits, labels, combo boxes,
    // date pickers "yyyy-mm-dd"); nullopt when the layout lacks it.
    std::optional<std::string> ControlText(std::string_view AName) const;
    std::string TextOf(std::string_view AName) const { return ControlText(AName).value_or(""); }
    void SetTextOf(std::string_view AName, const std::string& AText);
    // The display texts of a grid's first visible row, by position; nullopt
    // without rows.
    std::optional<std::vector<std::string>> FirstRow(std::string_view AGrid) const;
    int VisibleRows(std::string_view AGrid) const;
    // Posts the command for a grid; its loaded handler follows.
    void LoadGrid(std::string_view AGrid, const std::string& ACommand);
    // Runs the click handler the layout's script gave a control (nothing
    // when it has none).
    void ClickControl(std::string_view AName);
    // Runs the change handler the script gave a control (nothing when it
    // has none).
    void ChangeControl(std::string_view AName);

    // A message box (information), an error box; tests record them.
    std::function<void(const std::string&)> ShowMessage;
    std::function<void(const std::string&)> ShowError;
    // Opens a written workbook (the desktop's handler by default).
    std::function<void(const std::string&)> OpenFile;
    // Where exports are written (the user's export folder by default).
    std::function<std::string()> ExportFolder;
    // Lines of the frame manager's log (developer log).
    std::function<void(const std::string&)> OnLog;

    IZrContext* Context() const { return FContext; }

protected:
    // False when the calculator went while the box was up.
    bool Message(const std::string& AText);
    bool Error(const std::string& AText);
    // Writes the cells as one workbook of named sheets and opens it; the
    // error's message on a failure.
    void WriteWorkbook(const std::string& ABaseName, const std::vector<TExportSheet>& ASheets);
    // The code edit ("EdtCode") as a share: its code and name, the name shown
    // in LabelStockName; nullopt when it is no share (the message shown and
    // the edit cleared) or has no name.
    std::optional<std::pair<std::string, std::string>> AcceptEnteredStock(const TZrCalcCodeEntry& AEntry);
    // The layout has arrived (the frame is there).
    virtual void LayoutReady(reportcentre::ui::TfrmBinderFrame& AFrame) = 0;
    void SetToolBarEnabled(bool AEnabled);
    platform::ThreadAffinity FThread;

private:
    void DecodedDFM(reportcentre::ui::TfrmBinderFrame& AFrame);

    IZrContext* FContext;
    QToolBar* FToolBar = nullptr;
    QWidget* FMainPanel = nullptr;
    std::unique_ptr<reportcentre::ui::TZrURCFrameManager> FFrameManager;
    QPointer<QWidget> FFrame;
};

}  // namespace reportcentre::calc::ui
