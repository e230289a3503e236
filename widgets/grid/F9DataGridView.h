#pragma once

// The data grid on screen: a Qt scroll area whose viewport shows the grid's
// window surface, with scroll bars in cells, pointer and key handling, and
// the in-place editors of the editable column kinds. The grid itself
// (TZrF9DataGrid) paints through gfx::Canvas. Main thread only (checked).
// What its event handlers throw goes to the application's
// exception handler.

#include "platform/gfx/WindowSurface.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/grid/uZrF9DataGrid.h"

#include <QAbstractScrollArea>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace widgets {

class TZrF9DataGridView : public QAbstractScrollArea {
public:
    // Subclasses of the grid come in as `grid`; a plain grid otherwise.
    explicit TZrF9DataGridView(QWidget* parent = nullptr, std::unique_ptr<TZrF9DataGrid> grid = nullptr);
    ~TZrF9DataGridView() override;

    TZrF9DataGrid& grid() { return *grid_; }
    // Re-lays the grid out (its Update) and the scroll bars.
    void refresh();
    // Paints what is invalid now (tests and benchmarks call it offscreen).
    void paintNow();
    const gfx::Bitmap& surface() const { return surface_.bitmap(); }
    // The editor shown, or null.
    QWidget* currentEditor() const { return shown_; }
    // Opens a link cell's text; by default the desktop's browser, for web
    // links only.
    std::function<void(const std::string&)> linkOpener;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // The caret the grid keeps at the focused cell's top-left corner, for
    // input methods and assistive tools.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    void keyDown(std::uint16_t key, QKeyEvent* e);
    // The keys that open the grid's own editor on the current cell (a typed
    // character, F2), which the grid claims against application shortcuts
    // and the shell's keys.
    bool opensEditor(const QKeyEvent& e) const;
    // The in-place editor's keys and focus loss; true when the event was
    // used up.
    bool editorEvent(QObject* watched, QEvent* e);
    void updateScrollBars();
    void render();
    void showEditor(const TInplaceEditorRequest& req);
    void closeEditor(bool commit);
    void drawSizingLine(int pos, bool vertical);

    std::unique_ptr<TZrF9DataGrid> grid_;
    gfx::WindowSurface surface_;
    bool dirty_ = true;
    bool syncingScroll_ = false;
    TInplaceEditorRequest request_;
    QWidget* shown_ = nullptr;
    bool closing_ = false;
    QLineEdit* edit_ = nullptr;
    QComboBox* combo_ = nullptr;
    QSpinBox* spin_ = nullptr;
    QDateEdit* date_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QToolButton* button_ = nullptr;  // the button of a button edit
    platform::ThreadAffinity thread_;
};

}  // namespace widgets
