#pragma once

// The calculators' base frames and their result comparison.
//  - TfrmZrBCBaseFrame: the calculator's code and bond type, and the rule by
//    which a grid's request takes along the bracketed requests of the grids
//    it requires (found among the frame's children by report name).
//  - TfrmCalcBase: the page's events, docked or floating, the help button,
//    and the comparison area.
//  - TfrmBCCompare: the trial results kept side by side in a grid, saved
//    between runs in <user>/B1/BC/<name>.xml (code page 936), deleted,
//    cleared and exported to Excel.
// Main thread only (checked).

#include <QFrame>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "bond/calc/uZrBCCommon.h"
#include "bond/calc/ui/uZrBCGrid.h"
#include "platform/thread/ThreadAffinity.h"

class IZrContext;
class QAction;
class QEvent;
class QLineEdit;
class QRect;
class QMenu;
class QPushButton;
class QToolButton;

namespace pugi {
class xml_node;
}
namespace zmcombo {
class TZMComboBox;
}
class QTreeWidget;
class QTreeWidgetItem;

namespace bond::calc::ui {

class TZrBCGridView;

// A question with OK and Cancel (through the bond message hook); true on OK.
bool AskOkCancel(QWidget* AOwner, const std::string& AText, const std::string& ACaption);

// The code a repo drop-down shows: the data (Qt::UserRole) of its tree node
// whose text is the box's text, "" when that node has none; ADefault when
// no node has that text.
std::string GetTreeBoxCode(zmcombo::TZMComboBox& ABox, const std::string& ADefault);
// Only nodes with a code (securities, not sectors) may be chosen.
bool RepoTreeChanging(const QTreeWidgetItem* ANode);
// Opening the drop-down: top-level nodes expanded, the box's node selected
// and scrolled into view.
void RepoComboDropDown(zmcombo::TZMComboBox& ABox);

// The bond code edit of a calculator's title, 120 wide: its "…" button
// hands the edit to the handler AClick answers at the time of the click
// (none: nothing happens); AFrame guards the click.
QLineEdit* NewBCTitleCodeEdit(QWidget& AFrame, QWidget* AParent, const char* AName,
                              std::function<std::function<void(QWidget*)>()> AClick);
// The floating form of a calculator when AFrame sits in one (a window as
// its parent), else null.
QWidget* BCMiniFormOf(const QWidget* AFrame);
// Where a calculator's floating form goes when it grows by AGrowWidth and
// AGrowHeight (BCExpandFloat on its screen, 1280 x 800 when it has none),
// in the screen's coordinates.
QRect GrownBCFloat(const QWidget& AForm, int AGrowWidth, int AGrowHeight);
// A focus change that only comes from another window coming up or going
// (the smart input, a menu, a picker): no entering or leaving of an edit.
bool IsBCWindowSwitch(const QEvent& AEvent);

// A choice among grid cells (the radio cells of a column, or of a grid).
// The cells of column ACol in rows AFirstRow to ALastRow, rows without a
// cell left out.
std::vector<TZrBCGridCellInfo*> BCColumnCells(const TZrBCGrid& AGrid, int ACol, int AFirstRow, int ALastRow);
// Unchecks the cells and forgets the user's edits of them.
void ClearBCChoice(const std::vector<TZrBCGridCellInfo*>& ACells);
// Makes sure one radio cell is checked: the first radio cell when none is.
void EnsureBCChoice(const std::vector<TZrBCGridCellInfo*>& ACells);

class TfrmZrBCBaseFrame : public QFrame {
public:
    explicit TfrmZrBCBaseFrame(QWidget* AParent = nullptr);

    std::string CMD;
    const std::string& ZelmCode() const { return FZelmCode; }
    // Stores the code, then OnZelmCodeChanged.
    virtual void SetZelmCode(const std::string& AValue);
    TZrBCBondType BondType() const { return FBondType; }
    virtual void SetBondType(TZrBCBondType AValue) { FBondType = AValue; }
    std::function<void(TfrmZrBCBaseFrame&, const std::string& AZelmCode)> OnZelmCodeChanged;
    // Where the help button and the pages reach the terminal; may be null.
    IZrContext* Context = nullptr;

