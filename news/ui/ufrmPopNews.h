#pragma once

// TfrmPopNews: one Hong Kong news item in a window of its own, with its
// title, author and date, its page in an embedded browser, and exports to a
// text file or a Word document (shown, or saved where the user says). Every
// opening makes a new window, which frees itself when closed; Esc closes it.
// Main thread only.

#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

class QLineEdit;
class QToolBar;

namespace news::ui {

class TZrFeedBrowser;

// The lines of the item's text: title, "发布时间:" date, "作者:" author, two
// empty lines, the text.
std::vector<std::string> PopNewsTextLines(const std::string& ATitle, const std::string& ADate,
                                          const std::string& AAuthor, const std::string& AText);
// Where "导出文本" writes (the data folder's "FinanceInfo2/html/_content.txt").
std::filesystem::path PopNewsExportFile(const std::string& AExtension);

class TfrmPopNews : public QWidget {
public:
    TfrmPopNews(QWidget* AOwner, const std::string& ATitle, const std::string& AAuthor, const std::string& ADate,
                const std::string& AHtml, const std::string& AText);

    void dbbExportTxtClick();
    void dbbSaveTxtClick();
    void dbbExportWordClick();
    void dbbSaveWordClick();

    QLineEdit* RzEditCaption;
    QLineEdit* RzEditAuthor;
    QLineEdit* RzEditDateTime;
    QToolBar* tbr1;
    TZrFeedBrowser* WebBrowserContent;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    std::string Text() const;
    void WriteText(const std::filesystem::path& AFile, bool AOpen);
    void WriteWord(const std::filesystem::path& AFile, bool AOpen);

    std::string FText;
    std::string FHtml;
    platform::ThreadAffinity FThread;
};

}  // namespace news::ui
