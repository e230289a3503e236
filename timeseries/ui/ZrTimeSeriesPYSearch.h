#pragma once

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "timeseries/core/ZrTimeSeriesSearch.h"

class QLabel;
class QListWidget;

namespace kovra {
class TKovraTree;
}

// The pinyin search of the time-series page: a small modal window that
// collects typed letters and digits and lists the catalogue's names whose
// pinyin initials hold them; Enter or a double click picks one.
namespace timeseries {

class TfrmTimeSeriesPYSearch : public QDialog {
public:
    // Reads the local catalogue (the page's copy unless a file is named).
    explicit TfrmTimeSeriesPYSearch(QWidget* AParent = nullptr, const std::filesystem::path& ACatalogue = {});
    ~TfrmTimeSeriesPYSearch() override;

    // Empties the typed text; the list shows its prompt.
    void Clear();
    // The node id picked; valid after the window closed with OK.
    std::int64_t SelNodeID = 0;
    std::string TypedText() const { return FTyped; }
    // The listed names, in order (the prompt when nothing is typed).
    std::vector<std::string> ListedNames() const;
    // A key as the window's hook takes it; false when it passes on.
    bool HandleKey(int AKey, Qt::KeyboardModifiers AModifiers);
    void Choose();

    QLabel* CommandKey() const { return FCommandKey; }
    QListWidget* MatchedIndex() const { return FList; }
    static constexpr const char* kPrompt = "<请输入指标拼音首字母>";

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    void SetTyped(std::string AText);
    void FullSearch();

    std::unique_ptr<kovra::TKovraTree> FTree;
    TTimeSeriesPinyinIndex FIndex;
    std::string FTyped;
    QLabel* FCommandKey = nullptr;
    QListWidget* FList = nullptr;
    QLabel* FClose = nullptr;
};

// Places the window over APanel: its bottom on the panel's bottom (its top
// not above the screen's), its left on the panel's left, the panel's width.
void PlacePinyinSearch(TfrmTimeSeriesPYSearch& AWindow, const QWidget& APanel);

}  // namespace timeseries