    // The grids' request extension: unless ARequire, the requests of the
    // grids of RequireGridList in brackets, each grid's changed flag cleared.
    virtual void ModifyCommand(TZrBCGrid& AGrid, std::string& ACommand, bool ARequire);
    virtual void UpdateControlLanguage() {}

    // The first grid (depth first among AComponent's children, this frame's
    // when null) of that report name; null when none.
    TZrBCGrid* FindGridByReportName(const std::string& AReportName, const QObject* AComponent = nullptr) const;
    // The named cell of a grid among AFrame's children, ACompareGrid left
    // out; null when none.
    static TZrBCGridCellInfo* FindCellInfoInFrame(const QObject* AFrame, const TZrBCGrid* ACompareGrid,
                                                  const std::string& ACellName);
    // Makes a grid view of the frame whose grid finds its neighbours here
    // and extends its requests by ModifyCommand.
    TZrBCGridView* AddGridView(QWidget* AParent, const std::string& AName);

protected:
    platform::ThreadAffinity FThread;

private:
    std::string FZelmCode;
    TZrBCBondType FBondType = btFixedRate;
};

class TfrmBCCompare : public TfrmZrBCBaseFrame {
public:
    explicit TfrmBCCompare(QWidget* AParent = nullptr, const std::string& AConfigName = {});
    ~TfrmBCCompare() override;

    TZrBCGrid& ResultGrid() const;
    TZrBCGridView& ResultView() const { return *FView; }
    const std::string& ConfigName() const { return FConfigName; }
    bool Changedd() const { return FChanged; }
    // Fills a new result row (the calculator copies its results).
    std::function<void(TZrBCGrid&, widgets::TZrF9DataGridNode*)> OnFillingNode;
    // The user's folder, where the results are kept.
    std::filesystem::path UserFolder;
    // The configuration download of the result grid; none when empty.
    std::function<void(TfrmBCCompare&)> DownloadConfig;

    QPushButton* btnExportExcel;
    QAction *actSaveResultList, *actDeleteResult, *actClearResult, *actExportExcel;
    QMenu* PopupMenu1;

    // Saves the old name's results, takes the new name and asks for its
    // configuration; nothing for the current name.
    void ChangeGridName(const std::string& AGridName);
    // A result row with a cell per configured column, from AXMLNode's
    // attributes when given; null when the grid has no columns.
    widgets::TZrF9DataGridNode* AddRecord(const pugi::xml_node* AXMLNode);
    // Writes the result file when something changed; a column whose name
    // no attribute may carry (or that a row already has) is left out and logged.
    void SaveUserEdit();
    std::filesystem::path ResultFile() const;
    // Loaded when the configuration came; a file that cannot be read is
    // moved aside (".unreadable") so that no later save replaces it.
    void LoadResultFile();

    void actSaveResultListExecute();
    void actDeleteResultExecute();
    void actClearResultExecute();
    void actExportExcelExecute();

private:
    void ResultGridConfigLoaded();
    // Renames the unreadable result file aside; what happened, for the log.
    std::string KeepUnreadableResultFile();
    std::string FConfigName;
    bool FChanged = false;
    TZrBCGridView* FView;
};

class TfrmCalcBase : public TfrmZrBCBaseFrame {
public:
    // ACompareParent: where the comparison area goes (this frame when null).
    explicit TfrmCalcBase(QWidget* AParent = nullptr, QWidget* ACompareParent = nullptr);
    // The comparison's results are saved first.
    ~TfrmCalcBase() override;

    QToolButton *btnTypeChange, *btnHelp;
    bool CreateCompare = true;
    QWidget* CompareParent() const { return FCompareParent; }
    TfrmBCCompare* CompareFrame() const { return FCompareFrame; }
    QWidget* tsCompare() const { return FtsCompare; }
    // Docked in the main frame's tab or floating in its mini form; the
    // calculators override the setter to change their layout.
    TZrBCFrameType FrameType() const { return FFrameType; }
    virtual void SetFrameType(TZrBCFrameType AValue) { FFrameType = AValue; }

