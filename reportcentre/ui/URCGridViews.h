#pragma once

// The report-centre grids on screen: the report grid's view (a window
// surface painted through gfx::Canvas; events turned into cells for the
// model), its filter pop-up, the memo pop-up, the text editor and the detail
// panel with its grid. Main thread only. What the event handlers throw is
// logged and dropped: a grid event never ends the program.

#include <QDialog>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/file/AtomicFile.h"
#include "platform/gfx/WindowSurface.h"
#include "platform/thread/ThreadAffinity.h"
#include "reportcentre/grid/URCReportGrid.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTextBrowser;
class QToolButton;

namespace reportcentre::ui {

// The borderless pop-up showing a memo cell's text.
class TfrmURCMemoPopUpForm : public QWidget {
public:
    explicit TfrmURCMemoPopUpForm(QWidget* AParent = nullptr);
    QPlainTextEdit* memoContent() const { return FMemo; }
    QLabel* lbProgress() const { return FProgress; }
    QPushButton* Button1() const { return FButton; }
    // At the screen point, pulled back onto the screen by its size plus the
    // scroll-bar allowances.
    void ShowAt(QPoint AGlobal, bool AVerticalBar, bool AHorizontalBar);

protected:
    void changeEvent(QEvent* AEvent) override;

private:
    QPlainTextEdit* FMemo;
    QLabel* FProgress;
    QPushButton* FButton;
    platform::ThreadAffinity FThread;
};

// The modal window that reads a long value.
class TfrmURCGridEditText : public QDialog {
public:
    explicit TfrmURCGridEditText(QWidget* AParent = nullptr);
    std::string EditText;
    // Fills the text instead of the plain one when set.
    std::function<void(QTextBrowser&, const std::string&)> OnFormatRichEdit;
    std::function<void(const std::string&)> OnHyperClick;
    QTextBrowser* moText() const { return FText; }
    QTextBrowser* webShow() const { return FWeb; }
    QToolButton* sbShowWeb() const { return FShowWeb; }
    QToolButton* sbVertical() const { return FVertical; }

    // The page file while the text shows as a page (empty otherwise).
    std::filesystem::path PageFile() const;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Down: the text as a web page (a file of its own, mode 0600, in the
    // user's temporary folder, removed when the page closes); up: the text
    // again.
    void ShowWebClicked(bool ANowDown);
    // Both scroll bars (no wrapping) or the vertical one only.
    void SetBothBars(bool ABoth);

    QTextBrowser* FText;
    QTextBrowser* FWeb;
    QToolButton* FShowWeb;
    QToolButton* FVertical;
    std::unique_ptr<platform::file::PrivateFile> FPageFile;
    platform::ThreadAffinity FThread;
};

// The text as HTML with its web addresses (http and https) as links.
std::string LinkedHtml(const std::string& AText);

// The report-centre grid's view.
class TZrURCReportGridView : public QWidget {
public:
    explicit TZrURCReportGridView(QWidget* AParent = nullptr);
    ~TZrURCReportGridView() override;

    TZrURCReportGrid& grid() { return *FGrid; }
    // Binds and repaints (after a new report or new columns).
    void Rebind();
    // Repaints what the model shows now.
    void Redraw();
    const gfx::Bitmap& surface() const { return FSurface.bitmap(); }
    TfrmURCMemoPopUpForm& MemoPopup() { return *FMemo; }
    // The filter pop-up's list, or null before its first use.
    QListWidget* FilterList() const { return FFilterList; }
    // Told when the current cell moved.
    std::function<void()> OnCurrentChanged;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void OpenFilter(int ACol);
    void ScrollToRow();
    void Safely(const char* AWhere, const std::function<void()>& AStep);

    std::unique_ptr<TZrURCReportGrid> FGrid;
    gfx::WindowSurface FSurface;
    // Measures texts in the fonts the paint uses.
    gfx::Bitmap FMeasureBitmap{1, 1};
    std::unique_ptr<gfx::Canvas> FMeasure;
    TfrmURCMemoPopUpForm* FMemo;
    QWidget* FFilterPopup = nullptr;
    QListWidget* FFilterList = nullptr;
    // A column border drag: the grid column and the offset from its border.
    int FSizingCol = -1;
    int FSizingOfs = 0;
    platform::ThreadAffinity FThread;
};

// The dockable panel beside the grid, holding the detail grid.
class TZrURCDetailPanel : public QWidget {
public:
    explicit TZrURCDetailPanel(TZrURCReportGridView& AMain, QWidget* AParent = nullptr);
    // Refills from the main grid's current row.
    void Refill();
    TZrURCDetailGrid& model() { return FModel; }
    TZrURCReportGridView& MainView() const { return FMain; }
    QTableWidget* table() const { return FTable; }
    // The current value cell's ellipsis button (null when it has none).
    QToolButton* EllipsisButton() const { return FEllipsis; }
    std::function<void()> OnVisableChanged;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void PlaceEllipsis(int ARow, int ACol);

    TZrURCReportGridView& FMain;
    TZrURCDetailGrid FModel;
    QTableWidget* FTable;
    QToolButton* FEllipsis = nullptr;
    int FEllipsisRow = -1;
    platform::ThreadAffinity FThread;
};

}  // namespace reportcentre::ui
