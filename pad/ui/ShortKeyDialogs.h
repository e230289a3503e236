#pragma once

// The short-key editor of a view's pages and components, and the list of
// the pad workspace's fixed short keys. The editor keeps its edits until
// "确认" and hands them to its caller, which writes them into the pages and
// layouts. Main thread only.

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

class QComboBox;
class QTreeWidget;

namespace pad::ui {

struct ShortKeyComponent {
    std::string name;  // the registered component name
    std::string guid;
    std::string shortKey;
};

struct ShortKeyPage {
    std::string name;
    std::string shortKey;  // "F1" to "F9", or empty
    std::vector<ShortKeyComponent> components;
};

// The edits of the short-key editor on copies of the view's keys.
class ShortKeyEditor {
public:
    struct Row {
        std::string caption;  // registered caption + ":" + instance id
        std::string key;      // "Ctrl+" + key, or empty
        int layoutIndex = 0;
    };
    // `captionOf` answers a registered component's caption, nothing for an
    // unknown component (which gets no row).
    using CaptionOf = std::function<std::optional<std::string>(const std::string&)>;

    ShortKeyEditor(std::vector<ShortKeyPage> pages, const std::string& currentPage, CaptionOf captionOf);

    const std::vector<ShortKeyPage>& Pages() const { return pages_; }
    int SelectedPage() const { return page_; }
    void SelectPage(int index);
    const std::vector<Row>& Rows() const { return rows_; }

    // False, and the page keeps its key, when another page holds the same
    // non-empty key.
    bool SetPageKey(const std::string& key);
    // False when another row already shows "Ctrl+" + key.
    bool SetComponentKey(int row, const std::string& key);
    // The selected page's key and all its components' keys become empty.
    void Clear();

private:
    void FillRows();
    std::vector<ShortKeyPage> pages_;
    CaptionOf captionOf_;
    int page_ = -1;
    std::vector<Row> rows_;
};

class TfrmFreePadShortKeySet : public QDialog {
public:
    TfrmFreePadShortKeySet(ShortKeyEditor editor, QWidget* owner = nullptr);

    // Called by "确认" with the edited keys of every page.
    std::function<void(const std::vector<ShortKeyPage>&)> OnConfirm;
    // Asks a key for a row (the short-key input dialog by default).
    std::function<std::optional<std::string>(const std::function<bool(const std::string&)>& check)> AskKey;

    ShortKeyEditor& Editor() { return editor_; }
    QComboBox* cbbPageSelect = nullptr;
    QComboBox* cbbPageShortCut = nullptr;
    QTreeWidget* lvComponents = nullptr;
    void PageKeyChosen(int index);
    void RowDoubleClicked(int row);
    void btnClearClick();
    void btnOKClick();

private:
    void FillComponents();
    void ShowPageKey();
    ShortKeyEditor editor_;
    platform::ThreadAffinity FThread;
};

// The fixed entries of the short-key view, with one entry per monitor.
std::vector<std::string> ShortKeyViewTexts(int monitorCount);

class TfrmShortKeyView : public QDialog {
public:
    explicit TfrmShortKeyView(int monitorCount, QWidget* owner = nullptr);
    QTreeWidget* tvShortKeyList = nullptr;
};

}  // namespace pad::ui