    // The page's quote area and its comparison tab (null: none).
    void SetOnCreateBQFrame(std::function<QWidget*(TfrmCalcBase&, QWidget* AOwner)> AValue);
    std::function<void(TfrmCalcBase&)> OnTypeChanged;
    std::function<void(TfrmCalcBase&, const std::string&)> OnBQZelmCodeChange;
    // Stores the handler and tells it at once which code the quote area shows.
    void SetOnBQZelmCodeChange(std::function<void(TfrmCalcBase&, const std::string&)> AValue);
    // That code: the calculator's own; the repo and lending calculators show
    // their contract's.
    virtual std::string QuoteAreaCode() const { return ZelmCode(); }
    std::function<void(QWidget*)> OnEditEnter, OnEditExit;
    std::function<std::string(TfrmCalcBase&, const std::string& AZelmCode, const std::string& ATaxList, int ARepoTerm,
                              bool AisMulti)>
        OnReadTax;

    // The page's services; each setter stores the handler and the
    // calculators override it to pass it on to their own controls. The
    // code events name the code edit (or its button) as sender.
    using TFillRepoSectorEvent = std::function<void(TfrmCalcBase&, QTreeWidget& ANodes)>;
    using TCodeEditEvent = std::function<void(QWidget* ASender)>;
    const TFillRepoSectorEvent& OnFillRepoSector() const { return FOnFillRepoSector; }
    virtual void SetOnFillRepoSector(TFillRepoSectorEvent AValue) { FOnFillRepoSector = std::move(AValue); }
    const TCodeEditEvent& OnZelmCodeEditEnter() const { return FOnZelmCodeEditEnter; }
    virtual void SetOnZelmCodeEditEnter(TCodeEditEvent AValue) { FOnZelmCodeEditEnter = std::move(AValue); }
    const TCodeEditEvent& OnZelmCodeEditExit() const { return FOnZelmCodeEditExit; }
    virtual void SetOnZelmCodeEditExit(TCodeEditEvent AValue) { FOnZelmCodeEditExit = std::move(AValue); }
    const TCodeEditEvent& OnZelmCodeBtnClick() const { return FOnZelmCodeBtnClick; }
    virtual void SetOnZelmCodeBtnClick(TCodeEditEvent AValue) { FOnZelmCodeBtnClick = std::move(AValue); }
    // Whether a code edit whose owner is AOwner belongs to this calculator,
    // so that a code picked for that edit comes back here. Calculators whose
    // code edits live in inner frames or dialogs answer for those too.
    virtual bool OwnsCodeEditOwner(const QObject* AOwner) const { return AOwner == this; }

    // The comparison's new row: the calculator's cells of the same names.
    virtual void FillCompareNode(TZrBCGrid& ASender, widgets::TZrF9DataGridNode* ANode);
    virtual void CreateCompareFrame();
    void btnTypeChangeClick();
    void btnHelpClick();

protected:
    // Then the calculator's own inputs: the row's cells named in ATexts take
    // their texts (AShown: and are shown, CellPrivilege 1), and the row is
    // drawn again; nothing without a row.
    void FillCompareTexts(TZrBCGrid& ASender, widgets::TZrF9DataGridNode* ANode,
                          std::initializer_list<std::pair<const char*, std::string>> ATexts, bool AShown);

private:
    QWidget* FCompareParent;
    TZrBCFrameType FFrameType = ftBCMax;
    std::function<QWidget*(TfrmCalcBase&, QWidget*)> FOnCreateBQFrame;
    TFillRepoSectorEvent FOnFillRepoSector;
    TCodeEditEvent FOnZelmCodeEditEnter, FOnZelmCodeEditExit, FOnZelmCodeBtnClick;
    TfrmBCCompare* FCompareFrame = nullptr;
    QPointer<QWidget> FtsCompare;
};

inline constexpr const char* kBCHelpDocument = "BC系列计算器使用说明.pdf";

}  // namespace bond::calc::ui
